#pragma once

#include "tools/art/layouts.h"
#include "ui/art_rects.h"

// The see-saw's pictures, as the art tool cuts them: the sheet, the parts and the hints.
namespace see_saw_art {

namespace layout = art::see_saw;
namespace hints = art::equipment::hints;

inline constexpr const art::equipment::Part& BAR = layout::bar;
inline constexpr const art::equipment::Part& SEAT = layout::seat;
inline constexpr const art::equipment::Part& HOLDER = layout::holder;
inline constexpr const art::equipment::Part& TRIANGLE_BACK = layout::triangle_back;
inline constexpr const art::equipment::Part& TRIANGLE_FRONT = layout::triangle_front;
inline constexpr const art::equipment::Part& TIRE = layout::tire;
inline constexpr const art::equipment::Part& UP_ARROW = hints::arrow_up;
inline constexpr const art::equipment::Part& DOWN_ARROW = hints::arrow_down;

}  // namespace see_saw_art
