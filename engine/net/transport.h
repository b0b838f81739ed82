#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/variant.h"

// RELIABLE packets arrive once each, in the order they were sent. UNRELIABLE ones may be lost or
// come out of order; a transport may also drop one that arrives after a newer one.
enum class Channel { RELIABLE, UNRELIABLE };

struct Transport_event {
    enum class Type {
        PEER_CONNECTED,     // host: a guest arrived; guest: the host accepted us (peer 1)
        PEER_DISCONNECTED,  // a peer left; on a guest this includes other guests, as relayed by the host
        CONNECTION_FAILED,  // guest: the attempt to join was refused or timed out
        PACKET,
    };
    Type type = Type::PACKET;
    int peer = 0;  // the peer concerned; for PACKET the sender
    Channel channel = Channel::RELIABLE;
    Byte_array packet;
};

// Packets between numbered peers. The host is peer 1; guests have ids of 2 and up that every
// machine agrees on.
class Transport {
  public:
    static constexpr int HOST_ID = 1;
    static constexpr int MAX_GUESTS = 11;  // guests whose handshake is through
    // Guests connected but not yet through their handshake: a host holds this many on top of the
    // others, so newcomers that never finish cannot keep real players out.
    static constexpr int MAX_WAITING_GUESTS = 16;
    static constexpr size_t MAX_PACKET_SIZE = 64 * 1024;

    virtual ~Transport() = default;

    virtual int unique_id() const = 0;
    virtual bool is_server() const = 0;
    virtual bool is_offline() const = 0;
    virtual size_t max_packet_size() const { return MAX_PACKET_SIZE; }

    // peer 0 = every connected peer (success when there is none). A transport never sends to its
    // own machine: that is refused.
    virtual Status send(int peer, Channel channel, const Byte_array& packet) = 0;
    // Pushes out what send() queued; poll() does it too. Call it after a frame's sends.
    virtual void flush() {}
    // Appends the events that happened since the last poll. Everything is gathered before it
    // returns, so the caller may close or destroy the transport while handling them.
    virtual void poll(std::vector<Transport_event>& out) = 0;
    // Says goodbye to every peer. No events are reported afterwards.
    virtual void close() = 0;

    // Host: newcomers are turned away while set.
    virtual void set_refuse_new_connections(bool refuse) = 0;
    // Host: the guests, in order of arrival. Guest: {1} once accepted.
    virtual std::vector<int> connected_peers() const = 0;
    // Host: the guest's handshake is through, so it counts toward the guest cap from now on; false,
    // and nothing changes, when the cap is already reached or no such guest is connected. A guest
    // never admitted takes none of the cap's places. False on a guest.
    virtual bool admit(int id) = 0;
    // Host: drops a guest once what was already sent to it has gone out (a refusal, say). The
    // host reports its PEER_DISCONNECTED at the next poll and tells the other guests. No effect on a guest.
    virtual void disconnect_peer(int id) = 0;
};
