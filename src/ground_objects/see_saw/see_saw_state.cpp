/*
 * Reads the bar's amplitude as the rider's fun and, for a bot, starts one delayed press whenever
 * the direction the see-saw wants differs from the last one taken.
 */
#include "ground_objects/see_saw/see_saw_state.h"

#include "ground_objects/bot_press.h"
#include "ground_objects/object_keys.h"
#include "ground_objects/see_saw/see_saw.h"
#include "pimlet/pimlet.h"

See_saw_state::See_saw_state()
    : Equipment_state(See_saw::KEY, See_saw::KEY, &find_object_key(See_saw::KEY)->fun, false) {}

See_saw* See_saw_state::see_saw() const {
    return dynamic_cast<See_saw*>(equipment);
}

double See_saw_state::fun_factor() const {
    const See_saw* ridden = see_saw();
    return ridden ? ridden->amplitude : 0;
}

void See_saw_state::bot_process(double level) {
    const See_saw* ridden = see_saw();
    if (!ridden || !is_seated()) return;
    const bool up = ridden->should_go_up(*pimlet);
    if (up == bot_goes_up) return;
    // The flag turns before the pause, so that no second press starts meanwhile.
    bot_goes_up = up;
    // At level 0.5 the pause is 0.3 * 0.5 = 0.15, at level 1 it is 0.
    start_task(bot_press(*pimlet, BOT_DELAY * (1 - level), {0, up ? -1.0 : 1.0}));
}
