#pragma once

#include <memory>
#include <string>

#include "engine/core/error.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/net/transport.h"
#include "engine/scene/node.h"

// Makes the transports a platform hosts and joins with. Replaced by tests, which join machines of
// one process over an in-memory link.
class Transport_factory {
  public:
    virtual ~Transport_factory() = default;
    virtual Result<std::unique_ptr<Transport>> host(int port) = 0;
    virtual Result<std::unique_ptr<Transport>> join(const std::string& ipv4_address, int port) = 0;
};

// UDP through ENet.
class Enet_transport_factory : public Transport_factory {
  public:
    Result<std::unique_ptr<Transport>> host(int port) override;
    Result<std::unique_ptr<Transport>> join(const std::string& ipv4_address, int port) override;
};

// The platform that carries the game's identity and connections. This is the default one, for games
// by IP address and port: no user name, no store, nothing to wait for. A store platform derives from it.
class Platform : public Node {
  public:
    static constexpr int MIN_PORT = 1;
    static constexpr int MAX_PORT = 65535;
    static constexpr size_t MAX_ADDRESS_BYTES = 64;

    Platform();
    ~Platform() override;

    virtual std::string id() const { return "default"; }

    std::string address;        // of the last join; empty after closing
    int port = 0;               // of the last host or join; 0 after closing
    Error error = Error::OK;    // of the last transport creation
    std::string error_message;  // the details, for the log

    virtual std::string user_name() const { return {}; }
    // Player 1 takes the user name when there is one; otherwise, and always for player 2, a pimlet name
    // drawn anew from this machine's generator.
    virtual std::string default_name(bool player2 = false) const;
    virtual Task<> store_stats();
    // Whatever the platform asks before hosting; true to go on.
    virtual Task<bool> host(Node& parent);
    // Whatever the platform asks before joining: {"ok": true, "lobby": ...} to go on; empty here.
    virtual Task<Dictionary> join_dialog(Node& parent);
    // {"port": int}. Null on failure, with `error` set.
    virtual std::unique_ptr<Transport> init_server(const Dictionary& args);
    // {"address": IPv4 text, "port": int}. Null on failure, with `error` set.
    virtual std::unique_ptr<Transport> init_client(const Dictionary& args);
    virtual void refuse_clients() {}
    virtual void accept_clients() {}
    virtual void close_connection();

    void set_transport_factory(std::unique_ptr<Transport_factory> factory);

    void ready() override;

    Signal<> focus_requested;
    Signal<> focus_released;

  private:
    // Records the outcome in `error`; null on failure.
    std::unique_ptr<Transport> take(Result<std::unique_ptr<Transport>> made, const std::string& what);
    bool read_port(const Dictionary& args);

    std::unique_ptr<Transport_factory> factory_;
};
