#pragma once

#include <cstdint>

// PCG32 (XSH RR): small, fast and identical on every machine for a given seed and stream,
// which is what draws that several machines repeat need.
class Random_generator {
  public:
    Random_generator() { seed(0x853c49e6748fea9bULL); }
    explicit Random_generator(uint64_t seed_value, uint64_t stream = 0xda3e39cb94b95bdbULL) {
        seed(seed_value, stream);
    }

    void seed(uint64_t seed_value, uint64_t stream = 0xda3e39cb94b95bdbULL);
    uint64_t get_seed() const { return seed_; }

    uint32_t next_u32();
    // Uniform in [0, 1) from one raw draw, with 24 bits of resolution.
    double randf();

  private:
    uint64_t state_ = 0;
    uint64_t increment_ = 0;
    uint64_t seed_ = 0;
};
