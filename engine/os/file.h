#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/error.h"

// The system calls behind write_file_atomic, replaceable so that tests can make any step fail.
struct File_ops {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
};
const File_ops& system_file_ops();

// mkdir -p. Succeeds when the folder already exists; fails when something else is in the way.
Status ensure_directory(const std::filesystem::path& folder);

// The whole file. ERR_FILE_NOT_FOUND when nothing is there, ERR_FILE_CANT_READ when something is there but
// cannot be read (a folder, no permission, an I/O error, or more than max_size bytes).
Result<std::string> read_file(const std::filesystem::path& file, size_t max_size = SIZE_MAX);

// Replaces the file so that a crash or a full disk leaves either the old contents or the new ones, never a
// mix: the data goes to a temporary file in the same folder, is flushed to disk, then renamed over the
// target. On failure the temporary file is removed and the old file is left as it was. Temporary files of
// earlier saves of that file that were cut short (a crash, a kill) are removed first. When the file is a
// symbolic link, the link stays and its target is replaced, beside the target.
Status write_file_atomic(const std::filesystem::path& file, std::string_view data,
                         const File_ops& ops = system_file_ops());

// Renames a file we could not use to "<name>.corrupt-<unix_time>" (then "-2", "-3"... when taken) so the
// player's data survives for a later look. Never overwrites or deletes anything; only regular files move.
Result<std::filesystem::path> move_aside(const std::filesystem::path& file, int64_t unix_time);
// The same name for a copy, the file itself left where it is: for a file still in use of which one part
// could not be used. Never overwrites anything.
Result<std::filesystem::path> copy_aside(const std::filesystem::path& file, int64_t unix_time,
                                         size_t max_size = SIZE_MAX);
