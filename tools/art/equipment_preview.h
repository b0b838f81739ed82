#pragma once

#include <vector>

#include "contact_sheet.h"

namespace art {

// The equipment put together from its sheets by the places of its layouts and tinted as the game tints it,
// with riders from the pimlet sheet, over a patch of playground: width x height from the current origin.
// False when a sheet it needs was not drawn.
bool draw_equipment_preview(cairo_t* cr, const std::vector<Drawn_sheet>& drawn, double width, double height);

}  // namespace art
