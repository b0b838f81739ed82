#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"

// The game's resource pack, little-endian throughout:
//   header  "QPAK", u32 version, u32 entry count, u32 index size in bytes
//   index   per entry: u16 path length, the path, u64 offset, u64 stored size, u64 size, u32 CRC-32
//   data    each entry's raw DEFLATE stream at its offset, after the index
// The CRC-32 is that of the inflated bytes. Files are read from the pack when asked for, never extracted.
inline constexpr char PACK_MAGIC[4] = {'Q', 'P', 'A', 'K'};
inline constexpr uint32_t PACK_VERSION = 1;
inline constexpr size_t PACK_HEADER_SIZE = 16;

// What a pack may ask of the reader before it is refused.
struct Pack_limits {
    size_t max_entries = 65536;
    size_t max_path_length = 1024;
    uint64_t max_entry_size = uint64_t{256} << 20;  // inflated
};

struct Pack_entry {
    std::string path;
    uint64_t offset = 0;
    uint64_t stored_size = 0;
    uint64_t size = 0;
    uint32_t crc32 = 0;
};

class Resource_pack {
  public:
    // The index is read and checked now; entries are inflated and checked when read. A pack file that is
    // not a pack, or whose index is unsound in any way, is refused whole with ERR_FILE_CORRUPT.
    static Result<Resource_pack> open_file(const std::filesystem::path& file, const Pack_limits& limits = {});
    static Result<Resource_pack> open_memory(std::string bytes, const Pack_limits& limits = {});

    const std::string& name() const { return name_; }  // for messages
    const std::map<std::string, Pack_entry, std::less<>>& entries() const { return entries_; }
    const Pack_entry* find(std::string_view path) const;

    // ERR_FILE_NOT_FOUND when the pack has no such file, ERR_FILE_CANT_READ when it is larger than max_size,
    // ERR_FILE_CORRUPT when its data does not inflate to its declared size and checksum.
    Result<std::string> read(std::string_view path, size_t max_size) const;

    Resource_pack() = default;  // a pack without files

  private:
    // Gives exactly `size` bytes at `offset` of the pack, or an error.
    using Reader = std::function<Result<std::string>(uint64_t offset, size_t size)>;

    static Result<Resource_pack> parse(std::string name, uint64_t pack_size, const Reader& read_at,
                                       const Pack_limits& limits);
    Result<std::string> read_stored(const Pack_entry& entry) const;

    std::string name_;
    std::filesystem::path file_;                 // empty for a pack held in memory
    std::shared_ptr<const std::string> memory_;  // the whole pack, when held in memory
    std::map<std::string, Pack_entry, std::less<>> entries_;
};

struct Pack_file {
    std::string path;
    std::string contents;
};

// The pack's bytes, entries in path order so the same files always give the same pack. Refuses paths the
// reader would refuse, the same path twice, and files larger than a reader with default limits takes.
Result<std::string> build_pack(std::vector<Pack_file> files);
