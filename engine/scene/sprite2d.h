#pragma once

#include <string>

#include "engine/scene/node2d.h"

// A textured quad: the whole texture, or with region_enabled a rectangle cut from a sheet, optionally
// split into hframes x vframes cells of which `frame` is shown. The texture is a resource path; the
// renderer loads it.
// Draws `source` of a texture at its own size, centred on the origin or with its top-left corner
// there, moved by `offset`. Nothing for an empty source.
void draw_texture_region(Canvas& canvas, const std::string& texture, Rect2 source, bool centered,
                         Vector2 offset, bool flip_h, bool flip_v);

class Sprite2D : public Node2D {
  public:
    explicit Sprite2D(std::string name = {}) : Node2D(std::move(name)) {}

    std::string texture;
    bool centered = true;
    Vector2 offset;
    bool flip_h = false;
    bool flip_v = false;
    bool region_enabled = false;
    Rect2 region_rect;
    int hframes = 1;
    int vframes = 1;
    int frame = 0;  // row by row, in [0, hframes * vframes)

    // The part of a texture of that size that is drawn.
    Rect2 source_rect(Vector2 texture_size) const;
    void draw(Canvas& canvas) const override;

    // "texture", "centered", "offset", "flip_h", "flip_v", "region_enabled", "region_rect",
    // "hframes", "vframes" (at least 1), "frame" (inside the grid).
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;
};
