/*
 * Joins several Rpc_router objects in one process through a simulated link and checks which calls
 * run where, and who the handler is told sent them. Handlers append to a shared list and dropped
 * packets add a line to the receiver's own log, so a test compares those two records. Nothing
 * crosses the link by itself: it has to be stepped and the routers then polled, while a call's
 * local run happens inside call(). The last tests use bare routers on a link to check signals,
 * places for guests, and handlers that tear down their own router.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/memory_link.h"
#include "engine/net/offline_transport.h"
#include "engine/net/rpc_router.h"

namespace {

// One handler run: where it ran, which call, and the caller's id as the router reported it.
// Machines share one list, so the order of entries from different machines follows the order of
// polling.
struct Seen {
    int machine;
    std::string call;
    int sender;
    Array args;
};

// The four fields are who may call, whether the caller also runs it when it is among the targets,
// the channel it must arrive on, and whether it is accepted from a peer not yet admitted.
const Rpc_mode HOST_CALL{Rpc_caller::HOST_ONLY, false, Channel::RELIABLE, false};
const Rpc_mode HOST_CALL_LOCAL{Rpc_caller::HOST_ONLY, true, Channel::RELIABLE, false};
const Rpc_mode SERVER_CALL{Rpc_caller::ANY_PEER, true, Channel::RELIABLE, false};
const Rpc_mode GREETING{Rpc_caller::ANY_PEER, true, Channel::RELIABLE, true};
const Rpc_mode FAST{Rpc_caller::ANY_PEER, true, Channel::UNRELIABLE, false};

// One machine: a router with the same calls declared as on every other machine.
struct Machine {
    int id;
    Rpc_router router;
    std::vector<std::string> logs;

    Machine(int id_, std::unique_ptr<Transport> transport, std::vector<Seen>& seen)
        : id(id_), router(std::move(transport)) {
        // The log hook and the handlers below capture this, so a Machine must stay at one address
        // for as long as its router lives. Game keeps each one behind a unique_ptr, so growing the
        // vector moves pointers and not machines.
        router.log = [this](const std::string& line) { logs.push_back(line); };
        for (auto [name, mode] :
             {std::pair{"host_call", HOST_CALL}, std::pair{"host_call_local", HOST_CALL_LOCAL},
              std::pair{"server_call", SERVER_CALL}, std::pair{"hello", GREETING}, std::pair{"fast", FAST}}) {
            // The handler keeps its own copy of the name, because this string ends with the loop
            // pass and packets arrive much later. The list is held by reference and must outlive
            // the router.
            std::string call = name;
            EXPECT_TRUE(router.declare(call, mode, [this, call, &seen](int sender, const Array& args) {
                seen.push_back({id, call, sender, args});
            }));
        }
    }
};

// Id 1 is the host and the constructor's ids are the guests. Members are destroyed in reverse
// order, so the machines go before the list their handlers refer to and before the link.
struct Game {
    Memory_link link{11, Memory_link_settings{5, 0, 0, 1000}};
    std::vector<Seen> seen;
    std::vector<std::unique_ptr<Machine>> machines;

    explicit Game(std::vector<int> guests) {
        machines.push_back(std::make_unique<Machine>(1, link.host().take(), seen));
        for (int id : guests)
            machines.push_back(std::make_unique<Machine>(id, link.join(id), seen));
        // Lets the connections come up, so a test starts with guests that are connected but not
        // admitted. Admission is a separate step that each test takes when it needs it.
        settle();
    }
    Machine& at(int id) {
        for (auto& m : machines)
            if (m->id == id) return *m;
        // Marks the test failed without stopping it; the host is returned merely because a
        // reference has to refer to something.
        ADD_FAILURE() << "no machine " << id;
        return *machines[0];
    }
    void settle() {
        // Ten rounds of 10 advance the link by 100 in total. Polling follows each step, so a
        // message sent from a handler in round 1 is carried by a later step and can still arrive
        // before this returns.
        for (int i = 0; i < 10; ++i) {
            link.step(10);
            for (auto& m : machines)
                m->router.poll();
        }
    }
};

Byte_array wire(const Array& call) {
    // A call travels as one encoded array with the name first and the arguments after it:
    // {"server_call", 5} is server_call with the single argument 5.
    return encode_binary(Variant(call));
}

Array nested(int depth) {
    Variant v = 1;
    // Each pass wraps the value in one more array: nested(0) is {"server_call", 1} and nested(2)
    // is {"server_call", {{1}}}. The name stays valid, so depth is the one thing odd about the
    // packet.
    for (int i = 0; i < depth; ++i)
        v = Array{v};
    return Array{"server_call", v};
}

}  // namespace

// Each forged or odd packet either runs its call once or is dropped with one log line.
TEST(Rpc_router, checks_every_call_it_receives) {
    Byte_array truncated = wire({"server_call", "some argument text"});
    // Starts from a valid packet and cuts its tail, so the text inside announces more bytes than
    // are left.
    truncated.resize(truncated.size() - 3);
    Byte_array trailing = wire({"server_call"});
    // The message before this byte is complete and would run by itself; the decoder has to refuse
    // it for what follows.
    trailing.push_back(0);
    struct Case {
        const char* what;
        int from;
        int to;
        // Whether the receiver admits the sender before the packet goes out. It is false for
        // packets from the host, whose calls a guest accepts without admitting it.
        bool admitted;
        Channel channel;
        Byte_array packet;
        const char* log;  // nullptr: the call runs
    };
    const std::vector<Case> cases = {
        {"admitted guest's call to the host", 2, 1, true, Channel::RELIABLE, wire({"server_call", 5}),
         nullptr},
        {"host's call on a guest", 1, 2, false, Channel::RELIABLE, wire({"host_call", 7}), nullptr},
        {"guest making a host-only call", 2, 1, true, Channel::RELIABLE, wire({"host_call"}),
         "only the host"},
        {"any-peer call reaching a guest", 1, 2, false, Channel::RELIABLE, wire({"server_call"}),
         "this is a guest"},
        {"call from a peer not admitted", 2, 1, false, Channel::RELIABLE, wire({"server_call"}),
         "not admitted"},
        {"greeting before admission", 2, 1, false, Channel::RELIABLE, wire({"hello", Dictionary{}}), nullptr},
        {"unreliable call before admission", 2, 1, false, Channel::UNRELIABLE, wire({"fast"}),
         "not admitted"},
        {"unknown name", 2, 1, true, Channel::RELIABLE, wire({"no_such_call"}), "unknown call"},
        {"reliable call sent unreliably", 2, 1, true, Channel::UNRELIABLE, wire({"server_call"}),
         "wrong channel"},
        {"garbage bytes", 2, 1, true, Channel::RELIABLE, {0xff, 0x00, 0x13}, "does not decode"},
        {"empty packet", 2, 1, true, Channel::RELIABLE, {}, "does not decode"},
        {"truncated packet", 2, 1, true, Channel::RELIABLE, truncated, "does not decode"},
        {"trailing bytes", 2, 1, true, Channel::RELIABLE, trailing, "does not decode"},
        {"huge array count",
         2,
         1,
         true,
         Channel::RELIABLE,
         {BINARY_FORM_VERSION, 9, 0xff, 0xff, 0xff, 0xff, 0x0f, 0},
         "does not decode"},
        {"huge text length",
         2,
         1,
         true,
         Channel::RELIABLE,
         {BINARY_FORM_VERSION, 17, 5, 0xf0, 0xff, 0xff, 0xff, 0x0f, 'a'},
         "does not decode"},
        {"nested too deep", 2, 1, true, Channel::RELIABLE, wire(nested(40)), "does not decode"},
        {"not an array", 2, 1, true, Channel::RELIABLE, encode_binary(Variant(42)), "not a call"},
        {"empty array", 2, 1, true, Channel::RELIABLE, wire({}), "not a call"},
        {"name not text", 2, 1, true, Channel::RELIABLE, wire({7, 1}), "not a call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game for each case, so the list and the logs hold nothing but what this packet
        // caused.
        Game game({2});
        Machine& sender = game.at(c.from);
        Machine& receiver = game.at(c.to);
        if (c.admitted) receiver.router.set_admitted(c.from, true);
        // Goes straight to the transport and past the sending router, whose own checks would
        // refuse some of these calls before they left. That way the receiver's checks are what is
        // tested.
        ASSERT_TRUE(sender.router.transport()->send(c.to, c.channel, c.packet));
        game.settle();
        if (c.log) {
            EXPECT_TRUE(game.seen.empty());
            // Has to be an ASSERT: the next line reads element 0.
            ASSERT_EQ(receiver.logs.size(), 1u);
            EXPECT_NE(receiver.logs[0].find(c.log), std::string::npos) << receiver.logs[0];
        } else {
            // The streamed logs[0] is evaluated only when the expectation fails, which is when
            // there is a line to read.
            EXPECT_TRUE(receiver.logs.empty()) << receiver.logs[0];
            ASSERT_EQ(game.seen.size(), 1u);
            EXPECT_EQ(game.seen[0].machine, c.to);
            EXPECT_EQ(game.seen[0].sender, c.from);
            // The expected arguments are the packet's own array without the name: {"server_call",
            // 5} leaves {5}.
            Array args = decode_binary(c.packet).value().as_array();
            args.erase(args.begin());
            EXPECT_EQ(game.seen[0].args, args);
        }
    }
}

TEST(Rpc_router, admission_is_forgotten_when_a_peer_leaves) {
    Game game({2});
    game.at(1).router.set_admitted(2, true);
    // Guest 2 is the last machine, so this destroys its router. The settle that follows lets the
    // host notice the departure before the id is used again; joining at once would not test a peer
    // that had left.
    game.machines.pop_back();  // guest 2 closes
    game.settle();
    game.machines.push_back(std::make_unique<Machine>(2, game.link.join(2), game.seen));
    game.settle();
    // The call succeeds at the guest, which cannot tell that the host will drop it. The refusal
    // shows up in the host's log alone.
    ASSERT_TRUE(game.at(2).router.call("server_call", 1));
    game.settle();
    EXPECT_TRUE(game.seen.empty()) << "a newcomer reusing an id must do its own handshake";
    ASSERT_EQ(game.at(1).logs.size(), 1u);
    EXPECT_NE(game.at(1).logs[0].find("not admitted"), std::string::npos);
}

TEST(Rpc_router, calls_refused_at_the_caller) {
    Game game({2});
    Rpc_router& guest = game.at(2).router;
    Rpc_router& host = game.at(1).router;
    struct Case {
        const char* what;
        Rpc_router* router;
        const char* call;
        int target;
        Array args;
        Error expected;
    };
    // Most of these use host_call_local on purpose: it would also run on the caller, so a local
    // run before the checks would leave an entry in seen. Target 0 means all machines, and the
    // byte array by itself fills a whole packet, so the name and encoding push it over the limit.
    const std::vector<Case> cases = {
        {"guest making a host-only call", &guest, "host_call_local", 1, {}, Error::ERR_INVALID_PARAMETER},
        {"unknown name", &host, "nope", 0, {}, Error::ERR_DOES_NOT_EXIST},
        {"negative target", &host, "host_call_local", -1, {}, Error::ERR_INVALID_PARAMETER},
        {"too large for one packet",
         &host,
         "host_call_local",
         0,
         {Byte_array(Transport::MAX_PACKET_SIZE, 1)},
         Error::ERR_INVALID_PARAMETER},
        {"a peer that is not there", &host, "host_call_local", 5, {}, Error::ERR_DOES_NOT_EXIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.router->call(c.call, c.target, c.args).error, c.expected);
    }
    game.settle();
    EXPECT_TRUE(game.seen.empty()) << "a refused call runs nowhere, not even locally";
    // A router without a transport still takes declarations, but a call fails even when it is
    // aimed at id 1 and could run locally.
    Rpc_router bare;
    ASSERT_TRUE(bare.declare("x", HOST_CALL_LOCAL, [](int, const Array&) {}));
    EXPECT_EQ(bare.call("x", 1).error, Error::ERR_UNAVAILABLE);
    // The name alone decides: a second declaration is refused although its mode differs from the
    // first.
    EXPECT_EQ(bare.declare("x", HOST_CALL, [](int, const Array&) {}).error, Error::ERR_ALREADY_EXISTS);
    EXPECT_EQ(bare.declare("", HOST_CALL, [](int, const Array&) {}).error, Error::ERR_INVALID_PARAMETER);
    EXPECT_EQ(bare.declare(std::string(65, 'a'), HOST_CALL, [](int, const Array&) {}).error,
              Error::ERR_INVALID_PARAMETER);
}

TEST(Rpc_router, local_calls_on_the_offline_transport_run_inside_the_caller) {
    struct Case {
        const char* what;
        Rpc_mode mode;
        int target;
        bool runs;
        Error status;
    };
    // The offline machine acts as host with id 1. A call without the local run still returns OK
    // when aimed at 1 or at all, though no handler runs; a target of 2 is an error because no such
    // peer can be there.
    const std::vector<Case> cases = {
        {"call_local to the host", HOST_CALL_LOCAL, 1, true, Error::OK},
        {"call_local to all", HOST_CALL_LOCAL, 0, true, Error::OK},
        {"any-peer call to the host", SERVER_CALL, 1, true, Error::OK},
        {"not call_local, to the host", HOST_CALL, 1, false, Error::OK},
        {"not call_local, to all", HOST_CALL, 0, false, Error::OK},
        {"to a peer that cannot exist", HOST_CALL_LOCAL, 2, false, Error::ERR_DOES_NOT_EXIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rpc_router router(std::make_unique<Offline_transport>());
        std::vector<std::pair<int, Array>> runs;
        ASSERT_TRUE(router.declare("c", c.mode, [&](int sender, const Array& args) {
            runs.push_back({sender, args});
        }));
        // A dictionary and a byte array, to see that structured arguments reach the local handler
        // unchanged.
        const Array args = {Dictionary{{"version", 401}}, Byte_array{1, 2}};
        EXPECT_EQ(router.call("c", c.target, args).error, c.status);
        // Checked before any poll: it must have run inside call().
        ASSERT_EQ(runs.size(), c.runs ? 1u : 0u);
        if (c.runs) {
            EXPECT_EQ(runs[0].first, 1);
            EXPECT_EQ(runs[0].second, args);
        }
    }
}

TEST(Rpc_router, a_call_to_all_runs_on_the_host_and_every_guest_in_order) {
    Game game({2, 3});
    Rpc_router& host = game.at(1).router;
    // A handler that makes a call of its own: guests must still see the calls in the host's order.
    ASSERT_TRUE(host.declare("start", HOST_CALL_LOCAL, [&](int, const Array&) {
        // Runs while call("start") is still in progress. The router must have sent "start" to the
        // guests before running the host's own handler; otherwise this inner call would go out
        // first and guests would see the two reversed.
        EXPECT_TRUE(host.call("host_call_local", 0, {"after start"}));
    }));
    for (int id : {2, 3}) {
        Rpc_router& guest = game.at(id).router;
        // Takes id by value, since the loop variable is gone when the packet arrives in settle().
        ASSERT_TRUE(guest.declare("start", HOST_CALL_LOCAL, [&game, id](int sender, const Array&) {
            game.seen.push_back({id, "start", sender, {}});
        }));
    }
    ASSERT_TRUE(host.call("start", 0));
    // The host's "start" handler records nothing itself, so this one entry comes from the inner
    // host_call_local. The guests have not been polled yet.
    ASSERT_EQ(game.seen.size(), 1u) << "the host's own run happens inside the call";
    EXPECT_EQ(game.seen[0].machine, 1);
    game.settle();
    for (int id : {2, 3}) {
        SCOPED_TRACE(id);
        std::vector<std::string> order;
        for (const Seen& s : game.seen)
            if (s.machine == id) {
                order.push_back(s.call);
                EXPECT_EQ(s.sender, 1);
            }
        // Comparing the whole list also catches a call that ran twice or not at all.
        EXPECT_EQ(order, (std::vector<std::string>{"start", "host_call_local"}));
    }
}

TEST(Rpc_router, connection_events_become_signals) {
    Memory_link link(4, Memory_link_settings{5, 0, 0, 1000});
    Rpc_router host(link.host(1).take());
    Rpc_router guest(link.join(2));
    std::vector<std::string> events;
    host.peer_connected.connect_free(
        [&](int id) { events.push_back("host: connected " + std::to_string(id)); });
    host.peer_disconnected.connect_free(
        [&](int id) { events.push_back("host: left " + std::to_string(id)); });
    guest.connected_to_host.connect_free([&] { events.push_back("guest: connected to host"); });
    guest.peer_connected.connect_free(
        [&](int id) { events.push_back("guest: connected " + std::to_string(id)); });
    guest.peer_disconnected.connect_free(
        [&](int id) { events.push_back("guest: left " + std::to_string(id)); });
    // Declared before pump, which captures it by reference and skips it while it is null.
    std::unique_ptr<Rpc_router> refused;
    // Host first, then guest, in a fixed order, so the order of the recorded events can be
    // compared exactly.
    auto pump = [&] {
        link.step(20);
        host.poll();
        guest.poll();
        if (refused) refused->poll();
    };
    pump();
    pump();
    // The only place goes to the guest through its handshake.
    ASSERT_TRUE(host.set_admitted(2, true));
    // Joins once the single place is taken, so its connection fails, and the host raises no
    // peer_connected for id 3.
    refused = std::make_unique<Rpc_router>(link.join(3));
    refused->connection_failed.connect_free([&] { events.push_back("refused: failed"); });
    pump();
    pump();
    host.close_transport();
    pump();
    // Closing the transport is seen by the guest as peer 1 leaving; the host gets no "left 2" for
    // a departure it caused itself.
    EXPECT_EQ(events, (std::vector<std::string>{"host: connected 2", "guest: connected to host",
                                                "guest: connected 1", "refused: failed", "guest: left 1"}));
}

TEST(Rpc_router, admitting_a_guest_takes_a_place_only_while_one_is_left) {
    Memory_link link(8, Memory_link_settings{5, 0, 0, 1000});
    Rpc_router host(link.host(1).take());
    Rpc_router first(link.join(2));
    Rpc_router second(link.join(3));
    for (int i = 0; i < 3; ++i) {
        link.step(20);
        for (Rpc_router* router : {&host, &first, &second})
            router->poll();
    }
    // Being connected does not use up a place: both guests are connected to a host that has room
    // for one. The place is taken by set_admitted.
    ASSERT_EQ(host.transport()->connected_peers(), (std::vector<int>{2, 3})) << "both wait for a place";
    EXPECT_TRUE(host.set_admitted(2, true));
    EXPECT_TRUE(host.set_admitted(2, true)) << "admitting twice takes one place";
    EXPECT_FALSE(host.set_admitted(3, true));
    EXPECT_FALSE(host.is_admitted(3));
    EXPECT_FALSE(host.set_admitted(9, true)) << "nobody of that id is connected";
    EXPECT_TRUE(host.set_admitted(1, true)) << "the host itself takes no place";
    EXPECT_TRUE(first.set_admitted(1, true)) << "a guest asks its transport nothing";
}

TEST(Rpc_router, a_handler_may_close_the_transport_or_destroy_the_router) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "router destroyed" : "transport closed");
        Memory_link link(6, Memory_link_settings{5, 0, 0, 1000});
        Rpc_router host(link.host().take());
        auto guest = std::make_unique<Rpc_router>(link.join(2));
        int runs = 0;
        // The count goes up before the guest is touched, because destroying the router may destroy
        // the stored handler while it runs, and nothing it captured may be used after that.
        auto handler = [&](int, const Array&) {
            ++runs;
            if (destroy) {
                guest.reset();
            } else {
                guest->close_transport();
            }
        };
        // The host has to know the name to call it. HOST_CALL has no local run, so this empty
        // handler is never reached.
        ASSERT_TRUE(host.declare("bye", HOST_CALL, [](int, const Array&) {}));
        ASSERT_TRUE(guest->declare("bye", HOST_CALL, handler));
        link.step(20);
        host.poll();
        guest->poll();
        // Two calls, one step and one poll: the second is already waiting when the first handler
        // closes or destroys the router, and poll must notice that and stop.
        ASSERT_TRUE(host.call("bye", 2));
        ASSERT_TRUE(host.call("bye", 2));
        link.step(20);
        guest->poll();
        EXPECT_EQ(runs, 1);
        // With the transport merely closed the router is still there, and a further poll must not
        // bring out the second call.
        if (guest) guest->poll();
        EXPECT_EQ(runs, 1);
    }
}
