#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/error.h"
#include "engine/core/variant.h"

class Audio_player;
class Sdl_audio_device;

// Mixer buses and their volumes, the mixer, and the backend it plays on. Volumes are kept in
// decibels; silence is -infinity dB. Main thread only, except what the mixer itself guards.
//
// Without a device the server is silent and time stands still until the caller moves it on with
// `advance` or `mix` (headless runs and tests); with the SDL device open, the audio thread mixes.
// Either way, `poll` on the main thread delivers the players' finished notices.
// Players hold a reference to their server, which must outlive them.
class Audio_server {
  public:
    static constexpr int MASTER_BUS = 0;
    static constexpr int MUSIC_BUS = 1;
    static constexpr int FX_BUS = 2;
    // Above this a bad setting would only make the mix clip.
    static constexpr double MAX_VOLUME_DB = 24.0;

    Audio_server();
    ~Audio_server();
    Audio_server(const Audio_server&) = delete;
    Audio_server& operator=(const Audio_server&) = delete;

    int bus_count() const { return static_cast<int>(buses_.size()); }
    int bus_index(std::string_view name) const;  // -1 when there is no such bus
    std::string bus_name(int bus) const;         // "" when out of range

    // NaN stores -infinity (silence); values above MAX_VOLUME_DB are clamped. Unknown buses are ignored.
    void set_bus_volume_db(int bus, double db);
    double bus_volume_db(int bus) const;   // -infinity for an unknown bus
    double bus_gain(int bus) const;        // the bus's own linear gain, 0 for an unknown bus
    double effective_gain(int bus) const;  // own gain times Master's (Master's own for Master)

    static double linear_to_db(double linear);  // 0, negative or NaN -> -infinity; never NaN
    static double db_to_linear(double db);      // -infinity or NaN -> 0; never NaN

    // The SDL audio device (float, 48 kHz, stereo); SDL_AUDIODRIVER picks the driver.
    Status open_device();
    void close_device();
    bool has_device() const { return device_ != nullptr; }

    // Silent backend: moves every voice on by `seconds` of virtual time without making the sound
    // (fractions of a frame carry over).
    void advance(double seconds);
    // Silent backend: mixes the next out.size() / 2 frames into `out` (interleaved stereo).
    void mix(std::span<float> out);
    // Main thread: raises `finished` of the players whose sound ended since the last poll.
    void poll();
    // The silent backend's advance followed by poll: one step of a headless frame.
    void step(double seconds) {
        advance(seconds);
        poll();
    }

    // Positional players are attenuated by their distance to this point.
    void set_listener_position(Vector2 position);
    Vector2 listener_position() const { return listener_; }

    Mixer& mixer() { return mixer_; }

  private:
    friend class Audio_player;
    struct Bus {
        std::string name;
        double volume_db = 0.0;
    };
    bool valid(int bus) const { return bus >= 0 && bus < bus_count(); }
    void push_bus_gains();
    int add_player(Audio_player& player);
    void remove_player(int voice);

    std::vector<Bus> buses_;
    Mixer mixer_;
    std::unique_ptr<Sdl_audio_device> device_;
    std::array<Audio_player*, Mixer::MAX_VOICES> players_{};  // by voice
    std::array<uint32_t, Mixer::MAX_VOICES> owner_generations_{};
    double pending_frames_ = 0.0;
    Vector2 listener_;
};
