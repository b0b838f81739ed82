#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "games/test_mode.h"
#include "level/playground.h"
#include "network/network.h"
#include "network/timeline.h"
#include "pimlet/pimlet.h"
#include "teacher/teacher.h"
#include "test_app.h"

namespace {

// What a registry slot holds, as the order table names it.
std::string kind_of(Synced_object* object) {
    if (!object) return "none";
    if (dynamic_cast<Network*>(object)) return "network";
    if (dynamic_cast<Game*>(object)) return "game";
    if (dynamic_cast<Teacher*>(object)) return "teacher";
    if (auto* pimlet = dynamic_cast<Pimlet*>(object))
        return pimlet->peer_id > 0 ? "player " + std::to_string(pimlet->peer_id) : "bot";
    return "object";
}

// The registry's slots as kinds, runs of bots and objects counted.
std::vector<std::string> registry(Network& network) {
    std::vector<std::string> out;
    int run = 0;
    std::string last;
    auto flush = [&] {
        if (run > 0) out.push_back(last + " x" + std::to_string(run));
        run = 0;
    };
    for (size_t i = 0; i < network.object_slots(); ++i) {
        const std::string kind = kind_of(network.object(static_cast<int>(i)));
        if (kind == "bot" || kind == "object") {
            if (kind != last) flush();
            last = kind;
            ++run;
            continue;
        }
        flush();
        last = kind;
        out.push_back(kind);
    }
    flush();
    return out;
}

}  // namespace

TEST(Game_registration, EveryMachineRegistersInOneOrder) {
    struct Case {
        const char* name;
        size_t machines;
        bool splitscreen;
        std::vector<std::string> head;  // the slots before the objects
    };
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
            ASSERT_GE(slots.size(), c.head.size());
            EXPECT_EQ(std::vector<std::string>(slots.begin(), slots.begin() + c.head.size()), c.head);
            EXPECT_EQ(games[i]->pimlets().size(), 15u);
        }
    }
}
