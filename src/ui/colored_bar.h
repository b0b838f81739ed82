#pragma once

#include <string>

#include "engine/ui/range_controls.h"
#include "engine/ui/theme.h"
#include "utils/color_ramp.h"

class ColorRect;
class Timer;

// A gauge from 0 to 1 whose fill goes from firebrick through dark orange to lime green, and gold past its
// limit: the stamina bar over a pimlet and the pumping gauge of the equipment. Children "Limit" (the
// limit's marker, hidden until a limit is set) and "Timer" (hides the bar when it ends).
class Colored_bar : public Range {
  public:
    static constexpr Color FIREBRICK{178 / 255.0, 34 / 255.0, 34 / 255.0, 1};
    static constexpr Color DARK_ORANGE{1, 140 / 255.0, 0, 1};
    static constexpr Color LIME_GREEN{50 / 255.0, 205 / 255.0, 50 / 255.0, 1};
    static constexpr Color GOLD{1, 215 / 255.0, 0, 1};
    static constexpr double AUTOHIDE_SECONDS = 1;
    static constexpr Vector2 DEFAULT_SIZE{200, 24};

    explicit Colored_bar(std::string name = "Colored_bar");

    Color_ramp ramp;
    double limit = 1;

    // The fill's own colour: gold above the limit, else the ramp's at colour ratio / limit.
    void update(double ratio, double color_ratio);
    void set_limit(double new_limit);
    void autohide();
    void fadein();

    Color fill_color() const { return fill_.bg_color; }
    ColorRect& limit_marker() const { return *limit_marker_; }
    Timer& timer() const { return *timer_; }

    void draw(Canvas& canvas) const override;

  private:
    Style_box_flat background_;
    Style_box_flat fill_;
    ColorRect* limit_marker_ = nullptr;
    Timer* timer_ = nullptr;
};
