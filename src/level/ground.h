#pragma once

#include <string>
#include <vector>

#include "engine/scene/node2d.h"

class Game;
class Node;

// The floor of the playground and the places everyone addresses by name: "Object_markers" (where the
// equipment and plants stand), "Markers" (where bots, the teacher and the ball head) and "End_markers"
// (the line-up at the school door, and "End" inside it). It also decorates the floor, places the equipment
// with its supports and plants, and calls the pimlets in at the end of a recess through "End_area".
class Ground : public Node2D {
  public:
    static constexpr const char* END_MARKER = "Marker8";

    explicit Ground(std::string name = "Ground") : Node2D(std::move(name)) {}

    Game* game = nullptr;                 // set by the mode frame
    std::vector<Node2D*> target_markers;  // the "Marker..." children of "Markers", in scene order
    int end_marker_idx = 0;               // line-up places handed out; the recess rewinds it

    // Hides the marker sets and gathers `target_markers` (the floor decoration joins here later).
    void ready() override;

    // The marker of that name in one of the three sets; null when none.
    Node2D* marker(const std::string& set, const std::string& name) const;
    // Removes and frees the object markers "Marker<n>": modes do it before placement.
    void remove_markers(const std::vector<int>& numbers);
    // A target marker drawn with this machine's own generator; null when there is none.
    Node2D* random_marker() const;
    // "Marker8" of the line-up, where bots head first at the bell.
    Node2D* end_marker() const;
    // The next place of the line-up: "Marker1" on the first call of a game, then "Marker2" and on.
    Node2D* next_end_marker();

    // Again, after markers were added in code.
    void gather_markers();
};
