/*
 * Simulates a network between one host and its guests inside the process, on a clock that moves
 * only when told to. Each transport is a handle on one endpoint of a state they share with the
 * link. Sending puts messages with a delivery time into a queue; advancing the clock takes out
 * those that are due and fills the receivers' inboxes, which poll() then empties. So a packet sent
 * is not seen by the other end until step() or advance_to() has run. Loss and jitter draw from one
 * generator seeded at construction.
 */
#include "engine/net/memory_link.h"

#include <algorithm>
#include <map>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace {

enum class Kind {
    CONNECT,  // guest to host, carries the guest's id
    WELCOME,  // host to guest
    REFUSE,   // host to guest
    DATA,
    BYE,              // either way: a polite goodbye, after what was sent before it
    PEER_LEFT,        // host to guest: another guest left
    LOST,             // timer: the other end of a severed line is given up
    CONNECT_TIMEOUT,  // timer: nobody answered a join
};

enum class Link { CONNECTING, CONNECTED, DISCONNECTED };

struct Message {
    double at = 0;
    uint64_t seq = 0;  // breaks ties so that equal times keep sending order
    // Timers have no sender and leave this at -1, so deliver_to_host must deal with LOST before it
    // looks up endpoints[m.from].
    int from = -1;     // endpoint indices
    int to = -1;
    Kind kind = Kind::DATA;
    Channel channel = Channel::RELIABLE;
    int peer = 0;  // CONNECT: the guest's id; PEER_LEFT: who left; LOST at the host: the guest endpoint
    Byte_array bytes;
};

// priority_queue puts the greatest on top, so the comparison is turned round to bring out the
// earliest. Of two messages due at 50 with seq 3 and 4, the one with 3 comes first.
struct Later {
    bool operator()(const Message& a, const Message& b) const {
        return a.at != b.at ? a.at > b.at : a.seq > b.seq;
    }
};

struct Accepted_guest {
    int id = 0;
    int endpoint = -1;
    bool admitted = false;
};

struct Endpoint {
    int id = 0;
    bool is_host = false;
    bool open = true;
    std::vector<Transport_event> inbox;
    // guest
    int host = -1;
    Link link = Link::CONNECTING;
    // Stays set once sever() has set it. Messages are then dropped on arrival in both directions,
    // even those already on their way, but timers still count.
    bool severed = false;
    double unreliable_cut_until = 0;  // the line's unreliable packets are lost before then
    // host
    int max_guests = Transport::MAX_GUESTS;
    bool refuse_new = false;
    std::vector<Accepted_guest> guests;

    size_t admitted_count() const {
        return static_cast<size_t>(
            std::count_if(guests.begin(), guests.end(), [](const Accepted_guest& g) { return g.admitted; }));
    }
};

}  // namespace

// Shared by the link and its transports, so a transport may outlive the Memory_link, though
// nothing moves the clock then. There is no lock: all of them belong on one thread.
struct Memory_link_state {
    Memory_link_settings settings;
    Random_generator random;
    double now = 0;
    uint64_t next_seq = 0;
    int host = -1;
    std::vector<Endpoint> endpoints;  // indices are never reused
    std::priority_queue<Message, std::vector<Message>, Later> queue;
    std::map<std::pair<int, int>, double> lane_last;  // reliable lanes: latest delivery time so far

    explicit Memory_link_state(uint64_t seed) : random(seed) {}

    // Scales 32 random bits into 0 up to but not including 1: 2147483648 gives 0.5. A loss of 1
    // therefore drops every unreliable packet.
    double unit() { return random.next_u32() * (1.0 / 4294967296.0); }

    void schedule(Message message) {
        message.seq = next_seq++;
        queue.push(std::move(message));
    }

    void send_reliable(int from, int to, Kind kind, int peer = 0, Byte_array bytes = {}) {
        Message m;
        m.from = from;
        m.to = to;
        m.kind = kind;
        m.peer = peer;
        m.bytes = std::move(bytes);
        double& last = lane_last[{from, to}];
        // Keeps each direction in order when the latency changes. A packet sent at 0 with latency
        // 100 is due at 100; one sent at 10 with latency 20 would be due at 30, but is held until
        // 100 and follows by its higher seq. WELCOME, BYE and the rest share the lane, so they
        // keep their place among the data.
        m.at = std::max(now + settings.latency_ms, last);
        last = m.at;
        schedule(std::move(m));
    }

    void send_unreliable(int from, int to, Byte_array bytes) {
        // The cut is kept at the guest's end and holds for both directions. It is tested at
        // sending, so packets already in flight still arrive.
        const Endpoint& guest = endpoints[endpoints[from].is_host ? to : from];
        if (now < guest.unreliable_cut_until) return;
        if (settings.loss > 0 && unit() < settings.loss) return;
        Message m;
        m.from = from;
        m.to = to;
        m.kind = Kind::DATA;
        m.channel = Channel::UNRELIABLE;
        m.bytes = std::move(bytes);
        // Latency 50, jitter 20 and a draw of 0.5 give now + 60. Each packet draws its own delay,
        // so unreliable packets can overtake one another and the reliable ones.
        m.at = now + settings.latency_ms + (settings.jitter_ms > 0 ? unit() * settings.jitter_ms : 0);
        schedule(std::move(m));
    }

    // Queued outside the lanes, so neither latency nor a stall moves it. A timer cannot be
    // cancelled: the receiver decides on arrival whether it still matters.
    void timer(int to, Kind kind, int peer = 0) {
        Message m;
        m.to = to;
        m.kind = kind;
        m.peer = peer;
        m.at = now + settings.timeout_ms;
        schedule(std::move(m));
    }

    // The endpoint of an accepted guest, or -1.
    int guest_endpoint(int guest_id) const {
        if (host < 0) return -1;
        for (const Accepted_guest& g : endpoints[host].guests)
            if (g.id == guest_id) return g.endpoint;
        return -1;
    }

    const Accepted_guest* accepted(const Endpoint& host_end, int endpoint) const {
        for (const Accepted_guest& g : host_end.guests)
            if (g.endpoint == endpoint) return &g;
        return nullptr;
    }

    // The host forgets a guest and tells the others.
    void host_drops(int host_index, int guest_endpoint) {
        Endpoint& h = endpoints[host_index];
        auto it = std::find_if(h.guests.begin(), h.guests.end(),
                               [&](const Accepted_guest& g) { return g.endpoint == guest_endpoint; });
        // A guest dropped by disconnect_peer() may still have a LOST timer running from sever();
        // it finds nothing here and raises no second event.
        if (it == h.guests.end()) return;
        const int id = it->id;
        h.guests.erase(it);
        h.inbox.push_back({Transport_event::Type::PEER_DISCONNECTED, id, Channel::RELIABLE, {}});
        for (const Accepted_guest& other : h.guests)
            send_reliable(host_index, other.endpoint, Kind::PEER_LEFT, id);
    }

    // Raises one event at most: once the link is DISCONNECTED, another call changes nothing.
    void guest_loses_host(Endpoint& g) {
        if (g.link == Link::CONNECTED) {
            g.inbox.push_back(
                {Transport_event::Type::PEER_DISCONNECTED, Transport::HOST_ID, Channel::RELIABLE, {}});
        } else if (g.link == Link::CONNECTING) {
            g.inbox.push_back({Transport_event::Type::CONNECTION_FAILED, 0, Channel::RELIABLE, {}});
        }
        g.link = Link::DISCONNECTED;
    }

    void deliver(Message& m) {
        Endpoint& to = endpoints[m.to];
        // A CONNECT that reaches a closed host gets no refusal, so that guest waits for its
        // CONNECT_TIMEOUT.
        if (!to.open) return;
        if (to.is_host) {
            deliver_to_host(m, to);
        } else {
            deliver_to_guest(m, to);
        }
    }

    void deliver_to_host(Message& m, Endpoint& h) {
        const int host_index = m.to;
        if (m.kind == Kind::LOST) {
            host_drops(host_index, m.peer);
            return;
        }
        if (endpoints[m.from].severed) return;
        switch (m.kind) {
            case Kind::CONNECT: {
                const bool duplicate = std::any_of(h.guests.begin(), h.guests.end(),
                                                   [&](const Accepted_guest& g) { return g.id == m.peer; });
                const size_t admitted = h.admitted_count();
                // Applies the same rules as Enet_transport::handle_connect. The id is already an
                // int here, so it needs no upper bound.
                if (h.refuse_new || m.peer < 2 || duplicate ||
                    admitted >= static_cast<size_t>(h.max_guests) ||
                    h.guests.size() - admitted >= static_cast<size_t>(Transport::MAX_WAITING_GUESTS)) {
                    send_reliable(host_index, m.from, Kind::REFUSE);
                    return;
                }
                h.guests.push_back({m.peer, m.from});
                h.inbox.push_back({Transport_event::Type::PEER_CONNECTED, m.peer, Channel::RELIABLE, {}});
                send_reliable(host_index, m.from, Kind::WELCOME);
                return;
            }
            case Kind::DATA: {
                const Accepted_guest* g = accepted(h, m.from);
                // Data can still be on its way from a guest the host has dropped in the meantime.
                if (!g) return;
                h.inbox.push_back({Transport_event::Type::PACKET, g->id, m.channel, std::move(m.bytes)});
                return;
            }
            case Kind::BYE: host_drops(host_index, m.from); return;
            default: return;
        }
    }

    void deliver_to_guest(Message& m, Endpoint& g) {
        // Timers come first because they have no sender to compare with the host and must work on
        // a severed line. CONNECT_TIMEOUT counts only while CONNECTING, so after a welcome it
        // passes without effect.
        if (m.kind == Kind::CONNECT_TIMEOUT || m.kind == Kind::LOST) {
            if (m.kind == Kind::LOST || g.link == Link::CONNECTING) guest_loses_host(g);
            return;
        }
        if (g.severed || m.from != g.host || g.link == Link::DISCONNECTED) return;
        switch (m.kind) {
            case Kind::WELCOME:
                if (g.link != Link::CONNECTING) return;
                g.link = Link::CONNECTED;
                g.inbox.push_back(
                    {Transport_event::Type::PEER_CONNECTED, Transport::HOST_ID, Channel::RELIABLE, {}});
                return;
            case Kind::REFUSE:
            // guest_loses_host picks the event by the link's state: a refusal gives
            // CONNECTION_FAILED, a goodbye after the welcome PEER_DISCONNECTED.
            case Kind::BYE: guest_loses_host(g); return;
            case Kind::DATA:
                if (g.link != Link::CONNECTED) return;
                g.inbox.push_back(
                    {Transport_event::Type::PACKET, Transport::HOST_ID, m.channel, std::move(m.bytes)});
                return;
            case Kind::PEER_LEFT:
                if (g.link != Link::CONNECTED || m.peer == g.id) return;
                g.inbox.push_back({Transport_event::Type::PEER_DISCONNECTED, m.peer, Channel::RELIABLE, {}});
                return;
            default: return;
        }
    }

    void advance_to(double t) {
        while (!queue.empty() && queue.top().at <= t) {
            // top() is const, and the cast lets the bytes be moved instead of copied. The move
            // leaves at and seq as they were, and Later reads only those, so pop() still finds the
            // heap in order.
            Message m = std::move(const_cast<Message&>(queue.top()));
            queue.pop();
            // Replies are timed from the moment of delivery and, if due by t, are delivered in the
            // same call. With latency 50, a CONNECT sent at 0 arrives at 50 and its WELCOME at
            // 100, both within advance_to(100).
            now = std::max(now, m.at);
            deliver(m);
        }
        now = std::max(now, t);
    }

    void close(int index) {
        Endpoint& e = endpoints[index];
        if (!e.open) return;
        if (e.is_host) {
            for (const Accepted_guest& g : e.guests)
                send_reliable(index, g.endpoint, Kind::BYE);
            e.guests.clear();
        } else if (e.link != Link::DISCONNECTED && e.host >= 0) {
            // Sent while still CONNECTING too: the goodbye follows the CONNECT on the same lane,
            // so a host that accepts the guest drops it again.
            send_reliable(index, e.host, Kind::BYE);
            e.link = Link::DISCONNECTED;
        }
        // Delivery tests only the receiver's flag, so what this end sent before closing still
        // arrives.
        e.open = false;
        e.inbox.clear();
    }
};

namespace {

class Memory_transport : public Transport {
  public:
    Memory_transport(std::shared_ptr<Memory_link_state> state, int index)
        : state_(std::move(state)), index_(index) {}
    ~Memory_transport() override { close(); }

    int unique_id() const override { return self().id; }
    bool is_server() const override { return self().is_host; }
    bool is_offline() const override { return false; }

    Status send(int peer, Channel channel, const Byte_array& packet) override {
        const Endpoint& e = self();
        if (!e.open) return Status::failure(Error::ERR_UNAVAILABLE, "the transport is closed");
        if (packet.size() > max_packet_size())
            return Status::failure(Error::ERR_INVALID_PARAMETER, "packet larger than the packet size limit");
        if (peer != 0 && peer == e.id)
            return Status::failure(Error::ERR_INVALID_PARAMETER, "a transport does not send to itself");
        if (peer < 0) return Status::failure(Error::ERR_INVALID_PARAMETER, "negative peer id");
        std::vector<int> targets;
        if (e.is_host) {
            for (const Accepted_guest& g : e.guests)
                if (peer == 0 || g.id == peer) targets.push_back(g.endpoint);
            if (peer != 0 && targets.empty())
                return Status::failure(Error::ERR_DOES_NOT_EXIST, "no guest " + std::to_string(peer));
        } else {
            if (e.link != Link::CONNECTED)
                return Status::failure(Error::ERR_UNAVAILABLE, "not connected to the host");
            if (peer != 0 && peer != HOST_ID)
                return Status::failure(Error::ERR_DOES_NOT_EXIST, "a guest reaches only the host");
            targets.push_back(e.host);
        }
        // Empty when a host without guests sends to everyone, which still succeeds. Each
        // unreliable copy draws its own loss and jitter, and the sender is not told of a lost one.
        for (int to : targets) {
            if (channel == Channel::RELIABLE) {
                state_->send_reliable(index_, to, Kind::DATA, 0, packet);
            } else {
                state_->send_unreliable(index_, to, packet);
            }
        }
        return Status::success();
    }

    void poll(std::vector<Transport_event>& out) override {
        // Does not move the clock: it hands over only what is already in the inbox.
        Endpoint& e = self();
        for (Transport_event& event : e.inbox)
            out.push_back(std::move(event));
        e.inbox.clear();
    }

    void close() override { state_->close(index_); }

    void set_refuse_new_connections(bool refuse) override { self().refuse_new = refuse; }

    std::vector<int> connected_peers() const override {
        const Endpoint& e = self();
        std::vector<int> ids;
        if (!e.open) return ids;
        if (e.is_host) {
            for (const Accepted_guest& g : e.guests)
                ids.push_back(g.id);
        } else if (e.link == Link::CONNECTED) {
            ids.push_back(HOST_ID);
        }
        return ids;
    }

    bool admit(int id) override {
        Endpoint& e = self();
        if (!e.open || !e.is_host) return false;
        for (Accepted_guest& g : e.guests) {
            if (g.id != id) continue;
            if (g.admitted) return true;
            if (e.admitted_count() >= static_cast<size_t>(e.max_guests)) return false;
            g.admitted = true;
            return true;
        }
        return false;
    }

    void disconnect_peer(int id) override {
        Endpoint& e = self();
        if (!e.open || !e.is_host) return;
        for (const Accepted_guest& g : e.guests) {
            if (g.id != id) continue;
            const int endpoint = g.endpoint;
            state_->send_reliable(index_, endpoint, Kind::BYE);  // after what is already on its way
            // Erases g from the vector the loop is walking, so the return has to follow at once.
            state_->host_drops(index_, endpoint);
            return;
        }
    }

  private:
    // Looked up by index on every call, because host() and join() can reallocate the vector and
    // leave an older reference dangling.
    Endpoint& self() { return state_->endpoints[index_]; }
    const Endpoint& self() const { return state_->endpoints[index_]; }

    std::shared_ptr<Memory_link_state> state_;
    int index_;
};

// Negative and NaN values become 0, and a loss of 1.5 becomes 1. A NaN delivery time would upset
// the order of the queue.
Memory_link_settings sanitized(Memory_link_settings s) {
    // NaN fails every comparison: the negated forms catch it too.
    if (!(s.latency_ms >= 0)) s.latency_ms = 0;
    if (!(s.jitter_ms >= 0)) s.jitter_ms = 0;
    if (!(s.loss >= 0)) s.loss = 0;
    if (s.loss > 1) s.loss = 1;
    if (!(s.timeout_ms >= 0)) s.timeout_ms = 0;
    return s;
}

}  // namespace

Memory_link::Memory_link(uint64_t seed, Memory_link_settings settings)
    : state_(std::make_shared<Memory_link_state>(seed)) {
    state_->settings = sanitized(settings);
}

Memory_link::~Memory_link() = default;

void Memory_link::set_settings(const Memory_link_settings& settings) {
    // Counts for what is sent from now on; messages and timers already queued keep their times.
    state_->settings = sanitized(settings);
}

const Memory_link_settings& Memory_link::settings() const {
    return state_->settings;
}

Result<std::unique_ptr<Transport>> Memory_link::host(int max_guests) {
    // A closed host may be replaced, but the new one gets its own index and does not take over the
    // old one's guests.
    if (state_->host >= 0 && state_->endpoints[state_->host].open)
        return {Error::ERR_ALREADY_IN_USE, "this link already has a host"};
    if (max_guests < 1 || max_guests > Transport::MAX_GUESTS)
        return {Error::ERR_INVALID_PARAMETER,
                "a host takes 1 to " + std::to_string(Transport::MAX_GUESTS) + " guests"};
    Endpoint e;
    e.id = Transport::HOST_ID;
    e.is_host = true;
    e.max_guests = max_guests;
    e.link = Link::CONNECTED;
    state_->endpoints.push_back(std::move(e));
    state_->host = static_cast<int>(state_->endpoints.size()) - 1;
    return std::unique_ptr<Transport>(std::make_unique<Memory_transport>(state_, state_->host));
}

std::unique_ptr<Transport> Memory_link::join(int id) {
    Endpoint e;
    e.id = id;
    // Fixed for good: a guest that joins before there is a host keeps -1 and fails at its
    // time-out, even if a host appears meanwhile.
    e.host = state_->host;
    state_->endpoints.push_back(std::move(e));
    const int index = static_cast<int>(state_->endpoints.size()) - 1;
    if (state_->host >= 0) {
        state_->send_reliable(index, state_->host, Kind::CONNECT, id);
    }
    // Answered or not, the attempt ends by then; a closed host never answers.
    state_->timer(index, Kind::CONNECT_TIMEOUT);
    return std::make_unique<Memory_transport>(state_, index);
}

void Memory_link::sever(int guest_id) {
    const int endpoint = state_->guest_endpoint(guest_id);
    if (endpoint < 0) return;
    state_->endpoints[endpoint].severed = true;
    // Neither end learns of the cut before timeout_ms has passed. The timer names the endpoint,
    // not the id, so a newcomer who has since taken the same id is not dropped by it.
    state_->timer(state_->host, Kind::LOST, endpoint);
    state_->timer(endpoint, Kind::LOST);
}

void Memory_link::cut_unreliable(int guest_id, double ms) {
    const int endpoint = state_->guest_endpoint(guest_id);
    if (endpoint < 0 || !(ms > 0)) return;
    double& until = state_->endpoints[endpoint].unreliable_cut_until;
    // A longer cut already running wins: at 100 with a cut until 400, another 200 ms would end at
    // 300 and changes nothing.
    until = std::max(until, state_->now + ms);
}

void Memory_link::stall(int guest_id, double ms) {
    const int endpoint = state_->guest_endpoint(guest_id);
    if (endpoint < 0 || !(ms > 0)) return;
    cut_unreliable(guest_id, ms);
    // Reliable packets never overtake: nothing sent on either lane arrives before the stall ends.
    for (const auto& lane : {std::pair{endpoint, state_->host}, std::pair{state_->host, endpoint}}) {
        // At 100, a stall of 200 raises both lanes to 300: a reliable packet sent at 110 with
        // latency 50 arrives at 300, not 160. Messages already queued keep their times.
        double& last = state_->lane_last[lane];
        last = std::max(last, state_->now + ms);
    }
}

void Memory_link::step(double ms) {
    advance_to(state_->now + ms);
}

void Memory_link::advance_to(double ms) {
    // Takes a point on the clock, not a length: at 100, advance_to(150) does the same as step(50).
    state_->advance_to(ms);
}

double Memory_link::now() const {
    return state_->now;
}

size_t Memory_link::in_flight() const {
    // Timers count too: a join's CONNECT_TIMEOUT stays in the queue until it is due, even after
    // the welcome.
    return state_->queue.size();
}
