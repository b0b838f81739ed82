/*
 * Runs a game mode where bots drive the pimlets, and opens it alone, in split screen or on several
 * linked machines. `open_test_game` puts the scene under the root and calls `init`, which builds
 * the field, records it and starts `play`. That task waits for the start, then lets every pimlet
 * out and sets `started`, the flag the online helper polls. `stop_play` later brings the bots and
 * the host's teacher to rest, so that the snapshots can be compared between machines.
 */
#include "games/test_mode.h"

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "level/playground.h"
#include "level/playground_splitscreen.h"
#include "network/client.h"
#include "network/network.h"
#include "network/server.h"
#include "network/timeline.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/control/pimlet_control_bot.h"
#include "pimlet/control/pimlet_control_remote.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_skin.h"
#include "teacher/teacher.h"
#include "ui/hud.h"
#include "utils/load.h"

void Test_game::update_config() {
    // The recess's: toys, equipment, objectives and fun, no interactions of its own.
    flags = Game_flags{};
    flags.has_hand_objects = with_toys;
}

void Test_game::init(bool splitscreen) {
    Game::init(splitscreen);
    // Without a playground there is no field to build or record, and `play` is not started.
    if (!playground) return;
    build_field(true);
    // Recorded before `play` starts, so it holds the field as built, before the pimlets are let
    // out. Pimlets come first, then objects, which lets two machines compare entry by entry.
    for (Pimlet* pimlet : pimlets())
        built_state.push_back(Array{pimlet->pimlet_name, pimlet->skin->to_array()});
    for (const Array& object : object_state())
        built_state.push_back(object);
    start_task(play());
}

Task<> Test_game::play() {
    co_await wait_for_start();
    co_await launch_intro_sequence();
}

Task<> Test_game::launch_intro_sequence() {
    playground->modulate = {1, 1, 1, 1};
    for (Hud* hud : playground->huds) {
        if (hud) hud->visible = true;
    }
    playground->zoom_in(1);
    if (auto* split = dynamic_cast<Playground_splitscreen*>(playground)) split->finalize_separation();
    if (Teacher* teacher = playground->teacher) {
        teacher->visible = true;
        teacher->start();
    }
    for (Pimlet* pimlet : pimlets())
        let_out(*pimlet);
    game_on = true;
    // Set once every pimlet is out, so whoever polls it never finds a field half let out.
    started = true;
    co_return;
}

// Picks the control by who owns the pimlet. A local player's gets a bot, another machine's player
// gets a remote control on the host and keeps its present control on a guest, and a pimlet without
// a peer starts the bot it has or is marked as a remote bot.
void Test_game::let_out(Pimlet& pimlet) {
    pimlet.collision_layer |= Pimlet::PIMLET_LAYER;
    pimlet.collision_mask |= Pimlet::PIMLET_LAYER;
    const std::vector<Pimlet*>& players = playground->players;
    const auto local = std::find(players.begin(), players.end(), &pimlet);
    const bool host = network().is_server();
    if (local != players.end()) {
        // As a player's pimlet under PLAYERS_ARE_BOTS: a bot stands in for the player.
        const int index = nb_local_players > 1 ? static_cast<int>(local - players.begin()) + 1 : 0;
        // `stop_play` reads this flag to hand the pimlet back to a player control instead of an
        // inert one.
        pimlet.is_bot_player = true;
        auto& bot =
            static_cast<Pimlet_control_bot&>(pimlet.update_control(make_control(Control_kind::BOT, index)));
        bot.start();
        return;
    }
    if (pimlet.peer_id > 0) {
        if (host) pimlet.update_control(make_control(Control_kind::REMOTE));
        return;
    }
    if (auto* bot = dynamic_cast<Pimlet_control_bot*>(&pimlet.control())) {
        bot->start();
    } else if (auto* remote = dynamic_cast<Pimlet_control_remote*>(&pimlet.control())) {
        remote->is_remote_bot = true;
    }
}

void Test_game::stop_play() {
    for (Pimlet* pimlet : pimlets()) {
        auto* bot = dynamic_cast<Pimlet_control_bot*>(&pimlet->control());
        if (!bot) continue;
        // All inputs are released through the bot before `update_control` replaces it, since
        // afterwards `bot` is no longer the pimlet's control.
        bot->set_directions({});
        // A rider gets off: a ridden piece would go on counting the rider's beats.
        if (pimlet->ridden_object()) bot->start_action1();
        bot->stop_action1();
        bot->stop_action2();
        bot->stop_sprint();
        // A player's stand-in gives way to the player, idle: the pimlet stays this machine's to drive.
        pimlet->update_control(
            make_control(pimlet->is_bot_player ? Control_kind::PLAYER : Control_kind::INERT));
    }
    if (Teacher* teacher = playground->teacher; teacher && network().is_server()) {
        teacher->behavior_change_timer->stop();
        teacher->change_state("Idle");
        teacher->set_target(nullptr);
    }
}

std::vector<Pimlet*> Test_game::pimlets() const {
    std::vector<Pimlet*> out;
    // With no playground or list the result is empty. The pointers are borrowed: the list keeps
    // owning its children.
    if (!playground || !playground->pimlet_list) return out;
    for (const auto& child : playground->pimlet_list->children()) {
        if (auto* pimlet = dynamic_cast<Pimlet*>(child.get())) out.push_back(pimlet);
    }
    return out;
}

std::vector<Array> Test_game::pimlet_state() const {
    std::vector<Array> out;
    for (Pimlet* pimlet : pimlets())
        out.push_back(pimlet->save_snapshot());
    return out;
}

std::vector<Array> Test_game::object_state() const {
    std::vector<Array> out;
    if (!playground) return out;
    // The teacher, when there is one, takes the first place, and children that are no
    // `Timeline_object` are skipped.
    if (playground->teacher) out.push_back(playground->teacher->save_snapshot());
    for (const auto& child : playground->objects->children()) {
        if (auto* object = dynamic_cast<Timeline_object*>(child.get()))
            out.push_back(object->save_snapshot());
    }
    return out;
}

void register_test_mode(Scene_registry& scenes) {
    scenes.add(Test_game::SCENE, {}, [](const Loaded_files&) { return std::make_unique<Test_game>(); });
}

Test_game* open_test_game(App& app, bool splitscreen, const std::function<void(Test_game&)>& before_init) {
    if (!app.scenes().find(Test_game::SCENE)) register_test_mode(app.scenes());
    std::unique_ptr<Node> built = load().instance(Test_game::SCENE);
    auto* game = dynamic_cast<Test_game*>(built.get());
    // On a failed cast `built` still owns the node and destroys it on return. Past this point the
    // tree owns it, and `game` stays valid as a plain pointer.
    if (!game) return nullptr;
    app.tree().root().add_child(std::move(built));
    if (before_init) before_init(*game);
    game->init(splitscreen);
    return game;
}

void open_on_start(App& app, Test_game*& opened) {
    // `opened` is captured by reference, so the caller's variable has to be alive when the notice
    // comes.
    client().all_players_ready.connect_free(
        [&app, &opened] {
            network().set_status(Network::Status::ABOUT_TO_PLAY);
            opened = open_test_game(app);
        },
        true);
}

void ready_up(const std::string& name) {
    server().update_peer(name, Pimlet_skin().to_array(), 0);
    server().update_peer_status(Peer::Status::READY);
}

Test_game* start_solo_test_game(App& app, const std::string& name) {
    network().init_dummy_server();
    Test_game* opened = nullptr;
    // Connected before `ready_up`, because readiness can bring the start notice at once, and
    // `opened` is read right after that call.
    open_on_start(app, opened);
    ready_up(name);
    return opened;
}

Test_game* start_splitscreen_test_game(App& app, const std::string& name) {
    network().init_dummy_server(true);
    if (std::shared_ptr<Peer> first = network().find_peer(network().its_id())) first->pimlet_name = name;
    return open_test_game(app, true);
}

std::vector<Test_game*> start_online_test_game(Net_harness& net, int max_ticks) {
    if (!net.connect_all()) return {};
    // Sized once and never grown, since the handlers keep references to its elements.
    std::vector<Test_game*> games(net.size(), nullptr);
    // Every machine listens before any readies up; in a single loop the start could reach a
    // machine with no handler yet.
    for (size_t i = 0; i < net.size(); ++i)
        net.on(i, [&] { open_on_start(net.app(i), games[i]); });
    for (size_t i = 0; i < net.size(); ++i)
        net.on(i, [&] { ready_up("Player " + std::to_string(i + 1)); });
    const bool in_step = net.run_until(
        [&] {
            for (size_t i = 0; i < net.size(); ++i) {
                if (!games[i] || !games[i]->started) return false;
                // Machine 0 is the host, so only the guests have to be in step.
                if (i > 0 && !net.app(i).timeline().is_syncing()) return false;
            }
            return true;
        },
        max_ticks);
    return in_step ? games : std::vector<Test_game*>{};
}
