#include "ground_objects/see_saw/see_saw_state.h"

#include "ground_objects/see_saw/see_saw.h"
#include "network/network.h"
#include "pimlet/pimlet.h"

See_saw_state::See_saw_state() : Riding_state(See_saw::KEY, {30, 0, 0.02}) {}

Variant See_saw_state::argument() const {
    return Array{see_saw ? see_saw->id : -1, use_left};
}

Ground_object* See_saw_state::apparatus() const {
    return see_saw;
}

double See_saw_state::fun_factor() const {
    return see_saw ? see_saw->amplitude : 0;
}

void See_saw_state::enter(const Variant& argument) {
    begin();
    bot_goes_up = false;
    const bool fresh = !argument.is_array();
    const Variant& id = fresh ? argument : argument.as_array().empty() ? Variant() : argument.as_array()[0];
    see_saw = dynamic_cast<See_saw*>(network().object(static_cast<int>(id.as_int(-1))));
    if (!see_saw) return;
    if (fresh) {
        // The seat is known only once the see-saw has chosen it.
        run(mount());
        return;
    }
    const Array& place = argument.as_array();
    use_left = place.size() > 1 && place[1].as_bool();
    // The other rider's restore may still have to free the seat; the rest goes on meanwhile.
    run(see_saw->attach_to(*pimlet, use_left));
    settle();
}

Task<> See_saw_state::mount() {
    co_await see_saw->attach_task(*pimlet);
    if (!see_saw->is_pimlet_on(*pimlet)) co_return;
    use_left = see_saw->rides_left(*pimlet);
    settle();
}

void See_saw_state::enable() {
    if (see_saw) see_saw->animate_enter(*pimlet);
}

void See_saw_state::disable() {
    if (see_saw) see_saw->animate_exit(*pimlet, use_left);
}

void See_saw_state::bot_process(double level) {
    if (!see_saw || !seated()) return;
    const bool up = see_saw->should_go_up(*pimlet);
    if (up == bot_goes_up) return;
    // The flag turns before the pause, so that no second press starts meanwhile.
    bot_goes_up = up;
    run(press_after(BOT_DELAY * (1 - level), {0, up ? -1.0 : 1.0}));
}
