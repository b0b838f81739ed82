/*
 * Plays whole test games on one to three simulated machines and checks how they register, start,
 * cope with a lost peer and exit. Net_harness gives each machine its own app and network;
 * net.on(i, ...) runs a lambda as machine i, so network(), client() and music() inside it mean
 * that machine's, while net.step and net.run_until move the simulation on. Where a test starts a
 * game by hand, it connects the machines, hooks all_players_ready, calls ready_up and then waits
 * for the games. The registry helpers turn slots into short strings, so the order can be compared
 * between machines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <SDL.h>

#include "app.h"
#include "engine/input/input.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "games/test_mode.h"
#include "ground_objects/ground_object.h"
#include "hand_objects/hand_object.h"
#include "level/playground.h"
#include "network/client.h"
#include "network/network.h"
#include "network/timeline.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet.h"
#include "teacher/teacher.h"
#include "test_app.h"
#include "ui/dialog.h"
#include "ui/hud.h"
#include "ui/music.h"
#include "utils/input_info.h"

namespace {

// What a registry slot holds, as the order table names it.
std::string kind_of(Synced_object* object) {
    // Null is tested first because every dynamic_cast of null gives null, and an empty slot would
    // end up as "object".
    if (!object) return "none";
    if (dynamic_cast<Network*>(object)) return "network";
    if (dynamic_cast<Game*>(object)) return "game";
    if (dynamic_cast<Teacher*>(object)) return "teacher";
    // A peer_id above zero marks a player's pimlet and goes into the name, as in "player 2"; with
    // any other value it counts as a bot.
    if (auto* pimlet = dynamic_cast<Pimlet*>(object))
        return pimlet->peer_id > 0 ? "player " + std::to_string(pimlet->peer_id) : "bot";
    return "object";
}

// The registry's slots as kinds, runs of bots and objects counted.
std::vector<std::string> registry(Network& network) {
    // Slots holding network, bot, bot, object come out as "network", "bot x2", "object x1".
    std::vector<std::string> out;
    int run = 0;
    std::string last;
    // With run at 0 this adds nothing, so it can be called at any boundary, even before the first
    // slot.
    auto flush = [&] {
        if (run > 0) out.push_back(last + " x" + std::to_string(run));
        run = 0;
    };
    for (size_t i = 0; i < network.object_slots(); ++i) {
        const std::string kind = kind_of(network.object(static_cast<int>(i)));
        if (kind == "bot" || kind == "object") {
            // flush writes the name in last, so it has to run before last takes the new kind; a
            // bot followed by an object closes the bot run here.
            if (kind != last) flush();
            last = kind;
            ++run;
            continue;
        }
        flush();
        last = kind;
        out.push_back(kind);
    }
    // A run that reaches the final slot meets no other kind to close it; without this call the
    // trailing objects would be missing.
    flush();
    return out;
}

// The objects follow the pimlets in the registry, in the order they stand under "Objects": the spawn
// order. Every toy but the ball is in a hand, never two in one; the ball comes only offline, right after
// the console.
void expect_objects_in_spawn_order(const Test_game& game, bool offline) {
    const Playground& playground = *game.playground;
    // Ids are slot numbers. In a solo game network, game and teacher take 0 to 2 and the fifteen
    // pimlets 3 to 17, so the first object is expected at 18. This needs pimlets() to end with the
    // highest id.
    const int first = game.pimlets().back()->id + 1;
    std::vector<std::string> keys;
    int held = 0, toys = 0;
    for (size_t i = 0; i < playground.objects->child_count(); ++i) {
        Node* child = playground.objects->child(i);
        EXPECT_EQ(network().object(first + static_cast<int>(i)), dynamic_cast<Synced_object*>(child)) << i;
        if (auto* toy = dynamic_cast<Hand_object*>(child)) {
            keys.push_back(toy->object_id());
            ++toys;
            held += toy->pimlet != nullptr;
        } else {
            // The cast is unchecked: a child of "Objects" that is no Hand_object has to be a
            // Ground_object.
            keys.push_back(static_cast<Ground_object*>(child)->object_id());
        }
    }
    // Nothing may be registered behind the objects: with first at 18 and 20 children, the registry
    // must have exactly 38 slots.
    EXPECT_EQ(static_cast<size_t>(first) + playground.objects->child_count(), network().object_slots());
    const auto console = std::find(keys.begin(), keys.end(), "Game_console");
    // A failed ASSERT leaves this helper but not the calling test; here it keeps the look behind
    // the console from starting at the end iterator.
    ASSERT_NE(console, keys.end());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Ball"), offline ? 1 : 0);
    if (offline) {
        EXPECT_EQ(*(console + 1), "Ball");
    }
    // The ball is the one toy in no hand. Offline, 12 toys mean 11 held; online there is no ball
    // and both counts are equal.
    EXPECT_EQ(held, toys - (offline ? 1 : 0));
}

}  // namespace

TEST(Game_registration, EveryMachineRegistersInOneOrder) {
    struct Case {
        const char* name;
        size_t machines;
        bool splitscreen;
        std::vector<std::string> head;  // the slots before the objects
    };
    // Bots fill up to fifteen pimlets: 1 + 14, 2 + 13 or 3 + 12. Split screen has no "network"
    // slot, so there the game stands at 0 and the ids before the objects are one lower.
    const std::vector<Case> cases = {
        {"solo", 1, false, {"network", "game", "teacher", "player 1", "bot x14"}},
        {"split screen", 1, true, {"game", "teacher", "player 1", "player 2", "bot x13"}},
        {"online, 3 peers",
         3,
         false,
         {"network", "game", "teacher", "player 1", "player 2", "player 3", "bot x12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Net_harness net(c.machines);
        std::vector<Test_game*> games;
        if (c.machines == 1) {
            games.push_back(net.on(0, [&] {
                return c.splitscreen ? start_splitscreen_test_game(net.app(0))
                                     : start_solo_test_game(net.app(0));
            }));
        } else {
            games = start_online_test_game(net);
        }
        ASSERT_EQ(games.size(), c.machines);
        for (size_t i = 0; i < c.machines; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(games[i], nullptr);
            std::vector<std::string> slots = registry(net.network(i));
            // The size has to be checked before the copy below, since an iterator past the end
            // would be undefined. Just the head is compared, because the number of objects is not
            // fixed here.
            ASSERT_GE(slots.size(), c.head.size());
            EXPECT_EQ(std::vector<std::string>(slots.begin(), slots.begin() + c.head.size()), c.head);
            EXPECT_EQ(games[i]->pimlets().size(), 15u);
            // The helper reads network(), so it must run as machine i. One machine means offline,
            // split screen included.
            net.on(i, [&] { expect_objects_in_spawn_order(*games[i], c.machines == 1); });
            // On a guest too its own pimlet comes first; it sees every other one through a remote.
            const Playground& playground = *games[i]->playground;
            EXPECT_EQ(playground.players[0]->peer_id, Net_harness::peer_id(i));
            if (i == 0) continue;
            for (Pimlet* pimlet : games[i]->pimlets()) {
                if (pimlet == playground.players[0]) continue;
                // rfind from position 0 can match at the start alone, which makes it a prefix
                // test: an id beginning with "remote" gives 0, another one npos.
                EXPECT_EQ(pimlet->control().id().rfind("remote", 0), 0u) << pimlet->control().id();
            }
        }
    }
}

TEST(Game_registration, AModeWithoutToysRegistersOnlyTheEquipmentAfterTheBots) {
    Net_harness net(1);
    Test_game* game = net.on(0, [&] {
        network().init_dummy_server(true);
        // The callback clears with_toys on the game being opened; the checks below rest on it.
        return open_test_game(net.app(0), true, [](Test_game& g) { g.with_toys = false; });
    });
    ASSERT_NE(game, nullptr);
    const Playground& playground = *game->playground;
    EXPECT_GE(playground.objects->child_count(), 4u);
    for (const auto& child : playground.objects->children())
        EXPECT_NE(dynamic_cast<Ground_object*>(child.get()), nullptr) << child->name();
    EXPECT_TRUE(playground.toy_types.empty());
    // The last pimlet's id plus one counts the slots before the objects. Adding the children must
    // give the whole registry, so a toy registered without standing under "Objects" would show up
    // here too.
    EXPECT_EQ(static_cast<size_t>(game->pimlets().back()->id) + 1 + playground.objects->child_count(),
              net.network(0).object_slots());
    for (Pimlet* pimlet : game->pimlets())
        EXPECT_FALSE(pimlet->game_flags.has_hand_objects);
}

namespace {

bool tree_paused(Net_harness& net, size_t i) {
    return net.app(i).tree().is_paused();
}

// The dialog the game opened on its first display, if any.
Dialog* dialog_on(Test_game& game) {
    // Looks through the direct children of the first display and returns the first dialog among
    // them; the playground must have at least one display.
    Hud* hud = game.playground->huds[0];
    for (const auto& child : hud->children()) {
        if (auto* dialog = dynamic_cast<Dialog*>(child.get())) return dialog;
    }
    return nullptr;
}

std::string message_of(Dialog& dialog) {
    // A dialog without the label gives an empty string, so a test fails on the text comparison
    // instead of on a null pointer.
    auto* label = dialog.content.get_node_as<Label>("Message");
    return label ? label->text : std::string();
}

bool on_main_menu(App& app) {
    return app.tree().root().get_node("Main_menu") != nullptr;
}

}  // namespace

TEST(Game_start, EveryMachineWaitsPausedUntilTheLastHasItsScene) {
    Net_harness net(3);
    ASSERT_TRUE(net.connect_all());
    std::vector<Test_game*> games(3, nullptr);
    // games[0] and games[1] are filled in later, when the start signal arrives. The vector has its
    // full size from the beginning because growing it would leave those references dangling.
    net.on(0, [&] { open_on_start(net.app(0), games[0]); });
    net.on(1, [&] { open_on_start(net.app(1), games[1]); });
    // The third machine is slow to open its scene.
    bool told = false;
    // Connected before any ready_up, so the signal cannot be missed. This machine notes the start
    // but opens nothing, which keeps the other two waiting.
    net.on(2, [&] { client().all_players_ready.connect_free([&] { told = true; }, true); });
    for (size_t i = 0; i < 3; ++i)
        net.on(i, [&] { ready_up("P" + std::to_string(i)); });
    ASSERT_TRUE(net.run_until([&] { return games[0] && games[1] && told; }));
    // Sixty more steps give the two machines time to start too early; finding them paused right
    // after opening would prove little.
    net.step(60);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(tree_paused(net, i));
        EXPECT_FALSE(games[i]->started);
        EXPECT_FALSE(net.app(i).timeline().is_syncing());
    }

    net.on(2, [&] {
        network().set_status(Network::Status::ABOUT_TO_PLAY);
        games[2] = open_test_game(net.app(2));
    });
    // The machines may get going at different steps, so this waits for a step at which all three
    // have started and have their timelines syncing.
    ASSERT_TRUE(net.run_until([&] {
        for (size_t i = 0; i < 3; ++i) {
            if (!games[i]->started || !net.app(i).timeline().is_syncing()) return false;
        }
        return true;
    }));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(tree_paused(net, i)) << i;
}

TEST(Game_start, APeerAcceptedAfterTheStartGetsNoPimletAnywhere) {
    Net_harness net(3);
    ASSERT_EQ(net.host(), Error::OK);
    ASSERT_EQ(net.join(1), Error::OK);
    // peers() counts the host itself: two entries with one guest, three once the last machine has
    // joined.
    ASSERT_TRUE(net.run_until([&] { return net.network(0).peers().size() == 2; }));
    int told = 0;
    for (size_t i = 0; i < 2; ++i) {
        net.on(i, [&] {
            client().all_players_ready.connect_free(
                [&] {
                    // The handler sets the status but opens no game, which leaves a gap between
                    // the start signal and the scenes for the third machine to join in.
                    ++told;
                    network().set_status(Network::Status::ABOUT_TO_PLAY);
                },
                true);
            ready_up("P" + std::to_string(i));
        });
    }
    ASSERT_TRUE(net.run_until([&] { return told == 2; }));
    // Someone joins while the two players are loading.
    ASSERT_EQ(net.join(2), Error::OK);
    // Waits for the guest's view and not the host's, so that the newcomer is known on machine 1
    // too before the games are opened.
    ASSERT_TRUE(net.run_until([&] { return net.network(1).peers().size() == 3; }));
    std::vector<Test_game*> games(2);
    for (size_t i = 0; i < 2; ++i)
        games[i] = net.on(i, [&] { return open_test_game(net.app(i)); });
    ASSERT_TRUE(net.run_until([&] { return games[0]->started && games[1]->started; }));
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // At 0 the host is compared with itself; the comparison that counts is the guest's at 1.
        EXPECT_EQ(registry(net.network(i)), registry(net.network(0)));
        EXPECT_EQ(games[i]->pimlets().size(), 15u);
        EXPECT_EQ(net.network(i).find_peer(3)->pimlet_id, Peer::NO_PIMLET);
    }
    // Slots 0 to 2 are network, game and teacher, so the players stand at 3 and 4 and the bots
    // follow at 5: 15 - 2 = 13, with no place given to the late peer.
    EXPECT_EQ(registry(net.network(0))[3], "player 1");
    EXPECT_EQ(registry(net.network(0))[5], "bot x13");
}

TEST(Game_mends, ALostPeerPutsOnlyItsOwnPimletToSleep) {
    Net_harness net(3);
    std::vector<Test_game*> games = start_online_test_game(net);
    ASSERT_EQ(games.size(), 3u);
    Test_game& host = *games[0];
    const int teacher_id = host.playground->teacher->id;
    struct Lost {
        const char* what;
        int pimlet_id;
    };
    // Ids that name no pimlet: a peer accepted during the game, Network itself, another object, none.
    const std::vector<Lost> strays = {{"joined during the game", Peer::NO_PIMLET},
                                      {"Network's id", 0},
                                      {"the teacher's id", teacher_id},
                                      {"past the registry", 9999}};
    for (const Lost& lost : strays) {
        SCOPED_TRACE(lost.what);
        net.on(0, [&] {
            // No machine here has peer id 7. Emitting the signal by hand tries each odd pimlet_id
            // on the host without losing a real guest.
            auto peer = std::make_shared<Peer>(7);
            peer->pimlet_id = lost.pimlet_id;
            network().peer_disconnected.emit(peer);
        });
        for (Pimlet* pimlet : host.pimlets())
            EXPECT_NE(pimlet->current_state_id(), "Sleep") << pimlet->pimlet_name;
        EXPECT_EQ(host.playground->teacher->current_state_id() == "Sleep", false);
    }

    // A real guest leaves: its pimlet sleeps on the host and on the other guest; the game goes on.
    net.on(2, [&] { network().close_connection(); });
    // Lists the sleepers as that machine sees them. Comparing the whole list also catches a pimlet
    // that sleeps without reason.
    auto sleeping = [&](size_t machine) {
        return net.on(machine, [&] {
            std::vector<std::string> names;
            for (Pimlet* pimlet : games[machine]->pimlets())
                if (pimlet->current_state_id() == "Sleep") names.push_back(pimlet->pimlet_name);
            return names;
        });
    };
    // Host and guest may learn of the loss at different steps, so both must show a sleeper before
    // the names are compared.
    ASSERT_TRUE(net.run_until([&] { return !sleeping(0).empty() && !sleeping(1).empty(); }, 900));
    EXPECT_EQ(sleeping(0), std::vector<std::string>{"Player 3"});
    EXPECT_EQ(sleeping(1), std::vector<std::string>{"Player 3"});
    EXPECT_TRUE(net.app(0).timeline().is_syncing());
    // Covers the stray ids above as well as the real loss: none of them may have left an assertion
    // in the host's output.
    EXPECT_EQ(net.output(0).find("ASSERTION FAILED"), std::string::npos);
}

TEST(Game_mends, AGuestThatLosesTheHostGoesBackToTheMainMenuInSilence) {
    Net_harness net(2);
    std::vector<Test_game*> games = start_online_test_game(net);
    ASSERT_EQ(games.size(), 2u);
    net.step(30);
    // The ambience has to be playing first, or the silence checked after the loss would prove
    // nothing.
    EXPECT_TRUE(net.on(1, [] { return music().ambience_player().is_playing(); }));

    net.on(0, [&] { network().close_connection(); });
    ASSERT_TRUE(
        net.run_until([&] { return net.on(1, [&] { return dialog_on(*games[1]) != nullptr; }); }, 900));
    net.on(1, [&] {
        Dialog& lost = *dialog_on(*games[1]);
        EXPECT_EQ(message_of(lost), tr("CONNECTION_LOST"));
        EXPECT_EQ(network().status(), Network::Status::NOT_CONNECTED);
        EXPECT_FALSE(games[1]->game_on);
        EXPECT_FALSE(music().ambience_player().is_playing());
        EXPECT_FALSE(music().music_player().is_playing());
        lost._on_ok_pressed();
    });
    // The menu and the removal of the game are checked two steps after OK, not straight after the
    // call.
    net.step(2);
    EXPECT_TRUE(on_main_menu(net.app(1)));
    EXPECT_EQ(net.app(1).tree().root().get_node("Test_game"), nullptr);
}

TEST(Game_exit, EscOpensThePromptWhichPausesOnlyAnOfflineGame) {
    struct Case {
        const char* name;
        bool offline;
    };
    for (const Case& c : std::vector<Case>{{"solo", true}, {"online host", false}}) {
        SCOPED_TRACE(c.name);
        // Both cases get two machines; in the solo case the second one plays no part.
        Net_harness net(2);
        std::vector<Test_game*> games;
        if (c.offline) {
            games.push_back(net.on(0, [&] { return start_solo_test_game(net.app(0)); }));
        } else {
            games = start_online_test_game(net);
        }
        ASSERT_FALSE(games.empty());
        Test_game& game = *games[0];
        net.on(0, [&] { net.app(0).input().push_event(Input_event::key(SDLK_ESCAPE)); });
        net.step(2);
        Dialog* prompt = net.on(0, [&] { return game.exit_dialog(); });
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(message_of(*prompt), tr("WANNA_EXIT"));
        // Read once the prompt is open and compared after 30 steps: offline the time must be the
        // same, online it must have moved on.
        const int64_t time = net.app(0).timeline().current_time();
        net.step(30);
        EXPECT_EQ(tree_paused(net, 0), c.offline);
        EXPECT_EQ(net.app(0).timeline().current_time() == time, c.offline);

        // Cancel: the game goes on; a second prompt, answered OK, leads to the main menu.
        net.on(0, [&] { prompt->_on_cancel_pressed(); });
        net.step(2);
        EXPECT_FALSE(tree_paused(net, 0));
        EXPECT_FALSE(game.exit_menu_open());
        // The first Esc is still held down. Its release gets a step of its own, so that the next
        // event is a new press.
        net.on(0, [&] { net.app(0).input().push_event(Input_event::key(SDLK_ESCAPE, false)); });
        net.step(1);
        net.on(0, [&] { net.app(0).input().push_event(Input_event::key(SDLK_ESCAPE)); });
        net.step(2);
        ASSERT_NE(game.exit_dialog(), nullptr);
        net.on(0, [&] { game.exit_dialog()->_on_ok_pressed(); });
        net.step(2);
        EXPECT_TRUE(on_main_menu(net.app(0)));
        EXPECT_FALSE(tree_paused(net, 0));
        // Leaving through the prompt must end the connection for the solo game and the online host
        // alike.
        EXPECT_EQ(net.network(0).status(), Network::Status::NOT_CONNECTED);
    }
}

TEST(Game_exit, ALostGamepadAsksAndAPadPluggedBackCancels) {
    Net_harness net(1);
    Test_game* game = net.on(0, [&] { return start_solo_test_game(net.app(0)); });
    ASSERT_NE(game, nullptr);
    // Emitted by hand, so no real gamepad is needed. The prompt is read without a step in between,
    // so the handler has to open it during the emit.
    net.on(0, [] { input_info().gamepad_disconnected.emit(); });
    Dialog* prompt = game->exit_dialog();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(message_of(*prompt), tr("GAMEPAD_DISCONNECTED"));
    EXPECT_TRUE(tree_paused(net, 0));
    net.on(0, [] { input_info().gamepad_connected.emit(); });
    net.step(2);
    EXPECT_FALSE(game->exit_menu_open());
    EXPECT_FALSE(tree_paused(net, 0));
    EXPECT_FALSE(on_main_menu(net.app(0)));
}
