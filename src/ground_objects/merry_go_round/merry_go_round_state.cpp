/*
 * Keeps riding or pushing at a merry-go-round holder in step with whether the pimlet walks. While
 * it is seated, a change of walking direction leads to update_state, which swaps to the sibling
 * state at the same holder. Bots take the same route: bot_process only sets a walking direction
 * and leaves the switch to the signal.
 */
#include "ground_objects/merry_go_round/merry_go_round_state.h"

#include "ground_objects/merry_go_round/merry_go_round.h"
#include "ground_objects/object_keys.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_body.h"
#include "utils/prng.h"

Merry_go_round_state::Merry_go_round_state(bool pushing)
    : Equipment_state(pushing ? Merry_go_round::PUSHING : Merry_go_round::RIDING, Merry_go_round::KEY,
                      pushing ? nullptr : &find_object_key(Merry_go_round::KEY)->fun, true),
      running(pushing) {
    // Each bot its own temper, drawn once and locally.
    Random_generator& local = PRNG::generator(false);
    // The ranges do not overlap, so with a top speed of 1 a pusher stops no lower than 0.86 and a
    // rider starts no higher than 0.84; no single speed makes a bot flip back and forth.
    speed_tolerance = pushing ? local.randf_range(0.06, 0.14) : local.randf_range(0.16, 0.24);
}

Merry_go_round* Merry_go_round_state::mgr() const {
    return dynamic_cast<Merry_go_round*>(equipment);
}

double Merry_go_round_state::fun_factor() const {
    const Merry_go_round* tray = mgr();
    return tray && !running ? tray->get_speed() : 0;
}

void Merry_go_round_state::enable() {
    if (!running) pimlet->base_body().play_animation("");
    Equipment_state::enable();
}

void Merry_go_round_state::started_riding() {
    walking_ = pimlet->control().walking_direction_changed.connect(*this, [this] { update_state(); });
}

void Merry_go_round_state::stopping_riding() {
    pimlet->control().walking_direction_changed.disconnect(walking_);
}

void Merry_go_round_state::update_state() {
    const Merry_go_round* tray = mgr();
    if (!tray || !is_seated()) return;
    const bool walking = !pimlet->walking_direction_is_zero();
    // Turning while pushing also raises the signal, so an unchanged mode must not re-enter its
    // state.
    if (walking == running) return;
    pimlet->change_state(walking ? Merry_go_round::PUSHING : Merry_go_round::RIDING, Array{tray->id, place});
}

void Merry_go_round_state::bot_process() {
    const Merry_go_round* tray = mgr();
    if (!tray || !is_seated()) return;
    const bool fast = tray->get_speed() > tray->max_speed() - speed_tolerance;
    if (running && fast) {
        pimlet->control().set_walking_direction({});
        return;
    }
    if (!fast) pimlet->control().set_walking_direction(tray->expected_pimlet_direction(mgr_idx()));
}
