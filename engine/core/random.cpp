#include "engine/core/random.h"

void Random_generator::seed(uint64_t seed_value, uint64_t stream) {
    seed_ = seed_value;
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    next_u32();
    state_ += seed_value;
    next_u32();
}

uint32_t Random_generator::next_u32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Random_generator::randf() {
    return static_cast<double>(next_u32() >> 8) * (1.0 / 16777216.0);
}
