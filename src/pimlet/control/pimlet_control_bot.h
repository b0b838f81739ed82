#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "ground_objects/equipment_state.h"
#include "pimlet/control/pimlet_control_remote.h"
#include "teacher/teacher.h"
#include "utils/node_ref.h"
#include "utils/prng.h"

class Ground;
class Node2D;
class Pimlet;
class Timer;

// A bot's character: what kinds of target it likes.
enum class Bot_type { NEUTRAL, GROUND, HAND, VIOLENT, PSYCHO };

// A computer player, on the host only. Like every control it only records inputs as events; the guests
// see its pimlet through a remote control that shares its target. It heads for markers, toys,
// equipment and other pimlets, rides and slaps, flees from a chaser and at the bell walks to the line-up.
// Every draw is this machine's own: no other machine runs the bot.
class Pimlet_control_bot : public Pimlet_control_remote, public Riding_bot, public Chase_listener {
  public:
    enum Snap { CHASER = Pimlet_control_remote::SIZE, END_AREA, SIZE };

    static constexpr std::array<PRNG::Proba, 5> BOT_TYPE_PROBA = {PRNG::COMMON, PRNG::COMMON, PRNG::COMMON,
                                                                  PRNG::RARE, PRNG::RARE};
    static constexpr double MARKER_DISTANCE = 100;  // a marker reached
    static constexpr double SLAP_DELAY = 0.3;       // s, for a bot of level 0
    static constexpr double SCHOOL_STEP = 0.1;      // s between two pairs of the line-up going in

    // 0 for a bot; 1 or 2 when it stands in for a player of a split screen.
    explicit Pimlet_control_bot(int player_index = 0);
    ~Pimlet_control_bot() override;

    Bot_type bot_type = Bot_type::NEUTRAL;
    // Each kind as many times as its weight for the type, in the order of the kinds; and the NOTHING and
    // RANDOM entries alone, for a bot holding a toy.
    std::vector<Target_type> target_chances;
    std::vector<Target_type> target_chances_object;
    Timer* target_change_timer = nullptr;
    bool has_reached_end_area = false;

    // The type and level drawn at init; a mode or a test may set them.
    void set_bot_type(Bot_type type);
    double level() const override { return level_; }
    void set_level(double level) { level_ = level; }

    // A pimlet or the teacher; none when it is gone.
    Node2D* chaser() const { return chaser_.get(); }
    // The playground's "Ground" and "Objects", the grandparent's children; null outside a playground.
    Ground* ground() const;
    Node* object_list() const;
    // How many other bots of the pimlet list head for that node.
    int get_target_count(const Node& node) const;

    std::string id() const override;
    void init(Pimlet_owner& owner) override;
    void physics_step(double delta) override { physics_process(delta); }

    // The first target, as the pimlet comes out of the school.
    virtual void start();
    virtual void physics_process(double delta);
    virtual void pick_target(Node* avoid = nullptr);
    // Away from the chaser, towards the marker most directly opposite.
    void pick_chased_target(Node* avoid = nullptr);
    // After the bot's reaction time: the slap, then another target.
    Task<> slap_with_delay();

    void make_chased(Pimlet& chaser);
    void make_unchased(Pimlet& chaser);
    void make_chased(Teacher& teacher) override;
    void make_unchased(Teacher& teacher) override;

    // The bell: after a moment, `activate_endgame`. The other three are events.
    void start_endgame();
    void activate_endgame() override;
    void end_endgame() override;
    void enter_school() override;

    void set_riding_direction(Vector2 direction) override { set_walking_direction(direction); }

    // The remote's seven slots, the chaser's object id (or -1) and `has_reached_end_area`.
    Array save_snapshot() const override;
    // Five slots (a player's) or a bot player: the inputs only. Seven (a remote's): no chaser, no end area.
    void restore_snapshot(const Array& snapshot) override;

  protected:
    // The ball is headed for where it rolls.
    Vector2 target_position(const Node& goal) const override;

    Pimlet* actor() const { return actor_; }
    bool is_riding() const;
    void tap_action1();
    void tap_action2();
    // With a period drawn in [min, max] s.
    void restart_timer(double min, double max);
    void on_target_change_timeout();

  private:
    void chased_by(Node2D& chaser);
    void unchased_by(Node2D& chaser);
    std::vector<Pimlet*> other_pimlets() const;
    Target_type draw_kind() const;
    void choose_pimlet(const std::vector<Node2D*>& candidates);
    void choose_marker(const std::vector<Node2D*>& candidates);
    void choose_object(const std::vector<Node2D*>& candidates);
    void decide();
    Task<> endgame_after_bell();
    Task<> walk_into_school_in_turn();

    Pimlet* actor_ = nullptr;
    double level_ = 0;
    Node_ref<Node2D> chaser_;
};
