/*
 * Turns uses or seconds into fun: get_variation takes the yield and drifts current_fun, then
 * one_shot sends it directly while update gathers a batch. When counts() is false neither one
 * drifts the value.
 */
#include "pimlet/fun_modifier.h"

#include <cmath>

#include "app.h"
#include "engine/os/clock.h"
#include "network/network.h"
#include "pimlet/pimlet_owner.h"
#include "pimlet/pimlet_status.h"
#include "utils/debug.h"

double Fun_modifier::get_variation(double units) {
    const double yield = current_fun * units;
    // From 10 towards 0 at rate 0.01, one use yields 10 and leaves 9.9, which the next use yields.
    current_fun = current_fun * (1 - variation_speed * units) + variation_speed * units * target_fun;
    return yield;
}

bool Fun_modifier::counts() const {
    return pimlet && pimlet->has_fun_points() && network().is_server();
}

void Fun_modifier::send(double fun) {
    pimlet->update_fun(fun);
    if (debug().DETAILED_FUN) pimlet->pimlet_status().update_detailed_fun(id, fun);
}

void Fun_modifier::one_shot(double factor) {
    if (!counts()) return;
    const double variation = factor * get_variation(1);
    if (std::round(variation) != 0) send(variation);
}

void Fun_modifier::update(double delta, double factor) {
    if (!counts()) return;
    accumulated_fun += factor * get_variation(delta);
    if (engine_msec() - start_time <= BATCH_MSEC || std::round(accumulated_fun) == 0) return;
    send(accumulated_fun);
    reset();
}

void Fun_modifier::reset() {
    if (!network().is_server()) return;
    start_time = engine_msec();
    accumulated_fun = 0;
}
