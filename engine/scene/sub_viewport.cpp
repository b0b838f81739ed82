/*
 * Stores a viewport's rectangle and a weakly held link to another viewport whose world it may
 * draw.
 */
#include "engine/scene/sub_viewport.h"

#include "engine/scene/property_value.h"

void SubViewport::share_world_of(const SubViewport* source) {
    // Naming itself counts as no source.
    world_source_ = source == this ? nullptr : source;
    world_source_life_ = world_source_ ? world_source_->life() : std::weak_ptr<const void>{};
}

const SubViewport* SubViewport::world_source() const {
    // An empty token counts as expired too, so having no source also gives null.
    return world_source_life_.expired() ? nullptr : world_source_;
}

bool SubViewport::set_property(std::string_view name, const Variant& value) {
    if (name == "position") return store_property(position, value);
    if (name == "size") return store_property(size, value);
    return CanvasItem::set_property(name, value);
}

Variant SubViewport::get_property(std::string_view name) const {
    if (name == "position") return position;
    if (name == "size") return size;
    return CanvasItem::get_property(name);
}
