#pragma once

#include <string>

#include "ground_objects/ground_object.h"

class AnimationPlayer;

// Equipment whose motion is a looping animation: in live play its player runs by itself, while a
// re-simulation advances it by each step after the apparatus's own step.
class Animated_equipment : public Ground_object {
  public:
    using Ground_object::Ground_object;

    AnimationPlayer* player = nullptr;

    void physics_process(double delta) override { step(delta); }
    void rewind_process(double seconds) override;

  protected:
    // The apparatus's step, the same in live play and in re-simulation.
    virtual void step(double delta) = 0;
    // Where the motion is, in seconds, for snapshots.
    double animation_position() const;
};
