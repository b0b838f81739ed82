/*
 * Finds icons by scanning the art table for an exact name; the prefix test never consults that
 * table.
 */
#include "ui/face_buttons.h"

#include "tools/art/layouts.h"
#include "ui/art_rects.h"

std::optional<Rect2> face_button_icon(std::string_view name) {
    for (const art::Named_rect& named : art::hud::face_buttons)
        if (named.name == name) return art_rects::rect_of(named.rect);
    return std::nullopt;
}

bool is_face_button_name(std::string_view name) {
    return name.starts_with("PS_");
}
