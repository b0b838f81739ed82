#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/animation.h"
#include "engine/scene/node.h"

// Plays animations from its libraries onto the nodes below `root_node`. Animations are named
// "name" in the default library "" and "library/name" in the others.
//
// Each step moves the play head from `from` to `to` (play time, scaled by speed_scale and the play
// speed): value tracks are applied at `to`, then the method keys passed are called in time order,
// ties in track order. A key at t is passed when from < t <= to; a key at 0 also when playback
// starts from 0 (after play() of a new or finished animation, or after stop()). A looping step that
// wraps calls the keys up to the end, then those from 0. Each key is called at most once per step,
// so a step longer than a whole loop does not repeat keys. A non-looping animation stops at its end
// (its keys at the end time are called) and emits animation_finished.
// If a method or a handler changes the playback (play, stop, pause, seek, advance), the rest of the
// step is dropped.
// Playing backwards is not supported: negative rates hold the play head.
class AnimationPlayer : public Node {
  public:
    explicit AnimationPlayer(std::string name = "AnimationPlayer") : Node(std::move(name)) {}

    std::string root_node = "..";  // path from this player to the node that track paths start from
    double speed_scale = 1;
    std::string autoplay;  // played when the player becomes ready

    // "" replaces the default library. False for a name holding '/' or no library.
    bool add_animation_library(std::string name, std::shared_ptr<Animation_library> library);
    std::shared_ptr<Animation_library> get_animation_library(std::string_view name) const;
    // Into the named library, made when missing. False for a bad name or no animation.
    bool add_animation(std::string_view library, std::string name, std::shared_ptr<Animation> animation);
    std::shared_ptr<Animation> get_animation(std::string_view name) const;  // null when unknown
    bool has_animation(std::string_view name) const { return get_animation(name) != nullptr; }

    // An empty name plays the assigned animation. A new one (or a finished one) starts from 0; the
    // assigned one resumes where it was paused or sought. The player keeps the animation it started
    // even if its library entry is replaced meanwhile. False (nothing changes) for an unknown name
    // or a negative or non-finite speed. Values show from the next step (advance(0) applies them now).
    bool play(std::string_view name = {}, double custom_speed = 1);
    void pause();  // keeps the play head
    void stop();   // play head back to 0; values stay as they are
    bool is_playing() const { return playing_; }

    std::string current_animation() const { return playing_ ? assigned_ : std::string(); }
    const std::string& assigned_animation() const { return assigned_; }  // the last one played
    double current_animation_position() const { return position_; }
    double current_animation_length() const { return animation_ ? animation_->length : 0; }

    // Moves the play head of the assigned animation (wrapped into a loop, else clamped to [0, length])
    // and calls no method keys, neither now nor later for keys at the new position. With `update`
    // the value tracks are applied at the new position.
    void seek(double time, bool update = false);
    // One step of the assigned animation, playing or paused, as the process step would make it.
    void advance(double delta);

    // The node that track paths start from; null when `root_node` leads nowhere.
    Node* root() const { return get_node(root_node); }

    Signal<std::string> animation_finished;

    // "speed_scale"; methods "play" ([name] or [name, speed]), "pause", "stop".
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;
    bool call_method(std::string_view name, const Array& args) override;

  protected:
    void internal_ready() final;
    void internal_process(double delta) final;

  private:
    struct Passed_key {
        double time;  // unwrapped: past the length for keys after a wrap
        int track;
        int key;
    };

    void step(double amount);
    // False when a setter changed the playback or freed the player.
    bool apply_values(const std::shared_ptr<Animation>& animation, double time, uint64_t generation);
    static Node* track_target(Node& base, std::string_view node_path);

    std::vector<std::pair<std::string, std::shared_ptr<Animation_library>>> libraries_{
        {std::string(), std::make_shared<Animation_library>()}};
    std::shared_ptr<Animation> animation_;
    std::string assigned_;
    double position_ = 0;
    double custom_speed_ = 1;
    bool playing_ = false;
    bool from_start_ = false;                // keys at 0 are still to be called
    uint64_t generation_ = 0;                // bumped by every change of playback, so a handler's change wins
    std::vector<Path_cache> target_caches_;  // by value track
};
