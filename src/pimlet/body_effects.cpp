/*
 * Scene nodes through which a body's effects are switched. The emitter exposes its flag by
 * property name and passes other names on to Node2D; the sound node wraps an audio player that its
 * setters and play() create through player(), while stop() and the queries leave a missing one
 * missing.
 */
#include "pimlet/body_effects.h"

#include "app.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "pimlet/pimlet_config.h"

bool Particle_emitter::set_property(std::string_view name, const Variant& value) {
    if (name == "emitting") {
        // A value of another type is refused rather than converted, and the flag keeps its state.
        if (!value.is_bool()) return false;
        emitting = value.as_bool();
        return true;
    }
    return Node2D::set_property(name, value);
}

Variant Particle_emitter::get_property(std::string_view name) const {
    if (name == "emitting") return Variant(emitting);
    return Node2D::get_property(name);
}

Sound_player_2d::Sound_player_2d(std::string name) : Node2D(std::move(name)) {}

// Defined here because the header only forward-declares Audio_player_2d, and unique_ptr needs the
// full type to delete it.
Sound_player_2d::~Sound_player_2d() = default;

Audio_player_2d& Sound_player_2d::player() {
    if (!player_) {
        player_ = std::make_unique<Audio_player_2d>(App::current().audio());
        player_->set_bus(Audio_server::FX_BUS);
    }
    return *player_;
}

void Sound_player_2d::set_sound(std::string path) {
    sound_ = std::move(path);
    player().set_stream(pimlet_config().get_sound(sound_));
}

void Sound_player_2d::set_pitch_scale(double scale) {
    player().set_pitch_scale(scale);
}

double Sound_player_2d::pitch_scale() const {
    return player_ ? player_->pitch_scale() : 1.0;
}

void Sound_player_2d::play() {
    // Taken afresh at each start, since the node may have moved since the last one.
    player().set_position(global_position());
    player().play();
}

void Sound_player_2d::stop() {
    if (player_) player_->stop();
}

bool Sound_player_2d::is_playing() const {
    return player_ && player_->is_playing();
}
