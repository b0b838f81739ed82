#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

// Named actions, in the order they were added, each bound to a list of events.
class Input_map {
  public:
    static constexpr double DEFAULT_DEADZONE = 0.5;
    // The interface's own actions: focus movement and accept in menus.
    static constexpr std::string_view UI_UP = "ui_up", UI_DOWN = "ui_down", UI_LEFT = "ui_left",
                                      UI_RIGHT = "ui_right", UI_ACCEPT = "ui_accept";
    static constexpr std::array<std::string_view, 5> BUILT_IN_ACTIONS = {UI_UP, UI_DOWN, UI_LEFT, UI_RIGHT,
                                                                         UI_ACCEPT};
    // The arrow keys and D-pad move the focus, Enter, Space and the pad's "A" accept.
    static Input_map with_built_in_actions();

    struct Action {
        std::string name;
        double deadzone = DEFAULT_DEADZONE;
        std::vector<Input_event> events;
    };

    void add_action(std::string_view name, double deadzone = DEFAULT_DEADZONE);  // kept as is when present
    bool has_action(std::string_view name) const { return find(name) != nullptr; }
    const Action* find(std::string_view name) const;
    const std::vector<Action>& actions() const { return actions_; }

    // Adding to an unknown action does nothing; a binding already there is not added twice.
    void action_add_event(std::string_view name, const Input_event& event);
    void action_erase_event(std::string_view name, const Input_event& event);
    void action_erase_events(std::string_view name);
    // Drops the action's events of which `which` says yes.
    template <class Predicate>
    void action_erase_events_if(std::string_view name, Predicate which);
    const std::vector<Input_event>& action_events(std::string_view name) const;

  private:
    Action* find_mutable(std::string_view name);

    std::vector<Action> actions_;
};

template <class Predicate>
void Input_map::action_erase_events_if(std::string_view name, Predicate which) {
    if (Action* action = find_mutable(name)) std::erase_if(action->events, which);
}
