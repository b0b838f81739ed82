/*
 * Picks the part of a texture to show and hands it to the canvas as one quad. source_rect cuts the
 * area, either the whole texture or the region, into equal cells and takes the one that frame
 * selects; draw_texture_region places that cell. The grid fields can be written directly, so
 * source_rect clamps them, while set_property refuses a bad grid outright.
 */
#include "engine/scene/sprite2d.h"

#include <algorithm>

#include "engine/scene/canvas.h"
#include "engine/scene/property_value.h"

void draw_texture_region(Canvas& canvas, const std::string& texture, Rect2 source, bool centered,
                         Vector2 offset, bool flip_h, bool flip_v) {
    if (texture.empty() || source.size.x <= 0 || source.size.y <= 0) return;
    // A 64 x 32 source centred with offset (10, 0) gets its corner at (-22, -16).
    const Vector2 corner = centered ? offset - source.size / 2 : offset;
    canvas.draw_texture_rect(texture, source, {corner, source.size}, flip_h, flip_v);
}

Rect2 Sprite2D::source_rect(Vector2 texture_size) const {
    Rect2 area = region_enabled ? region_rect : Rect2{{0, 0}, texture_size};
    const int columns = std::max(1, hframes), rows = std::max(1, vframes);
    // Counted in 64 bits because columns * rows can exceed an int. On a 256 x 128 area with 4 x 2
    // frames, frame 5 is column 1, row 1: corner (64, 64), size 64 x 64.
    const int64_t cell = std::clamp<int64_t>(frame, 0, int64_t{columns} * rows - 1);
    const Vector2 size{area.size.x / columns, area.size.y / rows};
    const Vector2 corner{size.x * static_cast<double>(cell % columns),
                         size.y * static_cast<double>(cell / columns)};
    return {area.position + corner, size};
}

void Sprite2D::draw(Canvas& canvas) const {
    if (texture.empty()) return;
    draw_texture_region(canvas, texture, source_rect(canvas.texture_size(texture)), centered, offset, flip_h,
                        flip_v);
}

bool Sprite2D::set_property(std::string_view name, const Variant& value) {
    if (name == "texture") return store_property(texture, value);
    if (name == "centered") return store_property(centered, value);
    if (name == "offset") return store_property(offset, value);
    if (name == "flip_h") return store_property(flip_h, value);
    if (name == "flip_v") return store_property(flip_v, value);
    if (name == "region_enabled") return store_property(region_enabled, value);
    if (name == "region_rect") return store_property(region_rect, value);
    // A grid that the current frame would fall out of is refused rather than silently clamped.
    if (name == "hframes" || name == "vframes" || name == "frame") {
        int v = 0;
        if (!store_property(v, value)) return false;
        // One value is new and the other two are current, so the order of calls matters: to go
        // from 1 x 1 to 4 x 2 with frame 5, set the counts before the frame; to shrink, the frame
        // first.
        const int columns = name == "hframes" ? v : hframes;
        const int rows = name == "vframes" ? v : vframes;
        const int cell = name == "frame" ? v : frame;
        if (columns < 1 || rows < 1 || cell < 0 || static_cast<int64_t>(cell) >= int64_t{columns} * rows)
            return false;
        hframes = columns;
        vframes = rows;
        frame = cell;
        return true;
    }
    return Node2D::set_property(name, value);
}

Variant Sprite2D::get_property(std::string_view name) const {
    if (name == "texture") return texture;
    if (name == "centered") return centered;
    if (name == "offset") return offset;
    if (name == "flip_h") return flip_h;
    if (name == "flip_v") return flip_v;
    if (name == "region_enabled") return region_enabled;
    if (name == "region_rect") return region_rect;
    if (name == "hframes") return hframes;
    if (name == "vframes") return vframes;
    if (name == "frame") return frame;
    return Node2D::get_property(name);
}
