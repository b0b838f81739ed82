/*
 * Keeps the named actions and their bindings in a plain vector, searched by name from the front.
 * Lookups go through find, and changes through find_mutable, so an unknown name is ignored or
 * yields an empty result. Bindings are compared with same_binding both when adding and when
 * erasing a single one.
 */
#include "engine/input/input_map.h"

#include <SDL.h>

#include <algorithm>

// Adding may move the stored actions, so pointers from find and references from action_events must
// not be kept across it.
void Input_map::add_action(std::string_view name, double deadzone) {
    if (has_action(name)) return;
    actions_.push_back({.name = std::string(name), .deadzone = deadzone, .events = {}});
}

const Input_map::Action* Input_map::find(std::string_view name) const {
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](const Action& a) { return a.name == name; });
    return it == actions_.end() ? nullptr : &*it;
}

Input_map::Action* Input_map::find_mutable(std::string_view name) {
    // The cast only removes the const added on this line; the map itself is not const here.
    return const_cast<Action*>(std::as_const(*this).find(name));
}

void Input_map::action_add_event(std::string_view name, const Input_event& event) {
    Action* action = find_mutable(name);
    if (!action) return;
    auto& events = action->events;
    if (std::any_of(events.begin(), events.end(),
                    [&](const Input_event& e) { return e.same_binding(event); })) {
        return;
    }
    events.push_back(event);
}

void Input_map::action_erase_event(std::string_view name, const Input_event& event) {
    // The device must match too: erasing a binding for all devices leaves one for device 0.
    action_erase_events_if(name, [&](const Input_event& e) { return e.same_binding(event); });
}

// The action itself stays, with no bindings.
void Input_map::action_erase_events(std::string_view name) {
    action_erase_events_if(name, [](const Input_event&) { return true; });
}

const std::vector<Input_event>& Input_map::action_events(std::string_view name) const {
    // Static, so the reference returned for an unknown action stays valid.
    static const std::vector<Input_event> none;
    const Action* action = find(name);
    return action ? action->events : none;
}

Input_map Input_map::with_built_in_actions() {
    Input_map map;
    // Paired by position with the first four BUILT_IN_ACTIONS: index 2 joins "ui_left" to the left
    // arrow and D-pad left. Reordering either list alone would cross the directions.
    const std::array<std::pair<int, int>, 4> directions = {{{SDLK_UP, Input_event::PAD_DPAD_UP},
                                                            {SDLK_DOWN, Input_event::PAD_DPAD_DOWN},
                                                            {SDLK_LEFT, Input_event::PAD_DPAD_LEFT},
                                                            {SDLK_RIGHT, Input_event::PAD_DPAD_RIGHT}}};
    for (size_t index = 0; index < directions.size(); ++index) {
        const std::string_view name = BUILT_IN_ACTIONS[index];
        map.add_action(name);
        map.action_add_event(name, Input_event::key(directions[index].first));
        map.action_add_event(name, Input_event::pad_button(directions[index].second));
    }
    map.add_action(UI_ACCEPT);
    for (int key : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE})
        map.action_add_event(UI_ACCEPT, Input_event::key(key));
    map.action_add_event(UI_ACCEPT, Input_event::pad_button(Input_event::PAD_A));
    return map;
}
