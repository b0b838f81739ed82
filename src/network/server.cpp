/*
 * Carries peers' requests to the host and handles them there: the sending methods address HOST_ID,
 * and the handlers bound in declare_calls check the sender, relay results through the client and
 * hand timeline data to the timeline link. A round moves in a fixed order. The handshake admits a
 * peer and puts it in the table, READY reports from the whole table start the game and freeze the
 * roster, and GAME_READY reports from that roster let play begin. Two flags make each of those
 * steps happen once, until end_round resets them with the roster.
 */
#include "network/server.h"

#include <algorithm>
#include <utility>

#include "app.h"
#include "network/call_args.h"
#include "network/client.h"
#include "utils/config.h"
#include "utils/debug.h"

namespace {

// One row of the call table. Only the ping and the handshake set before_admission: a peer is
// admitted inside on_init_peer, so the handshake could not otherwise get through.
struct Server_call {
    const char* name;
    Channel channel;
    bool before_admission;
    Call_shape shape;
    void (Server::*handler)(int sender, const Array& args);
};

constexpr size_t MAX_INFORMATION_ENTRIES = 16;

}  // namespace

Server::Server(Network& network, Client& client) : Node("Server"), network_(network), client_(client) {
    process_mode = Process_mode::ALWAYS;
    declare_calls();
    // Both the return to the lobby and the loss of the connection end a round. PLAYING must not,
    // as the roster and the flags are still needed while the players load.
    network_.status_changed.connect(*this, [this] {
        const Network::Status status = network_.status();
        if (status == Network::Status::CONNECTED || status == Network::Status::NOT_CONNECTED) end_round();
    });
}

void Server::declare_calls() {
    using N = Network;
    const std::vector<Server_call> calls = {
        {"Server.ping", Channel::UNRELIABLE, true, {arg::int64()}, &Server::on_ping},
        {"Server.init_peer",
         Channel::RELIABLE,
         true,
         {arg::dictionary_or_empty(MAX_INFORMATION_ENTRIES)},
         &Server::on_init_peer},
        {"Server.update_peer",
         Channel::RELIABLE,
         false,
         {arg::text(N::MAX_NAME_BYTES), arg::array(Pimlet_skin::SIZE), arg::int32_or(0)},
         &Server::on_update_peer},
        {"Server.update_peer_status",
         Channel::RELIABLE,
         false,
         {arg::int32(), arg::dictionary_or_null(N::MAX_TABLE_ENTRIES),
          arg::dictionary_or_empty(N::MAX_TABLE_ENTRIES)},
         &Server::on_update_peer_status},
        {"Server.sync_client_events",
         Channel::RELIABLE,
         false,
         {arg::int32(), arg::int32(), arg::array(2)},
         &Server::on_sync_client_events},
        {"Server.push_concurrent_access",
         Channel::RELIABLE,
         false,
         {arg::array(N::MAX_ACCESS_ID), arg::int32(), arg::int32()},
         &Server::on_push_concurrent_access},
    };
    for (const Server_call& call : calls) {
        const Rpc_mode mode{Rpc_caller::ANY_PEER, true, call.channel, call.before_admission};
        // The handler pointer is copied into the lambda because the table is local to this method,
        // and a reference to its row would dangle once the calls arrive.
        const Status declared = declare_call(
            network_.rpc(), call.name, mode, call.shape,
            [this, method = call.handler](int sender, const Array& args) { (this->*method)(sender, args); });
        debug().check(declared.ok(), "Could not declare ", call.name, ": ", declared.message);
    }
}

bool Server::on_host() const {
    return debug().check(network_.is_server(), "Server function executed on client");
}

// Returns null for a sender without a record, and the caller then drops the message. The shared
// pointer keeps the record alive for the handler even if a relay it makes takes the peer out of
// the table.
std::shared_ptr<Peer> Server::known_sender(const char* call, int sender) const {
    std::shared_ptr<Peer> peer = network_.find_peer(sender);
    if (!peer) debug().print("Ignored ", call, " from peer ", sender, ", which is not in the table");
    return peer;
}

// ---- Calls ----

Status Server::ping(int64_t time) {
    // Here and in the senders below, the order and types of the arguments must match the shape
    // declared for the same name in declare_calls.
    return network_.rpc().call("Server.ping", Transport::HOST_ID, {time});
}

Status Server::init_peer(const Dictionary& information) {
    return network_.rpc().call("Server.init_peer", Transport::HOST_ID, {information});
}

Status Server::update_peer(const std::string& name, const Array& skin, int mode) {
    return network_.rpc().call("Server.update_peer", Transport::HOST_ID, {peer_name(name), skin, mode});
}

Status Server::update_peer_status(Peer::Status status, const Variant& titles, const Dictionary& options) {
    return network_.rpc().call("Server.update_peer_status", Transport::HOST_ID,
                               {static_cast<int>(status), titles, options});
}

Status Server::sync_client_events(int host_timestamp, int offset, const Variant& compressed_timestamp) {
    return network_.rpc().call("Server.sync_client_events", Transport::HOST_ID,
                               {host_timestamp, offset, compressed_timestamp});
}

Status Server::push_concurrent_access(const Array& access_id, int host_timestamp, int offset) {
    return network_.rpc().call("Server.push_concurrent_access", Transport::HOST_ID,
                               {access_id, host_timestamp, offset});
}

// ---- The handshake ----

void Server::on_ping(int sender, const Array& args) {
    // The time goes back unchanged, so the sender can measure the round trip on its own clock
    // alone.
    client_.pong(sender, args[0].as_int());
}

// An empty reason refuses without explanation. The arguments supply the details of a reason, such
// as the two major versions for VERSION_MISMATCH. When the sender is this machine itself, it gets
// the answer but is not disconnected.
void Server::refuse(int sender, const std::string& reason, const Array& arguments) {
    debug().print("Refused peer ", sender, reason.empty() ? std::string() : ": " + reason);
    client_.connection_refused(sender, reason, arguments);
    // Dropped once the refusal has gone out, so a refused guest cannot stay and call anything.
    if (!network_.is_self(sender) && network_.transport()) network_.transport()->disconnect_peer(sender);
}

void Server::on_init_peer(int sender, const Array& args) {
    if (!on_host()) return;
    const Dictionary& information = args[0].as_dictionary();
    if (information.empty()) {
        refuse(sender, "");
        return;
    }
    if (network_.status() == Network::Status::PLAYING) {
        refuse(sender, "SERVER_PLAYING");
        return;
    }
    const Variant version = information.get("version");
    if (!version.is_int()) {
        refuse(sender, "");
        return;
    }
    // The last two digits do not count: guest 1234 and host 1250 both give 12 and match, while
    // guest 1300 gives 13 and is refused with {13, 12}.
    const int64_t guest_major = version.as_int() / 100;
    const int64_t host_major = config().version_number() / 100;
    if (guest_major != host_major) {
        refuse(sender, "VERSION_MISMATCH", {guest_major, host_major});
        return;
    }
    // A repeat must stop here, or the put_peer below would replace the peer's name, skin and
    // status with a blank record.
    if (network_.find_peer(sender)) {
        debug().print("Ignored a second handshake from peer ", sender);
        return;
    }

    // The cap counts only guests through this step, so newcomers that never get here hold no place.
    if (!network_.rpc().set_admitted(sender, true)) {
        debug().print("No room left for peer ", sender);
        refuse(sender, "");
        return;
    }
    debug().print("Init peer ", sender);
    // Copied: the table may change while the calls run here.
    const std::vector<std::shared_ptr<Peer>> known = network_.peers();
    // The copy predates put_peer, so the newcomer is told about the peers before it and not about
    // itself.
    for (const auto& peer : known)
        client_.add_peer(sender, peer->id, peer->pimlet_name, peer->skin.to_array(), peer->status);
    // From here on the newcomer counts in start_when_all_ready, so the game waits for its
    // readiness too.
    network_.put_peer(std::make_shared<Peer>(sender));
    client_.add_peer(0, sender);
    client_.set_status(sender, Network::Status::CONNECTED);
}

// ---- Records and readiness ----

void Server::on_update_peer(int sender, const Array& args) {
    if (!on_host()) return;
    if (!is_game_mode(args[2].as_int())) {
        debug().print("Ignored Server.update_peer with a bad mode from peer ", sender);
        return;
    }
    std::shared_ptr<Peer> peer = known_sender("Server.update_peer", sender);
    if (!peer) return;
    const int mode = static_cast<int>(args[2].as_int());
    // Compared before the relay, which may write the new mode into this same record and so hide
    // the change. A host that sends its current mode again, say to change only its name, leaves
    // the guests' readiness alone.
    const bool host_changes_mode = sender == Transport::HOST_ID && peer->game_mode != mode;
    // Repaired here, so that every guest is handed the same usable skin.
    client_.update_peer(sender, args[0].as_text(), skin_from_peer(args[1].as_array(), sender), mode);
    if (host_changes_mode) unready_guests();
}

void Server::unready_guests() {
    // Copied: the table may change while the calls run here.
    const std::vector<std::shared_ptr<Peer>> peers = network_.peers();
    for (const auto& peer : peers) {
        // The host keeps its own readiness, since the new mode is its choice. Guests with another
        // status have no readiness to take back.
        if (peer->id != Transport::HOST_ID && peer->status == Peer::Status::READY) unready(*peer);
    }
}

void Server::unready(Peer& peer) {
    debug().print("Peer ", peer.id, " is not ready for the host's mode");
    // Set here as well as by the relay, so that the start check cannot see the old readiness.
    client_.update_peer_status(peer.id, Peer::Status::NOT_READY);
    peer.status = Peer::Status::NOT_READY;
    peer.game_options.clear();
}

bool Server::follows_host_mode(const Peer& peer) const {
    const std::shared_ptr<Peer> host = network_.find_peer(Transport::HOST_ID);
    // Without a host record there is no mode to differ from, so the peer's readiness stands.
    return !host || host->game_mode == peer.game_mode;
}

void Server::on_update_peer_status(int sender, const Array& args) {
    if (!on_host()) return;
    // Checked before the cast below, so that a number outside the enum never reaches a record or
    // the other peers.
    if (!Peer::is_status(args[0].as_int())) {
        debug().print("Ignored Server.update_peer_status with status ", args[0].as_int(), " from peer ",
                      sender);
        return;
    }
    std::shared_ptr<Peer> peer = known_sender("Server.update_peer_status", sender);
    if (!peer) return;
    const auto status = static_cast<Peer::Status>(args[0].as_int());
    debug().print("Update peer status ", sender);
    client_.update_peer_status(sender, status, args[2].as_dictionary());
    peer->status = status;
    // Null or empty titles mean no change: the ones reported earlier stay.
    if (args[1].is_dictionary() && !args[1].as_dictionary().empty()) peer->titles = args[1].as_dictionary();
    // Ready for a mode the host has left: its options belong to the other mode. Taken back after the
    // relay, so that the guest sees its readiness end as it does after any reset.
    if (status == Peer::Status::READY && !follows_host_mode(*peer)) {
        unready(*peer);
        return;
    }

    start_when_all_ready();
    if (status == Peer::Status::GAME_READY) let_start_when_all_loaded();
}

void Server::start_when_all_ready() {
    const auto& peers = network_.peers();
    // The empty check matters because all_of is true for an empty range, and a game without
    // players would start.
    if (start_sent_ || peers.empty()) return;
    const bool all_ready = std::all_of(peers.begin(), peers.end(),
                                       [](const auto& p) { return p->status == Peer::Status::READY; });
    if (!all_ready) return;

    // Set before the start goes out: on the host it runs at once, and a report it leads to must not
    // start a second game.
    start_sent_ = true;
    roster_.clear();
    // Ids are copied so that later changes to the table do not alter who plays this round; only
    // peer_left takes one out.
    for (const auto& peer : peers)
        roster_.push_back(peer->id);
    const int64_t fixed = debug().NETWORK_PRNG_SEED;
    // -1 means no fixed seed, so a fresh one is drawn for each round. Any other value is used as
    // it stands, and the same number seeds the host's generator and goes out with the start.
    const int64_t seed = fixed != -1 ? fixed : static_cast<int64_t>(App::current().local_random().next_u32());
    network_.prng.seed(static_cast<uint64_t>(seed));
    const std::string track = network_.track_source().get_random_track();
    client_.start_game(seed, track);
}

void Server::let_start_when_all_loaded() {
    if (can_start_sent_) return;
    std::vector<std::shared_ptr<Peer>> players;
    for (int id : game_peers()) {
        // A roster id whose record is gone is skipped: with roster 1, 5, 9 and no record for 9,
        // play begins once 1 and 5 are loaded.
        if (auto peer = network_.find_peer(id)) players.push_back(std::move(peer));
    }
    if (players.empty()) return;
    const bool all_loaded = std::all_of(players.begin(), players.end(),
                                        [](const auto& p) { return p->status == Peer::Status::GAME_READY; });
    if (!all_loaded) return;
    // Set before the signal, so that a report caused by one of its listeners cannot emit it again.
    can_start_sent_ = true;
    client_.emit("game_can_start");
}

// Before a start this is whoever is in the table now; afterwards it is the frozen roster, less
// those who left. The caller gets a copy and may keep it across changes.
std::vector<int> Server::game_peers() const {
    if (start_sent_) return roster_;
    std::vector<int> ids;
    for (const auto& peer : network_.peers())
        ids.push_back(peer->id);
    return ids;
}

void Server::peer_left(int peer_id) {
    // Erased before the check below, which would otherwise still wait for this peer if its record
    // is in the table. Before a start the roster is empty and this does nothing.
    std::erase(roster_, peer_id);
    // The others may all be loaded already: the one who left must not hold them up.
    if (start_sent_) let_start_when_all_loaded();
}

void Server::end_round() {
    // If this stayed set, start_when_all_ready would return early and no further round could
    // start.
    start_sent_ = false;
    can_start_sent_ = false;
    roster_.clear();
}

// ---- What the guests' timelines send ----

void Server::on_sync_client_events(int sender, const Array& args) {
    if (!known_sender("Server.sync_client_events", sender)) return;
    Result<Variant> timestamp = decompress_from_peer(args[2]);
    if (!timestamp.ok()) {
        debug().print("Ignored a timestamp from peer ", sender,
                      " that does not decompress: ", timestamp.message());
        return;
    }
    // Decompressing proves nothing about the content, so the form is checked before as_array reads
    // it. A message that fails either test is dropped alone; its sender stays connected.
    if (!is_timestamp_form(timestamp.value())) {
        debug().print("Ignored a timestamp from peer ", sender, " of the wrong form");
        return;
    }
    network_.timeline_link().push_client_events(sender, static_cast<int>(args[0].as_int()),
                                                static_cast<int>(args[1].as_int()),
                                                timestamp.value().as_array());
}

void Server::on_push_concurrent_access(int sender, const Array& args) {
    if (!known_sender("Server.push_concurrent_access", sender)) return;
    // The host timestamp and the offset since it tell when the guest made its claim, which is what
    // the arbitration needs.
    network_.timeline_link().add_concurrent_access(
        sender, args[0].as_array(), static_cast<int>(args[1].as_int()), static_cast<int>(args[2].as_int()));
}
