/*
 * Builds the sprites and areas of the equipment as children of a given node, and plays the sound
 * of its turning points. A part goes through piece first and is then shifted by the layout's
 * centred offset, while a plain piece keeps its default offset. The returned references are to the
 * new children, so callers can adjust them further.
 */
#include "ground_objects/equipment_scene.h"

#include <utility>

#include "engine/physics/collision_object2d.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/sprite2d.h"
#include "network/timeline.h"
#include "pimlet/body_effects.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_config.h"
#include "ui/art_rects.h"
#include "utils/prng.h"

namespace Equipment_scene {

Sprite2D& piece(Node& parent, std::string name, std::string_view sheet, Rect2 region, Vector2 at) {
    auto& sprite = parent.emplace_child<Sprite2D>(std::move(name));
    sprite.texture = std::string(sheet);
    sprite.region_enabled = true;
    sprite.region_rect = region;
    sprite.position = at;
    return sprite;
}

Sprite2D& part(Node& parent, std::string name, const art::Picture& sheet, const art::equipment::Part& part,
               Vector2 at) {
    Sprite2D& sprite = piece(parent, std::move(name), sheet.path, art_rects::rect_of(part.rect), at);
    const art::equipment::Point offset = art::equipment::centred_offset(part);
    sprite.offset = {static_cast<double>(offset.x), static_cast<double>(offset.y)};
    return sprite;
}

Area2d& zone(Node& parent, std::string name, Shape2d shape, Vector2 at) {
    auto& area = parent.emplace_child<Area2d>(std::move(name));
    area.add_shape(std::move(shape), at);
    area.collision_layer = Pimlet::AREA_LAYER;
    area.collision_mask = 0;
    area.monitoring = false;
    return area;
}

void creak(Sound_player_2d& player, double amplitude) {
    static constexpr double HEARD_FROM = 0.2;
    // The test is strict, so an amplitude of exactly 0.2 is heard while 0.19 stays silent.
    if (amplitude < HEARD_FROM || timeline().is_rewinding()) return;
    const std::vector<std::string>& bank = pimlet_config().SWING_SOUNDS;
    // An empty bank has no element to pick, so nothing plays.
    if (bank.empty()) return;
    player.set_sound(PRNG::random_element(bank));
    player.play();
}

}  // namespace Equipment_scene
