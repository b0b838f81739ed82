#pragma once

#include <cstdint>

// PCG32 (XSH RR): small, fast and identical on every machine for a given seed and stream, which is
// what draws that several machines repeat need.
//
// Every draw below takes exactly one raw 32-bit number, whatever its arguments, so machines that make
// the same calls stay in step even when their arguments differ. The conversions from that number are
// integer arithmetic or single correctly rounded IEEE operations, so they give the same bits everywhere.
// Changing any of them changes what every peer draws: it is a wire format.
class Random_generator {
  public:
    static constexpr uint64_t DEFAULT_STREAM = 0xda3e39cb94b95bdbULL;

    Random_generator() { seed(0x853c49e6748fea9bULL); }
    explicit Random_generator(uint64_t seed_value, uint64_t stream = DEFAULT_STREAM) {
        seed(seed_value, stream);
    }

    void seed(uint64_t seed_value, uint64_t stream = DEFAULT_STREAM);
    uint64_t get_seed() const { return seed_; }

    // The raw number; inline because the shared generator is drawn in bulk.
    uint32_t next_u32() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + increment_;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // Uniform in [0, 1], both ends included: raw / (2^32 - 1).
    double randf() { return unit_closed(next_u32()); }
    // a + (b - a) * randf(), rounded after each operation (never fused); a > b is fine.
    double randf_range(double a, double b) { return real_in_range(next_u32(), a, b); }
    // Uniform whole number in [a, b], both ends included; a > b is swapped.
    int64_t randi_range(int64_t a, int64_t b) { return whole_in_range(next_u32(), a, b); }
    // True with probability p: raw < p * 2^32, so p <= 0 (or NaN) is never true and p >= 1 always is.
    bool chance(double p) { return below(next_u32(), p); }

    // The conversions, for callers that must draw before they know whether their arguments are valid.
    static double unit_closed(uint32_t raw);
    // raw / 2^32, exact: uniform in [0, 1).
    static double unit_half_open(uint32_t raw);
    static double real_in_range(uint32_t raw, double a, double b);
    // a + floor(raw * span / 2^32) with span = b - a + 1, in exact integer arithmetic (multiply-shift,
    // no rejection, so one raw number always suffices). Spans above 2^32 reach only 2^32 evenly spaced
    // values; the bias for smaller spans is below span / 2^32.
    static int64_t whole_in_range(uint32_t raw, int64_t a, int64_t b);
    static bool below(uint32_t raw, double p);

    // Same seed, stream and position.
    bool operator==(const Random_generator&) const = default;

  private:
    uint64_t state_ = 0;
    uint64_t increment_ = 0;
    uint64_t seed_ = 0;
};
