/*
 * Turns mouse and "ui_accept" events into button signals and draws the look of the resulting
 * state. Events enter through gui_input, which keeps the mouse hold in held_ and calls press for a
 * completed click; press flips button_pressed_ in toggle mode and emits. draw_state reads both
 * flags, and Button uses its answer as the name of the theme box. CheckBox starts in toggle mode
 * and draws a box in front of the same text.
 */
#include "engine/ui/button.h"

#include "engine/input/input_map.h"
#include "engine/scene/canvas.h"
#include "engine/ui/gui.h"

namespace {

double margin_of(const Control& control) {
    // The "normal" box gives the margin in every state, so the text does not move when the state
    // changes.
    const Style_box_flat* box = control.get_theme_stylebox("normal");
    return box ? box->content_margin : 0;
}

}  // namespace

BaseButton::BaseButton(std::string name) : Control(std::move(name)) {
    focus_mode = Focus_mode::ALL;
}

void BaseButton::set_pressed(bool on) {
    if (!toggle_mode || on == button_pressed_) return;
    // Stored before emitting, so a handler sees the new state, and one that sets the same value
    // again stops at the test above.
    button_pressed_ = on;
    toggled.emit(on);
}

void BaseButton::press() {
    if (disabled) return;
    if (toggle_mode) {
        button_pressed_ = !button_pressed_;
        // Taken before emitting, because the members cannot be read once a handler has freed the
        // button.
        const std::weak_ptr<const void> life = this->life();
        toggled.emit(button_pressed_);
        if (life.expired()) return;  // freed by a handler
    }
    pressed.emit();
}

bool BaseButton::gui_input(const Ui_event& event) {
    if (disabled) return event.kind == Ui_event::Kind::MOUSE_BUTTON;
    if (event.is_action(Input_map::UI_ACCEPT)) {
        // An echo is taken but does not press again.
        if (!event.echo) press();
        return true;
    }
    if (event.kind != Ui_event::Kind::MOUSE_BUTTON || event.code != Gui::LEFT_MOUSE_BUTTON) return false;
    if (event.pressed) {
        held_ = true;
        button_down.emit();
        return true;
    }
    // A release whose press did not land here is taken without a signal.
    if (!held_) return true;
    held_ = false;
    button_up.emit();
    // A release outside has already sent button_up but does not count as a press.
    if (Rect2{{}, size}.has_point(event.position)) press();
    return true;
}

std::string_view BaseButton::draw_state() const {
    if (disabled) return "disabled";
    const bool down = button_pressed_ || held_;
    if (down) return is_hovered() ? "hover_pressed" : "pressed";
    return is_hovered() ? "hover" : "normal";
}

Button::Button(std::string name, std::string text) : BaseButton(std::move(name)), text(std::move(text)) {}

Vector2 Button::content_minimum_size() const {
    const double margin = margin_of(*this);
    // Without text the sample keeps the height of a line, while the width shrinks to the margins.
    const Vector2 label = text_size(get_theme_font(), get_theme_font_size(), text.empty() ? "Ag" : text);
    return {(text.empty() ? 0 : label.x) + 2 * margin, label.y + 2 * margin};
}

void Button::draw_text_at(Canvas& canvas, double left, double width, bool centred) const {
    if (text.empty()) return;
    const std::string font = get_theme_font();
    const int points = get_theme_font_size();
    const Vector2 measured = text_size(font, points, text);
    const Vector2 at{centred ? left + (width - measured.x) / 2 : left, (size.y - measured.y) / 2};
    canvas.draw_text(font, points, text, at, get_theme_color("font_color"));
}

void Button::draw(Canvas& canvas) const {
    if (const Style_box_flat* box = get_theme_stylebox(draw_state())) box->draw(canvas, {{}, size});
    draw_text_at(canvas, 0, size.x);
    draw_focus(canvas);
}

CheckBox::CheckBox(std::string name, std::string text) : Button(std::move(name), std::move(text)) {
    toggle_mode = true;
}

double CheckBox::box_side() const {
    return text_size(get_theme_font(), get_theme_font_size(), "Ag").y;
}

Vector2 CheckBox::content_minimum_size() const {
    const Vector2 button = Button::content_minimum_size();
    // Margin, box, margin, text, margin: with a margin of 8, a side of 20 and text 40 wide that is
    // 56 + 20 + 8 = 84. The text_left in draw follows the same order and must change with it.
    return {button.x + box_side() + margin_of(*this), button.y};
}

void CheckBox::draw(Canvas& canvas) const {
    const double margin = margin_of(*this), side = box_side();
    if (is_hovered() || has_focus()) {
        if (const Style_box_flat* box = get_theme_stylebox("hover")) box->draw(canvas, {{}, size});
    }
    const Rect2 tick_box{{margin, (size.y - side) / 2}, {side, side}};
    canvas.draw_rect(tick_box, {1, 1, 1, 1});
    canvas.draw_rect(tick_box, get_theme_color("font_color"), false, 2);
    if (is_pressed()) {
        const double inset = side / 4;
        canvas.draw_rect(
            {tick_box.position + Vector2{inset, inset}, tick_box.size - Vector2{2 * inset, 2 * inset}},
            get_theme_color("check_color"));
    }
    const double text_left = 2 * margin + side;
    draw_text_at(canvas, text_left, size.x - text_left, false);
    draw_focus(canvas);
}
