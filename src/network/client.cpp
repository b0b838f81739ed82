/*
 * Carries the host's orders to the guests and applies them where they arrive. One table pairs each
 * remote call's name with its channel, argument shape and handler, and the constructor registers
 * it with the router. The senders pack their parameters into an array in the order of that shape,
 * and on arrival the shape check lets the handlers index args without testing sizes or kinds. What
 * a shape cannot express, such as ranges, known peers and well-formed keys, the handlers test
 * before they change the state they share through Network: the peer table, the status and the
 * timeline link.
 */
#include "network/client.h"

#include <utility>
#include <vector>

#include "app.h"
#include "engine/core/log_text.h"
#include "engine/i18n/translation.h"
#include "network/call_args.h"
#include "utils/debug.h"

namespace {

// One row of the call table. A null handler marks the call that declare_calls wires to the
// timeline link instead of to a method of this class.
struct Client_call {
    const char* name;
    // False for the rows that act on guests only; with true, the host's own call runs on the host
    // as well.
    bool call_local;
    Channel channel;
    Call_shape shape;
    void (Client::*handler)(const Array& args);
};

constexpr Channel RELIABLE = Channel::RELIABLE;
constexpr Channel UNRELIABLE = Channel::UNRELIABLE;

// The placeholders of a refusal's text, in the order of the arguments that fill them.
std::vector<std::string> placeholder_names(const std::string& reason, size_t count) {
    // Arguments fill the names by position: with {"1", "2"}, the placeholder "client" gets "1" and
    // "server" gets "2". Any other reason uses numbered placeholders, from "0" to count - 1.
    if (reason == "VERSION_MISMATCH") return {"client", "server"};
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i)
        names.push_back(std::to_string(i));
    return names;
}

// Numbers and short texts only. Arrays, dictionaries and texts over the key limit are kept out of
// the sentence shown to the player.
bool is_reason_argument(const Variant& value) {
    return value.is_int() || value.is_real() ||
           (value.is_text() && value.as_text().size() <= Network::MAX_KEY_BYTES);
}

}  // namespace

// The calls are declared during construction, so the Network passed in must already be able to
// hand out its router.
Client::Client(Network& network) : Node("Client"), network_(network) {
    process_mode = Process_mode::ALWAYS;
    declare_calls();
}

// The order of the specs in a row is a contract: the sender packs by it and the handler reads by
// it. Adding, removing or moving an argument means changing the row, the sender and the handler
// together.
void Client::declare_calls() {
    using N = Network;
    const std::vector<Client_call> calls = {
        {"Client.pong", true, UNRELIABLE, {arg::int64()}, &Client::on_pong},
        {"Client.connection_refused",
         true,
         RELIABLE,
         {arg::text_or_empty(N::MAX_KEY_BYTES), arg::array_or_empty(N::MAX_REASON_ARGS)},
         &Client::on_connection_refused},
        {"Client.add_peer",
         true,
         RELIABLE,
         {arg::int32(), arg::text_or_empty(N::MAX_NAME_BYTES), arg::array_or_empty(Pimlet_skin::SIZE),
          arg::int32_or(static_cast<int>(Peer::Status::NOT_READY))},
         &Client::on_add_peer},
        {"Client.update_peer",
         true,
         RELIABLE,
         {arg::int32(), arg::text(N::MAX_NAME_BYTES), arg::array(Pimlet_skin::SIZE), arg::int32()},
         &Client::on_update_peer},
        {"Client.update_peer_status",
         true,
         RELIABLE,
         {arg::int32(), arg::int32(), arg::dictionary_or_empty(N::MAX_TABLE_ENTRIES)},
         &Client::on_update_peer_status},
        {"Client.set_status", true, RELIABLE, {arg::int32()}, &Client::on_set_status},
        {"Client.start_game",
         true,
         RELIABLE,
         {arg::int64(), arg::text(N::MAX_TRACK_BYTES)},
         &Client::on_start_game},
        {"Client.emit", true, RELIABLE, {arg::text(N::MAX_KEY_BYTES)}, &Client::on_emit},
        {"Client.init_timeline", false, RELIABLE, {}, nullptr},
        {"Client.call_function",
         false,
         RELIABLE,
         {arg::int32(), arg::text(N::MAX_KEY_BYTES), arg::any_or_none()},
         &Client::on_call_function},
        {"Client.sync_server_snapshots",
         false,
         UNRELIABLE,
         {arg::int32(), arg::int32(), arg::array(2)},
         &Client::on_sync_server_snapshots},
        {"Client.solve_concurrent_access",
         false,
         RELIABLE,
         {arg::array(N::MAX_ACCESS_ID), arg::boolean()},
         &Client::on_solve_concurrent_access},
    };
    for (const Client_call& call : calls) {
        // HOST_ONLY makes the host the sole permitted caller. The handlers lean on this: they are
        // not even given the sender's id.
        const Rpc_mode mode{Rpc_caller::HOST_ONLY, call.call_local, call.channel, false};
        std::function<void(int, const Array&)> handler;
        if (call.handler) {
            // The member pointer is copied into the lambda because the table is local and gone by
            // the time a call arrives. The Client itself is held by plain pointer, so it has to
            // outlive the router's use of these handlers.
            handler = [this, method = call.handler](int, const Array& args) { (this->*method)(args); };
        } else {
            // The call carries no arguments, so there is nothing to unpack. It runs on guests
            // only, since its row is not local.
            handler = [this](int, const Array&) { network_.timeline_link().init_client(); };
        }
        const Status declared = declare_call(network_.rpc(), call.name, mode, call.shape, std::move(handler));
        debug().check(declared.ok(), "Could not declare ", call.name, ": ", declared.message);
    }
}

// Returns null, after logging, when the peer is not in the table, and the handler then gives up.
// The shared pointer keeps the peer alive while the handler edits it, whatever happens to the
// table meanwhile.
std::shared_ptr<Peer> Client::known_peer(const char* call, int peer_id) const {
    std::shared_ptr<Peer> peer = network_.find_peer(peer_id);
    if (!peer) debug().print("Ignored ", call, " for peer ", peer_id, ", which is not in the table");
    return peer;
}

// ---- Calls ----

Status Client::pong(int target, int64_t time) {
    // The time must be a reading of the receiver's own clock, since on_pong subtracts it from that
    // clock.
    return network_.rpc().call("Client.pong", target, {time});
}

Status Client::connection_refused(int target, const std::string& reason, const Array& arguments) {
    return network_.rpc().call("Client.connection_refused", target, {reason, arguments});
}

Status Client::add_peer(int target, int peer_id, const std::string& name, const Array& skin,
                        Peer::Status status) {
    return network_.rpc().call("Client.add_peer", target, {peer_id, name, skin, static_cast<int>(status)});
}

// The name is cut to the byte limit that this call's shape enforces. A longer one would make the
// receivers ignore the whole update, skin and mode included.
Status Client::update_peer(int peer_id, const std::string& name, const Array& skin, int mode) {
    return network_.rpc().call("Client.update_peer", 0, {peer_id, peer_name(name), skin, mode});
}

// Target 0 addresses every guest, and the local flag in the table adds the host itself.
Status Client::update_peer_status(int peer_id, Peer::Status status, const Dictionary& options) {
    return network_.rpc().call("Client.update_peer_status", 0, {peer_id, static_cast<int>(status), options});
}

Status Client::set_status(int target, Network::Status status) {
    return network_.rpc().call("Client.set_status", target, {static_cast<int>(status)});
}

Status Client::start_game(int64_t seed, const std::string& track) {
    return network_.rpc().call("Client.start_game", 0, {seed, track});
}

Status Client::emit(const std::string& name) {
    return network_.rpc().call("Client.emit", 0, {name});
}

Status Client::init_timeline(int target) {
    return network_.rpc().call("Client.init_timeline", target);
}

// A null argument is left out of the array. The shape's last spec is optional with a null
// fallback, so the receiver still finds args[2], holding null.
Status Client::call_function(int object_id, const std::string& method, const Variant& argument) {
    Array args{object_id, method};
    if (!argument.is_null()) args.push_back(argument);
    return network_.rpc().call("Client.call_function", 0, std::move(args));
}

// The compressed value has to be an array of at most two elements, which is what the shape lets
// through.
Status Client::sync_server_snapshots(int target, int newest_host_timestamp, int guest_timestamp,
                                     const Variant& compressed_timestamps) {
    return network_.rpc().call("Client.sync_server_snapshots", target,
                               {newest_host_timestamp, guest_timestamp, compressed_timestamps});
}

Status Client::solve_concurrent_access(int target, const Array& access_id, bool granted) {
    return network_.rpc().call("Client.solve_concurrent_access", target, {access_id, granted});
}

// ---- What they do ----

void Client::on_pong(const Array& args) {
    const int64_t sent = args[0].as_int();
    const auto now = static_cast<int64_t>(App::current().clock().msec());
    if (sent > now || now - sent > Network::MAX_ROUND_TRIP_MS) {
        debug().print("Ignored a pong for time ", sent, " at ", now);
        return;
    }
    // Half the round trip stands for the one-way delay: a ping sent at 1000 whose answer arrives
    // at 1080 gives a sample of 40.
    network_.add_latency_sample(static_cast<int>((now - sent) / 2));
}

void Client::on_connection_refused(const Array& args) {
    std::string reason = args[0].as_text();
    // A malformed key never reaches the translations, and its content is not logged. The refusal
    // still counts: the connection closes with an empty error text.
    if (!reason.empty() && !is_translation_key(reason)) {
        debug().print("Refused for a reason that is not a translation key");
        reason.clear();
    }
    std::string text;
    if (!reason.empty()) {
        const Array& arguments = args[1].as_array();
        const std::vector<std::string> names = placeholder_names(reason, arguments.size());
        Dictionary placeholders;
        // The shorter list ends the loop, so a third argument to VERSION_MISMATCH is ignored. An
        // unsuitable argument leaves its own placeholder unset without shifting the others,
        // because names go by index.
        for (size_t i = 0; i < arguments.size() && i < names.size(); ++i) {
            if (is_reason_argument(arguments[i])) placeholders.set(names[i], arguments[i]);
        }
        text = App::current().translations().tr(reason, placeholders);
    }
    // Set first: the wait that the closing wakes shows it.
    network_.error = std::move(text);
    network_.close_connection();
}

void Client::on_add_peer(const Array& args) {
    const int peer_id = static_cast<int>(args[0].as_int());
    const int64_t status = args[3].as_int();
    // Both tests come before the cast to Peer::Status, so no peer is built with a number outside
    // that enum.
    if (peer_id < Transport::HOST_ID || !Peer::is_status(status)) {
        debug().print("Ignored Client.add_peer with a bad id or status for peer ", peer_id);
        return;
    }
    debug().print("Add peer ", peer_id);
    network_.put_peer(std::make_shared<Peer>(peer_id, args[1].as_text(),
                                             skin_from_peer(args[2].as_array(), peer_id),
                                             static_cast<Peer::Status>(status)));
    // Raised after the peer is stored, so that listeners reading the table find the newcomer.
    network_.peers_changed.emit();
}

void Client::on_update_peer(const Array& args) {
    const int peer_id = static_cast<int>(args[0].as_int());
    // Tested before anything is written: a bad mode leaves the peer's name and skin as they were
    // too.
    if (!is_game_mode(args[3].as_int())) {
        debug().print("Ignored Client.update_peer with a bad mode for peer ", peer_id);
        return;
    }
    std::shared_ptr<Peer> peer = known_peer("Client.update_peer", peer_id);
    if (!peer) return;
    peer->pimlet_name = args[1].as_text();
    const Array skin = skin_from_peer(args[2].as_array(), peer_id);
    // An empty array means that no skin was chosen, and the peer keeps the one it has.
    if (!skin.empty()) peer->skin.from_array(skin);
    peer->game_mode = static_cast<int>(args[3].as_int());
    network_.peers_changed.emit();
}

void Client::on_update_peer_status(const Array& args) {
    const int peer_id = static_cast<int>(args[0].as_int());
    if (!Peer::is_status(args[1].as_int())) {
        debug().print("Ignored Client.update_peer_status with status ", args[1].as_int());
        return;
    }
    std::shared_ptr<Peer> peer = known_peer("Client.update_peer_status", peer_id);
    if (!peer) return;
    debug().print("Update peer status ", peer_id);
    peer->status = static_cast<Peer::Status>(args[1].as_int());
    // Options chosen before are kept while the player is ready; whoever is not ready has chosen none.
    if (peer->status == Peer::Status::NOT_READY) {
        peer->game_options.clear();
    } else if (!args[2].as_dictionary().empty()) {
        // An empty dictionary, which is also what a missing argument becomes, says nothing new
        // about the options and so must not erase them.
        peer->game_options = args[2].as_dictionary();
    }
    network_.peers_changed.emit();
}

void Client::on_set_status(const Array& args) {
    if (!Network::is_status(args[0].as_int())) {
        debug().print("Ignored Client.set_status with status ", args[0].as_int());
        return;
    }
    const auto status = static_cast<Network::Status>(args[0].as_int());
    // Dismissed by the host: closed for real, or the transport and the table would outlive the status.
    if (status == Network::Status::NOT_CONNECTED) {
        network_.close_connection();
        return;
    }
    network_.set_status(status);
}

// The order matters: track, seed and objects are in place before the status turns to PLAYING, and
// the signal comes last, so its listeners find the game set up.
void Client::on_start_game(const Array& args) {
    network_.track_source().load_track(args[1].as_text());
    // The same seed goes to every machine, ahead of init_objects, so anything that draws during
    // setup draws from the shared sequence. A negative seed wraps to the same unsigned value
    // everywhere.
    network_.prng.seed(static_cast<uint64_t>(args[0].as_int()));
    // A notice left over from an earlier game must not start this one.
    network_.remote_signals.clear();
    network_.init_objects();
    network_.set_status(Network::Status::PLAYING);
    all_players_ready.emit();
}

void Client::on_emit(const Array& args) {
    // The shape sets only an upper bound on the text, so an empty name gets this far.
    if (args[0].as_text().empty()) {
        debug().print("Ignored a remote signal without a name");
        return;
    }
    network_.receive_remote_signal(args[0].as_text());
}

// Runs a method on a registered object by name. The name is looked up in the table the object
// itself provides, so the host can reach only what that object lists.
void Client::on_call_function(const Array& args) {
    const int object_id = static_cast<int>(args[0].as_int());
    const std::string& method = args[1].as_text();
    Synced_object* target = network_.object(object_id);
    if (!target) {
        debug().print("Ignored call of ", log_text(method), " on object ", object_id,
                      ", which is not registered");
        return;
    }
    const Call_table& table = target->callable();
    const auto found = table.find(method);
    if (found == table.end()) {
        debug().print("Ignored call of ", log_text(method), " on ", target->full_id(),
                      ", which does not list it");
        return;
    }
    // Held, in case the method changes what the table holds.
    const Synced_method run = found->second;
    run(*target, args[2]);
    // Raised only when a method has run; the ignored calls above return before it.
    function_called.emit();
}

void Client::on_sync_server_snapshots(const Array& args) {
    Result<Variant> list = decompress_from_peer(args[2]);
    if (!list.ok()) {
        debug().print("Ignored host timestamps that do not decompress: ", list.message());
        return;
    }
    // Points into `list`, which therefore has to stay alive until the timestamps have been pushed.
    const Array* timestamps = list.value().array_ptr();
    if (!timestamps) {
        debug().print("Ignored host timestamps that are not a list");
        return;
    }
    // The whole list is checked before any of it is passed on. One bad timestamp drops them all,
    // so the timeline never takes in half a list.
    for (const Variant& timestamp : *timestamps) {
        if (!is_timestamp_form(timestamp)) {
            debug().print("Ignored host timestamps of the wrong form");
            return;
        }
    }
    network_.timeline_link().push_server_snapshots(static_cast<int>(args[0].as_int()),
                                                   static_cast<int>(args[1].as_int()), *timestamps);
}

// The guest's end of Concurrent_access::tell: the host's answer to a claim, where true means that
// the resource is this machine's.
void Client::on_solve_concurrent_access(const Array& args) {
    network_.timeline_link().solve_concurrent_access(args[0].as_array(), args[1].as_bool());
}
