#pragma once

#include <vector>

#include "engine/core/variant.h"

class Node;

// At each place, one decoration of each holiday, standing on it: the groups "Halloween", "Christmas"
// and "Easter" in turn, each place taking the next picture of its holiday. All start hidden; the season
// service shows the current holiday's.
void add_holiday_decorations(Node& parent, const std::vector<Vector2>& places);
