/*
 * Turns the local player's keys, mouse and sticks into control calls. While in the tree it listens
 * to the input's events; on_input matches each one against this player's action names and starts
 * or stops an action. A movement event only prompts a fresh reading of the whole move vector.
 */
#include "pimlet/control/pimlet_control_player.h"

#include "app.h"
#include "engine/input/input.h"
#include "pimlet/pimlet_owner.h"
#include "utils/debug.h"
#include "utils/utils.h"

Pimlet_control_player::Pimlet_control_player(int player_index) : player_index_(player_index) {
    use_player_prefix(player_index);
}

void Pimlet_control_player::enter_tree() {
    // Kept so that exit_tree disconnects from the very input it connected to.
    input_ = &App::current().input();
    connection_ =
        input_->event_received.connect(*this, [this](const Input_event& event) { on_input(event); });
    // Keys already held when the control changes keep moving the pimlet.
    if (!debug().local_test) set_directions(move_vector());
}

void Pimlet_control_player::exit_tree() {
    if (input_) input_->event_received.disconnect(connection_);
    input_ = nullptr;
}

Vector2 Pimlet_control_player::move_vector() const {
    const Input& input = input_ ? *input_ : App::current().input();
    Vector2 vector{input.get_axis(move_left, move_right), input.get_axis(move_up, move_down)};
    // Two keys give (1, 1), of length 1.41, cut to (0.71, 0.71) so that diagonals are no faster.
    if (vector.length() > 1) vector = vector.normalized();
    // Normalised: how far a stick leans is not kept.
    return Utils::screen2world_vector(vector);
}

// Three answers: pressed, released, or nothing when the event does not concern the action. The
// first binding that matches decides.
std::optional<bool> Pimlet_control_player::action_change(const std::string& action,
                                                         const Input_event& event) const {
    const Input_map::Action* bound = App::current().input().map.find(action);
    if (!bound) return std::nullopt;
    for (const Input_event& binding : bound->events) {
        if (binding.binds(event)) return binding.strength(event, bound->deadzone) > 0;
    }
    return std::nullopt;
}

bool Pimlet_control_player::is_move_event(const Input_event& event) const {
    for (const std::string* action : {&move_left, &move_right, &move_up, &move_down}) {
        if (action_change(*action, event)) return true;
    }
    return false;
}

void Pimlet_control_player::on_input(const Input_event& event) {
    const auto pressed = [&](const std::string& action) {
        const std::optional<bool> change = action_change(action, event);
        // Echoes are dropped, so a key held down starts its action once.
        return change && *change && !event.echo;
    };
    const auto released = [&](const std::string& action) {
        const std::optional<bool> change = action_change(action, event);
        return change && !*change;
    };
    if (pressed(kaction1)) {
        if (event.kind == Input_kind::MOUSE_BUTTON && pimlet) {
            // The pointer's direction is on screen, like a stick's: the playground's frame is squashed.
            const Vector2 from = pimlet->pimlet_position() - Vector2{0, AIM_HEIGHT};
            const Vector2 aim = (pimlet->world_mouse_position() - from).normalized();
            // Set before the action starts, so that it starts with the new aim.
            set_action_direction(Utils::screen2world_vector(aim));
        }
        start_action1();
    } else if (released(kaction1)) {
        stop_action1();
    } else if (pressed(kaction2)) {
        start_action2();
    } else if (released(kaction2)) {
        stop_action2();
    } else if (pressed(ksprint)) {
        start_sprint();
    } else if (released(ksprint)) {
        stop_sprint();
    } else if (!event.echo && is_move_event(event)) {
        // Reads all four actions, not just this event: letting go of left with up still held
        // leaves the pimlet walking up.
        set_directions(move_vector());
    }
}
