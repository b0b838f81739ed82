#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/memory_link.h"
#include "engine/net/rpc_router.h"
#include "network/client.h"
#include "network/network.h"
#include "network/server.h"
#include "platform/platform.h"
#include "test_app.h"
#include "utils/config.h"

// Hosting and joining over the harness's in-memory link: the guest joins as the id it was given.
class Memory_transport_factory : public Transport_factory {
  public:
    Memory_transport_factory(Memory_link& link, int guest_id) : link_(link), guest_id_(guest_id) {}
    Result<std::unique_ptr<Transport>> host(int) override { return link_.host(); }
    Result<std::unique_ptr<Transport>> join(const std::string&, int) override {
        return link_.join(guest_id_);
    }

  private:
    Memory_link& link_;
    int guest_id_;
};

// A bare guest that speaks the wire directly: it can send what no honest game sends, and records the
// host's calls that reach it.
struct Raw_peer {
    struct Call {
        std::string name;
        Array args;
    };

    Rpc_router router;
    std::vector<Call> received;
    std::vector<std::string> logs;

    explicit Raw_peer(std::unique_ptr<Transport> transport) : router(std::move(transport)) {
        router.log = [this](const std::string& line) { logs.push_back(line); };
        for (const char* name : {"Client.pong", "Client.connection_refused", "Client.add_peer",
                                 "Client.update_peer", "Client.update_peer_status", "Client.set_status",
                                 "Client.start_game", "Client.emit", "Client.call_function"}) {
            const Channel channel =
                std::string(name) == "Client.pong" ? Channel::UNRELIABLE : Channel::RELIABLE;
            router.declare(name, {Rpc_caller::HOST_ONLY, false, channel, false},
                           [this, name](int, const Array& args) {
                               received.push_back({name, args});
                           });
        }
    }
    // Sends [name, args...] as it is, whatever the name's declared mode.
    void send(const std::string& name, Array args, Channel channel = Channel::RELIABLE) {
        args.insert(args.begin(), Variant(name));
        router.transport()->send(Transport::HOST_ID, channel, encode_binary(Variant(std::move(args))));
    }
    void send_bytes(const Byte_array& bytes) {
        router.transport()->send(Transport::HOST_ID, Channel::RELIABLE, bytes);
    }
    std::vector<Call> calls(const std::string& name) const {
        std::vector<Call> found;
        for (const Call& call : received) {
            if (call.name == name) found.push_back(call);
        }
        return found;
    }
};

struct Net_setup {
    Memory_link_settings link;
    uint64_t seed = 1;
    std::vector<std::string> versions;  // per machine; "4.0" when missing
    bool release = true;
    // How machine i halts in a development build; each Test_app records it when empty.
    std::function<void(size_t machine, const std::string& message)> halt;
};

// Several headless games in one process over one in-memory link: machine 0 hosts, machine i joins as
// peer i + 1. Each tick steps every App in turn, then moves the link on by the tick's length, so a
// whole session runs faster than real time and the same way for a seed.
class Net_harness {
  public:
    static constexpr double TICK_MS = 1000.0 / App::PHYSICS_TICKS_PER_SECOND;

    explicit Net_harness(size_t machines, Net_setup setup = {}) : link(setup.seed, setup.link) {
        for (size_t i = 0; i < machines; ++i) {
            App_setup app_setup;
            app_setup.seed = setup.seed * 100 + i + 1;
            app_setup.release = setup.release;
            if (i < setup.versions.size()) app_setup.version_setting = setup.versions[i];
            if (setup.halt)
                app_setup.halt = [halt = setup.halt, i](const std::string& message) { halt(i, message); };
            apps_.push_back(std::make_unique<Test_app>(app_setup));
            App& app = apps_.back()->start();
            App::Scope scope(app);
            config().platform->set_transport_factory(
                std::make_unique<Memory_transport_factory>(link, static_cast<int>(i) + 1));
        }
    }
    ~Net_harness() {
        raw_peers_.clear();
        // Each Test_app holds a scope: they go in the reverse order of their start.
        while (!apps_.empty())
            apps_.pop_back();
    }
    Net_harness(const Net_harness&) = delete;
    Net_harness& operator=(const Net_harness&) = delete;

    size_t size() const { return apps_.size(); }
    App& app(size_t i) { return apps_.at(i)->app(); }
    std::string output(size_t i) const { return apps_.at(i)->output(); }
    Network& network(size_t i) { return app(i).network(); }
    Client& client(size_t i) { return app(i).client(); }
    Server& server(size_t i) { return app(i).server(); }
    static int peer_id(size_t i) { return static_cast<int>(i) + 1; }

    // Runs `fn` as machine i: services reached by name are that App's.
    template <class F>
    decltype(auto) on(size_t i, F&& fn) {
        App::Scope scope(app(i));
        return fn();
    }

    Raw_peer& add_raw_peer(int id) {
        raw_peers_.push_back(std::make_unique<Raw_peer>(link.join(id)));
        return *raw_peers_.back();
    }

    void step(int ticks = 1) { step_all_but(apps_.size(), ticks); }
    // The same while machine `frozen` is not stepped at all, as a game that hangs: what reaches it
    // waits in its transport.
    void step_all_but(size_t frozen, int ticks) {
        for (int t = 0; t < ticks; ++t) {
            for (size_t i = 0; i < apps_.size(); ++i) {
                if (i == frozen) continue;
                App::Scope scope(app(i));
                app(i).step();
            }
            for (auto& raw : raw_peers_) {
                raw->router.poll();
                raw->router.flush();
            }
            link.step(TICK_MS);
        }
    }
    // Steps until `done` holds, at most `max_ticks`; whether it came to hold.
    bool run_until(const std::function<bool()>& done, int max_ticks = 600) {
        for (int t = 0; t < max_ticks; ++t) {
            if (done()) return true;
            step();
        }
        return done();
    }

    Error host() {
        return on(0, [&] { return network(0).init_server(Dictionary{{"port", 27000}}); });
    }
    Error join(size_t i) {
        return on(i, [&] {
            return network(i).init_client(Dictionary{{"address", "127.0.0.1"}, {"port", 27000}});
        });
    }
    // Hosts on machine 0, joins every other one and waits until every handshake is through.
    bool connect_all() {
        if (host() != Error::OK) return false;
        for (size_t i = 1; i < size(); ++i) {
            if (join(i) != Error::OK) return false;
        }
        return run_until([&] {
            for (size_t i = 0; i < size(); ++i) {
                if (network(i).status() != Network::Status::CONNECTED || network(i).peers().size() != size())
                    return false;
            }
            return true;
        });
    }
    // Machine i reports its readiness to the host.
    void report(size_t i, Peer::Status status, const Variant& titles = {}) {
        on(i, [&] { server(i).update_peer_status(status, titles); });
    }

    Memory_link link;

  private:
    std::vector<std::unique_ptr<Test_app>> apps_;
    std::vector<std::unique_ptr<Raw_peer>> raw_peers_;
};
