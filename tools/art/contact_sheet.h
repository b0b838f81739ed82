#pragma once

#include <string>
#include <vector>

#include "draw.h"

namespace art {

struct Drawn_sheet {
    Picture picture;
    const Canvas* canvas;
};

// One picture of every sheet, scaled down, over a checkerboard, with its regions and their names.
bool write_contact_sheet(const std::vector<Drawn_sheet>& drawn, const std::string& path);

}  // namespace art
