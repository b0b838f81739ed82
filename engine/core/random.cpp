#include "engine/core/random.h"

#include <cfloat>
#include <utility>

// With excess precision (x87) the real conversions would round differently from other peers.
static_assert(FLT_EVAL_METHOD == 0, "real draws need plain double arithmetic");

void Random_generator::seed(uint64_t seed_value, uint64_t stream) {
    seed_ = seed_value;
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    next_u32();
    state_ += seed_value;
    next_u32();
}

double Random_generator::unit_closed(uint32_t raw) {
    return static_cast<double>(raw) / 4294967295.0;
}

double Random_generator::unit_half_open(uint32_t raw) {
    return static_cast<double>(raw) * (1.0 / 4294967296.0);
}

double Random_generator::real_in_range(uint32_t raw, double a, double b) {
    // The volatile keeps the compiler from fusing the product and the sum into one FMA, which some
    // targets would do and others not.
    volatile double scaled = (b - a) * unit_closed(raw);
    return a + scaled;
}

int64_t Random_generator::whole_in_range(uint32_t raw, int64_t a, int64_t b) {
    if (a > b) std::swap(a, b);
    const uint64_t span = static_cast<uint64_t>(b) - static_cast<uint64_t>(a) + 1u;  // 0: all 2^64 values
    const uint64_t r = raw;
    uint64_t offset;
    if (span == 0) {
        offset = r << 32u;
    } else {
        // floor(r * span / 2^32) without a 128-bit product: span = hi * 2^32 + lo.
        const uint64_t hi = span >> 32u;
        const uint64_t lo = span & 0xffffffffu;
        offset = r * hi + ((r * lo) >> 32u);
    }
    return static_cast<int64_t>(static_cast<uint64_t>(a) + offset);
}

bool Random_generator::below(uint32_t raw, double p) {
    return unit_half_open(raw) < p;
}
