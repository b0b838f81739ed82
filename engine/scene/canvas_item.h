#pragma once

#include <optional>
#include <string>

#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "engine/scene/transform2d.h"

class Canvas;

Color multiply_colors(const Color& a, const Color& b);

// Something drawn on a canvas. Visibility, tint (`modulate`, inherited by the children) and z order
// pass down through canvas item parents; any other node in between starts afresh.
class CanvasItem : public Node {
  public:
    static constexpr int Z_MIN = -4096;
    static constexpr int Z_MAX = 4096;

    explicit CanvasItem(std::string name = {}) : Node(std::move(name)) {}

    bool visible = true;
    Color modulate{1, 1, 1, 1};       // this item and its children
    Color self_modulate{1, 1, 1, 1};  // this item alone
    int z_index = 0;                  // clamped to [Z_MIN, Z_MAX] once added to the parent's
    bool z_as_relative = true;
    bool y_sort_enabled = false;  // children drawn from the lowest y to the highest
    bool show_behind_parent = false;

    // Relative to the parent canvas item.
    virtual Transform2D get_transform() const { return {}; }
    Transform2D get_global_transform() const;
    const CanvasItem* parent_item() const;

    // Visible itself, through its canvas item ancestors and the canvas layer above them, and inside a tree.
    bool is_visible_in_tree() const;

    // When set, the item's children are drawn only inside the rectangle of that size at its origin.
    virtual std::optional<Vector2> children_clip_size() const { return std::nullopt; }

    // Called by the drawer with the canvas set to this item's space.
    virtual void draw(Canvas& canvas) const { (void)canvas; }

    // "visible", "modulate", "self_modulate", "z_index", "z_as_relative", "y_sort_enabled",
    // "show_behind_parent"; methods "show", "hide".
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;
    bool call_method(std::string_view name, const Array& args) override;
};
