#pragma once

#include "engine/core/variant.h"

// Where the merry-go-round's pictures are cut: one sheet, a region per part. The holder's bar has a
// picture seen from behind the post and one seen in front of it, side by side on the same row.
namespace merry_go_round_art {

inline constexpr const char* SHEET = "assets/ground_objects/merry_go_round.png";

inline constexpr Rect2 CIRCLE{{0, 0}, {600, 600}};
inline constexpr Rect2 QUARTER{{600, 0}, {300, 300}};
inline constexpr Rect2 FLOOR{{900, 0}, {140, 140}};
inline constexpr Rect2 POST{{1100, 0}, {60, 180}};
inline constexpr Rect2 HOLDER_OUT{{600, 300}, {100, 60}};
inline constexpr Rect2 HOLDER_CENTER{{700, 300}, {100, 60}};
inline constexpr Rect2 SCREW{{800, 300}, {30, 30}};
inline constexpr double ARM_FRONT_X = 1400;
inline constexpr double ARM_BACK_X = 1500;
inline constexpr Rect2 ARM{{ARM_FRONT_X, 300}, {100, 40}};
inline constexpr Rect2 ARROW{{600, 400}, {120, 80}};
inline constexpr Rect2 ARROW_BACKGROUND{{750, 400}, {140, 100}};

}  // namespace merry_go_round_art
