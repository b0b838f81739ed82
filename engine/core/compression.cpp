/*
 * Compresses and expands whole buffers through libdeflate. A Deflater creates its compressor and
 * decompressor on first use and keeps them for later calls, so one that only inflates never
 * allocates a compressor. Because those calls share this state, one instance must not be used from
 * two threads at once.
 */
#include "engine/core/compression.h"

#include <libdeflate.h>

#include <string>

namespace {

// Messages go out every frame; see bench/compression.cpp for what each level costs and saves.
constexpr int COMPRESSION_LEVEL = 1;

// DEFLATE turns one bit into at most 258 / 2 bytes (a 258-byte match in two one-bit codes), so no
// stream of n bytes inflates past about 1032 n.
constexpr size_t MAX_EXPANSION = 1032;

std::string bytes_text(size_t n) {
    return std::to_string(n) + " bytes";
}

}  // namespace

void Deflater::Free_compressor::operator()(libdeflate_compressor* c) const {
    libdeflate_free_compressor(c);
}

void Deflater::Free_decompressor::operator()(libdeflate_decompressor* d) const {
    libdeflate_free_decompressor(d);
}

Deflater::Deflater() = default;
Deflater::~Deflater() = default;

Byte_array Deflater::deflate(const uint8_t* data, size_t size) {
    if (!compressor_) compressor_.reset(libdeflate_alloc_compressor(COMPRESSION_LEVEL));
    if (!compressor_) return {};
    const size_t bound = libdeflate_zlib_compress_bound(compressor_.get(), size);
    // The work buffer only grows, so repeated calls of similar size stop allocating. Sizing it to
    // the bound means the output always fits.
    if (work_.size() < bound) work_.resize(bound);
    const size_t produced = libdeflate_zlib_compress(compressor_.get(), data, size, work_.data(), bound);
    if (produced == 0) return {};
    // Copies out just the bytes produced, leaving the larger work buffer for the next call.
    return Byte_array(work_.begin(), work_.begin() + static_cast<ptrdiff_t>(produced));
}

Status Deflater::inflate(const uint8_t* data, size_t size, size_t expected_size, Byte_array& out) {
    // Dividing avoids the overflow that multiplying size could cause. A claim of 1,000,000 bytes
    // gives 968, so 500 bytes of input are refused. Rounding down lets borderline claims through
    // to the decompressor, which then decides.
    if (expected_size / MAX_EXPANSION > size) {
        return Status::failure(
            Error::ERR_INVALID_DATA,
            "Compressed data of " + bytes_text(size) + " cannot inflate to " + bytes_text(expected_size));
    }
    if (!decompressor_) decompressor_.reset(libdeflate_alloc_decompressor());
    if (!decompressor_) return Status::failure(Error::ERR_OUT_OF_MEMORY, "No memory for the inflater");
    // From here on a failure leaves out resized, with contents that must not be used; the earlier
    // returns leave it untouched.
    out.resize(expected_size);
    uint8_t spare = 0;  // somewhere to point at when nothing is expected
    size_t consumed = 0;
    // The null last argument asks for exactly expected_size bytes, which makes a shorter result an
    // error. The _ex form also reports how much input was read.
    const libdeflate_result result = libdeflate_zlib_decompress_ex(decompressor_.get(), data, size,
                                                                   expected_size > 0 ? out.data() : &spare,
                                                                   expected_size, &consumed, nullptr);
    switch (result) {
        case LIBDEFLATE_SUCCESS: break;
        case LIBDEFLATE_SHORT_OUTPUT:
            return Status::failure(Error::ERR_INVALID_DATA,
                                   "Compressed data inflates to fewer than " + bytes_text(expected_size));
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            return Status::failure(Error::ERR_INVALID_DATA,
                                   "Compressed data inflates to more than " + bytes_text(expected_size));
        default: return Status::failure(Error::ERR_INVALID_DATA, "Corrupt or truncated compressed data");
    }
    // The decompressor stops at the end of the stream, so trailing bytes show up only in this
    // comparison.
    if (consumed != size) {
        return Status::failure(Error::ERR_INVALID_DATA, "Bytes left over after the compressed data");
    }
    return Status::success();
}

Byte_array deflate_bytes(const uint8_t* data, size_t size) {
    Deflater deflater;
    return deflater.deflate(data, size);
}

Result<Byte_array> inflate_bytes(const uint8_t* data, size_t size, size_t expected_size) {
    Deflater deflater;
    Byte_array out;
    Status status = deflater.inflate(data, size, expected_size, out);
    if (!status) return {status.error, std::move(status.message)};
    return out;
}
