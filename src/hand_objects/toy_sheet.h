#pragma once

#include <string>

#include "engine/scene/sprite2d.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"

// The toys' sheet as the game's sprites use it: cells by the art tool's layout.
namespace toy_sheet {

namespace layout = art::toys;

inline const std::string PATH{layout::picture.path};

constexpr Vector2 point(art::pimlet_sheets::Offset offset) {
    return {static_cast<double>(offset.x), static_cast<double>(offset.y)};
}

// A sprite of one cell, drawn about the cell's centre at `position` in its parent.
inline Sprite2D& add_sprite(Node& parent, std::string name, art::Rect cell, Vector2 position = {}) {
    auto& sprite = parent.emplace_child<Sprite2D>(std::move(name));
    sprite.texture = PATH;
    sprite.region_enabled = true;
    sprite.region_rect = art_rects::rect_of(cell);
    sprite.position = position;
    return sprite;
}

inline void show_cell(Sprite2D& sprite, art::Rect cell) {
    sprite.region_rect = art_rects::rect_of(cell);
}

}  // namespace toy_sheet
