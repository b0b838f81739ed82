/*
 * Computes the transform that brings world positions into a viewport as a 2D camera sees them.
 * view_transform centres on the point from screen_center, which keeps the view inside the limits,
 * and both use safe_zoom so that they agree on the scale. Camera settings can also be read and
 * written by name, with unknown names left to Node2D.
 */
#include "engine/scene/camera2d.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/property_value.h"
#include "engine/scene/sub_viewport.h"

namespace {

// The middle of a span of `visible` length kept inside [low, high].
double clamp_center(double center, double visible, double low, double high) {
    const double half = visible / 2;
    // When the limits are no wider than the view, the low edge wins: 800 visible in [0, 500] gives
    // centre 400. This also keeps clamp's bounds in order.
    if (high - low <= visible) return low + half;
    return std::clamp(center, low + half, high - half);
}

Vector2 safe_zoom(Vector2 zoom) {
    // A zero or broken zoom would divide by zero; such a camera shows the world unscaled.
    auto fix = [](double z) { return std::isfinite(z) && z > 0 ? z : 1.0; };
    return {fix(zoom.x), fix(zoom.y)};
}

}  // namespace

void Camera2D::set_custom_viewport(const SubViewport* viewport) {
    custom_viewport_ = viewport;
    custom_viewport_life_ = viewport ? viewport->life() : std::weak_ptr<const void>{};
}

const SubViewport* Camera2D::custom_viewport() const {
    // A null viewport stored an empty token, which counts as expired too.
    return custom_viewport_life_.expired() ? nullptr : custom_viewport_;
}

Vector2 Camera2D::screen_center(Vector2 viewport_size) const {
    // World units: 800 pixels at zoom 2 show 400.
    const Vector2 visible = viewport_size / safe_zoom(zoom);
    const Vector2 at = get_global_transform().origin;
    // The offset is added after clamping, so it can move the view past the limits.
    return Vector2{clamp_center(at.x, visible.x, limit_left, limit_right),
                   clamp_center(at.y, visible.y, limit_top, limit_bottom)} +
           offset;
}

Transform2D Camera2D::view_transform(Vector2 viewport_size) const {
    const Transform2D zoomed =
        Transform2D::translation(viewport_size / 2) * Transform2D::scaling(safe_zoom(zoom));
    // The negated angle turns the world against the camera.
    const double turn =
        ignore_rotation ? 0.0 : -std::atan2(get_global_transform().x_axis.y, get_global_transform().x_axis.x);
    // Applied right to left: the screen centre moves to the origin, is turned and zoomed there,
    // then lands in the middle of the viewport.
    return zoomed * Transform2D::from_parts({}, turn, {1, 1}) *
           Transform2D::translation(-screen_center(viewport_size));
}

bool Camera2D::set_property(std::string_view name, const Variant& value) {
    if (name == "enabled") return store_property(enabled, value);
    if (name == "zoom") return store_property(zoom, value);
    if (name == "offset") return store_property(offset, value);
    if (name == "limit_left") return store_property(limit_left, value);
    if (name == "limit_top") return store_property(limit_top, value);
    if (name == "limit_right") return store_property(limit_right, value);
    if (name == "limit_bottom") return store_property(limit_bottom, value);
    if (name == "ignore_rotation") return store_property(ignore_rotation, value);
    return Node2D::set_property(name, value);
}

Variant Camera2D::get_property(std::string_view name) const {
    if (name == "enabled") return enabled;
    if (name == "zoom") return zoom;
    if (name == "offset") return offset;
    if (name == "limit_left") return limit_left;
    if (name == "limit_top") return limit_top;
    if (name == "limit_right") return limit_right;
    if (name == "limit_bottom") return limit_bottom;
    if (name == "ignore_rotation") return ignore_rotation;
    return Node2D::get_property(name);
}
