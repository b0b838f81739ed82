#pragma once

#include <string>

#include "engine/ui/control.h"

// A plain rectangle of one colour.
class ColorRect : public Control {
  public:
    explicit ColorRect(std::string name = {}, Color color = {1, 1, 1, 1});

    Color color;

    void draw(Canvas& canvas) const override;
};

// A picture: at its own size, or stretched over the control.
class TextureRect : public Control {
  public:
    explicit TextureRect(std::string name = {}, std::string texture = {});

    std::string texture;
    bool stretch = false;
    Vector2 texture_size;  // the natural size, when known: the minimum unless stretched
    bool flip_h = false;

    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override { return stretch ? Vector2{} : texture_size; }
};

// The theme's "panel" box behind whatever it holds. A container panel fits its children inside the
// box's margins, like a popup does.
class Panel : public Control {
  public:
    explicit Panel(std::string name = {});

    bool fit_children = false;

    std::string_view theme_type() const override { return "Panel"; }
    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override;
    void arrange_children() override;
};

// The minimum of a control that stacks its children over each other inside a box's margins, and
// their placement there.
Vector2 stacked_minimum_size(const Control& control, double margin);
void stack_children(Control& control, Rect2 inner);
