#pragma once

#include <string>

#include "engine/ui/control.h"

// Pressed by a click (on release, inside it) or by "ui_accept" while it has the focus. In toggle mode
// each press flips `button_pressed` and says so through `toggled`.
class BaseButton : public Control {
  public:
    explicit BaseButton(std::string name = {});

    bool disabled = false;
    bool toggle_mode = false;

    Signal<> pressed;
    Signal<bool> toggled;
    Signal<> button_down;
    Signal<> button_up;

    bool is_pressed() const { return button_pressed_; }
    // Emits `toggled` when the state changes (toggle mode only).
    void set_pressed(bool on);
    void set_pressed_no_signal(bool on) { button_pressed_ = on; }
    // The press of a player, as a click or "ui_accept" makes it.
    void press();
    bool is_held_down() const { return held_; }

    bool gui_input(const Ui_event& event) override;

  protected:
    // "disabled", "pressed", "hover_pressed", "hover" or "normal", as the button looks now.
    std::string_view draw_state() const;

  private:
    bool button_pressed_ = false;
    bool held_ = false;
};

// A button with a line of text in the middle of a themed box.
class Button : public BaseButton {
  public:
    explicit Button(std::string name = {}, std::string text = {});

    std::string text;

    std::string_view theme_type() const override { return "Button"; }
    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override;
    void draw_text_at(Canvas& canvas, double left, double width, bool centred = true) const;
};

// A toggle with a box that shows a tick when it is on, then its text.
class CheckBox : public Button {
  public:
    explicit CheckBox(std::string name = {}, std::string text = {});

    std::string_view theme_type() const override { return "CheckBox"; }
    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override;

  private:
    double box_side() const;
};
