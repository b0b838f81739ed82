/*
 * Cuts a polygon into triangles by removing one corner at a time, after bringing the points into a
 * single winding that the corner and containment tests depend on.
 */
#include "engine/render/triangulate.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Positive when o, a, b turn counter-clockwise with y pointing up, zero when they lie on a line:
// (0,0), (1,0), (0,1) gives 1.
double cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double signed_area(std::span<const Vector2> points) {
    double twice = 0;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        twice += points[j].x * points[i].y - points[i].x * points[j].y;
    return twice / 2;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so they block an ear too.
bool inside_triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

}  // namespace

// Ear clipping: quadratic, plenty for the few dozen points of a shape.
std::vector<int> triangulate_polygon(std::span<const Vector2> points) {
    std::vector<int> triangles;
    if (points.size() < 3) return triangles;
    const double area = signed_area(points);
    if (area == 0 || !std::isfinite(area)) return triangles;

    std::vector<int> left(points.size());
    std::iota(left.begin(), left.end(), 0);
    if (area < 0) std::reverse(left.begin(), left.end());  // counter-clockwise from here on

    size_t misses = 0;
    size_t at = 0;
    // A full round without an ear ends the loop, which is what guarantees it stops. The unit
    // square (0,0), (1,0), (1,1), (0,1) first gives 3, 0, 1, leaving 1, 2, 3 for the fan.
    while (left.size() > 3 && misses < left.size()) {
        const size_t n = left.size();
        const int ia = left[(at + n - 1) % n], ib = left[at % n], ic = left[(at + 1) % n];
        const Vector2 a = points[ia], b = points[ib], c = points[ic];
        bool ear = cross(a, b, c) > 0;
        for (size_t k = 0; ear && k < n; ++k) {
            const int other = left[k];
            if (other == ia || other == ib || other == ic) continue;
            if (inside_triangle(points[other], a, b, c)) ear = false;
        }
        if (ear) {
            triangles.insert(triangles.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at % n));
            misses = 0;
        } else {
            ++at;
            ++misses;
        }
        // Removing the last entry leaves the position one past the end, so it is wrapped.
        at %= left.size();
    }
    // What remains is a triangle, or a knot no ear can be cut from: fan it.
    for (size_t k = 1; k + 1 < left.size(); ++k)
        triangles.insert(triangles.end(), {left[0], left[k], left[k + 1]});
    return triangles;
}
