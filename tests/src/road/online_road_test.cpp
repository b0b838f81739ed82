// An online game over real UDP on 127.0.0.1, every machine driven through its screens: one hosts and
// three join from the play menu, one leaves the lobby, the others get ready and play, another leaves
// during the recess, and those left end it on the same results.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "games/default/default_game.h"
#include "games/recess_steps.h"
#include "level/playground.h"
#include "network/network.h"
#include "network/udp_machines.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "ui/dialog.h"
#include "ui/menu/game_creation_menu.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/play_game_menu.h"
#include "ui/menu/scoreboard.h"
#include "ui/ui_fixture.h"
#include "utils/debug.h"

namespace {

using std::chrono::seconds;

constexpr size_t HOST = 0;
constexpr size_t MACHINES = 4;
constexpr size_t LEAVES_LOBBY = 3;
constexpr size_t LEAVES_GAME = 2;

template <class T>
T* shown(Udp_machines& net, size_t i) {
    return net.on(i, [&] { return dynamic_cast<T*>(synthetic::current_screen(net.app(i))); });
}

struct Ranked {
    std::string name;
    double fun;
    bool operator==(const Ranked&) const = default;
};

std::vector<Ranked> results_of(const Scoreboard& board) {
    std::vector<Ranked> out;
    for (const Pimlet* pimlet : board.ranking())
        out.push_back({pimlet->pimlet_name, pimlet->status->fun});
    return out;
}

void PrintTo(const Ranked& ranked, std::ostream* os) {
    *os << ranked.name << "=" << ranked.fun;
}

TEST(Online_road, FourJoinTwoLeaveAndThoseLeftEndAlike) {
    Udp_machines net(MACHINES, [](App_setup& setup, size_t) {
        setup.release = false;  // a switch to a scene that was not preloaded halts a development build
        setup.main_scene = Main_menu::SCENE;
    });
    std::vector<size_t> all(MACHINES);
    for (size_t i = 0; i < MACHINES; ++i)
        all[i] = i;
    auto every = [&](const std::vector<size_t>& machines, const auto& holds) {
        return std::all_of(machines.begin(), machines.end(), holds);
    };
    auto peers = [&](size_t i) { return net.network(i).peers().size(); };
    // Each goes from the main menu to the play menu, their preloads through.
    for (int frame = 0; frame < 20; ++frame)
        net.step();
    for (size_t i = 0; i < MACHINES; ++i) {
        Main_menu* menu = shown<Main_menu>(net, i);
        ASSERT_NE(menu, nullptr);
        synthetic::click(net.app(i), menu->play_game);
    }
    for (int frame = 0; frame < 20; ++frame)
        net.step();

    // The host types a free port and hosts over IP.
    const int port = free_udp_port();
    ASSERT_NE(port, 0);
    Play_game_menu* host_menu = shown<Play_game_menu>(net, HOST);
    ASSERT_NE(host_menu, nullptr);
    net.on(HOST, [&] { host_menu->host_port.set_text(std::to_string(port)); });
    synthetic::click(net.app(HOST), host_menu->host_ip);
    ASSERT_TRUE(net.run_until([&] { return shown<Game_creation_menu>(net, HOST); }));

    // The guests type its address and port and join.
    for (size_t i = 1; i < MACHINES; ++i) {
        Play_game_menu* menu = shown<Play_game_menu>(net, i);
        ASSERT_NE(menu, nullptr);
        net.on(i, [&] {
            menu->join_address.set_text("127.0.0.1");
            menu->join_port.set_text(std::to_string(port));
        });
        synthetic::click(net.app(i), menu->join_ip);
    }
    ASSERT_TRUE(net.run_until([&] {
        return every(all,
                     [&](size_t i) { return shown<Game_creation_menu>(net, i) && peers(i) == MACHINES; });
    }));
    for (size_t i = 0; i < MACHINES; ++i)
        EXPECT_EQ(shown<Game_creation_menu>(net, i)->players, Config::Players::NETWORK) << i;

    // One guest goes back from the lobby to the play menu.
    synthetic::click(net.app(LEAVES_LOBBY), shown<Game_creation_menu>(net, LEAVES_LOBBY)->back_button);
    const std::vector<size_t> players = {HOST, 1, LEAVES_GAME};
    ASSERT_TRUE(net.run_until([&] {
        return shown<Play_game_menu>(net, LEAVES_LOBBY) &&
               every(players, [&](size_t i) { return peers(i) == players.size(); });
    }));
    EXPECT_EQ(net.network(LEAVES_LOBBY).status(), Network::Status::NOT_CONNECTED);

    // The others get ready, their pimlets played by bots; the host's recess is cut short.
    for (size_t i : players) {
        net.on(i, [] { debug().PLAYERS_ARE_BOTS = true; });
        synthetic::click(net.app(i), shown<Game_creation_menu>(net, i)->ok_button);
    }
    ASSERT_TRUE(net.run_until([&] { return recess_of(net.app(HOST)); }, seconds(20)));
    shorten_recess(*recess_of(net.app(HOST)), 3);
    ASSERT_TRUE(net.run_until(
        [&] {
            return every(players, [&](size_t i) {
                Default_game* game = recess_of(net.app(i));
                return game && game->game_on;
            });
        },
        seconds(40)));
    EXPECT_NE(shown<Play_game_menu>(net, LEAVES_LOBBY), nullptr) << "the recess started without it";

    // A guest leaves the recess through its exit prompt; its pimlet falls asleep where the others play on.
    const int left_pimlet = net.on(LEAVES_GAME, [&] { return net.network(LEAVES_GAME).its_pimlet_id(); });
    synthetic::press(net.app(LEAVES_GAME), Input_event::key(SDLK_ESCAPE));
    Dialog* prompt = recess_of(net.app(LEAVES_GAME))->exit_dialog();
    ASSERT_NE(prompt, nullptr);
    synthetic::click(net.app(LEAVES_GAME), prompt->ok_button);
    const std::vector<size_t> stayed = {HOST, 1};
    ASSERT_TRUE(net.run_until([&] {
        return shown<Main_menu>(net, LEAVES_GAME) &&
               every(stayed, [&](size_t i) { return peers(i) == stayed.size(); });
    }));
    for (size_t i : stayed) {
        const std::vector<Pimlet*> pimlets = recess_of(net.app(i))->playground->pimlets();
        const auto asleep = std::find_if(pimlets.begin(), pimlets.end(),
                                         [&](const Pimlet* pimlet) { return pimlet->id == left_pimlet; });
        ASSERT_NE(asleep, pimlets.end()) << i;
        EXPECT_EQ((*asleep)->current_state_id(), "Sleep") << i;
    }

    std::vector<Scoreboard*> boards(MACHINES, nullptr);
    ASSERT_TRUE(net.run_until(
        [&] {
            return every(stayed,
                         [&](size_t i) { return (boards[i] = shown<Scoreboard>(net, i)) != nullptr; });
        },
        seconds(60)));
    const std::vector<Ranked> ranked = results_of(*boards[HOST]);
    EXPECT_EQ(ranked.size(), 15u);
    EXPECT_EQ(results_of(*boards[1]), ranked);

    // Each closes its objectives and takes OK: back to the game creation screen, still connected.
    // An end screen's frames are slow under the sanitizers, and its list takes a key only after its
    // set-up.
    ASSERT_TRUE(net.run_until(
        [&] { return every(stayed, [&](size_t i) { return boards[i]->set_up_done(); }); }, seconds(30)));
    for (size_t i : stayed) {
        synthetic::press(net.app(i), Input_event::key(SDLK_RETURN));
        synthetic::press(net.app(i), Input_event::key(SDLK_RETURN));
    }
    ASSERT_TRUE(net.run_until([&] {
        return every(stayed, [&](size_t i) {
            Game_creation_menu* creation = shown<Game_creation_menu>(net, i);
            return creation && creation->players == Config::Players::NETWORK;
        });
    }));
    for (size_t i : stayed) {
        const Saved_game saved = net.on(i, [] { return saved_game(); });
        ASSERT_TRUE(saved.record.has_value()) << i;
        EXPECT_EQ(saved.record->games_completed, 1) << i;
        EXPECT_EQ(peers(i), stayed.size()) << i;
        for (const auto& peer : net.network(i).peers())
            EXPECT_EQ(peer->status, Peer::Status::NOT_READY) << i;
    }
    for (size_t i = 0; i < MACHINES; ++i)
        EXPECT_TRUE(net.apps[i]->halts().empty()) << i << ": " << net.apps[i]->halts().front();
}

}  // namespace
