#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"

// A tree holding one physics world, with builders for the usual pieces.
struct Physics_scene {
    static constexpr double tick = 1.0 / 60;

    SceneTree tree;
    Physics_world& world = tree.root().emplace_child<Physics_world>();

    // A slab from `from` to `to`, `thickness` thick, centred on that line.
    Static_body2d& wall(Vector2 from, Vector2 to, double thickness = 20) {
        auto& body = world.emplace_child<Static_body2d>("wall");
        const Vector2 along = to - from;
        body.position = (from + to) / 2;
        body.rotation = std::atan2(along.y, along.x);
        body.add_shape(Shape2d::rectangle({along.length(), thickness}));
        return body;
    }
    Character_body2d& character(Vector2 at, const Shape2d& shape) {
        auto& body = world.emplace_child<Character_body2d>("character");
        body.position = at;
        body.add_shape(shape);
        return body;
    }
    Area2d& area(Vector2 at, const Shape2d& shape, std::string shape_name = "zone") {
        auto& area = world.emplace_child<Area2d>("area");
        area.position = at;
        area.add_shape(shape, {}, 0, std::move(shape_name));
        return area;
    }
};

// Signed gap between two objects' first shapes as they stand now.
inline double gap_between(const Collision_object2d& a, const Collision_object2d& b) {
    const Placed_shape pa = place_shape(a.shapes()[0].shape, a.shape_placement(0));
    const Placed_shape pb = place_shape(b.shapes()[0].shape, b.shape_placement(0));
    return separation(pa, {}, pb).distance;
}
