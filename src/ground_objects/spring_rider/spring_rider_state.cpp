#include "ground_objects/spring_rider/spring_rider_state.h"

#include "ground_objects/spring_rider/spring_rider.h"
#include "network/network.h"
#include "pimlet/pimlet.h"

Spring_rider_state::Spring_rider_state() : Riding_state(Spring_rider::KEY, {100, 0, 0.05}) {}

Variant Spring_rider_state::argument() const {
    return rider ? rider->id : -1;
}

Ground_object* Spring_rider_state::apparatus() const {
    return rider;
}

double Spring_rider_state::fun_factor() const {
    return rider ? rider->amplitude : 0;
}

void Spring_rider_state::enter(const Variant& argument) {
    begin();
    bot_goes_right = false;
    rider = dynamic_cast<Spring_rider*>(network().object(static_cast<int>(argument.as_int(-1))));
    // Its one seat needs no choice: a restore waits for it like a fresh mount.
    if (rider) run(mount());
}

Task<> Spring_rider_state::mount() {
    co_await rider->attach_task(*pimlet);
    if (rider->is_pimlet_on(*pimlet)) settle();
}

void Spring_rider_state::enable() {
    if (rider) rider->animate_enter(*pimlet);
}

void Spring_rider_state::disable() {
    if (rider) rider->animate_exit(*pimlet);
}

void Spring_rider_state::bot_process(double level) {
    if (!rider || !seated()) return;
    const bool right = rider->should_go_right(*pimlet);
    if (right == bot_goes_right) return;
    // The flag turns before the pause, so that no second press starts meanwhile.
    bot_goes_right = right;
    run(press_after(BOT_DELAY * (1 - level), {right ? 1.0 : -1.0, 0}));
}
