#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/variant.h"

enum class Shape_type { CIRCLE, RECTANGLE, CAPSULE, CONVEX_POLYGON };

// A collision outline centred on its own origin. Every type is kept as a convex core (a point, a
// segment or a polygon) grown by a radius, so one set of routines handles every pair of types.
class Shape2d {
  public:
    static constexpr size_t max_polygon_points = 16;

    Shape2d() = default;  // a circle of radius 0
    static Shape2d circle(double radius);
    static Shape2d rectangle(Vector2 size);  // full width and height
    // Upright along the local y axis; `height` counts both round ends, and is never less than 2 * radius.
    static Shape2d capsule(double radius, double height);
    // The convex hull of the points, in any order. Refused when the hull is flat or has more than
    // max_polygon_points corners, or a point is not finite.
    static Result<Shape2d> convex_polygon(std::span<const Vector2> points);

    Shape_type type() const { return type_; }
    double radius() const { return radius_; }  // circle and capsule
    Vector2 size() const { return size_; }     // rectangle
    double height() const { return height_; }  // capsule
    std::span<const Vector2> points()
        const;  // polygon corners, counter-clockwise (y down: clockwise on screen)

    // The core: its corners, the directions that can separate it from another core, and the radius around it.
    std::span<const Vector2> core() const { return {core_.data(), core_count_}; }
    std::span<const Vector2> axes() const { return {axes_.data(), axis_count_}; }
    double core_radius() const {
        return type_ == Shape_type::CIRCLE || type_ == Shape_type::CAPSULE ? radius_ : 0;
    }
    // How far from its origin the shape reaches.
    double reach() const { return core_reach_ + core_radius(); }

    bool operator==(const Shape2d& other) const;

  private:
    void set_core(std::span<const Vector2> corners);

    Shape_type type_ = Shape_type::CIRCLE;
    double radius_ = 0;
    Vector2 size_;
    double height_ = 0;
    std::array<Vector2, max_polygon_points> core_{};
    std::array<Vector2, max_polygon_points> axes_{};
    uint8_t core_count_ = 1;
    uint8_t axis_count_ = 0;
    double core_reach_ = 0;  // of the farthest core corner
};
