#pragma once

#include <memory>
#include <string>

#include "engine/scene/node2d.h"

class SubViewport;

// The view of a viewport: the world point at the camera's position (plus `offset`) lands in the middle
// of the viewport, magnified by `zoom` (0.5 shows twice as much). Limits bound what can be seen: the
// view is pushed back inside them, and aligned on the left or top limit when it is wider than they are.
// The offset applies after the limits, so a shake still moves the view at the edge of the world.
class Camera2D : public Node2D {
  public:
    static constexpr int NO_LIMIT = 10000000;

    explicit Camera2D(std::string name = {}) : Node2D(std::move(name)) {}

    bool enabled = true;
    Vector2 zoom{1, 1};
    Vector2 offset;
    int limit_left = -NO_LIMIT;
    int limit_top = -NO_LIMIT;
    int limit_right = NO_LIMIT;
    int limit_bottom = NO_LIMIT;
    bool ignore_rotation = true;

    // Draws into that viewport instead of the one it is in (which may share its world). None when
    // the viewport is gone.
    void set_custom_viewport(const SubViewport* viewport);
    const SubViewport* custom_viewport() const;

    // The world point shown in the middle of a viewport of that size.
    Vector2 screen_center(Vector2 viewport_size) const;
    // World to viewport coordinates.
    Transform2D view_transform(Vector2 viewport_size) const;

    // "enabled", "zoom", "offset", "limit_left", "limit_top", "limit_right", "limit_bottom",
    // "ignore_rotation", and those of Node2D.
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;

  private:
    const SubViewport* custom_viewport_ = nullptr;
    std::weak_ptr<const void> custom_viewport_life_;
};
