#pragma once

#include <string>
#include <vector>

#include "engine/scene/node2d.h"

// A polyline of `width` through its points, optionally closed back to the first.
class Line2D : public Node2D {
  public:
    explicit Line2D(std::string name = {}) : Node2D(std::move(name)) {}

    std::vector<Vector2> points;
    double width = 10;
    Color default_color{1, 1, 1, 1};
    bool closed = false;

    void draw(Canvas& canvas) const override;
    // "width", "default_color", "closed", "points" (an array of vectors).
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;
};

// A filled simple polygon, convex or not.
class Polygon2D : public Node2D {
  public:
    explicit Polygon2D(std::string name = {}) : Node2D(std::move(name)) {}

    std::vector<Vector2> polygon;
    Color color{1, 1, 1, 1};

    void draw(Canvas& canvas) const override;
    // "color", "polygon" (an array of vectors).
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;
};

// One line of text in the world, its top-left corner at the origin (centred on it with `centered`).
class Text2D : public Node2D {
  public:
    static constexpr const char* DEFAULT_FONT = "DejaVuSans";

    explicit Text2D(std::string name = {}) : Node2D(std::move(name)) {}

    std::string text;
    std::string font = DEFAULT_FONT;
    int font_size = 23;
    Color color{1, 1, 1, 1};
    bool centered = false;

    void draw(Canvas& canvas) const override;
    // "text", "font", "font_size" (1 or more), "color", "centered".
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;
};
