/*
 * Opens resource packs and reads single files out of them. Opening goes through parse(), which
 * gets its bytes from a reader function, so files on disk and packs in memory pass the same
 * checks; it reads only the header and the index. read() later fetches one stored stream, inflates
 * it and compares its checksum. It relies on parse() having shown that each entry lies inside the
 * pack, so a new way of opening must go through parse() too.
 */
#include "engine/resources/resource_pack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/resources/pack_deflate.h"
#include "engine/resources/resource_path.h"

namespace fs = std::filesystem;

namespace {

// Path length, offset, stored size, size and checksum around a path of at least one byte.
constexpr size_t MIN_INDEX_ENTRY_SIZE = 2 + 1 + 8 + 8 + 8 + 4;

std::string in_quotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Reads little-endian numbers off the index, refusing to go past its end.
class Index_cursor {
  public:
    // Holds a view, not a copy: the bytes must outlive the cursor and the views that bytes() hands
    // out.
    explicit Index_cursor(std::string_view bytes) : bytes_(bytes) {}

    size_t left() const { return bytes_.size() - at_; }
    bool bytes(size_t count, std::string_view& out) {
        // Compared with what is left rather than added to the position, so a huge count cannot
        // wrap around. A refused read moves nothing.
        if (count > left()) return false;
        out = bytes_.substr(at_, count);
        at_ += count;
        return true;
    }
    // Builds the value from its last byte down, the reverse of how pack_writer.cpp writes it: 34
    // 12 gives 0x12, then 0x1234. On failure `out` keeps its old value.
    template <class T>
    bool number(T& out) {
        std::string_view raw;
        if (!bytes(sizeof(T), raw)) return false;
        out = 0;
        for (size_t i = sizeof(T); i-- > 0;)
            out = static_cast<T>((out << 8) | static_cast<uint8_t>(raw[i]));
        return true;
    }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// One open pack file; closed when it goes.
class Pack_file_handle {
  public:
    explicit Pack_file_handle(const fs::path& file)
        // O_NONBLOCK so that a pipe at that path cannot hang us; it changes nothing for regular files.
        : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)), open_error_(errno), file_(file) {}
    ~Pack_file_handle() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    Pack_file_handle(const Pack_file_handle&) = delete;
    Pack_file_handle& operator=(const Pack_file_handle&) = delete;

    // Also reports a failed open, which the constructor only records, so it comes before any
    // read_at().
    Result<uint64_t> size() const {
        if (fd_ < 0) {
            // ENOTDIR means that a parent in the path is not a folder, so the file is just as
            // absent as with ENOENT.
            const bool missing = open_error_ == ENOENT || open_error_ == ENOTDIR;
            return {missing ? Error::ERR_FILE_NOT_FOUND : Error::ERR_FILE_CANT_OPEN,
                    "cannot open " + in_quotes(file_.string()) + ": " + errno_text(open_error_)};
        }
        struct stat info {};
        if (::fstat(fd_, &info) != 0) {
            return {Error::ERR_FILE_CANT_READ,
                    "cannot inspect " + in_quotes(file_.string()) + ": " + errno_text(errno)};
        }
        // Folders, pipes and devices can be opened too, but their st_size is not a length of data
        // to read.
        if (!S_ISREG(info.st_mode)) {
            return {Error::ERR_FILE_CANT_OPEN, in_quotes(file_.string()) + " is not a regular file"};
        }
        return static_cast<uint64_t>(info.st_size);
    }

    // Returns exactly `count` bytes or an error. pread() may deliver fewer than asked, so the loop
    // goes on from `done`; it takes its own offset and leaves the file position alone.
    Result<std::string> read_at(uint64_t offset, size_t count) const {
        std::string out(count, '\0');
        size_t done = 0;
        while (done < count) {
            const ssize_t got =
                ::pread(fd_, out.data() + done, count - done, static_cast<off_t>(offset + done));
            // A signal came before any data did; nothing is lost by asking again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0)
                return {Error::ERR_FILE_CANT_READ,
                        "cannot read " + in_quotes(file_.string()) + ": " + errno_text(errno)};
            // Zero means the end of the file, with bytes still owed.
            if (got == 0) return {Error::ERR_FILE_CORRUPT, in_quotes(file_.string()) + " ends early"};
            done += static_cast<size_t>(got);
        }
        return out;
    }

  private:
    static std::string errno_text(int error) { return std::generic_category().message(error); }

    int fd_;
    // Declared right after fd_, since members are initialised in this order: errno has to be saved
    // before copying the path can change it.
    int open_error_;
    fs::path file_;
};

}  // namespace

Result<Resource_pack> Resource_pack::open_file(const fs::path& file, const Pack_limits& limits) {
    // Serves the parsing only and closes on return; read_stored() opens the file again through
    // file_, set below.
    const Pack_file_handle handle(file);
    const Result<uint64_t> size = handle.size();
    if (!size) return {size.error(), size.message()};
    Result<Resource_pack> pack = parse(
        file.string(), size.value(),
        [&handle](uint64_t offset, size_t count) { return handle.read_at(offset, count); }, limits);
    if (pack) pack.value().file_ = file;
    return pack;
}

Result<Resource_pack> Resource_pack::open_memory(std::string bytes, const Pack_limits& limits) {
    auto memory = std::make_shared<const std::string>(std::move(bytes));
    Result<Resource_pack> pack = parse(
        "(in memory)", memory->size(),
        [&memory](uint64_t offset, size_t count) {
            // substr() throws for an offset past the end, but parse() asks only for ranges it has
            // checked against the pack's size.
            return Result<std::string>(memory->substr(offset, count));
        },
        limits);
    // Moved only now, because the reader above refers to this variable while parse() runs. A set
    // memory_ is what tells read_stored() not to look for a file.
    if (pack) pack.value().memory_ = std::move(memory);
    return pack;
}

// Checks each number from the pack before using it to read, allocate or loop. The header's counts
// are held against the pack size and the limits first, then the index is read and walked entry by
// entry. One bad entry refuses the whole pack.
Result<Resource_pack> Resource_pack::parse(std::string name, uint64_t pack_size, const Reader& read_at,
                                           const Pack_limits& limits) {
    const auto corrupt = [&name](const std::string& why) {
        return Result<Resource_pack>(Error::ERR_FILE_CORRUPT,
                                     "resource pack " + in_quotes(name) + ": " + why);
    };
    if (pack_size < PACK_HEADER_SIZE) return corrupt("too short for a header");
    const Result<std::string> header = read_at(0, PACK_HEADER_SIZE);
    if (!header) return {header.error(), header.message()};
    Index_cursor head(header.value());
    std::string_view magic;
    uint32_t version = 0, count = 0, index_size = 0;
    head.bytes(sizeof PACK_MAGIC, magic);
    head.number(version);
    head.number(count);
    head.number(index_size);
    if (magic != std::string_view(PACK_MAGIC, sizeof PACK_MAGIC)) return corrupt("not a resource pack");
    if (version != PACK_VERSION) {
        return corrupt("version " + std::to_string(version) + ", this game reads version " +
                       std::to_string(PACK_VERSION));
    }
    if (count > limits.max_entries) {
        return corrupt(std::to_string(count) + " files, more than the " + std::to_string(limits.max_entries) +
                       " a pack may hold");
    }
    // The subtraction cannot wrap, as the pack is known to be at least a header long.
    if (index_size > pack_size - PACK_HEADER_SIZE) return corrupt("the index runs past the end of the pack");
    // An entry takes at least 31 bytes, so 3 files need an index of 93 or more. Widened to 64 bits
    // so that the product cannot wrap.
    if (uint64_t{count} * MIN_INDEX_ENTRY_SIZE > index_size) {
        return corrupt("the index is too short for its " + std::to_string(count) + " files");
    }
    // Read whole next, so it may be no larger than its files' longest allowed paths fill.
    if (index_size > uint64_t{count} * (MIN_INDEX_ENTRY_SIZE - 1 + limits.max_path_length)) {
        return corrupt("the index is larger than its " + std::to_string(count) + " files can fill");
    }

    const Result<std::string> index = read_at(PACK_HEADER_SIZE, index_size);
    if (!index) return {index.error(), index.message()};
    const uint64_t data_start = PACK_HEADER_SIZE + uint64_t{index_size};
    // zlib counts in 32 bits, so no entry may reach 4 GiB whatever the caller allows.
    const uint64_t max_entry_size = std::min<uint64_t>(limits.max_entry_size, uint64_t{1} << 31);

    Resource_pack pack;
    pack.name_ = name;
    Index_cursor cursor(index.value());
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t path_length = 0;
        std::string_view path;
        Pack_entry entry;
        // The reads must follow the order build_pack() writes; || stops at the first that fails,
        // so the path length is checked before it is used.
        if (!cursor.number(path_length) || path_length > limits.max_path_length ||
            !cursor.bytes(path_length, path) || !cursor.number(entry.offset) ||
            !cursor.number(entry.stored_size) || !cursor.number(entry.size) || !cursor.number(entry.crc32)) {
            return corrupt("index entry " + std::to_string(i) + " is cut short or its path is too long");
        }
        if (const Status valid = check_resource_path(path); !valid) return corrupt(valid.message);
        entry.path = path;
        const std::string shown = in_quotes(entry.path);
        // The offset is checked first, so the subtraction cannot wrap. In a pack of 1000 bytes, an
        // entry at 900 that claims 200 is refused, as only 100 are left.
        if (entry.offset < data_start || entry.offset > pack_size ||
            entry.stored_size > pack_size - entry.offset) {
            return corrupt(shown + " lies outside the pack's data");
        }
        if (entry.size > max_entry_size) {
            return corrupt(shown + " declares " + std::to_string(entry.size) + " bytes, more than the " +
                           std::to_string(max_entry_size) + " allowed");
        }
        // Both sizes must be possible for one DEFLATE stream, so neither side can make us hold far more
        // than the other promises.
        if (entry.size > entry.stored_size * MAX_DEFLATE_RATIO ||
            entry.stored_size > max_deflated_size(entry.size)) {
            return corrupt(shown + " declares sizes no DEFLATE stream can have");
        }
        // Copied, because the entry is moved away in the next statement; `shown` was made earlier
        // for the same reason.
        std::string key = entry.path;
        if (!pack.entries_.emplace(std::move(key), std::move(entry)).second) {
            return corrupt(shown + " is in the index twice");
        }
    }
    // The entries must use up the index exactly, so a wrong file count does not go unnoticed.
    if (cursor.left() != 0) return corrupt("the index has bytes after its last file");
    return pack;
}

// Null when there is no such path; otherwise the entry stays owned by the pack.
const Pack_entry* Resource_pack::find(std::string_view path) const {
    const auto found = entries_.find(path);
    return found == entries_.end() ? nullptr : &found->second;
}

Result<std::string> Resource_pack::read(std::string_view path, size_t max_size) const {
    const Pack_entry* entry = find(path);
    const std::string where = in_quotes(path) + " of resource pack " + in_quotes(name_);
    if (entry == nullptr) return {Error::ERR_FILE_NOT_FOUND, where + " does not exist"};
    // Judged by the declared size, before anything is fetched or allocated; inflate_raw() then
    // holds the stream to that size.
    if (entry->size > max_size) {
        return {Error::ERR_FILE_CANT_READ, where + " is larger than " + std::to_string(max_size) + " bytes"};
    }
    const Result<std::string> stored = read_stored(*entry);
    if (!stored) return {stored.error(), where + ": " + stored.message()};
    Result<std::string> inflated = inflate_raw(stored.value(), entry->size);
    if (!inflated) return {inflated.error(), where + ": " + inflated.message()};
    // inflate_raw() vouches for the length only; the checksum catches contents that changed but
    // still inflate to the right size.
    if (crc32_of(inflated.value()) != entry->crc32) {
        return {Error::ERR_FILE_CORRUPT, where + ": checksum mismatch"};
    }
    return inflated;
}

Result<std::string> Resource_pack::read_stored(const Pack_entry& entry) const {
    if (memory_) return memory_->substr(entry.offset, entry.stored_size);
    // Opened again for each read, so readers on several threads never share a file position.
    const Pack_file_handle handle(file_);
    const Result<uint64_t> size = handle.size();
    if (!size) return {size.error(), size.message()};
    // The file may have changed since parse() measured it. Checked here, before read_at()
    // allocates the full stored size; the sum cannot wrap, because parse() kept it within the
    // pack's size.
    if (size.value() < entry.offset + entry.stored_size) {
        return {Error::ERR_FILE_CORRUPT, "the pack file has shrunk since it was mounted"};
    }
    return handle.read_at(entry.offset, entry.stored_size);
}
