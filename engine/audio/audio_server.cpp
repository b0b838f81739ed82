/*
 * Holds the bus volumes and the table of players by voice, and drives the mixer either from an SDL
 * device or from the caller's own clock. Volume changes are stored in decibels and pushed to the
 * mixer as linear gains. While a device is open, advance() and mix() leave the voices alone, so
 * that just one side moves them on. poll() compares the mixer's counts of finished sounds with
 * what each player last saw and raises the signals on the calling thread.
 */
#include "engine/audio/audio_server.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_player.h"
#include "engine/audio/sdl_audio_device.h"

namespace {

constexpr double SILENCE_DB = -std::numeric_limits<double>::infinity();

}  // namespace

// The order must match MASTER_BUS, MUSIC_BUS and FX_BUS, which are indexes into this list.
Audio_server::Audio_server() : buses_{{"Master"}, {"Music"}, {"FX"}} {}

// Defined here because destroying the unique_ptr needs the complete Sdl_audio_device type. The
// device was given mixer_, so it is closed while the mixer still exists.
Audio_server::~Audio_server() {
    close_device();
}

int Audio_server::bus_index(std::string_view name) const {
    for (int i = 0; i < bus_count(); ++i) {
        if (buses_[i].name == name) return i;
    }
    return -1;
}

std::string Audio_server::bus_name(int bus) const {
    return valid(bus) ? buses_[bus].name : std::string();
}

void Audio_server::set_bus_volume_db(int bus, double db) {
    if (!valid(bus)) return;
    // NaN fails every comparison, so the cap on the next line would not catch it.
    if (std::isnan(db)) db = SILENCE_DB;
    if (db > MAX_VOLUME_DB) db = MAX_VOLUME_DB;
    buses_[bus].volume_db = db;
    push_bus_gains();
}

// Recomputes all buses, because a change to Master alters the gain of the others too.
void Audio_server::push_bus_gains() {
    for (int bus = 0; bus < bus_count(); ++bus)
        mixer_.set_bus_gain(bus, static_cast<float>(effective_gain(bus)));
}

double Audio_server::bus_volume_db(int bus) const {
    return valid(bus) ? buses_[bus].volume_db : SILENCE_DB;
}

double Audio_server::bus_gain(int bus) const {
    return valid(bus) ? db_to_linear(buses_[bus].volume_db) : 0.0;
}

double Audio_server::effective_gain(int bus) const {
    if (!valid(bus)) return 0.0;
    // Master is not multiplied by itself: at -20 dB it gives 0.1, and a Music bus also at -20 dB
    // gives 0.01.
    if (bus == MASTER_BUS) return bus_gain(MASTER_BUS);
    return bus_gain(bus) * bus_gain(MASTER_BUS);
}

double Audio_server::linear_to_db(double linear) {
    // The negated test also catches NaN.
    if (!(linear > 0.0)) return SILENCE_DB;
    return 20.0 * std::log10(linear);
}

double Audio_server::db_to_linear(double db) {
    if (std::isnan(db)) return 0.0;
    return std::pow(10.0, db / 20.0);
}

Status Audio_server::open_device() {
    if (device_) return Status::success();
    auto device = std::make_unique<Sdl_audio_device>(mixer_);
    Status started = device->start();
    // A device that failed to start is destroyed on return, and the server carries on without one.
    if (started) device_ = std::move(device);
    return started;
}

void Audio_server::close_device() {
    device_.reset();
}

void Audio_server::advance(double seconds) {
    if (device_ || !(seconds > 0.0)) return;
    // Whole frames are skipped and the rest is kept: 0.4 pending plus a step of 800.7 frames skips
    // 801 and leaves 0.1, so short steps do not drift.
    pending_frames_ += seconds * Mixer::SAMPLE_RATE;
    const auto frames = static_cast<int64_t>(pending_frames_);
    pending_frames_ -= static_cast<double>(frames);
    mixer_.skip(frames);
}

void Audio_server::mix(std::span<float> out) {
    if (device_) {
        // Mixing here would also move on the voices that the audio thread is playing.
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    mixer_.mix(out);
}

void Audio_server::poll() {
    std::array<uint32_t, Mixer::MAX_VOICES> counts{};
    mixer_.finished_counts(counts);
    // A handler may destroy or create players: a voice that changed hands since the counts were
    // taken is left for the next poll.
    const std::array<uint32_t, Mixer::MAX_VOICES> owners = owner_generations_;
    for (int voice = 0; voice < Mixer::MAX_VOICES; ++voice) {
        Audio_player* player = players_[voice];
        // If a handler frees voice 5 and a new player takes it, the count read earlier belongs to
        // the former owner, and the changed generation shows it.
        if (player == nullptr || owners[voice] != owner_generations_[voice]) continue;
        if (player->seen_finished_ == counts[voice]) continue;
        // Recorded before the signal, since a handler may destroy this player; `player` is not
        // touched after emit.
        player->seen_finished_ = counts[voice];
        player->finished.emit();
    }
}

void Audio_server::set_listener_position(Vector2 position) {
    listener_ = position;
    for (Audio_player* player : players_) {
        if (player != nullptr) player->listener_moved();
    }
}

int Audio_server::add_player(Audio_player& player) {
    const int voice = mixer_.acquire();
    if (voice < 0) return voice;
    players_[voice] = &player;
    // Raised on taking and on giving up a voice, so a voice that is freed and taken again within
    // one poll still differs from the copy.
    ++owner_generations_[voice];
    return voice;
}

void Audio_server::remove_player(int voice) {
    if (voice < 0 || voice >= Mixer::MAX_VOICES) return;
    players_[voice] = nullptr;
    ++owner_generations_[voice];
    mixer_.release(voice);
}
