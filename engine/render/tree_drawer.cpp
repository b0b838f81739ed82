/*
 * Flattens the node tree into one list of items per canvas, sorts the lists, and only then turns
 * each item into commands for the renderer. Collecting carries a State down the tree with
 * transform, tint, z and clip already combined, so drawing an item needs nothing from its
 * ancestors. A sub-viewport is collected as a single item and expanded when its turn to draw
 * comes, by running the same process again inside its screen area. The passes are rebuilt on each
 * call; what persists is the recursion depth and a per-thread cache of class flags.
 */
#include "engine/render/tree_drawer.h"

#include <algorithm>
#include <typeinfo>

#include "engine/scene/camera2d.h"
#include "engine/scene/canvas.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/sub_viewport.h"

namespace {

// Viewports showing each other's worlds would otherwise recurse forever.
constexpr int MAX_VIEWPORT_DEPTH = 8;

// What the drawer needs to know of a node's class.
enum Kind : unsigned { OTHER = 0, ITEM = 1, LAYER = 2, VIEWPORT = 4, CAMERA = 8 };

// A frame asks this of every node several times. dynamic_cast compares class names along the
// hierarchy, which cost most of a frame; a scene holds a handful of classes, so each is asked once.
unsigned kind_of(const Node& node) {
    struct Known {
        const std::type_info* type;
        unsigned kind;
    };
    // One list per thread, so no lock is needed. Entries are keyed by the exact dynamic type, so a
    // derived class gets its own entry, with flags for its bases too: a SubViewport is both ITEM
    // and VIEWPORT, giving 1 + 4 = 5.
    thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(node);
    for (const Known& entry : known) {
        if (entry.type == type) return entry.kind;
    }
    unsigned kind = OTHER;
    if (dynamic_cast<const CanvasItem*>(&node)) kind |= ITEM;
    if (dynamic_cast<const CanvasLayer*>(&node)) kind |= LAYER;
    if (dynamic_cast<const SubViewport*>(&node)) kind |= VIEWPORT;
    if (dynamic_cast<const Camera2D*>(&node)) kind |= CAMERA;
    known.push_back({type, kind});
    return kind;
}

const CanvasItem* as_item(const Node& node) {
    return kind_of(node) & ITEM ? static_cast<const CanvasItem*>(&node) : nullptr;
}

// One canvas item's drawing, forwarded to the renderer in screen space.
class Item_canvas final : public Canvas {
  public:
    Item_canvas(Renderer& renderer, const Draw_command& base) : renderer_(renderer), base_(base) {}

    Vector2 texture_size(const std::string& texture) override { return renderer_.texture_size(texture); }
    Vector2 text_size(const std::string& font, int size, std::string_view text) override {
        return renderer_.text_size(font, size, text);
    }
    // Maps the clip's corners back into the item's own space and takes the box around them. Under
    // a pure scale of 2, a 200 by 100 clip becomes 100 by 50. For a turned item the box is larger
    // than what really shows, so it may keep too much but does not cut off a visible part.
    std::optional<Rect2> visible_rect() const override {
        const Transform2D to_local = base_.transform.affine_inverse();
        const Rect2& clip = base_.clip;
        const Vector2 corners[] = {clip.position,
                                   {clip.position.x + clip.size.x, clip.position.y},
                                   clip.position + clip.size,
                                   {clip.position.x, clip.position.y + clip.size.y}};
        Vector2 low = to_local.xform(corners[0]), high = low;
        for (const Vector2& corner : corners) {
            const Vector2 p = to_local.xform(corner);
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        return Rect2{low, high - low};
    }

    void draw_texture_rect(const std::string& texture, Rect2 source, Rect2 dest, bool flip_h, bool flip_v,
                           Color color) override {
        Draw_command command = make(Draw_kind::TEXTURE, color);
        command.texture = texture;
        command.source = source;
        command.dest = dest;
        command.flip_h = flip_h;
        command.flip_v = flip_v;
        renderer_.submit(command);
    }

    void draw_text(const std::string& font, int size, std::string_view text, Vector2 position,
                   Color color) override {
        Draw_command command = make(Draw_kind::TEXT, color);
        command.font = font;
        command.font_size = size;
        command.text = std::string(text);
        // The box is as large as the renderer measures the text, since callers give only a
        // position.
        command.dest = {position, renderer_.text_size(font, size, text)};
        renderer_.submit(command);
    }

    void draw_rect(Rect2 rect, Color color, bool filled, double width) override {
        Draw_command command = make(Draw_kind::RECT, color);
        command.dest = rect;
        command.filled = filled;
        command.width = width;
        renderer_.submit(command);
    }

    void draw_polyline(std::span<const Vector2> points, Color color, double width, bool closed) override {
        Draw_command command = make(Draw_kind::POLYLINE, color);
        command.points.assign(points.begin(), points.end());
        command.width = width;
        command.closed = closed;
        renderer_.submit(command);
    }

    void draw_polygon(std::span<const Vector2> points, Color color) override {
        Draw_command command = make(Draw_kind::POLYGON, color);
        command.points.assign(points.begin(), points.end());
        renderer_.submit(command);
    }

  private:
    // Starts from a copy of the base, so transform, clip, layer and z come along and each draw
    // method fills in only what its kind needs. The caller's colour is multiplied by the item's
    // tint rather than replacing it.
    Draw_command make(Draw_kind kind, Color color) const {
        Draw_command command = base_;
        command.kind = kind;
        command.color = multiply_colors(base_.color, color);
        return command;
    }

    Renderer& renderer_;
    // Held by reference: the base command must outlive this canvas, as it does in draw_pass, where
    // both live for one item.
    const Draw_command& base_;
};

// The node whose children a viewport shows: the root when there is no viewport, another viewport's
// world when it has a source, otherwise its own.
const Node& world_of(const SubViewport* viewport, const Node& root) {
    if (!viewport) return root;
    const SubViewport* source = viewport->world_source();
    return source ? *source : *viewport;
}

// Canvas layers belong to the viewport they are in, whether or not the nodes above them are shown.
void find_layers(const Node& node, std::vector<const CanvasLayer*>& layers) {
    for (const auto& child : node.children()) {
        const unsigned kind = kind_of(*child);
        if (kind & LAYER) {
            layers.push_back(static_cast<const CanvasLayer*>(child.get()));
        } else if (!(kind & VIEWPORT)) {
            // The search stops at a layer and at a viewport. Layers nested in a layer are found by
            // the loop in draw_viewport, and those inside a viewport when that viewport is drawn.
            find_layers(*child, layers);
        }
    }
}

// Depth first, a node before its children. A camera aimed at a viewport serves that one alone,
// even from another world; one without an aim serves only the viewport that owns the world being
// searched, which is what own_world tells. A camera that does not match still has its children
// searched.
const Camera2D* find_camera(const Node& node, const SubViewport* viewport, bool own_world) {
    for (const auto& child : node.children()) {
        const unsigned kind = kind_of(*child);
        if (kind & (VIEWPORT | LAYER)) continue;
        if (kind & CAMERA) {
            const auto* camera = static_cast<const Camera2D*>(child.get());
            const SubViewport* aimed = camera->custom_viewport();
            if (camera->enabled && (aimed ? aimed == viewport : own_world)) return camera;
        }
        if (const Camera2D* found = find_camera(*child, viewport, own_world)) return found;
    }
    return nullptr;
}

// The upright box around a transformed rectangle. A 10 by 20 area given a quarter turn yields one
// of 20 by 10; at other angles the box is larger than the shape.
Rect2 screen_bounds(const Transform2D& transform, Vector2 size) {
    const Vector2 corners[] = {transform.xform({0, 0}), transform.xform({size.x, 0}), transform.xform(size),
                               transform.xform({0, size.y})};
    Vector2 low = corners[0], high = corners[0];
    for (const Vector2& corner : corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    return {low, high - low};
}

Rect2 screen_bounds(const Transform2D& transform, Rect2 rect) {
    return screen_bounds(transform * Transform2D::translation(rect.position), rect.size);
}

Rect2 intersect(Rect2 a, Rect2 b) {
    const Vector2 low{std::max(a.position.x, b.position.x), std::max(a.position.y, b.position.y)};
    const Vector2 high{std::min(a.position.x + a.size.x, b.position.x + b.size.x),
                       std::min(a.position.y + a.size.y, b.position.y + b.size.y)};
    // Rectangles that don't meet give a size of zero, never a negative one: spans 0 to 10 and 20
    // to 30 give low 20, high 10 and width 0. draw_pass relies on this to skip what cannot be
    // seen.
    return {low, {std::max(0.0, high.x - low.x), std::max(0.0, high.y - low.y)}};
}

}  // namespace

void Tree_drawer::draw(const Node& root, Renderer& renderer) {
    depth_ = 0;
    draw_viewport(nullptr, root, Transform2D{}, {{0, 0}, {Renderer::LOGICAL_WIDTH, Renderer::LOGICAL_HEIGHT}},
                  {1, 1, 1, 1}, renderer);
}

const Camera2D* Tree_drawer::camera_of(const SubViewport* viewport, const Node& root) {
    const Node& world = world_of(viewport, root);
    const Node& own = viewport ? static_cast<const Node&>(*viewport) : root;
    // The world counts as the viewport's own only when world_of returned that same node, hence the
    // comparison of addresses.
    return find_camera(world, viewport, &world == &own);
}

void Tree_drawer::draw_viewport(const SubViewport* viewport, const Node& root, const Transform2D& screen,
                                Rect2 clip, Color color, Renderer& renderer) {
    // Returns before the increment, so that the decrement at the end stays paired with it. Beyond
    // the limit the inner viewport simply draws nothing.
    if (depth_ >= MAX_VIEWPORT_DEPTH) return;
    ++depth_;
    const Node& own = viewport ? static_cast<const Node&>(*viewport) : root;
    const Vector2 size =
        viewport ? viewport->size : Vector2{Renderer::LOGICAL_WIDTH, Renderer::LOGICAL_HEIGHT};
    const Camera2D* camera = camera_of(viewport, root);
    const Transform2D view = camera ? camera->view_transform(size) : Transform2D{};

    std::vector<Canvas_pass> passes(1);
    passes[0].base = view;
    // Kept in the pass as well as in the starting state, because collect_child goes back to it
    // below a node that is not a canvas item.
    passes[0].color = color;
    collect_children(world_of(viewport, root), {{}, color, 0, {}}, passes[0]);

    std::vector<const CanvasLayer*> layers;
    find_layers(own, layers);
    // The list grows while it is walked, since find_layers appends the layers nested in the
    // current one. That is why the loop uses an index, which survives a reallocation. A hidden
    // layer is skipped before that search, so layers nested in it are not drawn either.
    for (size_t i = 0; i < layers.size(); ++i) {
        const CanvasLayer& layer = *layers[i];
        if (!layer.visible) continue;
        Canvas_pass& pass = passes.emplace_back();
        pass.layer = layer.layer;
        // A layer ignores the camera unless it follows the viewport, so by default its contents
        // stay put on screen while the world scrolls.
        pass.base = layer.follow_viewport_enabled ? view * layer.get_transform() : layer.get_transform();
        pass.color = color;
        collect_children(layer, {{}, color, 0, {}}, pass);
        find_layers(layer, layers);
    }
    // The world comes first among canvases of the same layer.
    std::stable_sort(passes.begin(), passes.end(),
                     [](const Canvas_pass& a, const Canvas_pass& b) { return a.layer < b.layer; });
    for (Canvas_pass& pass : passes) {
        // The sort must be stable: items of equal z keep the order they were collected in, which
        // holds the tree order and any y-sorting. A higher z therefore wins over a lower y.
        std::stable_sort(pass.items.begin(), pass.items.end(),
                         [](const Item& a, const Item& b) { return a.state.z < b.state.z; });
        draw_pass(pass, root, screen, clip, renderer);
    }
    --depth_;
}

void Tree_drawer::draw_pass(const Canvas_pass& pass, const Node& root, const Transform2D& screen, Rect2 clip,
                            Renderer& renderer) {
    const Transform2D to_screen = screen * pass.base;
    for (const Item& item : pass.items) {
        const Transform2D transform = to_screen * item.state.transform;
        if (kind_of(*item.node) & VIEWPORT) {
            const auto* viewport = static_cast<const SubViewport*>(item.node);
            // The viewport's contents are clipped to the upright box of its area, cut by the clip
            // around it. An empty result skips the whole subtree.
            const Rect2 area = intersect(clip, screen_bounds(transform, viewport->size));
            if (area.size.x > 0 && area.size.y > 0)
                draw_viewport(viewport, root, transform, area, item.state.color, renderer);
            continue;
        }
        Draw_command base;
        base.transform = transform;
        // self_modulate is applied here and not in state_of, so it tints the item's own drawing
        // without reaching its children.
        base.color = multiply_colors(item.state.color, item.node->self_modulate);
        base.layer = pass.layer;
        base.z = item.state.z;
        // The item's clip is in the pass's space, so it goes through to_screen and not through the
        // item's own transform, which was already applied when the clip was made.
        base.clip = item.state.clip ? intersect(clip, screen_bounds(to_screen, *item.state.clip)) : clip;
        if (base.clip.size.x <= 0 || base.clip.size.y <= 0) continue;
        Item_canvas canvas(renderer, base);
        item.node->draw(canvas);
    }
}

Tree_drawer::State Tree_drawer::state_of(const CanvasItem& item, const State& parent) {
    // Under a parent at z 5, an index of -2 gives 3 when relative and -2 when not. The sum is
    // clamped at each level, so children add to the clamped value.
    const int z = item.z_as_relative ? parent.z + item.z_index : item.z_index;
    return {parent.transform * item.get_transform(), multiply_colors(parent.color, item.modulate),
            std::clamp(z, CanvasItem::Z_MIN, CanvasItem::Z_MAX), parent.clip};
}

// Works from the item's own transform and narrows any clip already inherited. The item itself is
// collected with the unchanged state, so its own drawing is not cut to its area.
Tree_drawer::State Tree_drawer::state_for_children(const CanvasItem& item, const State& own) {
    const std::optional<Vector2> size = item.children_clip_size();
    if (!size) return own;
    State inner = own;
    const Rect2 area = screen_bounds(own.transform, *size);
    inner.clip = own.clip ? intersect(*own.clip, area) : area;
    return inner;
}

void Tree_drawer::collect_children(const Node& parent, const State& state, Canvas_pass& pass) {
    for (const auto& child : parent.children())
        collect_child(*child, state, pass);
}

void Tree_drawer::collect_child(const Node& child, const State& state, Canvas_pass& pass) {
    const unsigned kind = kind_of(child);
    // A layer matches neither branch: it has a pass of its own, and collecting it here would draw
    // its items twice.
    if (kind & ITEM) {
        collect_item(static_cast<const CanvasItem&>(child), state, pass, true);
    } else if (!(kind & LAYER)) {
        // Any other node breaks the chain of transforms, tints and z.
        collect_children(child, {{}, pass.color, 0, {}}, pass);
    }
}

void Tree_drawer::collect_item(const CanvasItem& item, const State& parent, Canvas_pass& pass,
                               bool with_children) {
    if (!item.visible) return;
    const State own = state_of(item, parent);
    // with_children is false for a y-sorted group nested in another, whose children the sort has
    // already gathered. A viewport's children belong to its own canvas and wait for draw_viewport.
    if (!with_children || (kind_of(item) & VIEWPORT)) {
        pass.items.push_back({&item, own});
        return;
    }
    const State inner = state_for_children(item, own);
    if (item.y_sort_enabled) {
        pass.items.push_back({&item, own});
        collect_y_sorted(item, inner, pass);
        return;
    }
    // Nodes that are not canvas items count as in front. The two loops below split the children on
    // this test, so each is collected exactly once, on one side of its parent.
    auto behind = [](const Node& child) {
        const CanvasItem* child_item = as_item(child);
        return child_item && child_item->show_behind_parent;
    };
    for (const auto& child : item.children()) {
        if (behind(*child)) collect_child(*child, inner, pass);
    }
    pass.items.push_back({&item, own});
    for (const auto& child : item.children()) {
        if (!behind(*child)) collect_child(*child, inner, pass);
    }
}

void Tree_drawer::collect_y_sorted(const CanvasItem& parent, const State& state, Canvas_pass& pass) {
    struct Entry {
        const CanvasItem* item;
        // The state before the item's own is applied, because collect_item calls state_of again;
        // storing the placed state would apply the transform and tint twice.
        State parent;
        bool with_children;
        double y;
    };
    std::vector<Entry> entries;
    // A y-sorted child lends its own children to the sort, so that nested groups interleave.
    auto gather = [&](auto& self, const CanvasItem& group, const State& group_state) -> void {
        // Takes itself as a parameter because a lambda cannot name itself. With a group at y 50
        // holding children at 10 and 90, and a sibling at 40, the order becomes 10, 40, 50, 90.
        // The y compared is that of the origin in the pass's space, so children of different
        // groups can be measured against each other.
        for (const auto& child : group.children()) {
            const CanvasItem* item = as_item(*child);
            if (!item || !item->visible) continue;
            const State placed = state_of(*item, group_state);
            entries.push_back({item, group_state, !item->y_sort_enabled, placed.transform.origin.y});
            if (item->y_sort_enabled) self(self, *item, placed);
        }
    };
    gather(gather, parent, state);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.y < b.y; });
    for (const Entry& entry : entries)
        collect_item(*entry.item, entry.parent, pass, entry.with_children);
    for (const auto& child : parent.children()) {
        if (!as_item(*child)) collect_child(*child, state, pass);
    }
}
