#pragma once

#include <array>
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
class Pimlet_sprites;
class Success_bar;

// A one-seat rocking toy on a stack of five springs. Its rider pumps by pressing left and right in time
// with the rocking; rocking wide, its danger zone knocks over whoever stands in the way.
class Spring_rider : public Animated_equipment {
  public:
    enum Snap { AMPLITUDE, BUFFER, POSITION, POS, SIZE };

    static constexpr const char* KEY = "Spring_rider";
    static constexpr double K = 0.65;
    static constexpr double ACCELERATION = 4;
    static constexpr double DECELERATION = 1;
    // The seat designs, as the sheet position of the seat's back.
    static constexpr std::array<Vector2, 4> POSSIBLE_SKINS = {
        {{400, 500}, {800, 500}, {1200, 500}, {400, 700}}};
    static constexpr Vector2 SEAT_OFFSET{0, -50};
    static constexpr Vector2 LEAVE_OFFSET{150, 75};  // x turns with the mirror
    static constexpr double DEG = 3.14159265358979323846 / 180;
    static constexpr double TILT = 10 * DEG;     // of each spring and of the seat, either way
    static constexpr double DANGER_REACH = 150;  // the zone's slide either way
    // The five springs and the seat, from the ground up.
    static constexpr std::array<const char*, 6> ROCKING = {
        "Support/Spring1",
        "Support/Spring1/Spring2",
        "Support/Spring1/Spring2/Spring3",
        "Support/Spring1/Spring2/Spring3/Spring4",
        "Support/Spring1/Spring2/Spring3/Spring4/Spring5",
        "Support/Spring1/Spring2/Spring3/Spring4/Spring5/Seat"};

    Spring_rider();

    bool mirror = false;
    Pimlet* pimlet = nullptr;
    std::shared_ptr<Pimlet_sprites> sprites;
    std::shared_ptr<Animation> animation;
    Pumping::Position pos = Pumping::DESCENT;
    Precision_2d_buffer buffer;
    double amplitude = 0;
    bool locked = false;
    std::map<std::string, Animation_track, std::less<>> tracks;
    Signal<> has_detached;

    // ---- Ground_object ----

    bool is_pimlet_on(const Pimlet& rider) const override { return pimlet == &rider; }
    bool available() const override { return pimlet == nullptr; }
    std::string object_id() const override { return KEY; }
    std::string get_state(const Pimlet&) const override { return KEY; }
    // Takes the seat; during a restore, waits for the present rider's restore to free it.
    Task<> attach(Pimlet& rider) override;
    void detach(Pimlet& rider) override;
    // Any of its slap areas reaches the rider.
    std::vector<Pimlet*> slapped_pimlet(int area) const override;
    void init_states(Pimlet& rider) override;
    void check_unlock() override;

    // ---- Looks ----

    void init(bool mirrored, Color color, Vector2 seat_design);
    void set_mirrored();
    double mirror_factor() const { return mirror ? -1 : 1; }
    void animate_enter(Pimlet& rider) override;
    void animate_exit(Pimlet& rider, const Variant& place = {}) override;
    void update_hud() override;

    // ---- The motion ----

    // Whether a bot riding it should press right now.
    bool should_go_right(const Pimlet& rider) const;
    void update_amplitude();
    void start_ascent() override;
    void start_descent() override;

    // The pimlet its danger zone would knock over now, -1 for none.
    int hitable_pimlet_id() const;

    // ---- Timeline ----

    Array save_snapshot() override;
    void restore_snapshot(const Array& snapshot) override;

    void ready() override;

  protected:
    void step(double delta) override;
    double motion_amplitude() const override { return amplitude; }

  private:
    Success_bar* success_bar() const;
    Node2D& seat() const;
    void show_arrow(bool right);
    void hide_arrows();
    void show_rider_sprites(bool on);
};

// The scene "ground_objects/spring_rider/spring_rider".
std::unique_ptr<Node> make_spring_rider_scene();
