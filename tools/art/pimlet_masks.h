#pragma once

// The chase modes' heads: masks over the upper face, the mouth left free.

#include <cairo.h>

#include "pimlet_draw.h"

namespace art::pimlet {

// `style` is one of the special heads of pimlet_sheets; drawn in head coordinates.
void mask(cairo_t* cr, int style, Turn turn);

}  // namespace art::pimlet
