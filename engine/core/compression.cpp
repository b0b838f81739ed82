#include "engine/core/compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

// zlib counts in 32-bit units; larger buffers are fed in slices of this size.
constexpr size_t MAX_SLICE = std::numeric_limits<uInt>::max();

// Small outputs get their whole buffer at once; past this the buffer grows with what the stream produces.
constexpr size_t FIRST_OUTPUT_BLOCK = 64 * 1024;

// Messages go out every frame: level 2 is four times as fast as zlib's default on a typical timestamp
// for a few percent more bytes.
constexpr int COMPRESSION_LEVEL = 2;

// Most messages are a few kilobytes: a window and hash table no larger than the input compress just as
// well, and setting up zlib's full-size tables would cost more than compressing.
void choose_tables(size_t size, int& window_bits, int& mem_level) {
    window_bits = 9;  // zlib's smallest for deflate
    while (window_bits < 15 && (size_t{1} << window_bits) < size)
        ++window_bits;
    mem_level = std::clamp(window_bits - 6, 3, 8);
}

uInt slice(size_t left) {
    return static_cast<uInt>(std::min(left, MAX_SLICE));
}

std::string zlib_message(const z_stream& stream, int code) {
    return stream.msg ? stream.msg : ("zlib error " + std::to_string(code));
}

}  // namespace

Byte_array deflate_bytes(const uint8_t* data, size_t size) {
    z_stream stream{};
    int window_bits = 15;
    int mem_level = 8;
    choose_tables(size, window_bits, mem_level);
    if (deflateInit2(&stream, COMPRESSION_LEVEL, Z_DEFLATED, window_bits, mem_level, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    Byte_array out(deflateBound(&stream, static_cast<uLong>(size)));
    size_t consumed = 0;
    size_t produced = 0;
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        if (produced == out.size()) out.resize(out.size() * 2);
        const uInt in_slice = slice(size - consumed);
        const uInt out_slice = slice(out.size() - produced);
        // zlib wants a non-null input pointer whenever it is told there are bytes to read.
        stream.next_in = const_cast<Bytef*>(in_slice > 0 ? data + consumed : nullptr);
        stream.avail_in = in_slice;
        stream.next_out = out.data() + produced;
        stream.avail_out = out_slice;
        const int flush = size - consumed <= MAX_SLICE ? Z_FINISH : Z_NO_FLUSH;
        code = deflate(&stream, flush);
        consumed += in_slice - stream.avail_in;
        produced += out_slice - stream.avail_out;
        if (code == Z_STREAM_ERROR) {
            deflateEnd(&stream);
            return {};
        }
    }
    deflateEnd(&stream);
    out.resize(produced);
    return out;
}

Result<Byte_array> inflate_bytes(const uint8_t* data, size_t size, size_t expected_size) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return {Error::ERR_OUT_OF_MEMORY, "No memory for the inflater"};

    Byte_array out(std::min(expected_size, FIRST_OUTPUT_BLOCK));
    uint8_t spare = 0;  // zlib refuses a null output pointer even when told there is no room
    size_t consumed = 0;
    size_t produced = 0;
    Error error = Error::OK;
    std::string message;
    while (true) {
        if (produced == out.size() && out.size() < expected_size) {
            out.resize(out.size() + std::min(out.size(), expected_size - out.size()));
        }
        const uInt in_slice = slice(size - consumed);
        const uInt out_slice = slice(out.size() - produced);
        stream.next_in = const_cast<Bytef*>(in_slice > 0 ? data + consumed : nullptr);
        stream.avail_in = in_slice;
        stream.next_out = out_slice > 0 ? out.data() + produced : &spare;
        stream.avail_out = out_slice;
        const int code = inflate(&stream, Z_NO_FLUSH);
        consumed += in_slice - stream.avail_in;
        produced += out_slice - stream.avail_out;
        if (code == Z_STREAM_END) break;
        if (code == Z_OK) continue;  // zlib says Z_OK only when it made progress
        if (code == Z_BUF_ERROR) {
            error = Error::ERR_INVALID_DATA;
            message = produced == expected_size ? "Compressed data inflates to more than " +
                                                      std::to_string(expected_size) + " bytes"
                                                : "Compressed data is truncated";
        } else if (code == Z_MEM_ERROR) {
            error = Error::ERR_OUT_OF_MEMORY;
            message = "No memory for the inflater";
        } else {
            error = Error::ERR_INVALID_DATA;
            message = "Corrupt compressed data: " + zlib_message(stream, code);
        }
        break;
    }
    inflateEnd(&stream);
    if (error != Error::OK) return {error, std::move(message)};
    if (produced != expected_size) {
        return {Error::ERR_INVALID_DATA, "Compressed data inflates to " + std::to_string(produced) +
                                             " bytes instead of " + std::to_string(expected_size)};
    }
    if (consumed != size) return {Error::ERR_INVALID_DATA, "Bytes left over after the compressed data"};
    return out;
}
