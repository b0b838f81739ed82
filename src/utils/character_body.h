#pragma once

#include <string>

#include "engine/core/variant.h"
#include "engine/scene/node2d.h"

// The drawn body of a character: one of five child views ("Skin_D", "Skin_U", "Skin_S", "Skin_DS",
// "Skin_US"), all drawn facing right or straight; the left-facing directions mirror the side views.
class Character_body : public Node2D {
  public:
    explicit Character_body(std::string name = {}) : Node2D(std::move(name)) {}

    std::string updown;     // "", "U" or "D"
    std::string leftright;  // "", "L" or "R"

    // Shows the down-right view alone.
    void init();
    // "Skin_", updown, then "S" for a side view.
    std::string current_skin() const;
    // [updown, "L" or "R" as the shown side view is mirrored or not, "" for a straight view].
    Array current_direction() const;
    // A derived body may answer with a node of its own rig.
    virtual Node2D* get_skin_node(const std::string& skin) const;
    // Both empty faces down and right.
    void update_position(const std::string& new_updown, const std::string& new_leftright, bool force = false);
    // Radians, 0 pointing right and growing clockwise on screen; any angle is first brought into [0, 2π).
    void update_position_from_angle(double angle);
};
