/*
 * Checks how a round starts, from the players' READY reports to the notice that play may begin.
 * Once all have reported READY, each machine's `all_players_ready` fires; once all have reported
 * GAME_READY, the remote signal `game_can_start` goes out. Watch counts both on each machine, so
 * the tests can tell a missing start from a repeated one. The tests cover full groups, solo and
 * split-screen play, and players who join or leave midway, and the last one covers how a wait for
 * a remote signal treats notices that came before it.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "network/net_harness.h"
#include "utils/prng.h"

namespace {

// How often each machine saw the game start and the notice that it may begin.
struct Watch {
    std::vector<int> starts;
    std::vector<int> can_start;

    // The handlers keep `this`, so the Watch has to stay where it is for as long as the signals
    // can fire. The tests declare it before the harness, so it is destroyed after it.
    void attach(Net_harness& net) {
        // Both lists need one counter per machine before a handler can index them.
        starts.assign(net.size(), 0);
        can_start.assign(net.size(), 0);
        for (size_t i = 0; i < net.size(); ++i) {
            net.client(i).all_players_ready.connect_free([this, i] { ++starts[i]; });
            net.network(i).remote_signal_received.connect_free([this, i](const std::string& name) {
                if (name == "game_can_start") ++can_start[i];
            });
        }
    }
};

// Plays the part of the mode's scene as a registered object. In a solo game it comes after Network
// and gets id 1, which makes its full id "Game[1]".
struct Game_object : Synced_object {
    std::string full_id() const override { return "Game[" + std::to_string(id) + "]"; }
};

// Takes the name by value, so the coroutine keeps its own copy while it is suspended. `network`
// and `done` are references and must outlive the wait.
Task<> await_signal(Network& network, std::string name, bool& done) {
    co_await network.remote_signal(std::move(name));
    done = true;
}

// What the game creation menu and the mode's scene do once the game starts.
void play_on_start(Net_harness& net, size_t i, Game_object& game) {
    // `i` is captured by value because the handler runs after this function has returned, while
    // the harness and the game object must still exist then.
    net.client(i).all_players_ready.connect_free([&net, i, &game] {
        net.on(i, [&] {
            net.network(i).set_status(Network::Status::ABOUT_TO_PLAY);
            net.network(i).register_object(game);
            // Reported last, because in a solo game this call sets off `game_can_start` before it
            // returns. The status and the object are in place by then.
            net.server(i).update_peer_status(Peer::Status::GAME_READY);
        });
    });
}

}  // namespace

// The start has to leave each machine with the same seed, an empty set of remote signals and
// Network registered as object 0.
TEST(Game_start, LastReadyPeerStartsOneGameWithOneSeedEverywhere) {
    Watch watch;
    Net_harness net(3);
    ASSERT_TRUE(net.connect_all());
    watch.attach(net);
    for (size_t i = 0; i < 3; ++i)
        net.network(i).remote_signals.insert("game_can_start");  // left from an earlier game

    net.report(0, Peer::Status::READY);
    net.report(2, Peer::Status::READY);
    // Gives both reports time to arrive, so that the zeros below mean the host is waiting for
    // machine 1 and not that nothing has reached it yet.
    net.step(30);
    EXPECT_EQ(watch.starts, (std::vector<int>{0, 0, 0}));

    net.report(1, Peer::Status::READY);
    ASSERT_TRUE(net.run_until([&] { return watch.starts == std::vector<int>{1, 1, 1}; }));
    // A late report, even one that finds everybody ready, does not start another game.
    net.report(1, Peer::Status::READY);
    net.report(2, Peer::Status::READY);
    net.step(30);
    EXPECT_EQ(watch.starts, (std::vector<int>{1, 1, 1}));

    const uint64_t seed = net.network(0).prng.get_seed();
    std::vector<int> first_draws;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Network& network = net.network(i);
        EXPECT_EQ(network.status(), Network::Status::PLAYING);
        EXPECT_EQ(network.prng.get_seed(), seed);
        EXPECT_TRUE(network.remote_signals.is_empty());
        EXPECT_EQ(network.object(0), &network);
        EXPECT_NE(net.output(i).find("Register Network[0] as 0"), std::string::npos);
        // Equal seeds alone would not show that the generators are at the same position, so each
        // machine also draws once. With 1000 possible results, a match by chance is unlikely.
        first_draws.push_back(
            net.on(i, [] { return PRNG::random_index(std::vector<int>(1000), nullptr, true); }));
    }
    EXPECT_EQ(first_draws[1], first_draws[0]);
    EXPECT_EQ(first_draws[2], first_draws[0]);
    EXPECT_EQ(net.server(0).roster(), (std::vector<int>{1, 2, 3}));
    EXPECT_NE(net.output(1).find("Update peer status 3"), std::string::npos);
}

TEST(Game_start, GameCanStartGoesOutOnceWhenEveryPlayerLoaded) {
    Watch watch;
    Net_harness net(3);
    ASSERT_TRUE(net.connect_all());
    watch.attach(net);
    for (size_t i = 0; i < 3; ++i)
        net.report(i, Peer::Status::READY);
    ASSERT_TRUE(net.run_until([&] { return watch.starts == std::vector<int>{1, 1, 1}; }));

    net.report(0, Peer::Status::GAME_READY);
    net.report(1, Peer::Status::GAME_READY);
    // Two of three have loaded, so the notice must still be held back after the reports have had
    // time to arrive.
    net.step(30);
    EXPECT_EQ(watch.can_start, (std::vector<int>{0, 0, 0}));
    net.report(2, Peer::Status::GAME_READY);
    ASSERT_TRUE(net.run_until([&] { return watch.can_start == std::vector<int>{1, 1, 1}; }));
    // A repeated report finds everybody loaded, yet must not send the notice again.
    net.report(2, Peer::Status::GAME_READY);
    net.step(30);
    EXPECT_EQ(watch.can_start, (std::vector<int>{1, 1, 1}));

    // The scoreboard ends the round: the next one starts afresh.
    for (size_t i = 0; i < 3; ++i) {
        // Each machine goes back to CONNECTED and withdraws its readiness. The steps below let
        // that arrive before the new READY reports, and since the counters are not reset, the
        // second start shows as 2.
        net.on(i, [&] { net.network(i).set_status(Network::Status::CONNECTED); });
        net.report(i, Peer::Status::NOT_READY);
    }
    net.step(30);
    for (size_t i = 0; i < 3; ++i)
        net.report(i, Peer::Status::READY);
    ASSERT_TRUE(net.run_until([&] { return watch.starts == std::vector<int>{2, 2, 2}; }));
}

// With a single offline player there is nobody to wait for, so READY leads through the start
// handler and GAME_READY to `game_can_start` in one nested chain of calls.
TEST(Game_start, SoloGameStartsInsideTheReadyCall) {
    Watch watch;
    Net_harness net(1);
    watch.attach(net);
    Game_object game;
    play_on_start(net, 0, game);
    bool can_start = false;
    net.on(0, [&] {
        Network& network = net.network(0);
        network.init_dummy_server();
        ASSERT_EQ(network.status(), Network::Status::CONNECTED);
        ASSERT_TRUE(network.is_offline());
        // Starts before the READY report, so the wait is already pending when the signal comes. It
        // takes the signal, which leaves the set of remote signals empty.
        net.app(0).tree().root().start_task(await_signal(network, "game_can_start", can_start));
        net.server(0).update_peer("Ann", {}, 0);
        net.server(0).update_peer_status(Peer::Status::READY);
    });
    // No step has run: the whole chain ran inside the call.
    EXPECT_EQ(watch.starts, (std::vector<int>{1}));
    EXPECT_EQ(watch.can_start, (std::vector<int>{1}));
    EXPECT_TRUE(can_start);
    Network& network = net.network(0);
    // The start handler's status is the one that stands. A start that set PLAYING after firing
    // `all_players_ready` would overwrite it.
    EXPECT_EQ(network.status(), Network::Status::ABOUT_TO_PLAY);
    EXPECT_EQ(network.find_peer(1)->pimlet_name, "Ann");
    EXPECT_EQ(network.find_peer(1)->status, Peer::Status::GAME_READY);
    EXPECT_EQ(network.object(0), &network);
    EXPECT_EQ(network.object(1), &game);
    EXPECT_TRUE(network.remote_signals.is_empty());  // consumed by the wait
}

// The second local player counts as loaded from the beginning, so one GAME_READY from peer 1
// completes the group. No READY round takes place, hence no start is counted and the status stays
// CONNECTED.
TEST(Game_start, SplitScreenStartsWhenPeerOneHasItsScene) {
    Watch watch;
    Net_harness net(1);
    watch.attach(net);
    net.on(0, [&] {
        Network& network = net.network(0);
        network.init_dummy_server(true);
        ASSERT_EQ(network.peers().size(), 2u);
        const Peer& second = *network.find_peer(2);
        EXPECT_EQ(second.status, Peer::Status::GAME_READY);
        EXPECT_EQ(second.pimlet_name, "");
        EXPECT_TRUE(Pimlet_skin::is_valid_array(second.skin.to_array()));
        EXPECT_NE(second.skin.to_array(), Pimlet_skin().to_array());  // drawn, not left at its default

        net.server(0).update_peer_status(Peer::Status::GAME_READY);
    });
    EXPECT_EQ(watch.can_start, (std::vector<int>{1}));
    EXPECT_EQ(watch.starts, (std::vector<int>{0}));
    EXPECT_EQ(net.network(0).object_slots(), 0u);  // Network is not registered: the game is object 0
    EXPECT_EQ(net.network(0).status(), Network::Status::CONNECTED);
}

TEST(Game_start, NewcomerDuringAGameWaitsAndIsNotCounted) {
    Watch watch;
    Net_harness net(3);
    // Hosts and joins one by one instead of using `connect_all`, so that machine 2 stays out until
    // the game has started.
    ASSERT_EQ(net.host(), Error::OK);
    ASSERT_EQ(net.join(1), Error::OK);
    ASSERT_TRUE(net.run_until([&] { return net.network(0).peers().size() == 2; }));
    watch.attach(net);
    net.report(0, Peer::Status::READY);
    net.report(1, Peer::Status::READY);
    ASSERT_TRUE(net.run_until([&] { return watch.starts[0] == 1 && watch.starts[1] == 1; }));
    // A host with status PLAYING refuses newcomers with SERVER_PLAYING, so the status has to move
    // on before machine 2 can join.
    for (size_t i = 0; i < 2; ++i)
        net.on(i, [&] { net.network(i).set_status(Network::Status::ABOUT_TO_PLAY); });

    ASSERT_EQ(net.join(2), Error::OK);
    ASSERT_TRUE(net.run_until([&] { return net.network(2).status() == Network::Status::CONNECTED; }));
    EXPECT_EQ(net.network(0).peers().size(), 3u);

    net.report(0, Peer::Status::GAME_READY);
    net.report(1, Peer::Status::GAME_READY);
    // The host's table holds three peers but only two have loaded: the newcomer must not hold back
    // the notice.
    ASSERT_TRUE(net.run_until([&] { return watch.can_start[0] == 1 && watch.can_start[1] == 1; }));
    EXPECT_EQ(watch.starts[2], 0);
    EXPECT_EQ(net.network(2).status(), Network::Status::CONNECTED);
}

// Machine 2 is the only one that has not loaded, so its departure completes the group and has to
// send the notice without a further report.
TEST(Game_start, PlayerLeavingWhileOthersLoadDoesNotHoldThemUp) {
    Watch watch;
    Net_harness net(3);
    ASSERT_TRUE(net.connect_all());
    watch.attach(net);
    for (size_t i = 0; i < 3; ++i)
        net.report(i, Peer::Status::READY);
    ASSERT_TRUE(net.run_until([&] { return watch.starts == std::vector<int>{1, 1, 1}; }));
    net.report(0, Peer::Status::GAME_READY);
    net.report(1, Peer::Status::GAME_READY);
    net.step(30);
    EXPECT_EQ(watch.can_start[0], 0);

    net.on(2, [&] { net.network(2).close_connection(); });
    ASSERT_TRUE(net.run_until([&] { return watch.can_start[0] == 1 && watch.can_start[1] == 1; }));
    EXPECT_EQ(net.server(0).roster(), (std::vector<int>{1, 2}));
}

// Unlike a departure during loading, one before the start does not set anything off, even though
// everyone left is ready. It takes another report.
TEST(Game_start, DepartureAloneDoesNotStartTheGame) {
    Watch watch;
    Net_harness net(3);
    ASSERT_TRUE(net.connect_all());
    watch.attach(net);
    net.report(0, Peer::Status::READY);
    net.report(1, Peer::Status::READY);
    net.step(30);
    net.on(2, [&] { net.network(2).close_connection(); });
    ASSERT_TRUE(net.run_until([&] { return net.network(0).peers().size() == 2; }));
    net.step(30);
    EXPECT_EQ(watch.starts[0], 0);

    // Machine 1 was ready before. Repeating the report is enough to have the group checked again,
    // now with two peers.
    net.report(1, Peer::Status::READY);
    ASSERT_TRUE(net.run_until([&] { return watch.starts[0] == 1 && watch.starts[1] == 1; }));
}

// Notices that come before a wait are kept as a set of names, not as a count. The first wait uses
// up the single entry, the second suspends, and the third notice resumes it inside `emit`.
TEST(Remote_signal, NoticeBeforeTheWaitEndsItAtOnceAndTwoCountAsOne) {
    Net_harness net(1);
    net.on(0, [&] {
        net.network(0).init_dummy_server();
        net.client(0).emit("game_can_start");
        net.client(0).emit("game_can_start");
        bool first = false;
        bool second = false;
        net.app(0).tree().root().start_task(await_signal(net.network(0), "game_can_start", first));
        net.app(0).tree().root().start_task(await_signal(net.network(0), "game_can_start", second));
        EXPECT_TRUE(first);
        EXPECT_FALSE(second);
        net.client(0).emit("game_can_start");
        EXPECT_TRUE(second);
    });
}
