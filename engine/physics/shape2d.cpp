/*
 * Builds each kind of shape as a core of corner points, with a radius around it for circles and
 * capsules. Each successful build passes its corners to set_core, which derives the core's reach
 * and the distinct axes to look for gaps along. Unusable sizes become zero, while points that
 * cannot form a polygon give an error instead of a shape.
 */
#include "engine/physics/shape2d.h"

#include <algorithm>
#include <cmath>

namespace {

double non_negative(double value) {
    return std::isfinite(value) && value > 0 ? value : 0;
}

double cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

// Needs at least one corner, since the edge count below would wrap on none, and no more than core_
// has room for.
void Shape2d::set_core(std::span<const Vector2> corners) {
    core_count_ = static_cast<uint8_t>(corners.size());
    std::copy(corners.begin(), corners.end(), core_.begin());
    core_reach_ = 0;
    for (const Vector2 corner : corners)
        core_reach_ = std::max(core_reach_, corner.length());
    axis_count_ = 0;
    // A point has no edge and a segment one; from three corners on, the last also joins back to
    // the first.
    const size_t edges = corners.size() < 3 ? corners.size() - 1 : corners.size();
    auto add_axis = [&](Vector2 axis) {
        // Parallel edges project alike: one axis serves both.
        for (size_t i = 0; i < axis_count_; ++i) {
            // For unit axes this is the sine of the angle between them, near zero for opposite
            // directions too, so a rectangle's four edges leave two axes.
            if (std::abs(axes_[i].x * axis.y - axes_[i].y * axis.x) < 1e-12) return;
        }
        axes_[axis_count_++] = axis;
    };
    for (size_t i = 0; i < edges; ++i) {
        const Vector2 along = (corners[(i + 1) % corners.size()] - corners[i]).normalized();
        // A rectangle with no width has edges of no length: a zero axis would hide every gap.
        if (along.length_squared() == 0) continue;
        add_axis({-along.y, along.x});
        // A lone segment must also be told apart from a point beyond one of its ends.
        if (corners.size() == 2) add_axis(along);
    }
    // A rectangle with no width is a segment all the same.
    if (corners.size() > 2 && axis_count_ == 1) add_axis({axes_[0].y, -axes_[0].x});
}

Shape2d Shape2d::circle(double radius) {
    Shape2d shape;
    shape.radius_ = non_negative(radius);
    const Vector2 centre;
    shape.set_core({&centre, 1});
    return shape;
}

Shape2d Shape2d::rectangle(Vector2 size) {
    Shape2d shape;
    shape.type_ = Shape_type::RECTANGLE;
    shape.size_ = {non_negative(size.x), non_negative(size.y)};
    const Vector2 h = shape.size_ / 2;
    const Vector2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    shape.set_core(corners);
    return shape;
}

Shape2d Shape2d::capsule(double radius, double height) {
    Shape2d shape;
    shape.type_ = Shape_type::CAPSULE;
    shape.radius_ = non_negative(radius);
    // The height includes both round ends. Radius 10 and height 50 give a core from -15 to 15;
    // height 12 is raised to 20, which leaves a single point.
    shape.height_ = std::max(non_negative(height), 2 * shape.radius_);
    const double half = shape.height_ / 2 - shape.radius_;
    if (half > 0) {
        const Vector2 ends[2] = {{0, -half}, {0, half}};
        shape.set_core(ends);
    } else {
        const Vector2 centre;
        shape.set_core({&centre, 1});
    }
    return shape;
}

Result<Shape2d> Shape2d::convex_polygon(std::span<const Vector2> points) {
    std::vector<Vector2> sorted(points.begin(), points.end());
    for (const Vector2& p : sorted) {
        // Checked before sorting, because a NaN would break the ordering std::sort relies on.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return {Error::ERR_INVALID_PARAMETER, "polygon point is not finite"};
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.size() < 3) return {Error::ERR_INVALID_PARAMETER, "polygon needs three distinct points"};
    // Monotone chain: lower hull then upper hull, dropping collinear points.
    std::vector<Vector2> hull(2 * sorted.size());
    size_t k = 0;
    for (const Vector2& p : sorted) {
        // Pops the last point unless it makes a strict left turn; a zero cross product means the
        // three are on one line.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // Walks back from the last but one point. The bound lower keeps the finished lower hull from
    // being popped.
    for (size_t i = sorted.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0)
            --k;
        hull[k++] = sorted[i];
    }
    // The upper hull ends on the starting point again, so the repeat is cut. Points all on one
    // line leave just two.
    hull.resize(k - 1);
    if (hull.size() < 3) return {Error::ERR_INVALID_PARAMETER, "polygon points are all on one line"};
    if (hull.size() > max_polygon_points)
        return {Error::ERR_INVALID_PARAMETER, "polygon has too many corners"};
    Shape2d shape;
    shape.type_ = Shape_type::CONVEX_POLYGON;
    shape.set_core(hull);
    return shape;
}

std::span<const Vector2> Shape2d::points() const {
    if (type_ != Shape_type::CONVEX_POLYGON) return {};
    return core();
}

bool Shape2d::operator==(const Shape2d& other) const {
    // Compares exactly, corner order included. Polygons built from the same points in another
    // order still match, since the hull starts at the leftmost point.
    return type_ == other.type_ && radius_ == other.radius_ && size_ == other.size_ &&
           height_ == other.height_ &&
           std::equal(core().begin(), core().end(), other.core().begin(), other.core().end());
}
