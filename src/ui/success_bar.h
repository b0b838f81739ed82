#pragma once

#include <string>

#include "engine/scene/node2d.h"

class AnimationPlayer;
class Colored_bar;

// The gauge over a seat while a player rides it: how well the rider pumps, eased towards the last
// ratio given, gold and shaking with a "100%" past the rider's precision. Children "Colored_bar",
// "Animation" (with "Shake") and "Notification" (where the "100%" labels rise).
class Success_bar : public Node2D {
  public:
    static constexpr double EASING = 0.25;  // of the way to the target per frame
    static constexpr double NOTIFICATION_X = -118, MIRRORED_NOTIFICATION_X = -28;

    explicit Success_bar(std::string name = "Success_bar");

    double target_ratio = 0;
    bool mirrored = false;

    // How well the rider pumps, 0 to 1.
    void update(double ratio);
    // The rider's precision.
    void set_limit(double limit);
    void set_mirrored(bool on);

    Colored_bar& bar() const { return *bar_; }
    AnimationPlayer& animation() const { return *animation_; }
    Node2D& notification() const { return *notification_; }

    void process(double delta) override;

  private:
    void shake();

    Colored_bar* bar_ = nullptr;
    AnimationPlayer* animation_ = nullptr;
    Node2D* notification_ = nullptr;
};
