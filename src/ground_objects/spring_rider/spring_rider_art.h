#pragma once

#include <array>

#include "engine/core/variant.h"

// Where the spring rider's pictures are cut: one sheet, a region per part. The four seat designs sit at
// the positions of their backs, each front 200 pixels to the right of its back.
namespace spring_rider_art {

inline constexpr const char* SHEET = "assets/ground_objects/spring_rider.png";

inline constexpr Rect2 BASE{{0, 0}, {260, 60}};
inline constexpr Rect2 SPRING{{0, 100}, {90, 40}};
inline constexpr Vector2 SEAT_SIZE{200, 200};
inline constexpr Rect2 HANDLE{{200, 100}, {60, 60}};
inline constexpr Rect2 ARROW_L{{0, 300}, {100, 80}};
inline constexpr Rect2 ARROW_R{{100, 300}, {100, 80}};

}  // namespace spring_rider_art
