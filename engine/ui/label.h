#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/control.h"

// Text in the theme's font, on lines of its own ("\n") and, with autowrap, broken between words to fit
// the width it is given.
class Label : public Control {
  public:
    explicit Label(std::string name = {}, std::string text = {});

    std::string text;
    bool autowrap = false;
    Horizontal_alignment horizontal_alignment = Horizontal_alignment::LEFT;
    bool vertical_center = false;

    std::string_view theme_type() const override { return "Label"; }
    int font_size() const { return get_theme_font_size(); }
    // The lines as drawn at the current width.
    std::vector<std::string> lines() const;
    int get_line_count() const { return static_cast<int>(lines().size()); }
    double line_height() const;
    // The widest line before any wrapping, at the current font size.
    double text_width() const;

    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override;
};

// Breaks a paragraph between words so that each line is at most `width` wide by `measure`; a word
// wider than that gets a line of its own.
std::vector<std::string> wrap_words(std::string_view paragraph, double width,
                                    const std::function<double(const std::string&)>& measure);

// Where a line of that width starts in a box.
double aligned_x(Horizontal_alignment alignment, double box_width, double line_width);
