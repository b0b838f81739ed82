#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "network/timeline_object.h"

class Pimlet_owner;

// Everything that drives a pimlet goes through its control: three flags and two directions, each
// change first pushed to the timeline and made only when the timeline applies it, so that every
// machine and every re-simulation sees the same inputs. This base is also the inert control.
class Pimlet_control : public Node, public Event_target {
  public:
    enum Snap { ACTION1, ACTION2, SPRINT, WALKING_DIR, ACTION_DIR, SIZE };

    explicit Pimlet_control(std::string name = "Control") : Node(std::move(name)) {}

    Pimlet_owner* pimlet = nullptr;

    std::string move_left = "move_left";
    std::string move_right = "move_right";
    std::string move_up = "move_up";
    std::string move_down = "move_down";
    std::string kaction1 = "action1";
    std::string kaction2 = "action2";
    std::string ksprint = "sprint";
    std::string kobjectives = "objectives";

    bool action1 = false;
    bool action2 = false;
    bool sprint = false;
    Vector2 walking_direction;
    Vector2 action_direction;

    Signal<> action1_started;
    Signal<> action1_stopped;
    Signal<> action2_started;
    Signal<> action2_stopped;
    Signal<> sprint_started;
    Signal<> sprint_stopped;
    Signal<> walking_direction_changed;
    Signal<> action_direction_changed;

    // Outside event application these only push the event; applied, they act on a change only.
    void start_action1();
    void stop_action1();
    void start_action2();
    void stop_action2();
    void start_sprint();
    void stop_sprint();
    void set_walking_direction(Vector2 direction);
    void set_action_direction(Vector2 direction);

    // The walking direction, and the facing too unless it is zero: two events.
    virtual void set_directions(Vector2 direction);

    virtual std::string id() const { return "control"; }
    // Before the control becomes the pimlet's child.
    virtual void init(Pimlet_owner& owner) { pimlet = &owner; }
    // Run by the pimlet after its state's step, in ticks and re-simulated steps alike.
    virtual void physics_step(double delta) { (void)delta; }

    // The end of recess: only a bot has something to do then.
    virtual void activate_endgame() {}
    virtual void end_endgame() {}
    virtual void enter_school() {}

    virtual Array save_snapshot() const;
    // Silent: no signal, so that a restore never makes the pimlet act. Slots past the base's are left.
    virtual void restore_snapshot(const Array& snapshot);

    // The eight inputs and the end-of-recess hooks; nothing else can be reached by an event.
    const Event_table& event_methods() const override;

  protected:
    // False when the call was pushed as an event instead: outside event application nothing changes.
    bool applying(const char* method, const Variant& argument = {});
    // Player 1 or 2 of a split screen reads its own copies of the eight actions; 0 keeps the plain names.
    void use_player_prefix(int player_index);

  private:
    void change_flag(bool& flag, bool on, const char* method, Signal<>& signal, bool signal_first);
    void change_direction(Vector2& stored, Vector2 direction, const char* method, Signal<>& signal);
};
