/*
 * Adds up elapsed microseconds per named section and formats the sums as text. A start opens a
 * record or restarts it, the matching stop folds the elapsed time into its figures, and show
 * prints what lines builds. Each section has its own start time, so sections may nest or overlap.
 */
#include "utils/profiler.h"

#include <algorithm>

#include "utils/debug.h"

namespace {

// Microseconds over `count` timings, as whole milliseconds rounded to the nearest.
std::string milliseconds(int64_t usec, int64_t count = 1) {
    // Dividing once by count * 1000 avoids rounding twice: 10000 over 4 timings gives 2 with
    // remainder 2000 of 4000, which rounds up to 3ms.
    const int64_t unit = count * 1000;
    int64_t whole = usec / unit;
    if (2 * (usec % unit) >= unit) ++whole;
    return std::to_string(whole) + "ms";
}

}  // namespace

Profiler::Profiler(const Clock* clock, Debug* debug) : clock_(clock), debug_(debug) {
    if (clock_ == nullptr) {
        own_clock_ = std::make_unique<Real_clock>();
        clock_ = own_clock_.get();
    }
}

Profiler::Record* Profiler::find(std::string_view name) {
    auto it = std::find_if(records_.begin(), records_.end(), [&](const Record& r) { return r.name == name; });
    return it == records_.end() ? nullptr : &*it;
}

void Profiler::start(std::string_view name) {
    if (!on) return;
    last_started_ = name;
    Record* record = find(name);
    if (record == nullptr) {
        records_.push_back(Record{.name = std::string(name)});
        // Taken after push_back, which may move the records, and not kept beyond this call.
        record = &records_.back();
    }
    // Read last, so the lookup is not timed. Starting a running section again discards the time
    // since its earlier start.
    record->start = clock_->usec();
    record->running = true;
}

void Profiler::stop() {
    // One name is remembered, not a stack: after starting a, then b, this stops b, and a has to be
    // stopped by name.
    stop(last_started_);
}

void Profiler::stop(std::string_view name) {
    if (!on) return;
    const uint64_t now = clock_->usec();
    Record* record = find(name);
    if (record == nullptr || !record->running) {
        // A stray stop would count the time since some old start: report it and keep the numbers clean.
        if (debug_ != nullptr) {
            debug_->check(false, "Profiler: section \"", name,
                          record ? "\" is not running" : "\" was never started");
        }
        return;
    }
    // The subtraction is unsigned and would wrap to a huge value if the clock had gone back; such
    // a timing counts as 0.
    const int64_t elapsed = static_cast<int64_t>(now >= record->start ? now - record->start : 0);
    record->running = false;
    // The first timing sets both bounds; otherwise the initial 0 would remain the shortest.
    record->shortest = record->count == 0 ? elapsed : std::min(record->shortest, elapsed);
    record->longest = record->count == 0 ? elapsed : std::max(record->longest, elapsed);
    record->count += 1;
    record->total += elapsed;
}

std::vector<std::string> Profiler::lines() const {
    std::vector<std::string> lines = {"########################", "### PROFILER RESULTS ###"};
    for (const Record& record : records_) {
        std::string line = "# [b]" + record.name + ":[/b] ";
        if (record.count == 0) {
            line += "never completed";
        } else if (record.count == 1) {
            line += milliseconds(record.total);
        } else {
            line += std::to_string(record.count) + " times, range [ " + milliseconds(record.shortest) +
                    " ; " + milliseconds(record.longest) + " ], average " +
                    milliseconds(record.total, record.count);
        }
        lines.push_back(std::move(line));
    }
    lines.emplace_back("########################");
    return lines;
}

void Profiler::show(Debug& debug) const {
    if (!on) return;
    for (const std::string& line : lines())
        debug.print(line);
}
