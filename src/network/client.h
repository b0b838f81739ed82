#pragma once

#include <cstdint>
#include <string>

#include "engine/core/error.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "network/network.h"
#include "network/peer.h"

// The remote calls that only the host makes, and what they do on every machine. Each sender below
// makes its call; the host's calls to all, and to itself, also run here at once unless said otherwise.
// A call that reaches a machine with arguments of the wrong shape, an unknown peer or a number out of
// range is logged and ignored.
class Client : public Node {
  public:
    explicit Client(Network& network);

    // ---- Calls (host only) ----

    Status pong(int target, int64_t time);
    // The reason is a translation key; its arguments fill the placeholders. The guest closes.
    Status connection_refused(int target, const std::string& reason = {}, const Array& arguments = {});
    Status add_peer(int target, int peer_id, const std::string& name = {}, const Array& skin = {},
                    Peer::Status status = Peer::Status::NOT_READY);
    Status update_peer(int peer_id, const std::string& name, const Array& skin, int mode);        // to all
    Status update_peer_status(int peer_id, Peer::Status status, const Dictionary& options = {});  // to all
    Status set_status(int target, Network::Status status);
    Status start_game(int64_t seed, const std::string& track);  // to all
    Status emit(const std::string& name);                       // to all: a remote signal
    Status init_timeline(int target = 0);                       // to one guest, or 0: every guest
    // Runs `method` of the registered object on the guests only; a null argument is sent as none.
    Status call_function(int object_id, const std::string& method, const Variant& argument = {});
    // Not run here: the host's own timeline is the source of these.
    Status sync_server_snapshots(int target, int newest_host_timestamp, int guest_timestamp,
                                 const Variant& compressed_timestamps);
    Status solve_concurrent_access(int target, const Array& access_id, bool granted);

    Signal<> all_players_ready;  // the game start, on every machine
    Signal<> function_called;    // after every call by method name

  private:
    void declare_calls();
    std::shared_ptr<Peer> known_peer(const char* call, int peer_id) const;

    void on_pong(const Array& args);
    void on_connection_refused(const Array& args);
    void on_add_peer(const Array& args);
    void on_update_peer(const Array& args);
    void on_update_peer_status(const Array& args);
    void on_set_status(const Array& args);
    void on_start_game(const Array& args);
    void on_emit(const Array& args);
    void on_call_function(const Array& args);
    void on_sync_server_snapshots(const Array& args);
    void on_solve_concurrent_access(const Array& args);

    Network& network_;
};

// The Client service of the App that is stepping.
Client& client();
