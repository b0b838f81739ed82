#pragma once

#include <memory>

#include "level/ambient_field.h"

class Particles2d;

// Winter's snowfall over the field: one emitter whose particle count the shared generator sets, so that
// phones, which never show it, still draw the same numbers as everyone else.
class Snow : public Ambient_field {
  public:
    static constexpr double FLAKE_LIFETIME = 8;  // seconds

    Snow();

    Particles2d& particles() const { return *particles_; }

    void init();

  private:
    Particles2d* particles_ = nullptr;
};

std::unique_ptr<Node> make_snow_scene();
