/*
 * Sizes, places and themes the rectangles of the interface. Entering a tree caches the nearest
 * control and Gui above, and leaving it drops them, so outside a tree lookups climb the parents as
 * asked. Layout runs from the top down: update_layout raises a control to its minimum, arranges
 * its children, then recurses, with set_size applying the minimum and emitting resized. Theme
 * values come from the control's own overrides where that kind has them, then from themes going
 * upward, then from the Gui's default or a built-in one. Focus and hover are kept by the Gui,
 * which the controls ask.
 */
#include "engine/ui/control.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/canvas.h"
#include "engine/ui/gui.h"

Control_ref::Control_ref(Control* control) : control_(control) {
    // For a null pointer life_ stays empty, and an empty weak_ptr counts as expired, so get()
    // gives null.
    if (control) life_ = control->life();
}

Control::Control(std::string name) : CanvasItem(std::move(name)) {
    tree_entered.connect(*this, [this] { find_ancestors(); });
    // A control leaving the tree lets go of the focus and the mouse, whatever its subclass does.
    tree_exiting.connect(*this, [this] {
        // gui() can still answer from the cache here, so the flag is cleared after this call. A
        // topmost Gui is its own gui() and skips forgetting itself.
        if (Gui* owner = gui(); owner && owner != this) owner->forget(*this);
        ancestors_known_ = false;
    });
}

void Control::find_ancestors() {
    // While this flag is set gui() returns the cached pointer, so it must be down before the fresh
    // walk below.
    ancestors_known_ = false;
    parent_control_ = nullptr;
    for (Node* node = parent(); node && !parent_control_; node = node->parent())
        parent_control_ = dynamic_cast<Control*>(node);
    gui_ = gui();
    ancestors_known_ = true;
}

const Control* Control::parent_control() const {
    if (ancestors_known_) return parent_control_;
    for (const Node* node = parent(); node; node = node->parent()) {
        if (const auto* control = dynamic_cast<const Control*>(node)) return control;
    }
    return nullptr;
}

Control::~Control() {
    end_life();
}

namespace {

// Inverts the basis by its determinant, then carries the origin back through it. With scale 2 and
// origin (10, 20) the determinant is 4, the axes become (0.5, 0) and (0, 0.5) and the origin (-5,
// -10), so (14, 24) maps to (2, 2). A scale of zero on an axis has no inverse and yields a default
// transform.
Transform2D inverse(const Transform2D& t) {
    const double det = t.determinant();
    if (det == 0) return {};
    const Vector2 x{t.y_axis.y / det, -t.x_axis.y / det};
    const Vector2 y{-t.y_axis.x / det, t.x_axis.x / det};
    const Transform2D basis{x, y, {}};
    return {x, y, -basis.basis_xform(t.origin)};
}

Vector2 max_vector(Vector2 a, Vector2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The built-in theme is made on the first call and shared by all controls. It answers when there
// is no Gui or the Gui's default_theme is null.
const Theme& fallback_theme(const Control& control) {
    static const std::shared_ptr<const Theme> built_in = Theme::make_default();
    if (const Gui* gui = control.gui(); gui && gui->default_theme) return *gui->default_theme;
    return *built_in;
}

}  // namespace

Rect2 Control::get_global_rect() const {
    return {get_global_transform().origin, size};
}

Vector2 Control::to_local(Vector2 global) const {
    return inverse(get_global_transform()).xform(global);
}

void Control::set_rect(Rect2 rect) {
    // The position goes first, so a resized handler already sees the new place.
    position = rect.position;
    set_size(rect.size);
}

void Control::set_size(Vector2 new_size) {
    // The axes are raised separately: with a minimum of (100, 20), asking for (50, 30) gives (100,
    // 30). An unchanged result emits nothing, so repeated layouts stay silent.
    new_size = max_vector(new_size, get_minimum_size());
    if (new_size == size) return;
    size = new_size;
    resized.emit();
}

Vector2 Control::get_minimum_size() const {
    return max_vector(custom_minimum_size, content_minimum_size());
}

void Control::update_layout() {
    const auto child_minimums = [this] {
        std::vector<Vector2> out;
        for_each_child_control(*this, [&](const Control& child) { out.push_back(child.get_minimum_size()); });
        return out;
    };
    // Passing the current size back raises it to a minimum that has grown since the last layout.
    set_size(size);
    // Taken before arranging, as the reference for the test below: a child needing 20 in height
    // before and 40 once narrowed makes the lists differ. There is one repeat at most, so children
    // that keep changing cannot loop here.
    const std::vector<Vector2> before = child_minimums();
    arrange_children();
    // A wrapping child's height follows the width it was just given: place everything once more with it.
    if (child_minimums() != before) {
        set_size(size);
        arrange_children();
    }
    // Recursion waits until the sizes here are settled, since children arrange their own contents
    // within them. Hidden children are not descended into.
    for (const auto& child : children()) {
        if (auto* control = dynamic_cast<Control*>(child.get()); control && control->visible)
            control->update_layout();
    }
}

void Control::arrange_children() {
    for_each_child_control(*this, [this](Control& child) {
        switch (child.layout_preset) {
            case Layout_preset::NONE: break;
            case Layout_preset::FULL_RECT: child.set_rect({{}, size}); break;
            case Layout_preset::CENTER: {
                // Raises the child to its minimum before its size is used for centring. A (50, 20)
                // child in a (200, 100) parent lands at (75, 40).
                child.set_size(child.size);
                child.position = (size - child.size) / 2;
                break;
            }
        }
    });
}

// On each axis SIZE_FILL takes the whole cell, even beside a shrink flag; otherwise the child gets
// its minimum, at the start or centred. For start 10, length 100 and minimum 40, centring gives
// position 40 and length 40. SIZE_EXPAND is not read here.
void Control::fit_child_in_rect(Control& child, Rect2 cell) {
    const Vector2 min = child.get_minimum_size();
    Rect2 rect = cell;
    const auto place = [](int flags, double start, double length, double wanted, double& out_pos,
                          double& out_len) {
        if (flags & SIZE_FILL) {
            out_pos = start;
            out_len = length;
        } else {
            out_len = std::min(wanted, length);
            out_pos = (flags & SIZE_SHRINK_CENTER) ? start + (length - out_len) / 2 : start;
        }
    };
    place(child.size_flags_horizontal, cell.position.x, cell.size.x, min.x, rect.position.x, rect.size.x);
    place(child.size_flags_vertical, cell.position.y, cell.size.y, min.y, rect.position.y, rect.size.y);
    // If the cell is smaller than the minimum, set_rect raises the size again and the child sticks
    // out past the far edge.
    child.set_rect(rect);
}

template <class Fn>
auto Control::find_up(Fn fn) const -> decltype(fn(*this)) {
    // `fn` must return something testable and default-constructible, such as an optional or a
    // pointer. An optional holding 0 still ends the search.
    for (const Control* control = this; control; control = control->parent_control()) {
        if (auto found = fn(*control)) return found;
    }
    return {};
}

Gui* Control::gui() const {
    if (ancestors_known_) return gui_;
    for (Node* node = parent(); node; node = node->parent()) {
        if (auto* gui = dynamic_cast<Gui*>(node)) return gui;
    }
    // With no Gui among the parents the control itself is tried, so a topmost Gui gets itself and
    // other controls null. A nested Gui gets the one above it.
    return dynamic_cast<Gui*>(const_cast<Control*>(this));
}

bool Control::has_focus() const {
    const Gui* owner = gui();
    return owner && owner->focus_owner() == this;
}

void Control::grab_focus() {
    // set_focus makes further checks and may refuse, so callers cannot count on having the focus
    // afterwards.
    if (Gui* owner = gui(); owner && focus_mode != Focus_mode::NONE) owner->set_focus(this);
}

void Control::release_focus() {
    if (has_focus()) gui()->set_focus(nullptr);
}

bool Control::is_hovered() const {
    const Gui* owner = gui();
    return owner && owner->hovered() == this;
}

void Control::set_focus_neighbor(Side side, Control* neighbor) {
    // Kept as a Control_ref, so a neighbor freed later reads as null.
    neighbors_[static_cast<int>(side)] = Control_ref(neighbor);
}

Control* Control::get_focus_neighbor(Side side) const {
    return neighbors_[static_cast<int>(side)].get();
}

Color Control::get_theme_color(std::string_view name, Color fallback) const {
    const auto found = find_up([&](const Control& c) -> std::optional<Color> {
        if (c.theme) return c.theme->color(theme_type(), name);
        return std::nullopt;
    });
    if (const auto own = color_overrides_.find(name); own != color_overrides_.end()) return own->second;
    if (found) return *found;
    return fallback_theme(*this).color(theme_type(), name).value_or(fallback);
}

int Control::get_theme_font_size(std::string_view name) const {
    if (const auto own = font_size_overrides_.find(name); own != font_size_overrides_.end())
        return own->second;
    const auto found = find_up([&](const Control& c) -> std::optional<int> {
        if (!c.theme) return std::nullopt;
        // Both entries of one theme are tried before climbing, so an untyped size in a near theme
        // beats a typed one further up.
        if (auto typed = c.theme->font_size(theme_type(), name)) return typed;
        return c.theme->font_size("", name);
    });
    if (found) return *found;
    return fallback_theme(*this).font_size(theme_type(), name).value_or(Theme::DEFAULT_FONT_SIZE);
}

std::string Control::get_theme_font(std::string_view name) const {
    const auto found = find_up([&](const Control& c) -> std::optional<std::string> {
        if (!c.theme) return std::nullopt;
        if (auto typed = c.theme->font(theme_type(), name)) return typed;
        return c.theme->font("", name);
    });
    if (found) return *found;
    return fallback_theme(*this).font(theme_type(), name).value_or(Theme::DEFAULT_FONT);
}

const Style_box_flat* Control::get_theme_stylebox(std::string_view name) const {
    if (const auto own = stylebox_overrides_.find(name); own != stylebox_overrides_.end())
        return &own->second;
    const Style_box_flat* found = find_up([&](const Control& c) -> const Style_box_flat* {
        if (!c.theme) return nullptr;
        // A shared_ptr<Theme> gives a mutable Theme even through a const control; as_const selects
        // the const overload.
        return std::as_const(*c.theme).stylebox(theme_type(), name);
    });
    return found ? found : fallback_theme(*this).stylebox(theme_type(), name);
}

void Control::add_theme_color_override(std::string_view name, Color color) {
    color_overrides_[std::string(name)] = color;
}

void Control::add_theme_font_size_override(std::string_view name, int size) {
    font_size_overrides_[std::string(name)] = size;
}

void Control::remove_theme_font_size_override(std::string_view name) {
    if (const auto found = font_size_overrides_.find(name); found != font_size_overrides_.end())
        font_size_overrides_.erase(found);
}

bool Control::has_theme_font_size_override(std::string_view name) const {
    return font_size_overrides_.find(name) != font_size_overrides_.end();
}

void Control::add_theme_stylebox_override(std::string_view name, Style_box_flat box) {
    stylebox_overrides_[std::string(name)] = box;
}

Style_box_flat* Control::stylebox_override(std::string_view name) {
    const auto found = stylebox_overrides_.find(name);
    // std::map keeps its elements in place as others are added, so the pointer outlasts later
    // overrides. Adding the same name again overwrites the box it points to.
    return found == stylebox_overrides_.end() ? nullptr : &found->second;
}

Vector2 Control::text_size(const std::string& font, int size, std::string_view text) const {
    if (const Gui* owner = gui()) return owner->measure(font, size, text);
    // No fonts to ask outside a Gui: a rough estimate keeps layouts sane.
    const auto glyphs = std::count_if(text.begin(), text.end(),
                                      [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; });
    // UTF-8 continuation bytes were left out of the count, so a two-byte "é" counts once. Three
    // glyphs at size 16 give 28.8 by 20, the height being 19.2 rounded up.
    return {0.6 * size * static_cast<double>(glyphs), std::ceil(1.2 * size)};
}

void Control::draw_focus(Canvas& canvas) const {
    if (!has_focus()) return;
    if (const Style_box_flat* focus = get_theme_stylebox("focus")) focus->draw(canvas, {{}, size});
}

bool Control::set_property(std::string_view name, const Variant& value) {
    // Writes go straight to the field, without resized; a size under the minimum is raised at the
    // next update_layout.
    Vector2* vector = name == "position"              ? &position
                      : name == "size"                ? &size
                      : name == "scale"               ? &scale
                      : name == "custom_minimum_size" ? &custom_minimum_size
                                                      : nullptr;
    if (vector) {
        if (!value.is_vector2()) return false;
        *vector = value.as_vector2();
        return true;
    }
    if (name == "rotation") {
        if (!value.is_number()) return false;
        rotation = value.as_real();
        return true;
    }
    return CanvasItem::set_property(name, value);
}

Variant Control::get_property(std::string_view name) const {
    if (name == "position") return position;
    if (name == "size") return size;
    if (name == "scale") return scale;
    if (name == "custom_minimum_size") return custom_minimum_size;
    if (name == "rotation") return rotation;
    return CanvasItem::get_property(name);
}

bool Control::call_method(std::string_view name, const Array& args) {
    if (name == "grab_focus" && args.empty()) {
        grab_focus();
        return true;
    }
    if (name == "release_focus" && args.empty()) {
        release_focus();
        return true;
    }
    return CanvasItem::call_method(name, args);
}
