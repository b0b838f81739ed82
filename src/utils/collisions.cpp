/*
 * Passes the question to the area's own physics world at the time of the call.
 */
#include "utils/collisions.h"

#include "engine/physics/collision_object2d.h"
#include "engine/physics/physics_world.h"

std::vector<Area2d*> Collisions::get_overlapping_areas(const Area2d& area) const {
    Physics_world* world = area.world();
    if (!world) return {};
    return world->query_overlapping_areas(area);
}
