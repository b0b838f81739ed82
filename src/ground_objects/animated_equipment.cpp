#include "ground_objects/animated_equipment.h"

#include "engine/scene/animation_player.h"

void Animated_equipment::rewind_process(double seconds) {
    step(seconds);
    if (player) player->advance(seconds);
}

double Animated_equipment::animation_position() const {
    return player ? player->current_animation_position() : 0.0;
}
