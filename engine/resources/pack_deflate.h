#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/error.h"

// Raw DEFLATE streams, as the entries of a resource pack hold them.

// Empty only when zlib cannot get its working memory. Entries must stay below 4 GiB.
std::string deflate_raw(std::string_view data);

// Succeeds only for one complete stream that fills exactly `size` bytes, with nothing after it.
Result<std::string> inflate_raw(std::string_view stream, size_t size);

uint32_t crc32_of(std::string_view data);

// Raw DEFLATE never inflates one byte into more than this many.
inline constexpr uint64_t MAX_DEFLATE_RATIO = 1032;

// The most a stream of `size` inflated bytes can take when zlib writes it: stored blocks cost 5 bytes per
// 64 KiB at worst. Anything longer claims more data than its entry can hold.
inline uint64_t max_deflated_size(uint64_t size) {
    return size + 5 * (size / 65535 + 1) + 16;
}
