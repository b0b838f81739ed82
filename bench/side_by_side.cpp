// Our binary form and compressed values against MessagePack (msgpack-cxx) and zstd, in one run on the
// same data, with the ratios. The peers are linked into this program only.
//
// Every case runs in rounds; the fastest round counts, which keeps the comparison steady on a busy machine.
#include <benchmark/benchmark.h>
#include <zstd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <msgpack.hpp>
#include <string>

#include "bench/bench_values.h"
#include "utils/utils.h"
#include "utils/value_packer.h"

namespace {

// ---- MessagePack with our types: vectors, rects and colours as ext types of their raw reals ----

enum Ext_type : int8_t { EXT_VECTOR2 = 1, EXT_RECT2 = 2, EXT_COLOR = 3 };

using Packer = msgpack::packer<msgpack::sbuffer>;

// Takes at most four reals, the size of the local array. They go out as raw 8-byte values in the
// machine's own byte order, 16 bytes for a vector and 32 for a rect, and from_ext reads them back
// the same way.
void pack_reals(Packer& packer, Ext_type type, std::initializer_list<double> reals) {
    double values[4];
    std::copy(reals.begin(), reals.end(), values);
    const auto size = static_cast<uint32_t>(8 * reals.size());
    packer.pack_ext(size, type);
    packer.pack_ext_body(reinterpret_cast<const char*>(values), size);
}

// msgpack-cxx packs a real with a whole value as an int; a real must come back as a real.
void pack_real(msgpack::sbuffer& out, double d) {
    // 0xcb is MessagePack's marker for a 64-bit float, followed by eight bytes with the highest
    // first. The swap gives that order on a little-endian machine: 1.0 becomes cb 3f f0 and six
    // zero bytes.
    char bytes[9];
    bytes[0] = static_cast<char>(0xcb);
    const uint64_t big_endian = __builtin_bswap64(std::bit_cast<uint64_t>(d));
    std::memcpy(bytes + 1, &big_endian, 8);
    out.write(bytes, 9);
}

// Recursive: each nested value makes its own Packer on the same buffer, so its bytes simply follow
// what is already there.
void pack(msgpack::sbuffer& out, const Variant& v) {
    Packer packer(out);
    switch (v.type()) {
        case Variant::Type::NIL: packer.pack_nil(); break;
        case Variant::Type::BOOL: v.as_bool() ? packer.pack_true() : packer.pack_false(); break;
        // Takes the shortest form that fits the value, so 5 needs a single byte.
        case Variant::Type::INT: packer.pack_int64(v.as_int()); break;
        case Variant::Type::REAL: pack_real(out, v.as_real()); break;
        case Variant::Type::TEXT: {
            const std::string& s = v.as_text();
            packer.pack_str(static_cast<uint32_t>(s.size()));
            packer.pack_str_body(s.data(), static_cast<uint32_t>(s.size()));
            break;
        }
        case Variant::Type::VECTOR2: {
            const Vector2 p = v.as_vector2();
            pack_reals(packer, EXT_VECTOR2, {p.x, p.y});
            break;
        }
        case Variant::Type::RECT2: {
            const Rect2 r = v.as_rect2();
            pack_reals(packer, EXT_RECT2, {r.position.x, r.position.y, r.size.x, r.size.y});
            break;
        }
        case Variant::Type::COLOR: {
            const Color c = v.as_color();
            pack_reals(packer, EXT_COLOR, {c.r, c.g, c.b, c.a});
            break;
        }
        case Variant::Type::ARRAY:
            // The header holds only the number of items, so exactly that many values must follow
            // it. A map's header likewise counts pairs, each a key and then its value.
            packer.pack_array(static_cast<uint32_t>(v.as_array().size()));
            for (const Variant& item : v.as_array())
                pack(out, item);
            break;
        case Variant::Type::DICTIONARY:
            packer.pack_map(static_cast<uint32_t>(v.as_dictionary().size()));
            for (const auto& [key, item] : v.as_dictionary()) {
                pack(out, key);
                pack(out, item);
            }
            break;
        case Variant::Type::BYTE_ARRAY: {
            const Byte_array& b = v.as_byte_array();
            packer.pack_bin(static_cast<uint32_t>(b.size()));
            packer.pack_bin_body(reinterpret_cast<const char*>(b.data()), static_cast<uint32_t>(b.size()));
            break;
        }
    }
}

Variant from_ext(const msgpack::object_ext& ext) {
    // Zeros first, and a copy of at most 32 bytes: a shorter body leaves the remaining reals at 0,
    // and a longer one does not run past the array. A vector fills only r[0] and r[1].
    double r[4] = {};
    std::memcpy(r, ext.data(), std::min<size_t>(ext.size, sizeof r));
    switch (ext.type()) {
        case EXT_VECTOR2: return Vector2{r[0], r[1]};
        case EXT_RECT2: return Rect2{{r[0], r[1]}, {r[2], r[3]}};
        // Any type number other than the vector's and the rect's is read as a colour.
        default: return Color{r[0], r[1], r[2], r[3]};
    }
}

Variant to_variant(const msgpack::object& o) {
    switch (o.type) {
        case msgpack::type::NIL: return Variant();
        case msgpack::type::BOOLEAN: return o.via.boolean;
        // MessagePack keeps non-negative integers apart as unsigned. What pack() wrote came from
        // an int64_t, so the cast back loses nothing.
        case msgpack::type::POSITIVE_INTEGER: return static_cast<int64_t>(o.via.u64);
        case msgpack::type::NEGATIVE_INTEGER: return o.via.i64;
        // msgpack-cxx holds both float widths as a double in the same member, so one line serves
        // both.
        case msgpack::type::FLOAT32:
        case msgpack::type::FLOAT64: return o.via.f64;
        case msgpack::type::STR: return std::string_view(o.via.str.ptr, o.via.str.size);
        case msgpack::type::BIN: {
            const auto* p = reinterpret_cast<const uint8_t*>(o.via.bin.ptr);
            return Byte_array(p, p + o.via.bin.size);
        }
        case msgpack::type::ARRAY: {
            Array items;
            items.reserve(o.via.array.size);
            for (uint32_t i = 0; i < o.via.array.size; ++i)
                items.push_back(to_variant(o.via.array.ptr[i]));
            return items;
        }
        case msgpack::type::MAP: {
            Dictionary d;
            for (uint32_t i = 0; i < o.via.map.size; ++i)
                d.set(to_variant(o.via.map.ptr[i].key), to_variant(o.via.map.ptr[i].val));
            return d;
        }
        case msgpack::type::EXT: return from_ext(o.via.ext);
    }
    return Variant();
}

// The handle owns the memory of the unpacked objects and must live until to_variant has walked the
// whole tree.
Variant msgpack_decode(const msgpack::sbuffer& buffer) {
    const msgpack::object_handle handle = msgpack::unpack(buffer.data(), buffer.size());
    return to_variant(handle.get());
}

// ---- zstd, with kept contexts as a per-frame user would ----

struct Zstd {
    // Created once and used again for each call, so the timings leave out the cost of setting up a
    // context.
    ZSTD_CCtx* compressor = ZSTD_createCCtx();
    ZSTD_DCtx* decompressor = ZSTD_createDCtx();
    std::string packed, unpacked;
    ~Zstd() {
        ZSTD_freeCCtx(compressor);
        ZSTD_freeDCtx(decompressor);
    }
    size_t compress(const char* data, size_t size) {
        // Sized for the worst case first, then cut to what was written. An error leaves packed
        // empty and returns 0.
        packed.resize(ZSTD_compressBound(size));
        const size_t n = ZSTD_compressCCtx(compressor, packed.data(), packed.size(), data, size, 1);
        packed.resize(ZSTD_isError(n) ? 0 : n);
        return packed.size();
    }
    // The caller must pass the size from before compression, as it isn't read from the packed
    // data.
    void decompress(size_t original_size) {
        unpacked.resize(original_size);
        ZSTD_decompressDCtx(decompressor, unpacked.data(), unpacked.size(), packed.data(), packed.size());
    }
};

// ---- timing ----

template <class Run>
double best_ns(Run&& run) {
    using clock = std::chrono::steady_clock;
    // Doubles until one round takes more than 20 ms. For a run of 1 µs, 16384 iterations take
    // about 16 ms and are too few, so 32768 are used.
    size_t iterations = 1;
    while (true) {  // enough iterations for a round of about 20 ms
        const auto start = clock::now();
        for (size_t i = 0; i < iterations; ++i)
            run();
        if (clock::now() - start > std::chrono::milliseconds(20)) break;
        iterations *= 2;
    }
    // Starts above any real time, so the first of the 15 rounds replaces it. The rounds that only
    // searched for the iteration count are not considered.
    double best = 1e300;
    for (int round = 0; round < 15; ++round) {
        const auto start = clock::now();
        for (size_t i = 0; i < iterations; ++i)
            run();
        const std::chrono::duration<double, std::nano> took = clock::now() - start;
        best = std::min(best, took.count() / static_cast<double>(iterations));
    }
    return best;
}

void row(const char* what, double ours, double peer, const char* unit) {
    // The ratio is ours divided by the peer's, so below 1 means ours is faster or smaller: 50
    // against 100 prints 0.50.
    std::printf("%-46s %11.1f %11.1f %8.2f  %s\n", what, ours, peer, ours / peer, unit);
}

}  // namespace

int main() {
    std::printf("%-46s %11s %11s %8s\n", "", "ours", "peer", "ratio");

    // The 40 x 10 value, against MessagePack.
    const Variant batch = snapshot_batch();
    Byte_array ours_bytes;
    msgpack::sbuffer peer_bytes(4096);
    // Besides timing, this leaves the encoded value in ours_bytes, and the next one does so in
    // peer_bytes; the check, the decode timings and the row of sizes below all read those buffers.
    // Clearing at the start of each run keeps one value in the buffer instead of a growing string
    // of them.
    const double encode_ours = best_ns([&] {
        ours_bytes.clear();
        Binary_writer writer(ours_bytes);
        writer.value(batch);
        writer.finish();
        benchmark::DoNotOptimize(ours_bytes.data());
    });
    const double encode_peer = best_ns([&] {
        peer_bytes.clear();
        pack(peer_bytes, batch);
        benchmark::DoNotOptimize(peer_bytes.data());
    });
    // Both forms must give back the same value before any row is printed; otherwise the times
    // would compare unequal work, and the program ends with 1.
    if (!(decode_binary(ours_bytes).value() == batch) || !(msgpack_decode(peer_bytes) == batch)) {
        std::printf("a round trip lost the value\n");
        return 1;
    }
    const double decode_ours = best_ns([&] { benchmark::DoNotOptimize(decode_binary(ours_bytes).value()); });
    const double decode_peer = best_ns([&] { benchmark::DoNotOptimize(msgpack_decode(peer_bytes)); });
    row("40 x 10 value: encode (MessagePack)", encode_ours, encode_peer, "ns");
    row("40 x 10 value: decode to values (MessagePack)", decode_ours, decode_peer, "ns");
    row("40 x 10 value: bytes (MessagePack)", static_cast<double>(ours_bytes.size()),
        static_cast<double>(peer_bytes.size()), "bytes");

    // A 40-object timestamp, compressed and back: ours against MessagePack + zstd, each with kept state.
    const Variant timestamp = timestamp_of_40_objects();
    Value_packer packer;
    Zstd zstd;
    // The packer is kept across runs, as the zstd contexts are on the other side, so neither is
    // charged for setting up its state each time.
    const double round_ours = best_ns([&] {
        Result<Variant> back = packer.decompress(packer.compress(timestamp), Utils::NETWORK_VALUE_LIMIT);
        benchmark::DoNotOptimize(back.value());
    });
    // Goes the whole way from value to bytes to compressed bytes and back. peer_bytes must stay
    // untouched until decompress has been given its size.
    const double round_peer = best_ns([&] {
        peer_bytes.clear();
        pack(peer_bytes, timestamp);
        zstd.compress(peer_bytes.data(), peer_bytes.size());
        zstd.decompress(peer_bytes.size());
        const msgpack::object_handle handle = msgpack::unpack(zstd.unpacked.data(), zstd.unpacked.size());
        benchmark::DoNotOptimize(to_variant(handle.get()));
    });
    // Compresses once more to learn the size: the compressed bytes are element 1 of the returned
    // array, and only they are counted.
    const double packed_ours =
        static_cast<double>(packer.compress(timestamp).as_array()[1].as_byte_array().size());
    // What the last run of the peer's timing left behind, so nothing has to be compressed again.
    const double packed_peer = static_cast<double>(zstd.packed.size());
    row("timestamp: compress + decompress (MsgPack+zstd)", round_ours, round_peer, "ns");
    row("timestamp: compressed bytes (MsgPack+zstd 1)", packed_ours, packed_peer, "bytes");
    return 0;
}
