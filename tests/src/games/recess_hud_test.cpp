/*
 * Plays one solo recess with a bot in the player's place and checks what the display shows at each
 * stage. The checks share one game and build on each other: the objectives first, then free play,
 * the objectives key, the fun needle, a won card and at last the recall that fades the display
 * out. Time passes only through the harness's steps, so each check follows a wait long enough for
 * its change.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/label.h"
#include "games/default/default_game.h"
#include "games/test_mode.h"
#include "level/playground.h"
#include "network/client.h"
#include "network/net_harness.h"
#include "network/network.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "ui/hud.h"
#include "ui/objective_list.h"
#include "utils/debug.h"
#include "wobbloid/wobbloid.h"
#include "wobbloid/wobbloid_card.h"

namespace {

constexpr int TICKS = App::PHYSICS_TICKS_PER_SECOND;

// A solo recess whose player's pimlet a bot drives, as the game creation menu opens it.
Default_game* start_solo_recess(App& app) {
    network().init_dummy_server();
    Default_game* opened = nullptr;
    // Must be connected before ready_up. The handler writes to a local by reference, and the
    // result is returned right after ready_up, so offline the signal has to arrive within that
    // call; otherwise the caller gets null.
    client().all_players_ready.connect_free(
        [&app, &opened] {
            network().set_status(Network::Status::ABOUT_TO_PLAY);
            // Set before the game opens, so that it already holds when the pimlets get their
            // controls.
            debug().PLAYERS_ARE_BOTS = true;
            opened = Default_game::open(app.tree().root(), false);
        },
        true);
    ready_up("Ann");
    return opened;
}

TEST(Recess_hud, TheRecessShowsTheObjectivesThenHandsTheDisplayToThePlayer) {
    Net_harness net(1);
    Default_game* game = net.on(0, [&] { return start_solo_recess(net.app(0)); });
    ASSERT_NE(game, nullptr);
    Hud& hud = *game->playground->huds.at(0);
    Pimlet& player = *game->playground->players.at(0);
    EXPECT_FALSE(hud.fun_meter()->visible);

    net.step(2 * TICKS);  // the objectives are up
    EXPECT_TRUE(hud.objectives().visible);
    EXPECT_EQ(hud.objectives().objectives, player.objectives);
    EXPECT_EQ(hud.objectives().row(0).label->text, player.objectives->obj_string(0));
    EXPECT_FALSE(hud.action_group().visible);

    ASSERT_TRUE(net.run_until([&] { return game->game_on; }, 30 * TICKS));
    net.step(3 * TICKS);
    EXPECT_FALSE(hud.objectives().visible);
    EXPECT_FALSE(hud.faded_out);
    EXPECT_TRUE(hud.fun_meter()->visible);
    EXPECT_TRUE(hud.action_group().visible);
    EXPECT_TRUE(hud.objective_button().visible);
    // The objectives key opens the list at the top, and closes it again.
    const auto press_objectives = [&] {
        net.on(0, [&] {
            net.app(0).input().push_event(Input_event::key(SDLK_TAB));
            net.app(0).step();
            net.app(0).input().push_event(Input_event::key(SDLK_TAB, false));
            net.app(0).step();
        });
    };
    press_objectives();
    EXPECT_TRUE(hud.objectives().visible);
    EXPECT_FALSE(hud.objective_button().visible);
    // Centred on a screen 1920 wide: a list 600 wide would start at 660.
    EXPECT_EQ(hud.objectives().position, (Vector2{(1920 - Objective_list::WIDTH) / 2, Hud::OBJECTIVES_TOP}));
    press_objectives();
    EXPECT_FALSE(hud.objectives().visible);
    EXPECT_TRUE(hud.objective_button().visible);

    // The needle follows the player's place in the fun order.
    const std::vector<Pimlet*> ranked = game->ranking();
    // 1000 above the front of the ranking puts the player first, even if the player was leading
    // already. The two seconds that follow let the needle come to rest at the high end.
    player.status->fun = ranked.front()->status->fun + 1000;
    net.step(2 * TICKS);
    EXPECT_NEAR(hud.needle()->rotation, Hud::FUN_HIGH_ANGLE, 1e-9);

    // A card the player picks is revealed on the player's display.
    net.on(0, [&] { wobbloid().card_won.emit(player, wobbloid().list.at(40)); });
    net.step(TICKS / 2);
    EXPECT_TRUE(hud.card_view().visible);
    EXPECT_EQ(hud.card_view().wobbloid.number, 41);

    // Called into line, the player's display fades out.
    net.on(0, [&] { game->recall_pimlet(player.id); });
    net.step(TICKS);
    EXPECT_TRUE(hud.faded_out);
    EXPECT_FALSE(hud.fun_meter()->visible);
}

}  // namespace
