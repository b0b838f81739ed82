/*
 * Turns messages into lines on an output stream or in a log file, and handles failed checks. The
 * constructor settles the switches from the build kind and the command line, then copies the
 * chosen modes into printer_ and checker_, which later calls obey. Each printed message passes
 * through emit_line, which picks the raw, rich or file form; the last two ask the current probe
 * for time and rewinding state. A log file that cannot be opened or written drops the printer back
 * to the raw form. Failed checks are printed or sent to peers as the mode asks, and stop the
 * program only outside release builds.
 */
#include "utils/debug.h"

#include <malloc.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

#include "engine/core/log_text.h"

namespace {

constexpr std::string_view BOLD_ON = "\033[1m";
constexpr std::string_view BOLD_OFF = "\033[22m";
constexpr std::string_view ITALIC_ON = "\033[3m";
constexpr std::string_view ITALIC_OFF = "\033[23m";
constexpr std::string_view STYLE_RESET = "\033[0m";

}  // namespace

Debug_probe::~Debug_probe() = default;
bool Debug_probe::is_connected() const {
    return false;
}
int Debug_probe::peer_number() const {
    return 1;
}
int64_t Debug_probe::timeline_time() const {
    return 0;
}
bool Debug_probe::is_rewinding() const {
    return false;
}
bool Debug_probe::is_restoring() const {
    return false;
}
bool Debug_probe::is_applying_events() const {
    return false;
}
int Debug_probe::object_count() const {
    return 0;
}
std::string Debug_probe::describe_object(int /*id*/) const {
    return "?";
}
bool Debug_probe::is_pimlet(int /*id*/) const {
    return false;
}
void Debug_probe::add_fun(int /*id*/, double /*diff*/) {}

int64_t Debug::Clock_probe::timeline_time() const {
    return clock_ == nullptr ? 0 : static_cast<int64_t>(clock_->msec());
}

void Debug::File_closer::operator()(std::FILE* file) const {
    std::fclose(file);
}

Debug::Debug(Setup setup)
    : Node("Debug"),
      data_dir_(std::move(setup.data_dir)),
      out_(setup.out != nullptr ? setup.out : &std::cout),
      halt_(std::move(setup.halt)),
      release_(setup.release),
      default_probe_(setup.clock),
      probe_(&default_probe_),
      profiler_(setup.profiler_clock, this) {
    // Done here rather than on entering the tree, so that the services started before Debug
    // already log to the right place.
    if (release_) {
        // Set before the arguments are scanned, so a --log on the command line still wins over RAW
        // in a release build, just as --date can turn SIMULATE_DATE back on.
        PRINT_MODE = Print_mode::RAW;
        ASSERT_MODE = Assert_mode::VERBOSE;
        switch_off_development();
    }
    // Comes after the switches are cleared, otherwise a release build would lose this request.
    if (setup.log_ram) LOG_RAM = true;
    scan_arguments(setup.args);

    // From here on the printer is a private copy: changing PRINT_MODE later has no effect on
    // output. The same goes for ASSERT_MODE and checker_ below.
    printer_ = PRINT_MODE;
    if (printer_ == Print_mode::LOG) open_log_file();
    // Only now, so that a --log run keeps them off the console.
    for (const std::string& warning : startup_warnings_)
        print(warning);
    startup_warnings_.clear();
    checker_ = ASSERT_MODE;
    if (LOG_RAM) open_memory_log();
}

Debug::~Debug() = default;

void Debug::switch_off_development() {
    LOG_RAM = false;
    SKIP_TITLE_SCREEN = false;
    GLOBAL_VIEW = false;
    SKIP_INTRO = false;
    SKIP_OBJECTIVES = false;
    HIDE_HUD = false;
    NO_BOTS = false;
    FORCE_DEFAULT_PLATFORM = false;
    FORCE_MOBILE = false;
    SHOW_ALL_WOBBLOID_CARDS = false;
    DETAILED_FUN = false;
    PLAYERS_ARE_BOTS = false;
    FREE_CAMERA = false;
    CRASH_ON_DISCONNECT = false;
    NETWORK_PRNG_SEED = -1;
    SHOW_SLAPPED_PIMLET = false;
    SIMULATE_DATE = false;
    CRASH_IF_NOT_PRELOADED = false;
}

// Returns false and leaves value untouched when the text is empty, is a lone sign or holds
// anything but digits after the sign, so "12a" and "--5" are both refused.
bool Debug::read_whole_number(std::string_view text, int64_t& value) {
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    (void)end;
    constexpr uint64_t max = std::numeric_limits<int64_t>::max();
    // from_chars leaves magnitude at 0 on overflow, so the error has to be tested as well as the
    // size. The lowest int64_t has a magnitude one above max; it takes this branch too and still
    // comes out exact.
    if (error == std::errc::result_out_of_range || magnitude > max) {
        value = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    } else {
        value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    }
    return true;
}

void Debug::scan_arguments(const Command_line& args) {
    const std::vector<std::string>& list = args.args();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == "--log") {
            PRINT_MODE = Print_mode::LOG;
        } else if (list[i] == "--date") {
            // The next word is not consumed: a misplaced "--date --log" still logs to the file.
            if (i + 1 == list.size()) {
                startup_warnings_.push_back("Ignoring --date: no date follows it");
                continue;
            }
            int64_t date = 0;
            if (!read_whole_number(list[i + 1], date)) {
                startup_warnings_.push_back("Ignoring --date: \"" + list[i + 1] + "\" is not a whole number");
                continue;
            }
            // FORCED_DATE is an int, so the range is tested before the cast; numbers that
            // saturated while being read are caught here as well.
            if (date < std::numeric_limits<int>::min() || date > std::numeric_limits<int>::max()) {
                startup_warnings_.push_back("Ignoring --date: " + list[i + 1] + " is out of range");
                continue;
            }
            SIMULATE_DATE = true;
            FORCED_DATE = static_cast<int>(date);
            *out_ << "Setting date to " << FORCED_DATE << '\n';
            out_->flush();
        }
    }
}

// Opens a new file named from the prefix, the time and the process id, such as
// "ram-t1000-pid42.log"; the id keeps apart two processes started in the same second. On failure
// the returned handle is null and why says what went wrong; created is written only on success.
Debug::File Debug::create_data_file(std::string_view prefix, std::string& why,
                                    std::filesystem::path* created) {
    if (data_dir_.empty()) {
        why = "no user data folder";
        return {};
    }
    if (Status made = ensure_directory(data_dir_); !made) {
        why = made.message;
        return {};
    }
    const std::filesystem::path path = data_dir_ / (std::string(prefix) + std::to_string(unix_time()) +
                                                    "-pid" + std::to_string(process_id()) + ".log");
    errno = 0;
    File file(std::fopen(path.c_str(), "w"));
    if (!file) why = path.string() + ": " + std::strerror(errno);
    if (file && created != nullptr) *created = path;
    return file;
}

void Debug::open_log_file() {
    std::string why;
    log_file_ = create_data_file("output-t", why, &log_path_);
    if (log_file_) return;
    // The printer must leave LOG mode before anything is printed, since log_line writes to
    // log_file_ without a null check.
    printer_ = Print_mode::RAW;
    raw_line("Could not create the log file (" + why + "); printing to the console instead");
}

void Debug::open_memory_log() {
    std::string why;
    ram_file_ = create_data_file("ram-t", why);
    if (!ram_file_) print("Could not create the memory log (", why, ")");
}

void Debug::log_ram() {
    // Without an open memory log this does nothing, so callers need not test LOG_RAM first.
    if (!ram_file_) return;
    // uordblks is the number of bytes currently allocated through malloc; each call adds one such
    // number as a line.
    const struct mallinfo2 info = mallinfo2();
    std::fprintf(ram_file_.get(), "%zu\n", info.uordblks);
    std::fflush(ram_file_.get());
}

// The probe is not owned: whoever sets one must keep it alive until it is replaced. Null is
// swapped for the default, so probe_ can be used everywhere without a check.
void Debug::set_probe(Debug_probe* probe) {
    probe_ = probe != nullptr ? probe : &default_probe_;
}

std::string Debug::value_text(const Variant& message) {
    if (!message.is_array()) return message.to_text();
    // Only the outer array is taken apart: [1, [2, 3]] becomes "1[2, 3]".
    std::string text;
    for (const Variant& part : message.as_array())
        text += part.to_text();
    return text;
}

void Debug::print_value(const Variant& message) {
    if (printer_ == Print_mode::SILENT) return;
    emit_line(value_text(message));
}

void Debug::emit_line(const std::string& message) {
    switch (printer_) {
        case Print_mode::SILENT: break;
        case Print_mode::RAW: raw_line(message); break;
        case Print_mode::RICH: rich_line(message); break;
        case Print_mode::LOG: log_line(message); break;
    }
}

void Debug::raw_line(const std::string& message) {
    *out_ << message << '\n';
    out_->flush();
}

// Counts nesting depth, so only the outermost pair of tags emits an escape: "[b]x[b]y[/b]z[/b]"
// stays bold through z. A closing tag with nothing open is dropped, and other brackets, such as
// those of the "[Peer=1" prefix, are copied as they are.
std::string Debug::render_markup(std::string_view marked) {
    std::string rendered;
    int bold = 0;
    int italic = 0;
    size_t i = 0;
    while (i < marked.size()) {
        const std::string_view rest = marked.substr(i);
        if (rest.starts_with("[b]")) {
            if (bold++ == 0) rendered += BOLD_ON;
            i += 3;
        } else if (rest.starts_with("[/b]")) {
            if (bold > 0 && --bold == 0) rendered += BOLD_OFF;
            i += 4;
        } else if (rest.starts_with("[i]")) {
            if (italic++ == 0) rendered += ITALIC_ON;
            i += 3;
        } else if (rest.starts_with("[/i]")) {
            if (italic > 0 && --italic == 0) rendered += ITALIC_OFF;
            i += 4;
        } else {
            rendered += marked[i];
            ++i;
        }
    }
    // An unclosed tag must not leak into the next line.
    if (bold > 0 || italic > 0) rendered += STYLE_RESET;
    return rendered;
}

void Debug::rich_line(const std::string& message) {
    std::string marked;
    if (!probe_->is_connected()) {
        marked = "[b][Disconnected peer]:[/b] " + message;
    } else {
        std::string prefix = "[Peer=" + std::to_string(probe_->peer_number()) +
                             ", t=" + std::to_string(probe_->timeline_time());
        if (probe_->is_rewinding()) prefix += ", rewinding";
        if (probe_->is_restoring()) prefix += ", restoring";
        if (probe_->is_applying_events()) prefix += ", applying_events";
        marked = "[b]" + prefix + "]:[/b] " + message;
        // Wraps the finished line, prefix included, so everything printed during a rewind stands
        // out in italics. Tags inside the message itself are rendered too.
        if (probe_->is_rewinding()) marked = "[i]" + marked + "[/i]";
    }
    raw_line(render_markup(marked));
}

void Debug::log_line(const std::string& message) {
    std::string line = "[t=" + std::to_string(probe_->timeline_time());
    line += probe_->is_rewinding() ? ", rewinding]: " : "]: ";
    line += message;
    line += '\n';
    // Flushed per line so that a crash loses nothing that was logged before it.
    errno = 0;
    // fwrite may only fill the buffer, so a full disk can first show up in the flush; the line
    // counts as logged only when both succeed.
    const bool written = std::fwrite(line.data(), 1, line.size(), log_file_.get()) == line.size();
    if (std::fflush(log_file_.get()) == 0 && written) return;
    // A full disk must not swallow what the player needs to read, such as where a set-aside file went.
    const std::string why = errno != 0 ? std::strerror(errno) : "write failed";
    log_file_.reset();
    printer_ = Print_mode::RAW;
    raw_line("Could not write the log file (" + log_path_.string() + ": " + why +
             "); printing to the console instead");
    raw_line(message);
}

// Reached only from a failed check. RAW prints nothing itself and goes straight to the halt, while
// the other modes print first because the halt may not return. In a release build the halt does
// nothing, and check hands false back to its caller.
void Debug::report_failure(const std::string& message) {
    const std::string line = "ASSERTION FAILED: " + message;
    switch (checker_) {
        case Assert_mode::RAW: halt_development(line); break;
        case Assert_mode::VERBOSE:
            print(line);
            halt_development(line);
            break;
        case Assert_mode::SYNC:
            print(line);
            // Sends the message without the local prefix, since the receiving side adds its own.
            if (remote_report) remote_report(message);
            halt_development(line);
            break;
    }
}

// Prints and halts but does not call remote_report, so a report is not passed back and forth
// between peers.
void Debug::receive_remote_report(std::string_view message) {
    const std::string line = "REMOTE ASSERTION FAILED: " + log_text(message);
    print(line);
    halt_development(line);
}

void Debug::halt_development(const std::string& message) {
    if (!release_) halt(message);
}

// Unlike halt_development, this also stops a release build. A halt_ function that returns lets the
// caller carry on; without one the process aborts.
void Debug::halt(const std::string& message) {
    if (halt_) {
        halt_(message);
        return;
    }
    // abort runs no destructors and need not flush open streams, so pending output is pushed out
    // first.
    out_->flush();
    if (log_file_) std::fflush(log_file_.get());
    if (ram_file_) std::fflush(ram_file_.get());
    std::cerr << message << std::endl;
    std::abort();
}

void Debug::exit_tree() {
    profiler_.show(*this);
}
