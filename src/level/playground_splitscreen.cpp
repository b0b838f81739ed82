/*
 * Lays out two viewports side by side and slides the border between them. The constructor builds
 * the whole playground plus an empty world node inside the first view, which starts as wide as the
 * screen. `ready` makes room for two displays, players and cameras, and `start` moves the built
 * nodes into the world node and lets the second view show the same world. The border moves through
 * `set_first_view_width` alone, which keeps the two widths adding up to the screen's.
 */
#include "level/playground_splitscreen.h"

#include <cmath>

#include "engine/resources/scene_registry.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/sub_viewport.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/containers.h"
#include "games/game.h"
#include "level/ground.h"
#include "level/school.h"
#include "network/network.h"
#include "pimlet/pimlet.h"
#include "teacher/teacher.h"
#include "ui/camera.h"
#include "ui/hud.h"
#include "ui/start_counter.h"
#include "utils/load.h"

namespace {

constexpr double SEPARATOR_WIDTH = 8;
constexpr Color SEPARATOR_COLOR{0.08, 0.06, 0.1, 1};

// The split-screen display in place of the single one, first under the layer.
Hud& replace_first_hud(CanvasLayer& layer) {
    // The owner that `remove_child` returns is dropped, so the single display is destroyed here
    // and its name is free for the replacement.
    if (Node* single = layer.get_node("HUD")) layer.remove_child(*single);
    std::unique_ptr<Node> built = load().instance(Hud_splitscreen::SCENE);
    // A scene that gives nothing, or a node of another type, is replaced by a plain display, which
    // keeps the cast at the end valid.
    if (!dynamic_cast<Hud_splitscreen*>(built.get())) built = std::make_unique<Hud_splitscreen>();
    built->set_name("HUD");
    Node& added = layer.add_child(std::move(built));
    layer.move_child(added, 0);
    return static_cast<Hud&>(added);
}

// Ownership passes through `taken` and the node itself is not rebuilt, so raw pointers to it stay
// good after the move. A null node, or one without a parent, is left alone.
void move_to(Node* node, Node& to) {
    if (!node || !node->parent()) return;
    std::unique_ptr<Node> taken = node->parent()->remove_child(*node);
    if (taken) to.add_child(std::move(taken));
}

}  // namespace

Playground_splitscreen::Playground_splitscreen(std::string name) : Playground(std::move(name)) {
    build_playground_nodes(*this);
    auto& box = emplace_child<HBoxContainer>("HBoxContainer");
    box.separation = 0;
    box.set_rect({{0, 0}, {SCREEN_WIDTH, SCREEN_HEIGHT}});
    auto& holder1 = box.emplace_child<Control>("Viewport1");
    view1 = &holder1.emplace_child<SubViewport>("Viewport");
    world = &view1->emplace_child<Node2D>("Playground");
    world->y_sort_enabled = true;
    auto& holder2 = box.emplace_child<Control>("Viewport2");
    holder2.size_flags_horizontal = SIZE_EXPAND_FILL;
    view2 = &holder2.emplace_child<SubViewport>("Viewport");
    view2->emplace_child<CanvasLayer>("CanvasLayer").emplace_child<Hud_splitscreen>();
    separator = &emplace_child<ColorRect>("Separator", SEPARATOR_COLOR);
    separator->visible = false;
    // At full width the second view is 0 wide, so the screen looks unsplit until the zoom moves
    // the border.
    set_first_view_width(SCREEN_WIDTH);
}

void Playground_splitscreen::ready() {
    nb_local_players = 2;
    default_zoom = SPLIT_ZOOM;
    Hud& first = replace_first_hud(*canvas_layer);
    auto* second = view2->get_node_as<Hud>("CanvasLayer/HUD_splitscreen");
    huds = {&first, second};
    // Both slots exist from the start, so index 0 and 1 can be read while a player or camera is
    // still missing.
    players.assign(2, nullptr);
    cameras.assign(2, nullptr);
    // The whole-playground view would show neither player.
    if (Node* global = get_node("Global_camera")) global->queue_free();
    Playground::ready();
    if (second) second->game = game();
}

void Playground_splitscreen::init_peers(Set& names_taken) {
    players.assign(2, nullptr);
    int local = 0;
    // The first two peers take the local indexes 0 and 1 and later ones get -1: three peers get 0,
    // 1 and -1.
    for (const std::shared_ptr<Peer>& peer : game_peers())
        add_peer_pimlet(*peer, local < 2 ? local++ : -1, true, names_taken);
}

void Playground_splitscreen::init_player() {
    Playground::init_player();
    if (cameras[0]) cameras[0]->set_viewport(view1);
    if (players.size() < 2 || !players[1]) return;
    cameras[1] = make_player_camera(*players[1]);
    if (cameras[1]) cameras[1]->set_viewport(view2);
}

void Playground_splitscreen::start() {
    playground = world;
    const std::vector<Node*> shared = {ground,  school, pimlet_list, teacher,
                                       objects, plants, scenery,     canvas_layer};
    for (Node* node : shared)
        move_to(node, *world);
    // The shared canvas layer now belongs to the first view, so the counter gets a new one
    // directly under this node, outside both views.
    auto& layer = emplace_child<CanvasLayer>("CanvasLayer");
    move_to(start_counter, layer);
    view2->share_world_of(view1);
}

void Playground_splitscreen::zoom_in(double ratio) {
    Playground::zoom_in(ratio);
    if (separation_done || ratio <= 0.5) return;
    separator->visible = true;
    // The factor 2 stretches the second half of the zoom over the whole slide: ratio 0.5 would
    // give 1920, 0.75 gives 1440 and 1 gives 960.
    set_first_view_width(std::round(SCREEN_WIDTH + (HALF_WIDTH - SCREEN_WIDTH) * 2 * (ratio - 0.5)));
}

// Sets the end state whatever ratio the zoom had reached; the flag then stops a later `zoom_in`
// from moving the border.
void Playground_splitscreen::finalize_separation() {
    separator->visible = true;
    set_first_view_width(HALF_WIDTH);
    separation_done = true;
}

double Playground_splitscreen::first_view_width() const {
    return view1->size.x;
}

void Playground_splitscreen::set_first_view_width(double width) {
    auto* holder1 = static_cast<Control*>(view1->parent());
    auto* holder2 = static_cast<Control*>(view2->parent());
    holder1->custom_minimum_size = {width, SCREEN_HEIGHT};
    holder1->set_rect({{0, 0}, {width, SCREEN_HEIGHT}});
    holder2->set_rect({{width, 0}, {SCREEN_WIDTH - width, SCREEN_HEIGHT}});
    view1->size = {width, SCREEN_HEIGHT};
    view2->size = {SCREEN_WIDTH - width, SCREEN_HEIGHT};
    // The separator lies over the left edge of the second view and takes no width from either: at
    // width 1440 it covers 1440 to 1448, and at 1920 it starts just past the screen.
    separator->set_rect({{width, 0}, {SEPARATOR_WIDTH, SCREEN_HEIGHT}});
}

void register_playground_splitscreen_scene(Scene_registry& scenes) {
    scenes.add(Playground_splitscreen::SCENE, {},
               [](const Loaded_files&) { return std::make_unique<Playground_splitscreen>(); });
}
