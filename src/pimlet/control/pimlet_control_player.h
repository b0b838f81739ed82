#pragma once

#include <optional>
#include <string>

#include "engine/core/signal.h"
#include "pimlet/control/pimlet_control.h"

class Input;
struct Input_event;

// A player on this machine: the input actions, prefixed "p1_" or "p2_" for the two players of a split
// screen, become the control's events.
class Pimlet_control_player : public Pimlet_control {
  public:
    // Where a mouse-aimed action starts from: about the pimlet's hand, above its feet.
    static constexpr double AIM_HEIGHT = 75;

    // 0 when one player plays here, 1 or 2 in split screen.
    explicit Pimlet_control_player(int player_index = 0);

    int player_index() const { return player_index_; }
    std::string id() const override { return "player"; }

    // The four move actions combined, in the playground's frame: a unit vector or zero.
    Vector2 move_vector() const;
    // Both players of a split screen get every event; each takes its own actions only.
    void on_input(const Input_event& event);

    void enter_tree() override;
    void exit_tree() override;

  private:
    // Pressed (true) or released (false) by the event, or nothing when it is not the action's.
    std::optional<bool> action_change(const std::string& action, const Input_event& event) const;
    bool is_move_event(const Input_event& event) const;

    int player_index_;
    Input* input_ = nullptr;
    Connection connection_;
};
