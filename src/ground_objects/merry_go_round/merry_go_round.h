#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "ground_objects/animated_equipment.h"
#include "utils/precision_2d_buffer.h"

class Animation;
class AnimationPlayer;
class Node2D;
class Pimlet_sprites;
class Success_bar;

// A round tray that turns, with four holders a quarter turn apart. A pimlet at a holder rides it or,
// walking, pushes it; pushers in time speed it up, riders make it heavier and get the fun.
class Merry_go_round : public Animated_equipment {
  public:
    enum Snap { SPEED, BUFFERS, POSITION, PIMLETS, SIZE };

    static constexpr const char* KEY = "Merry_go_round";
    static constexpr const char* RIDING = "Merry_go_round_on";
    static constexpr const char* PUSHING = "Merry_go_round_running";
    static constexpr int HOLDERS = 4;
    static constexpr double PI = 3.14159265358979323846;
    // A walking direction within 60 degrees of the turn's pushes it.
    static constexpr double PUSH_COSINE = 0.5;
    static constexpr Vector2 ARROW_OFFSET{150, -100};

    Merry_go_round();

    std::array<Node2D*, HOLDERS> holders{};
    std::array<Pimlet*, HOLDERS> pimlets{};
    std::array<bool, HOLDERS> pimlet_running{};
    std::array<Node2D*, HOLDERS> surrogates{};
    std::array<std::shared_ptr<Pimlet_sprites>, HOLDERS> sprites;
    double speed = 0;  // turns per second
    std::array<Precision_2d_buffer, HOLDERS> buffers;
    std::array<bool, HOLDERS> locked{};
    Signal<> has_detached;
    std::shared_ptr<Animation> animation;

    // ---- Ground_object ----

    bool is_pimlet_on(const Pimlet& pimlet) const override { return get_pimlet_index(pimlet) >= 0; }
    bool available() const override { return number_of_pimlets() < HOLDERS; }
    std::string object_id() const override { return KEY; }
    // A walking pimlet starts pushing, a standing one sits.
    std::string get_state(const Pimlet& pimlet) const override;
    // The free holder nearest to the pimlet; it pushes when it mounts in the pushing state.
    Task<> attach(Pimlet& pimlet) override;
    void detach(Pimlet& pimlet) override;
    // All four at once, and only when the four holders are taken.
    std::vector<Pimlet*> slapped_pimlet(int area) const override;
    void init_states(Pimlet& pimlet) override;

    // ---- Holders ----

    // During a restore, waits until a detach of that holder has freed it.
    Task<> attach_to(Pimlet& pimlet, int index, bool running);
    // The place is the holder index; the mode follows the pimlet's state.
    Task<> attach_to_place(Pimlet& pimlet, Variant place) override;
    Variant place_of(const Pimlet& pimlet) const override;
    int get_pimlet_index(const Pimlet& pimlet) const;
    int number_of_pimlets() const;
    void check_unlock() override;

    // ---- The turn ----

    double max_speed() const;
    double get_acceleration() const;
    double get_target_speed();
    // The pusher's share of the last samples in time with the turn, against its precision; records one.
    double get_success_rate(int index);
    double get_speed() const { return speed; }
    void set_speed(double value);
    // The tray's rotation: what the holders' directions are measured from.
    double tray_angle() const;
    // The unit direction a pusher at that holder must walk.
    Vector2 expected_pimlet_direction(int index) const;
    Vector2 expected_pimlet_direction(const Pimlet& pimlet) const;

    // The quarter steps that the animation calls as the tray turns: who is drawn in front.
    void first_quarter() { quarter_step(0); }
    void second_quarter() { quarter_step(1); }
    void third_quarter() { quarter_step(2); }
    void fourth_quarter() { quarter_step(3); }

    // ---- Presentation ----

    void animate_enter(Pimlet& pimlet) override;
    void animate_exit(Pimlet& pimlet, const Variant& place) override;

    // ---- Timeline ----

    Array save_snapshot() override;
    // Puts back speed, position and records; a holder table that differs from the stored one is repaired
    // by freeing every holder that changes first, then seating the stored pimlets.
    void restore_snapshot(const Array& snapshot) override;

    void ready() override;
    bool call_method(std::string_view name, const Array& args) override;

  protected:
    void step(double delta) override;

  private:
    void update_rider(int index);
    void update_pusher(int index);
    void follow_bobbing(int index, double hip_height);
    void quarter_step(int step);
    double holder_angle(int index) const;
    Node2D& holder_child(int index, const char* name) const;
    Success_bar* success_bar() const;
    void set_slap_zone(bool on);
};

// The scene "ground_objects/merry_go_round/merry_go_round".
std::unique_ptr<Node> make_merry_go_round_scene();
