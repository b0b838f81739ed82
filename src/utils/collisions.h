#pragma once

#include <vector>

#include "engine/scene/node.h"

class Area2d;

// Which areas overlap an area right now, for the moments when the lists refreshed by the physics step
// may be out of date: restores, rewinds, re-simulation, bodies moved earlier in the same tick.
class Collisions : public Node {
  public:
    Collisions() : Node("Collisions") {}

    // Every area whose shapes meet the first shape of `area` where it stands now, whatever their layers
    // (its own mask is not applied), `area` itself included, in the order of the world's query. Empty
    // when the area is in no world or has no shape. Callers keep the areas they look for.
    std::vector<Area2d*> get_overlapping_areas(const Area2d& area) const;
};

// The Collisions service of the App that is stepping.
Collisions& collisions();
