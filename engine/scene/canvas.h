#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

// Where a canvas item draws itself, in its own local space. The colours given are multiplied by the
// item's inherited tint and opacity.
class Canvas {
  public:
    virtual ~Canvas() = default;

    // Zero when the texture cannot be loaded.
    virtual Vector2 texture_size(const std::string& texture) = 0;
    virtual Vector2 text_size(const std::string& font, int size, std::string_view text) = 0;
    // The part of the item's own space that can reach the screen, when the canvas knows it: large items
    // skip what lies outside.
    virtual std::optional<Rect2> visible_rect() const { return std::nullopt; }

    virtual void draw_texture_rect(const std::string& texture, Rect2 source, Rect2 dest, bool flip_h = false,
                                   bool flip_v = false, Color color = {1, 1, 1, 1}) = 0;
    // A single line, its top-left corner at `position`.
    virtual void draw_text(const std::string& font, int size, std::string_view text, Vector2 position,
                           Color color = {1, 1, 1, 1}) = 0;
    virtual void draw_rect(Rect2 rect, Color color, bool filled = true, double width = 1) = 0;
    virtual void draw_polyline(std::span<const Vector2> points, Color color, double width = 1,
                               bool closed = false) = 0;
    virtual void draw_polygon(std::span<const Vector2> points, Color color) = 0;
};
