/*
 * Turns input events into a set of held sources per action and answers queries from it. apply
 * passes each matching binding to set_held, which stamps the frame and tick when the set stops or
 * starts being empty. Begin and end calls must be paired, because both stamps and queries depend
 * on whether a frame or tick is open.
 */
#include "engine/input/action_states.h"

#include <algorithm>

void Action_states::apply(const Input_map& map, const Input_event& event) {
    if (event.echo) return;
    for (const auto& action : map.actions()) {
        for (const auto& binding : action.events) {
            if (!binding.binds(event)) continue;
            // The direction keeps the two halves of one axis apart, so an action bound to both
            // does not lose one when the other is released.
            const Source source{event.kind, event.device, event.code,
                                event.kind == Input_kind::PAD_AXIS ? binding.direction() : 0};
            set_held(states_[action.name], source, binding.strength(event, action.deadzone));
        }
    }
}

void Action_states::set_held(State& state, const Source& source, double strength) {
    const bool was_pressed = !state.held.empty();
    if (strength > 0) {
        state.held[source] = strength;
    } else {
        state.held.erase(source);
    }
    const bool pressed = !state.held.empty();
    // Only the first source to go down counts as a press; a second key for the same action adds no
    // new stamp.
    if (pressed && !was_pressed) {
        state.pressed_frame = stamp_frame();
        // Between ticks this is the coming one: a press after tick 7 has ended is stamped 8.
        state.pressed_tick = stamp_tick();
        state.ever_pressed = true;
    } else if (!pressed && was_pressed) {
        state.released_frame = stamp_frame();
        state.released_tick = stamp_tick();
        state.ever_released = true;
    }
}

void Action_states::begin_frame() {
    ++frame_;
    in_frame_ = true;
}

void Action_states::begin_physics_tick() {
    ++tick_;
    in_physics_tick_ = true;
}

const Action_states::State* Action_states::find(std::string_view action) const {
    auto it = states_.find(action);
    return it == states_.end() ? nullptr : &it->second;
}

bool Action_states::is_pressed(std::string_view action) const {
    const State* state = find(action);
    return state && !state->held.empty();
}

double Action_states::strength(std::string_view action) const {
    const State* state = find(action);
    if (!state) return 0;
    double strongest = 0;
    // Sources do not add up; the strongest one wins.
    for (const auto& [source, strength] : state->held)
        strongest = std::max(strongest, strength);
    return strongest;
}

bool Action_states::is_just_pressed(std::string_view action) const {
    const State* state = find(action);
    if (!state || !state->ever_pressed) return false;
    return in_physics_tick_ ? state->pressed_tick == tick_ : state->pressed_frame == stamp_frame();
}

bool Action_states::is_just_released(std::string_view action) const {
    const State* state = find(action);
    if (!state || !state->ever_released) return false;
    return in_physics_tick_ ? state->released_tick == tick_ : state->released_frame == stamp_frame();
}
