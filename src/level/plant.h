#pragma once

#include <memory>

#include "engine/physics/collision_object2d.h"

class Area2d;
class Sprite2D;
class Timer;

// A tree, a bush or a flower bed on an object marker left free: an obstacle that turns half transparent
// while a local player's pimlet stands behind it, so that the player keeps sight of it.
class Plant : public Static_body2d {
  public:
    static constexpr int VARIANTS = 3;
    static constexpr double FADE_SECONDS = 0.3;
    static constexpr double BEHIND_ALPHA = 0.5;
    static constexpr double SHOWN_ALPHA = 1.0;

    explicit Plant(std::string name = "Plant") : Static_body2d(std::move(name)) {}

    Sprite2D* active = nullptr;  // the variant shown
    double init_alpha = SHOWN_ALPHA;
    double target_alpha = SHOWN_ALPHA;

    // Draws the variant shown and its mirror (shared draws) and listens to its "Visibility" area.
    void init();

    void _pimlet_entered(Area2d& area);
    void _pimlet_exited(Area2d& area);
    void _on_timer_timeout();

    void physics_process(double delta) override;

  private:
    void start_fade(Area2d& area, double target);
    Timer* timer() const;
};

// "Variant1" to "Variant3" from the plants' sheet, each with its "Visibility" area, and "Timer".
std::unique_ptr<Plant> make_plant_scene();
