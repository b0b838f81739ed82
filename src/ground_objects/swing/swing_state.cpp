/*
 * Ties a pimlet on a swing seat to the swing: the fun follows the seat's amplitude, and a bot
 * rider gets a delayed press whenever the wanted side changes.
 */
#include "ground_objects/swing/swing_state.h"

#include "engine/scene/awaitables.h"
#include "ground_objects/object_keys.h"
#include "ground_objects/swing/swing.h"

Swing_state::Swing_state() : Equipment_state("Swing", "Swing", &find_object_key("Swing")->fun, false) {}

Swing* Swing_state::swing() const {
    return dynamic_cast<Swing*>(equipment);
}

double Swing_state::fun_factor() const {
    const Swing* ridden = swing();
    return ridden ? ridden->get_amplitude(*pimlet) : 0;
}

void Swing_state::bot_process() {
    const Swing* ridden = swing();
    Riding_bot* bot = riding_bot();
    if (!ridden || !bot) return;
    const bool go_right = ridden->should_go_right(*pimlet);
    if (go_right == bot_goes_right) return;
    // Flipped before the wait, so that no second wait starts meanwhile.
    bot_goes_right = go_right;
    // With BOT_REACTION at 0.5, a bot of level 0 waits 0.5 s and one of level 0.5 waits 0.25 s.
    turns_.start(turn({go_right ? 1.0 : -1.0, 0}, BOT_REACTION * (1 - bot->level())));
}

Task<> Swing_state::turn(Vector2 direction, double seconds) {
    co_await wait(*this, seconds);
    if (Riding_bot* bot = riding_bot()) bot->set_riding_direction(direction);
}

void Swing_state::stopping_riding() {
    // A press still waiting ends with the ride.
    turns_.clear();
    bot_goes_right = false;
}
