// Bytes from a peer or a file as the binary form's decoder gets them. Whatever decodes must encode to
// bytes that decode to the same value; the decoder's bounds must hold for any input (the sanitizers watch).
#include <cstdint>
#include <cstdlib>

#include "engine/core/variant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Decode_limits limits;
    limits.max_depth = 16;
    limits.max_size = 64 * 1024 * sizeof(Variant);
    Result<Variant> decoded = decode_binary(data, size, limits);
    if (!decoded.ok()) return 0;
    const Byte_array again = encode_binary(decoded.value());
    Result<Variant> back = decode_binary(again, limits);
    if (!back.ok() || !(back.value() == decoded.value())) std::abort();
    // Written canonically: a second encoding gives the same bytes.
    if (encode_binary(back.value()) != again) std::abort();
    return 0;
}
