#pragma once

#include <string>

#include "engine/core/variant.h"
#include "engine/scene/node.h"

// One behaviour of a character, held by its State_machine. Game logic (enter, exit, the step) runs in
// ordinary ticks and in rewinds alike; presentation (enable, disable) never runs while the timeline
// rewinds, so a re-simulation cannot replay sounds or restart animations.
//
// The step is physics_step rather than Node::physics_process: the tree would otherwise step every
// state of every machine each tick, while only the current one may run, and only when its owner says.
class State : public Node {
  public:
    explicit State(std::string name = {}) : Node(std::move(name)) {}

    // Once, with the owner, when the machine starts or when the state is added to it.
    virtual void init(Node& owner) { (void)owner; }
    // What identifies the owner's situation inside the state; saved with the state's name in the
    // owner's snapshot and given back to enter() on a restore.
    virtual Variant argument() const { return {}; }
    // Whether a rewind that ended in this same state must redo the presentation.
    virtual bool is_outdated(const Variant& saved_argument) const { return saved_argument != argument(); }

    virtual void enter(const Variant& argument) { (void)argument; }
    virtual void enable() {}
    virtual void exit() {}
    virtual void disable() {}

    // One tick in the state. Null stays; a state name, or [name, argument], asks for a change.
    virtual Variant physics_step(double delta) {
        (void)delta;
        return {};
    }
};
