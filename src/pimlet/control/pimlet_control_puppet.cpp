/*
 * Stores the direction before emitting, so listeners read the new one.
 */
#include "pimlet/control/pimlet_control_puppet.h"

void Pimlet_control_puppet::set_directions(Vector2 direction) {
    walking_direction = direction;
    walking_direction_changed.emit();
}
