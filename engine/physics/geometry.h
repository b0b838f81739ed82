#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/variant.h"
#include "engine/physics/shape2d.h"

struct Aabb {
    Vector2 min, max;

    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    Aabb grown(double by) const { return {{min.x - by, min.y - by}, {max.x + by, max.y + by}}; }
    Aabb shifted(Vector2 by) const { return {min + by, max + by}; }
    Aabb merged(const Aabb& o) const {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)},
                {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
    }
};

// Where a shape sits in the world: its origin and its rotation in radians.
struct Placement {
    Vector2 origin;
    double rotation = 0;
};

inline bool is_finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

inline bool same_placement(const Placement& a, const Placement& b) {
    return a.origin == b.origin && a.rotation == b.rotation;
}

// A shape's core put in world space, ready for the pair tests.
struct Placed_shape {
    std::array<Vector2, Shape2d::max_polygon_points> core;
    std::array<Vector2, Shape2d::max_polygon_points> axes;
    uint8_t core_count = 0;
    uint8_t axis_count = 0;
    double radius = 0;
    Aabb box;

    void shift(Vector2 by);
};

Placed_shape place_shape(const Shape2d& shape, const Placement& at);
// `inner` placed within a body placed at `outer`.
Placement compose(const Placement& outer, const Placement& inner);

// How far apart two shapes are: negative when they overlap (then the depth along `normal`).
// `normal` points from b towards a: moving a along it separates them fastest. `point` lies on b's outline.
struct Separation {
    double distance = 0;
    Vector2 normal;
    Vector2 point;
};
// `a` is taken as moved by `a_shift`.
Separation separation(const Placed_shape& a, Vector2 a_shift, const Placed_shape& b);
// separation(a, {}, b).distance < 0, to the bit, and quicker for two rounded points.
bool shapes_overlap(const Placed_shape& a, const Placed_shape& b);

struct Sweep_hit {
    bool hit = false;
    double fraction = 1;  // of the motion, travelled before a comes within `margin` of b
    Separation contact;
};
// Moves a (already shifted by `a_shift`) along `motion` until it comes within `margin` of b. A start
// already that close counts as a hit at fraction 0 only when the motion heads into b.
Sweep_hit sweep(const Placed_shape& a, Vector2 a_shift, Vector2 motion, const Placed_shape& b, double margin);
