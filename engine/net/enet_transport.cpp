/*
 * Carries game packets between one host and its guests over ENet. Once host() or join() has
 * checked its arguments and opened a socket, the caller has to keep calling poll(), which services
 * ENet and turns its events into Transport_events through the handle methods. ENet's own
 * connection is not enough for either end: the host lists a peer in guests_ once it has accepted
 * it, and a guest may send only after the WELCOME packet has come. A null enet_ marks a closed
 * transport.
 */
#include "engine/net/enet_transport.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <random>

#include "engine/core/random.h"

namespace {

constexpr size_t CHANNEL_COUNT = 2;
// handle_receive accepts reliable packets on this channel only and unreliable ones on the other
// only, so both ends must number them alike.
constexpr uint8_t RELIABLE_CHANNEL = 0;
constexpr uint8_t UNRELIABLE_CHANNEL = 1;
// Beyond this, ENet's own peer ids run out.
constexpr size_t MAX_EXTRA_SLOTS = 1024;
// A flood must not keep poll() from returning.
constexpr int MAX_EVENTS_PER_POLL = 4096;

// First byte of every packet: game packets and our own little messages never mix.
enum Header : uint8_t {
    GAME_PACKET = 0,
    WELCOME = 1,    // host to guest: accepted
    PEER_LEFT = 2,  // host to guest, then the id (u32 LE): another guest left
};

// ENet's initialisation is process-wide C state, so the count of its users has to be process-wide
// too: this is the one mutable static the engine keeps.
struct Library_users {
    // Held across enet_initialize and enet_deinitialize too, so no other thread can act between
    // the count and the call.
    std::mutex mutex;
    int count = 0;
};

Library_users& library_users() {
    static Library_users users;
    return users;
}

bool parse_ipv4(std::string_view text, uint32_t& network_order) {
    if (text.empty() || text.size() > 15 || text.find('\0') != std::string_view::npos) return false;
    const std::string copy(text);
    in_addr address{};
    if (inet_pton(AF_INET, copy.c_str(), &address) != 1) return false;
    network_order = address.s_addr;
    return true;
}

std::string port_text(int port) {
    return std::to_string(port);
}

Status check_port(int port) {
    if (port < 1 || port > 65535)
        return Status::failure(Error::ERR_INVALID_PARAMETER,
                               "port " + port_text(port) + " is outside 1-65535");
    return Status::success();
}

Status check_limits(const Enet_limits& limits) {
    // The one taken off is the header byte: apply_limits adds it back, and the sum must stay
    // within ENet's maximum.
    if (limits.max_packet_size < 1 || limits.max_packet_size > ENET_HOST_DEFAULT_MAXIMUM_PACKET_SIZE - 1)
        return Status::failure(Error::ERR_INVALID_PARAMETER, "packet size limit out of range");
    // A full packet also brings its header byte, so a packet limit of 1000 needs a waiting limit
    // of 1001 or more.
    if (limits.max_waiting_data <= limits.max_packet_size)
        return Status::failure(Error::ERR_INVALID_PARAMETER,
                               "waiting data limit below the packet size limit");
    // enet_peer_timeout reads zero as a wish for ENet's defaults, and keep_timeouts_short would
    // then never find the value it compares with.
    if (limits.timeout_ms < 1) return Status::failure(Error::ERR_INVALID_PARAMETER, "time-out of zero");
    if (limits.max_waiting < 1 || limits.max_waiting > MAX_EXTRA_SLOTS ||
        limits.spare_slots > MAX_EXTRA_SLOTS)
        return Status::failure(Error::ERR_INVALID_PARAMETER, "waiting guests or spare slots out of range");
    return Status::success();
}

void apply_limits(ENetHost* enet, const Enet_limits& limits) {
    enet->maximumPacketSize = limits.max_packet_size + 1;  // the header byte
    enet->maximumWaitingData = limits.max_waiting_data;
}

void apply_timeout(ENetPeer* peer, const Enet_limits& limits) {
    // Zero keeps ENet's default limit on resend attempts. With the minimum and maximum equal, that
    // limit has no say and elapsed time alone decides.
    enet_peer_timeout(peer, 0, limits.timeout_ms, limits.timeout_ms);
}

// ENet does not say why it could not open its socket: try the same bind to find out.
Status explain_bind_failure(uint32_t address, int port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return Status::failure(Error::ERR_CANT_CREATE, "could not open a UDP socket");
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    where.sin_addr.s_addr = address;
    const int failed = ::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where);
    // Saved before close(), which may overwrite errno.
    const int error = failed ? errno : 0;
    ::close(fd);
    switch (error) {
        case EADDRINUSE:
            return Status::failure(Error::ERR_ALREADY_IN_USE,
                                   "port " + port_text(port) + " is already in use");
        case EACCES:
            return Status::failure(Error::ERR_CANT_CREATE,
                                   "not allowed to listen on port " + port_text(port));
        case EADDRNOTAVAIL:
            return Status::failure(Error::ERR_CANT_CREATE,
                                   "the listening address is not one of this machine's");
        // Also reached with error 0, when this second bind succeeds: the message then ends after
        // the port number.
        default:
            return Status::failure(Error::ERR_CANT_CREATE,
                                   "could not listen on port " + port_text(port) +
                                       (error ? std::string(": ") + std::strerror(error) : std::string()));
    }
}

int draw_peer_id() {
    std::random_device device;
    const uint64_t seed = (uint64_t{device()} << 32) ^ device() ^
                          static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random_generator random(seed);
    // The remainder is 0 to 2147483645, so ids run from 2 to 2147483647, the same range
    // handle_connect accepts.
    return 2 + static_cast<int>(random.next_u32() % (uint32_t{INT32_MAX} - 1));
}

ENetPacket* make_packet(uint8_t header, const uint8_t* data, size_t size, bool reliable) {
    // A null source makes ENet allocate without copying, so header and payload can be written in
    // place. Without the fragment flag ENet would send a large unreliable packet as reliable
    // fragments, and handle_receive would drop it for being reliable on the unreliable channel.
    ENetPacket* packet = enet_packet_create(
        nullptr, size + 1, reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    if (!packet) return nullptr;
    packet->data[0] = header;
    // data may be null when there is no payload, as for WELCOME, and memcpy must not be given
    // null.
    if (size > 0) std::memcpy(packet->data + 1, data, size);
    return packet;
}

// Sends to each peer; the packet is freed here if none took it.
int send_to(const std::vector<ENetPeer*>& peers, uint8_t channel, ENetPacket* packet) {
    int taken = 0;
    for (ENetPeer* peer : peers)
        if (enet_peer_send(peer, channel, packet) == 0) ++taken;
    // ENet counts a reference for each command carrying the packet and frees it after the last.
    // Callers must not touch the packet after this function.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
    return taken;
}

Transport_event event_of(Transport_event::Type type, int peer) {
    Transport_event event;
    event.type = type;
    event.peer = peer;
    return event;
}

}  // namespace

// Stands for one use of ENet's global state: the first acquire() starts ENet and the last
// destructor shuts it down. A transport's destructor calls close() before its members go, so the
// ENet host is destroyed while library_ still keeps ENet running.
class Enet_transport::Library {
  public:
    static std::shared_ptr<Library> acquire() {
        Library_users& users = library_users();
        std::lock_guard lock(users.mutex);
        // A failed start leaves the count at 0, so the next acquire() tries again.
        if (users.count == 0 && enet_initialize() != 0) return nullptr;
        ++users.count;
        return std::shared_ptr<Library>(new Library);
    }
    ~Library() {
        Library_users& users = library_users();
        std::lock_guard lock(users.mutex);
        if (--users.count == 0) enet_deinitialize();
    }

  private:
    Library() = default;
};

Enet_transport::Enet_transport(std::shared_ptr<Library> library, ENetHost* enet, bool is_host, int id,
                               const Enet_limits& limits)
    : library_(std::move(library)), enet_(enet), is_host_(is_host), id_(id), limits_(limits) {}

Enet_transport::~Enet_transport() {
    close();
}

Result<std::unique_ptr<Enet_transport>> Enet_transport::host(int port, int max_guests, Enet_limits limits) {
    if (Status s = check_port(port); !s) return {s.error, s.message};
    if (max_guests < 1 || max_guests > MAX_GUESTS)
        return {Error::ERR_INVALID_PARAMETER, "a host takes 1 to " + std::to_string(MAX_GUESTS) + " guests"};
    if (Status s = check_limits(limits); !s) return {s.error, s.message};
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(port);
    if (!limits.bind_address.empty() && !parse_ipv4(limits.bind_address, address.host))
        return {Error::ERR_INVALID_PARAMETER, "\"" + limits.bind_address + "\" is not an IPv4 address"};
    std::shared_ptr<Library> library = Library::acquire();
    if (!library) return {Error::ERR_CANT_CREATE, "could not start ENet"};
    // With 8 guests, 4 waiting and 16 spare slots, ENet gets 28. When no slot is free ENet ignores
    // a connect request, so the extra guest would wait for its time-out instead of hearing a
    // refusal.
    const size_t slots = static_cast<size_t>(max_guests) + limits.max_waiting + limits.spare_slots;
    ENetHost* enet = enet_host_create(&address, slots, CHANNEL_COUNT, 0, 0);
    if (!enet) {
        Status why = explain_bind_failure(address.host, port);
        return {why.error, why.message};
    }
    apply_limits(enet, limits);
    std::unique_ptr<Enet_transport> transport(
        new Enet_transport(std::move(library), enet, true, HOST_ID, limits));
    transport->max_guests_ = max_guests;
    return transport;
}

Result<std::unique_ptr<Enet_transport>> Enet_transport::join(std::string_view ipv4_address, int port,
                                                             Enet_limits limits, int peer_id) {
    if (Status s = check_port(port); !s) return {s.error, s.message};
    if (Status s = check_limits(limits); !s) return {s.error, s.message};
    ENetAddress address{};
    address.port = static_cast<enet_uint16>(port);
    if (!parse_ipv4(ipv4_address, address.host) || address.host == ENET_HOST_ANY ||
        address.host == ENET_HOST_BROADCAST) {
        return {Error::ERR_INVALID_PARAMETER, "\"" + std::string(ipv4_address.substr(0, 64)) +
                                                  "\" is not an IPv4 address such as 192.168.1.20"};
    }
    std::shared_ptr<Library> library = Library::acquire();
    if (!library) return {Error::ERR_CANT_CREATE, "could not start ENet"};
    ENetHost* enet = enet_host_create(nullptr, 1, CHANNEL_COUNT, 0, 0);
    if (!enet) return {Error::ERR_CANT_CREATE, "could not open a UDP socket"};
    apply_limits(enet, limits);
    // A given id is not checked here: -5 travels as 4294967291, which the host's handle_connect
    // refuses.
    const int id = peer_id != 0 ? peer_id : draw_peer_id();
    ENetPeer* peer = enet_host_connect(enet, &address, CHANNEL_COUNT, static_cast<enet_uint32>(id));
    if (!peer) {
        // Nothing owns enet until the transport is built below, so this path has to destroy it.
        enet_host_destroy(enet);
        return {Error::ERR_CANT_CREATE, "could not start connecting"};
    }
    apply_timeout(peer, limits);
    // Connecting only queues the request; this sends it now instead of at the first poll(). The
    // outcome comes later from poll(), as PEER_CONNECTED or CONNECTION_FAILED.
    enet_host_flush(enet);
    std::unique_ptr<Enet_transport> transport(
        new Enet_transport(std::move(library), enet, false, id, limits));
    transport->host_peer_ = peer;
    return transport;
}

Status Enet_transport::send(int peer, Channel channel, const Byte_array& packet) {
    if (!enet_) return Status::failure(Error::ERR_UNAVAILABLE, "the transport is closed");
    if (packet.size() > limits_.max_packet_size)
        return Status::failure(Error::ERR_INVALID_PARAMETER, "packet larger than the packet size limit");
    if (peer != 0 && peer == id_)
        return Status::failure(Error::ERR_INVALID_PARAMETER, "a transport does not send to itself");
    if (peer < 0) return Status::failure(Error::ERR_INVALID_PARAMETER, "negative peer id");
    std::vector<ENetPeer*> targets;
    if (is_host_) {
        // Guests still waiting for admit() are included, both by id and when peer is 0, which
        // means everyone.
        for (const Guest& guest : guests_)
            if (peer == 0 || guest.id == peer) targets.push_back(guest.peer);
        if (peer != 0 && targets.empty())
            return Status::failure(Error::ERR_DOES_NOT_EXIST, "no guest " + std::to_string(peer));
        // Sending to everyone with nobody there is a success; further down, zero takers would
        // count as a failure.
        if (targets.empty()) return Status::success();
    } else {
        // Until the welcome comes the host may still refuse, even though ENet is connected.
        if (!welcomed_ || !host_peer_)
            return Status::failure(Error::ERR_UNAVAILABLE, "not connected to the host");
        if (peer != 0 && peer != HOST_ID)
            return Status::failure(Error::ERR_DOES_NOT_EXIST, "a guest reaches only the host");
        targets.push_back(host_peer_);
    }
    const bool reliable = channel == Channel::RELIABLE;
    ENetPacket* enet_packet = make_packet(GAME_PACKET, packet.data(), packet.size(), reliable);
    if (!enet_packet) return Status::failure(Error::ERR_OUT_OF_MEMORY, "could not make a packet");
    if (send_to(targets, reliable ? RELIABLE_CHANNEL : UNRELIABLE_CHANNEL, enet_packet) == 0)
        return Status::failure(Error::FAILED, "ENet did not take the packet");
    return Status::success();
}

void Enet_transport::flush() {
    // Sends what is queued without reading the socket; otherwise it leaves with the next poll().
    if (enet_) enet_host_flush(enet_);
}

void Enet_transport::poll(std::vector<Transport_event>& out) {
    if (!enet_) return;
    // These go first to keep the order: a guest dropped by disconnect_peer is reported gone before
    // a newcomer with the same id is reported connected.
    for (Transport_event& event : pending_)
        out.push_back(std::move(event));
    pending_.clear();
    ENetEvent event;
    keep_timeouts_short();
    // A wait of 0 returns at once when nothing is ready. An error gives a negative result and ends
    // the loop as well.
    for (int i = 0; i < MAX_EVENTS_PER_POLL && enet_host_service(enet_, &event, 0) > 0; ++i) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: handle_connect(event.peer, event.data, out); break;
            case ENET_EVENT_TYPE_DISCONNECT: handle_disconnect(event.peer, out); break;
            case ENET_EVENT_TYPE_RECEIVE:
                handle_receive(event.peer, event.channelID, event.packet->data, event.packet->dataLength,
                               (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0, out);
                // handle_receive has copied what it needs, and ENet leaves freeing a received
                // packet to its receiver.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
}

void Enet_transport::handle_connect(ENetPeer* peer, uint32_t data, std::vector<Transport_event>& out) {
    // A guest waits for the host's welcome: ENet connects before the host has decided.
    if (!is_host_) return;
    apply_timeout(peer, limits_);
    const bool duplicate = std::any_of(guests_.begin(), guests_.end(),
                                       [&](const Guest& g) { return g.id == static_cast<int64_t>(data); });
    const size_t admitted = admitted_count();
    // Admitted and waiting guests have separate caps. With max_guests_ 4, max_waiting 2, and 3
    // admitted plus 2 waiting, a newcomer is refused although one seat is free; once 4 are
    // admitted, newcomers are refused even with nobody waiting. The subtraction cannot wrap, as
    // the admitted are part of guests_.
    if (refuse_new_ || data < 2 || data > uint32_t{INT32_MAX} || duplicate ||
        admitted >= static_cast<size_t>(max_guests_) || guests_.size() - admitted >= limits_.max_waiting) {
        // The peer never enters guests_, so its later disconnect event raises nothing here; the
        // guest, never welcomed, reports CONNECTION_FAILED.
        enet_peer_disconnect(peer, 0);
        return;
    }
    const int id = static_cast<int>(data);
    guests_.push_back({id, peer});
    // Queued before the caller learns of the guest, so it leads the reliable channel: a guest
    // drops game packets that come before its welcome.
    if (ENetPacket* welcome = make_packet(WELCOME, nullptr, 0, true))
        send_to({peer}, RELIABLE_CHANNEL, welcome);
    out.push_back(event_of(Transport_event::Type::PEER_CONNECTED, id));
}

void Enet_transport::handle_disconnect(ENetPeer* peer, std::vector<Transport_event>& out) {
    if (is_host_) {
        auto it =
            std::find_if(guests_.begin(), guests_.end(), [&](const Guest& g) { return g.peer == peer; });
        if (it == guests_.end()) return;  // refused, or already dropped
        const int id = it->id;
        guests_.erase(it);
        out.push_back(event_of(Transport_event::Type::PEER_DISCONNECTED, id));
        relay_departure(id);
        return;
    }
    if (peer != host_peer_) return;
    host_peer_ = nullptr;
    // welcomed_ tells a lost connection from a join that never succeeded, so it is cleared only
    // after this.
    out.push_back(welcomed_ ? event_of(Transport_event::Type::PEER_DISCONNECTED, HOST_ID)
                            : event_of(Transport_event::Type::CONNECTION_FAILED, 0));
    welcomed_ = false;
}

void Enet_transport::handle_receive(ENetPeer* peer, uint8_t channel_id, const uint8_t* data, size_t size,
                                    bool reliable, std::vector<Transport_event>& out) {
    // The first test keeps size - 1, the payload length, from wrapping at zero.
    if (size < 1 || size - 1 > limits_.max_packet_size) return;
    // Each channel is used one way only: anything else is not from our code.
    Channel channel;
    if (channel_id == RELIABLE_CHANNEL && reliable) {
        channel = Channel::RELIABLE;
    } else if (channel_id == UNRELIABLE_CHANNEL && !reliable) {
        channel = Channel::UNRELIABLE;
    } else {
        return;
    }
    const uint8_t header = data[0];
    int from = 0;
    if (is_host_) {
        // A peer that was refused or dropped can still be linked in ENet for a while; its packets
        // end here.
        const Guest* guest = find_guest(peer);
        if (!guest || header != GAME_PACKET) return;
        from = guest->id;
    } else {
        if (peer != host_peer_) return;
        if (header == WELCOME) {
            if (channel != Channel::RELIABLE || size != 1 || welcomed_) return;
            welcomed_ = true;
            out.push_back(event_of(Transport_event::Type::PEER_CONNECTED, HOST_ID));
            return;
        }
        if (header == PEER_LEFT) {
            if (channel != Channel::RELIABLE || size != 5 || !welcomed_) return;
            // Bytes 2C 01 00 00 give 44 + 256 = 300. Each byte is widened first, because a uint8_t
            // shifted as int by 24 could run into the sign bit.
            const uint32_t left = uint32_t{data[1]} | (uint32_t{data[2]} << 8) | (uint32_t{data[3]} << 16) |
                                  (uint32_t{data[4]} << 24);
            if (left < 2 || left > uint32_t{INT32_MAX} || static_cast<int>(left) == id_) return;
            out.push_back(event_of(Transport_event::Type::PEER_DISCONNECTED, static_cast<int>(left)));
            return;
        }
        // An unreliable packet can overtake the welcome, being on another channel, and is dropped.
        if (header != GAME_PACKET || !welcomed_) return;
        from = HOST_ID;
    }
    Transport_event event = event_of(Transport_event::Type::PACKET, from);
    event.channel = channel;
    // Leaves out the header byte. A size of 1 gives an empty packet, which is still reported.
    event.packet.assign(data + 1, data + size);
    out.push_back(std::move(event));
}

// Tells the remaining guests, who have no links among themselves, that id has left. Both callers
// erase the leaver from guests_ first, so it is not among the receivers.
void Enet_transport::relay_departure(int id) {
    if (guests_.empty()) return;
    const uint32_t u = static_cast<uint32_t>(id);
    const uint8_t body[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                             static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    ENetPacket* packet = make_packet(PEER_LEFT, body, sizeof body, true);
    if (!packet) return;
    std::vector<ENetPeer*> peers;
    for (const Guest& guest : guests_)
        peers.push_back(guest.peer);
    send_to(peers, RELIABLE_CHANNEL, packet);
}

// The result points into guests_ and lasts only until that vector changes.
const Enet_transport::Guest* Enet_transport::find_guest(const ENetPeer* peer) const {
    for (const Guest& guest : guests_)
        if (guest.peer == peer) return &guest;
    return nullptr;
}

size_t Enet_transport::admitted_count() const {
    return static_cast<size_t>(
        std::count_if(guests_.begin(), guests_.end(), [](const Guest& g) { return g.admitted; }));
}

// ENet gives an attempt still shaking hands its own long time-outs, and puts them back whenever a
// slot is reused: a burst of half-open attempts would hold the slots for half a minute.
void Enet_transport::keep_timeouts_short() {
    for (size_t i = 0; i < enet_->peerCount; ++i) {
        ENetPeer* peer = &enet_->peers[i];
        // A differing timeoutMaximum marks a slot ENet has reset since the last call; peers
        // outside guests_ are covered too.
        if (peer->state != ENET_PEER_STATE_DISCONNECTED && peer->timeoutMaximum != limits_.timeout_ms)
            apply_timeout(peer, limits_);
    }
}

bool Enet_transport::admit(int id) {
    if (!enet_ || !is_host_) return false;
    auto it = std::find_if(guests_.begin(), guests_.end(), [&](const Guest& g) { return g.id == id; });
    if (it == guests_.end()) return false;
    // Tested before the cap, so asking again for an admitted guest gives true even on a full host.
    if (it->admitted) return true;
    if (admitted_count() >= static_cast<size_t>(max_guests_)) return false;
    it->admitted = true;
    return true;
}

std::vector<int> Enet_transport::connected_peers() const {
    std::vector<int> ids;
    if (!enet_) return ids;
    if (is_host_) {
        // Guests still waiting for admit() are listed as well.
        for (const Guest& guest : guests_)
            ids.push_back(guest.id);
    } else if (welcomed_ && host_peer_) {
        ids.push_back(HOST_ID);
    }
    return ids;
}

void Enet_transport::disconnect_peer(int id) {
    if (!enet_ || !is_host_) return;
    auto it = std::find_if(guests_.begin(), guests_.end(), [&](const Guest& g) { return g.id == id; });
    if (it == guests_.end()) return;
    ENetPeer* peer = it->peer;
    guests_.erase(it);
    enet_peer_disconnect_later(peer, 0);  // after what is queued for it
    // The guest has left guests_, so handle_disconnect will ignore ENet's own event for it. This
    // is the only report, and the next poll() hands it over.
    pending_.push_back(event_of(Transport_event::Type::PEER_DISCONNECTED, id));
    relay_departure(id);
}

void Enet_transport::close() {
    if (!enet_) return;
    for (size_t i = 0; i < enet_->peerCount; ++i) {
        ENetPeer* peer = &enet_->peers[i];
        if (peer->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_later(peer, 0);
    }
    // Give the goodbyes, and what was queued before them, a moment to be acknowledged.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits_.close_wait_ms);
    auto busy = [this] {
        for (size_t i = 0; i < enet_->peerCount; ++i)
            if (enet_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) return true;
        return false;
    };
    while (busy()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        ENetEvent event;
        // Waits in slices of at most 5 ms, so that busy() and the deadline are looked at again in
        // between.
        const int got =
            enet_host_service(enet_, &event, static_cast<enet_uint32>(std::min<int64_t>(left, 5)));
        if (got < 0) break;
        // What arrives now is discarded, but still has to be freed.
        if (got > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    // A goodbye still waiting behind unacknowledged data goes now, or the other end only learns of
    // the departure by its time-out.
    for (size_t i = 0; i < enet_->peerCount; ++i) {
        ENetPeer* peer = &enet_->peers[i];
        if (peer->state == ENET_PEER_STATE_CONNECTED || peer->state == ENET_PEER_STATE_DISCONNECT_LATER)
            enet_peer_disconnect(peer, 0);
    }
    // The disconnects above are only queued, and destroying the host would throw them away.
    enet_host_flush(enet_);
    enet_host_destroy(enet_);
    // Destroying the host freed its peers too, so the pointers in guests_ and host_peer_ are
    // dropped with it.
    enet_ = nullptr;
    guests_.clear();
    host_peer_ = nullptr;
    welcomed_ = false;
    // Events not yet collected are lost: after close(), poll() reports nothing, not even
    // departures.
    pending_.clear();
}
