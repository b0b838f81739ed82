#pragma once

#include "tools/art/layouts.h"
#include "ui/art_rects.h"

// The merry-go-round's pictures, as the art tool cuts them: the sheet, its parts and places, the hints.
namespace merry_go_round_art {

namespace layout = art::merry_go_round;
namespace hints = art::equipment::hints;

inline constexpr double ARM_FRONT_X = layout::arm_front_x;
inline constexpr double ARM_BACK_X = layout::arm_back_x;

constexpr Vector2 at(art::equipment::Point point) {
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

}  // namespace merry_go_round_art
