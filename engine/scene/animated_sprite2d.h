#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/node2d.h"

// Named frame animations cut from one sheet. Each frame is a region of the sheet held for
// `duration` frame periods (1 by default); an animation runs at `speed` frames per second.
// Shared between the sprites that show it, like any loaded resource.
class Sprite_frames {
  public:
    struct Frame {
        Rect2 region;
        double duration = 1;
    };

    std::string texture;  // resource path of the sheet

    // False when the name is empty or taken.
    bool add_animation(std::string name, double speed = 5, bool loop = true);
    bool has_animation(std::string_view name) const { return find(name) != nullptr; }
    bool remove_animation(std::string_view name);
    std::vector<std::string> animation_names() const;  // in the order they were added

    // False for an unknown animation or a duration that is not a positive finite number.
    bool add_frame(std::string_view animation, Rect2 region, double duration = 1);
    int frame_count(std::string_view animation) const;  // 0 for an unknown one
    const Frame* frame(std::string_view animation, int index) const;

    bool set_speed(std::string_view animation, double frames_per_second);  // false unless finite and >= 0
    double speed(std::string_view animation) const;
    bool set_loop(std::string_view animation, bool loop);
    bool loop(std::string_view animation) const;

  private:
    struct Sequence {
        std::string name;
        std::vector<Frame> frames;
        double speed = 5;
        bool loop = true;
    };
    friend class AnimatedSprite2D;

    const Sequence* find(std::string_view name) const;
    Sequence* find(std::string_view name);

    std::vector<Sequence> animations_;
};

// Shows one animation of its Sprite_frames, advancing through the frames during the process step.
// A looping animation starts over after its last frame; another one stops on its last frame and
// emits animation_finished. A step longer than a whole loop skips the whole loops.
class AnimatedSprite2D : public Node2D {
  public:
    explicit AnimatedSprite2D(std::string name = {}) : Node2D(std::move(name)) {}

    std::shared_ptr<Sprite_frames> sprite_frames;
    bool centered = true;
    Vector2 offset;
    bool flip_h = false;
    bool flip_v = false;
    double speed_scale = 1;  // zero or less holds the frame
    std::string autoplay;    // played when the sprite becomes ready

    // An empty name plays the current animation. Another animation starts at its first frame; the
    // current one resumes where it was paused, or starts over once finished. False (nothing
    // changes) for an unknown animation or a negative or non-finite speed.
    bool play(std::string_view name = {}, double custom_speed = 1);
    void pause();  // keeps the frame
    void stop();   // back to the first frame
    bool is_playing() const { return playing_; }

    const std::string& animation() const { return animation_; }
    // Switches to the first frame of another animation, playing or not (the current one is left
    // as it is). False when unknown.
    bool set_animation(std::string_view name);
    int frame() const { return frame_; }
    void set_frame(int frame);                           // clamped to the animation's frames
    double frame_progress() const { return progress_; }  // share of the current frame already shown
    // The sheet region of the frame shown; an empty rectangle when there is none.
    Rect2 current_region() const;
    void draw(Canvas& canvas) const override;

    Signal<> animation_finished;
    Signal<> animation_looped;
    Signal<> frame_changed;

    // "animation", "frame", "speed_scale", "centered", "offset", "flip_h", "flip_v";
    // methods "play" ([], [name] or [name, speed]), "pause", "stop".
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;
    bool call_method(std::string_view name, const Array& args) override;

  protected:
    void internal_ready() final;
    void internal_process(double delta) final;

  private:
    const Sprite_frames::Sequence* sequence() const;
    void restart();

    std::string animation_;
    int frame_ = 0;
    double progress_ = 0;
    double custom_speed_ = 1;
    bool playing_ = false;
    bool finished_ = false;
    uint64_t generation_ = 0;  // bumped by every outside change, so a signal handler's change wins
};
