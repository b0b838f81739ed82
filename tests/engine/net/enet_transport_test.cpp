#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/enet_transport.h"
#include "engine/net/rpc_router.h"

namespace {

// A port the system just handed out, free again once the probe socket is closed.
int free_udp_port() {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    where.sin_port = 0;
    socklen_t size = sizeof where;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &size) != 0) {
        ADD_FAILURE() << "no free port";
        return 0;
    }
    ::close(fd);
    return ntohs(where.sin_port);
}

Enet_limits loopback_limits(uint32_t timeout_ms = 1000) {
    Enet_limits limits;
    limits.bind_address = "127.0.0.1";
    limits.timeout_ms = timeout_ms;
    limits.close_wait_ms = 50;
    return limits;
}

// Polls until `done` holds or a few seconds went by.
bool pump(const std::vector<Rpc_router*>& routers, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < deadline) {
        for (Rpc_router* router : routers)
            router->poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

struct Received {
    int sender = 0;
    Array args;
    int count = 0;
};

void declare_calls(Rpc_router& router, Received& to_host, Received& to_guest, Received& fast) {
    auto keep = [](Received& into) {
        return [&into](int sender, const Array& args) {
            into.sender = sender;
            into.args = args;
            ++into.count;
        };
    };
    ASSERT_TRUE(
        router.declare("to_host", {Rpc_caller::ANY_PEER, false, Channel::RELIABLE, true}, keep(to_host)));
    ASSERT_TRUE(
        router.declare("to_guest", {Rpc_caller::HOST_ONLY, false, Channel::RELIABLE, false}, keep(to_guest)));
    ASSERT_TRUE(router.declare("fast", {Rpc_caller::ANY_PEER, false, Channel::UNRELIABLE, true}, keep(fast)));
}

struct Guest {
    std::unique_ptr<Rpc_router> router;
    int id = 0;
    bool connected = false, failed = false, host_left = false;
    std::vector<int> left;
    Received to_host, to_guest, fast;

    explicit Guest(int port, int peer_id = 0, uint32_t timeout_ms = 1000) {
        auto joined = Enet_transport::join("127.0.0.1", port, loopback_limits(timeout_ms), peer_id);
        EXPECT_TRUE(joined.ok()) << joined.message();
        id = joined.value()->unique_id();
        router = std::make_unique<Rpc_router>(joined.take());
        declare_calls(*router, to_host, to_guest, fast);
        router->connected_to_host.connect_free([this] { connected = true; });
        router->connection_failed.connect_free([this] { failed = true; });
        router->peer_disconnected.connect_free([this](int peer) {
            if (peer == 1) {
                host_left = true;
            } else {
                left.push_back(peer);
            }
        });
    }
};

struct Host {
    Rpc_router router;
    std::vector<int> arrived, left;
    Received to_host, to_guest, fast;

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

}  // namespace

TEST(Enet_transport, connect_call_both_ways_and_disconnect) {
    const int port = free_udp_port();
    Host host(open_host(port));
    Guest guest(port);
    ASSERT_GE(guest.id, 2);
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
        guest.router->call("fast", 1, {Byte_array(20000, 3)});
        return host.fast.count > 0;
    }));
    EXPECT_EQ(host.fast.args, (Array{Byte_array(20000, 3)}));

    guest.router->close_transport();
    ASSERT_TRUE(pump({&host.router}, [&] { return host.left == std::vector<int>{guest.id}; }));
}

TEST(Enet_transport, a_dropped_guest_gets_what_was_sent_first_and_others_hear_of_it) {
    const int port = free_udp_port();
    Host host(open_host(port));
    Guest a(port), b(port);
    std::vector<Rpc_router*> all = {&host.router, a.router.get(), b.router.get()};
    ASSERT_TRUE(pump(all, [&] { return a.connected && b.connected && host.arrived.size() == 2; }));

    ASSERT_TRUE(host.router.call("to_guest", a.id, {"refused"}));
    host.router.transport()->disconnect_peer(a.id);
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
    const std::vector<Case> cases = {
        {"the host's own id", 11, false, 0, 1},    {"a negative id", 11, false, 0, -7},
        {"a duplicate id", 11, false, 1234, 1234}, {"one guest too many", 1, false, 1234, 4321},
        {"newcomers refused", 11, true, 0, 4321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int port = free_udp_port();
        Host host(open_host(port, c.max_guests));
        std::unique_ptr<Guest> first;
        if (c.first_id) {
            first = std::make_unique<Guest>(port, c.first_id);
            ASSERT_TRUE(pump({&host.router, first->router.get()}, [&] { return first->connected; }));
        }
        host.router.transport()->set_refuse_new_connections(c.refuse_new);
        Guest guest(port, c.id);
        ASSERT_TRUE(pump({&host.router, guest.router.get()}, [&] { return guest.failed; }));
        EXPECT_FALSE(guest.connected);
        EXPECT_EQ(host.arrived.size(), c.first_id ? 1u : 0u);
        EXPECT_EQ(host.router.transport()->connected_peers().size(), c.first_id ? 1u : 0u)
            << "the first must stay";
        EXPECT_TRUE(host.left.empty()) << "a refused guest was never there";
    }
}

TEST(Enet_transport, join_nobody_answers_fails) {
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
        while (std::chrono::steady_clock::now() < deadline && !done()) {
            host.poll(at_host);
            guest.poll(at_guest);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    ASSERT_TRUE(pump_raw([&] { return !guest.connected_peers().empty(); }));
    EXPECT_EQ(guest.send(1, Channel::RELIABLE, Byte_array(Transport::MAX_PACKET_SIZE + 1, 1)).error,
              Error::ERR_INVALID_PARAMETER);
    const Byte_array largest(Transport::MAX_PACKET_SIZE, 9);
    ASSERT_TRUE(guest.send(1, Channel::RELIABLE, largest));
    ASSERT_TRUE(pump_raw([&] {
        return std::any_of(at_host.begin(), at_host.end(),
                           [](const Transport_event& e) { return e.type == Transport_event::Type::PACKET; });
    }));
    EXPECT_EQ(at_host.back().packet, largest);
    EXPECT_EQ(at_host.back().peer, guest.unique_id());
    EXPECT_EQ(guest.send(guest.unique_id(), Channel::RELIABLE, {1}).error, Error::ERR_INVALID_PARAMETER);
    EXPECT_EQ(host.send(77, Channel::RELIABLE, {1}).error, Error::ERR_DOES_NOT_EXIST);
}

TEST(Enet_transport, port_in_use_is_reported) {
    const int port = free_udp_port();
    auto first = open_host(port);
    auto second = Enet_transport::host(port, 11, loopback_limits());
    EXPECT_EQ(second.error(), Error::ERR_ALREADY_IN_USE);
    EXPECT_NE(second.message().find(std::to_string(port)), std::string::npos) << second.message();
}

TEST(Enet_transport, bad_ports_and_addresses_are_refused_before_anything_opens) {
    for (int port : {0, -1, 65536, 70000}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(Enet_transport::host(port).error(), Error::ERR_INVALID_PARAMETER);
        EXPECT_EQ(Enet_transport::join("127.0.0.1", port).error(), Error::ERR_INVALID_PARAMETER);
    }
    const std::string with_nul("127.0.0.1\0garbage", 17);
    for (std::string_view address :
         {std::string_view("localhost"), std::string_view("999.1.1.1"), std::string_view(""),
          std::string_view("1.2.3"), std::string_view(" 127.0.0.1"), std::string_view("::1"),
          std::string_view("0.0.0.0"), std::string_view("255.255.255.255"), std::string_view(with_nul)}) {
        SCOPED_TRACE(std::string(address));
        EXPECT_EQ(Enet_transport::join(address, 4000).error(), Error::ERR_INVALID_PARAMETER);
    }
    EXPECT_EQ(Enet_transport::host(4000, 12).error(), Error::ERR_INVALID_PARAMETER);
    EXPECT_EQ(Enet_transport::host(4000, 0).error(), Error::ERR_INVALID_PARAMETER);
}
