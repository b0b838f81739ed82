/*
 * Saves, loads and sets aside files through POSIX calls, turning errno values into a Status or
 * Result with a readable message. A save resolves symbolic links, clears leftovers of dead
 * processes, writes and flushes a temporary file in the target's folder, renames it over the
 * target, then flushes the folder. That order keeps a half-written file from appearing under the
 * real name. Moving or copying a file aside tries numbered names until one is free. Calls share no
 * state beyond the constant table of system calls.
 */
#include "engine/os/file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>  // renameat2
#include <limits>
#include <system_error>

#include "engine/os/os.h"

namespace fs = std::filesystem;

namespace {

// Takes the number instead of reading errno itself, so a caller can save it before other calls
// change it.
std::string errno_text(int error_number) {
    return std::generic_category().message(error_number);
}

std::string quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// Closes on every path out of a function, keeping the first error seen by the explicit close().
class File_descriptor {
  public:
    // Takes over ownership of fd. The closer must match whatever opened it, so write_file_atomic
    // passes ops.close along with a descriptor from ops.open.
    explicit File_descriptor(int fd, std::function<int(int)> closer = ::close)
        : fd_(fd), closer_(std::move(closer)) {}
    // An error from closing here goes unreported, which is why the writers call close() themselves
    // first and check its result.
    ~File_descriptor() {
        if (fd_ >= 0) closer_(fd_);
    }
    File_descriptor(const File_descriptor&) = delete;
    File_descriptor& operator=(const File_descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Call it on a valid descriptor. The number is forgotten even when closing fails, so the
    // destructor cannot close it a second time, when it may already belong to another open file.
    int close() {
        int result = closer_(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
    std::function<int(int)> closer_;
};

// Loops because write() may accept fewer bytes than asked; `done` marks where to resume. Empty
// data makes no call and succeeds, giving an empty file.
Status write_all(const File_ops& ops, int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        // At most 1 GiB per call, since the system limits how much one write() transfers. With
        // full writes, 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        const size_t chunk = std::min<size_t>(data.size() - done, size_t(1) << 30);
        const ssize_t written = ops.write(fd, data.data() + done, chunk);
        if (written < 0) {
            // A signal arrived before anything was written, so the same chunk is tried again.
            if (errno == EINTR) continue;
            return Status::failure(Error::ERR_FILE_CANT_WRITE, errno_text(errno));
        }
        // Without this check, a write that keeps accepting nothing would loop forever.
        if (written == 0) return Status::failure(Error::ERR_FILE_CANT_WRITE, "no room left to write");
        done += static_cast<size_t>(written);
    }
    return Status::success();
}

// Same permissions as the file being replaced, so a private file stays private.
void copy_mode_of(const fs::path& original, int fd) {
    // Best effort: when the original is missing or is not a regular file, fd keeps the mode it was
    // created with.
    struct stat info {};
    // The mask keeps the permission, set-id and sticky bits and drops the file type bits that
    // st_mode also carries.
    if (::stat(original.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::fchmod(fd, info.st_mode & 07777);
}

// Durability of the rename itself; some file systems cannot sync a folder, which is no reason to fail.
Status sync_folder(const File_ops& ops, const fs::path& folder) {
    File_descriptor dir(ops.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0), ops.close);
    // A folder may allow creating files yet not be readable, so failing to open it does not fail
    // the save.
    if (!dir.valid()) return Status::success();
    // By now the rename is done and the new contents are in place. An I/O error is still reported,
    // because the rename might not survive a power loss.
    if (ops.fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) {
        return Status::failure(Error::ERR_FILE_CANT_WRITE,
                               "saved, but the folder " + quoted(folder) +
                                   " could not be flushed to disk: " + errno_text(errno));
    }
    return Status::success();
}

// Temporary files are named "." + name + ".tmp-<pid>-<usec>-<attempt>".
std::string temporary_prefix(const std::string& name) {
    return "." + name + ".tmp-";
}

// The process that made a temporary file of ours, or -1 when the name is not one of them.
int temporary_owner(std::string_view entry, std::string_view prefix) {
    if (!entry.starts_with(prefix)) return -1;
    entry.remove_prefix(prefix.size());
    int pid = -1;
    for (int part = 0; part < 3; ++part) {
        uint64_t number = 0;
        const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), number);
        if (error != std::errc() || end == entry.data()) return -1;
        if (part == 0) {
            // Checked before the cast, since a number too large for int could turn into some other
            // process's id.
            if (number > static_cast<uint64_t>(std::numeric_limits<int>::max())) return -1;
            pid = static_cast<int>(number);
        }
        entry.remove_prefix(static_cast<size_t>(end - entry.data()));
        if (part < 2) {
            if (!entry.starts_with('-')) return -1;
            entry.remove_prefix(1);
        }
    }
    // Trailing text means that the name was not made by us, so the file must not be deleted.
    return entry.empty() ? pid : -1;
}

// Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but
// belongs to someone else. Ids of 0 or below are ruled out first, because kill() takes those to
// mean groups of processes.
bool process_alive(int pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// What an interrupted save left behind. Another running copy of the game may be saving right now, so its
// files stay; ours can only be stale, since one process never saves the same file twice at once.
void remove_stale_temporaries(const File_ops& ops, const fs::path& folder, const std::string& name) {
    const std::string prefix = temporary_prefix(name);
    std::error_code error;
    // Errors end the scan silently: cleaning up is a courtesy and must not stop the save that
    // follows.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const int owner = temporary_owner(it->path().filename().string(), prefix);
        if (owner < 0 || (owner != process_id() && process_alive(owner))) continue;
        struct stat info {};
        // lstat() does not follow links, so a symbolic link or a folder with a matching name is
        // left alone.
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) ops.unlink(it->path().c_str());
    }
}

// Follows a chain of symbolic links to the file that a write should replace, so that the link stays.
Result<fs::path> write_target(const fs::path& file) {
    fs::path current = file;
    // The limit ends a cycle, such as two links that point at each other, with an error instead of
    // looping forever.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        // A path that does not exist is not a link either, so a new file is returned unchanged,
        // and a dangling link leads to the missing target, which the save then creates.
        if (!fs::is_symlink(fs::symlink_status(current, error))) return current;
        const fs::path target = fs::read_symlink(current, error);
        if (error) {
            return {Error::ERR_FILE_CANT_WRITE,
                    "cannot follow the link " + quoted(current) + ": " + error.message()};
        }
        // A relative target counts from the folder holding the link: /a/save pointing to ../b/save
        // becomes /a/../b/save.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return {Error::ERR_FILE_CANT_WRITE, quoted(file) + ": too many levels of symbolic links"};
}

// "<name>.corrupt-<unix_time>", then "-2", "-3"... for the later tries.
fs::path aside_name(const fs::path& file, int64_t unix_time, int attempt) {
    const std::string base = file.filename().string() + ".corrupt-" + std::to_string(unix_time);
    return file.parent_path() / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
}

// Bounds the search when many files were set aside within the same second.
constexpr int MAX_ASIDE_NAMES = 1000;

}  // namespace

// Built on first use and kept for the rest of the program, so the reference stays valid as a
// default argument.
const File_ops& system_file_ops() {
    static const File_ops ops{
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
        .fsync = [](int fd) { return ::fsync(fd); },
        .close = [](int fd) { return ::close(fd); },
        .rename = [](const char* from, const char* to) { return ::rename(from, to); },
        .unlink = [](const char* path) { return ::unlink(path); },
    };
    return ops;
}

Status ensure_directory(const fs::path& folder) {
    if (folder.empty()) return Status::failure(Error::ERR_INVALID_PARAMETER, "no folder given");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return Status::failure(Error::ERR_CANT_CREATE,
                               "cannot create the folder " + quoted(folder) + ": " + error.message());
    }
    // Follows links, so a symbolic link to a folder is accepted.
    if (!fs::is_directory(folder, error)) {
        return Status::failure(Error::ERR_CANT_CREATE, quoted(folder) + " exists and is not a folder");
    }
    return Status::success();
}

// Opens first and inspects the open descriptor, so the checks and the reads concern the same file
// even if the path is replaced meanwhile.
Result<std::string> read_file(const fs::path& file, size_t max_size) {
    // O_NONBLOCK so that a pipe at that path cannot hang us; it changes nothing for regular files.
    File_descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        // Saved at once, because building the message may change errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return {Error::ERR_FILE_NOT_FOUND, quoted(file) + " does not exist"};
        }
        return {Error::ERR_FILE_CANT_READ, "cannot open " + quoted(file) + ": " + errno_text(error)};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return {Error::ERR_FILE_CANT_READ, "cannot inspect " + quoted(file) + ": " + errno_text(errno)};
    }
    if (S_ISDIR(info.st_mode)) return {Error::ERR_FILE_CANT_READ, quoted(file) + " is a folder, not a file"};
    if (!S_ISREG(info.st_mode)) return {Error::ERR_FILE_CANT_READ, quoted(file) + " is not a regular file"};

    std::string contents;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return {Error::ERR_FILE_CANT_READ, "cannot read " + quoted(file) + ": " + errno_text(errno)};
        }
        if (got == 0) break;
        // Compares with the room left instead of adding, which cannot overflow even with max_size
        // at SIZE_MAX. With a limit of 100000, a first read of 65536 leaves room for 34464 more
        // bytes; a file of exactly the limit passes.
        if (static_cast<size_t>(got) > max_size - contents.size()) {
            return {Error::ERR_FILE_CANT_READ,
                    quoted(file) + " is larger than " + std::to_string(max_size) + " bytes"};
        }
        contents.append(buffer, static_cast<size_t>(got));
    }
    return contents;
}

// The existing file is untouched until the rename. Failures before that point remove the temporary
// file, if one was created, through give_up.
Status write_file_atomic(const fs::path& requested, std::string_view data, const File_ops& ops) {
    Result<fs::path> target = write_target(requested);
    if (!target.ok()) return Status::failure(target.error(), "cannot save: " + target.message());
    const fs::path& file = target.value();
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return Status::failure(Error::ERR_INVALID_PARAMETER, quoted(file) + " does not name a file");
    }
    // A bare name such as "save" has no parent, and "." lets the folder be listed, opened and
    // flushed. The temporary file has to be in the same folder because rename() cannot cross file
    // systems.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    remove_stale_temporaries(ops, folder, name);

    // Unique per process and per call, and O_EXCL settles any remaining clash.
    fs::path temporary;
    int fd_number = -1;
    for (int attempt = 0; attempt < 100 && fd_number < 0; ++attempt) {
        temporary = folder / (temporary_prefix(name) + std::to_string(process_id()) + "-" +
                              std::to_string(monotonic_usec()) + "-" + std::to_string(attempt));
        // The mode is reduced by the umask, which gives a brand new file the usual permissions.
        // EEXIST moves on to the next attempt; other errors would only repeat.
        fd_number = ops.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_number < 0 && errno != EEXIST) {
            return Status::failure(Error::ERR_FILE_CANT_WRITE, "cannot save " + quoted(file) +
                                                                   ": cannot create a file in " +
                                                                   quoted(folder) + ": " + errno_text(errno));
        }
    }
    if (fd_number < 0) {
        return Status::failure(
            Error::ERR_FILE_CANT_WRITE,
            "cannot save " + quoted(file) + ": no free temporary name in " + quoted(folder));
    }
    File_descriptor fd(fd_number, ops.close);
    // The reason arrives as finished text, so the close and unlink here cannot disturb the errno
    // it came from.
    auto give_up = [&](const std::string& what, const std::string& why) {
        if (fd.valid()) fd.close();
        ops.unlink(temporary.c_str());
        return Status::failure(Error::ERR_FILE_CANT_WRITE,
                               "cannot save " + quoted(file) + ": " + what + ": " + why);
    };

    // Done while the file is still empty, so private data is never readable under wider
    // permissions.
    copy_mode_of(file, fd.get());
    if (Status written = write_all(ops, fd.get(), data); !written)
        return give_up("write failed", written.message);
    // Must come before the rename: otherwise a crash could leave the new name pointing at data
    // that never reached the disk.
    if (ops.fsync(fd.get()) != 0) return give_up("flush to disk failed", errno_text(errno));
    // Some file systems report a failed write only on close, so this too is checked before the old
    // file is replaced.
    if (fd.close() != 0) return give_up("close failed", errno_text(errno));
    if (ops.rename(temporary.c_str(), file.c_str()) != 0)
        return give_up("cannot replace it", errno_text(errno));
    return sync_folder(ops, folder);
}

// The file is renamed within its own folder, so its contents are not copied. Returns the name it
// ended up with.
Result<fs::path> move_aside(const fs::path& file, int64_t unix_time) {
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return {Error::ERR_INVALID_PARAMETER, quoted(file) + " does not name a file"};
    }
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {Error::ERR_FILE_NOT_FOUND, quoted(file) + " does not exist"};
        return {Error::ERR_FILE_CANT_READ, "cannot inspect " + quoted(file) + ": " + errno_text(errno)};
    }
    if (!S_ISREG(info.st_mode)) {
        return {Error::ERR_INVALID_PARAMETER,
                quoted(file) + " is not a regular file; it was left where it is"};
    }

    for (int n = 1; n <= MAX_ASIDE_NAMES; ++n) {
        const fs::path candidate = aside_name(file, unix_time, n);
        // RENAME_NOREPLACE makes the kernel check and rename in one step, so a file created at
        // that name in between is not overwritten.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
            return candidate;
        }
        int error = errno;
        if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
            // No "don't replace" rename on this file system: check first, then rename.
            struct stat existing {};
            if (::lstat(candidate.c_str(), &existing) == 0) continue;
            if (::rename(file.c_str(), candidate.c_str()) == 0) return candidate;
            error = errno;
        }
        // The name is taken, so the next number is tried. Other errors would not go away with a
        // different name.
        if (error == EEXIST) continue;
        return {Error::ERR_FILE_CANT_WRITE,
                "cannot rename " + quoted(file) + " to " + quoted(candidate) + ": " + errno_text(error)};
    }
    return {Error::ERR_ALREADY_EXISTS, "cannot move " + quoted(file) + " aside: every name is taken"};
}

// Reads the whole file before creating anything, so an unreadable or too large file leaves no
// empty copy behind.
Result<fs::path> copy_aside(const fs::path& file, int64_t unix_time, size_t max_size) {
    Result<std::string> contents = read_file(file, max_size);
    if (!contents.ok()) return {contents.error(), contents.message()};
    const File_ops& ops = system_file_ops();
    for (int n = 1; n <= MAX_ASIDE_NAMES; ++n) {
        const fs::path candidate = aside_name(file, unix_time, n);
        // Starts out private to the owner, until copy_mode_of gives the copy the permissions of
        // the original.
        File_descriptor fd(ops.open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST) continue;
            return {Error::ERR_FILE_CANT_WRITE,
                    "cannot create " + quoted(candidate) + ": " + errno_text(errno)};
        }
        copy_mode_of(file, fd.get());
        Status written = write_all(ops, fd.get(), contents.value());
        // Each step runs only if the previous ones succeeded, so `written` holds the first error.
        if (written && ops.fsync(fd.get()) != 0)
            written = Status::failure(Error::ERR_FILE_CANT_WRITE, errno_text(errno));
        if (written && fd.close() != 0)
            written = Status::failure(Error::ERR_FILE_CANT_WRITE, errno_text(errno));
        if (written) return candidate;
        // Still open when the write or the flush failed, but not after a failed close, which
        // already gave up the number.
        if (fd.valid()) fd.close();
        ops.unlink(candidate.c_str());
        return {Error::ERR_FILE_CANT_WRITE, "cannot copy " + quoted(file) + " aside: " + written.message};
    }
    return {Error::ERR_ALREADY_EXISTS, "cannot copy " + quoted(file) + " aside: every name is taken"};
}
