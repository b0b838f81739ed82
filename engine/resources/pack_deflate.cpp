/*
 * Compresses, inflates and checksums whole buffers with zlib. Each stream goes through a single
 * call with Z_FINISH, so its output buffer is sized beforehand: from deflateBound() when
 * compressing, from the declared size when inflating.
 */
#include "engine/resources/pack_deflate.h"

#include <zlib.h>

namespace {

// Negative window bits: zlib's raw DEFLATE, without its wrapper.
constexpr int RAW_WINDOW_BITS = -15;

// zlib's input pointer is not const by default, hence the cast; input is only read through it, and
// `out` is a mutable string.
Bytef* bytes_of(std::string_view data) {
    return reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
}

}  // namespace

std::string deflate_raw(std::string_view data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, RAW_WINDOW_BITS, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    // The bound covers the worst case, so one deflate() call can finish the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = bytes_of(data);
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = bytes_of(out);
    stream.avail_out = static_cast<uInt>(out.size());
    const int code = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (code != Z_STREAM_END) return {};
    return out;
}

Result<std::string> inflate_raw(std::string_view stream_bytes, size_t size) {
    z_stream stream{};
    if (inflateInit2(&stream, RAW_WINDOW_BITS) != Z_OK) {
        return {Error::ERR_OUT_OF_MEMORY, "no memory for the inflater"};
    }
    // One byte more than declared, so that a stream running long is caught rather than cut short.
    std::string out(size + 1, '\0');
    stream.next_in = bytes_of(stream_bytes);
    stream.avail_in = static_cast<uInt>(stream_bytes.size());
    stream.next_out = bytes_of(out);
    stream.avail_out = static_cast<uInt>(out.size());
    const int code = inflate(&stream, Z_FINISH);
    const size_t produced = stream.total_out;
    const bool rest_left = stream.avail_in != 0;
    inflateEnd(&stream);
    // Tested before the return code, as an overlong stream may stop for want of room without
    // Z_STREAM_END. For a size of 10 the buffer holds 11 bytes, and an eleventh byte produced
    // gives the stream away.
    if (produced > size) return {Error::ERR_FILE_CORRUPT, "data inflates past its declared size"};
    if (code != Z_STREAM_END) return {Error::ERR_FILE_CORRUPT, "data is not a complete DEFLATE stream"};
    if (produced < size) return {Error::ERR_FILE_CORRUPT, "data inflates short of its declared size"};
    if (rest_left) return {Error::ERR_FILE_CORRUPT, "data runs on after its DEFLATE stream"};
    out.resize(size);
    return out;
}

uint32_t crc32_of(std::string_view data) {
    // crc32_z takes a size_t length, where crc32 takes a uInt.
    return static_cast<uint32_t>(crc32_z(crc32(0, Z_NULL, 0), bytes_of(data), data.size()));
}
