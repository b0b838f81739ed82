/*
 * Runs Enet_transport over real loopback sockets, mostly beneath an Rpc_router, and checks
 * connecting, calls, refusals and departures from both ends. Host and Guest tie a router's signals
 * and calls to plain fields, and pump() polls the listed routers in turn until a condition on
 * those fields holds or time runs out. A router left out of that list is not polled, which is how
 * a test plays an end that is busy or gone. Raw_enet works below that level with bare ENet, for
 * forged bytes and connections that are never finished.
 */
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/enet_transport.h"
#include "engine/net/rpc_router.h"
#include "tests/engine/net/udp_support.h"

namespace {

// The default time-out stays well under the four seconds that pump() waits, so a lost connection
// is reported while the test is still polling. A test that must not be rescued by the time-out
// passes a longer one.
Enet_limits loopback_limits(uint32_t timeout_ms = 1000) {
    Enet_limits limits;
    limits.bind_address = "127.0.0.1";
    limits.timeout_ms = timeout_ms;
    limits.close_wait_ms = 50;
    return limits;
}

// Polls until `done` holds or a few seconds went by.
bool pump(const std::vector<Rpc_router*>& routers, const std::function<bool()>& done) {
    // The steady clock cannot jump, so a change of system time neither shortens nor stretches the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < deadline) {
        // Every router gets its turn before the condition is looked at, so `done` runs once per
        // round. Some tests rely on that and send packets or service a Raw_enet inside it.
        for (Rpc_router* router : routers)
            router->poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The condition is not tried again after the deadline. Callers assert the result, because the
    // checks that follow read fields only a successful wait has filled.
    return false;
}

// What a handler saw: `sender` and `args` belong to the latest call only, while `count` shows
// whether calls came more than once.
struct Received {
    int sender = 0;
    Array args;
    int count = 0;
};

// The return type must stay void, since gtest's ASSERT macros return without a value. A failure
// leaves this function only, not the test that called it.
void declare_calls(Rpc_router& router, Received& to_host, Received& to_guest, Received& fast) {
    auto keep = [](Received& into) {
        // The handler refers to the caller's Received itself, so it stays valid after `keep`
        // returns, but only while that object lives at the same address.
        return [&into](int sender, const Array& args) {
            into.sender = sender;
            into.args = args;
            ++into.count;
        };
    };
    // "to_host" and "fast" may come from any peer, "to_guest" only from the host. The tests with
    // forged packets use the first and the last of these to see whether a call slipped through.
    ASSERT_TRUE(
        router.declare("to_host", {Rpc_caller::ANY_PEER, false, Channel::RELIABLE, true}, keep(to_host)));
    ASSERT_TRUE(
        router.declare("to_guest", {Rpc_caller::HOST_ONLY, false, Channel::RELIABLE, false}, keep(to_guest)));
    ASSERT_TRUE(router.declare("fast", {Rpc_caller::ANY_PEER, false, Channel::UNRELIABLE, true}, keep(fast)));
}

// A joined end with everything it heard. It must not be moved after construction: the handlers and
// signal callbacks hold its address.
struct Guest {
    std::unique_ptr<Rpc_router> router;
    int id = 0;
    bool connected = false, failed = false, host_left = false;
    std::vector<int> left;
    Received to_host, to_guest, fast;

    // A `peer_id` of 0 leaves the choice of id to the transport, and any other value is the id
    // asked for. The constructor only starts the join; `connected` or `failed` changes later,
    // while the router is polled.
    explicit Guest(int port, int peer_id = 0, uint32_t timeout_ms = 1000) {
        auto joined = Enet_transport::join("127.0.0.1", port, loopback_limits(timeout_ms), peer_id);
        EXPECT_TRUE(joined.ok()) << joined.message();
        // The id has to be read before take() hands the transport over to the router.
        id = joined.value()->unique_id();
        router = std::make_unique<Rpc_router>(joined.take());
        declare_calls(*router, to_host, to_guest, fast);
        router->connected_to_host.connect_free([this] { connected = true; });
        router->connection_failed.connect_free([this] { failed = true; });
        router->peer_disconnected.connect_free([this](int peer) {
            // Peer 1 is the host, so its departure is kept apart from those of the other guests,
            // which reach this end through the host.
            if (peer == 1) {
                host_left = true;
            } else {
                left.push_back(peer);
            }
        });
    }
};

// Ids are recorded in the order the router reports them, and a test that compares the whole vector
// also rules out repeated reports.
struct Host {
    Rpc_router router;
    std::vector<int> arrived, left;
    Received to_host, to_guest, fast;

    // Takes a transport that is already listening, so a test that needs its own limits opens one
    // itself instead of using open_host().
    explicit Host(std::unique_ptr<Enet_transport> transport) : router(std::move(transport)) {
        declare_calls(router, to_host, to_guest, fast);
        router.peer_connected.connect_free([this](int id) { arrived.push_back(id); });
        router.peer_disconnected.connect_free([this](int id) { left.push_back(id); });
    }
};

std::unique_ptr<Enet_transport> open_host(int port, int max_guests = Transport::MAX_GUESTS) {
    auto hosted = Enet_transport::host(port, max_guests, loopback_limits());
    EXPECT_TRUE(hosted.ok()) << hosted.message();
    return hosted.take();
}

// An ENet end of our own, to put on the wire what no Enet_transport sends: a host that welcomes
// whoever connects, or a guest that connects with a given id. Bytes go out as they are, header
// byte included.
struct Raw_enet {
    // Owned by this object. The peers live inside it, so `peer` is dangling once the host is
    // destroyed.
    ENetHost* enet = nullptr;
    ENetPeer* peer = nullptr;  // the one link
    bool welcomes = false;
    bool connected = false;

    static std::unique_ptr<Raw_enet> listening(int port) {
        auto raw = std::make_unique<Raw_enet>();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        // Room for four peers with two channels each; the two zeros leave the bandwidth unlimited
        // in both directions.
        raw->enet = enet_host_create(&address, 4, 2, 0, 0);
        EXPECT_NE(raw->enet, nullptr);
        raw->welcomes = true;
        return raw;
    }
    static std::unique_ptr<Raw_enet> connecting(int port, uint32_t id) {
        auto raw = std::make_unique<Raw_enet>();
        // Without an address the ENet host takes no incoming connections; its single peer slot is
        // for the outgoing link.
        raw->enet = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        // The last argument travels inside ENet's connection request, and the transport at the far
        // end takes it as the id the guest asks for.
        raw->peer = enet_host_connect(raw->enet, &address, 2, id);
        // ENet only queues the request, so it is flushed here. A test that never calls service()
        // still gets its first request onto the wire.
        enet_host_flush(raw->enet);
        return raw;
    }
    // Both factories construct the object first, so the library is initialized before they create
    // a host.
    Raw_enet() { enet_initialize(); }
    // enet_host_destroy() drops its peers without telling the far end, which has to find out
    // through its own time-out.
    ~Raw_enet() {
        if (enet) enet_host_destroy(enet);
    }
    // A copy would destroy the same ENet host a second time.
    Raw_enet(const Raw_enet&) = delete;
    Raw_enet& operator=(const Raw_enet&) = delete;

    // A listening end answers every arrival with the welcome header alone.
    void service() {
        ENetEvent event;
        // With a wait of 0 this handles what is ready and returns at once, so it can run inside a
        // pump() condition without holding up the routers.
        while (enet_host_service(enet, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                // For a listening end this is the first moment a peer is known, so send() must not
                // be called before it. A later arrival would replace the earlier one.
                peer = event.peer;
                connected = true;
                if (welcomes) send({1});
            }
            // ENet passes ownership of a received packet to the receiver, so it is freed here
            // although its content is not looked at.
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    }
    void send(const Byte_array& bytes) {
        // One channel and the reliable flag keep packets in the order sent, which the forging
        // tests depend on. ENet copies the bytes, so the caller's array may be a temporary.
        enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(enet);
    }
};

// A call as the wire carries it, after the given header byte.
Byte_array call_packet(uint8_t header, const Array& call) {
    // The body is one encoded array with the name of the call first and its arguments after it, so
    // {"to_host", 7} arrives as a call of "to_host" with the arguments {7}.
    Byte_array packet{header};
    const Byte_array body = encode_binary(Variant(call));
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

// The id follows the header with its lowest byte first: 1234 is 0x04d2 and becomes d2 04 00 00.
// The cast to unsigned lets a negative id go through the same shifts.
Byte_array with_id(uint8_t header, int id) {
    const auto u = static_cast<uint32_t>(id);
    return {header, static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

}  // namespace

TEST(Enet_transport, connect_call_both_ways_and_disconnect) {
    const int port = free_udp_port();
    Host host(open_host(port));
    Guest guest(port);
    ASSERT_GE(guest.id, 2);
    // Each end learns of the connection in a poll of its own, so both sides are waited for before
    // anything is sent.
    ASSERT_TRUE(pump({&host.router, guest.router.get()},
                     [&] { return guest.connected && host.arrived == std::vector<int>{guest.id}; }));

    const Byte_array blob(3000, 0x5a);  // more than one datagram
    ASSERT_TRUE(guest.router->call("to_host", 1, {blob, "text"}));
    ASSERT_TRUE(pump({&host.router, guest.router.get()}, [&] { return host.to_host.count == 1; }));
    EXPECT_EQ(host.to_host.sender, guest.id);
    EXPECT_EQ(host.to_host.args, (Array{blob, "text"}));

    ASSERT_TRUE(host.router.call("to_guest", guest.id, {42}));
    ASSERT_TRUE(pump({&host.router, guest.router.get()}, [&] { return guest.to_guest.count == 1; }));
    EXPECT_EQ(guest.to_guest.sender, 1);
    EXPECT_EQ(guest.to_guest.args, (Array{42}));

    // Larger than the MTU and unreliable: still sent unreliably, and on loopback it gets there.
    ASSERT_TRUE(pump({&host.router, guest.router.get()}, [&] {
        // An unreliable call may be lost, so a new one goes out in every round until one arrives.
        // Several can land, hence a count above 0 and not exactly 1.
        guest.router->call("fast", 1, {Byte_array(20000, 3)});
        return host.fast.count > 0;
    }));
    EXPECT_EQ(host.fast.args, (Array{Byte_array(20000, 3)}));

    guest.router->close_transport();
    // Only the host is polled from here, so the goodbye must already have been sent by
    // close_transport() itself.
    ASSERT_TRUE(pump({&host.router}, [&] { return host.left == std::vector<int>{guest.id}; }));
}

// An end that closes while its last call is not acknowledged yet, the other end busy with its frame
// meanwhile: the departure is heard long before the minute of time-out.
TEST(Enet_transport, an_end_closing_before_its_last_call_is_acknowledged_still_says_goodbye) {
    for (const bool guest_closes : {true, false}) {
        SCOPED_TRACE(guest_closes ? "the guest closes" : "the host closes");
        const int port = free_udp_port();
        // A minute is far beyond what pump() waits, so a departure that is noticed only through
        // the time-out makes the test fail.
        auto hosted = Enet_transport::host(port, Transport::MAX_GUESTS, loopback_limits(60000));
        ASSERT_TRUE(hosted.ok()) << hosted.message();
        Host host(hosted.take());
        Guest guest(port, 0, 60000);
        ASSERT_TRUE(pump({&host.router, guest.router.get()},
                         [&] { return guest.connected && !host.arrived.empty(); }));
        if (guest_closes) {
            ASSERT_TRUE(guest.router->call("to_host", 1, {"last"}));
            // Nothing polls the host between the call and this close, so the call cannot have been
            // acknowledged yet.
            guest.router->close_transport();
            EXPECT_TRUE(pump({&host.router}, [&] { return host.left == std::vector<int>{guest.id}; }));
        } else {
            ASSERT_TRUE(host.router.call("to_guest", guest.id, {"last"}));
            host.router.close_transport();
            EXPECT_TRUE(pump({guest.router.get()}, [&] { return guest.host_left; }));
        }
    }
}

TEST(Enet_transport, a_dropped_guest_gets_what_was_sent_first_and_others_hear_of_it) {
    const int port = free_udp_port();
    Host host(open_host(port));
    Guest a(port), b(port);
    std::vector<Rpc_router*> all = {&host.router, a.router.get(), b.router.get()};
    ASSERT_TRUE(pump(all, [&] { return a.connected && b.connected && host.arrived.size() == 2; }));

    ASSERT_TRUE(host.router.call("to_guest", a.id, {"refused"}));
    // Follows the call with no poll in between, so the call is still on its way when the
    // disconnection is asked for.
    host.router.transport()->disconnect_peer(a.id);
    // Three ends must hear of it: the dropped guest sees the host go, while the host and the other
    // guest each see the dropped one go.
    ASSERT_TRUE(pump(all, [&] { return a.host_left && !b.left.empty() && !host.left.empty(); }));
    EXPECT_EQ(a.to_guest.count, 1) << "the refusal must go out before the disconnection";
    EXPECT_EQ(host.left, std::vector<int>{a.id});
    EXPECT_EQ(b.left, std::vector<int>{a.id});
    EXPECT_EQ(host.router.transport()->connected_peers(), std::vector<int>{b.id});

    // A guest that leaves by itself is relayed too.
    Guest c(port);
    all = {&host.router, b.router.get(), c.router.get()};
    ASSERT_TRUE(pump(all, [&] { return c.connected; }));
    b.router->close_transport();
    // The third guest joined after the first had gone, so the second is the only departure it may
    // hear of.
    ASSERT_TRUE(pump(all, [&] { return c.left == std::vector<int>{b.id}; }));
}

TEST(Enet_transport, host_refuses_bad_or_extra_guests) {
    struct Case {
        const char* what;
        int max_guests;
        bool refuse_new;
        int first_id;  // 0: nobody joins first
        int id;
    };
    // A nonzero `first_id` also decides what is expected below: one arrival and one connected
    // peer, otherwise none.
    const std::vector<Case> cases = {
        {"the host's own id", 11, false, 0, 1},    {"a negative id", 11, false, 0, -7},
        {"a duplicate id", 11, false, 1234, 1234}, {"one guest too many", 1, false, 1234, 4321},
        {"newcomers refused", 11, true, 0, 4321},
    };
    // The first is through its handshake: it holds its place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int port = free_udp_port();
        Host host(open_host(port, c.max_guests));
        std::unique_ptr<Guest> first;
        if (c.first_id) {
            first = std::make_unique<Guest>(port, c.first_id);
            ASSERT_TRUE(pump({&host.router, first->router.get()}, [&] { return first->connected; }));
            // Places are counted by admitted guests. Without this step the first guest would only
            // be waiting, and with `max_guests` at 1 the second would not be one too many.
            ASSERT_TRUE(host.router.set_admitted(c.first_id, true));
        }
        host.router.transport()->set_refuse_new_connections(c.refuse_new);
        Guest guest(port, c.id);
        ASSERT_TRUE(pump({&host.router, guest.router.get()}, [&] { return guest.failed; }));
        EXPECT_FALSE(guest.connected);
        // The refused guest must not have been announced even briefly, so the count stays at the
        // first guest or at zero.
        EXPECT_EQ(host.arrived.size(), c.first_id ? 1u : 0u);
        EXPECT_EQ(host.router.transport()->connected_peers().size(), c.first_id ? 1u : 0u)
            << "the first must stay";
        EXPECT_TRUE(host.left.empty()) << "a refused guest was never there";
    }
}

TEST(Enet_transport, join_nobody_answers_fails) {
    // Nothing listens on that port, so the failure can come from the 300 ms time-out, far inside
    // the wait of pump().
    Guest guest(free_udp_port(), 0, 300);
    ASSERT_TRUE(pump({guest.router.get()}, [&] { return guest.failed; }));
    EXPECT_FALSE(guest.connected);
}

TEST(Enet_transport, packet_size_limit) {
    const int port = free_udp_port();
    auto host_transport = open_host(port);
    Enet_transport& host = *host_transport;
    auto guest_transport = Enet_transport::join("127.0.0.1", port, loopback_limits()).take();
    Enet_transport& guest = *guest_transport;
    std::vector<Transport_event> at_host, at_guest;
    auto pump_raw = [&](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        // The condition is tried before each poll and once more after the loop, so success in the
        // very last round still counts.
        while (std::chrono::steady_clock::now() < deadline && !done()) {
            host.poll(at_host);
            guest.poll(at_guest);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    ASSERT_TRUE(pump_raw([&] { return !guest.connected_peers().empty(); }));
    // One byte over the limit is refused at the sender with an error; the packet of exactly the
    // largest size below must arrive whole.
    EXPECT_EQ(guest.send(1, Channel::RELIABLE, Byte_array(Transport::MAX_PACKET_SIZE + 1, 1)).error,
              Error::ERR_INVALID_PARAMETER);
    const Byte_array largest(Transport::MAX_PACKET_SIZE, 9);
    ASSERT_TRUE(guest.send(1, Channel::RELIABLE, largest));
    ASSERT_TRUE(pump_raw([&] {
        return std::any_of(at_host.begin(), at_host.end(),
                           [](const Transport_event& e) { return e.type == Transport_event::Type::PACKET; });
    }));
    // The guest has sent one packet and stays connected, so that packet is the last event the host
    // has.
    EXPECT_EQ(at_host.back().packet, largest);
    EXPECT_EQ(at_host.back().peer, guest.unique_id());
    // The two errors differ: one's own id is a wrong argument, while 77 is a usable id that nobody
    // connected here has.
    EXPECT_EQ(guest.send(guest.unique_id(), Channel::RELIABLE, {1}).error, Error::ERR_INVALID_PARAMETER);
    EXPECT_EQ(host.send(77, Channel::RELIABLE, {1}).error, Error::ERR_DOES_NOT_EXIST);
}

TEST(Enet_transport, port_in_use_is_reported) {
    const int port = free_udp_port();
    // This transport must stay alive to the end of the test, as it is what keeps the port
    // occupied.
    auto first = open_host(port);
    auto second = Enet_transport::host(port, 11, loopback_limits());
    EXPECT_EQ(second.error(), Error::ERR_ALREADY_IN_USE);
    EXPECT_NE(second.message().find(std::to_string(port)), std::string::npos) << second.message();
}

TEST(Enet_transport, bad_ports_and_addresses_are_refused_before_anything_opens) {
    // The values lie on both sides of 1 to 65535. Cut down to 16 bits, 70000 would turn into the
    // valid port 4464, so the range has to be checked before any narrowing.
    for (int port : {0, -1, 65536, 70000}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(Enet_transport::host(port).error(), Error::ERR_INVALID_PARAMETER);
        EXPECT_EQ(Enet_transport::join("127.0.0.1", port).error(), Error::ERR_INVALID_PARAMETER);
    }
    // The explicit length of 17 keeps the nul and the text behind it. Code that reads this as a C
    // string would stop at the nul and see a valid address.
    const std::string with_nul("127.0.0.1\0garbage", 17);
    for (std::string_view address :
         {std::string_view("localhost"), std::string_view("999.1.1.1"), std::string_view(""),
          std::string_view("1.2.3"), std::string_view(" 127.0.0.1"), std::string_view("::1"),
          std::string_view("0.0.0.0"), std::string_view("255.255.255.255"), std::string_view(with_nul)}) {
        SCOPED_TRACE(std::string(address));
        EXPECT_EQ(Enet_transport::join(address, 4000).error(), Error::ERR_INVALID_PARAMETER);
    }
    // The port is valid here, so only the number of guests can be the reason: 12 is just above the
    // 11 used elsewhere, and 0 leaves room for nobody.
    EXPECT_EQ(Enet_transport::host(4000, 12).error(), Error::ERR_INVALID_PARAMETER);
    EXPECT_EQ(Enet_transport::host(4000, 0).error(), Error::ERR_INVALID_PARAMETER);
}

TEST(Enet_transport, a_forged_departure_of_the_guest_itself_changes_nothing_there) {
    const int port = free_udp_port();
    auto host = Raw_enet::listening(port);
    // The id is fixed in advance so that the forged packets can name the guest exactly.
    constexpr int OWN_ID = 1234;
    Rpc_router guest(Enet_transport::join("127.0.0.1", port, loopback_limits(), OWN_ID).take());
    std::vector<int> left;
    guest.peer_disconnected.connect_free([&](int id) { left.push_back(id); });
    Received to_guest, unused_host, unused_fast;
    declare_calls(guest, unused_host, to_guest, unused_fast);
    // The raw end has no router, so it is serviced inside the condition, once after each poll of
    // the guest.
    auto both = [&](const std::function<bool()>& done) {
        return pump({&guest}, [&] {
            host->service();
            return done();
        });
    };
    ASSERT_TRUE(both([&] { return !guest.transport()->connected_peers().empty(); }));

    // Every header byte but that of game packets, naming the guest itself or carrying a call, then
    // a true departure of someone else and a true call: they come in the order sent.
    for (int header = 1; header < 256; ++header) {
        host->send(with_id(static_cast<uint8_t>(header), OWN_ID));
        host->send(call_packet(static_cast<uint8_t>(header), {"to_guest", header}));
    }
    // Header 2 with an id announces a departure. Peer 77 was never seen here, yet the report must
    // come through, which shows that the header itself is understood.
    host->send(with_id(2, 77));
    host->send(call_packet(0, {"to_guest", 0}));
    // This call was sent last on an ordered channel, so once it is here all the forged packets
    // have been dealt with. Only then do the checks for nothing having happened mean something.
    ASSERT_TRUE(both([&] { return to_guest.count > 0 && to_guest.args == Array{0}; }));
    EXPECT_EQ(to_guest.count, 1);
    EXPECT_EQ(left, std::vector<int>{77}) << "only the departure of another peer is believed";
    EXPECT_EQ(guest.transport()->connected_peers(), std::vector<int>{1});
}

TEST(Enet_transport, a_guest_cannot_send_what_only_the_host_sends) {
    const int port = free_udp_port();
    Host host(open_host(port));
    Guest other(port);
    constexpr int RAW_ID = 4321;
    auto raw = Raw_enet::connecting(port, RAW_ID);
    std::vector<Rpc_router*> all = {&host.router, other.router.get()};
    auto step_all = [&](const std::function<bool()>& done) {
        return pump(all, [&] {
            raw->service();
            return done();
        });
    };
    // The raw end must have seen its own connection too, as send() needs a link that is up.
    ASSERT_TRUE(step_all([&] { return other.connected && host.arrived.size() == 2 && raw->connected; }));

    for (int header = 1; header < 256; ++header) {
        // Each header is tried in four shapes: naming the other guest, naming the sender, alone,
        // and in front of a call. That makes 255 times 4, or 1020 packets to be ignored.
        raw->send(with_id(static_cast<uint8_t>(header), other.id));
        raw->send(with_id(static_cast<uint8_t>(header), RAW_ID));
        raw->send({static_cast<uint8_t>(header)});
        raw->send(call_packet(static_cast<uint8_t>(header), {"to_host", header}));
    }
    // The one honest call goes last and marks the point where all the others have been handled.
    raw->send(call_packet(0, {"to_host", 0}));
    ASSERT_TRUE(step_all([&] { return host.to_host.count > 0 && host.to_host.args == Array{0}; }));
    EXPECT_EQ(host.to_host.count, 1);
    EXPECT_EQ(host.to_host.sender, RAW_ID);
    EXPECT_TRUE(host.left.empty());
    EXPECT_TRUE(other.left.empty()) << "no departure is relayed on a guest's word";
    EXPECT_FALSE(other.host_left);
    std::vector<int> connected = host.router.transport()->connected_peers();
    std::sort(connected.begin(), connected.end());
    // The other guest's id was picked by the transport, so it may be above or below 4321; min and
    // max put the pair in the sorted order of the list.
    EXPECT_EQ(connected, (std::vector<int>{std::min(other.id, RAW_ID), std::max(other.id, RAW_ID)}));
}

TEST(Enet_transport, guests_still_waiting_have_a_cap_of_their_own_and_hold_no_place) {
    const int port = free_udp_port();
    Enet_limits limits = loopback_limits();
    limits.max_waiting = 2;
    auto hosted = Enet_transport::host(port, 2, limits);
    ASSERT_TRUE(hosted.ok()) << hosted.message();
    Host host(hosted.take());
    Guest a(port), b(port);
    ASSERT_TRUE(
        pump({&host.router, a.router.get(), b.router.get()}, [&] { return a.connected && b.connected; }));
    Guest c(port);
    // Both places are still free because nobody is admitted yet; it is the waiting cap of 2 that
    // turns this guest away.
    ASSERT_TRUE(pump({&host.router, c.router.get()}, [&] { return c.failed; })) << "two wait already";

    ASSERT_TRUE(host.router.set_admitted(a.id, true));
    Guest d(port);
    ASSERT_TRUE(pump({&host.router, d.router.get()}, [&] { return d.connected; }))
        << "the admitted one left a waiting place";
    // This takes the second and last place, which leaves the fourth guest connected but still
    // waiting.
    EXPECT_TRUE(host.router.set_admitted(b.id, true));
    EXPECT_FALSE(host.router.set_admitted(d.id, true)) << "both places are taken";
    Guest e(port);
    // Only one guest is waiting now, which is under the cap, so here it is the full places that
    // cause the refusal.
    ASSERT_TRUE(pump({&host.router, e.router.get()}, [&] { return e.failed; }));
    std::vector<int> connected = host.router.transport()->connected_peers();
    std::vector<int> expected = {a.id, b.id, d.id};
    std::sort(connected.begin(), connected.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(connected, expected);
}

TEST(Enet_transport, half_open_attempts_give_their_slots_back_within_the_time_out) {
    const int port = free_udp_port();
    Enet_limits limits = loopback_limits(300);
    limits.max_waiting = 1;
    limits.spare_slots = 1;
    auto hosted = Enet_transport::host(port, 1, limits);
    ASSERT_TRUE(hosted.ok()) << hosted.message();
    Host host(hosted.take());
    // As many attempts as the host has slots, each sending its request and never answering again.
    std::vector<std::unique_ptr<Raw_enet>> half_open;
    // Three attempts match one guest, one waiting and one spare slot. They are kept in the vector
    // but never serviced, so they do not answer the host.
    for (uint32_t id = 100; id < 103; ++id)
        half_open.push_back(Raw_enet::connecting(port, id));
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    // The result is ignored because the condition is just the passing of 100 ms. That lets the
    // host take in the requests while their own 300 ms time-out is still running.
    pump({&host.router}, [&] { return std::chrono::steady_clock::now() > settled; });
    EXPECT_TRUE(host.arrived.empty()) << "none of them got in";

    // The guest's time-out is far longer than the host's, so it goes on trying until the stale
    // attempts have expired and a slot is free.
    Guest guest(port, 0, 4000);
    ASSERT_TRUE(pump({&host.router, guest.router.get()}, [&] { return guest.connected || guest.failed; }));
    EXPECT_TRUE(guest.connected);
}
