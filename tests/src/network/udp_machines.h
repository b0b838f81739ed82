#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/task.h"
#include "engine/scene/scene_tree.h"
#include "network/network.h"
#include "test_app.h"
#include "tests/engine/net/udp_support.h"
#include "utils/config.h"

// Machines over real sockets on 127.0.0.1, stepped in turn on the wall clock, each wait bounded by a
// deadline. Each App's own clock still moves one tick per step.
struct Udp_machines {
    std::vector<std::unique_ptr<Test_app>> apps;

    // `adjust` sees each machine's setup before its App is made.
    explicit Udp_machines(size_t count, const std::function<void(App_setup&, size_t)>& adjust = {}) {
        for (size_t i = 0; i < count; ++i) {
            App_setup setup;
            setup.seed = i + 1;
            if (adjust) adjust(setup, i);
            apps.push_back(std::make_unique<Test_app>(setup));
            apps.back()->start();
        }
    }
    ~Udp_machines() {
        // Each Test_app holds a scope: they go in the reverse order of their start.
        while (!apps.empty())
            apps.pop_back();
    }
    Udp_machines(const Udp_machines&) = delete;
    Udp_machines& operator=(const Udp_machines&) = delete;

    size_t size() const { return apps.size(); }
    App& app(size_t i) { return apps[i]->app(); }
    Network& network(size_t i) { return app(i).network(); }
    template <class F>
    decltype(auto) on(size_t i, F&& fn) {
        App::Scope scope(app(i));
        return fn();
    }
    void step() {
        for (size_t i = 0; i < apps.size(); ++i)
            on(i, [&] { app(i).step(); });
    }
    bool run_until(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

inline Task<> record_grant(Network& network, std::optional<bool>& granted) {
    granted = co_await network.connection_granted();
}

// Machine 0 hosts on a port the system just handed out; 0 when none would do.
inline int host_on_a_free_port(Udp_machines& net) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int port = free_udp_port();
        if (port != 0 && net.on(0, [&] {
                return net.network(0).init_server(Dictionary{{"port", port}});
            }) == Error::OK)
            return port;
    }
    ADD_FAILURE() << "could not host";
    return 0;
}

// Machine i joins the host on 127.0.0.1; `granted` gets the answer.
inline void join(Udp_machines& net, size_t i, int port, std::optional<bool>& granted) {
    ASSERT_EQ(
        net.on(i,
               [&] {
                   return net.network(i).init_client(Dictionary{{"address", "127.0.0.1"}, {"port", port}});
               }),
        Error::OK);
    net.on(i, [&] { net.app(i).tree().root().start_task(record_grant(net.network(i), granted)); });
}
