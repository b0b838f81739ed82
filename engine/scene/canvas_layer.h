#pragma once

#include <string>

#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "engine/scene/transform2d.h"

// A canvas of its own in the viewport it is in, drawn above the world when `layer` is positive and
// below it when negative, with its own transform instead of the camera's (the camera's too with
// `follow_viewport_enabled`). Its canvas item children start afresh.
class CanvasLayer : public Node {
  public:
    explicit CanvasLayer(std::string name = {}) : Node(std::move(name)) {}

    int layer = 1;
    bool visible = true;
    Vector2 offset;
    double rotation = 0;
    Vector2 scale{1, 1};
    bool follow_viewport_enabled = false;

    Transform2D get_transform() const { return Transform2D::from_parts(offset, rotation, scale); }

    // "layer", "visible", "offset", "rotation", "scale", "follow_viewport_enabled"; "show", "hide".
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;
    bool call_method(std::string_view name, const Array& args) override;
};
