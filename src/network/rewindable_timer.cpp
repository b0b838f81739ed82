/*
 * A timer keeps no countdown: it holds a start time and a duration in ms, and each query works out
 * the remainder from the timeline's current time, so moving that clock back revives an expired
 * timer with no update here. Construction computes the duration only; the start time stays 0 until
 * start, stop or advance changes it.
 */
#include "network/rewindable_timer.h"

#include <limits>

#include "network/timeline.h"
#include "network/timestamp.h"

namespace {

// Start times come from snapshots: any value must give an answer, never an overflow.
int64_t saturating_add(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both operands share a sign, so the sign of b tells which end to
    // clamp to.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t saturating_sub(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

Rewindable_timer::Rewindable_timer(double seconds) {
    set_wait_time(seconds);
}

int64_t Rewindable_timer::duration_for(double seconds, double rewind_delta) {
    if (seconds == 0 || !(rewind_delta > 0)) return 0;
    // For 1 s and a delta of 20 ms this gives 50 ticks, then 49.5 * 20 = 990 ms: 10 ms are left on
    // tick 49, none on tick 50.
    const double ticks = static_cast<double>(round_half_away(1000 * seconds / rewind_delta));
    return round_half_away((ticks - 0.5) * rewind_delta);
}

void Rewindable_timer::set_wait_time(double seconds) {
    duration = duration_for(seconds, timeline().rewind_delta());
}

void Rewindable_timer::start() {
    if (duration != 0) start_time = timeline().current_time();
}

void Rewindable_timer::stop() {
    start_time = std::numeric_limits<int64_t>::min();
}

void Rewindable_timer::advance(double seconds) {
    start_time = saturating_sub(start_time, round_half_away(seconds * 1000));
}

double Rewindable_timer::get_elapsed_time() const {
    return static_cast<double>(saturating_sub(timeline().current_time(), start_time)) / 1000;
}

int64_t Rewindable_timer::time_left_ms() const {
    return saturating_sub(saturating_add(start_time, duration), timeline().current_time());
}

int64_t Rewindable_timer::get_time_left() const {
    return round_half_away(static_cast<double>(time_left_ms()) / 1000);
}

bool Rewindable_timer::is_stopped() const {
    return duration == 0 || time_left_ms() <= 0;
}

double Rewindable_timer::ratio() const {
    if (duration == 0) return 0;
    return static_cast<double>(time_left_ms()) / static_cast<double>(duration);
}
