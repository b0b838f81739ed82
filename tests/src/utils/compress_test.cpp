/*
 * Checks the packing of a value into a pair of serialised byte count and deflated bytes, and the
 * unpacking that must distrust both. compress serialises, then deflates; decompress checks the
 * shape of the pair, holds the count against the caller's limit, inflates, and decodes the result.
 * Valid values must come back equal, while wrong shapes, false counts, damaged bytes and huge
 * expansions must come back as errors. Helpers here build realistic values and forge pairs that
 * compress itself would not produce.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/core/compression.h"
#include "utils/utils.h"

namespace {

// Shaped like one timeline slot as peers send it: id, time, one snapshot per object, events, interactions.
Variant timestamp(int object_count) {
    Array snapshots;
    for (int i = 0; i < object_count; ++i) {
        // Mixes integers, vectors, reals, booleans, text, an empty array and a null, so a round
        // trip exercises many kinds of value. Vector and real fields vary with i, so the objects
        // differ from one another.
        snapshots.push_back(
            Array{i, Vector2{100.5 + i, 300.25 - i}, i * 0.1, i % 3 == 0, "Running", Array{}, Variant()});
    }
    Array events = {Array{3, "action1", true}, Array{7, "walking_direction", Vector2{0.6, -0.8}}};
    Dictionary interactions = {{"slap", Array{2, 5}}, {"pick_up", Array{4, 11}}};
    return Array{int64_t{81234}, int64_t{1700000000123}, snapshots, events, interactions};
}

// Takes both halves as Variant rather than as a number and bytes, so a test can also put the wrong
// type in either place.
Variant pair(Variant count, Variant bytes) {
    return Array{std::move(count), std::move(bytes)};
}

Byte_array deflated(const Byte_array& bytes) {
    return deflate_bytes(bytes.data(), bytes.size());
}

TEST(Compress, RoundTripsATimestampAndCountsTheSerialisedBytes) {
    const Variant value = timestamp(40);
    const Variant compressed = Utils::compress(value);
    ASSERT_TRUE(compressed.is_array());
    ASSERT_EQ(compressed.as_array().size(), 2u);
    // The count is the size before deflating, which is what decompress needs to bound its output;
    // the packed bytes must come out smaller than it.
    const int64_t serialised = static_cast<int64_t>(encode_binary(value).size());
    EXPECT_EQ(compressed.as_array()[0], Variant(serialised));
    ASSERT_TRUE(compressed.as_array()[1].is_byte_array());
    EXPECT_LT(static_cast<int64_t>(compressed.as_array()[1].as_byte_array().size()), serialised);

    Result<Variant> back = Utils::decompress(compressed, Utils::NETWORK_VALUE_LIMIT);
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(back.value(), value);
}

TEST(Compress, TheCompressedValueSurvivesItsOwnStorageForms) {
    // It sits in save files (text form) and travels inside messages (binary form).
    const Variant compressed = Utils::compress(timestamp(3));
    Result<Variant> from_text = Variant::parse_storage_text(compressed.to_storage_text());
    ASSERT_TRUE(from_text.ok());
    Result<Variant> from_binary = decode_binary(encode_binary(compressed));
    ASSERT_TRUE(from_binary.ok());
    // The pair is itself an ordinary value, so it must still unpack after going through either
    // encoding. A change of type on the way, such as the count turning real, would be refused.
    for (const Variant& stored : {from_text.value(), from_binary.value()}) {
        Result<Variant> back = Utils::decompress(stored, Utils::SAVE_VALUE_LIMIT);
        ASSERT_TRUE(back.ok()) << back.message();
        EXPECT_EQ(back.value(), timestamp(3));
    }
}

TEST(Compress, RejectsWhatIsNotACompressedValue) {
    const Variant good = Utils::compress(timestamp(2));
    const Variant count = good.as_array()[0];
    const Variant bytes = good.as_array()[1];
    // Each case breaks one part of the expected shape, an array of exactly an integer and a byte
    // array. The real and text counts hold the right number in the wrong type and are still
    // refused: nothing is converted.
    const std::vector<std::pair<const char*, Variant>> cases = {
        {"null", Variant()},
        {"int", Variant(5)},
        {"byte array alone", bytes},
        {"empty array", Array{}},
        {"one element", Array{count}},
        {"three elements", Array{count, bytes, 0}},
        {"swapped", pair(bytes, count)},
        {"real count", pair(count.as_real(), bytes)},
        {"text count", pair(count.to_text(), bytes)},
        {"array of bytes", pair(count, Array{1, 2, 3})},
        {"dictionary", Dictionary{{0, count}, {1, bytes}}},
    };
    for (const auto& [name, input] : cases) {
        Result<Variant> back = Utils::decompress(input, Utils::NETWORK_VALUE_LIMIT);
        EXPECT_FALSE(back.ok()) << name;
        EXPECT_EQ(back.error(), Error::ERR_INVALID_DATA) << name;
    }
}

TEST(Compress, RejectsLyingCorruptAndOversizedInput) {
    const Variant value = timestamp(40);
    const Byte_array serialised = encode_binary(value);
    const auto size = static_cast<int64_t>(serialised.size());
    // Packed directly rather than through compress, so the cases can alter the count and the bytes
    // independently.
    const Byte_array packed = deflated(serialised);
    Byte_array flipped = packed;
    // Flips two bits in the middle of the stream and leaves its length as it was.
    flipped[flipped.size() / 2] ^= 0x21;
    const Byte_array truncated(packed.begin(), packed.end() - 5);
    Byte_array trailing = packed;
    trailing.push_back(1);
    Byte_array bad_serialisation = serialised;
    bad_serialisation[0] = 0xee;  // no such version
    // Deflated intact and paired with its true count, this half passes inflation and the count
    // check, so it is the decoder that has to notice the value ends early. The changed first byte
    // above tests the decoder in the same way.
    Byte_array half_value(serialised.begin(), serialised.begin() + size / 2);

    // The count must match the inflated size exactly, one byte either way being an error. Negative
    // counts and those above the limit are included to catch a signed number being taken as a huge
    // size, or a large one being accepted as an allocation.
    const std::vector<std::pair<const char*, Variant>> cases = {
        {"count one larger", pair(size + 1, packed)},
        {"count one smaller", pair(size - 1, packed)},
        {"count far larger, inside the limit", pair(int64_t{200000}, packed)},
        {"negative count", pair(int64_t{-1}, packed)},
        {"most negative count", pair(INT64_MIN, packed)},
        {"count above the limit", pair(int64_t{Utils::NETWORK_VALUE_LIMIT} + 1, packed)},
        {"largest count", pair(Utils::MAX_INT, packed)},
        {"flipped byte", pair(size, flipped)},
        {"truncated", pair(size, truncated)},
        {"trailing byte", pair(size, trailing)},
        {"empty bytes", pair(size, Byte_array{})},
        {"not deflate", pair(size, serialised)},
        {"inflates to a bad serialisation", pair(size, deflated(bad_serialisation))},
        {"inflates to half a value", pair(size / 2, deflated(half_value))},
    };
    for (const auto& [name, input] : cases) {
        Result<Variant> back = Utils::decompress(input, Utils::NETWORK_VALUE_LIMIT);
        EXPECT_FALSE(back.ok()) << name;
    }
}

TEST(Compress, TheCallersLimitBoundsTheValue) {
    const Variant value = Array(2000, Variant("x"));
    const Variant compressed = Utils::compress(value);
    const auto size = static_cast<size_t>(compressed.as_array()[0].as_int());
    // The limit is inclusive and applies to the serialised size, not to the much smaller packed
    // one: a value of exactly that size passes, and a limit one byte lower refuses it.
    EXPECT_TRUE(Utils::decompress(compressed, size).ok());
    EXPECT_FALSE(Utils::decompress(compressed, size - 1).ok());
}

TEST(Compress, ZipBombsAreRefused) {
    // 100 MB of zeros in about 100 KB.
    z_stream stream{};
    ASSERT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
    const Byte_array zeros(1 << 20, 0);
    // One megabyte of room is plenty for the roughly 100 KB expected, so the output buffer is set
    // once and not refilled in the loop.
    Byte_array bomb(1 << 20);
    stream.next_out = bomb.data();
    stream.avail_out = static_cast<uInt>(bomb.size());
    for (int i = 0; i < 100; ++i) {
        // deflate advances next_in and uses up avail_in, so both are reset to feed the same zeros
        // again. The cast is needed because zlib declares the pointer as non-const by default.
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(zeros.size());
        // Only the last round passes Z_FINISH, which ends the stream; the earlier rounds let zlib
        // hold output back and compress across chunks.
        ASSERT_NE(deflate(&stream, i == 99 ? Z_FINISH : Z_NO_FLUSH), Z_STREAM_ERROR);
        // All input taken means the output buffer did not fill up and stall the stream.
        ASSERT_EQ(stream.avail_in, 0u);
    }
    ASSERT_EQ(stream.total_out, bomb.size() - stream.avail_out);
    // Cuts off the unused tail, which would otherwise count as trailing bytes after the stream.
    bomb.resize(stream.total_out);
    deflateEnd(&stream);
    // Shows that the stream is valid and really expands to 100 MB, so the refusals below are due
    // to size and not to damage.
    ASSERT_TRUE(inflate_bytes(bomb.data(), bomb.size(), size_t{100} << 20).ok());  // a real bomb

    // The claim of 100 bytes is within the limit, so the check has to act during inflation, where
    // the output passes the claimed size.
    Result<Variant> small_claim = Utils::decompress(pair(100, bomb), Utils::SAVE_VALUE_LIMIT);
    EXPECT_FALSE(small_claim.ok());
    EXPECT_NE(small_claim.message().find("more than 100 bytes"), std::string::npos) << small_claim.message();

    // Here the claim is honest, 104857600 bytes, but the caller allows 1048576, so the count
    // itself is refused as outside the range.
    Result<Variant> true_claim = Utils::decompress(pair(int64_t{100} << 20, bomb), 1 << 20);
    EXPECT_FALSE(true_claim.ok());
    EXPECT_NE(true_claim.message().find("outside"), std::string::npos) << true_claim.message();
}

}  // namespace
