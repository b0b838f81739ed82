/*
 * Builds the bytes of a pack in memory: header, then index, then the DEFLATE streams back to back.
 * A field left unset is worked out from the entries, and one that is set is written as given, even
 * if it contradicts the rest. A test can so take good_raw_pack, change one value and encode the
 * result.
 */
#pragma once

// Writes pack files field by field, so that tests can spoil any one of them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/pack_deflate.h"
#include "engine/resources/resource_pack.h"

struct Raw_entry {
    std::string path;
    std::string contents;
    // Unset: what a correct pack would hold.
    std::optional<uint64_t> offset, stored_size, size;
    std::optional<uint32_t> crc32;
    // Replaces the data only: size and crc32 still describe contents unless they are set too.
    std::optional<std::string> stream;  // the stored bytes in place of contents' DEFLATE stream
};

struct Raw_pack {
    std::string magic = std::string(PACK_MAGIC, sizeof PACK_MAGIC);
    uint32_t version = PACK_VERSION;
    std::optional<uint32_t> count, index_size;
    std::vector<Raw_entry> entries;
    std::string index_tail;  // bytes after the last index entry

    std::string encode() const {
        std::vector<std::string> streams;
        size_t real_index_size = index_tail.size();
        for (const Raw_entry& entry : entries) {
            streams.push_back(entry.stream.value_or(deflate_raw(entry.contents)));
            // Path length, path, offset, stored size, size and CRC. The good pack's index is 35 +
            // 42 = 77 bytes. The total is needed before the first offset can be written, as the
            // data starts behind the index.
            real_index_size += 2 + entry.path.size() + 8 + 8 + 8 + 4;
        }
        std::string index;
        uint64_t offset = PACK_HEADER_SIZE + real_index_size;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Raw_entry& entry = entries[i];
            put(index, static_cast<uint16_t>(entry.path.size()));
            index += entry.path;
            put(index, entry.offset.value_or(offset));
            put(index, entry.stored_size.value_or(streams[i].size()));
            put(index, entry.size.value_or(entry.contents.size()));
            put(index, entry.crc32.value_or(crc32_of(entry.contents)));
            // Moves on by the real stream length, not by stored_size, so spoiling one entry's
            // numbers leaves the other offsets right.
            offset += streams[i].size();
        }
        index += index_tail;
        std::string out = magic;
        put(out, version);
        put(out, count.value_or(static_cast<uint32_t>(entries.size())));
        put(out, index_size.value_or(static_cast<uint32_t>(index.size())));
        out += index;
        for (const std::string& stream : streams)
            out += stream;
        return out;
    }

    template <class T>
    static void put(std::string& out, T value) {
        // Low byte first, in as many bytes as T has: a uint16_t of 300 becomes 2c 01. The
        // argument's type therefore fixes the width of the field.
        for (size_t i = 0; i < sizeof(T); ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
};

// Two small files, the second large enough to compress.
inline Raw_pack good_raw_pack() {
    Raw_pack pack;
    pack.entries.resize(2);
    pack.entries[0].path = "a.txt";
    pack.entries[0].contents = "first";
    pack.entries[1].path = "folder/b.txt";
    pack.entries[1].contents = std::string(300, 'b') + "end";
    return pack;
}
