#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/error.h"

// Decoded sound: float samples in [-1, 1], interleaved when stereo. Players share one through a
// shared_ptr<const Pcm>, so a bank of sounds is decoded once however many players use it.
struct Pcm {
    int sample_rate = 48000;
    int channels = 1;  // 1 or 2
    std::vector<float> samples;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    double length_seconds() const {
        return sample_rate > 0 ? static_cast<double>(frames()) / sample_rate : 0.0;
    }
    float sample(int64_t frame, int channel) const {
        return samples[static_cast<size_t>(frame * channels + (channels == 2 ? channel : 0))];
    }
};

// What a file may make us allocate: five minutes of sound at most.
struct Sound_limits {
    size_t max_file_bytes = 64u << 20;
    double max_seconds = 300.0;
};

// Decodes Ogg Vorbis from memory: one stream, not chained. Corrupt, truncated, oversized, or unsupported
// (more than two channels, odd sample rates) data gives an error.
Result<std::shared_ptr<const Pcm>> decode_ogg_vorbis(std::span<const uint8_t> bytes,
                                                     const Sound_limits& limits = {});
