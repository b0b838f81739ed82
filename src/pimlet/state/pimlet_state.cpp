/*
 * Runs the basic states of a pimlet: idle, walk, slap, cry and sleep. Each physics_step returns an
 * empty value to stay, or names the state to go to. enter sets up what the simulation depends on,
 * while enable mostly holds animation and sound. Slap and cry save their elapsed time through
 * argument, and enter advances a new timer by it, so a restored state ends when the first one
 * would have. Idle and walk listen for the interact action between enter and exit.
 */
#include "pimlet/state/pimlet_state.h"

#include <cmath>

#include "app.h"
#include "engine/scene/sprite2d.h"
#include "hand_objects/hand_object.h"
#include "network/rewindable_timer.h"
#include "network/timeline.h"
#include "pimlet/body_effects.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/control/pimlet_control_puppet.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_config.h"
#include "pimlet/pimlet_sprites.h"
#include "pimlet/pimlet_status.h"
#include "utils/utils.h"

namespace {

bool rewinding() {
    return timeline().is_rewinding();
}

void play_random_sound(Sound_player_2d& player, const std::vector<std::string>& bank) {
    // An empty bank has no valid index: the range below would run from 0 to -1.
    if (bank.empty()) return;
    const auto index = App::current().local_random().randi_range(0, static_cast<int64_t>(bank.size()) - 1);
    player.set_sound(bank[static_cast<size_t>(index)]);
    player.play();
}

// A bare value, or the first element of an array of that form.
Variant first_of(const Variant& argument) {
    // Slap and cry can be entered with a bare outcome or reason, or with the array their argument
    // method saves; both forms pass through here.
    if (!argument.is_array()) return argument;
    const Array& array = argument.as_array();
    return array.empty() ? Variant() : array[0];
}

// Only the saved array form has an elapsed time, in seconds at index 1. A fresh entry gives 0 and
// the timer runs in full.
double elapsed_of(const Variant& argument) {
    if (!argument.is_array() || argument.as_array().size() < 2) return 0;
    return argument.as_array()[1].as_real();
}

}  // namespace

// ---- Pimlet_state ----

void Pimlet_state::init(Node& owner) {
    // With an owner of another type both pointers stay null, and the states use them unchecked, so
    // they belong on a Pimlet only.
    pimlet = dynamic_cast<Pimlet*>(&owner);
    body = pimlet ? &pimlet->base_body() : nullptr;
}

void Pimlet_state::connect_interact() {
    // Dropping the old connection first keeps a repeated call from leaving two, which would
    // interact twice on one press.
    disconnect_interact();
    interact_ = pimlet->control().action1_started.connect(*this, [this] { pimlet->interact(); });
    interact_connected_ = true;
}

void Pimlet_state::disconnect_interact() {
    if (!interact_connected_) return;
    pimlet->control().action1_started.disconnect(interact_);
    interact_connected_ = false;
}

Variant Pimlet_state::next_after_timer() const {
    // The answer has two forms: an array of state name and toy id when a toy is held, else a bare
    // state name.
    if (Hand_object* toy = pimlet->held_object()) return Array{toy->get_state(*pimlet), toy->id};
    return pimlet->walking_direction_is_zero() ? "Idle" : "Walk";
}

// ---- Idle ----

void Pimlet_state_idle::enter(const Variant&) {
    pimlet->status->slappable = true;
    connect_interact();
}

void Pimlet_state_idle::enable() {
    body->play_animation("Idle");
}

void Pimlet_state_idle::exit() {
    disconnect_interact();
}

Variant Pimlet_state_idle::physics_step(double) {
    pimlet->velocity = pimlet->control().walking_direction;
    // Walk leaves on the opposite test against the same threshold, so one direction can never send
    // the pimlet back and forth between the two.
    if (pimlet->velocity.length() >= Pimlet::APPROX_ZERO) return "Walk";
    return {};
}

// ---- Walk ----

void Pimlet_state_walk::update_speed(Pimlet& pimlet, bool animate, bool walking_only) {
    // walking_only turns sprinting off in the status but forces WALKING only in the local mode
    // below. The status is not marked exhausted, so a slow toy does not block the next sprint.
    Pimlet_status::Speed mode = pimlet.status->set_sprinting(pimlet.control().sprint && !walking_only);
    if (walking_only) mode = Pimlet_status::Speed::WALKING;
    double speed = RUNNING_SPEED;
    const char* animation = "Run";
    if (mode == Pimlet_status::Speed::WALKING) {
        speed = WALKING_SPEED;
        animation = "Walk";
    } else if (mode == Pimlet_status::Speed::SPRINTING) {
        speed = SPRINTING_SPEED;
        animation = "Sprint";
    }
    if (animate && !rewinding()) pimlet.body->play_animation(animation);
    // velocity comes in as a screen direction and leaves as a world velocity. Callers must set it
    // from the walking direction before each call, or the converted result would be converted
    // again.
    pimlet.velocity = Utils::screen2world_velocity(pimlet.velocity, speed);
}

void Pimlet_state_walk::enter(const Variant&) {
    pimlet->status->slappable = true;
    pimlet->velocity = pimlet->control().walking_direction;
    update_speed(*pimlet, true);
    connect_interact();
}

void Pimlet_state_walk::exit() {
    // A sprint ends with the walk.
    pimlet->status->set_sprinting(false);
    disconnect_interact();
}

Variant Pimlet_state_walk::physics_step(double) {
    pimlet->velocity = pimlet->control().walking_direction;
    // Tested before update_speed, while velocity is still the raw direction rather than a speed in
    // the hundreds.
    if (pimlet->velocity.length() < Pimlet::APPROX_ZERO) return "Idle";
    update_speed(*pimlet, true);
    if (!rewinding()) {
        const Vector2 v = pimlet->velocity;
        // velocity is in world space by now, hence the conversion back to a screen angle for the
        // body.
        body->update_position_from_angle(Utils::world2screen_angle(std::atan2(v.y, v.x)));
    }
    // A preview turns and walks on the spot.
    if (!dynamic_cast<Pimlet_control_puppet*>(&pimlet->control())) timeline().move_and_slide(*pimlet);
    return {};
}

// ---- Slap ----

Variant Pimlet_state_slap::argument() const {
    return Array{slap_success, timer ? timer->get_elapsed_time() : 0.0, init_velocity};
}

bool Pimlet_state_slap::is_outdated(const Variant& saved_argument) const {
    // Only the outcome is compared; a difference in elapsed time or entry velocity alone does not
    // make the state outdated.
    return first_of(saved_argument).as_bool() != slap_success;
}

void Pimlet_state_slap::enter(const Variant& argument) {
    slap_success = first_of(argument).as_bool();
    pimlet->status->slappable = false;
    const bool restored = argument.is_array() && argument.as_array().size() > 2;
    // The saved velocity matters because physics_step keeps overwriting the pimlet's own, so
    // reading that mid-slap would restart the glide from an already scaled speed.
    init_velocity = restored ? argument.as_array()[2].as_vector2() : pimlet->velocity;
    timer = Rewindable_timer::create(slap_success ? HIT_SECONDS : MISS_SECONDS);
    timer->start();
    // For example, [true, 0.1, v] makes a 0.25 s timer with 0.15 s left.
    timer->advance(elapsed_of(argument));
}

void Pimlet_state_slap::enable() {
    body->play_animation("Slap");
    const Vector2 aim = pimlet->control().action_direction;
    body->update_position_from_angle(Utils::world2screen_angle(std::atan2(aim.y, aim.x)));
    // A hit sounds from the victim's cry.
    if (!slap_success) play_random_sound(body->slap_sound(), pimlet_config().SWING_SOUNDS);
}

void Pimlet_state_slap::exit() {
    // The slap pose changed the eyes.
    body->update_mood(body->current_mood);
}

Variant Pimlet_state_slap::physics_step(double) {
    if (timer->is_stopped()) {
        // Cleared so that the glide does not carry over into the next state.
        pimlet->velocity = {};
        return next_after_timer();
    }
    // The speed follows the ratio and the wind's opacity its cube: at 0.5 the pimlet moves at half
    // its entry speed while the wind is at 0.125.
    const double r = timer->ratio();
    pimlet->velocity = init_velocity * r;
    if (body->sprites) {
        for (Sprite2D* wind : body->sprites->part(Pimlet_sprites::Part::WIND))
            wind->modulate.a = r * r * r;
    }
    timeline().move_and_slide(*pimlet);
    return {};
}

// ---- Cry ----

double Pimlet_state_cry::duration(Reason reason) {
    switch (reason) {
        case SCOLDED: return 3.0;
        case LATE: return 100.0;
        case SLAPPED: break;
    }
    // SLAPPED breaks out of the switch to this value, which also covers a number outside the enum.
    return 1.5;
}

Variant Pimlet_state_cry::argument() const {
    return Array{static_cast<int>(reason), timer ? timer->get_elapsed_time() : 0.0};
}

bool Pimlet_state_cry::is_outdated(const Variant& saved_argument) const {
    return first_of(saved_argument).as_int(SLAPPED) != reason;
}

void Pimlet_state_cry::enter(const Variant& argument) {
    const int64_t given = first_of(argument).as_int(SLAPPED);
    // Any number other than the two named reasons becomes SLAPPED, so an unexpected argument still
    // gives a valid reason and a finite cry.
    reason = given == SCOLDED || given == LATE ? static_cast<Reason>(given) : SLAPPED;
    pimlet->status->slappable = false;
    pimlet->velocity = {};
    second_cry = false;
    timer = Rewindable_timer::create(duration(reason));
    timer->start();
    timer->advance(elapsed_of(argument));
    // The ball rolls away from a crying pimlet; other toys stay held.
    if (Hand_object* toy = pimlet->held_object(); toy && toy->object_id() == "Ball") pimlet->drop(false);
}

void Pimlet_state_cry::enable() {
    body->play_animation("Cry");
    // Only a slap has an impact to show and hear; the other reasons get the animation alone.
    if (reason == SLAPPED) {
        body->play_boom();
        play_random_sound(body->slap_sound(), pimlet_config().SLAP_SOUNDS);
    }
}

// An invulnerability duration of zero leaves that timer unstarted even after a full cry.
void Pimlet_state_cry::exit() {
    // Only a cry that ran its full time protects.
    if (timer && timer->is_stopped() && pimlet->invulnerability_timer->duration > 0)
        pimlet->invulnerability_timer->start();
}

void Pimlet_state_cry::disable() {
    // Needed only for a cry cut short: one that ran out has already had its tears stopped by
    // physics_step.
    if (timer && !timer->is_stopped()) body->cancel_cry();
}

Variant Pimlet_state_cry::physics_step(double) {
    if (timer->is_stopped()) return next_after_timer();
    // The timer's duration is in milliseconds and its elapsed time in seconds. A scolding lasts 3
    // s, so the second sob comes once more than 1.5 s have passed.
    const double left = static_cast<double>(timer->duration) / 1000 - timer->get_elapsed_time();
    if (reason == SCOLDED && !second_cry && left < SECOND_SOB_SECONDS) {
        if (!rewinding()) body->play_animation("Cry");
        // Set during a rewind too, although no animation plays then, so that sob is not repeated
        // afterwards.
        second_cry = true;
    }
    // Emission stops shortly before the end, leaving drops already in the air time to finish.
    // Repeating this each step does no harm, and a body without these emitters is skipped.
    if (left < TEARS_STOP_SECONDS && !rewinding()) {
        for (const char* tears : {"Tears_L", "Tears_R"}) {
            if (auto* emitter = body->get_node_as<Particle_emitter>(tears)) emitter->emitting = false;
        }
    }
    return {};
}

// ---- Sleep ----

void Pimlet_state_sleep::enter(const Variant&) {
    pimlet->status->slappable = false;
    // Takes the sleeper out of ground collisions; exit must undo it, whichever way the state ends.
    // There is no physics_step here, so sleep does not end by itself.
    pimlet->set_shape_disabled(static_cast<size_t>(pimlet->ground_collision_shape()), true);
    // Here rather than in enable: a pimlet put to sleep during a rewind shows it too.
    body->play_animation("Sleep");
}

void Pimlet_state_sleep::exit() {
    // Woken by a mode or taken out by a rewind, it walks on the ground again.
    pimlet->set_shape_disabled(static_cast<size_t>(pimlet->ground_collision_shape()), false);
}
