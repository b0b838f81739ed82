#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/physics/physics_world.h"
#include "games/game_flags.h"
#include "network/synced_object.h"
#include "network/timeline_object.h"
#include "utils/containers/set.h"

class Dialog;
class Hud;
class Peer;
class Pimlet;
class Pimlet_control;
class Playground;

// The base of every game mode: it builds the playground, registers itself, reports its scene ready to
// the host, follows the connection, and offers the exit prompt and the pause of offline games.
//
// It is also the physics world of the whole playground: every body below it, in one view or in the two
// views of a split screen, meets the others here.
class Game : public Physics_world, public Synced_object, public Timeline_object {
  public:
    static constexpr const char* PLAYGROUND_SCENE = "level/playground";
    static constexpr const char* PLAYGROUND_SPLITSCREEN_SCENE = "level/playground_splitscreen";
    static constexpr const char* MAIN_MENU = "ui/menu/main_menu";

    explicit Game(std::string name = "Game");
    ~Game() override;

    // Makes sure both playground scenes can be had: the season service calls it at start-up.
    static void preload_scenes();

    // What the mode allows; each pimlet gets a copy. Per game rather than per class, since several
    // machines may run in one process.
    Game_flags flags;
    int nb_local_players = 1;
    Playground* playground = nullptr;
    bool game_on = false;
    // The scene of its end screen, loaded in the background before the base init.
    std::string scoreboard;

    std::string full_id() const override { return "Base_game[" + std::to_string(id) + "]"; }
    virtual std::string game_name() const { return {}; }
    // The five flags off; each mode sets its own.
    virtual void update_config();

    // Flags, the playground as a child, the game registered, the connection followed and the scene
    // reported ready. A mode calls it first, then builds the field (build_field) and waits to start.
    virtual void init(bool splitscreen = false);

    // ---- The start sequence ----

    // The playground's steps and the mode's in the order every machine registers its objects in.
    void build_field(bool with_teacher);
    // NB_PIMLETS less the peers: each named from the shuffled names, past those taken.
    virtual int nb_bots() const;
    virtual void init_bots(Set& names_taken);
    // The host's bot control for a new bot.
    virtual std::unique_ptr<Pimlet_control> make_bot_control() const;
    virtual void init_pimlets() {}
    // The mode's props, after the playground's start.
    virtual void init_props() {}
    // The tree paused until the host says every machine is ready; then the host starts the timeline.
    Task<> wait_for_start();
    virtual Task<> launch_intro_sequence();

    // ---- During the game ----

    // The prompt on the first heads-up display; offline, the game pauses behind it.
    Task<> exit_menu(bool gamepad_disconnected = false);
    bool exit_menu_open() const { return !exit_dialog_life_.expired(); }
    Dialog* exit_dialog() const { return exit_menu_open() ? exit_dialog_ : nullptr; }

    // Nothing to rewind in the base: an empty snapshot is never restored.
    Array save_snapshot() override { return {}; }
    void restore_snapshot(const Array&) override {}

    void process(double delta) override;

  protected:
    Hud* first_hud() const;
    // Back to the main menu, the music and the ambience stopped.
    void leave_to_main_menu();
    // Offline, the platform's focus no longer pauses and resumes the game.
    void disconnect_focus_pause();

  private:
    void init_network();
    void on_peer_lost(const Peer& peer);
    Task<> on_server_lost();

    Connection focus_requested_;
    Connection focus_released_;
    Dialog* exit_dialog_ = nullptr;
    std::weak_ptr<const void> exit_dialog_life_;
    bool leaving_ = false;
};
