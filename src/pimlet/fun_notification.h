#pragma once

#include "engine/scene/drawables2d.h"

class Timer;

// The fun a pimlet just won or lost, rising over it and fading away.
class Fun_notification : public Text2D {
  public:
    static constexpr Vector2 INIT_POS{80, -250};
    static constexpr Vector2 FINAL_POS{80, -350};
    static constexpr double DURATION = 1.2;  // s of rising before it fades
    static constexpr double FADE_OUT = 0.2;
    static constexpr Color LIME_GREEN{50 / 255.0, 205 / 255.0, 50 / 255.0, 1};
    static constexpr Color ORANGE_RED{1, 69 / 255.0, 0, 1};
    static constexpr Color GOLD{1, 215 / 255.0, 0, 1};

    Fun_notification();

    // "+12" in green for a gain, "-30" in red otherwise.
    void init(double fun);
    // A gauge filled to the top.
    void init_100pct();

    const Timer& timer() const { return *timer_; }
    void process(double delta) override;

  private:
    void show(std::string label, Color tint);

    Timer* timer_;
};
