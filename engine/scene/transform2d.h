#pragma once

#include <cmath>

#include "engine/core/variant.h"

// An affine map of the plane: x' = x_axis * p.x + y_axis * p.y + origin.
struct Transform2D {
    Vector2 x_axis{1, 0};
    Vector2 y_axis{0, 1};
    Vector2 origin;

    // Scale first, then rotation (radians), then translation: the order of a Node2D.
    static Transform2D from_parts(Vector2 position, double rotation, Vector2 scale) {
        const double c = std::cos(rotation), s = std::sin(rotation);
        return {{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, position};
    }
    static Transform2D translation(Vector2 offset) { return {{1, 0}, {0, 1}, offset}; }
    static Transform2D scaling(Vector2 factors) { return {{factors.x, 0}, {0, factors.y}, {}}; }

    Vector2 xform(Vector2 p) const { return x_axis * p.x + y_axis * p.y + origin; }
    Vector2 basis_xform(Vector2 v) const { return x_axis * v.x + y_axis * v.y; }
    // This map applied after `inner`.
    Transform2D operator*(const Transform2D& inner) const {
        return {basis_xform(inner.x_axis), basis_xform(inner.y_axis), xform(inner.origin)};
    }
    double determinant() const { return x_axis.x * y_axis.y - x_axis.y * y_axis.x; }
    // The map undoing this one; a flat map (determinant 0) has none and gives the identity.
    Transform2D affine_inverse() const {
        const double det = determinant();
        if (det == 0) return {};
        const Vector2 inv_x{y_axis.y / det, -x_axis.y / det};
        const Vector2 inv_y{-y_axis.x / det, x_axis.x / det};
        return {inv_x, inv_y, -(inv_x * origin.x + inv_y * origin.y)};
    }
    // How much lengths grow on average: widths of lines follow it.
    double average_scale() const { return std::sqrt(std::abs(determinant())); }
    bool operator==(const Transform2D& o) const = default;
};
