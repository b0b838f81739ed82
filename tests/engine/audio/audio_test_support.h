#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/pcm.h"

// A stream whose every sample is `value(frame, channel)`.
inline std::shared_ptr<const Pcm> make_pcm(int64_t frames, const std::function<float(int64_t, int)>& value,
                                           int channels = 2, int sample_rate = 48000) {
    auto pcm = std::make_shared<Pcm>();
    pcm->sample_rate = sample_rate;
    pcm->channels = channels;
    for (int64_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c)
            pcm->samples.push_back(value(f, c));
    }
    return pcm;
}

// A slow ramp: every frame differs from its neighbours, so misplaced frames show.
inline std::shared_ptr<const Pcm> ramp_pcm(int64_t frames, int sample_rate = 48000) {
    return make_pcm(
        frames, [frames](int64_t f, int) { return static_cast<float>(f) / static_cast<float>(frames); }, 1,
        sample_rate);
}

// The next `frames` of the silent backend's mix, interleaved stereo.
inline std::vector<float> mix_frames(Audio_server& audio, int64_t frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    audio.mix(out);
    return out;
}
