/*
 * Turns a fixed table of voices into clipped stereo: a caller acquires a slot, configures it and
 * plays it, and mix() then resamples and sums the playing slots while moving their positions on.
 * The voice table and bus gains share one spin lock; mix_voice() and finish() don't take it and
 * rely on their caller holding it. configure() has to come before play(), which does nothing for a
 * voice without frames. Positions are fractional frames counted at voice_rate().
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

int64_t voice_length(const Voice_settings& settings) {
    int64_t length = 0;
    for (const Pcm* stream : settings.streams) {
        if (stream != nullptr) length = std::max(length, stream->frames());
    }
    return length;
}

int voice_rate(const Voice_settings& settings) {
    for (const Pcm* stream : settings.streams) {
        if (stream != nullptr) return stream->sample_rate;
    }
    // With no stream set, this fallback still gives state() a non-zero rate to divide by.
    return Mixer::SAMPLE_RATE;
}

namespace {

double clamp_pitch(double pitch) {
    // This test comes first because std::clamp would hand a NaN straight back; infinities also
    // become 1.0, not the nearest limit.
    if (!std::isfinite(pitch)) return 1.0;
    return std::clamp(pitch, Mixer::MIN_PITCH, Mixer::MAX_PITCH);
}

// One frame of a stream, silent past its end (a shorter sub-stream of a synced pair).
void read_frame(const Pcm& stream, int64_t frame, float& left, float& right) {
    if (frame >= stream.frames()) {
        left = right = 0.0f;
        return;
    }
    left = stream.sample(frame, 0);
    right = stream.sample(frame, 1);
}

}  // namespace

int Mixer::acquire() {
    std::lock_guard guard(lock_);
    for (int i = 0; i < MAX_VOICES; ++i) {
        if (!voices_[i].used) {
            // Resetting the slot here also restarts its finished count at 0 for the new holder.
            voices_[i] = Voice{};
            voices_[i].used = true;
            return i;
        }
    }
    return -1;
}

void Mixer::release(int voice) {
    if (!valid(voice)) return;
    std::lock_guard guard(lock_);
    // Clearing the slot under the lock drops its stream pointers, so no mix that starts afterwards
    // can read them.
    voices_[voice] = Voice{};
}

void Mixer::configure(int voice, const Voice_settings& settings) {
    if (!valid(voice)) return;
    std::lock_guard guard(lock_);
    Voice& v = voices_[voice];
    v.settings = settings;
    v.settings.pitch_scale = clamp_pitch(settings.pitch_scale);
    // The bus indexes bus_gains_ unchecked during mixing, so an out-of-range one falls back to bus
    // 0.
    if (v.settings.bus < 0 || v.settings.bus >= MAX_BUSES) v.settings.bus = 0;
    // A playing voice must have at least one frame, since looping takes the position modulo the
    // length. This stop does not add to the finished count.
    if (voice_length(v.settings) == 0) v.playing = false;
}

void Mixer::play(int voice, double from_seconds) {
    if (!valid(voice)) return;
    std::lock_guard guard(lock_);
    Voice& v = voices_[voice];
    const int64_t length = voice_length(v.settings);
    if (length == 0) return;
    // Seconds become frames at the stream's own rate: 1.5 s at 44100 Hz is frame 66150. Negative
    // or non-finite starts become 0.
    double position =
        std::isfinite(from_seconds) ? std::max(0.0, from_seconds) * voice_rate(v.settings) : 0.0;
    if (v.settings.loop) position = std::fmod(position, static_cast<double>(length));
    // Past the end of a stream that does not loop: it ends at the next mix, with its notice.
    v.position = std::min(position, static_cast<double>(length));
    v.playing = true;
    v.fresh = true;
}

void Mixer::stop(int voice) {
    if (!valid(voice)) return;
    std::lock_guard guard(lock_);
    // The position stays where it was, so state() keeps reporting the stopping point, and the
    // finished count does not move.
    voices_[voice].playing = false;
}

Voice_state Mixer::state(int voice) const {
    if (!valid(voice)) return {};
    std::lock_guard guard(lock_);
    const Voice& v = voices_[voice];
    return {v.playing, v.position / voice_rate(v.settings)};
}

void Mixer::finished_counts(std::array<uint32_t, MAX_VOICES>& out) const {
    std::lock_guard guard(lock_);
    for (int i = 0; i < MAX_VOICES; ++i)
        out[i] = voices_[i].finished;
}

void Mixer::set_bus_gain(int bus, float gain) {
    if (bus < 0 || bus >= MAX_BUSES) return;
    std::lock_guard guard(lock_);
    // There is no upper limit, and a non-finite gain mutes the bus. Voices already playing glide
    // to the new value in their next mix.
    bus_gains_[bus] = std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
}

void Mixer::mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const int frames = static_cast<int>(out.size() / CHANNELS);
    std::lock_guard guard(lock_);
    for (Voice& voice : voices_) {
        if (voice.used && voice.playing) mix_voice(voice, out.data(), frames);
    }
    // Loud buses may sum past full scale: clip here rather than let the device wrap around.
    for (float& sample : out)
        sample = std::clamp(sample, -1.0f, 1.0f);
}

void Mixer::skip(int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard guard(lock_);
    for (Voice& voice : voices_) {
        if (!voice.used || !voice.playing) continue;
        const Voice_settings& s = voice.settings;
        // No sound is made, so gains jump straight to their targets instead of ramping.
        for (int k = 0; k < Voice_settings::SUB_STREAMS; ++k)
            voice.current_gains[k] = s.gains[k] * bus_gains_[s.bus];
        voice.fresh = false;
        const double end_at = static_cast<double>(voice_length(s));
        // Skipping 48000 frames of a 44100 Hz stream at pitch 2 moves the position on by 88200.
        voice.position += static_cast<double>(frames) * s.pitch_scale * voice_rate(s) / SAMPLE_RATE;
        if (voice.position < end_at) continue;
        if (s.loop) {
            voice.position = std::fmod(voice.position, end_at);
        } else {
            finish(voice);
        }
    }
}

void Mixer::finish(Voice& voice) {
    voice.position = static_cast<double>(voice_length(voice.settings));
    voice.playing = false;
    ++voice.finished;
}

void Mixer::mix_voice(Voice& voice, float* out, int frames) {
    const Voice_settings& s = voice.settings;
    const int64_t length = voice_length(s);
    const double end = static_cast<double>(length);
    // Stream frames per output frame: a 44100 Hz stream at pitch 1 advances 0.91875 each time.
    const double step = s.pitch_scale * voice_rate(s) / SAMPLE_RATE;
    const float bus_gain = bus_gains_[s.bus];

    std::array<float, Voice_settings::SUB_STREAMS> target{};
    std::array<float, Voice_settings::SUB_STREAMS> delta{};
    for (int k = 0; k < Voice_settings::SUB_STREAMS; ++k) {
        target[k] = s.gains[k] * bus_gain;
        if (voice.fresh) voice.current_gains[k] = target[k];
        // Going from gain 1.0 to 0.5 gives -0.00390625 per frame. A buffer shorter than the ramp
        // leaves it part-way, and the next mix starts a new ramp from there.
        delta[k] = (target[k] - voice.current_gains[k]) / GAIN_RAMP_FRAMES;
    }
    voice.fresh = false;

    for (int i = 0; i < frames; ++i) {
        if (voice.position >= end) {
            if (!s.loop) {
                finish(voice);
                return;
            }
            // fmod keeps the overshoot, so the loop stays in time: 1000.25 in a 1000-frame loop
            // resumes at 0.25.
            voice.position = std::fmod(voice.position, end);
        }
        const auto frame = static_cast<int64_t>(voice.position);
        const auto frac = static_cast<float>(voice.position - static_cast<double>(frame));
        // Interpolating toward the next frame; a loop reads its start, a one-shot fades into silence.
        const int64_t next = frame + 1 < length ? frame + 1 : (s.loop ? 0 : length);
        for (int k = 0; k < Voice_settings::SUB_STREAMS; ++k) {
            if (i < GAIN_RAMP_FRAMES && voice.current_gains[k] != target[k]) {
                voice.current_gains[k] += delta[k];
                // Landing exactly on the target removes accumulated rounding, so a faded-out
                // stream reaches the zero that the test below skips.
                if (i + 1 == GAIN_RAMP_FRAMES) voice.current_gains[k] = target[k];
            }
            const Pcm* stream = s.streams[k];
            if (stream == nullptr || voice.current_gains[k] == 0.0f) continue;
            float l0, r0, l1, r1;
            read_frame(*stream, frame, l0, r0);
            read_frame(*stream, next, l1, r1);
            const float g = voice.current_gains[k];
            out[2 * i] += g * (l0 + (l1 - l0) * frac);
            out[2 * i + 1] += g * (r0 + (r1 - r0) * frac);
        }
        voice.position += step;
    }
    // A stream that ends exactly at the buffer's end reports it now, not one buffer late.
    if (!s.loop && voice.position >= end) finish(voice);
}
