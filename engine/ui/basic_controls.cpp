/*
 * Draws a plain colour, a picture and a themed panel, and holds the stacking code that other
 * containers share. stacked_minimum_size and stack_children work as a pair: the first adds a
 * margin on both sides of what the children need, the second places them in the rect inside it, so
 * both must go by the same margin. Panel gets it from panel_margin in both places when
 * fit_children is set.
 */
#include "engine/ui/basic_controls.h"

#include <algorithm>

#include "engine/scene/canvas.h"

namespace {

double panel_margin(const Control& control) {
    const Style_box_flat* box = control.get_theme_stylebox("panel");
    return box ? box->content_margin : 0;
}

}  // namespace

Vector2 stacked_minimum_size(const Control& control, double margin) {
    Vector2 inner;
    for_each_child_control(control, [&](const Control& child) {
        if (!child.visible) return;
        const Vector2 min = child.get_minimum_size();
        // Each axis takes its own maximum: children of 100x20 and 60x50 give 100x50, and a margin
        // of 5 makes that 110x60.
        inner = {std::max(inner.x, min.x), std::max(inner.y, min.y)};
    });
    return inner + Vector2{2 * margin, 2 * margin};
}

void stack_children(Control& control, Rect2 inner) {
    for_each_child_control(control, [&](Control& child) { Control::fit_child_in_rect(child, inner); });
}

ColorRect::ColorRect(std::string name, Color color) : Control(std::move(name)), color(color) {}

void ColorRect::draw(Canvas& canvas) const {
    canvas.draw_rect({{}, size}, color);
}

TextureRect::TextureRect(std::string name, std::string texture)
    : Control(std::move(name)), texture(std::move(texture)) {
    mouse_filter = Mouse_filter::PASS;
}

void TextureRect::draw(Canvas& canvas) const {
    if (texture.empty()) return;
    // Measured by the canvas; texture_size, which feeds the minimum size, plays no part in
    // drawing.
    const Vector2 natural = canvas.texture_size(texture);
    const Vector2 shown = stretch ? size : natural;
    canvas.draw_texture_rect(texture, {{}, natural}, {{}, shown}, flip_h);
}

Panel::Panel(std::string name) : Control(std::move(name)) {}

void Panel::draw(Canvas& canvas) const {
    if (const Style_box_flat* box = get_theme_stylebox("panel")) box->draw(canvas, {{}, size});
}

Vector2 Panel::content_minimum_size() const {
    return fit_children ? stacked_minimum_size(*this, panel_margin(*this)) : Vector2{};
}

void Panel::arrange_children() {
    if (!fit_children) {
        Control::arrange_children();
        return;
    }
    const double margin = panel_margin(*this);
    stack_children(*this, {{margin, margin}, size - Vector2{2 * margin, 2 * margin}});
}
