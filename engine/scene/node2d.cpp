/*
 * Places a 2D node in the world by climbing its Node2D parents on every call, up to the first
 * parent of another type.
 */
#include "engine/scene/node2d.h"

#include <cmath>

#include "engine/scene/property_value.h"

const Node2D* Node2D::parent_2d() const {
    return dynamic_cast<const Node2D*>(parent());
}

Vector2 Node2D::to_global(Vector2 local) const {
    // Scale comes first, then rotation, then position. With scale (2, 2), a quarter turn and
    // position (10, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
    const Vector2 scaled = local * scale;
    const double c = std::cos(rotation), s = std::sin(rotation);
    const Vector2 in_parent = position + Vector2{scaled.x * c - scaled.y * s, scaled.x * s + scaled.y * c};
    const Node2D* up = parent_2d();
    return up ? up->to_global(in_parent) : in_parent;
}

Vector2 Node2D::global_position() const {
    const Node2D* up = parent_2d();
    // The node's own rotation and scale do not move its origin, so only the parents' apply.
    return up ? up->to_global(position) : position;
}

double Node2D::global_rotation() const {
    // A plain sum in radians, not wrapped: two half turns give a full turn, not 0.
    double total = 0;
    for (const Node2D* at = this; at; at = at->parent_2d())
        total += at->rotation;
    return total;
}

bool Node2D::set_property(std::string_view name, const Variant& value) {
    if (name == "position") return store_property(position, value);
    if (name == "rotation") return store_property(rotation, value);
    if (name == "scale") return store_property(scale, value);
    return CanvasItem::set_property(name, value);
}

Variant Node2D::get_property(std::string_view name) const {
    if (name == "position") return position;
    if (name == "rotation") return rotation;
    if (name == "scale") return scale;
    return CanvasItem::get_property(name);
}
