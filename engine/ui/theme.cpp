/*
 * Stores looks by control type and item name, builds the default set, and paints flat boxes. The
 * setters write into one nested map per kind of value, and the getters all go through find, which
 * gives a null pointer when either key is absent. Colors, fonts and sizes are returned as optional
 * copies, while styleboxes are returned as pointers into the theme, so an edit through one shows
 * up for all who use that theme. Style_box_flat::draw then paints a box in whatever rectangle it
 * is given.
 */
#include "engine/ui/theme.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene/canvas.h"
#include "engine/scene/canvas_item.h"

namespace {

// Segments per quarter circle; each corner gets one point more than this.
constexpr int CORNER_STEPS = 4;

// The outline of a rectangle with rounded corners, clockwise from the top-left arc.
std::vector<Vector2> rounded_outline(Rect2 rect, double radius) {
    // The arcs may not overlap: a 20 by 10 box with radius 6 gets min(6, 10, 5) = 5.
    radius = std::min({radius, rect.size.x / 2, rect.size.y / 2});
    const Vector2 a = rect.position, b = rect.position + rect.size;
    const Vector2 centres[4] = {{a.x + radius, a.y + radius},
                                {b.x - radius, a.y + radius},
                                {b.x - radius, b.y - radius},
                                {a.x + radius, b.y - radius}};
    std::vector<Vector2> points;
    points.reserve(4 * (CORNER_STEPS + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // Angles grow clockwise on screen because y points down. Corner 0 starts at pi, its
        // leftmost point, and ends at 3/2 pi, its topmost one; each later corner starts a quarter
        // turn further on.
        const double start = std::numbers::pi * (1 + corner * 0.5);
        // Both ends of the arc are included, 5 points at 22.5 degree steps. The straight sides
        // come from joining the last point of one arc to the first of the next.
        for (int step = 0; step <= CORNER_STEPS; ++step) {
            const double angle = start + std::numbers::pi / 2 * step / CORNER_STEPS;
            points.push_back(centres[corner] + Vector2{std::cos(angle), std::sin(angle)} * radius);
        }
    }
    return points;
}

// The fields not set here, such as content_margin, keep the defaults of Style_box_flat.
Style_box_flat flat(Color bg, double radius = 6, double border = 0, Color border_color = {1, 1, 1, 1}) {
    Style_box_flat box;
    box.bg_color = bg;
    box.corner_radius = radius;
    box.border_width = border;
    box.border_color = border_color;
    return box;
}

}  // namespace

void Style_box_flat::draw(Canvas& canvas, Rect2 rect, Color tint) const {
    if (rect.size.x <= 0 || rect.size.y <= 0) return;
    const bool rounded = corner_radius > 0;
    const std::vector<Vector2> outline =
        rounded ? rounded_outline(rect, corner_radius) : std::vector<Vector2>{};
    // The fill comes before the border so that the border stays on top. A fully transparent fill
    // is skipped, which leaves boxes such as "focus" as a bare outline.
    if (draw_center && bg_color.a > 0) {
        if (rounded) {
            canvas.draw_polygon(outline, multiply_colors(bg_color, tint));
        } else {
            canvas.draw_rect(rect, multiply_colors(bg_color, tint));
        }
    }
    if (border_width > 0 && border_color.a > 0) {
        if (rounded) {
            canvas.draw_polyline(outline, multiply_colors(border_color, tint), border_width, true);
        } else {
            canvas.draw_rect(rect, multiply_colors(border_color, tint), false, border_width);
        }
    }
}

// Each call builds a separate theme, so changing one result does not affect another.
std::shared_ptr<Theme> Theme::make_default() {
    auto theme = std::make_shared<Theme>();
    const Color text{0.1, 0.1, 0.1, 1}, light{0.95, 0.95, 0.95, 1}, hover{0.85, 0.85, 1, 1},
        pressed{0.7, 0.7, 0.9, 1}, line{0.3, 0.3, 0.3, 1};
    for (const char* type : {"Button", "CheckBox", "OptionButton"}) {
        theme->set_stylebox(type, "normal", flat(light, 6, 2, line));
        theme->set_stylebox(type, "hover", flat(hover, 6, 2, line));
        theme->set_stylebox(type, "pressed", flat(pressed, 6, 2, line));
        theme->set_stylebox(type, "hover_pressed", flat(pressed, 6, 2, line));
        theme->set_stylebox(type, "disabled", flat({0.8, 0.8, 0.8, 0.5}, 6, 2, line));
        // The fill has alpha 0, so this ring can be laid over the box of another state without
        // hiding it.
        Style_box_flat focus = flat({0, 0, 0, 0}, 6, 3, {0.2, 0.4, 1, 1});
        theme->set_stylebox(type, "focus", focus);
        theme->set_color(type, "font_color", text);
    }
    theme->set_color("CheckBox", "check_color", {0.1, 0.6, 0.1, 1});
    theme->set_color("Label", "font_color", text);
    // RichTextLabel::draw uses this for spans without a color of their own and falls back to white
    // if it is absent.
    theme->set_color("RichTextLabel", "default_color", text);
    theme->set_stylebox("Panel", "panel", flat({1, 1, 1, 0.9}, 12, 2, line));
    theme->set_stylebox("PopupPanel", "panel", flat({1, 1, 1, 1}, 12, 3, line));
    theme->set_stylebox("HSlider", "slider", flat({0.6, 0.6, 0.6, 1}, 4));
    theme->set_stylebox("HSlider", "grabber_area", flat({0.4, 0.4, 0.8, 1}, 4));
    theme->set_stylebox("HSlider", "grabber_area_highlight", flat({0.5, 0.5, 1, 1}, 4));
    theme->set_color("HSlider", "grabber_color", {0.2, 0.2, 0.6, 1});
    theme->set_stylebox("HScrollBar", "scroll", flat({0.8, 0.8, 0.8, 1}, 4));
    theme->set_stylebox("HScrollBar", "grabber", flat({0.5, 0.5, 0.5, 1}, 4));
    theme->set_stylebox("HScrollBar", "grabber_highlight", flat({0.4, 0.4, 0.8, 1}, 4));
    theme->set_stylebox("HScrollBar", "grabber_pressed", flat({0.3, 0.3, 0.7, 1}, 4));
    theme->set_stylebox("TabContainer", "panel", flat({1, 1, 1, 0.9}, 0, 2, line));
    theme->set_stylebox("TabContainer", "tab_selected", flat(light, 6, 2, line));
    theme->set_stylebox("TabContainer", "tab_unselected", flat({0.75, 0.75, 0.75, 1}, 6, 2, line));
    theme->set_stylebox("TabContainer", "tab_focus", flat({0, 0, 0, 0}, 6, 3, {0.2, 0.4, 1, 1}));
    theme->set_color("TabContainer", "font_color", text);
    theme->set_stylebox("PopupMenu", "panel", flat(light, 6, 2, line));
    theme->set_stylebox("PopupMenu", "hover", flat(hover, 4));
    // Paints nothing, having neither fill nor border, but a lookup still finds a box rather than
    // null.
    theme->set_stylebox("PopupMenu", "normal", flat({0, 0, 0, 0}, 0));
    theme->set_color("PopupMenu", "font_color", text);
    // SpinBox gives "LineEdit" as its theme type, so changes to these entries reach it as well.
    theme->set_stylebox("LineEdit", "normal", flat(light, 4, 2, line));
    theme->set_stylebox("LineEdit", "focus", flat(hover, 4, 2, {0.2, 0.4, 1, 1}));
    theme->set_color("LineEdit", "font_color", text);
    theme->set_color("LineEdit", "caret_color", text);
    theme->set_color("LineEdit", "selection_color", {0.5, 0.5, 1, 0.5});
    theme->set_stylebox("ItemList", "panel", flat(light, 4, 2, line));
    theme->set_stylebox("ItemList", "selected", flat(pressed, 2));
    theme->set_color("ItemList", "font_color", text);
    return theme;
}

// The maps compare with std::less<>, so views are looked up without building strings. The pointer
// refers to the value inside the map; it stays valid when other entries are added, and setting the
// same entry again changes the value it points to.
template <class T>
const T* Theme::find(const Table<T>& table, std::string_view type, std::string_view name) {
    const auto of_type = table.find(type);
    if (of_type == table.end()) return nullptr;
    const auto found = of_type->second.find(name);
    return found == of_type->second.end() ? nullptr : &found->second;
}

// Creates the row for the type on first use and overwrites an existing value. The keys are copied
// into strings, so the views need to last only for the call.
void Theme::set_color(std::string_view type, std::string_view name, Color color) {
    colors_[std::string(type)][std::string(name)] = color;
}

void Theme::set_font_size(std::string_view type, std::string_view name, int size) {
    font_sizes_[std::string(type)][std::string(name)] = size;
}

void Theme::set_font(std::string_view type, std::string_view name, std::string font) {
    fonts_[std::string(type)][std::string(name)] = std::move(font);
}

void Theme::set_stylebox(std::string_view type, std::string_view name, Style_box_flat box) {
    styleboxes_[std::string(type)][std::string(name)] = box;
}

namespace {

// Turns a null pointer into an empty optional, and otherwise copies the value so that the caller
// does not depend on the table.
template <class T>
std::optional<T> copied(const T* found) {
    return found ? std::optional<T>(*found) : std::nullopt;
}

}  // namespace

std::optional<Color> Theme::color(std::string_view type, std::string_view name) const {
    return copied(find(colors_, type, name));
}

std::optional<int> Theme::font_size(std::string_view type, std::string_view name) const {
    return copied(find(font_sizes_, type, name));
}

std::optional<std::string> Theme::font(std::string_view type, std::string_view name) const {
    return copied(find(fonts_, type, name));
}

Style_box_flat* Theme::stylebox(std::string_view type, std::string_view name) {
    // Dropping const is allowed here: this overload runs only on a non-const theme, whose map
    // values are not const themselves.
    return const_cast<Style_box_flat*>(find(styleboxes_, type, name));
}

const Style_box_flat* Theme::stylebox(std::string_view type, std::string_view name) const {
    return find(styleboxes_, type, name);
}
