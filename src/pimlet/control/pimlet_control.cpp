/*
 * Input state of a pimlet, changed only through the timeline or a restored snapshot. A call such
 * as start_sprint() first passes applying(): outside event application it is just recorded under
 * its method name. When the timeline applies the event, event_methods() leads from that name back
 * to the same method, which now changes the state and emits its signal. The names passed to
 * applying() must therefore equal the keys of the table.
 */
#include "pimlet/control/pimlet_control.h"

#include "network/timeline.h"
#include "pimlet/pimlet_owner.h"
#include "utils/input_actions.h"

// True means act now, false means the call was only recorded. Pressing sprint pushes
// "start_sprint" and leaves the flag false; when the timeline applies that event, the same method
// gets true here and sets it. Without a pimlet there is no id to file the event under, so the call
// is dropped.
bool Pimlet_control::applying(const char* method, const Variant& argument) {
    Timeline& line = timeline();
    if (line.is_applying_events()) return true;
    if (pimlet) line.push_event(pimlet->pimlet_id(), method, argument);
    return false;
}

void Pimlet_control::use_player_prefix(int player_index) {
    // Index 0 keeps the action names as they are. Other indexes rewrite them in place from their
    // current values, so a second call would start from names already changed.
    if (player_index == 0) return;
    for (std::string* action :
         {&move_left, &move_right, &move_up, &move_down, &kaction1, &kaction2, &ksprint, &kobjectives})
        *action = input_actions::for_player(player_index, *action);
}

void Pimlet_control::change_flag(bool& flag, bool on, const char* method, Signal<>& signal,
                                 bool signal_first) {
    // applying() has to run before the comparison: a call is recorded even when the flag already
    // matches, because the flag may differ by the time the event is applied. The comparison then
    // keeps an event applied twice from signalling twice.
    if (!applying(method) || flag == on) return;
    // The actions signal first, so that an interaction still sees the flag as it was.
    if (signal_first) signal.emit();
    flag = on;
    if (!signal_first) signal.emit();
}

void Pimlet_control::change_direction(Vector2& stored, Vector2 direction, const char* method,
                                      Signal<>& signal) {
    // Same order as in change_flag(): record first, compare only when applying.
    if (!applying(method, direction) || stored == direction) return;
    stored = direction;
    signal.emit();
}

void Pimlet_control::start_action1() {
    change_flag(action1, true, "start_action1", action1_started, true);
}
void Pimlet_control::stop_action1() {
    change_flag(action1, false, "stop_action1", action1_stopped, true);
}
void Pimlet_control::start_action2() {
    change_flag(action2, true, "start_action2", action2_started, true);
}
void Pimlet_control::stop_action2() {
    change_flag(action2, false, "stop_action2", action2_stopped, true);
}
void Pimlet_control::start_sprint() {
    change_flag(sprint, true, "start_sprint", sprint_started, false);
}
void Pimlet_control::stop_sprint() {
    change_flag(sprint, false, "stop_sprint", sprint_stopped, false);
}

void Pimlet_control::set_walking_direction(Vector2 direction) {
    change_direction(walking_direction, direction, "set_walking_direction", walking_direction_changed);
}

void Pimlet_control::set_action_direction(Vector2 direction) {
    change_direction(action_direction, direction, "set_action_direction", action_direction_changed);
}

void Pimlet_control::set_directions(Vector2 direction) {
    set_walking_direction(direction);
    // A zero direction stops the walk but keeps the last aim: after (1, 0) and then (0, 0),
    // walking_direction is (0, 0) and action_direction still (1, 0). Each setter records its own
    // event.
    if (direction != Vector2{}) set_action_direction(direction);
}

Array Pimlet_control::save_snapshot() const {
    // The order must match the slot constants that restore_snapshot() indexes with.
    return {action1, action2, sprint, walking_direction, action_direction};
}

void Pimlet_control::restore_snapshot(const Array& snapshot) {
    // A snapshot that is too short is ignored whole, so the state is never half restored.
    if (snapshot.size() < SIZE) return;
    // Assigned directly, not through the methods above: restoring neither records events nor emits
    // signals, so listeners are not told of the change.
    action1 = snapshot[ACTION1].as_bool();
    action2 = snapshot[ACTION2].as_bool();
    sprint = snapshot[SPRINT].as_bool();
    walking_direction = snapshot[WALKING_DIR].as_vector2();
    action_direction = snapshot[ACTION_DIR].as_vector2();
}

namespace {

using Control_call = void (Pimlet_control::*)();
using Direction_call = void (Pimlet_control::*)(Vector2);

std::pair<const std::string, Event_method> flag_event(std::string name, Control_call call) {
    return {std::move(name), [call](Event_target& target, const Variant&) {
                if (auto* control = dynamic_cast<Pimlet_control*>(&target)) (control->*call)();
            }};
}

std::pair<const std::string, Event_method> direction_event(std::string name, Direction_call call) {
    // The setters take a Vector2 while events carry a Variant, so the argument is unpacked here;
    // one of any other type drops the event.
    return {std::move(name), [call](Event_target& target, const Variant& argument) {
                auto* control = dynamic_cast<Pimlet_control*>(&target);
                if (control && argument.is_vector2()) (control->*call)(argument.as_vector2());
            }};
}

}  // namespace

const Event_table& Pimlet_control::event_methods() const {
    // Built once and shared by all controls, so the entries hold no control of their own and act
    // on the target they are given.
    static const Event_table table = {
        flag_event("start_action1", &Pimlet_control::start_action1),
        flag_event("stop_action1", &Pimlet_control::stop_action1),
        flag_event("start_action2", &Pimlet_control::start_action2),
        flag_event("stop_action2", &Pimlet_control::stop_action2),
        flag_event("start_sprint", &Pimlet_control::start_sprint),
        flag_event("stop_sprint", &Pimlet_control::stop_sprint),
        direction_event("set_walking_direction", &Pimlet_control::set_walking_direction),
        direction_event("set_action_direction", &Pimlet_control::set_action_direction),
        // Virtual: whatever control the pimlet has takes them, most as no-ops.
        flag_event("activate_endgame", &Pimlet_control::activate_endgame),
        flag_event("end_endgame", &Pimlet_control::end_endgame),
        flag_event("enter_school", &Pimlet_control::enter_school),
        // The host's own changes of the pimlet, which guests can never push.
        {"add_fun",
         [](Event_target& target, const Variant& argument) {
             // Passes the argument straight to the pimlet without going through applying(); a
             // control that has no pimlet ignores the event.
             auto* control = dynamic_cast<Pimlet_control*>(&target);
             if (control && control->pimlet) control->pimlet->apply_fun_event(argument);
         }},
        {"add_time_close_to_teacher",
         [](Event_target& target, const Variant& argument) {
             auto* control = dynamic_cast<Pimlet_control*>(&target);
             if (control && control->pimlet) control->pimlet->apply_time_close_to_teacher_event(argument);
         }},
    };
    return table;
}
