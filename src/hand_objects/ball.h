#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "hand_objects/hand_object.h"
#include "level/game_zone_listener.h"
#include "pimlet/state/pimlet_state.h"

class Fun_modifier;
class Rigid_body2d;
class Sprite2D;

// The toy that moves by itself: a rolling body on the ground whose drawing rises by a simulated height,
// falls and bounces. Feet push it, a fast one makes a pimlet cry; held, it is dribbled in front of the
// feet and kicked with the first action. Offline games only.
class Ball : public Hand_object, public Game_zone_listener {
  public:
    enum BSnap {
        COLLISIONS,
        POSITION,
        LINEAR_VELOCITY,
        ANGULAR_VELOCITY,
        VELOCITY_Z,
        HEIGHT,
        AVAILABLE,
        SIZE
    };

    static constexpr double GRAVITY = 2000;
    static constexpr double GROUND_ABSORPTION = 0.25;
    static constexpr double AIR_FRICTION = 0.2;
    static constexpr double GROUND_FRICTION = 1.0;
    static constexpr double HELD_DISTANCE = 90;
    static constexpr double PUSH_HEIGHT = 180;
    static constexpr double CRY_HEIGHT = 40;
    static constexpr double CRY_POWER = 2300;
    static constexpr double KICK_IMPULSE = 3500;
    static constexpr double KICK_LIFT = 1000;
    static constexpr double RADIUS = 30;
    static constexpr const char* BALL_COLLISION = "Ball_collision";

    Ball();

    Color color{1, 1, 1, 1};
    std::vector<int> pimlets_touching;
    double velocity_z = 0;

    Rigid_body2d& body() const { return *body_; }
    Sprite2D& shadow() const { return *shadow_; }
    Area2d& touch_area() const { return *touch_area_; }
    Node2D& ball() const { return *ball_; }
    Sprite2D& back() const { return *back_; }

    double height() const;
    void set_height(double h);

    void init(Vector2 at);
    void pimlet_kick();
    void kick(double x, double y, double z);
    void get_kick(Pimlet& pimlet, double delta);
    void get_collisions();
    // Out of the game zone: back on the nearest of these, its motion kept.
    void on_game_zone_exited(const std::vector<Vector2>& target_markers) override;

    std::string object_id() const override { return "Ball"; }
    std::string get_state(const Pimlet& pimlet) const override;
    void init_states(Pimlet& pimlet) override;
    void init_hud_symbol() override;
    Task<> attach(Pimlet& holder) override;
    void detach() override;
    bool available() const override;
    void set_available(bool on) override;

    Array save_snapshot() override;
    void restore_snapshot(const Array& snapshot) override;
    void physics_process(double delta) override;
    void rewind_process(double delta) override { step(delta); }

  private:
    void step(double delta);
    // The ball node, and with it the shadow, touch area and pick-up shape, where the rolling body is.
    void follow_body();
    void place_before(const Pimlet& holder);
    void set_ball_collision(Pimlet& pimlet, bool on);

    Rigid_body2d* body_ = nullptr;
    Sprite2D* shadow_ = nullptr;
    Area2d* touch_area_ = nullptr;
    Node2D* ball_ = nullptr;
    Sprite2D* back_ = nullptr;
};

// A pimlet with the ball, standing ("Ball_idle") or dribbling ("Ball_walk").
class Ball_state : public Pimlet_state {
  public:
    explicit Ball_state(bool walk);

    const bool walk;
    Ball* ball = nullptr;
    std::shared_ptr<Fun_modifier> fun_modifier;
    int64_t enter_time = 0;  // ms of the wall clock

    Variant argument() const override;
    void enter(const Variant& argument) override;
    void enable() override;
    void exit() override;
    Variant physics_step(double delta) override;

  private:
    Task<> hold(Ball& held);
    void set_speed(double delta, bool animate);

    int ball_id_ = -1;
    bool holding_ = false;
    Connection kick_, drop_;
    Task_set attaching_;
};
