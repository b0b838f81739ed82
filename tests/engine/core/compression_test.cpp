/*
 * Checks the zlib-backed byte compression by round trips, by streams that zlib itself writes with
 * other settings, and by damaged or dishonest input. Most tests build repeatable bytes, pack them
 * with the engine and unpack them again, stating the size they expect. Unpacking has to succeed
 * only when one complete stream yields exactly that many bytes and nothing follows it. Two streams
 * whose real size is far from the declared one check that neither number alone drives memory use.
 */
#include "engine/core/compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

Byte_array deflated(const Byte_array& bytes) {
    return deflate_bytes(bytes.data(), bytes.size());
}

Result<Byte_array> inflated(const Byte_array& packed, size_t expected_size) {
    return inflate_bytes(packed.data(), packed.size(), expected_size);
}

// The generator has a fixed start and wraps modulo 2^32, so a given size yields the same bytes on
// every run.
Byte_array sample_bytes(size_t size) {
    Byte_array bytes(size);
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245 + 12345;
        // Indexes 0, 7 and 14 take the top byte of the state; index 6 gives 6 and index 15 gives
        // 2. The state advances on every pass, used or not, so a shorter sample is a prefix of a
        // longer one.
        bytes[i] = static_cast<uint8_t>(i % 7 == 0 ? state >> 24 : i % 13);  // partly compressible
    }
    return bytes;
}

// `zero_count` zeros in one stream, built a slice at a time so the test itself stays small.
Byte_array zeros_stream(size_t zero_count) {
    // Zeroing matters: deflateInit reads the allocator fields, and null there selects zlib's own
    // allocators.
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
    const Byte_array slice(1 << 20, 0);
    Byte_array out;
    uint8_t buffer[1 << 14];
    // The exit test sits at the bottom, so a count of zero still makes one pass and writes a
    // finished stream.
    for (size_t left = zero_count;;) {
        const size_t take = std::min(left, slice.size());
        left -= take;
        stream.next_in = const_cast<Bytef*>(slice.data());
        stream.avail_in = static_cast<uInt>(take);
        // Z_FINISH goes with the last slice only. For 100 MiB that is the hundredth pass, where
        // left drops to 0.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A full buffer means zlib may hold more output, so it is called again with the same flush
        // value until some room stays free. By then the slice is used up too, and next_in can be
        // set again.
        do {
            stream.next_out = buffer;
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
        if (left == 0) break;
    }
    deflateEnd(&stream);
    return out;
}

TEST(Compression, RoundTripsWhateverTheContent) {
    const std::vector<Byte_array> inputs = {
        {},
        {42},
        Byte_array(100000, 7),
        sample_bytes(1000),
        sample_bytes(4097),
        sample_bytes(40000),
        sample_bytes(300000),  // past the first output block
    };
    for (const Byte_array& input : inputs) {
        const Byte_array packed = deflated(input);
        // Even the empty input packs to some bytes, since a zlib stream has a header and a
        // checksum.
        ASSERT_FALSE(packed.empty()) << input.size();
        Result<Byte_array> back = inflated(packed, input.size());
        ASSERT_TRUE(back.ok()) << input.size() << ": " << back.message();
        EXPECT_EQ(back.value(), input);
    }
    // A round trip alone would also pass if the data were merely stored; this shows that it
    // shrinks.
    EXPECT_LT(deflated(Byte_array(100000, 7)).size(), 1000u);
}

// Streams of other compressors and settings, as older builds wrote them, still read.
TEST(Compression, ReadsStreamsOfOtherSettings) {
    struct Setting {
        int level, window_bits, mem_level;
    };
    // Window bits 9 mean a 512-byte window and 15 mean 32 KiB. The reader has to accept each size
    // that the stream header names.
    for (const Setting& s : {Setting{2, 9, 3}, Setting{2, 12, 6}, Setting{6, 15, 8}, Setting{9, 15, 9}}) {
        // 3000 bytes outgrow the smallest window and 70000 outgrow the largest, so matches have to
        // work across a sliding window.
        for (size_t size : {size_t{0}, size_t{1}, size_t{3000}, size_t{70000}}) {
            const Byte_array input = sample_bytes(size);
            z_stream stream{};
            ASSERT_EQ(
                deflateInit2(&stream, s.level, Z_DEFLATED, s.window_bits, s.mem_level, Z_DEFAULT_STRATEGY),
                Z_OK);
            // With deflateBound's worst-case room a single Z_FINISH call can complete, which the
            // assertion below relies on.
            Byte_array packed(deflateBound(&stream, static_cast<uLong>(size)));
            stream.next_in = const_cast<Bytef*>(input.data());
            stream.avail_in = static_cast<uInt>(size);
            stream.next_out = packed.data();
            stream.avail_out = static_cast<uInt>(packed.size());
            ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
            // Drops the unused tail, which would otherwise count as bytes after the stream.
            packed.resize(stream.total_out);
            deflateEnd(&stream);
            Result<Byte_array> back = inflated(packed, size);
            ASSERT_TRUE(back.ok()) << s.level << "/" << s.window_bits << ", " << size << ": "
                                   << back.message();
            EXPECT_EQ(back.value(), input);
        }
    }
}

// One deflater serves many calls of every size, in any order.
TEST(Compression, AKeptDeflaterServesCallAfterCall) {
    Deflater deflater;
    Byte_array out;
    // Small sizes follow large ones and 10 comes twice, so state left over from an earlier call
    // would show.
    for (size_t size : {size_t{300000}, size_t{10}, size_t{0}, size_t{5000}, size_t{10}}) {
        const Byte_array input = sample_bytes(size);
        const Byte_array packed = deflater.deflate(input.data(), input.size());
        // Reuse must not alter the output: it equals a one-off call byte for byte.
        EXPECT_EQ(packed, deflated(input));
        ASSERT_TRUE(deflater.inflate(packed.data(), packed.size(), size, out)) << size;
        EXPECT_EQ(out, input);
        // Comes last in the pass, so the next size also shows that a failed inflate leaves the
        // object usable.
        EXPECT_FALSE(deflater.inflate(packed.data(), packed.size(), size + 1, out)) << size;
    }
}

TEST(Compression, RejectsAWrongDeclaredSize) {
    const Byte_array input = sample_bytes(5000);
    const Byte_array packed = deflated(input);
    // Tries 0, 1, 4999, 5001 and 10000 against a true size of 5000: too small and too large fail
    // with the same error.
    for (size_t expected : {size_t{0}, size_t{1}, input.size() - 1, input.size() + 1, input.size() * 2}) {
        Result<Byte_array> back = inflated(packed, expected);
        EXPECT_FALSE(back.ok()) << expected;
        EXPECT_EQ(back.error(), Error::ERR_INVALID_DATA) << expected;
    }
}

TEST(Compression, RejectsEveryTruncation) {
    const Byte_array input = sample_bytes(2000);
    const Byte_array packed = deflated(input);
    // Stops one short of the full length, which is the valid stream. The longest cuts lose only
    // checksum bytes, yet they must fail as well.
    for (size_t length = 0; length < packed.size(); ++length) {
        const Byte_array cut(packed.begin(), packed.begin() + static_cast<ptrdiff_t>(length));
        EXPECT_FALSE(inflated(cut, input.size()).ok()) << length << " of " << packed.size();
    }
}

TEST(Compression, AFlippedByteNeverGivesOtherBytes) {
    const Byte_array input = sample_bytes(2000);
    const Byte_array packed = deflated(input);
    size_t rejected = 0;
    for (size_t i = 0; i < packed.size(); ++i) {
        Byte_array corrupt = packed;
        // The mask is not zero, so each pass really changes its byte.
        corrupt[i] ^= 0x5a;
        const Result<Byte_array> back = inflated(corrupt, input.size());
        // The checksum at the end catches what the stream's structure lets through; only the padding
        // bits after the last block may change without changing anything.
        if (back.ok()) {
            EXPECT_EQ(back.value(), input) << i;
        } else {
            ++rejected;
        }
    }
    // Leaves room for one accepted index at most.
    EXPECT_GE(rejected, packed.size() - 1);
}

TEST(Compression, RejectsAnythingAfterTheStream) {
    const Byte_array input = sample_bytes(2000);
    const Byte_array packed = deflated(input);
    Byte_array longer = packed;
    longer.push_back(0);
    EXPECT_FALSE(inflated(longer, input.size()).ok());
    Byte_array twice = packed;
    twice.insert(twice.end(), packed.begin(), packed.end());
    EXPECT_FALSE(inflated(twice, input.size()).ok());
}

TEST(Compression, RejectsStreamsThatAreNotDeflate) {
    const Byte_array text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(inflated(text, 5).ok());
    // No bytes at all are not a stream of zero bytes, even when the declared size is 0.
    EXPECT_FALSE(inflated({}, 0).ok());
    EXPECT_FALSE(inflated({}, 10).ok());
}

TEST(Compression, ABombStopsAtTheDeclaredSize) {
    // 100 MiB of zeros pack to roughly a thousandth of that, hence the bound of 200000 below.
    const Byte_array bomb = zeros_stream(size_t{100} << 20);
    ASSERT_LT(bomb.size(), 200000u);
    Result<Byte_array> back = inflated(bomb, 100);
    ASSERT_FALSE(back.ok());
    EXPECT_NE(back.message().find("more than 100 bytes"), std::string::npos) << back.message();
}

TEST(Compression, AHugeDeclaredSizeIsNotAllocatedUpFront) {
    // Allocating the claimed 4 TiB would abort the test; only what the stream really holds is kept.
    const Byte_array packed = deflated(sample_bytes(300));
    Result<Byte_array> back = inflated(packed, size_t{1} << 42);
    ASSERT_FALSE(back.ok());
    EXPECT_EQ(back.error(), Error::ERR_INVALID_DATA);
}

}  // namespace
