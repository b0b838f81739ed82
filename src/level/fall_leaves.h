#pragma once

#include <memory>
#include <vector>

#include "engine/scene/sprite2d.h"
#include "level/ambient_field.h"

// One falling leaf of fall, pushed about by gusts of wind. All its draws are this machine's own.
class Leaf : public Sprite2D {
  public:
    static constexpr double MAX_SPEED = 400;

    Leaf();

    Vector2 velocity;  // pixels per second
    Vector2 gravity{0, 20};
    Vector2 wind_force;
    double wind_timer = 0;  // seconds
    double duration = 0;    // of the current gust

    std::unique_ptr<Leaf> duplicate() const;

    void enter_tree() override;
    void physics_process(double delta) override;

  private:
    bool set_up_ = false;
};

// Fall's leaves: as many as the shared generator says, every peer alike.
class Fall_leaves : public Ambient_field {
  public:
    Fall_leaves();

    int nb_leaves = 0;
    std::vector<Leaf*> leaves;  // the template "Leaf" first

    void init();
    void physics_process(double delta) override;
};

std::unique_ptr<Node> make_fall_leaves_scene();
