/*
 * Checks how a newcomer is admitted to a host or refused, and what both sides look like
 * afterwards. The newcomer sends its information to `Server.init_peer`; the host answers with the
 * status CONNECTED and an entry in the peer table, or with a reason, after which the connection
 * ends. Some tests use full guests from the harness, others a Raw_peer, which sends hand-made
 * calls and records the ones it receives. Small coroutines wait on the network and write down what
 * they find on waking, so that the tests can also check the moment of waking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/i18n/translation.h"
#include "engine/scene/scene_tree.h"
#include "network/net_harness.h"

namespace {

// The optional stays empty until the wait ends, which keeps "no answer yet" apart from a refusal.
// Both references must outlive the wait.
Task<> record_grant(Network& network, std::optional<bool>& granted) {
    granted = co_await network.connection_granted();
}

// Keeps the order of the peer table, which is the order of joining and not of the ids.
std::vector<int> peer_ids(const Network& network) {
    std::vector<int> ids;
    for (const auto& peer : network.peers())
        ids.push_back(peer->id);
    return ids;
}

// Asks the raw peer's own end of the line, so it also turns false once the host has dropped it.
bool raw_connected(Raw_peer& raw) {
    return !raw.router.transport()->connected_peers().empty();
}

}  // namespace

// Each row gets a new harness, so neither a PLAYING status nor an entry in the peer table carries
// over to the next one.
TEST(Handshake, HostAcceptsOrRefusesByWhatTheNewcomerSays) {
    struct Row {
        const char* name;
        // Sent as it stands, so a row can leave the version out or give it the wrong type.
        Dictionary information;
        bool host_playing;
        const char* reason;  // null: accepted
        Array arguments;
    };
    // The version is a whole number with the major part in the hundreds: 407 / 100 is 4 and
    // matches the host, 512 gives 5 and 399 gives 3. The arguments of a mismatch are the
    // newcomer's major version, then the host's. Information that can't be read is refused with an
    // empty reason and no arguments.
    const std::vector<Row> rows = {
        {"same version", {{"version", 400}}, false, nullptr, {}},
        {"minor version differs", {{"version", 407}}, false, nullptr, {}},
        {"major version differs", {{"version", 512}}, false, "VERSION_MISMATCH", {5, 4}},
        {"older major version", {{"version", 399}}, false, "VERSION_MISMATCH", {3, 4}},
        {"empty information", {}, false, "", {}},
        {"version not a number", {{"version", "4.0"}}, false, "", {}},
        {"host playing", {{"version", 400}}, true, "SERVER_PLAYING", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Net_harness net(1);
        ASSERT_EQ(net.host(), Error::OK);
        if (row.host_playing) net.on(0, [&] { net.network(0).set_status(Network::Status::PLAYING); });
        Raw_peer& raw = net.add_raw_peer(7);
        ASSERT_TRUE(net.run_until([&] { return raw_connected(raw); }));
        raw.send("Server.init_peer", {row.information});
        net.step(30);

        const auto refusals = raw.calls("Client.connection_refused");
        // Tests the pointer and not the text, so a row with an empty reason still counts as a
        // refusal.
        if (!row.reason) {
            EXPECT_TRUE(refusals.empty());
            // Must stop the test on failure, since the next line reads the first call.
            ASSERT_EQ(raw.calls("Client.set_status").size(), 1u);
            EXPECT_EQ(raw.calls("Client.set_status")[0].args,
                      (Array{static_cast<int>(Network::Status::CONNECTED)}));
            EXPECT_EQ(peer_ids(net.network(0)), (std::vector<int>{1, 7}));
            EXPECT_TRUE(net.network(0).rpc().is_admitted(7));
            EXPECT_TRUE(raw_connected(raw));
        } else {
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].args, (Array{row.reason, row.arguments}));
            EXPECT_TRUE(raw.calls("Client.set_status").empty());
            EXPECT_EQ(peer_ids(net.network(0)), (std::vector<int>{1}));
            // Dropped by the host once the refusal went out.
            EXPECT_FALSE(raw_connected(raw));
            EXPECT_FALSE(net.network(0).rpc().is_admitted(7));
        }
    }
}

// The host runs 4.0 and the guest 5.1. The refusal has to reach the guest as a text in its own
// translation and leave nothing of the connection behind.
TEST(Handshake, RefusedGuestEndsNotConnectedWithTheTranslatedReason) {
    Net_setup setup;
    setup.versions = {"4.0", "5.1"};
    Net_harness net(2, setup);
    ASSERT_EQ(net.host(), Error::OK);
    ASSERT_EQ(net.join(1), Error::OK);
    std::optional<bool> granted;
    net.on(1, [&] { net.app(1).tree().root().start_task(record_grant(net.network(1), granted)); });
    EXPECT_EQ(net.network(1).status(), Network::Status::CONNECTING);

    ASSERT_TRUE(net.run_until([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
    Network& guest = net.network(1);
    EXPECT_EQ(guest.status(), Network::Status::NOT_CONNECTED);
    EXPECT_EQ(guest.transport(), nullptr);
    EXPECT_FALSE(guest.heartbeat_running());
    // The refusal carries the two versions by position, the newcomer's first, while the translated
    // text takes them by name.
    const std::string expected =
        net.app(1).translations().tr("VERSION_MISMATCH", Dictionary{{"client", 5}, {"server", 4}});
    EXPECT_EQ(guest.error, expected);
    EXPECT_NE(expected, "VERSION_MISMATCH");  // the translations are there, so the text is the real one

    // The guest has closed its side. The host needs some steps to notice before its list of
    // connected peers is empty.
    net.step(30);
    EXPECT_TRUE(net.network(0).rpc().transport()->connected_peers().empty());
    EXPECT_EQ(peer_ids(net.network(0)), (std::vector<int>{1}));
}

// Peer 3 joins before peer 2, so the expected order 1, 3, 2 tells a table in joining order from
// one sorted by id.
TEST(Handshake, NewcomerLearnsThePeersInTableOrderAndEveryoneLearnsIt) {
    Net_harness net(3);
    ASSERT_EQ(net.host(), Error::OK);
    ASSERT_EQ(net.join(2), Error::OK);  // peer 3 first
    ASSERT_TRUE(net.run_until([&] { return net.network(2).status() == Network::Status::CONNECTED; }));
    // Sent and given time to arrive before peer 2 joins, so peer 2 can know the name only from the
    // copy of the table it is handed.
    net.on(2, [&] { net.server(2).update_peer("Cleo", {}, 3); });
    net.step(10);
    ASSERT_EQ(net.join(1), Error::OK);
    ASSERT_TRUE(net.run_until([&] { return net.network(1).status() == Network::Status::CONNECTED; }));
    net.step(10);

    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(peer_ids(net.network(i)), (std::vector<int>{1, 3, 2}));
        EXPECT_EQ(net.network(i).find_peer(3)->pimlet_name, "Cleo");
        for (const auto& peer : net.network(i).peers())
            EXPECT_EQ(peer->pimlet_id, Peer::NO_PIMLET);
    }
    // The mode travels with updates, not with the newcomer's copy of the table.
    EXPECT_EQ(net.network(0).find_peer(3)->game_mode, 3);
    EXPECT_EQ(net.network(2).find_peer(3)->game_mode, 3);
    EXPECT_NE(net.output(0).find("Init peer 2"), std::string::npos);
    EXPECT_NE(net.output(1).find("Add peer 3"), std::string::npos);
    EXPECT_NE(net.output(1).find("Connected to server"), std::string::npos);
    EXPECT_NE(net.output(1).find("Client init, multiplayer id = 2"), std::string::npos);
    EXPECT_NE(net.output(0).find("Server init, multiplayer id = 1"), std::string::npos);
    EXPECT_EQ(net.network(1).its_pimlet_id(), Peer::NO_PIMLET);
    EXPECT_EQ(net.network(1).its_pimlet(), nullptr);
}

// The name is set between the two handshakes. A second one that was accepted would replace the
// record and lose "Zed", and would also bring a second `Client.set_status`.
TEST(Handshake, SecondHandshakeOfAPeerIsIgnored) {
    Net_harness net(1);
    ASSERT_EQ(net.host(), Error::OK);
    Raw_peer& raw = net.add_raw_peer(5);
    ASSERT_TRUE(net.run_until([&] { return raw_connected(raw); }));
    raw.send("Server.init_peer", {Dictionary{{"version", 400}}});
    net.step(20);
    raw.send("Server.update_peer", {"Zed", Array{}, 0});
    net.step(20);
    raw.send("Server.init_peer", {Dictionary{{"version", 400}}});
    net.step(20);
    EXPECT_EQ(raw.calls("Client.set_status").size(), 1u);
    EXPECT_EQ(net.network(0).find_peer(5)->pimlet_name, "Zed");  // the record was not replaced
    EXPECT_NE(net.output(0).find("Ignored a second handshake from peer 5"), std::string::npos);
}

TEST(Handshake, StatusWaitResumesWhenTheHostGrantsIt) {
    Net_harness net(2);
    ASSERT_EQ(net.host(), Error::OK);
    bool host_done = false;
    bool guest_done = false;
    // Takes what it needs as parameters, which are kept in the coroutine's frame. Captures would
    // live in the lambda object instead and depend on its lifetime.
    auto wait_for = [](Network& network, bool& done) -> Task<> {
        co_await network.status_is(Network::Status::CONNECTED);
        done = true;
    };
    net.on(0, [&] { net.app(0).tree().root().start_task(wait_for(net.network(0), host_done)); });
    EXPECT_TRUE(host_done);  // already so: at once
    ASSERT_EQ(net.join(1), Error::OK);
    net.on(1, [&] { net.app(1).tree().root().start_task(wait_for(net.network(1), guest_done)); });
    // The join has only begun, so the guest is still CONNECTING and the wait has to suspend.
    EXPECT_FALSE(guest_done);
    ASSERT_TRUE(net.run_until([&] { return guest_done; }));
    EXPECT_EQ(net.network(1).status(), Network::Status::CONNECTED);
}

// The host sends the guest the status NOT_CONNECTED. The guest must not just store it but also
// give up its transport and empty its peer table.
TEST(Handshake, GuestToldItIsNotConnectedClosesForReal) {
    Net_harness net(2);
    ASSERT_TRUE(net.connect_all());
    net.on(0,
           [&] { (void)net.client(0).set_status(Net_harness::peer_id(1), Network::Status::NOT_CONNECTED); });
    ASSERT_TRUE(net.run_until([&] { return net.network(1).status() == Network::Status::NOT_CONNECTED; }));
    EXPECT_EQ(net.network(1).transport(), nullptr);
    EXPECT_TRUE(net.network(1).peers().empty());
    // Nothing is left behind to carry into the next connection.
    ASSERT_EQ(net.join(1), Error::OK);
    ASSERT_TRUE(net.run_until([&] { return net.network(1).status() == Network::Status::CONNECTED; }));
    // The host and the guest itself. An entry left from the first connection would make it more.
    EXPECT_EQ(net.network(1).peers().size(), 2u);
}

// Reads the error in the coroutine, directly after the wait ends. Reading it after `run_until`
// would not show whether the reason was set before the waiter woke or later in the same step.
TEST(Handshake, RefusalReasonIsSetWhenTheWaitWakes) {
    struct Row {
        const char* name;
        const char* guest_version;
        bool host_playing;
        const char* reason;
        Dictionary placeholders;
    };
    const std::vector<Row> rows = {
        {"major version differs", "5.1", false, "VERSION_MISMATCH", {{"client", 5}, {"server", 4}}},
        {"host playing", "4.0", true, "SERVER_PLAYING", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Net_setup setup;
        setup.versions = {"4.0", row.guest_version};
        Net_harness net(2, setup);
        ASSERT_EQ(net.host(), Error::OK);
        if (row.host_playing) net.on(0, [&] { net.network(0).set_status(Network::Status::PLAYING); });
        ASSERT_EQ(net.join(1), Error::OK);
        Network& guest = net.network(1);
        std::optional<std::string> seen;
        auto wait = [](Network& network, std::optional<std::string>& error) -> Task<> {
            co_await network.connection_granted();
            error = network.error;
        };
        net.on(1, [&] { net.app(1).tree().root().start_task(wait(guest, seen)); });
        ASSERT_TRUE(net.run_until([&] { return seen.has_value(); }));
        const std::string expected = net.app(1).translations().tr(row.reason, row.placeholders);
        // `tr` must have found a text: if it gave back the key, comparing the error with it would
        // prove nothing about the translation.
        EXPECT_NE(expected, row.reason);
        EXPECT_EQ(*seen, expected);
        EXPECT_EQ(guest.status(), Network::Status::NOT_CONNECTED);
    }
}

// A place is taken by a completed handshake and not by a connection, so one peer too many can
// connect and is turned away only when it introduces itself.
TEST(Handshake, OnlyGuestsThroughTheirHandshakeTakePlaces) {
    Net_harness net(1);
    ASSERT_EQ(net.host(), Error::OK);
    // One more than there are places: every one connects, since none has a place yet.
    std::vector<Raw_peer*> raws;
    // Runs from id 2 to MAX_GUESTS + 2, which makes MAX_GUESTS + 1 peers. With 3 places that would
    // be ids 2 to 5, and `last_id` below would be 1 + 4 = 5.
    for (int id = 2; id < 2 + Transport::MAX_GUESTS + 1; ++id)
        raws.push_back(&net.add_raw_peer(id));
    ASSERT_TRUE(net.run_until([&] {
        return std::all_of(raws.begin(), raws.end(), [](Raw_peer* raw) { return raw_connected(*raw); });
    }));
    // Sent in the order of the ids, and the last one is expected to find the places taken.
    for (Raw_peer* raw : raws)
        raw->send("Server.init_peer", {Dictionary{{"version", 400}}});
    net.step(30);

    EXPECT_EQ(net.network(0).peers().size(), 1u + Transport::MAX_GUESTS);
    Raw_peer& last = *raws.back();
    const int last_id = 1 + static_cast<int>(raws.size());
    EXPECT_EQ(net.network(0).find_peer(last_id), nullptr);
    ASSERT_EQ(last.calls("Client.connection_refused").size(), 1u);
    // A full host gives no reason text, the same answer as for information it can't read.
    EXPECT_EQ(last.calls("Client.connection_refused")[0].args, (Array{"", Array{}}));
    EXPECT_FALSE(raw_connected(last));
    EXPECT_NE(net.output(0).find("No room left for peer " + std::to_string(last_id)), std::string::npos);
    // Stops before the last peer, which was refused. Each of the others was granted its place
    // exactly once.
    for (size_t i = 0; i + 1 < raws.size(); ++i)
        EXPECT_EQ(raws[i]->calls("Client.set_status").size(), 1u);
}
