#pragma once

// Everything the engine asks of the operating system. Split by concept; this header gathers them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/error.h"
#include "engine/os/clock.h"
#include "engine/os/command_line.h"
#include "engine/os/file.h"

// Where the program keeps its player data: $XDG_DATA_HOME/<app> when that is an absolute path, else
// $HOME/.local/share/<app>. Only computed; ensure_directory creates it when something is about to be saved.
// Empty when no home folder can be found at all.
std::filesystem::path user_data_dir(std::string_view app_name);

int64_t unix_time();  // whole seconds since 1970 (wall clock: may jump)
uint64_t monotonic_msec();
uint64_t monotonic_usec();
int process_id();

struct Local_date {
    int year = 0;     // e.g. 2024
    int month = 0;    // 1..12
    int day = 0;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;   // 0..59
    int second = 0;   // 0..60 (leap second)
    int weekday = 0;  // 0 = Sunday .. 6 = Saturday
};
Local_date local_date();

// The player's language from LC_ALL, LC_MESSAGES then LANG (the first one set to something other than
// "C"/"POSIX"), without encoding or modifier: "fr_FR.UTF-8@euro" gives "fr_FR". "en" when none is set.
std::string system_locale();

// Only web and mail links may be handed to the desktop: never files or other programs' schemes.
bool uri_scheme_allowed(std::string_view url);

// Opens an http, https or mailto link with xdg-open, without a shell and without waiting for the browser.
Status open_uri(std::string_view url);
