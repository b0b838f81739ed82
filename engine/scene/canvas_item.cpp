/*
 * Resolves what an item takes from the items above it, namely its transform and whether it shows,
 * by climbing parent_item() on every call, with nothing cached. The climb ends at the first parent
 * that is not a canvas item. Properties and methods asked for by name are tried here first, then
 * handed to Node.
 */
#include "engine/scene/canvas_item.h"

#include "engine/scene/canvas_layer.h"
#include "engine/scene/property_value.h"

Color multiply_colors(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

const CanvasItem* CanvasItem::parent_item() const {
    return dynamic_cast<const CanvasItem*>(parent());
}

Transform2D CanvasItem::get_global_transform() const {
    const CanvasItem* up = parent_item();
    // With no canvas item directly above, the local transform is already the global one.
    return up ? up->get_global_transform() * get_transform() : get_transform();
}

bool CanvasItem::is_visible_in_tree() const {
    if (!is_inside_tree()) return false;
    const CanvasItem* top = this;
    for (const CanvasItem* at = this; at; at = at->parent_item()) {
        if (!at->visible) return false;
        // When the loop ends, `top` is the highest item of the unbroken chain, and only its direct
        // parent is tested for being a layer.
        top = at;
    }
    const auto* layer = dynamic_cast<const CanvasLayer*>(top->parent());
    return !layer || layer->visible;
}

bool CanvasItem::set_property(std::string_view name, const Variant& value) {
    if (name == "visible") return store_property(visible, value);
    if (name == "modulate") return store_property(modulate, value);
    if (name == "self_modulate") return store_property(self_modulate, value);
    if (name == "z_index") return store_property(z_index, value);
    if (name == "z_as_relative") return store_property(z_as_relative, value);
    if (name == "y_sort_enabled") return store_property(y_sort_enabled, value);
    if (name == "show_behind_parent") return store_property(show_behind_parent, value);
    return Node::set_property(name, value);
}

Variant CanvasItem::get_property(std::string_view name) const {
    if (name == "visible") return visible;
    if (name == "modulate") return modulate;
    if (name == "self_modulate") return self_modulate;
    if (name == "z_index") return z_index;
    if (name == "z_as_relative") return z_as_relative;
    if (name == "y_sort_enabled") return y_sort_enabled;
    if (name == "show_behind_parent") return show_behind_parent;
    return Node::get_property(name);
}

bool CanvasItem::call_method(std::string_view name, const Array& args) {
    // An empty optional means the name is not a visibility method and Node is asked; a false
    // inside it is a final answer.
    if (std::optional<bool> called = call_visibility_method(visible, name, args)) return *called;
    return Node::call_method(name, args);
}
