#pragma once

#include <vector>

#include "engine/core/variant.h"

// What a body's owner offers to hear that its body left the school's game zone: it is given the
// ground's target markers (global positions) to come back to.
class Game_zone_listener {
  public:
    virtual ~Game_zone_listener() = default;
    virtual void on_game_zone_exited(const std::vector<Vector2>& target_markers) = 0;
};
