/*
 * Ties a ridden spring rider to its rider's state: fun is the amplitude of the rocking, and a bot
 * presses once for each change of the direction the rocking asks for.
 */
#include "ground_objects/spring_rider/spring_rider_state.h"

#include "ground_objects/bot_press.h"
#include "ground_objects/object_keys.h"
#include "ground_objects/spring_rider/spring_rider.h"
#include "pimlet/pimlet.h"

Spring_rider_state::Spring_rider_state()
    : Equipment_state(Spring_rider::KEY, Spring_rider::KEY, &find_object_key(Spring_rider::KEY)->fun, false) {
}

Spring_rider* Spring_rider_state::rider() const {
    return dynamic_cast<Spring_rider*>(equipment);
}

double Spring_rider_state::fun_factor() const {
    const Spring_rider* ridden = rider();
    return ridden ? ridden->amplitude : 0;
}

void Spring_rider_state::bot_process(double level) {
    const Spring_rider* ridden = rider();
    if (!ridden || !is_seated()) return;
    const bool right = ridden->should_go_right(*pimlet);
    if (right == bot_goes_right) return;
    // The flag turns before the pause, so that no second press starts meanwhile.
    bot_goes_right = right;
    // The pause shrinks with skill: 0.3 s at level 0, 0.15 s at 0.5, none at 1.
    start_task(bot_press(*pimlet, BOT_DELAY * (1 - level), {right ? 1.0 : -1.0, 0}));
}
