/*
 * Builds a whole resource pack in memory: header, index, then the compressed streams in index
 * order. A first pass checks and compresses each file and adds up the index size; a second writes
 * the index, which needs that size because its offsets count from the start of the pack.
 */
#include <algorithm>

#include "engine/resources/pack_deflate.h"
#include "engine/resources/resource_pack.h"
#include "engine/resources/resource_path.h"

namespace {

// Lowest byte first, whatever the machine's own order: 0x1234 as a uint16_t becomes 34 12.
template <class T>
void put_number(std::string& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

Result<std::string> build_pack(std::vector<Pack_file> files) {
    const Pack_limits limits;
    if (files.size() > limits.max_entries) {
        return {Error::ERR_INVALID_PARAMETER,
                "a pack holds at most " + std::to_string(limits.max_entries) + " files"};
    }
    // Sorting puts equal paths side by side for the duplicate check below, and makes the pack
    // independent of the order the files came in.
    std::sort(files.begin(), files.end(),
              [](const Pack_file& a, const Pack_file& b) { return a.path < b.path; });

    std::string index;
    size_t index_size = 0;
    std::vector<std::string> streams;
    for (size_t i = 0; i < files.size(); ++i) {
        const Pack_file& file = files[i];
        if (const Status valid = check_resource_path(file.path); !valid) return {valid.error, valid.message};
        if (file.path.size() > limits.max_path_length) {
            return {Error::ERR_INVALID_PARAMETER, "\"" + file.path + "\" is too long a path for a pack"};
        }
        if (i > 0 && files[i - 1].path == file.path) {
            return {Error::ERR_ALREADY_EXISTS, "\"" + file.path + "\" is given twice"};
        }
        if (file.contents.size() > limits.max_entry_size) {
            return {Error::ERR_INVALID_PARAMETER, "\"" + file.path + "\" is too large for a pack"};
        }
        streams.push_back(deflate_raw(file.contents));
        // Even an empty file compresses to a few bytes, so an empty stream can only mean failure.
        if (streams.back().empty())
            return {Error::ERR_OUT_OF_MEMORY, "no memory to compress \"" + file.path + "\""};
        // Must match the fields written in the second pass, or every offset is wrong: "a.png"
        // takes 2 + 5 + 28 = 35 bytes.
        index_size += 2 + file.path.size() + 8 + 8 + 8 + 4;
    }

    uint64_t offset = PACK_HEADER_SIZE + index_size;
    for (size_t i = 0; i < files.size(); ++i) {
        put_number(index, static_cast<uint16_t>(files[i].path.size()));
        index += files[i].path;
        put_number(index, offset);
        put_number(index, uint64_t{streams[i].size()});
        put_number(index, uint64_t{files[i].contents.size()});
        put_number(index, crc32_of(files[i].contents));
        // Streams lie back to back, so the next one starts where this one ends.
        offset += streams[i].size();
    }

    std::string pack(PACK_MAGIC, sizeof PACK_MAGIC);
    put_number(pack, PACK_VERSION);
    put_number(pack, static_cast<uint32_t>(files.size()));
    put_number(pack, static_cast<uint32_t>(index.size()));
    pack += index;
    for (const std::string& stream : streams)
        pack += stream;
    return pack;
}
