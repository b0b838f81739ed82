#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "network/client.h"
#include "network/network.h"
#include "network/server.h"
#include "platform/platform.h"
#include "test_app.h"
#include "tests/engine/net/udp_support.h"
#include "utils/config.h"

namespace {

// Machines over real sockets, stepped in turn on the wall clock, each step bounded by a deadline.
struct Udp_machines {
    std::vector<std::unique_ptr<Test_app>> apps;

    explicit Udp_machines(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            App_setup setup;
            setup.seed = i + 1;
            apps.push_back(std::make_unique<Test_app>(setup));
            apps.back()->start();
        }
    }
    ~Udp_machines() {
        while (!apps.empty())
            apps.pop_back();
    }
    App& app(size_t i) { return apps[i]->app(); }
    Network& network(size_t i) { return app(i).network(); }
    template <class F>
    decltype(auto) on(size_t i, F&& fn) {
        App::Scope scope(app(i));
        return fn();
    }
    bool run_until(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            for (size_t i = 0; i < apps.size(); ++i)
                on(i, [&] { app(i).step(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

Task<> record_grant(Network& network, std::optional<bool>& granted) {
    granted = co_await network.connection_granted();
}

}  // namespace

TEST(Udp, TwoGuestsJoinCallEachWayAndLeave) {
    Udp_machines net(3);
    int port = 0;
    Error hosted = Error::FAILED;
    for (int attempt = 0; attempt < 5 && hosted != Error::OK; ++attempt) {
        port = free_udp_port();
        ASSERT_NE(port, 0);
        hosted = net.on(0, [&] { return net.network(0).init_server(Dictionary{{"port", port}}); });
    }
    ASSERT_EQ(hosted, Error::OK);
    std::vector<std::optional<bool>> granted(3);
    for (size_t i = 1; i < 3; ++i) {
        ASSERT_EQ(
            net.on(
                i,
                [&] {
                    return net.network(i).init_client(Dictionary{{"address", "127.0.0.1"}, {"port", port}});
                }),
            Error::OK);
        net.on(i, [&] { net.app(i).tree().root().start_task(record_grant(net.network(i), granted[i])); });
    }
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
    for (size_t i = 0; i < 2; ++i)
        net.network(i).peer_disconnected.connect_free([&, i](std::shared_ptr<Peer>) { ++left[i]; });
    net.network(1).server_disconnected.connect_free([&] { ++lost; });
    net.on(2, [&] { net.network(2).close_connection(); });
    ASSERT_TRUE(net.run_until([&] { return left[0] == 1 && left[1] == 1; }));
    EXPECT_EQ(net.network(0).find_peer(other), nullptr);
    EXPECT_EQ(net.network(1).find_peer(other), nullptr);

    net.on(0, [&] { net.network(0).close_connection(); });
    ASSERT_TRUE(net.run_until([&] { return lost == 1; }));
    EXPECT_EQ(net.network(0).status(), Network::Status::NOT_CONNECTED);
}

TEST(Udp, HostOnAPortInUseReportsItAndStaysNotConnected) {
    Udp_machines net(2);
    int port = 0;
    Error hosted = Error::FAILED;
    for (int attempt = 0; attempt < 5 && hosted != Error::OK; ++attempt) {
        port = free_udp_port();
        hosted = net.on(0, [&] { return net.network(0).init_server(Dictionary{{"port", port}}); });
    }
    ASSERT_EQ(hosted, Error::OK);
    const Error second = net.on(1, [&] { return net.network(1).init_server(Dictionary{{"port", port}}); });
    EXPECT_EQ(second, Error::ERR_ALREADY_IN_USE);
    EXPECT_EQ(net.app(1).config().platform->error, second);
    EXPECT_EQ(net.network(1).status(), Network::Status::NOT_CONNECTED);
    EXPECT_EQ(net.network(1).transport(), nullptr);
    EXPECT_EQ(net.network(1).its_id(), 0);
    // The menu shows the engine's text for it.
    EXPECT_STRNE(error_text(second), "");
}
