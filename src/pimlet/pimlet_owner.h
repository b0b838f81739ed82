#pragma once

#include <string>

#include "engine/core/variant.h"

class Character_body;
class Character_body2d;
class Node;
class Pimlet_skin;
class Pimlet_status;

// What a pimlet's control, status and camera read and do of the pimlet that owns them: the narrow side
// of Pimlet that they need, so that they do not depend on the whole actor.
class Pimlet_owner {
  public:
    virtual ~Pimlet_owner() = default;

    // Its id in the network's registry: where its control's events are addressed.
    virtual int pimlet_id() const = 0;
    virtual Vector2 pimlet_position() const = 0;  // global, in the playground's pixel frame
    virtual void place_pimlet(Vector2 global_position) = 0;
    // The body that moves, and the drawn one that turns.
    virtual Character_body2d& pimlet_physics_body() = 0;
    virtual Character_body& pimlet_body() = 0;
    virtual const Pimlet_skin& pimlet_skin() const = 0;
    virtual Pimlet_status& pimlet_status() = 0;
    // The pointer's place in the playground, for a mouse-aimed action.
    virtual Vector2 world_mouse_position() const = 0;
    // The node whose "Ground" child holds the markers: the pimlet's grandparent.
    virtual Node* playground() const = 0;

    // Whether the mode counts fun points at all.
    virtual bool has_fun_points() const = 0;
    // Fun from the simulation (the sources): on the host it changes the fun and tells the guests.
    virtual void update_fun(double difference) = 0;
    // The timeline applies a fun change that the host pushed as an event.
    virtual void apply_fun_event(const Variant& difference) = 0;
    // The same for the seconds the teacher saw the pimlet.
    virtual void apply_time_close_to_teacher_event(const Variant& seconds) = 0;
    // Asking to sprint breaks the objective of never sprinting, even when exhausted.
    virtual void mark_no_sprint_failed() = 0;
};
