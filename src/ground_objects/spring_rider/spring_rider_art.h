#pragma once

#include "tools/art/layouts.h"
#include "ui/art_rects.h"

// The spring rider's pictures, as the art tool cuts them: the sheet, its parts and designs, the hints.
namespace spring_rider_art {

namespace layout = art::spring_rider;
namespace hints = art::equipment::hints;

inline constexpr Vector2 SEAT_SIZE{layout::design_size, layout::design_size};
// The designs' cells have their pivot on the top of the springs, the seat's origin.
inline constexpr Vector2 DESIGN_OFFSET{layout::design_size / 2.0 - layout::seat_pivot.x,
                                       layout::design_size / 2.0 - layout::seat_pivot.y};

constexpr Vector2 at(art::equipment::Point point) {
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

}  // namespace spring_rider_art
