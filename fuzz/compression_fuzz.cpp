// Compressed bytes from a peer or a save file. Input: [declared size u16 LE][stream]. The inflater must
// refuse or give exactly the declared size, and never allocate past what it may.
#include <cstdint>
#include <cstdlib>

#include "engine/core/compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t declared = data[0] | (size_t{data[1]} << 8);
    Deflater deflater;
    Byte_array out;
    const Status inflated = deflater.inflate(data + 2, size - 2, declared, out);
    if (!inflated) return 0;
    if (out.size() != declared) std::abort();
    // What inflates must survive its own round trip.
    const Byte_array packed = deflater.deflate(out.data(), out.size());
    Byte_array back;
    if (!deflater.inflate(packed.data(), packed.size(), declared, back) || back != out) std::abort();
    return 0;
}
