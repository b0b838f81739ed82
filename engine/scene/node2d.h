#pragma once

#include <string>

#include "engine/core/variant.h"
#include "engine/scene/canvas_item.h"

// A node placed in 2D. Its transform applies scale, then rotation (radians), then position, on top
// of its nearest chain of Node2D ancestors; a plain Node in between starts a new chain.
class Node2D : public CanvasItem {
  public:
    explicit Node2D(std::string name = {}) : CanvasItem(std::move(name)) {}

    Vector2 position;
    double rotation = 0;
    Vector2 scale{1, 1};

    Vector2 global_position() const;
    double global_rotation() const;
    Vector2 to_global(Vector2 local) const;  // a point in this node's space, in global space
    Transform2D get_transform() const override { return Transform2D::from_parts(position, rotation, scale); }

    // "position", "rotation", "scale", and those of CanvasItem.
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;

  private:
    const Node2D* parent_2d() const;
};
