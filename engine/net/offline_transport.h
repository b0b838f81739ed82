#pragma once

#include "engine/net/transport.h"

// Solo and split-screen games: this machine is the host, peer 1, and there is nobody else. Calls to
// the host never reach the transport: the router runs them locally.
class Offline_transport : public Transport {
  public:
    int unique_id() const override { return HOST_ID; }
    bool is_server() const override { return true; }
    bool is_offline() const override { return true; }
    Status send(int peer, Channel channel, const Byte_array& packet) override;
    void poll(std::vector<Transport_event>&) override {}
    void close() override {}
    void set_refuse_new_connections(bool) override {}
    std::vector<int> connected_peers() const override { return {}; }
    bool admit(int) override { return false; }
    void disconnect_peer(int) override {}
};
