#include "ground_objects/equipment_scene.h"

#include <utility>

#include "engine/physics/collision_object2d.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/sprite2d.h"
#include "pimlet/pimlet.h"

namespace Equipment_scene {

Sprite2D& piece(Node& parent, std::string name, const char* sheet, Rect2 region, Vector2 at) {
    auto& sprite = parent.emplace_child<Sprite2D>(std::move(name));
    sprite.texture = sheet;
    sprite.region_enabled = true;
    sprite.region_rect = region;
    sprite.position = at;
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

}  // namespace Equipment_scene
