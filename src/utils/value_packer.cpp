#include "utils/value_packer.h"

#include <cstdint>
#include <string>

Variant Value_packer::compress(const Variant& value) {
    return compress_written([&value](Binary_writer& writer) { writer.value(value); });
}

Variant Value_packer::pack_serialised() {
    // Built in place: an initializer list would copy the bytes.
    Array pair;
    pair.reserve(2);
    pair.emplace_back(static_cast<int64_t>(serialised_.size()));
    pair.emplace_back(deflater_.deflate(serialised_.data(), serialised_.size()));
    return pair;
}

Result<Variant> Value_packer::decompress(const Variant& compressed, size_t max_size) {
    const Array* pair = compressed.array_ptr();
    if (!pair || pair->size() != 2 || !(*pair)[0].is_int() || !(*pair)[1].is_byte_array()) {
        return {Error::ERR_INVALID_DATA, "A compressed value is [byte count, bytes]"};
    }
    const int64_t count = (*pair)[0].as_int();
    if (count < 0 || static_cast<uint64_t>(count) > max_size) {
        return {Error::ERR_INVALID_DATA, "Compressed value declares " + std::to_string(count) +
                                             " bytes, outside 0 to " + std::to_string(max_size)};
    }
    const Byte_array& packed = (*pair)[1].as_byte_array();
    Status inflated =
        deflater_.inflate(packed.data(), packed.size(), static_cast<size_t>(count), serialised_);
    if (!inflated) return {inflated.error, std::move(inflated.message)};
    // The decoder also charges the memory of what it builds, up to one Variant per serialised byte (a
    // null in an array). The serialised size is the limit that matters; the memory it implies is allowed.
    Decode_limits limits;
    constexpr size_t per_byte = sizeof(Variant);
    limits.max_size = max_size > SIZE_MAX / per_byte ? SIZE_MAX : max_size * per_byte;
    return decode_binary(serialised_, limits);
}
