#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/error.h"

// mkdir -p. Succeeds when the folder already exists; fails when something else is in the way.
Status ensure_directory(const std::filesystem::path& folder);

// The whole file. ERR_FILE_NOT_FOUND when nothing is there, ERR_FILE_CANT_READ when something is there but
// cannot be read (a folder, no permission, an I/O error, or more than max_size bytes).
Result<std::string> read_file(const std::filesystem::path& file, size_t max_size = SIZE_MAX);

// Replaces the file so that a crash or a full disk leaves either the old contents or the new ones, never a
// mix: the data goes to a temporary file in the same folder, is flushed to disk, then renamed over the
// target. On failure the temporary file is removed and the old file is left as it was.
Status write_file_atomic(const std::filesystem::path& file, std::string_view data);

// Renames a file we could not use to "<name>.corrupt-<unix_time>" (then "-2", "-3"... when taken) so the
// player's data survives for a later look. Never overwrites or deletes anything; only regular files move.
Result<std::filesystem::path> move_aside(const std::filesystem::path& file, int64_t unix_time);
