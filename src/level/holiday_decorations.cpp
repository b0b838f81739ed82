/*
 * Hangs hidden holiday sprites under a parent node, three at each place given, in groups through
 * which they can be shown later. With an empty list of places it adds nothing.
 */
#include "level/holiday_decorations.h"

#include <array>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/sprite2d.h"
#include "ui/art_rects.h"

namespace layout = art::playground::decorations;

void add_holiday_decorations(Node& parent, const std::vector<Vector2>& places) {
    // The sheet holds four pictures per holiday, in this order.
    constexpr std::array<const char*, 3> GROUPS = {"Halloween", "Christmas", "Easter"};
    constexpr size_t PER_GROUP = layout::regions.size() / GROUPS.size();
    for (size_t place = 0; place < places.size(); ++place) {
        for (size_t group = 0; group < GROUPS.size(); ++group) {
            // The pictures of one holiday lie side by side, and places beyond the fourth start
            // over. With four per holiday, place 5 of Easter takes 2 * 4 + 5 % 4 = 9.
            const art::Named_rect& picture = layout::regions[group * PER_GROUP + place % PER_GROUP];
            auto& sprite =
                parent.emplace_child<Sprite2D>(std::string(GROUPS[group]) + "_" + std::to_string(place));
            sprite.texture = std::string(layout::picture.path);
            sprite.region_enabled = true;
            sprite.region_rect = art_rects::rect_of(picture.rect);
            // Lifts the picture by half its height, so its foot rather than its middle is on the
            // place.
            sprite.offset = {0, -picture.rect.h / 2.0};
            sprite.position = places[place];
            sprite.visible = false;
            sprite.add_to_group(GROUPS[group]);
        }
    }
}
