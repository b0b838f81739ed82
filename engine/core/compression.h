#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/error.h"
#include "engine/core/variant.h"

struct libdeflate_compressor;
struct libdeflate_decompressor;

// DEFLATE in the zlib wrapper, whose checksum catches most corruption that the format itself lets through.
// Both ends must agree on this form: it travels between machines and sits in save files.
//
// Whole buffers in one call each. A Deflater keeps its compressor's tables and a work buffer between
// calls: whoever compresses every frame keeps one.
class Deflater {
  public:
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Empty only when the compressor cannot get its working memory; an empty input still gives a stream.
    Byte_array deflate(const uint8_t* data, size_t size);

    // For untrusted input. Succeeds only for one complete stream that fills exactly `expected_size` bytes
    // with nothing after it; `out` then holds them. The whole output is allocated up front, so a claim
    // beyond what DEFLATE can expand `size` bytes to is refused before anything is allocated.
    Status inflate(const uint8_t* data, size_t size, size_t expected_size, Byte_array& out);

  private:
    struct Free_compressor {
        void operator()(libdeflate_compressor* c) const;
    };
    struct Free_decompressor {
        void operator()(libdeflate_decompressor* d) const;
    };
    std::unique_ptr<libdeflate_compressor, Free_compressor> compressor_;
    std::unique_ptr<libdeflate_decompressor, Free_decompressor> decompressor_;
    Byte_array work_;
};

// One-off calls, with a Deflater of their own.
Byte_array deflate_bytes(const uint8_t* data, size_t size);
Result<Byte_array> inflate_bytes(const uint8_t* data, size_t size, size_t expected_size);
