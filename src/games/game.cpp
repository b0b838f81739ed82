/*
 * Carries a game mode from its playground to the return to the main menu. init() builds the
 * playground, registers the game and connects the signals; build_field() then fills the field, and
 * wait_for_start() holds the tree paused until the start signal. From there process() and the
 * signals can open the exit prompt or react to a lost connection, and both ways out lead to the
 * main menu. The coroutines take a life() token before they wait and check it afterwards, because
 * the game may have been destroyed meanwhile.
 */
#include "games/game.h"

#include "app.h"
#include "engine/input/input.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "level/ground.h"
#include "level/playground.h"
#include "level/playground_splitscreen.h"
#include "network/network.h"
#include "network/peer.h"
#include "network/server.h"
#include "network/timeline.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_config.h"
#include "platform/platform.h"
#include "ui/dialog.h"
#include "ui/hud.h"
#include "ui/music.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/input_actions.h"
#include "utils/input_info.h"
#include "utils/load.h"
#include "utils/prng.h"

Game::Game(std::string name) : Physics_world(std::move(name)) {}

Game::~Game() = default;

void Game::preload_scenes() {
    // Built in code from resources they do not declare: there is nothing to load ahead, only to find.
    for (const char* scene : {PLAYGROUND_SCENE, PLAYGROUND_SPLITSCREEN_SCENE}) {
        if (!App::current().scenes().find(scene))
            debug().print("ERROR: no scene is registered under ", scene);
    }
}

// A fresh Game_flags has four of its five flags on, so the base has to turn them off explicitly.
void Game::update_config() {
    flags = {false, false, false, false, false};
}

// ---- The base start ----

void Game::init(bool splitscreen) {
    // Virtual, and run first, so the mode's flags are in place before the playground is built.
    update_config();
    load().load_background(MAIN_MENU);
    nb_local_players = splitscreen ? 2 : 1;
    std::unique_ptr<Node> built =
        load().instance(splitscreen ? PLAYGROUND_SPLITSCREEN_SCENE : PLAYGROUND_SCENE);
    // Checked while `built` still owns the node: on failure it is destroyed on return,
    // `playground` stays null and build_field() does nothing.
    if (!dynamic_cast<Playground*>(built.get())) {
        debug().check(false, full_id(), " has no playground");
        return;
    }
    playground = static_cast<Playground*>(&add_child(std::move(built)));
    if (playground->ground) playground->ground->game = this;
    network().register_object(*this);
    init_network();
}

// The handlers for lost connections are connected before GAME_READY is reported, so a loss that
// follows the report is already handled.
void Game::init_network() {
    Network& net = network();
    net.peer_disconnected.connect(*this, [this](const std::shared_ptr<Peer>& peer) {
        if (peer) on_peer_lost(*peer);
    });
    if (!net.is_server()) net.server_disconnected.connect(*this, [this] { start_task(on_server_lost()); });
    server().update_peer_status(Peer::Status::GAME_READY);
    // Only an offline game pauses when the platform takes the focus. Both connections are kept so
    // that disconnect_focus_pause() can undo them.
    if (net.is_offline()) {
        if (Platform* platform = config().platform) {
            focus_requested_ = platform->focus_requested.connect(*this, [] { config().pause_game(); });
            focus_released_ = platform->focus_released.connect(*this, [] { config().resume_game(); });
        }
    }
    input_info().gamepad_disconnected.connect(*this, [this] { start_task(exit_menu(true)); });
}

// The pimlet of a lost peer is not removed: it stays in the field, put into its Sleep state.
void Game::on_peer_lost(const Peer& peer) {
    // A peer that joined during the game has no pimlet in it, and id 0 is Network itself.
    auto* pimlet = dynamic_cast<Pimlet*>(network().object(peer.pimlet_id));
    if (!pimlet) {
        debug().print("Peer ", peer.id, " left without a pimlet in the game");
        return;
    }
    pimlet->change_state("Sleep");
}

Task<> Game::on_server_lost() {
    // leave_to_main_menu() sets the same flag before it closes the connection, so a disconnection
    // signal raised by a wanted exit does not bring up the message or a second scene switch.
    if (leaving_) co_return;
    leaving_ = true;
    game_on = false;
    const std::weak_ptr<const void> alive = life();
    network().close_connection();
    // Nothing of the game may go on sounding over the message and the menu.
    music().stop();
    input_info().set_mouse_mode(Input_info::Mouse_mode::SHOWN);
    if (Hud* hud = first_hud()) co_await Dialog::create_message(*hud, tr("CONNECTION_LOST"));
    // The player may take any time to answer the message; `this` must not be touched before this
    // check.
    if (alive.expired()) co_return;
    (void)load().switch_scene(*this, MAIN_MENU);
}

// ---- The start sequence ----

void Game::build_field(bool with_teacher) {
    // The order matters: `names_taken` passes through init_peers() before init_bots(), which skips
    // the names in it, and init_pimlets() comes after both so that a mode can treat peers and bots
    // together.
    if (!playground) return;
    Set names_taken;
    playground->init_self();
    if (with_teacher) playground->init_teacher();
    playground->init_peers(names_taken);
    init_bots(names_taken);
    playground->init_objects();
    init_pimlets();
    playground->init_player();
    playground->init_season();
    playground->start();
    init_props();
}

// With 15 places and 2 peers this gives 13. Should peers outnumber the places, the result is
// negative and the loop in init_bots() does not run.
int Game::nb_bots() const {
    return Config::NB_PIMLETS - static_cast<int>(Playground::game_peers().size());
}

std::unique_ptr<Pimlet_control> Game::make_bot_control() const {
    return make_control(Control_kind::BOT);
}

void Game::init_bots(Set& names_taken) {
    // Each machine creates the bots itself, so the shuffled order has to agree everywhere or one
    // bot would bear different names.
    const std::vector<std::string> names = PRNG::sync_shuffle(pimlet_config().POSSIBLE_NAMES);
    const bool host = network().is_server();
    size_t next = 0;
    for (int i = 0; i < nb_bots(); ++i) {
        // With the names A, B, C and B taken, three bots become A, C and "Bot 2": the list is used
        // up by the third, which falls back on its index.
        while (next < names.size() && names_taken.has(Variant(names[next])))
            ++next;
        const std::string name = next < names.size() ? names[next] : "Bot " + std::to_string(i);
        Pimlet& bot = playground->new_pimlet();
        // Named before its set-up, so that a name with a look of its own gets it.
        bot.update_name(name);
        // Only the host decides what bots do; elsewhere they get a remote control.
        bot.init(host ? make_bot_control() : make_control(Control_kind::REMOTE));
        // Cleared from both layer and mask, so that bots neither look for other bodies on the
        // pimlet layer nor are found there.
        bot.collision_layer &= ~Pimlet::PIMLET_LAYER;
        bot.collision_mask &= ~Pimlet::PIMLET_LAYER;
        bot.update_name(name, true);
        network().register_object(bot);
        ++next;
    }
}

// The pause comes before the wait, so the field stands still until the signal. Without a tree the
// task ends at once, without waiting.
Task<> Game::wait_for_start() {
    SceneTree* scene_tree = tree();
    if (!scene_tree) co_return;
    const std::weak_ptr<const void> alive = life();
    scene_tree->set_paused(true);
    co_await network().remote_signal("game_can_start");
    if (alive.expired()) co_return;
    scene_tree->set_paused(false);
    if (network().is_server()) timeline().init_server();
}

Task<> Game::launch_intro_sequence() {
    co_return;
}

// ---- The exit prompt ----

Task<> Game::exit_menu(bool gamepad_disconnected) {
    Hud* hud = first_hud();
    if (!hud || exit_menu_open()) co_return;
    const std::weak_ptr<const void> alive = life();
    // Read once, so that the pause before the prompt and the resume after it rest on the same
    // answer even if the connection changes in between.
    const bool offline = network().is_offline();
    if (offline) config().pause_game();
    input_info().set_mouse_mode(Input_info::Mouse_mode::SHOWN);
    Dialog& dialog = Dialog::create(*hud, true);
    // The pointer goes with the dialog's life token: exit_dialog() hands it out only while that
    // token has not expired, and exit_menu_open() relies on the token alone.
    exit_dialog_ = &dialog;
    exit_dialog_life_ = dialog.life();
    dialog.add_message(tr(gamepad_disconnected ? "GAMEPAD_DISCONNECTED" : "WANNA_EXIT"));
    // A gamepad that comes back answers the prompt as the cancel button would, and the game goes
    // on.
    if (gamepad_disconnected)
        input_info().gamepad_connected.connect(
            dialog, [&dialog] { dialog._on_cancel_pressed(); }, true);
    const bool leave = co_await dialog.ok();
    if (alive.expired()) co_return;
    exit_dialog_ = nullptr;
    exit_dialog_life_.reset();
    if (offline) config().resume_game();
    input_info().set_mouse_mode(Input_info::Mouse_mode::AUTO);
    if (!leave) co_return;
    // From here on the game is leaving, so a change of focus must no longer pause or resume it.
    if (offline) disconnect_focus_pause();
    game_on = false;
    leave_to_main_menu();
}

void Game::leave_to_main_menu() {
    // Set before the connection closes, so that on_server_lost() returns at once if closing raises
    // its signal.
    leaving_ = true;
    network().close_connection();
    music().stop();
    (void)load().switch_scene(*this, MAIN_MENU);
}

void Game::disconnect_focus_pause() {
    if (Platform* platform = config().platform) {
        platform->focus_requested.disconnect(focus_requested_);
        platform->focus_released.disconnect(focus_released_);
    }
    focus_requested_ = {};
    focus_released_ = {};
}

Hud* Game::first_hud() const {
    return playground && !playground->huds.empty() ? playground->huds[0] : nullptr;
}

void Game::process(double) {
    App& app = App::current();
    if (app.quit_requested()) game_on = false;
    // The key is ignored while a prompt is open, which keeps a single dialog on screen.
    if (app.input().is_action_just_pressed(input_actions::ESC) && !exit_menu_open()) start_task(exit_menu());
}
