/*
 * Runs the teacher's behaviour as states: a physics step turns or moves the teacher, then returns
 * either the name of the next state or an empty Variant. Chase and Scold keep a pimlet's id rather
 * than a pointer and look it up at each use, so one that is gone reads as null. Both stop the
 * teacher's behaviour timer on entry and resume the behaviour on exit, except in the endgame.
 * Chase hands over by calling the teacher's scold once it is close enough.
 */
#include "teacher/teacher_state.h"

#include <cmath>

#include "engine/scene/timer.h"
#include "network/network.h"
#include "network/rewindable_timer.h"
#include "network/timeline.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "teacher/teacher.h"
#include "teacher/teacher_body.h"
#include "utils/utils.h"

namespace {

bool rewinding() {
    return timeline().is_rewinding();
}

// Takes a bare id as well as an array that starts with it: 7 and [7, 1.5] both give 7, and an
// empty array gives an empty Variant.
Variant first_of(const Variant& argument) {
    if (!argument.is_array()) return argument;
    const Array& array = argument.as_array();
    return array.empty() ? Variant() : array[0];
}

// Null when the id has no object and also when the object is not a Pimlet.
Pimlet* registered_pimlet(int id) {
    return dynamic_cast<Pimlet*>(network().object(id));
}

Chase_listener* listener_of(Pimlet* pimlet) {
    return pimlet && pimlet->control_ptr ? dynamic_cast<Chase_listener*>(pimlet->control_ptr) : nullptr;
}

}  // namespace

// The state is tested beside the flag, so a pimlet that is not slappable stays a target while it
// slaps.
bool can_be_chased(const Pimlet& pimlet) {
    return pimlet.status->slappable || pimlet.current_state_id() == "Slap";
}

// ---- Teacher_state ----

void Teacher_state::init(Node& owner) {
    teacher = dynamic_cast<Teacher*>(&owner);
    // Copied once, so the teacher must already have its body when the states are initialised.
    body = teacher ? teacher->body : nullptr;
}

Variant Teacher_state::walk_or_idle() const {
    return teacher->target() ? "Walk" : "Idle";
}

// ---- Idle ----

void Teacher_state_idle::enter(const Variant&) {
    teacher->velocity = {};
}

void Teacher_state_idle::enable() {
    body->play_animation("Idle");
}

Variant Teacher_state_idle::physics_step(double delta) {
    const Vector2 d = teacher->current_direction;
    // From angle 0 a delta of 0.5 gives the direction (cos 0.5, sin 0.5), about (0.88, 0.48). A
    // zero direction counts as angle 0.
    const double angle = std::atan2(d.y, d.x) + ROTATION_SPEED * delta;
    teacher->set_direction({std::cos(angle), std::sin(angle)});
    return {};
}

// ---- Walk ----

void Teacher_state_walk::enable() {
    body->play_animation("Run");
}

Variant Teacher_state_walk::physics_step(double) {
    teacher->set_direction(teacher->target_direction());
    teacher->velocity = Utils::screen2world_velocity(teacher->current_direction, WALKING_SPEED);
    timeline().move_and_slide(*teacher);
    return {};
}

// ---- Chase ----

Pimlet* Teacher_state_chase::chased() const {
    return registered_pimlet(chased_id);
}

void Teacher_state_chase::enter(const Variant& argument) {
    // Without a usable id this becomes -1.
    chased_id = static_cast<int>(first_of(argument).as_int(-1));
    body->animations().speed_scale = 2;
    if (teacher->behavior_change_timer) teacher->behavior_change_timer->stop();
    Pimlet* pimlet = chased();
    // The state is entered even so; the next physics step finds no pimlet and leaves it.
    if (!pimlet) return;
    teacher->set_direction(pimlet->global_position() - teacher->global_position());
    if (Chase_listener* bot = listener_of(pimlet)) bot->make_chased(*teacher);
}

void Teacher_state_chase::enable() {
    body->play_animation("Run");
}

void Teacher_state_chase::exit() {
    // Undoes the stop made in enter.
    if (!teacher->is_endgame) teacher->resume_behavior();
    body->animations().speed_scale = 1;
    if (Chase_listener* bot = listener_of(chased())) bot->make_unchased(*teacher);
}

Variant Teacher_state_chase::physics_step(double) {
    Pimlet* pimlet = chased();
    if (!pimlet || !can_be_chased(*pimlet)) return walk_or_idle();
    const Vector2 towards = pimlet->global_position() - teacher->global_position();
    teacher->set_direction(towards);
    teacher->velocity = Utils::screen2world_velocity(towards, WALKING_SPEED);
    timeline().move_and_slide(*teacher);
    // Measured again after the move, so the teacher's new place decides.
    const double distance = (pimlet->global_position() - teacher->global_position()).length();
    // Decided on the tick before an active frame, the scold lands in that frame's timestamp; a rewind
    // finds it there and must not record it twice.
    if (distance < SCOLD_DISTANCE && timeline().next_active_frame() && !rewinding())
        teacher->scold(chased_id);
    return {};
}

// ---- Scold ----

Variant Teacher_state_scold::argument() const {
    return Array{scolded_id, timer ? timer->get_elapsed_time() : 0.0};
}

// Only the ids are compared: a saved [7, 1.2] still fits a scold of pimlet 7, however much time
// has passed.
bool Teacher_state_scold::is_outdated(const Variant& saved_argument) const {
    return first_of(saved_argument).as_int(-1) != scolded_id;
}

void Teacher_state_scold::enter(const Variant& argument) {
    scolded_id = static_cast<int>(first_of(argument).as_int(-1));
    teacher->velocity = {};
    if (teacher->behavior_change_timer) teacher->behavior_change_timer->stop();
    if (Pimlet* pimlet = registered_pimlet(scolded_id)) {
        const Vector2 at = pimlet->global_position();
        const bool on_left = teacher->global_position().x < at.x;
        // A teacher at x 100 and a pimlet at x 500 put the teacher at 500 - 153 = 347 with "R". At
        // equal x it goes to the right side with "L".
        teacher->set_global_position(at + Vector2{on_left ? -OFFSET.x : OFFSET.x, OFFSET.y});
        body->update_position("D", on_left ? "R" : "L");
    }
    timer = Rewindable_timer::create(DURATION);
    timer->start();
    // Re-entering with [7, 1.2] leaves 1.8 of the 3 seconds; a bare id gets them all.
    if (argument.is_array() && argument.as_array().size() > 1)
        timer->advance(argument.as_array()[1].as_real());
}

void Teacher_state_scold::enable() {
    body->play_animation("Scold");
}

void Teacher_state_scold::exit() {
    if (!teacher->is_endgame) teacher->resume_behavior();
    timer.reset();
}

Variant Teacher_state_scold::physics_step(double) {
    // A missing timer counts as a finished scold.
    if (!timer || timer->is_stopped()) return walk_or_idle();
    return {};
}
