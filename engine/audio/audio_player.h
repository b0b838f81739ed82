#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/audio/audio_server.h"
#include "engine/audio/pcm.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"

// Plays one stream on one bus. Main thread only. Setting a stream stops the player.
// When the server's voices are all taken, the player stays silent.
class Audio_player {
  public:
    explicit Audio_player(Audio_server& server);
    virtual ~Audio_player();
    Audio_player(const Audio_player&) = delete;
    Audio_player& operator=(const Audio_player&) = delete;

    void set_stream(std::shared_ptr<const Pcm> stream) { set_sub_stream(0, std::move(stream)); }
    const std::shared_ptr<const Pcm>& stream() const { return streams_[0]; }

    void set_bus(int bus);
    bool set_bus(std::string_view name);  // false (and no change) for an unknown bus
    int bus() const { return bus_; }
    // NaN is silence; clamped to Audio_server::MAX_VOLUME_DB.
    void set_volume_db(double db);
    double volume_db() const { return volume_db_; }
    // 2 plays an octave higher in half the time; clamped to [Mixer::MIN_PITCH, Mixer::MAX_PITCH].
    void set_pitch_scale(double scale);
    double pitch_scale() const { return pitch_scale_; }
    void set_loop(bool loop);
    bool loop() const { return loop_; }

    void play(double from_seconds = 0.0);
    void stop();
    bool is_playing() const;
    double get_playback_position() const;  // seconds into the stream

    // Raised by Audio_server::poll once each time the stream reaches its end (never when looping).
    Signal<> finished;

  protected:
    // Indexes outside [0, Voice_settings::SUB_STREAMS) are ignored (null stream, silent volume).
    void set_sub_stream(int index, std::shared_ptr<const Pcm> stream);
    const std::shared_ptr<const Pcm>& sub_stream(int index) const;
    void set_sub_stream_volume_db(int index, double db);
    double sub_stream_volume_db(int index) const;
    Audio_server& server() const { return server_; }
    // The share of the volume that depends on where the listener is.
    virtual double placement_gain() const { return 1.0; }
    void push() const;

  private:
    friend class Audio_server;
    virtual void listener_moved() {}

    Audio_server& server_;
    int voice_ = -1;
    uint32_t seen_finished_ = 0;
    std::array<std::shared_ptr<const Pcm>, Voice_settings::SUB_STREAMS> streams_;
    std::array<double, Voice_settings::SUB_STREAMS> sub_volume_db_{};
    int bus_ = Audio_server::MASTER_BUS;
    double volume_db_ = 0.0;
    double pitch_scale_ = 1.0;
    bool loop_ = false;
};

// A player in the world: full volume at the listener, fading with distance to silence at
// `max_distance`, along (1 - distance / max_distance) ^ attenuation.
class Audio_player_2d : public Audio_player {
  public:
    using Audio_player::Audio_player;

    void set_position(Vector2 position);
    Vector2 position() const { return position_; }
    void set_max_distance(double distance);  // positive; other values are ignored
    double max_distance() const { return max_distance_; }
    void set_attenuation(double exponent);  // positive; other values are ignored
    double attenuation() const { return attenuation_; }

  protected:
    double placement_gain() const override;

  private:
    void listener_moved() override { push(); }

    Vector2 position_;
    double max_distance_ = 2000.0;
    double attenuation_ = 1.0;
};

// Two streams played as one, at one position, so that they stay sample-aligned whatever their
// volumes do: a piece and its variant, cross-faded. The position runs over the longer one.
class Synced_audio_player : public Audio_player {
  public:
    static constexpr int SUB_STREAMS = Voice_settings::SUB_STREAMS;
    using Audio_player::Audio_player;

    // Setting a sub-stream stops the player. Each sub-stream has its own volume, on top of the player's.
    using Audio_player::set_sub_stream;
    using Audio_player::set_sub_stream_volume_db;
    using Audio_player::sub_stream;
    using Audio_player::sub_stream_volume_db;
};
