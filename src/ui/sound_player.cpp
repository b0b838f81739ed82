/*
 * Wraps an audio player that is built only when something must be heard. The stream is kept here
 * as well as in the player, so it can be set before any player exists; play() builds the player
 * through player(), while stop() and is_playing() leave it unbuilt.
 */
#include "ui/sound_player.h"

#include "app.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"

Sound_player::Sound_player(std::string name) : Node(std::move(name)) {}

Sound_player::~Sound_player() = default;

Audio_player& Sound_player::player() {
    if (!player_) {
        player_ = std::make_unique<Audio_player>(App::current().audio());
        player_->set_bus(Audio_server::FX_BUS);
        // Hands over the stream set before the first use, since set_stream() reaches only a player
        // that exists.
        player_->set_stream(stream_);
    }
    return *player_;
}

void Sound_player::set_stream(std::shared_ptr<const Pcm> stream) {
    stream_ = std::move(stream);
    if (player_) player_->set_stream(stream_);
}

void Sound_player::play() {
    player().play();
}

void Sound_player::stop() {
    if (player_) player_->stop();
}

bool Sound_player::is_playing() const {
    return player_ && player_->is_playing();
}

bool Sound_player::call_method(std::string_view name, const Array& args) {
    if (name == "play" && args.empty()) {
        play();
        return true;
    }
    if (name == "stop" && args.empty()) {
        stop();
        return true;
    }
    return Node::call_method(name, args);
}
