#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <thread>

#include "engine/audio/pcm.h"

// A spin lock for the voice table: both sides hold it only briefly (see Mixer).
class Spin_lock {
  public:
    void lock() {
        while (flag_.test_and_set(std::memory_order_acquire)) {
            // A holder that lost its time slice is waited for without burning the rest of ours.
            for (int spins = 0; flag_.test(std::memory_order_relaxed); ++spins) {
                if (spins > 1000) std::this_thread::yield();
            }
        }
    }
    void unlock() { flag_.clear(std::memory_order_release); }

  private:
    std::atomic_flag flag_;
};

// What a player asks of its voice. Streams are raw pointers: the player keeps them alive and
// reconfigures its voice before it lets one go, so the mixer never owns, frees or counts references.
struct Voice_settings {
    static constexpr int SUB_STREAMS = 2;
    // Sub-streams are read at one shared position, which keeps them sample-aligned.
    std::array<const Pcm*, SUB_STREAMS> streams{};
    std::array<float, SUB_STREAMS> gains{1.0f, 1.0f};  // linear, bus gains not included
    int bus = 0;
    double pitch_scale = 1.0;
    bool loop = false;
};

struct Voice_state {
    bool playing = false;
    double position_seconds = 0.0;
};

// Mixes a fixed table of voices into 48 kHz float stereo.
//
// The table is guarded by a spin lock. The main thread holds it only to copy a few fields in or out;
// the audio thread holds it for the mix of one buffer, which is short and neither allocates nor frees
// (streams are borrowed, see Voice_settings). So the audio callback never waits on the main thread
// for long, and the main thread waits at most one buffer's mix.
class Mixer {
  public:
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int CHANNELS = 2;
    static constexpr int MAX_VOICES = 256;
    static constexpr int MAX_BUSES = 8;
    static constexpr double MIN_PITCH = 1.0 / 16.0;
    static constexpr double MAX_PITCH = 16.0;
    // Gain changes glide over this many frames instead of stepping, which would click.
    static constexpr int GAIN_RAMP_FRAMES = 128;

    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int acquire();  // a free voice, -1 when all are taken
    void release(int voice);

    void configure(int voice, const Voice_settings& settings);
    void play(int voice, double from_seconds);
    void stop(int voice);
    Voice_state state(int voice) const;
    // How many times each voice reached the end of a stream it did not loop.
    void finished_counts(std::array<uint32_t, MAX_VOICES>& out) const;

    void set_bus_gain(int bus, float gain);  // the bus's whole gain, Master's included

    // Adds nothing to `out`: it overwrites it with the mix of out.size() / 2 frames and moves the voices on.
    void mix(std::span<float> out);
    // Moves the voices on by `frames` as a mix would, without making the sound: headless time.
    void skip(int64_t frames);

  private:
    struct Voice {
        bool used = false;
        bool playing = false;
        bool fresh = false;  // just started: gains start at their target
        Voice_settings settings;
        double position = 0.0;  // in frames of the voice's streams
        std::array<float, Voice_settings::SUB_STREAMS> current_gains{};
        uint32_t finished = 0;
    };

    bool valid(int voice) const { return voice >= 0 && voice < MAX_VOICES; }
    void mix_voice(Voice& voice, float* out, int frames);
    static void finish(Voice& voice);  // the end of a stream that does not loop

    mutable Spin_lock lock_;
    std::array<Voice, MAX_VOICES> voices_{};
    std::array<float, MAX_BUSES> bus_gains_{1, 1, 1, 1, 1, 1, 1, 1};
};

// The frame count of a voice: its longest sub-stream.
int64_t voice_length(const Voice_settings& settings);
// The rate the voice's positions count in: its first sub-stream's.
int voice_rate(const Voice_settings& settings);
