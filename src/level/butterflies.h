#pragma once

#include <memory>
#include <vector>

#include "engine/scene/animated_sprite2d.h"
#include "level/ambient_field.h"
#include "utils/gradient_noise.h"

class Timer;

// One butterfly of spring: it flies straight on, wavering along a noise, and turns now and then. All its
// draws are this machine's own.
class Butterfly : public AnimatedSprite2D {
  public:
    Butterfly();

    double speed = 150;  // pixels per second
    double noise_strength = 200;
    Vector2 direction{1, 0};  // unit
    Gradient_noise_1d noise;

    Timer& timer() const { return *timer_; }
    std::unique_ptr<Butterfly> duplicate() const;

    // A new heading within a quarter turn of the old one, the picture facing it, and the next turn's time.
    void turn();

    void enter_tree() override;
    void process(double delta) override;

  private:
    void set_up();

    Timer* timer_ = nullptr;
    bool set_up_ = false;
};

// Spring's butterflies: as many as the shared generator says, every peer alike.
class Butterflies : public Ambient_field {
  public:
    Butterflies();

    int nb_butterflies = 0;
    std::vector<Butterfly*> butterflies;  // the template "Butterfly" first

    void init();
    void physics_process(double delta) override;
};

std::unique_ptr<Node> make_butterflies_scene();
