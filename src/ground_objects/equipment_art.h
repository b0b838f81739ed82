#pragma once

// The pictures of the equipment, by resource path and region, until the art tool's layouts name them:
// each apparatus has one sheet, cut as below, whose white parts the colour draws tint.

#include "engine/core/variant.h"

namespace equipment_art {

namespace swing {
inline constexpr const char* SHEET = "assets/ground_objects/swing.png";
// The frame: the top beam and its two A-shaped posts, drawn apart so that each post tints alone.
inline constexpr Rect2 BEAM{{0, 0}, {640, 60}};
inline constexpr Rect2 POST{{0, 60}, {160, 460}};
inline constexpr Rect2 ROPE{{160, 60}, {20, 300}};
inline constexpr Rect2 SEAT{{200, 60}, {120, 40}};
inline constexpr Rect2 HAND{{200, 100}, {40, 40}};
inline constexpr Rect2 ARROW{{240, 100}, {80, 80}};  // points right; the left arrow flips it
inline constexpr Rect2 HALLOWEEN{{320, 60}, {100, 100}};
inline constexpr Rect2 CHRISTMAS{{420, 60}, {100, 100}};
inline constexpr Rect2 CHRISTMAS2{{520, 60}, {100, 100}};
inline constexpr Rect2 EASTER{{320, 160}, {100, 100}};
inline constexpr Rect2 EASTER2{{420, 160}, {100, 100}};
}  // namespace swing

}  // namespace equipment_art
