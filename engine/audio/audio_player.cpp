/*
 * Keeps a player's sound settings on the main thread and hands them to its mixer voice as one
 * complete set. Setters check or clamp their value, store it and call push(), which rebuilds the
 * whole Voice_settings; play, stop and the playback queries go straight to the mixer by voice
 * number. The player owns the streams, while the mixer gets raw pointers, so the order of steps
 * matters when a stream is replaced or the player dies. The positional player adds a gain that
 * depends on the server's listener.
 */
#include "engine/audio/audio_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool valid_sub_stream(int index) {
    return index >= 0 && index < Voice_settings::SUB_STREAMS;
}

// NaN needs its own test, since std::min would return it unchanged. With the cap at 24, a request
// for 30 dB is stored as 24.
double clean_db(double db) {
    if (std::isnan(db)) return -std::numeric_limits<double>::infinity();
    return std::min(db, Audio_server::MAX_VOLUME_DB);
}

}  // namespace

// voice_ is negative when the mixer has no voice free; remove_player ignores such a number.
Audio_player::Audio_player(Audio_server& server) : server_(server), voice_(server.add_player(*this)) {}

// The voice goes first: after that the mixer holds none of our streams.
Audio_player::~Audio_player() {
    server_.remove_player(voice_);
}

void Audio_player::set_bus(int bus) {
    if (bus < 0 || bus >= server_.bus_count()) return;
    bus_ = bus;
    push();
}

bool Audio_player::set_bus(std::string_view name) {
    const int bus = server_.bus_index(name);
    if (bus < 0) return false;
    set_bus(bus);
    return true;
}

void Audio_player::set_volume_db(double db) {
    volume_db_ = clean_db(db);
    push();
}

void Audio_player::set_pitch_scale(double scale) {
    // std::clamp would let NaN through, so values that are not finite fall back to normal pitch
    // first.
    pitch_scale_ = std::isfinite(scale) ? std::clamp(scale, Mixer::MIN_PITCH, Mixer::MAX_PITCH) : 1.0;
    push();
}

void Audio_player::set_loop(bool loop) {
    loop_ = loop;
    push();
}

void Audio_player::play(double from_seconds) {
    server_.mixer().play(voice_, from_seconds);
}

void Audio_player::stop() {
    server_.mixer().stop(voice_);
}

bool Audio_player::is_playing() const {
    return server_.mixer().state(voice_).playing;
}

double Audio_player::get_playback_position() const {
    return server_.mixer().state(voice_).position_seconds;
}

void Audio_player::set_sub_stream(int index, std::shared_ptr<const Pcm> stream) {
    if (!valid_sub_stream(index)) return;
    // The old stream lives until the voice has let it go.
    std::shared_ptr<const Pcm> old = std::exchange(streams_[index], std::move(stream));
    // Until push() replaces them, the voice's settings still point at the old samples, which is
    // why `old` must stay in scope to the end of the function.
    stop();
    push();
}

const std::shared_ptr<const Pcm>& Audio_player::sub_stream(int index) const {
    // Gives the function something lasting to refer to when the index is out of range.
    static const std::shared_ptr<const Pcm> none;
    return valid_sub_stream(index) ? streams_[index] : none;
}

void Audio_player::set_sub_stream_volume_db(int index, double db) {
    if (!valid_sub_stream(index)) return;
    sub_volume_db_[index] = clean_db(db);
    push();
}

double Audio_player::sub_stream_volume_db(int index) const {
    return valid_sub_stream(index) ? sub_volume_db_[index] : -std::numeric_limits<double>::infinity();
}

// Gains multiply: a player at 0 dB, placed at half gain, with a sub-stream at -20 dB, gives 1 *
// 0.5 * 0.1 = 0.05.
void Audio_player::push() const {
    Voice_settings settings;
    const double gain = Audio_server::db_to_linear(volume_db_) * placement_gain();
    for (int i = 0; i < Voice_settings::SUB_STREAMS; ++i) {
        settings.streams[i] = streams_[i].get();
        settings.gains[i] = static_cast<float>(gain * Audio_server::db_to_linear(sub_volume_db_[i]));
    }
    settings.bus = bus_;
    settings.pitch_scale = pitch_scale_;
    settings.loop = loop_;
    server_.mixer().configure(voice_, settings);
}

void Audio_player_2d::set_position(Vector2 position) {
    position_ = position;
    push();
}

void Audio_player_2d::set_max_distance(double distance) {
    // The negated comparison also rejects NaN. placement_gain divides by this value, so it must
    // stay above zero.
    if (!(distance > 0.0) || !std::isfinite(distance)) return;
    max_distance_ = distance;
    push();
}

void Audio_player_2d::set_attenuation(double exponent) {
    if (!(exponent > 0.0) || !std::isfinite(exponent)) return;
    attenuation_ = exponent;
    push();
}

double Audio_player_2d::placement_gain() const {
    const double distance = (position_ - server().listener_position()).length();
    // At or beyond the limit, or with a NaN distance, the player is silent. Past this test the
    // base of the power lies in (0, 1]: at 500 of 2000 with attenuation 2, the gain is 0.75
    // squared, 0.5625.
    if (!(distance < max_distance_)) return 0.0;
    return std::pow(1.0 - distance / max_distance_, attenuation_);
}
