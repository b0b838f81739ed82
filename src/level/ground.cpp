#include "level/ground.h"

#include "engine/scene/canvas_item.h"
#include "utils/prng.h"

void Ground::ready() {
    for (const char* set : {"Object_markers", "Markers", "End_markers"})
        if (auto* folder = get_node_as<CanvasItem>(set)) folder->visible = false;
    gather_markers();
}

void Ground::gather_markers() {
    target_markers.clear();
    Node* markers = get_node("Markers");
    if (!markers) return;
    for (const auto& child : markers->children())
        if (child->name().starts_with("Marker"))
            if (auto* placed = dynamic_cast<Node2D*>(child.get())) target_markers.push_back(placed);
}

Node2D* Ground::marker(const std::string& set, const std::string& name) const {
    return get_node_as<Node2D>(set + "/" + name);
}

void Ground::remove_markers(const std::vector<int>& numbers) {
    Node* markers = get_node("Object_markers");
    if (!markers) return;
    for (int n : numbers)
        // Freed at once, not at the end of the frame: placement runs right after.
        if (Node* gone = markers->get_node("Marker" + std::to_string(n))) markers->remove_child(*gone);
}

Node2D* Ground::random_marker() const {
    if (target_markers.empty()) return nullptr;
    return PRNG::random_element(target_markers);
}

Node2D* Ground::end_marker() const {
    return marker("End_markers", END_MARKER);
}

Node2D* Ground::next_end_marker() {
    ++end_marker_idx;
    return marker("End_markers", "Marker" + std::to_string(end_marker_idx));
}
