/*
 * Runs whole machines against each other over real UDP sockets and checks who gets in, who is told
 * and who is dropped. Machine 0 hosts on a free port, the other machines join through the normal
 * client path, and Bare_guest connects below that path to show what happens without a handshake.
 * Nothing moves unless it is stepped or polled, so a test states its condition to run_until, and
 * conditions that involve bare guests also poll them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/net/enet_transport.h"
#include "engine/scene/scene_tree.h"
#include "network/client.h"
#include "network/network.h"
#include "network/server.h"
#include "network/udp_machines.h"
#include "platform/platform.h"
#include "test_app.h"
#include "tests/engine/net/udp_support.h"
#include "utils/config.h"

namespace {

// A newcomer on a bare transport: it says nothing unless the test sends for it, as a scanner or a
// stalled game would.
struct Bare_guest {
    std::unique_ptr<Enet_transport> transport;
    // Both flags latch: poll sets them and nothing clears them, so a test may look long after the
    // event.
    bool welcomed = false;
    bool dropped = false;

    explicit Bare_guest(int port) {
        Enet_limits limits;
        limits.close_wait_ms = 0;  // many of them close at the end, with nobody stepping the host
        auto joined = Enet_transport::join("127.0.0.1", port, limits);
        EXPECT_TRUE(joined.ok()) << joined.message();
        transport = joined.take();
    }
    // Must be called repeatedly, since this transport belongs to no App and no machine's step
    // reaches it.
    void poll() {
        std::vector<Transport_event> events;
        transport->poll(events);
        for (const Transport_event& event : events) {
            if (event.type == Transport_event::Type::PEER_CONNECTED) welcomed = true;
            if (event.type == Transport_event::Type::PEER_DISCONNECTED && event.peer == Transport::HOST_ID)
                dropped = true;
        }
    }
};

}  // namespace

TEST(Udp, TwoGuestsJoinCallEachWayAndLeave) {
    Udp_machines net(3);
    const int port = host_on_a_free_port(net);
    ASSERT_NE(port, 0);
    std::vector<std::optional<bool>> granted(3);
    for (size_t i = 1; i < 3; ++i)
        join(net, i, port, granted[i]);
    // Grants and peer lists are awaited together, as one may arrive before the other. Each list
    // counts its own machine too: the host and two guests make 3.
    ASSERT_TRUE(net.run_until([&] {
        return granted[1].has_value() && granted[2].has_value() && net.network(0).peers().size() == 3 &&
               net.network(1).peers().size() == 3 && net.network(2).peers().size() == 3;
    }));
    EXPECT_TRUE(*granted[1] && *granted[2]);
    const int guest = net.network(1).its_id();
    const int other = net.network(2).its_id();
    EXPECT_GE(guest, 2);
    EXPECT_EQ(net.app(1).config().platform->address, "127.0.0.1");

    // A guest's call to the host, which the host relays to every machine.
    net.on(1, [&] { net.app(1).server().update_peer("Bob", {}, 2); });
    // Machine 2 is watched because it took no part in the call; the name can reach it only through
    // the host.
    ASSERT_TRUE(net.run_until([&] {
        auto seen = net.network(2).find_peer(guest);
        return seen && seen->pimlet_name == "Bob";
    }));
    EXPECT_EQ(net.network(0).find_peer(guest)->game_mode, 2);
    // The host's call to one guest.
    net.on(0, [&] { net.app(0).client().emit("hello"); });
    ASSERT_TRUE(net.run_until([&] { return net.network(1).remote_signals.has("hello"); }));

    std::vector<int> left(3, 0);
    int lost = 0;
    // Connected before anyone leaves, so no signal is missed. The index is captured by value
    // because the loop variable is gone when the handler runs.
    for (size_t i = 0; i < 2; ++i)
        net.network(i).peer_disconnected.connect_free([&, i](std::shared_ptr<Peer>) { ++left[i]; });
    net.network(1).server_disconnected.connect_free([&] { ++lost; });
    net.on(2, [&] { net.network(2).close_connection(); });
    // Exactly one signal each: a repeated one would push a counter to 2 and the wait could run
    // out.
    ASSERT_TRUE(net.run_until([&] { return left[0] == 1 && left[1] == 1; }));
    EXPECT_EQ(net.network(0).find_peer(other), nullptr);
    EXPECT_EQ(net.network(1).find_peer(other), nullptr);

    net.on(0, [&] { net.network(0).close_connection(); });
    ASSERT_TRUE(net.run_until([&] { return lost == 1; }));
    EXPECT_EQ(net.network(0).status(), Network::Status::NOT_CONNECTED);
}

TEST(Udp, HostOnAPortInUseReportsItAndStaysNotConnected) {
    Udp_machines net(2);
    const int port = host_on_a_free_port(net);
    ASSERT_NE(port, 0);
    // Machine 0 still holds the port at this point, so the second bind has to fail.
    const Error second = net.on(1, [&] { return net.network(1).init_server(Dictionary{{"port", port}}); });
    EXPECT_EQ(second, Error::ERR_ALREADY_IN_USE);
    EXPECT_EQ(net.app(1).config().platform->error, second);
    EXPECT_EQ(net.network(1).status(), Network::Status::NOT_CONNECTED);
    EXPECT_EQ(net.network(1).transport(), nullptr);
    EXPECT_EQ(net.network(1).its_id(), 0);
    // The menu shows the engine's text for it.
    EXPECT_STRNE(error_text(second), "");
}

TEST(Udp, NewcomerWithoutHandshakeIsDroppedAfterFiveSecondsAndAFreshGuestGetsIn) {
    Udp_machines net(2);
    const int port = host_on_a_free_port(net);
    ASSERT_NE(port, 0);
    Bare_guest silent(port);
    // The condition does work as well as testing: run_until evaluates it before every step, so
    // guest and host advance in turn.
    ASSERT_TRUE(net.run_until([&] {
        silent.poll();
        return silent.welcomed;
    }));
    const uint64_t arrived = net.app(0).clock().msec();
    // Time since arrival on the host's own clock, which moves one tick per step, not on the wall
    // clock that bounds run_until.
    const auto host_clock = [&] { return net.app(0).clock().msec() - arrived; };
    // Stops one second short of the limit, at 4000 of 5000 ms, or at once on an early drop; the
    // check below tells the two apart.
    ASSERT_TRUE(net.run_until([&] {
        silent.poll();
        return silent.dropped || host_clock() >= Network::HANDSHAKE_TIMEOUT_MS - 1000;
    }));
    EXPECT_FALSE(silent.dropped) << "dropped " << host_clock() << " ms after it arrived";
    ASSERT_TRUE(net.run_until([&] {
        silent.poll();
        return silent.dropped;
    }));
    // The extra second leaves room for the notice of the drop to travel back to the guest.
    EXPECT_LE(host_clock(), Network::HANDSHAKE_TIMEOUT_MS + 1000);
    EXPECT_NE(net.apps[0]->output().find("no handshake within 5000 ms"), std::string::npos);
    EXPECT_TRUE(net.network(0).transport()->connected_peers().empty());

    std::optional<bool> granted;
    join(net, 1, port, granted);
    ASSERT_TRUE(net.run_until([&] { return granted.has_value(); }));
    EXPECT_TRUE(*granted);
    // The host and the fresh guest; the silent one never became a peer.
    EXPECT_EQ(net.network(0).peers().size(), 2u);
}

TEST(Udp, NewcomersThatNeverShakeHandsDoNotKeepPlayersOut) {
    Udp_machines net(2);
    const int port = host_on_a_free_port(net);
    ASSERT_NE(port, 0);
    // Guests through their handshake fill every place but one, nine more never shake hands.
    const int version = net.app(0).config().version_number();
    std::vector<std::unique_ptr<Bare_guest>> honest, silent;
    for (int i = 0; i < Transport::MAX_GUESTS - 1; ++i)
        honest.push_back(std::make_unique<Bare_guest>(port));
    std::vector<bool> greeted(honest.size(), false);
    auto poll_all = [&] {
        for (auto& guest : silent)
            guest->poll();
        for (size_t i = 0; i < honest.size(); ++i) {
            honest[i]->poll();
            if (honest[i]->welcomed && !greeted[i]) {
                const Array call{"Server.init_peer", Dictionary{{"version", version}}};
                // A send that fails leaves the flag false, so the next poll tries again; one that
                // succeeds is not repeated.
                greeted[i] =
                    honest[i]->transport->send(1, Channel::RELIABLE, encode_binary(Variant(call))).ok();
            }
        }
    };
    // The host is in its own list, hence the one added to the guests.
    ASSERT_TRUE(net.run_until([&] {
        poll_all();
        return net.network(0).peers().size() == honest.size() + 1;
    }));
    for (int i = 0; i < 9; ++i)
        silent.push_back(std::make_unique<Bare_guest>(port));
    // With MAX_GUESTS - 1 greeted guests still connected, nine more make MAX_GUESTS + 8
    // connections, so the transport has to admit more than there are places for players.
    ASSERT_TRUE(net.run_until([&] {
        poll_all();
        return std::all_of(silent.begin(), silent.end(), [](const auto& g) { return g->welcomed; });
    }));

    std::optional<bool> granted;
    join(net, 1, port, granted);
    ASSERT_TRUE(net.run_until([&] {
        poll_all();
        return granted.has_value();
    }));
    EXPECT_TRUE(*granted);
    EXPECT_EQ(net.network(0).peers().size(), 1u + Transport::MAX_GUESTS);
    // Shows that the last player got in beside the silent guests, not because one of them had been
    // dropped to make room.
    EXPECT_TRUE(std::none_of(silent.begin(), silent.end(), [](const auto& g) { return g->dropped; }))
        << "they still have their five seconds";
}
