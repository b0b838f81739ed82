/*
 * Waits the given seconds on the pimlet, then sets the walking direction of its control.
 */
#include "ground_objects/bot_press.h"

#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet.h"
#include "utils/utils.h"

Task<> bot_press(Pimlet& pimlet, double seconds, Vector2 direction) {
    co_await Utils::pause(pimlet, seconds);
    pimlet.control().set_walking_direction(direction);
}
