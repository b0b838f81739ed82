#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Small building blocks for placeholder sounds: mono float buffers at 48 kHz.
namespace synth {

constexpr int RATE = 48000;
constexpr double PI = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline size_t frames_of(double seconds) {
    return static_cast<size_t>(std::lround(seconds * RATE));
}

// A fixed-seed generator: the same sounds on every build and machine.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double low, double high) { return low + (high - low) * uniform(); }
    double noise() { return 2.0 * uniform() - 1.0; }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

  private:
    uint64_t state_;
};

enum class Wave { SINE, TRIANGLE, SQUARE, SAW };

inline double wave(Wave shape, double phase) {  // phase in cycles
    const double p = phase - std::floor(phase);
    switch (shape) {
        case Wave::SINE: return std::sin(2.0 * PI * p);
        case Wave::TRIANGLE: return 1.0 - 4.0 * std::abs(p - 0.5);
        case Wave::SQUARE: return p < 0.5 ? 1.0 : -1.0;
        case Wave::SAW: return 2.0 * p - 1.0;
    }
    return 0.0;
}

// Attack then exponential decay: `decay` is the time to fall to about 37 %.
inline double envelope(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

inline double midi_hz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A note of a given shape and envelope added at `start`. With `wrap`, what passes the end of the
// buffer comes back at its start, so that a loop carries its tails over the seam.
struct Note {
    double start = 0, length = 0.2, hz = 440, amp = 0.3;
    Wave shape = Wave::SINE;
    double attack = 0.005, decay = 0.2;
    double vibrato_hz = 0, vibrato_depth = 0;  // depth in semitones
    double glide = 0;                          // semitones over the note's length
};

inline void add(Buffer& out, const Note& n, bool wrap = false) {
    const size_t first = frames_of(n.start);
    const size_t count = frames_of(n.length);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        size_t at = first + i;
        if (at >= out.size()) {
            if (!wrap || out.empty()) break;
            at %= out.size();
        }
        const double t = static_cast<double>(i) / RATE;
        const double bend = n.glide * t / n.length + n.vibrato_depth * std::sin(2.0 * PI * n.vibrato_hz * t);
        phase += n.hz * std::pow(2.0, bend / 12.0) / RATE;
        // A short release at the note's end keeps cut-off notes from clicking.
        const double release = std::min(1.0, static_cast<double>(count - i) / (0.004 * RATE));
        out[at] +=
            static_cast<float>(n.amp * envelope(t, n.attack, n.decay) * release * wave(n.shape, phase));
    }
}

// One-pole low-pass. Run around a loop twice, its output carries over the seam without a step.
inline void low_pass(Buffer& b, double cutoff_hz, bool loop = false) {
    const double a = 1.0 - std::exp(-2.0 * PI * cutoff_hz / RATE);
    double y = 0.0;
    const int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (float& s : b) {
            y += a * (s - y);
            if (pass + 1 == passes) s = static_cast<float>(y);
        }
    }
}

// Band of noise around a centre frequency (a low-pass minus a lower low-pass), for formants.
inline Buffer noise_band(Rng& rng, size_t frames, double low_hz, double high_hz) {
    Buffer noise(frames);
    for (float& s : noise)
        s = static_cast<float>(rng.noise());
    Buffer low = noise;
    low_pass(noise, high_hz);
    low_pass(low, low_hz);
    for (size_t i = 0; i < frames; ++i)
        noise[i] -= low[i];
    return noise;
}

inline void scale_to_peak(Buffer& b, double peak) {
    double max = 0.0;
    for (float s : b)
        max = std::max(max, static_cast<double>(std::abs(s)));
    if (max <= 0.0) return;
    for (float& s : b)
        s = static_cast<float>(s * peak / max);
}

}  // namespace synth
