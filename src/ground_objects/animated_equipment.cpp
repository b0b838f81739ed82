#include "ground_objects/animated_equipment.h"

#include "engine/scene/animation_player.h"
#include "ground_objects/equipment_scene.h"
#include "pimlet/body_effects.h"

void Animated_equipment::rewind_process(double seconds) {
    step(seconds);
    if (player) player->advance(seconds);
}

double Animated_equipment::animation_position() const {
    return player ? player->current_animation_position() : 0.0;
}

bool Animated_equipment::call_method(std::string_view name, const Array& args) {
    const bool ascent = name == "start_ascent";
    if (!ascent && name != "start_descent") return Ground_object::call_method(name, args);
    // Only the animation's turning points creak, not the re-run of a phase when a rider sits down.
    if (ascent)
        start_ascent();
    else
        start_descent();
    if (auto* sound = get_node_as<Sound_player_2d>("Creak"))
        Equipment_scene::creak(*sound, motion_amplitude());
    return true;
}
