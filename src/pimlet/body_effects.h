#pragma once

#include <memory>
#include <string>

#include "engine/scene/node2d.h"

class Audio_player_2d;

// Where the body's particles come from. The drawing of the particles themselves is left to the art;
// the game only switches emitters on and off.
class Particle_emitter : public Node2D {
  public:
    explicit Particle_emitter(std::string name = {}) : Node2D(std::move(name)) {}

    bool emitting = false;

    // "emitting", and those of Node2D.
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;
};

// A positional sound in the scene: it plays at the node's global position on the effects bus. The
// player is made on first use, from the audio of the App that is stepping.
class Sound_player_2d : public Node2D {
  public:
    explicit Sound_player_2d(std::string name = {});
    ~Sound_player_2d() override;

    // The bank path of the sound, and its stream (null: silence).
    void set_sound(std::string path);
    const std::string& sound() const { return sound_; }
    void set_pitch_scale(double scale);
    double pitch_scale() const;
    void play();
    void stop();
    bool is_playing() const;

    Audio_player_2d& player();

  private:
    std::unique_ptr<Audio_player_2d> player_;
    std::string sound_;
};
