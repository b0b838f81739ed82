#pragma once

#include <cstddef>

#include "engine/core/compression.h"
#include "engine/core/error.h"
#include "engine/core/variant.h"

// Makes and reads compressed values, [serialised byte count, DEFLATE of the serialisation], keeping its
// compressor and buffers from one call to the next: whoever packs every frame keeps one.
class Value_packer {
  public:
    Variant compress(const Variant& value);
    // For a value laid out piece by piece: `write(writer)` writes exactly one value.
    template <class Write>
    Variant compress_written(Write&& write);
    // For untrusted input (peers, save files): anything but a well-formed value whose serialisation
    // declares and has at most `max_size` bytes is an error.
    Result<Variant> decompress(const Variant& compressed, size_t max_size);

  private:
    Variant pack_serialised();

    Deflater deflater_;
    Byte_array serialised_;
};

template <class Write>
Variant Value_packer::compress_written(Write&& write) {
    serialised_.clear();
    {
        Binary_writer writer(serialised_);
        write(writer);
    }
    return pack_serialised();
}
