/*
 * Draws lines, polygons and text in their own local space and exposes their fields by name. Shapes
 * with too few points and empty text draw nothing. Names a class does not know go on to Node2D.
 */
#include "engine/scene/drawables2d.h"

#include "engine/scene/canvas.h"
#include "engine/scene/property_value.h"

namespace {

// Builds the new list aside and swaps it in only after the last element has passed. An array of
// two vectors and a number returns false and leaves the target as it was; an empty array is
// accepted and clears it.
bool store_points(std::vector<Vector2>& target, const Variant& value) {
    if (!value.is_array()) return false;
    std::vector<Vector2> points;
    for (const Variant& point : value.as_array()) {
        if (!point.is_vector2()) return false;
        points.push_back(point.as_vector2());
    }
    target = std::move(points);
    return true;
}

// Gives the array form that store_points takes back, so a value read can be written again
// unchanged.
Variant points_variant(const std::vector<Vector2>& points) {
    Array array;
    for (const Vector2& point : points)
        array.emplace_back(point);
    return array;
}

}  // namespace

void Line2D::draw(Canvas& canvas) const {
    // A single point has no segment to draw, even with `closed` set.
    if (points.size() >= 2) canvas.draw_polyline(points, default_color, width, closed);
}

bool Line2D::set_property(std::string_view name, const Variant& value) {
    if (name == "points") return store_points(points, value);
    if (name == "width") return store_property(width, value);
    if (name == "default_color") return store_property(default_color, value);
    if (name == "closed") return store_property(closed, value);
    return Node2D::set_property(name, value);
}

Variant Line2D::get_property(std::string_view name) const {
    if (name == "points") return points_variant(points);
    if (name == "width") return width;
    if (name == "default_color") return default_color;
    if (name == "closed") return closed;
    return Node2D::get_property(name);
}

void Polygon2D::draw(Canvas& canvas) const {
    if (polygon.size() >= 3) canvas.draw_polygon(polygon, color);
}

bool Polygon2D::set_property(std::string_view name, const Variant& value) {
    if (name == "polygon") return store_points(polygon, value);
    if (name == "color") return store_property(color, value);
    return Node2D::set_property(name, value);
}

Variant Polygon2D::get_property(std::string_view name) const {
    if (name == "polygon") return points_variant(polygon);
    if (name == "color") return color;
    return Node2D::get_property(name);
}

void Text2D::draw(Canvas& canvas) const {
    if (text.empty()) return;
    // The text is measured only when centred: a size of 80 by 20 puts the corner at (-40, -10),
    // which leaves the origin in the middle.
    const Vector2 corner = centered ? canvas.text_size(font, font_size, text) / -2.0 : Vector2{};
    canvas.draw_text(font, font_size, text, corner, color);
}

bool Text2D::set_property(std::string_view name, const Variant& value) {
    if (name == "text") return store_property(text, value);
    if (name == "font") return store_property(font, value);
    if (name == "font_size") {
        // Read into a local first, so that a size of the right type but below 1 is refused without
        // touching font_size: after setting 0, a size of 23 stays 23.
        int size = 0;
        if (!store_property(size, value) || size < 1) return false;
        font_size = size;
        return true;
    }
    if (name == "color") return store_property(color, value);
    if (name == "centered") return store_property(centered, value);
    return Node2D::set_property(name, value);
}

Variant Text2D::get_property(std::string_view name) const {
    if (name == "text") return text;
    if (name == "font") return font;
    if (name == "font_size") return font_size;
    if (name == "color") return color;
    if (name == "centered") return centered;
    return Node2D::get_property(name);
}
