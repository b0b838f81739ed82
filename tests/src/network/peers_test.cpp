/*
 * Runs whole sessions in one process to check how the peer table, the calls between machines and
 * the log behave when things go wrong. The first tests end or refuse connections and compare
 * tables, signals and log lines. The next ones send malformed or unauthorised calls, from a
 * Raw_peer or through the host's router, and expect a log line and unchanged state. The last ones
 * cover calls on registered objects, the timeline calls, the report of a failed check and the peer
 * shown in log lines. Effects on another machine show after some ticks, so the tests step or wait
 * before they look.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "network/net_harness.h"
#include "utils/utils.h"

namespace {

// Keeps the order of the table, so the comparisons below check the order of the peers as well as
// who is there.
std::vector<int> peer_ids(const Network& network) {
    std::vector<int> ids;
    for (const auto& peer : network.peers())
        ids.push_back(peer->id);
    return ids;
}

}  // namespace

TEST(Peers, LeavingPeerIsReportedWithItsRecordThenRemoved) {
    Net_harness net(3);
    ASSERT_TRUE(net.connect_all());
    std::vector<std::vector<int>> left(3);
    std::vector<int> changes(3, 0);
    // Connected after connect_all, so the changes made by the joins are not counted.
    for (size_t i = 0; i < 3; ++i) {
        net.network(i).peer_disconnected.connect_free([&, i](std::shared_ptr<Peer> peer) {
            // Still in the table while it is told.
            EXPECT_NE(net.network(i).find_peer(peer->id), nullptr);
            left[i].push_back(peer->id);
        });
        net.network(i).peers_changed.connect_free([&, i] { ++changes[i]; });
    }
    net.on(2, [&] { net.network(2).close_connection(); });
    // The leave has to travel over the link, so the other two learn of it some ticks later.
    ASSERT_TRUE(net.run_until([&] { return left[0].size() == 1 && left[1].size() == 1; }));
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(left[i], (std::vector<int>{3}));
        EXPECT_EQ(peer_ids(net.network(i)), (std::vector<int>{1, 2}));
        EXPECT_EQ(changes[i], 1);
        EXPECT_NE(net.output(i).find("Peer 3 disconnected"), std::string::npos);
        // Peer 3 is a guest; the warning belongs to the loss of peer 1, as
        // GuestThatLosesTheHostIsTold shows.
        EXPECT_EQ(net.output(i).find("WARNING: peer is server!"), std::string::npos);
    }
    EXPECT_EQ(net.network(2).status(), Network::Status::NOT_CONNECTED);
    EXPECT_TRUE(net.network(2).peers().empty());
}

TEST(Peers, LeavingPeerNotInTheTableChangesNothing) {
    Net_harness net(2);
    ASSERT_TRUE(net.connect_all());
    int left = 0;
    int changes = 0;
    net.network(0).peer_disconnected.connect_free([&](std::shared_ptr<Peer>) { ++left; });
    net.network(0).peers_changed.connect_free([&] { ++changes; });
    {
        // Connected, but never through the handshake.
        Raw_peer& raw = net.add_raw_peer(9);
        // The transport is connected, but Server.init_peer is never sent, so the host has no
        // record of peer 9.
        ASSERT_TRUE(net.run_until([&] { return raw.router.transport()->connected_peers().size() == 1; }));
        raw.router.close_transport();
    }
    // Waiting for the log line proves that the host has handled the leave. Without it the zero
    // counts below could simply mean that nothing had arrived yet.
    ASSERT_TRUE(
        net.run_until([&] { return net.output(0).find("Peer 9 disconnected") != std::string::npos; }));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(peer_ids(net.network(0)), (std::vector<int>{1, 2}));
}

TEST(Peers, GuestThatLosesTheHostIsTold) {
    Net_harness net(2);
    ASSERT_TRUE(net.connect_all());
    int lost = 0;
    net.network(1).server_disconnected.connect_free([&] { ++lost; });
    net.on(0, [&] { net.network(0).close_connection(); });
    ASSERT_TRUE(net.run_until([&] { return lost > 0; }));
    EXPECT_EQ(lost, 1);
    const std::string out = net.output(1);
    const size_t left = out.find("Peer 1 disconnected");
    const size_t warning = out.find("WARNING: peer is server!");
    const size_t lost_line = out.find("Server disconnected");
    // Checking this one position is enough. A failed find gives npos, the largest size_t, so if
    // either earlier line were missing, one of the two comparisons below would fail.
    ASSERT_NE(lost_line, std::string::npos);
    EXPECT_LT(left, warning);
    EXPECT_LT(warning, lost_line);
    EXPECT_EQ(net.network(1).find_peer(1), nullptr);
    EXPECT_FALSE(net.network(1).heartbeat_running());
}

TEST(Peers, FailedJoinClosesWhatItOpened) {
    Net_harness net(2);  // nobody hosts
    // The join starts without an error although there is no host; the failure comes later, while
    // stepping. That is why the status is CONNECTING first and the address and port are filled in
    // until then.
    ASSERT_EQ(net.join(1), Error::OK);
    Network& guest = net.network(1);
    EXPECT_EQ(guest.status(), Network::Status::CONNECTING);
    EXPECT_EQ(net.app(1).config().platform->port, 27000);
    ASSERT_TRUE(net.run_until([&] { return guest.status() == Network::Status::NOT_CONNECTED; }));
    // The guest has to drop its transport as well as its status, and the platform's address and
    // port go back to empty and 0.
    EXPECT_EQ(guest.transport(), nullptr);
    EXPECT_EQ(net.app(1).config().platform->address, "");
    EXPECT_EQ(net.app(1).config().platform->port, 0);
    EXPECT_NE(net.output(1).find("Connection failed"), std::string::npos);
}

TEST(Peers, StartThatThePlatformRefusesInstallsNothing) {
    Net_harness net(2);
    ASSERT_EQ(net.host(), Error::OK);
    // The link has a host already, as a port would be taken.
    EXPECT_EQ(net.on(1,
                     [&] {
                         // The factory passes on the link's error, which init_server returns and
                         // the platform also keeps. The status, transport and peers must stay as
                         // they were before the attempt.
                         return net.network(1).init_server(Dictionary{{"port", 27000}});
                     }),
              Error::ERR_ALREADY_IN_USE);
    EXPECT_EQ(net.network(1).status(), Network::Status::NOT_CONNECTED);
    EXPECT_EQ(net.network(1).transport(), nullptr);
    EXPECT_TRUE(net.network(1).peers().empty());
    EXPECT_EQ(net.app(1).config().platform->error, Error::ERR_ALREADY_IN_USE);
}

// ---- Forged and malformed calls ----

namespace {

// Takes the place of a timeline and writes each call down as a line of text, so a test can compare
// order and arguments in one go. The sender comes first in the texts of calls made by guests.
struct Timeline_record : Timeline_link {
    std::vector<std::string> calls;
    std::vector<Array> timestamps;
    void push_client_events(int sender, int host_timestamp, int offset, const Array& timestamp) override {
        calls.push_back("events " + std::to_string(sender) + " " + std::to_string(host_timestamp) + " " +
                        std::to_string(offset));
        timestamps.push_back(timestamp);
    }
    void add_concurrent_access(int sender, const Array& access_id, int host_timestamp, int offset) override {
        calls.push_back("access " + std::to_string(sender) + " " + Variant(access_id).to_text() + " " +
                        std::to_string(host_timestamp) + " " + std::to_string(offset));
    }
    // Notes the length of the list and not its contents, so a test on snapshots sees how many were
    // passed on.
    void push_server_snapshots(int newest, int guest, const Array& list) override {
        calls.push_back("snapshots " + std::to_string(newest) + " " + std::to_string(guest) + " " +
                        std::to_string(list.size()));
    }
    void solve_concurrent_access(const Array& access_id, bool granted) override {
        calls.push_back("solve " + Variant(access_id).to_text() + " " + (granted ? "yes" : "no"));
    }
    void init_client() override { calls.push_back("init"); }
};

// Has the form the checks accept; the tests also send Array{1, 2} and Array{1} in its place, and
// those are dropped.
const Array TIMESTAMP{1, 250, Dictionary{}, Array{}, Dictionary{}};

// A hand-made guest that has shaken hands with the host, so that its calls are heard.
Raw_peer& greeted_raw_peer(Net_harness& net, int id) {
    // The transport must be connected before the greeting is sent, and the ten ticks let it reach
    // the host and be handled. An EXPECT does not stop the test, so callers check for themselves
    // that the host has a record of the peer.
    Raw_peer& raw = net.add_raw_peer(id);
    EXPECT_TRUE(net.run_until([&] { return !raw.router.transport()->connected_peers().empty(); }));
    raw.send("Server.init_peer", {Dictionary{{"version", 400}}});
    net.step(10);
    return raw;
}

}  // namespace

TEST(Forged_calls, AreIgnoredAndTheHostCarriesOn) {
    struct Row {
        const char* name;
        Array call;  // [name, args...]; empty for garbage bytes
        const char* log;
    };
    // A value that claims to be small but inflates past the limit, and one that lies about its size.
    Variant bomb = Utils::compress(Variant(std::string(Utils::NETWORK_VALUE_LIMIT + 100, 'x')));
    // The first element of a compressed value is its claimed size. Overwriting it leaves the data
    // intact but makes claim and content disagree.
    Variant liar = Utils::compress(Variant(TIMESTAMP));
    liar.array_ptr()->at(0) = 3;
    const std::string long_name(Network::MAX_NAME_BYTES + 1, 'n');
    // Several rows sit just past a limit whose near side is accepted further down: mode 7 here
    // against 6 there, and a name of MAX_NAME_BYTES + 1 against one of exactly MAX_NAME_BYTES. An
    // id of 1 << 40 fits the wire's 64 bits but not an int.
    const std::vector<Row> rows = {
        {"a guest making a host call", {"Client.set_status", 4}, "only the host makes it"},
        {"a guest starting the game", {"Client.start_game", 5, ""}, "only the host makes it"},
        {"garbage bytes", {}, "does not decode"},
        {"unknown call", {"Server.format_disk"}, "unknown call"},
        {"status out of range", {"Server.update_peer_status", 9}, "with status 9"},
        {"status of the wrong type",
         {"Server.update_peer_status", "READY"},
         "Ignored call Server.update_peer_status"},
        {"too many arguments",
         {"Server.update_peer_status", 1, Variant(), Dictionary{}, 4},
         "arguments for at most"},
        {"name over the cap", {"Server.update_peer", long_name, Array{}, 0}, "over its size limit"},
        {"mode out of range", {"Server.update_peer", "Ann", Array{}, 7}, "bad mode"},
        {"skin of the wrong type", {"Server.update_peer", "Ann", 5, 0}, "Ignored call Server.update_peer"},
        {"id past int",
         {"Server.push_concurrent_access", Array{"card"}, int64_t{1} << 40, 0},
         "does not fit"},
        {"inflating timestamp", {"Server.sync_client_events", 0, 0, bomb}, "does not decompress"},
        {"lying compressed value", {"Server.sync_client_events", 0, 0, liar}, "does not decompress"},
        {"timestamp of the wrong form",
         {"Server.sync_client_events", 0, 0, Utils::compress(Array{1, 2})},
         "wrong form"},
    };
    Timeline_record timeline;
    Net_harness net(1);
    ASSERT_EQ(net.host(), Error::OK);
    net.network(0).set_timeline_link(&timeline);
    Raw_peer& raw = greeted_raw_peer(net, 4);
    ASSERT_NE(net.network(0).find_peer(4), nullptr);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The output keeps growing over the rows, and two of them expect the same text, "does not
        // decompress". Searching from this position stops an earlier row's line from satisfying a
        // later one.
        const size_t before = net.output(0).size();
        if (row.call.empty()) {
            raw.send_bytes({0xff, 0x00, 0x13, 0x37});
        } else {
            // Splits the name off because send puts it back in front of the arguments.
            raw.send(row.call[0].as_text(), Array(row.call.begin() + 1, row.call.end()));
        }
        net.step(5);
        EXPECT_NE(net.output(0).find(row.log, before), std::string::npos) << net.output(0).substr(before);
        EXPECT_EQ(net.network(0).status(), Network::Status::CONNECTED);
        // Peer 4 has to look untouched after each row. Two rows pair the good name "Ann" with a
        // bad mode or a bad skin, so the empty name shows that a call is refused whole and not
        // applied up to the bad argument.
        EXPECT_EQ(net.network(0).find_peer(4)->status, Peer::Status::NOT_READY);
        EXPECT_EQ(net.network(0).find_peer(4)->pimlet_name, "");
    }
    EXPECT_TRUE(timeline.calls.empty());
    // The host must not have acted on the guest's start call by sending one out itself.
    EXPECT_TRUE(raw.calls("Client.start_game").empty());

    // Well-formed calls still work, and reach the timeline decompressed.
    raw.send("Server.update_peer", {std::string(Network::MAX_NAME_BYTES, 'a'), Array{}, 6});
    raw.send("Server.sync_client_events", {12, -30, Utils::compress(TIMESTAMP)});
    raw.send("Server.push_concurrent_access", {Array{"wobbloid", 3}, 12, 5});
    net.step(5);
    EXPECT_EQ(net.network(0).find_peer(4)->pimlet_name, std::string(Network::MAX_NAME_BYTES, 'a'));
    EXPECT_EQ(net.network(0).find_peer(4)->game_mode, 6);
    // The 4 is not among the arguments sent: it is the id of the connection the call came in on.
    EXPECT_EQ(timeline.calls,
              (std::vector<std::string>{"events 4 12 -30", "access 4 [\"wobbloid\", 3] 12 5"}));
    EXPECT_EQ(timeline.timestamps, (std::vector<Array>{TIMESTAMP}));
    net.network(0).set_timeline_link(nullptr);
}

TEST(Forged_calls, SkinsAreRepairedBeforeTheHostPassesThemOn) {
    struct Row {
        const char* name;
        Array skin;
        Array relayed;
    };
    const Array fine{3, 1, 2, 9, 1, 0, 0.5, 0.25, 1.0, 0.0, 0.75, Array{100, 200, 300, 400}};
    // A skin that is too short is replaced by zeros as a whole, while a long enough one is mended
    // value by value: hair 25 and the NaN become 0, the attribute 1 << 40 becomes 1000, and the
    // other values stay.
    const std::vector<Row> rows = {
        {"too short", {1, 2, 3}, {0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {"hair past its table, NaN tint, huge attribute",
         {25, 1, 2, 9, 1, 0, std::nan(""), 0.25, 1.0, 0.0, 0.75, Array{100, 200, 300, int64_t{1} << 40}},
         {0, 1, 2, 9, 1, 0, 0.0, 0.25, 1.0, 0.0, 0.75, Array{100, 200, 300, 1000}}},
        {"a fine skin", fine, fine},
    };
    Net_harness net(1);
    ASSERT_EQ(net.host(), Error::OK);
    Raw_peer& raw = greeted_raw_peer(net, 4);
    ASSERT_NE(net.network(0).find_peer(4), nullptr);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = net.output(0).size();
        // Forgets the calls of the row before, so that exactly one relayed update is expected
        // below. The host sends it back to the peer that made it, too.
        raw.received.clear();
        raw.send("Server.update_peer", {"Ann", row.skin, 0});
        net.step(5);
        const std::vector<Raw_peer::Call> relayed = raw.calls("Client.update_peer");
        ASSERT_EQ(relayed.size(), 1u);
        // The arguments are the peer's id, its name, its skin and its mode, so the skin is at
        // index 2.
        EXPECT_EQ(relayed[0].args[2], Variant(row.relayed));
        Pimlet_skin expected;
        expected.from_array(row.relayed);
        EXPECT_EQ(net.network(0).find_peer(4)->skin, expected);
        EXPECT_EQ(net.network(0).find_peer(4)->pimlet_name, "Ann");
        // The fine skin has to pass without a log line. NaN is unequal to everything, itself
        // included, so that row counts as repaired in any case.
        const bool repaired = row.skin != row.relayed;
        EXPECT_EQ(net.output(0).find("Skin from peer 4", before) != std::string::npos, repaired);
    }
}

TEST(Forged_calls, PeerWithoutHandshakeMayOnlyGreetAndPing) {
    Net_harness net(1);
    ASSERT_EQ(net.host(), Error::OK);
    Raw_peer& raw = net.add_raw_peer(6);
    ASSERT_TRUE(net.run_until([&] { return !raw.router.transport()->connected_peers().empty(); }));
    raw.send("Server.update_peer", {"Eve", Array{}, 0});
    raw.send("Server.update_peer_status", {1});
    // The ping is answered even for a peer with no record, and the answer carries the same value,
    // 77, back.
    raw.send("Server.ping", {int64_t{77}}, Channel::UNRELIABLE);
    net.step(10);
    EXPECT_NE(net.output(0).find("not admitted"), std::string::npos);
    EXPECT_EQ(net.network(0).find_peer(6), nullptr);
    ASSERT_EQ(raw.calls("Client.pong").size(), 1u);
    EXPECT_EQ(raw.calls("Client.pong")[0].args, (Array{int64_t{77}}));
}

TEST(Forged_calls, HostCallsAboutUnknownPeersOrOutOfRangeAreIgnoredByGuests) {
    Net_harness net(2);
    ASSERT_TRUE(net.connect_all());
    Network& guest = net.network(1);
    // Some calls go through the router by name, because the typed methods of Client take a
    // Peer::Status and give no natural way to send a number such as 8 or 17.
    net.on(0, [&] {
        net.client(0).update_peer(42, "Ghost", {}, 0);
        net.client(0).update_peer_status(42, Peer::Status::READY);
        // Peer 2 is in the guest's table, so the status 8 is the one reason left to refuse this
        // call.
        net.network(0).rpc().call("Client.update_peer_status", 0, {2, 8, Dictionary{}});
        net.network(0).rpc().call("Client.set_status", 2, {17});
        net.network(0).rpc().call("Client.add_peer", 2, {5, "Bad", Array{}, 4});
        net.network(0).rpc().call("Client.emit", 2, {""});
    });
    net.step(10);
    EXPECT_EQ(guest.find_peer(42), nullptr);
    EXPECT_EQ(guest.find_peer(5), nullptr);
    EXPECT_EQ(guest.find_peer(2)->status, Peer::Status::NOT_READY);
    EXPECT_EQ(guest.status(), Network::Status::CONNECTED);
    EXPECT_TRUE(guest.remote_signals.is_empty());
    EXPECT_NE(net.output(1).find("Ignored Client.update_peer for peer 42, which is not in the table"),
              std::string::npos);
    EXPECT_NE(net.output(1).find("Ignored Client.set_status with status 17"), std::string::npos);

    net.on(0, [&] { net.network(0).rpc().call("Client.connection_refused", 2, {"not a key", Array{}}); });
    net.step(10);
    // A refusal, even a garbled one, still ends the connection, without a text to show.
    EXPECT_EQ(guest.status(), Network::Status::NOT_CONNECTED);
    EXPECT_EQ(guest.error, "");
}

TEST(Forged_calls, TextsFromPeersReachTheLogCleanedAndBounded) {
    Net_harness net(2);
    ASSERT_TRUE(net.connect_all());
    Raw_peer& raw = greeted_raw_peer(net, 4);
    ASSERT_NE(net.network(0).find_peer(4), nullptr);

    // A forged line, a terminal escape, a C1 control (valid UTF-8, so quoting lets it through) and a
    // flood.
    const std::string forged = "m\n[t=0]: FORGED\x1b[2J\xC2\x9B";
    const std::string flood = forged + std::string(20000, 'z');
    const size_t host_before = net.output(0).size();
    const size_t guest_before = net.output(1).size();
    raw.send(flood, {});                        // an unknown call
    net.network(0).set_timeline_link(nullptr);  // no timeline takes it
    raw.send("Server.push_concurrent_access", {Array{flood, forged}, 1, 0});
    net.on(0, [&] { net.client(0).call_function(1, forged, 1); });  // nothing registered
    net.step(10);

    const std::string host_log = net.output(0).substr(host_before);
    const std::string guest_log = net.output(1).substr(guest_before);
    // The newline and the escape byte are gone, but the printable "[2J" that followed the escape
    // stays as ordinary text.
    EXPECT_NE(host_log.find("unknown call \"m[t=0]: FORGED[2J"), std::string::npos) << host_log;
    EXPECT_NE(host_log.find("No timeline for the access [\"m"), std::string::npos) << host_log;
    EXPECT_NE(guest_log.find("Ignored call of m[t=0]: FORGED[2J on object 1"), std::string::npos)
        << guest_log;
    for (const std::string& log : {host_log, guest_log}) {
        EXPECT_EQ(log.find("\n[t=0]: FORGED"), std::string::npos);
        EXPECT_EQ(log.find('\x1b'), std::string::npos);
        EXPECT_EQ(log.find("\xC2\x9B"), std::string::npos);
        // Measures every line up to its newline. The flood alone is over 20000 bytes, so a text
        // logged in full would break the bound of 1100.
        size_t start = 0;
        for (size_t end = log.find('\n'); end != std::string::npos;
             start = end + 1, end = log.find('\n', start))
            EXPECT_LE(end - start, 1100u) << log.substr(start, 80);
    }
}

// ---- Calls by method name ----

namespace {

// Has two methods of the same signature and lists one of them. When a call of secret is refused,
// the missing entry in the table is therefore the reason, not the arguments.
struct Counter : Synced_object {
    std::vector<Variant> added;
    int secrets = 0;
    std::string full_id() const override { return "Counter[" + std::to_string(id) + "]"; }
    const Call_table& callable() const override {
        // Built on first use and shared by all Counters, which works because it holds the method
        // and not an object.
        static const Call_table table = {callable_method("add", &Counter::add)};
        return table;
    }
    void add(const Variant& value) { added.push_back(value); }
    void secret(const Variant&) { ++secrets; }
};

}  // namespace

TEST(Call_function, RunsOnlyListedMethodsOfRegisteredObjectsOnTheGuests) {
    Net_harness net(2);
    ASSERT_TRUE(net.connect_all());
    // Sized once and never grown: the counters are registered by reference, and a reallocation
    // would move them.
    std::vector<Counter> counters(2);
    std::vector<Counter> spares(3);
    std::vector<int> called(2, 0);
    auto doomed = std::make_unique<Counter>();
    // Ids follow the order of registration, so both machines must register in the same order for
    // an id to mean the same slot on each. init_objects comes first and gives the Network itself
    // id 0.
    for (size_t i = 0; i < 2; ++i) {
        net.on(i, [&] {
            net.network(i).init_objects();
            net.network(i).register_object(counters[i]);  // 1
            // The host keeps a live object in slot 2 while the guest's is destroyed before the
            // calls, so it is the guest that has to notice.
            Counter& extra = i == 1 ? *doomed : spares[2];
            net.network(i).register_object(extra);      // 2
            net.network(i).register_object(spares[i]);  // 3, unregistered below
            net.network(i).unregister_object(3);
        });
        net.client(i).function_called.connect_free([&, i] { ++called[i]; });
    }
    doomed.reset();
    net.on(0, [&] {
        net.client(0).call_function(1, "add", 5);
        // A call without an argument still runs add, with an empty Variant, which is the second
        // value expected below.
        net.client(0).call_function(1, "add");
        net.client(0).call_function(1, "secret", 1);
        net.client(0).call_function(0, "add", 1);  // Network lists nothing
        net.client(0).call_function(2, "add", 1);  // died
        net.client(0).call_function(3, "add", 1);  // emptied slot
        net.client(0).call_function(99, "add", 1);
        net.client(0).call_function(-1, "add", 1);
    });
    net.step(10);
    EXPECT_EQ(counters[1].added, (std::vector<Variant>{5, Variant()}));
    EXPECT_EQ(counters[1].secrets, 0);
    // Counts the two calls that ran; the six refused ones do not raise the signal.
    EXPECT_EQ(called[1], 2);
    // Not run on the caller.
    EXPECT_TRUE(counters[0].added.empty());
    EXPECT_EQ(called[0], 0);
    EXPECT_NE(net.output(1).find("Ignored call of secret on Counter[1], which does not list it"),
              std::string::npos);
    EXPECT_NE(net.output(1).find("on object 99, which is not registered"), std::string::npos);
    EXPECT_NE(net.output(1).find("on object 2, which is not registered"), std::string::npos);
}

TEST(Timeline_calls, HostCallsReachTheGuestTimelineChecked) {
    Net_harness net(2);
    ASSERT_TRUE(net.connect_all());
    Timeline_record host_timeline;
    Timeline_record guest_timeline;
    net.network(0).set_timeline_link(&host_timeline);
    net.network(1).set_timeline_link(&guest_timeline);
    // One timestamp in a list, with the claimed size overwritten, so that it fails on
    // decompression and not on its form.
    Variant liar = Utils::compress(Variant(Array{TIMESTAMP}));
    liar.array_ptr()->at(0) = 1;
    net.on(0, [&] {
        net.client(0).init_timeline();
        net.client(0).sync_server_snapshots(2, 30, 7, Utils::compress(Array{TIMESTAMP, TIMESTAMP}));
        net.client(0).sync_server_snapshots(2, 31, 8, liar);
        // The first entry is good and the second is not; the whole list is dropped, so no
        // "snapshots 32" is recorded.
        net.client(0).sync_server_snapshots(2, 32, 9, Utils::compress(Array{TIMESTAMP, Array{1}}));
        net.client(0).solve_concurrent_access(2, Array{"wobbloid", 1}, true);
    });
    net.step(10);
    EXPECT_EQ(guest_timeline.calls,
              (std::vector<std::string>{"init", "snapshots 30 7 2", "solve [\"wobbloid\", 1] yes"}));
    // The host's own timeline is not called: these calls run on the guest and not on the caller.
    EXPECT_TRUE(host_timeline.calls.empty());
    // The timelines are declared after the harness and so are destroyed before it. Unhooking them
    // keeps the networks from holding pointers to dead objects while the harness shuts down.
    net.network(0).set_timeline_link(nullptr);
    net.network(1).set_timeline_link(nullptr);
}

// ---- The failure report and the log probe ----

TEST(Remote_report, FailedCheckIsShownOnEveryOtherPeer) {
    // With halt left empty each Test_app records the halt, so the session keeps stepping after the
    // guest's failed check and the host's can follow.
    Net_setup setup;
    setup.release = false;
    Net_harness net(3, setup);
    ASSERT_TRUE(net.connect_all());
    net.on(1, [&] { net.app(1).debug().check(false, "guest broke"); });
    net.step(10);
    net.on(0, [&] { net.app(0).debug().check(false, "host broke"); });
    net.step(10);
    const std::string guest_line = "REMOTE ASSERTION FAILED: guest broke";
    const std::string host_line = "REMOTE ASSERTION FAILED: host broke";
    EXPECT_NE(net.output(0).find(guest_line), std::string::npos);
    EXPECT_NE(net.output(2).find(guest_line), std::string::npos);
    // The machine where the check failed must not get its own report back as a remote one.
    EXPECT_EQ(net.output(1).find(guest_line), std::string::npos);
    EXPECT_NE(net.output(1).find(host_line), std::string::npos);
    EXPECT_NE(net.output(2).find(host_line), std::string::npos);
    EXPECT_EQ(net.output(0).find(host_line), std::string::npos);
}

TEST(Debug_probe, LogLinesKnowThePeerOnceConnected) {
    Net_setup setup;
    setup.release = false;
    Net_harness net(2, setup);
    // Printed before there is a connection, so this line carries "[Disconnected peer]", while the
    // one after connect_all carries the peer's number and time.
    net.on(1, [&] { net.app(1).debug().print("before"); });
    ASSERT_TRUE(net.connect_all());
    net.on(1, [&] { net.app(1).debug().print("after"); });
    const Debug_probe& probe = net.app(1).debug().probe();
    EXPECT_TRUE(probe.is_connected());
    EXPECT_EQ(probe.peer_number(), 2);
    EXPECT_EQ(probe.timeline_time(), static_cast<int64_t>(net.app(1).clock().msec()));
    net.on(1, [&] { net.network(1).init_objects(); });
    // init_objects registers the Network as object 0 and nothing else, so id 1 is past the end and
    // is described as "?".
    EXPECT_EQ(probe.object_count(), 1);
    EXPECT_EQ(probe.describe_object(0), "Network");
    EXPECT_EQ(probe.describe_object(1), "?");
    const std::string out = net.output(1);
    EXPECT_NE(out.find("[Disconnected peer]"), std::string::npos);
    EXPECT_NE(out.find("[Peer=2, t="), std::string::npos);
}
