#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "network/network.h"
#include "network/peer.h"

class Client;

// The remote calls that any machine makes on the host, and what the host does with them: the
// handshake, the peers' records and readiness, the game start, and what the guests' timelines send.
// Each sender addresses the host; on the host itself the call runs at once, inside the caller.
class Server : public Node {
  public:
    Server(Network& network, Client& client);

    // ---- Calls (any machine, to the host) ----

    Status ping(int64_t time);
    Status init_peer(const Dictionary& information);
    Status update_peer(const std::string& name, const Array& skin, int mode = 0);
    // titles: a dictionary of the achievements held, or null.
    Status update_peer_status(Peer::Status status, const Variant& titles = {},
                              const Dictionary& options = {});
    Status sync_client_events(int host_timestamp, int offset, const Variant& compressed_timestamp);
    Status push_concurrent_access(const Array& access_id, int host_timestamp, int offset);

    // Network tells the host that a peer left the table: it no longer holds up the start.
    void peer_left(int peer_id);

    // Whether this round's game was started, and with which peers.
    bool game_started() const { return start_sent_; }
    const std::vector<int>& roster() const { return roster_; }
    // Who plays this round's game: its roster once started, the whole table before (split screen has
    // no start).
    std::vector<int> game_peers() const;

  private:
    void declare_calls();
    // Only the router keeps these calls off guests; a local call made there by mistake is caught here.
    bool on_host() const;
    std::shared_ptr<Peer> known_sender(const char* call, int sender) const;
    void refuse(int sender, const std::string& reason, const Array& arguments = {});

    void on_ping(int sender, const Array& args);
    void on_init_peer(int sender, const Array& args);
    void on_update_peer(int sender, const Array& args);
    void on_update_peer_status(int sender, const Array& args);
    void on_sync_client_events(int sender, const Array& args);
    void on_push_concurrent_access(int sender, const Array& args);

    // The host changed its mode: a guest's readiness and options were for the old one.
    void unready_guests();
    void unready(Peer& peer);
    bool follows_host_mode(const Peer& peer) const;
    void start_when_all_ready();
    void let_start_when_all_loaded();
    void end_round();

    Network& network_;
    Client& client_;
    // One game per round: set at the start and when it may begin, cleared when the round ends
    // (the status goes back to CONNECTED or NOT_CONNECTED).
    bool start_sent_ = false;
    bool can_start_sent_ = false;
    std::vector<int> roster_;  // the peers of the game, fixed at its start
};

// The Server service of the App that is stepping.
Server& server();
