#pragma once

#include <memory>

#include "engine/core/task.h"
#include "engine/scene/node2d.h"

class AnimatedSprite2D;
class AnimationPlayer;
class Area2d;
class Ground;
class Physics_body2d;
class Sound_player_2d;
class Sprite2D;
class Static_body2d;
class Timer;

// The school building at the top of the playground, in the coordinates of its picture (its top-left
// corner at the origin, the ground line at the bottom): its door, its bell, the wall that stops the
// pimlets, and the game zone that sends the ball back when it escapes.
class School : public Node2D {
  public:
    static constexpr double BELL_SECONDS = 3;
    static constexpr double CHEERS_BEFORE_MUSIC = 2;  // seconds of game time
    static constexpr double WALL_THICKNESS = 100;
    // Heard over the whole field.
    static constexpr double SOUND_RANGE = 12000;

    School();
    ~School() override;

    // Where the target markers come from; the sibling "Ground" when unset.
    Ground* ground = nullptr;

    void ring_bell();
    // At the beginning of the recess the children cheer, and the music starts 2 s later (a wait that stops
    // while the game is paused).
    Task<> open_door(bool beginning);
    void close_door();
    bool is_door_open() const;

    // In the school's coordinates; by default the field in front of it.
    void set_game_zone(Rect2 zone);

    Area2d& game_zone() const { return *game_zone_; }
    Static_body2d& wall() const { return *wall_; }
    AnimatedSprite2D& ding() const { return *ding_; }
    AnimationPlayer& bell_animation() const { return *bell_animation_; }
    Timer& bell_timer() const { return *bell_timer_; }

    void ready() override;

  private:
    void build_bell();
    void build_wall();
    void set_door_open(bool open);
    void end_ring();
    void on_body_exited(Physics_body2d& body);

    Sprite2D* closed_door_ = nullptr;
    Sprite2D* open_door_ = nullptr;
    Sprite2D* bell_ = nullptr;
    AnimatedSprite2D* ding_ = nullptr;
    AnimationPlayer* bell_animation_ = nullptr;
    Sound_player_2d* bell_sound_ = nullptr;
    Timer* bell_timer_ = nullptr;
    Sound_player_2d* cheers_ = nullptr;
    Static_body2d* wall_ = nullptr;
    int door_shape_ = -1;
    Area2d* game_zone_ = nullptr;
};

// The school as the playground scene holds it, under the name "School".
std::unique_ptr<School> make_school();
