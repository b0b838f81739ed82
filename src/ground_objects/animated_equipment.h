#pragma once

#include <string>
#include <string_view>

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
    // The method keys of a pumped motion, "start_ascent" and "start_descent"; the turning point creaks.
    bool call_method(std::string_view name, const Array& args) override;

    // The turning points of a pumped motion; nothing for one that is not pumped.
    virtual void start_ascent() {}
    virtual void start_descent() {}

  protected:
    // The apparatus's step, the same in live play and in re-simulation.
    virtual void step(double delta) = 0;
    // How wide the motion is, for its creak (a child "Creak"); 0 is silent.
    virtual double motion_amplitude() const { return 0; }
    // Where the motion is, in seconds, for snapshots.
    double animation_position() const;
};
