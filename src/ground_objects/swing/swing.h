#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "ground_objects/ground_object.h"
#include "ground_objects/pumping.h"
#include "utils/precision_2d_buffer.h"
#include "utils/utils_animation.h"

class AnimationPlayer;
class Node2D;
class Pimlet_sprites;
class Sound_player_2d;
class Success_bar;

// A double swing: two seats, left and right, under one frame, each ridden, pumped and swinging on its
// own. The rider pumps with left and right in time with the seat; a seat swinging past 0.5 knocks
// over whoever stands in its way. Children: "Bar_R" and "Bar_L" (the seats, each a half of the beam),
// "Holder_R" and "Holder_L" (the frame's ends), "Reachable_ground_object".
class Swing : public Ground_object {
  public:
    using Position = Pumping::Position;
    enum Snap {
        PIMLET_L,
        PIMLET_R,
        AMPLITUDE_L,
        AMPLITUDE_R,
        BUFFER_L,
        BUFFER_R,
        POSITION_L,
        POSITION_R,
        POS_L,
        POS_R,
        SIZE
    };

    static constexpr double ACCELERATION = 0.4;
    static constexpr double DECELERATION = 0.8;
    static constexpr double K = 0.9;
    static constexpr Vector2 SEAT_OFFSET{0, -50};
    static constexpr Vector2 LEAVE_OFFSET{150, 75};
    static constexpr double AMPLITUDE_NOISE = 1e-3;  // the debug pair's threshold

    Swing();
    ~Swing() override;

    bool mirror = false;
    Pimlet* pimlet_l = nullptr;
    Pimlet* pimlet_r = nullptr;
    std::shared_ptr<Pimlet_sprites> sprites_l;
    std::shared_ptr<Pimlet_sprites> sprites_r;
    AnimationPlayer* player_l = nullptr;
    AnimationPlayer* player_r = nullptr;
    std::string animation_l;
    std::string animation_r;
    Position pos_l = Pumping::DESCENT;
    Position pos_r = Pumping::DESCENT;
    Precision_2d_buffer buffer_l;
    Precision_2d_buffer buffer_r;
    double amplitude_l = 0;
    double amplitude_r = 0;
    bool left_locked = false;
    bool right_locked = false;
    Signal<> left_has_detached;
    Signal<> right_has_detached;
    // The animation positions and amplitudes when a rewind began (the timeline's debug switch).
    double saved_amplitude_l = 0, saved_amplitude_r = 0, saved_position_l = 0, saved_position_r = 0;

    // ---- Ground_object ----

    bool is_pimlet_on(const Pimlet& pimlet) const override;
    bool available() const override;
    std::string object_id() const override { return "Swing"; }
    std::string get_state(const Pimlet& pimlet) const override;
    // The seat nearer to the pimlet when both are free, the right one on a tie.
    Task<> attach(Pimlet& pimlet) override;
    void detach(Pimlet& pimlet) override;
    int area_id(const Area2d& area) const override;
    std::vector<Pimlet*> slapped_pimlet(int area) const override;
    void init_states(Pimlet& pimlet) override;
    Variant place_of(const Pimlet& pimlet) const override;
    Task<> attach_to_place(Pimlet& pimlet, Variant place) override;
    void animate_enter(Pimlet& pimlet) override;
    void animate_exit(Pimlet& pimlet, const Variant& place) override;
    void check_unlock() override;
    void update_hud() override;

    // ---- Its own ----

    // Takes that seat, waiting during a restore until its present rider has left.
    Task<> attach_to(Pimlet& pimlet, bool use_left);
    void animate_exit(Pimlet& pimlet, bool use_left);
    // The amplitude of the pimlet's seat (the right one's if it rides neither).
    double get_amplitude(const Pimlet& pimlet) const;
    // Whether a bot on the seat should press right now: its seat goes up, the other way when mirrored.
    bool should_go_right(const Pimlet& pimlet) const;
    void set_mirrored();
    double mirror_factor() const { return mirror ? -1 : 1; }
    // The seat's tracks at that amplitude: the zones always, the drawing outside rewinds only.
    void set_swing_amplitude(bool use_left, double amplitude);

    void start_ascent_l();
    void start_descent_l();
    void start_ascent_r();
    void start_descent_r();

    Node2D& bar(bool left) const { return left ? *bar_l_ : *bar_r_; }
    // The ground under the seat's board: its rider stands there, and leaves from there.
    Vector2 seat_ground(bool left) const;
    Area2d& danger_zone(bool left) const { return left ? *danger_l_ : *danger_r_; }
    Success_bar* success_bar(bool left) const;

    // ---- Timeline ----

    Array save_snapshot() override;
    void restore_snapshot(const Array& snapshot) override;
    void rewind_process(double delta) override;
    void physics_process(double delta) override;
    void enter_tree() override;
    bool call_method(std::string_view name, const Array& args) override;

  private:
    // One seat's moving parts, for the code that treats both alike.
    struct Seat {
        Pimlet*& rider;
        Position& pos;
        Precision_2d_buffer& buffer;
        double& amplitude;
        bool& locked;
        Signal<>& detached;
        AnimationPlayer*& player;
        std::shared_ptr<Pimlet_sprites>& sprites;
        Node2D* bar;
    };
    struct Track {
        Animation_track track;
        Variant idle, first, second;
        bool zone;  // moves a danger or slap zone: written in rewinds too
    };

    Seat seat(bool left);
    void set_up();
    void take_tracks(bool left);
    void step(double delta);
    void step_seat(bool left, double delta);
    void set_phase(bool left, Position phase);
    void show_arrows(bool left);
    void show_rider_sprites(bool left, bool on);
    void play_creak(bool left);
    void debug_rewind_started();
    void debug_rewind_ended();

    Node2D* bar_l_ = nullptr;
    Node2D* bar_r_ = nullptr;
    Area2d* danger_l_ = nullptr;
    Area2d* danger_r_ = nullptr;
    std::array<std::vector<Track>, 2> tracks_;  // [0] right, [1] left
    bool set_up_ = false;
};

// The scene "ground_objects/swing/swing".
std::unique_ptr<Node> make_swing_scene();
