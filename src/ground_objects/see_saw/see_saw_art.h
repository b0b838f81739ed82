#pragma once

#include "engine/core/variant.h"

// Where the see-saw's pictures are cut: one sheet, a region per part. The art tool draws the sheet in
// this layout, so a drawn picture replaces it file for file.
namespace see_saw_art {

inline constexpr const char* SHEET = "assets/ground_objects/see_saw.png";

inline constexpr Rect2 BAR{{0, 0}, {760, 60}};
inline constexpr Rect2 SEAT{{0, 100}, {140, 50}};
inline constexpr Rect2 HOLDER{{200, 100}, {40, 110}};
inline constexpr Rect2 TRIANGLE_BACK{{300, 100}, {180, 150}};
inline constexpr Rect2 TRIANGLE_FRONT{{500, 100}, {180, 150}};
inline constexpr Rect2 TIRE{{0, 300}, {120, 60}};
inline constexpr Rect2 UP_ARROW{{200, 300}, {80, 100}};
inline constexpr Rect2 DOWN_ARROW{{300, 300}, {80, 100}};

}  // namespace see_saw_art
