/*
 * Answers questions about the user's environment, the clocks and the process, and opens links in
 * the desktop's browser or mail program. Folder and language lookups go through environment
 * variables and fall back to defaults when those are unusable. Opening a link checks its scheme,
 * finds xdg-open in PATH and starts it in a detached process. Nothing is cached: values are read
 * again on each call.
 */
#include "engine/os/os.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one look the same to callers. The view points into the
// environment itself, so it must be used before the variable is changed.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

fs::path home_dir() {
    const fs::path from_environment(environment("HOME"));
    // An unset, empty or relative $HOME fails this one test.
    if (from_environment.is_absolute()) return from_environment;
    // No usable $HOME (some service managers leave it out): ask the user database.
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    // The call can succeed without finding the user, in which case `found` stays null, so both are
    // checked. The strings of the entry live in `buffer`, hence the copy into a path.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        fs::path from_database(found->pw_dir);
        if (from_database.is_absolute()) return from_database;
    }
    return {};
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

fs::path find_in_path(std::string_view program) {
    std::string_view search = environment("PATH");
    if (search.empty()) search = "/usr/local/bin:/usr/bin:/bin";
    while (!search.empty()) {
        const size_t colon = search.find(':');
        const std::string_view folder = search.substr(0, colon);
        // Without a colon this was the last entry, and the empty view ends the loop. "/a::/b"
        // yields "/a", an empty entry and "/b".
        search = colon == std::string_view::npos ? std::string_view() : search.substr(colon + 1);
        // An empty entry would mean the current folder: not somewhere to pick a program from.
        if (folder.empty()) continue;
        fs::path candidate = fs::path(folder) / program;
        struct stat info {};
        // The regular file test matters because folders usually have the execute permission too.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

}  // namespace

fs::path user_data_dir(std::string_view app_name) {
    fs::path base(environment("XDG_DATA_HOME"));
    // A relative value is ignored like an unset one, so the data folder does not depend on the
    // current folder.
    if (!base.is_absolute()) {
        const fs::path home = home_dir();
        if (home.empty()) return {};
        base = home / ".local" / "share";
    }
    return app_name.empty() ? base : base / app_name;
}

int64_t unix_time() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Counts from an arbitrary origin and never goes back, so it suits measuring durations but is not
// a date.
uint64_t monotonic_usec() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t monotonic_msec() {
    return monotonic_usec() / 1000;
}

int process_id() {
    return static_cast<int>(::getpid());
}

Local_date local_date() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    Local_date date;
    // On failure the date keeps its zeros; month 0 and day 0 never occur in a real one.
    if (::localtime_r(&now, &parts) == nullptr) return date;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    date.year = parts.tm_year + 1900;
    date.month = parts.tm_mon + 1;
    date.day = parts.tm_mday;
    date.hour = parts.tm_hour;
    date.minute = parts.tm_min;
    date.second = parts.tm_sec;
    date.weekday = parts.tm_wday;
    return date;
}

std::string system_locale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string_view value = environment(name);
        // Cut before comparing, so "C.UTF-8" becomes "C" and is skipped as well.
        value = value.substr(0, value.find_first_of(".@"));
        if (value.empty() || value == "C" || value == "POSIX") continue;
        return std::string(value);
    }
    return "en";
}

bool uri_scheme_allowed(std::string_view url) {
    // Refuses control characters, including a zero byte, which would cut the argument short in
    // execv. The bytes are unsigned so that UTF-8 text, at 0x80 and above, is not mistaken for
    // them.
    for (const unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
        if (starts_with_ignoring_case(url, scheme)) return url.size() > scheme.size();
    }
    return false;
}

Status open_uri(std::string_view url) {
    // Also ensures that the argument starts with a known scheme, so xdg-open cannot take it for an
    // option.
    if (!uri_scheme_allowed(url)) {
        return Status::failure(Error::ERR_INVALID_PARAMETER, "refusing to open \"" + std::string(url) +
                                                                 "\": only http, https and mailto links");
    }
    const fs::path opener = find_in_path("xdg-open");
    if (opener.empty()) return Status::failure(Error::ERR_UNAVAILABLE, "xdg-open is not installed");

    // Everything the child needs is built before fork(): after it only async-signal-safe calls are allowed.
    std::string program = opener.string();
    // Copies, because argv needs writable strings ending in zero, which a string_view does not
    // promise.
    std::string argument(url);
    std::string name = "xdg-open";
    char* argv[] = {name.data(), argument.data(), nullptr};

    // Fork twice so the opener is adopted by init: we never wait on the browser nor leave a zombie.
    const pid_t child = ::fork();
    if (child < 0)
        return Status::failure(Error::ERR_CANT_CREATE,
                               "cannot start xdg-open: " + std::generic_category().message(errno));
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // This waits only for the first child, which exits right after its own fork. A signal may
    // interrupt the wait, so EINTR tries again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return Status::failure(Error::FAILED, "lost track of xdg-open");
    }
    // The first child exits with 1 when the second fork failed. What happens in the grandchild,
    // such as a failed execv, is not reported here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Status::failure(Error::ERR_CANT_CREATE, "cannot start xdg-open");
    }
    return Status::success();
}
