/*
 * Sets up the playground on a node tree that already exists, and later calls pimlets in at its end
 * area. Placement works on one shrinking list of free object markers: the largest equipment group
 * stands round the big support, the other groups take markers from the list's end, and plants get
 * about a third of what is left. Small supports are chosen by their distance from the big one, so
 * that one is placed first. Peers agree only while they make the same shared draws in the same
 * order, so a draw must never depend on local state.
 */
#include "level/ground.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/collision_object2d.h"
#include "engine/scene/sprite2d.h"
#include "ground_objects/ground_object.h"
#include "level/plant.h"
#include "pimlet/pimlet.h"
#include "utils/color_ramp.h"
#include "utils/debug.h"
#include "utils/load.h"
#include "utils/prng.h"
#include "utils/utils.h"

// The order is part of the shared result: a drawn index must name the same texture on each peer.
const std::array<Tile_coords, 16> Ground::POSSIBLE_TEXTURES = [] {
    std::array<Tile_coords, 16> all{};
    size_t n = 0;
    for (int y : {12, 15, 18, 21})
        for (int x : {0, 3, 6, 9})
            all[n++] = {x, y};
    return all;
}();

namespace {

Color light_color() {
    static const std::vector<Color> colors(Color_ramp::LIGHT_COLORS.begin(), Color_ramp::LIGHT_COLORS.end());
    return PRNG::random_element(colors, nullptr, true);
}

bool shared_integer_is_even() {
    return PRNG::generator(true).next_u32() % 2 == 0;
}

// Groups of one object type key, in the order of their first member, the largest first.
std::vector<std::vector<Ground_object*>> groups_by_type(const std::vector<Ground_object*>& equipment) {
    std::vector<std::vector<Ground_object*>> groups;
    for (Ground_object* piece : equipment) {
        auto same = std::find_if(groups.begin(), groups.end(), [piece](const auto& group) {
            return group.front()->object_id() == piece->object_id();
        });
        if (same == groups.end())
            groups.push_back({piece});
        else
            same->push_back(piece);
    }
    // Stable, so that groups of equal size keep the order of their first pieces: sizes 2, 3, 2
    // become 3 and then the two 2s as they came. An unstable sort could order them differently
    // between peers.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return groups;
}

// A null `marker` removes nothing, as the list holds no nulls, so callers pass on an absent marker
// unchecked.
void erase_marker(std::vector<Node2D*>& markers, const Node2D* marker) {
    markers.erase(std::remove(markers.begin(), markers.end(), marker), markers.end());
}

// The last marker of the list that is not among `taken`, out of the list; null when there is none.
Node2D* take_last(std::vector<Node2D*>& free, const std::vector<Node2D*>& taken = {}) {
    for (auto it = free.rbegin(); it != free.rend(); ++it) {
        if (std::find(taken.begin(), taken.end(), *it) != taken.end()) continue;
        Node2D* marker = *it;
        // A reverse iterator's base() is one past its element, so the next one's base() is the
        // element itself: in A, B, C with `it` on C, it.base() is the end and std::next(it).base()
        // is C.
        free.erase(std::next(it).base());
        return marker;
    }
    return nullptr;
}

// Left where it is and out of the game, the same way on every machine: not drawn, not processing,
// touching nothing. It stays registered, so that object ids keep matching between peers.
void make_inert(Ground_object& piece) {
    piece.visible = false;
    piece.process_mode = Process_mode::DISABLED;
    Utils::apply(piece, [](Node& node) {
        auto* object = dynamic_cast<Collision_object2d*>(&node);
        if (!object) return;
        object->collision_layer = 0;
        object->collision_mask = 0;
        if (auto* area = dynamic_cast<Area2d*>(object)) {
            area->monitoring = false;
            area->monitorable = false;
        }
    });
}

}  // namespace

void Ground::ready() {
    for (const char* set : {"Object_markers", "Markers", "End_markers"})
        if (auto* folder = get_node_as<CanvasItem>(set)) folder->visible = false;
    gather_markers();
    decorate_floor();
    set_end_area_enabled(false);
}

// Every floor cell tries itself and the eight cells three steps away, each with chance 0.3. An
// inner cell is thus tried nine times and stays bare with chance 0.7^9, about 4%; a later hit
// overwrites an earlier one.
void Ground::decorate_floor() {
    auto* floor = get_node_as<Tile_layer>("Layer1");
    auto* decorations = get_node_as<Tile_layer>("Layer2");
    if (!floor || !decorations) return;
    static const std::vector<Tile_coords> textures(POSSIBLE_TEXTURES.begin(), POSSIBLE_TEXTURES.end());
    for (const Tile_coords cell : floor->used_cells()) {
        const int source = floor->get_cell(cell).source_id;
        for (int dx : {-DECORATION_STEP, 0, DECORATION_STEP})
            for (int dy : {-DECORATION_STEP, 0, DECORATION_STEP}) {
                if (!PRNG::random_proba(DECORATION_CHANCE, true)) continue;
                // Drawn even off the floor, so that every peer keeps making the same draws.
                const Tile_coords texture = PRNG::random_element(textures, nullptr, true);
                const Tile_coords target{cell.x + dx, cell.y + dy};
                if (floor->get_cell(target).source_id < 0) continue;
                decorations->set_cell(target, source, texture);
            }
    }
}

// Switches the shapes, so the area node and its signal connection stay as they are.
void Ground::set_end_area_enabled(bool enabled) {
    auto* area = get_node_as<Collision_object2d>("End_area");
    if (!area) return;
    for (size_t i = 0; i < area->shapes().size(); ++i)
        area->set_shape_disabled(i, !enabled);
}

void Ground::gather_markers() {
    // Cleared first, so that gathering again does not list a marker twice.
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

Node2D* Ground::object_marker(int n) const {
    return marker("Object_markers", "Marker" + std::to_string(n));
}

// `target_markers` points into "Markers", not into this set, so it needs no new gathering. Numbers
// without a marker are skipped.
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

// Counts up before the lookup, so index 0 gives "Marker1". Past the last marker it returns null
// and still goes on counting.
Node2D* Ground::next_end_marker() {
    ++end_marker_idx;
    return marker("End_markers", "Marker" + std::to_string(end_marker_idx));
}

// ---- Placement ----

void Ground::assign_random_positions(const std::vector<Ground_object*>& equipment, Node& plants) {
    std::vector<Node2D*> free;
    if (Node* markers = get_node("Object_markers"))
        for (const auto& child : markers->children())
            if (child->name().starts_with("Marker"))
                if (auto* placed = dynamic_cast<Node2D*>(child.get())) free.push_back(placed);
    // One shared shuffle makes taking from the end a random choice that the peers agree on.
    free = PRNG::sync_shuffle(std::move(free));
    debug().check(free.size() >= equipment.size(), NOT_ENOUGH_POSITIONS);

    std::vector<Ground_object*> candidates;
    auto stand = [&](Ground_object& piece, Node2D* at) {
        if (at)
            piece.set_global_position(at->global_position());
        else
            make_inert(piece);
        return at != nullptr;
    };

    const std::vector<std::vector<Ground_object*>> groups = groups_by_type(equipment);
    Node2D* opposite = nullptr;
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::vector<Ground_object*>& group = groups[g];
        // Pieces of this group never become candidates for the small supports. With five pieces
        // and all three spots present, two more markers are taken from `free`; with two pieces,
        // the unused spot stays in `free` for other equipment or plants.
        if (g == 0) {
            const std::vector<Node2D*> around = enable_big_support();
            opposite = around[3];
            // Held back for the first piece of the second group. With a single group it stays
            // empty, since plants also draw from `free`.
            erase_marker(free, opposite);
            std::vector<Node2D*> spots;
            for (size_t i = 0; i < 3; ++i)
                if (around[i]) spots.push_back(around[i]);
            // The three spots are still free: a marker joining them must be another one.
            while (spots.size() < group.size()) {
                Node2D* more = take_last(free, spots);
                if (!more) break;
                spots.push_back(more);
            }
            spots = PRNG::sync_shuffle(std::move(spots));
            for (size_t i = 0; i < group.size(); ++i) {
                Node2D* at = i < spots.size() ? spots[i] : nullptr;
                erase_marker(free, at);
                stand(*group[i], at);
            }
            continue;
        }
        for (size_t i = 0; i < group.size(); ++i) {
            Node2D* at = g == 1 && i == 0 && opposite ? opposite : take_last(free);
            if (stand(*group[i], at)) candidates.push_back(group[i]);
        }
    }
    show_small_supports(candidates);
    add_plants(free, plants);
}

std::vector<Node2D*> Ground::enable_big_support() {
    auto* support = get_node_as<Sprite2D>("Big_support");
    // Both shared draws are made whether or not the support and the markers exist, so a removed
    // marker does not shift the draws that follow.
    const Color tint = light_color();
    const bool even = shared_integer_is_even();
    Node2D* middle = object_marker(6);
    const bool on_middle = even && middle;
    // The caller relies on this order: three spots for the group, then the opposite one. Without
    // marker 6 the second list is used even on an even draw, and its fourth entry is null.
    std::vector<Node2D*> spots =
        on_middle ? std::vector<Node2D*>{middle, object_marker(5), object_marker(9), object_marker(15)}
                  : std::vector<Node2D*>{object_marker(14), object_marker(15), object_marker(16), middle};
    if (support) {
        support->visible = true;
        support->modulate = tint;
        if (Node2D* at = on_middle ? middle : object_marker(15)) put_on(*support, *at);
        Utils::set_mirror(*support, on_middle);
    }
    return spots;
}

void Ground::show_small_supports(const std::vector<Ground_object*>& candidates) {
    auto* big = get_node_as<Sprite2D>("Big_support");
    auto* first = get_node_as<Sprite2D>("Small_support_1");
    auto* second = get_node_as<Sprite2D>("Small_support_2");
    if (!big || !first || !second) return;
    // The `visible` flags tell which supports are already used, so both must start hidden. With
    // candidates at 1500, 1800 and 2100 from the big support, in that order, the first support
    // goes to 1500, 1800 is passed over as nearer than 2000, and the second goes to 2100. A
    // candidate passed over is not tried again.
    for (Ground_object* candidate : PRNG::sync_shuffle(candidates)) {
        const double away = Utils::distance(*candidate, *big);
        if (away < FIRST_SUPPORT_DISTANCE) continue;
        if (first->visible && away < SECOND_SUPPORT_DISTANCE) continue;
        Sprite2D* support = !first->visible ? first : !second->visible ? second : nullptr;
        if (!support) break;
        show_support(*support, *candidate);
    }
}

void Ground::show_support(Sprite2D& support, const Node2D& at) {
    support.visible = true;
    support.modulate = light_color();
    put_on(support, at);
    Utils::set_mirror(support, shared_integer_is_even());
}

void Ground::add_plants(const std::vector<Node2D*>& markers, Node& plants) {
    // Rounded to the nearest whole number: 7 free markers give 2 plants, 8 give 3, and a single
    // one gives none. The list is still in shuffled order, so its first entries are a random pick.
    const auto count = static_cast<size_t>(std::lround(static_cast<double>(markers.size()) / 3.0));
    const auto* hole = get_node_as<Sprite2D>("Plant_hole");
    for (size_t i = 0; i < count && i < markers.size(); ++i) {
        Result<Loaded_scene> scene = load().scene(PLANT_SCENE);
        std::unique_ptr<Node> made = scene.ok() ? scene.value().instantiate() : nullptr;
        if (!debug().check(dynamic_cast<Plant*>(made.get()) != nullptr, "No plant scene")) return;
        auto& plant = static_cast<Plant&>(plants.add_child(std::move(made)));
        plant.init();
        plant.set_global_position(markers[i]->global_position());
        if (!hole) continue;
        // The template's hidden state is not among the copied fields; it stays hidden itself and
        // only lends its picture.
        auto& copy = emplace_child<Sprite2D>("Plant_hole");
        copy.texture = hole->texture;
        copy.region_enabled = hole->region_enabled;
        copy.region_rect = hole->region_rect;
        copy.centered = hole->centered;
        copy.offset = hole->offset;
        put_on(copy, *markers[i]);
    }
}

// Holds only for a direct child of the ground: a target at (1500, 900) with the ground at (1000,
// 500) gives (500, 400).
void Ground::put_on(Node2D& node, const Node2D& at) const {
    // The ground is only ever moved, never turned or scaled.
    node.position = at.global_position() - global_position();
}

// ---- End of the recess ----

void Ground::endgame() {
    set_end_area_enabled(true);
}

void Ground::_on_end_area_body_entered(Physics_body2d& body) {
    auto* pimlet = dynamic_cast<Pimlet*>(&body);
    // The area reports other bodies too, and calling an empty std::function would throw.
    if (!pimlet || !recall_pimlet) return;
    recall_pimlet(pimlet->id);
}
