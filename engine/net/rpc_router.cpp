/*
 * Turns named calls into packets, and received packets back into handler runs. call() encodes and
 * sends, then may run the handler here. poll() takes the transport's events as one batch and gives
 * them in turn to handle(), which emits a signal or passes a packet to dispatch(). A handler or
 * listener may replace the transport or destroy the router, so alive_ and generation_ are checked
 * again before the next event. Entries are added and never removed, so the positions in index_
 * stay valid.
 */
#include "engine/net/rpc_router.h"

#include <utility>

#include "engine/core/log_text.h"

namespace {

// For logs: a name from a peer may be long or hold anything.
std::string shown(std::string_view name) {
    return "\"" + log_text(name, Rpc_router::MAX_NAME_LENGTH) + "\"";
}

std::string from(int sender) {
    return " from peer " + std::to_string(sender);
}

}  // namespace

Rpc_router::Rpc_router() = default;

Rpc_router::Rpc_router(std::unique_ptr<Transport> transport) : Rpc_router() {
    transport_ = std::move(transport);
}

Rpc_router::~Rpc_router() = default;

void Rpc_router::set_transport(std::unique_ptr<Transport> transport) {
    // This makes a poll() in progress stop after its current event: with a swap during event 2 of
    // 5, events 3 to 5 are skipped. The new transport is already in place when the old one closes.
    ++generation_;
    admitted_.clear();
    std::unique_ptr<Transport> old = std::move(transport_);
    transport_ = std::move(transport);
    if (old) old->close();
}

Status Rpc_router::declare(std::string name, Rpc_mode mode, Rpc_handler handler) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH || !is_valid_utf8(name))
        return Status::failure(Error::ERR_INVALID_PARAMETER,
                               "a call name is 1 to " + std::to_string(MAX_NAME_LENGTH) + " bytes of text");
    if (!handler)
        return Status::failure(Error::ERR_INVALID_PARAMETER, "call " + shown(name) + " has no handler");
    if (index_.count(name))
        return Status::failure(Error::ERR_ALREADY_EXISTS, "call " + shown(name) + " declared twice");
    // The index copies the name before the next line moves it away, and entries_.size() is the
    // slot that line fills.
    index_.emplace(name, entries_.size());
    entries_.push_back(std::make_shared<const Entry>(Entry{std::move(name), mode, std::move(handler)}));
    return Status::success();
}

bool Rpc_router::is_declared(std::string_view name) const {
    return index_.find(name) != index_.end();
}

Status Rpc_router::call(std::string_view name, int target, Array args) {
    auto found = index_.find(name);
    if (found == index_.end())
        return Status::failure(Error::ERR_DOES_NOT_EXIST, "no call named " + shown(name));
    // Held so that the handler survives whatever it does to the router.
    std::shared_ptr<const Entry> entry = entries_[found->second];
    if (!transport_) return Status::failure(Error::ERR_UNAVAILABLE, "no connection");
    if (target < 0) return Status::failure(Error::ERR_INVALID_PARAMETER, "negative target");
    if (entry->mode.who == Rpc_caller::HOST_ONLY && !transport_->is_server())
        return Status::failure(Error::ERR_INVALID_PARAMETER, "only the host makes call " + shown(name));
    const int self = transport_->unique_id();
    // On a host (id 1) with guests, target 0 is remote, and also local with call_local; target 1
    // is not remote. Offline, target 0 sends nothing, but target 3 still goes to send() and fails
    // there. A call to oneself without call_local does neither and returns success.
    const bool remote = target != self && !(target == 0 && transport_->is_offline());
    const bool local = entry->mode.call_local && (target == 0 || target == self);
    if (remote) {
        // [name, args...] written piecewise, so the arguments are not copied into a new Array.
        packet_.clear();
        Binary_writer writer(packet_);
        // The name counts as an item: two arguments make an array of three.
        writer.array_head(args.size() + 1);
        writer.text(entry->name);
        for (const Variant& arg : args)
            writer.value(arg);
        writer.finish();
        if (packet_.size() > transport_->max_packet_size())
            return Status::failure(Error::ERR_INVALID_PARAMETER, "call " + shown(name) + " is " +
                                                                     std::to_string(packet_.size()) +
                                                                     " bytes, over the packet size limit");
        Status sent = transport_->send(target, entry->mode.channel, packet_);
        // A failed send returns before the local handler runs. After a good one packet_ is free
        // again, so the handler may itself make calls.
        if (!sent) return sent;
    }
    if (local) entry->handler(self, args);
    return Status::success();
}

void Rpc_router::poll() {
    if (!transport_ || polling_) return;
    polling_ = true;
    const std::weak_ptr<char> alive = alive_;
    const uint64_t generation = generation_;
    // The batch moves to a local so that it outlives the router if a handler destroys it. polling_
    // turns a nested poll() into a no-op meanwhile.
    std::vector<Transport_event> events = std::move(events_);
    events.clear();
    transport_->poll(events);
    for (Transport_event& event : events) {
        if (!handle(event, alive, generation)) break;
    }
    // With the router gone, its members must not be written. After a mere transport swap they
    // still must be, or polling_ would block later polls.
    if (alive.expired()) return;
    polling_ = false;
    events.clear();
    events_ = std::move(events);  // keeps its capacity for the next poll
}

void Rpc_router::flush() {
    if (transport_) transport_->flush();
}

bool Rpc_router::handle(Transport_event& event, const std::weak_ptr<char>& alive, uint64_t generation) {
    switch (event.type) {
        case Transport_event::Type::PEER_CONNECTED:
            if (event.peer == Transport::HOST_ID && !transport_->is_server()) {
                connected_to_host.emit();
                // A listener may have closed the transport just now; then peer_connected must not
                // follow.
                if (!still(alive, generation)) return false;
            }
            peer_connected.emit(event.peer);
            break;
        case Transport_event::Type::PEER_DISCONNECTED:
            // Erased before the signal, so listeners already see the peer as not admitted.
            admitted_.erase(event.peer);
            peer_disconnected.emit(event.peer);
            break;
        case Transport_event::Type::CONNECTION_FAILED: connection_failed.emit(); break;
        case Transport_event::Type::PACKET: dispatch(event.peer, event.channel, event.packet); break;
    }
    return still(alive, generation);
}

void Rpc_router::dispatch(int sender, Channel channel, const Byte_array& packet) {
    const size_t cap = transport_->max_packet_size();
    if (packet.size() > cap) {
        drop("dropped a packet of " + std::to_string(packet.size()) + " bytes" + from(sender));
        return;
    }
    // The memory budget lets through even a packet made only of one-byte values.
    Decode_limits limits;
    limits.max_depth = MAX_DEPTH;
    // Scaled by sizeof(Variant) because a one-byte value decodes to a whole Variant: if that took
    // 16 bytes, a 65536-byte cap would give a budget of 1 MiB.
    limits.max_size = cap * sizeof(Variant);
    Result<Variant> decoded = decode_binary(packet, limits);
    if (!decoded.ok()) {
        drop("dropped a packet" + from(sender) + " that does not decode: " + decoded.message());
        return;
    }
    Array* items = decoded.value().array_ptr();
    if (!items || items->empty() || !(*items)[0].is_text()) {
        drop("dropped a packet" + from(sender) + " that is not a call");
        return;
    }
    // This refers into the first item, which the erase before the handler removes, so the name
    // must not be used after that.
    const std::string& name = (*items)[0].as_text();
    auto found = index_.find(name);
    if (found == index_.end()) {
        drop("dropped unknown call " + shown(name) + from(sender));
        return;
    }
    std::shared_ptr<const Entry> entry = entries_[found->second];
    const Rpc_mode& mode = entry->mode;
    if (mode.who == Rpc_caller::HOST_ONLY && sender != Transport::HOST_ID) {
        drop("dropped call " + shown(name) + from(sender) + ": only the host makes it");
        return;
    }
    // call() does not stop a host from sending an ANY_PEER call to a guest; it is dropped here, on
    // the guest.
    if (mode.who == Rpc_caller::ANY_PEER && !transport_->is_server()) {
        drop("dropped call " + shown(name) + from(sender) + ": it runs on the host and this is a guest");
        return;
    }
    if (!mode.before_admission && !is_admitted(sender)) {
        drop("dropped call " + shown(name) + from(sender) + ": that peer is not admitted yet");
        return;
    }
    if (channel != mode.channel) {
        drop("dropped call " + shown(name) + from(sender) + ": it came on the wrong channel");
        return;
    }
    items->erase(items->begin());
    entry->handler(sender, *items);
}

void Rpc_router::drop(const std::string& why) {
    if (log) log("rpc: " + why);
}

bool Rpc_router::set_admitted(int peer, bool admitted) {
    if (!admitted) {
        admitted_.erase(peer);
        return true;
    }
    const bool guest_of_ours = transport_ && transport_->is_server() && peer != transport_->unique_id();
    // The admitted_ check keeps a repeated admission from asking the transport again. On a guest,
    // or without a transport, the peer is simply recorded.
    if (guest_of_ours && !admitted_.count(peer) && !transport_->admit(peer)) return false;
    admitted_.insert(peer);
    return true;
}

bool Rpc_router::is_admitted(int peer) const {
    return peer == Transport::HOST_ID || admitted_.count(peer) > 0;
}
