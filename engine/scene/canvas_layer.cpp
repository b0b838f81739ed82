/*
 * Answers a layer's properties and visibility methods by name, writing straight into its public
 * fields and handing unknown names to Node. get_transform() is built from those fields on each
 * call, so a change needs no further update.
 */
#include "engine/scene/canvas_layer.h"

#include "engine/scene/property_value.h"

bool CanvasLayer::set_property(std::string_view name, const Variant& value) {
    // A matched name ends the search even when the value is refused, so Node never sees it.
    if (name == "layer") return store_property(layer, value);
    if (name == "visible") return store_property(visible, value);
    if (name == "offset") return store_property(offset, value);
    if (name == "rotation") return store_property(rotation, value);
    if (name == "scale") return store_property(scale, value);
    if (name == "follow_viewport_enabled") return store_property(follow_viewport_enabled, value);
    return Node::set_property(name, value);
}

Variant CanvasLayer::get_property(std::string_view name) const {
    if (name == "layer") return layer;
    if (name == "visible") return visible;
    if (name == "offset") return offset;
    if (name == "rotation") return rotation;
    if (name == "scale") return scale;
    if (name == "follow_viewport_enabled") return follow_viewport_enabled;
    return Node::get_property(name);
}

bool CanvasLayer::call_method(std::string_view name, const Array& args) {
    if (std::optional<bool> called = call_visibility_method(visible, name, args)) return *called;
    return Node::call_method(name, args);
}
