#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "ground_objects/animated_equipment.h"
#include "ground_objects/pumping.h"
#include "utils/precision_2d_buffer.h"
#include "utils/utils_animation.h"

class Animation;
class AnimationPlayer;
class Node2D;
class Pimlet_sprites;
class Sprite2D;
class Success_bar;

// A bar on a support with a seat at each end. Both riders pump one shared motion, pressing up and down
// in opposition in time with the bar; the bar swings by the mean of what they achieve, and rests on the
// side of whoever rides alone.
class See_saw : public Animated_equipment {
  public:
    enum Snap { PIMLET_L, PIMLET_R, AMPLITUDE, EQUILIBRIUM, BUFFER_L, BUFFER_R, POSITION, POS, SIZE };

    static constexpr const char* KEY = "See_saw";
    static constexpr double K = 0.85;
    static constexpr double ACCELERATION = 4;
    static constexpr double EQUIL_ACCEL = 8;
    // Where a rider sits above its tire, and where it lands below its seat when it leaves.
    static constexpr Vector2 SEAT_OFFSET{0, -50};
    static constexpr Vector2 LEAVE_OFFSET{0, 125};
    // The nine sections of each rider's rig that the motion moves.
    static constexpr const char* SECTIONS[] = {
        "Torso/Head:rotation",   "Leg_L:position",        "Leg_L:rotation",
        "Leg_L/Foot_L:position", "Leg_L/Foot_L:rotation", "Leg_R:position",
        "Leg_R:rotation",        "Leg_R/Foot_R:position", "Leg_R/Foot_R:rotation"};

    See_saw();

    Sprite2D* seat_l = nullptr;
    Sprite2D* seat_r = nullptr;
    Pimlet* pimlet_l = nullptr;
    Pimlet* pimlet_r = nullptr;
    std::shared_ptr<Pimlet_sprites> sprites_l;
    std::shared_ptr<Pimlet_sprites> sprites_r;
    std::shared_ptr<Animation> animation;
    double equilibrium = 0;
    Pumping::Position pos = Pumping::DESCENT;
    Precision_2d_buffer buffer_l;
    Precision_2d_buffer buffer_r;
    double amplitude = 0;
    std::map<std::string, Animation_track_values, std::less<>> tracks;
    bool left_locked = false;
    bool right_locked = false;
    Signal<> left_has_detached;
    Signal<> right_has_detached;

    // ---- Ground_object ----

    bool is_pimlet_on(const Pimlet& pimlet) const override {
        return pimlet_l == &pimlet || pimlet_r == &pimlet;
    }
    bool available() const override { return !pimlet_l || !pimlet_r; }
    std::string object_id() const override { return KEY; }
    std::string get_state(const Pimlet&) const override { return KEY; }
    // Takes the nearer free seat (the right one on a tie); nothing for a pimlet already on.
    Task<> attach(Pimlet& pimlet) override;
    void detach(Pimlet& pimlet) override;
    int area_id(const Area2d& area) const override;
    std::vector<Pimlet*> slapped_pimlet(int area) const override;
    void init_states(Pimlet& pimlet) override;

    // ---- Mounting ----

    // Takes that seat; during a restore, waits for the present rider's restore to free it.
    Task<> attach_to(Pimlet& pimlet, bool use_left);
    // The place is whether the seat is the left one.
    Task<> attach_to_place(Pimlet& pimlet, Variant place) override;
    Variant place_of(const Pimlet& pimlet) const override;
    // Whether the pimlet rides the left seat; false for the right one or none.
    bool rides_left(const Pimlet& pimlet) const { return pimlet_l == &pimlet; }
    void check_unlock() override;

    // ---- Presentation ----

    void animate_enter(Pimlet& pimlet) override;
    void animate_exit(Pimlet& pimlet, const Variant& place) override;
    void update_hud() override;

    // ---- The motion ----

    // Whether a bot on that seat should press up now.
    bool should_go_up(const Pimlet& pimlet) const;
    void set_amplitude();
    void start_ascent() override;
    void start_descent() override;
    // Where the bar rests: 0.5 with both seats ridden, 1 with the right one alone, else 0.
    static double equilibrium_target(bool left_ridden, bool right_ridden);
    // A track's resting value at that equilibrium, as a blend of its two scene values.
    static Variant neutral(const Variant& first, const Variant& second, double equilibrium);
    // The axis a rider pumps along: up on the left seat, down on the right one.
    static double axis(Vector2 walking_direction, bool use_left);

    // ---- Timeline ----

    Array save_snapshot() override;
    void restore_snapshot(const Array& snapshot) override;

    void ready() override;

  protected:
    void step(double delta) override;
    double motion_amplitude() const override { return amplitude; }

  private:
    double seat_target(Pimlet* rider, bool use_left, Precision_2d_buffer& buffer);
    Node2D& tire(bool use_left) const;
    Success_bar* success_bar(bool use_left) const;
    void show_arrows(bool use_left, bool up);
    void hide_arrows(bool use_left);
    void show_rider_sprites(bool use_left, bool on);
    std::string riders() const;
};

// The scene "ground_objects/see_saw/see_saw".
std::unique_ptr<Node> make_see_saw_scene();
