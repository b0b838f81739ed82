/*
 * Holds a number between two bounds and lets the player change it with a slider or a spin box.
 * Player changes from both controls go through set_value, which fits the number to the step and
 * the bounds and emits value_changed if the result differs. Drawing reads the stored value back,
 * through ratio() for the slider and get_text() for the spin box.
 */
#include "engine/ui/range_controls.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/input/input_map.h"
#include "engine/scene/canvas.h"
#include "engine/ui/gui.h"

Range::Range(std::string name) : Control(std::move(name)) {
    focus_mode = Focus_mode::ALL;
}

// Steps count from min_value, then the bounds apply. From 0 to 10 with step 4, 5 becomes 4, while
// 10 rounds to 12 and is clamped to 10, so the maximum can be reached off the steps. A step of 0
// leaves the value unrounded.
double Range::fit(double value) const {
    if (step > 0) value = min_value + std::round((value - min_value) / step) * step;
    // std::clamp needs its bounds in order; the inner max makes a maximum below the minimum count
    // as the minimum.
    return std::clamp(value, min_value, std::max(min_value, max_value));
}

void Range::set_value(double value) {
    value = fit(value);
    // Compared after fitting, so a small move that rounds back to the same step emits nothing.
    if (value == value_) return;
    value_ = value;
    value_changed.emit(value_);
}

void Range::set_value_no_signal(double value) {
    value_ = fit(value);
}

double Range::ratio() const {
    // An empty range gives 0 and avoids a division by zero.
    return max_value > min_value ? (value_ - min_value) / (max_value - min_value) : 0;
}

HSlider::HSlider(std::string name) : Range(std::move(name)) {}

// Maps a position along the width to a value: x = 60 on a slider 200 wide from 0 to 50 gives ratio
// 0.3 and value 15. The clamp holds the value at an end when the mouse is dragged past it.
void HSlider::follow(double x) {
    const double ratio = size.x > 0 ? std::clamp(x / size.x, 0.0, 1.0) : 0;
    set_value(min_value + ratio * (max_value - min_value));
}

bool HSlider::gui_input(const Ui_event& event) {
    if (!editable) return false;
    if (event.is_action(Input_map::UI_LEFT) || event.is_action(Input_map::UI_RIGHT)) {
        // Without a step, a key press moves by a hundredth of the range.
        const double by = step > 0 ? step : (max_value - min_value) / 100;
        set_value(get_value() + (event.action == Input_map::UI_LEFT ? -by : by));
        return true;
    }
    if (event.kind == Ui_event::Kind::MOUSE_BUTTON && event.code == Gui::LEFT_MOUSE_BUTTON) {
        if (event.pressed) {
            dragging_ = true;
            // Stored before follow(), so a click that makes the value jump counts as a change when
            // drag_ended reports it.
            value_at_grab_ = get_value();
            drag_started.emit();
            follow(event.position.x);
        } else if (dragging_) {
            dragging_ = false;
            drag_ended.emit(get_value() != value_at_grab_);
        }
        return true;
    }
    // Motion counts only between a press and its release; mere hovering is left unhandled.
    if (event.kind == Ui_event::Kind::MOUSE_MOTION && dragging_) {
        follow(event.position.x);
        return true;
    }
    return false;
}

void HSlider::draw(Canvas& canvas) const {
    const double track_height = 8;
    const Rect2 track{{0, (size.y - track_height) / 2}, {size.x, track_height}};
    if (const Style_box_flat* box = get_theme_stylebox("slider")) box->draw(canvas, track);
    const bool highlight = is_hovered() || has_focus() || dragging_;
    if (const Style_box_flat* area =
            get_theme_stylebox(highlight ? "grabber_area_highlight" : "grabber_area"))
        area->draw(canvas, {track.position, {size.x * ratio(), track_height}});
    const double grabber = size.y * 0.8;
    Style_box_flat knob;
    knob.bg_color = get_theme_color("grabber_color");
    knob.corner_radius = grabber / 2;
    // The knob is a circle centred on the value, so at either end half of it lies outside the
    // control: with height 20 it is 16 wide and starts at -8 for ratio 0.
    knob.draw(canvas, {{size.x * ratio() - grabber / 2, (size.y - grabber) / 2}, {grabber, grabber}});
}

SpinBox::SpinBox(std::string name) : Range(std::move(name)) {}

std::string SpinBox::get_text() const {
    const double value = get_value();
    // A whole step prints an integer. Otherwise the stream's default of six significant digits
    // applies, so 1234.5678 shows as 1234.57.
    const bool whole = step > 0 && std::floor(step) == step;
    std::ostringstream number;
    if (whole) {
        number << std::llround(value);
    } else {
        number << value;
    }
    return prefix + number.str() + suffix;
}

Vector2 SpinBox::content_minimum_size() const {
    // Measures the current text with prefix and suffix, so the minimum width follows the value.
    const Vector2 text = text_size(get_theme_font(), get_theme_font_size(), get_text());
    const double margin = get_theme_stylebox("normal") ? get_theme_stylebox("normal")->content_margin : 0;
    return {text.x + 2 * margin + text.y, text.y + 2 * margin};
}

bool SpinBox::gui_input(const Ui_event& event) {
    if (!editable) return false;
    const double by = step > 0 ? step : 1;
    if (event.is_action(Input_map::UI_UP) || event.is_action(Input_map::UI_DOWN)) {
        set_value(get_value() + (event.action == Input_map::UI_UP ? by : -by));
        return true;
    }
    if (event.kind == Ui_event::Kind::MOUSE_BUTTON && event.pressed && event.code == Gui::LEFT_MOUSE_BUTTON) {
        // In the arrow column the upper half raises the value and the lower half lowers it. A
        // click elsewhere is claimed but changes nothing.
        if (event.position.x >= size.x - arrow_width())
            set_value(get_value() + (event.position.y < size.y / 2 ? by : -by));
        return true;
    }
    return false;
}

void SpinBox::draw(Canvas& canvas) const {
    if (const Style_box_flat* box = get_theme_stylebox(has_focus() ? "focus" : "normal"))
        box->draw(canvas, {{}, size});
    const std::string font = get_theme_font();
    const int points = get_theme_font_size();
    const Color color = get_theme_color("font_color");
    const std::string text = get_text();
    const Vector2 measured = text_size(font, points, text);
    // Taken from "normal" even when "focus" is drawn, so the number stays in place.
    const double margin = get_theme_stylebox("normal") ? get_theme_stylebox("normal")->content_margin : 0;
    canvas.draw_text(font, points, text, {margin, (size.y - measured.y) / 2}, color);
    // The arrows mirror each other about the middle: at height 40 the upper one spans 5 to 15 and
    // the lower one 25 to 35.
    const double left = size.x - arrow_width(), middle = left + arrow_width() / 2, quarter = size.y / 4;
    const Vector2 up[] = {{middle, quarter * 0.5},
                          {left + arrow_width() * 0.8, quarter * 1.5},
                          {left + arrow_width() * 0.2, quarter * 1.5}};
    const Vector2 down[] = {{left + arrow_width() * 0.2, quarter * 2.5},
                            {left + arrow_width() * 0.8, quarter * 2.5},
                            {middle, quarter * 3.5}};
    canvas.draw_polygon(up, color);
    canvas.draw_polygon(down, color);
}
