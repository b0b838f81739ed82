#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/net/transport.h"

struct _ENetHost;
struct _ENetPeer;

struct Enet_limits {
    size_t max_packet_size = Transport::MAX_PACKET_SIZE;  // larger sends are refused, larger receipts dropped
    size_t max_waiting_data = 1024 * 1024;                // per peer: received data not yet handed over
    uint32_t timeout_ms = 5000;    // a silent peer, or an unanswered join, is given up after this
    uint32_t close_wait_ms = 300;  // close() waits at most this for its goodbyes to be acknowledged
    // Host only: guests connected but not yet admitted, held on top of the admitted ones.
    size_t max_waiting = Transport::MAX_WAITING_GUESTS;
    // Host only: slots beyond those, for attempts still half-open and to tell the extra ones no.
    size_t spare_slots = 16;
    std::string bind_address;  // host only: an IPv4 number to listen on; empty = every interface
};

// ENet over UDP. Channel 0 carries every reliable packet in one order, channel 1 the unreliable
// ones (fragmented unreliably when larger than the MTU). A guest draws its own id and sends it
// with its connect request; the host refuses an id under 2, a duplicate, one guest too many (once
// the admitted ones fill the cap) or one waiting guest too many.
class Enet_transport : public Transport {
  public:
    static Result<std::unique_ptr<Enet_transport>> host(int port, int max_guests = MAX_GUESTS,
                                                        Enet_limits limits = {});
    // `ipv4_address` is a dotted number: names are not looked up (that could block). `peer_id`
    // 0 draws one at random; any other value is sent as it is.
    static Result<std::unique_ptr<Enet_transport>> join(std::string_view ipv4_address, int port,
                                                        Enet_limits limits = {}, int peer_id = 0);
    ~Enet_transport() override;
    Enet_transport(const Enet_transport&) = delete;
    Enet_transport& operator=(const Enet_transport&) = delete;

    int unique_id() const override { return id_; }
    bool is_server() const override { return is_host_; }
    bool is_offline() const override { return false; }
    size_t max_packet_size() const override { return limits_.max_packet_size; }
    Status send(int peer, Channel channel, const Byte_array& packet) override;
    void flush() override;
    void poll(std::vector<Transport_event>& out) override;
    void close() override;
    void set_refuse_new_connections(bool refuse) override { refuse_new_ = refuse; }
    std::vector<int> connected_peers() const override;
    bool admit(int id) override;
    void disconnect_peer(int id) override;

  private:
    struct Guest {
        int id = 0;
        _ENetPeer* peer = nullptr;
        bool admitted = false;
    };
    class Library;

    Enet_transport(std::shared_ptr<Library> library, _ENetHost* enet, bool is_host, int id,
                   const Enet_limits& limits);
    void handle_connect(_ENetPeer* peer, uint32_t data, std::vector<Transport_event>& out);
    void handle_disconnect(_ENetPeer* peer, std::vector<Transport_event>& out);
    void handle_receive(_ENetPeer* peer, uint8_t channel_id, const uint8_t* data, size_t size, bool reliable,
                        std::vector<Transport_event>& out);
    void relay_departure(int id);
    size_t admitted_count() const;
    void keep_timeouts_short();
    const Guest* find_guest(const _ENetPeer* peer) const;

    std::shared_ptr<Library> library_;
    _ENetHost* enet_ = nullptr;
    bool is_host_ = false;
    int id_ = 0;
    Enet_limits limits_;
    bool refuse_new_ = false;
    int max_guests_ = MAX_GUESTS;
    std::vector<Guest> guests_;             // host: accepted guests, in order of arrival
    _ENetPeer* host_peer_ = nullptr;        // guest: the link to the host while it lasts
    bool welcomed_ = false;                 // guest: the host accepted us
    std::vector<Transport_event> pending_;  // events raised outside poll, reported by the next one
};
