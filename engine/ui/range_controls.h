#pragma once

#include <string>

#include "engine/ui/control.h"

// A value kept between bounds and on steps from the lower bound.
class Range : public Control {
  public:
    explicit Range(std::string name = {});

    double min_value = 0;
    double max_value = 100;
    double step = 1;  // 0: any value
    bool editable = true;

    Signal<double> value_changed;

    double get_value() const { return value_; }
    // Clamped and stepped; emits value_changed when it changes.
    void set_value(double value);
    void set_value_no_signal(double value);
    double ratio() const;

  protected:
    double fit(double value) const;

  private:
    double value_ = 0;
};

// A horizontal track with a grabber: dragged with the mouse, moved a step by "ui_left" and "ui_right".
class HSlider : public Range {
  public:
    explicit HSlider(std::string name = {});

    Signal<> drag_started;
    Signal<bool> drag_ended;  // whether the value changed during the drag

    std::string_view theme_type() const override { return "HSlider"; }
    bool gui_input(const Ui_event& event) override;
    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override { return {48, 24}; }

  private:
    void follow(double x);

    bool dragging_ = false;
    double value_at_grab_ = 0;
};

// A number in a box with arrows: "ui_up" and "ui_down" or a click on the arrows change it by a step.
class SpinBox : public Range {
  public:
    explicit SpinBox(std::string name = {});

    std::string prefix;
    std::string suffix;

    std::string_view theme_type() const override { return "LineEdit"; }
    std::string get_text() const;
    bool gui_input(const Ui_event& event) override;
    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override;

  private:
    double arrow_width() const { return size.y * 0.75; }
};
