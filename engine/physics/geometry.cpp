/*
 * Places convex shapes in world space and measures the distance, overlap and time of contact
 * between them. A shape is a core of corners plus a radius around it, so the tests work on cores
 * and subtract the radii at the end. place_shape() prepares the corners, axes and box;
 * separation() compares two placed shapes, and sweep() calls it repeatedly to advance along a
 * motion. Normals point from b towards a throughout.
 */
#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Takes the cosine and sine ready made, so that place_shape() computes them once for all corners
// and axes.
Vector2 rotated(Vector2 v, double c, double s) {
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector2 closest_on_segment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const double len2 = ab.length_squared();
    // A segment of no length would divide by zero below; its one point is the answer.
    if (len2 == 0) return a;
    // Clamping keeps the point between the ends: for a (0, 0), b (4, 0) and p (6, 3), t is 24 / 16
    // = 1.5, cut to 1, which gives b.
    const double t = std::clamp((p - a).dot(ab) / len2, 0.0, 1.0);
    return a + ab * t;
}

struct Closest {
    double distance2 = std::numeric_limits<double>::infinity();
    Vector2 on_a, on_b;
};

// Corners of `from` against the edges of `to`; a one-corner core has one degenerate edge.
void corners_against_edges(const Placed_shape& from, Vector2 from_shift, const Placed_shape& to,
                           Vector2 to_shift, bool from_is_a, Closest& best) {
    const size_t n = to.core_count;
    // Two corners make one edge, not one there and one back. From three on, the modulo below
    // closes the outline.
    const size_t edges = n < 3 ? 1 : n;
    for (size_t i = 0; i < from.core_count; ++i) {
        const Vector2 p = from.core[i] + from_shift;
        for (size_t e = 0; e < edges; ++e) {
            const Vector2 q =
                closest_on_segment(p, to.core[e] + to_shift, to.core[n < 2 ? 0 : (e + 1) % n] + to_shift);
            const double d2 = (p - q).length_squared();
            if (d2 < best.distance2) {
                best.distance2 = d2;
                // The pair is stored by shape, not by search direction, so both calls can share
                // one `best`.
                best.on_a = from_is_a ? p : q;
                best.on_b = from_is_a ? q : p;
            }
        }
    }
}

// Spans the core only; the radius is left to the caller.
void project(const Placed_shape& shape, Vector2 shift, Vector2 axis, double& lo, double& hi) {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    for (size_t i = 0; i < shape.core_count; ++i) {
        const double d = (shape.core[i] + shift).dot(axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

}  // namespace

void Placed_shape::shift(Vector2 by) {
    // The axes stay as they are, since a translation does not turn directions.
    for (size_t i = 0; i < core_count; ++i)
        core[i] += by;
    box = box.shifted(by);
}

// The inner origin turns with the outer one: an inner (2, 0) in an outer at (10, 0) with a quarter
// turn lands at (10, 2).
Placement compose(const Placement& outer, const Placement& inner) {
    if (outer.rotation == 0) return {outer.origin + inner.origin, inner.rotation};
    return {outer.origin + rotated(inner.origin, std::cos(outer.rotation), std::sin(outer.rotation)),
            outer.rotation + inner.rotation};
}

Placed_shape place_shape(const Shape2d& shape, const Placement& at) {
    Placed_shape placed;
    const double c = at.rotation == 0 ? 1 : std::cos(at.rotation);
    const double s = at.rotation == 0 ? 0 : std::sin(at.rotation);
    const auto core = shape.core();
    const auto axes = shape.axes();
    placed.core_count = static_cast<uint8_t>(core.size());
    placed.axis_count = static_cast<uint8_t>(axes.size());
    placed.radius = shape.core_radius();
    Vector2 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Vector2 hi = -lo;
    for (size_t i = 0; i < core.size(); ++i) {
        const Vector2 p = at.origin + rotated(core[i], c, s);
        placed.core[i] = p;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    for (size_t i = 0; i < axes.size(); ++i)
        placed.axes[i] = rotated(axes[i], c, s);
    // The corners bound only the core; growing by the radius takes in the rounded outline.
    placed.box = Aabb{lo, hi}.grown(placed.radius);
    return placed;
}

Separation separation(const Placed_shape& a, Vector2 a_shift, const Placed_shape& b) {
    // The cores' projections on every axis either side offers: one gap proves them apart; otherwise
    // the shallowest overlap is how deep they are in each other.
    double best = -std::numeric_limits<double>::infinity();
    // Used as it stands when neither side offers an axis and the cores coincide: radii 3 and 2 at
    // one point give distance -5 along (0, -1).
    Vector2 best_normal{0, -1};
    auto test_axis = [&](Vector2 axis) {
        double a_lo, a_hi, b_lo, b_hi;
        project(a, a_shift, axis, a_lo, a_hi);
        project(b, {}, axis, b_lo, b_hi);
        // One of these is positive when the spans are apart. With a on 5..8 and b on 0..3, a_after
        // is 2 and a_before -8: the gap is 2 and the normal is the axis itself, towards a.
        const double a_after = a_lo - b_hi, a_before = b_lo - a_hi;
        const double gap = std::max(a_after, a_before);
        // The largest gap serves both cases: a positive one proves separation, and among negative
        // ones it is the shallowest depth.
        if (gap > best) {
            best = gap;
            best_normal = a_after >= a_before ? axis : -axis;
        }
    };
    for (size_t i = 0; i < a.axis_count; ++i)
        test_axis(a.axes[i]);
    for (size_t i = 0; i < b.axis_count; ++i)
        test_axis(b.axes[i]);
    const double radii = a.radius + b.radius;
    // Without axes `best` is still minus infinity and says nothing, so two such cores go on to the
    // corner search.
    if (a.axis_count + b.axis_count > 0 && best <= 0) {
        // Cores overlap: take b's outline point under a's deepest corner.
        Vector2 deepest = a.core[0] + a_shift;
        for (size_t i = 1; i < a.core_count; ++i) {
            if ((a.core[i] + a_shift).dot(best_normal) < deepest.dot(best_normal))
                deepest = a.core[i] + a_shift;
        }
        // The corner lies -best deep in b's core, and b's outline is b.radius further out. With
        // best -2 and b.radius 0.5 the point moves 2.5 along the normal.
        return {best - radii, best_normal, deepest + best_normal * (b.radius - best)};
    }
    Closest closest;
    // Both directions are needed: the nearest points of two separate convex cores include a corner
    // of at least one, but it may be either's.
    corners_against_edges(a, a_shift, b, {}, true, closest);
    corners_against_edges(b, {}, a, a_shift, false, closest);
    const double d = std::sqrt(closest.distance2);
    Vector2 normal = best_normal;
    // At almost no distance the difference is rounding noise or zero, so the normal from the axes
    // is kept.
    if (d > 1e-12) normal = (closest.on_a - closest.on_b) / d;
    return {d - radii, normal, closest.on_b + normal * b.radius};
}

bool shapes_overlap(const Placed_shape& a, const Placed_shape& b) {
    if (a.core_count == 1 && b.core_count == 1 && a.axis_count == 0 && b.axis_count == 0) {
        // What separation() finds between two one-corner cores, without the contact.
        const double distance2 = (a.core[0] - b.core[0]).length_squared();
        // An overflowed or NaN distance counts as apart, as it does in separation(), where it
        // never beats the initial infinity.
        if (!(distance2 < std::numeric_limits<double>::infinity())) return false;
        // The root is taken rather than squaring the radii, to round exactly as separation() does.
        // Mere touching is not an overlap.
        return std::sqrt(distance2) - (a.radius + b.radius) < 0;
    }
    return separation(a, {}, b).distance < 0;
}

Sweep_hit sweep(const Placed_shape& a, Vector2 a_shift, Vector2 motion, const Placed_shape& b,
                double margin) {
    // The distance between convex shapes is convex along a straight motion, so Newton steps from the
    // start never overshoot the first contact: no thin wall can be jumped over.
    const double length = motion.length();
    // Relative to the motion's length, so sliding along a surface is not taken for heading into
    // it. A zero motion ends here too, without a hit.
    const double still = 1e-9 * length;
    const double close_enough = std::max(1e-9, margin * 1e-4);
    double t = 0;
    Separation s;
    for (int i = 0; i < 32; ++i) {
        s = separation(a, a_shift + motion * t, b);
        const double approach = -motion.dot(s.normal);
        // Checked before the gap, so that a shape already within the margin can still move away or
        // along.
        if (approach <= still) return {};
        const double gap = s.distance - margin;
        if (gap <= close_enough) return {true, t, s};
        // The gap closes by `approach` per unit of t: a gap of 3 at an approach of 10 advances t
        // by 0.3.
        t += gap / approach;
        if (t >= 1) return {};
    }
    // Still converging on a grazing contact: stop short of it.
    return {true, t, s};
}
