#pragma once

#include <string>

#include "engine/core/variant.h"
#include "engine/scene/node.h"

// A node placed in 2D. Its transform applies scale, then rotation (radians), then position, on top
// of its nearest chain of Node2D ancestors; a plain Node in between starts a new chain.
class Node2D : public Node {
  public:
    explicit Node2D(std::string name = {}) : Node(std::move(name)) {}

    Vector2 position;
    double rotation = 0;
    Vector2 scale{1, 1};
    bool visible = true;
    Color modulate{1, 1, 1, 1};
    int z_index = 0;

    Vector2 global_position() const;
    double global_rotation() const;
    Vector2 to_global(Vector2 local) const;  // a point in this node's space, in global space
    // Visible itself and through its Node2D ancestors, and inside a tree.
    bool is_visible_in_tree() const;

    // "position", "rotation", "scale", "visible", "modulate", "z_index"; methods "show", "hide".
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;
    bool call_method(std::string_view name, const Array& args) override;

  private:
    const Node2D* parent_2d() const;
};
