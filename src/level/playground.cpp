/*
 * Builds the playground's node tree and fills it for a game in separate steps: teacher, pimlets,
 * objects, cameras and season. The tree owns the nodes, while the members point into it without
 * owning. ready must run before the teacher and season steps, which add their nodes through the
 * pointer it sets. The peers come before the objects, because toys and states are given to pimlets
 * already in the list, and before the player step, which needs the first local player. The random
 * choices made here use shared draws, so the order of peers, objects and draws has to match on all
 * machines.
 */
#include "level/playground.h"

#include <algorithm>

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/canvas_layer.h"
#include "games/game.h"
#include "ground_objects/ground_object.h"
#include "hand_objects/ball.h"
#include "hand_objects/hand_object.h"
#include "level/butterflies.h"
#include "level/fall_leaves.h"
#include "level/ground.h"
#include "level/holiday_decorations.h"
#include "level/object_spawner.h"
#include "level/school.h"
#include "level/season.h"
#include "level/snow.h"
#include "network/network.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_skin.h"
#include "teacher/teacher.h"
#include "ui/camera.h"
#include "ui/hud.h"
#include "ui/music.h"
#include "ui/start_counter.h"
#include "utils/debug.h"
#include "utils/input_info.h"
#include "utils/load.h"
#include "utils/prng.h"

namespace {

constexpr const char* GROUND_SCENE = "level/ground";
constexpr double INTRO_FADE_TO_AMBIENT = 1.0;
// Along the school's fence and in a corner of the field, out of the way of play.
const std::vector<Vector2> HOLIDAY_PLACES = {{-500, -1700}, {1200, -1750}, {5000, -1700}, {-700, 1900}};

// Despite the name, ownership stays with the unique_ptr: this is only a typed view of the node,
// null when the pointer is empty or the node is of another type.
template <class T>
T* take_as(std::unique_ptr<Node>& node) {
    return dynamic_cast<T*>(node.get());
}

// The ratio is not clamped: 0 gives from, 1 gives to, and values outside that range overshoot.
// From 1 to 2 at 0.25 gives 1.25.
double mix(double from, double to, double ratio) {
    return from + (to - from) * ratio;
}

// The scene's node when it is registered, else a bare stand-in of that name.
template <class T>
std::unique_ptr<Node> scene_or_bare(const char* path, const char* name) {
    if (App::current().scenes().find(path)) {
        std::unique_ptr<Node> built = load().instance(path);
        // A scene of the wrong type is dropped at the end of this block and the bare node takes
        // its place, so callers may cast the result to T without a check.
        if (take_as<T>(built)) {
            built->set_name(name);
            return built;
        }
    }
    return std::make_unique<T>(name);
}

// Keeps each type once, in the order first met.
void remember(std::vector<std::string>& types, const std::string& type) {
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
}

}  // namespace

// The order matters: the school takes its position from the ground, and the decorations need the
// scenery folder made by the loop.
void build_playground_nodes(Playground& playground) {
    playground.y_sort_enabled = true;
    playground.ground =
        static_cast<Ground*>(&playground.add_child(scene_or_bare<Ground>(GROUND_SCENE, "Ground")));
    // Drawn under everything that stands on it.
    playground.ground->z_index = -1;
    playground.school = &static_cast<School&>(playground.add_child(make_school()));
    playground.school->position = playground.ground->school_position;
    // Pairs each member with its folder's name, so that the loop can create the node and set the
    // pointer together. The folders sort by y like the playground itself, so their contents can
    // pass in front of and behind one another.
    const std::pair<Node2D**, const char*> folders[] = {{&playground.pimlet_list, "Pimlets"},
                                                        {&playground.objects, "Objects"},
                                                        {&playground.plants, "Plants"},
                                                        {&playground.scenery, "Scenery"}};
    for (const auto& [folder, name] : folders) {
        *folder = &playground.emplace_child<Node2D>(name);
        (*folder)->y_sort_enabled = true;
    }
    add_holiday_decorations(*playground.scenery, HOLIDAY_PLACES);
    playground.canvas_layer = &playground.emplace_child<CanvasLayer>("CanvasLayer");
    playground.canvas_layer->emplace_child<Hud>("HUD");
    playground.start_counter = &playground.canvas_layer->emplace_child<Start_counter>();
    playground.emplace_child<Camera2D>("Global_camera");
}

Playground::Playground(std::string name) : Node2D(std::move(name)) {}

Playground::~Playground() = default;

// Null when the parent is missing or is not a Game, so callers test it before reading flags or
// asking for a bot control.
Game* Playground::game() const {
    return dynamic_cast<Game*>(parent());
}

void Playground::ready() {
    playground = this;
    // A list of HUDs filled beforehand is kept. Only an empty one falls back on the HUD of the
    // canvas layer.
    if (huds.empty()) {
        if (Hud* hud = canvas_layer ? canvas_layer->get_node_as<Hud>("HUD") : nullptr) huds.push_back(hud);
    }
    if (!huds.empty()) huds[0]->game = game();
    // Passes the end of the count on as the playground's own signal, so listeners need not know
    // the counter.
    if (start_counter) start_counter->over.connect(*this, [this] { counter_over.emit(); });
}

// ---- The steps ----

void Playground::init_self() {
    music().fade_to_ambient(INTRO_FADE_TO_AMBIENT);
    input_info().set_mouse_mode(Input_info::Mouse_mode::HIDDEN);
    // The mode fades the playground in.
    modulate = {0, 0, 0, 1};
    for (Hud* hud : huds)
        hud->make_invisible();
    // The global camera is kept only for the development view. queue_free puts off the deletion
    // rather than destroying the node in the middle of this step.
    if (!global_view()) {
        if (Node* global = get_node("Global_camera")) global->queue_free();
    }
}

void Playground::init_teacher() {
    std::unique_ptr<Node> built = load().instance(TEACHER_SCENE);
    // The replacement guarantees the type that the static_cast below relies on. new_pimlet does
    // the same for its scene.
    if (!take_as<Teacher>(built)) built = make_teacher_scene();
    teacher = static_cast<Teacher*>(&playground->add_child(std::move(built)));
    // The teacher gets the ground and the list of pimlets before its init runs.
    teacher->ground = ground;
    teacher->pimlet_list = pimlet_list;
    network().register_object(*teacher);
    teacher->init();
    teacher->visible = false;
}

Pimlet& Playground::new_pimlet() {
    std::unique_ptr<Node> built = load().instance(PIMLET_SCENE);
    if (!take_as<Pimlet>(built)) built = make_pimlet_scene();
    auto& pimlet = static_cast<Pimlet&>(pimlet_list->add_child(std::move(built)));
    // Set here so that the flags are in place before add_peer_pimlet calls the pimlet's init.
    if (Game* running = game()) pimlet.game_flags = running->flags;
    return pimlet;
}

// A local_index of 0 or more ties the pimlet to that local player's slot and HUD, and a negative
// one means it has neither here. Both lists must already be long enough, as at() throws on an
// index past the end.
Pimlet& Playground::add_peer_pimlet(const Peer& peer, int local_index, bool bot_control, Set& names_taken) {
    Pimlet& pimlet = new_pimlet();
    if (local_index >= 0) {
        players.at(static_cast<size_t>(local_index)) = &pimlet;
        huds.at(static_cast<size_t>(local_index))->init(pimlet);
    }
    pimlet.update_name(peer.pimlet_name);
    // Provisional: the mode hands the players their controls once it lets the pimlets out.
    std::unique_ptr<Pimlet_control> control;
    // Without a game there is nothing to make a bot control, so even the host falls back on the
    // remote one.
    if (bot_control && game()) {
        control = game()->make_bot_control();
    } else {
        control = make_control(Control_kind::REMOTE);
    }
    pimlet.init(std::move(control), std::make_shared<Pimlet_skin>(peer.skin));
    // Clears one bit in both the layer and the mask and leaves the others: if the bit were 4, a
    // layer of 6 would become 2. Pimlets then neither show up on that layer nor look for others
    // there.
    pimlet.collision_layer &= ~Pimlet::PIMLET_LAYER;
    pimlet.collision_mask &= ~Pimlet::PIMLET_LAYER;
    network().register_object(pimlet);
    pimlet.set_peer(peer.id);
    names_taken.insert(peer.pimlet_name);
    return pimlet;
}

std::vector<std::shared_ptr<Peer>> Playground::game_peers() {
    std::vector<std::shared_ptr<Peer>> peers = network().peers();
    // Peers that are not ready are left out of a network game only; offline, all of them get a
    // pimlet.
    if (!network().is_offline())
        std::erase_if(peers, [](const auto& peer) { return peer->status == Peer::Status::NOT_READY; });
    // The order of ids becomes the order of the pimlets in the tree, and hand_out_toys draws from
    // that order by shared random. Lists sorted differently would give the same toy to different
    // pimlets.
    std::stable_sort(peers.begin(), peers.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    return peers;
}

void Playground::init_peers(Set& names_taken) {
    // Sizes the slots before add_peer_pimlet writes into them. Slots that no peer fills stay null.
    players.assign(static_cast<size_t>(nb_local_players), nullptr);
    const bool host = network().is_server();
    // This machine's own peer takes slot 0 and the others get -1. On the host every pimlet starts
    // under bot control if there is a game, its own player's included.
    for (const std::shared_ptr<Peer>& peer : game_peers())
        add_peer_pimlet(*peer, network().is_self(peer->id) ? 0 : -1, host, names_taken);
}

void Playground::add_spawned(Synced_object& object, const std::string& type, bool is_toy) {
    network().register_object(object);
    remember(is_toy ? toy_types : equipment_types, type);
}

// Turns the spawner's entries into nodes, registers them, then places the equipment and hands out
// the toys. Placing and handing out wait until the loop is over because they work on the complete
// lists.
void Playground::init_objects() {
    // A playground without a game counts as one with toys.
    const bool with_toys = !game() || game()->flags.has_hand_objects;
    std::vector<Ground_object*> equipment;
    std::vector<Hand_object*> toys;
    for (const Object_spawner::Entry& entry : Object_spawner::spawn(network().is_offline())) {
        std::unique_ptr<Node> built = load().instance(entry.scene);
        auto* toy = take_as<Hand_object>(built);
        auto* piece = take_as<Ground_object>(built);
        if (!toy && !piece) {
            debug().check(false, "Spawned scene ", entry.scene, " is neither a toy nor equipment");
            continue;
        }
        // Toys are dropped after the spawner has drawn them, so the flag doesn't change the draws.
        // The node just built is destroyed as the loop moves on.
        if (toy && !with_toys) continue;
        const std::string type = toy ? toy->object_id() : piece->object_id();
        debug().print("Spawn ", type);
        // Only ownership moves to the tree; toy and piece still point to the same node afterwards.
        objects->add_child(std::move(built));
        Synced_object& object = toy ? static_cast<Synced_object&>(*toy) : *piece;
        add_spawned(object, type, toy != nullptr);
        if (toy) {
            toys.push_back(toy);
            toy->init_hud_symbol();
        } else {
            equipment.push_back(piece);
            piece->init_hud_symbol();
        }
        // Each object sets up its states for every pimlet in the list at this moment. A pimlet
        // added later would get none from here.
        for (const auto& child : pimlet_list->children()) {
            auto* pimlet = dynamic_cast<Pimlet*>(child.get());
            if (!pimlet) continue;
            if (toy) toy->init_states(*pimlet);
            if (piece) piece->init_states(*pimlet);
        }
    }
    std::vector<std::string> types = equipment_types;
    types.insert(types.end(), toy_types.begin(), toy_types.end());
    std::string listed;
    for (const std::string& type : types)
        listed += (listed.empty() ? "" : ", ") + type;
    debug().print("Object types: [", listed, "] (", types.size(), ")");
    // Counts types, not objects: two swings and one ball make 2.
    nb_object_types = static_cast<int>(types.size());
    ground->assign_random_positions(equipment, *plants);
    hand_out_toys(toys);
    // Comes last because the objectives are given the type lists, which the loop above fills.
    if (game() && game()->flags.has_objectives)
        Objectives::init_pimlets(pimlets(), equipment_types, toy_types);
}

// Follows the order of the children, skips nodes that are not pimlets, and is empty as long as
// there is no list node.
std::vector<Pimlet*> Playground::pimlets() const {
    std::vector<Pimlet*> out;
    if (!pimlet_list) return out;
    for (const auto& child : pimlet_list->children()) {
        if (auto* pimlet = dynamic_cast<Pimlet*>(child.get())) out.push_back(pimlet);
    }
    return out;
}

// Balls go to a target marker on the ground, and each other toy goes to a random pimlet with empty
// hands.
void Playground::hand_out_toys(const std::vector<Hand_object*>& toys) {
    const std::vector<Pimlet*> pimlets = this->pimlets();
    for (Hand_object* toy : toys) {
        if (auto* ball = dynamic_cast<Ball*>(toy)) {
            Node2D* marker = PRNG::random_element(ground->target_markers, nullptr, true);
            // Without a marker to draw, the ball starts at the world's origin.
            ball->init(marker ? marker->global_position() : Vector2{});
            continue;
        }
        // The spawner yields fewer toys than there are pimlets; a toy too many stays on the ground.
        const bool someone_free =
            std::any_of(pimlets.begin(), pimlets.end(), [](const Pimlet* p) { return !p->held_object(); });
        // Guarantees that the loop below can end: with every hand full it would draw for ever. It
        // also covers an empty list of pimlets, for which any_of is false.
        if (!someone_free) continue;
        Pimlet* holder = nullptr;
        // Draws again until the pimlet is free. If A already holds a toy and the draws give A,
        // then B, B gets this one and two shared draws are used up. All machines must therefore
        // agree on who holds what.
        do {
            holder = PRNG::random_element(pimlets, nullptr, true);
        } while (holder->held_object());
        holder->assign_object(*toy);
    }
}

void Playground::init_player() {
    if (players.empty() || !players[0]) return;
    // One slot for each local player, but only the first is filled here. The others stay null,
    // which is why the zoom and shake methods test every camera.
    cameras.assign(static_cast<size_t>(nb_local_players), nullptr);
    cameras[0] = make_player_camera(*players[0]);
}

bool Playground::global_view() const {
    return debug().GLOBAL_VIEW;
}

Camera* Playground::make_player_camera(Pimlet& player) const {
    player.init_camera();
    // Callers store the result as it is, so a pimlet left without a camera gives a null slot.
    if (!player.camera) return nullptr;
    if (ground) player.camera->set_limits(ground->view_bounds);
    // The development view shows the whole playground instead.
    player.camera->camera().enabled = !global_view();
    return player.camera;
}

void Playground::init_season() {
    // Must come before the switch, which reads the season's value.
    season().init();
    std::unique_ptr<Node> effect;
    switch (season().value) {
        case Season::FALL:
            effect = load().instance("level/fall_leaves");
            // The effect is set up before it joins the tree. The typed pointer only serves for
            // that call, and effect goes on owning the node.
            if (auto* leaves = take_as<Fall_leaves>(effect)) leaves->init();
            break;
        case Season::WINTER:
            effect = load().instance("level/snow");
            if (auto* snow = take_as<Snow>(effect)) snow->init();
            break;
        case Season::SPRING:
            effect = load().instance("level/butterflies");
            if (auto* butterflies = take_as<Butterflies>(effect)) butterflies->init();
            break;
        case Season::SUMMER: break;
    }
    // Summer leaves effect empty, so nothing is added.
    if (effect) playground->add_child(std::move(effect));
}

void Playground::start_start_counter() {
    if (start_counter) start_counter->start();
}

void Playground::display(const std::string& message) {
    if (start_counter) start_counter->display(message);
}

// Ratio 0 shows START_ZOOM and ratio 1 the default zoom; the caller raises the ratio step by step
// to animate it.
void Playground::zoom_in(double ratio) {
    for (Camera* camera : cameras) {
        if (camera) camera->set_zoom(mix(START_ZOOM, default_zoom, ratio));
    }
}

void Playground::zoom_out(double ratio) {
    // Camera i belongs to player i, so the loop stops at the end of the shorter list.
    for (size_t i = 0; i < cameras.size() && i < players.size(); ++i) {
        // The reverse of zoom_in, and only for pimlets that no longer count as players; the
        // cameras of the others keep their zoom.
        if (cameras[i] && players[i] && !players[i]->is_player())
            cameras[i]->set_zoom(mix(default_zoom, START_ZOOM, ratio));
    }
}

void Playground::shake_camera() {
    for (Camera* camera : cameras) {
        if (camera) camera->shake(SHAKE_STRENGTH, SHAKE_SECONDS);
    }
}

void register_playground_scenes(Scene_registry& scenes) {
    // The constructor only names the node. The children are added here, before the playground is
    // returned, so that ready finds the canvas layer and the counter.
    scenes.add(Playground::SCENE, {}, [](const Loaded_files&) {
        auto playground = std::make_unique<Playground>();
        build_playground_nodes(*playground);
        return playground;
    });
    scenes.add(Playground::HUD_SCENE, {}, [](const Loaded_files&) { return std::make_unique<Hud>("HUD"); });
    // Both HUD scenes call their node "HUD", the name that ready looks up.
    scenes.add(Hud_splitscreen::SCENE, {},
               [](const Loaded_files&) { return std::make_unique<Hud_splitscreen>("HUD"); });
    scenes.add(Notification::SCENE, {}, [](const Loaded_files&) { return std::make_unique<Notification>(); });
}
