/*
 * Converts the layout's rectangles and picture sizes to the engine's Rect2 and Vector2 in doubles.
 */
#pragma once

#include "engine/core/variant.h"
#include "tools/art/layouts.h"

// The generated art's layout numbers as the interface's geometry.
namespace art_rects {

constexpr Rect2 rect_of(art::Rect r) {
    return {{static_cast<double>(r.x), static_cast<double>(r.y)},
            {static_cast<double>(r.w), static_cast<double>(r.h)}};
}

// Leaves the size out: a 30 by 40 rectangle at (10, 20) gives (10, 20).
constexpr Vector2 corner_of(art::Rect r) {
    return {static_cast<double>(r.x), static_cast<double>(r.y)};
}

constexpr Vector2 size_of(const art::Picture& picture) {
    return {static_cast<double>(picture.width), static_cast<double>(picture.height)};
}

}  // namespace art_rects
