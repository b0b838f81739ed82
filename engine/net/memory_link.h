#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/error.h"
#include "engine/net/transport.h"

struct Memory_link_settings {
    double latency_ms = 20;    // one way, on both channels
    double jitter_ms = 0;      // unreliable only: an extra delay drawn in [0, jitter_ms)
    double loss = 0;           // unreliable only: the chance in [0, 1] that a packet is lost
    double timeout_ms = 1000;  // an unanswered join, or a severed line, is noticed after this
};

struct Memory_link_state;

// A host and its guests inside one process, joined by a simulated network that moves only when
// stepped, so tests run a whole game faster than real time and the same way for the same seed.
// The reliable channel is lossless and ordered but delayed; all drawing happens at send time.
// The transports it makes may outlive it.
class Memory_link {
  public:
    explicit Memory_link(uint64_t seed, Memory_link_settings settings = {});
    ~Memory_link();
    Memory_link(const Memory_link&) = delete;
    Memory_link& operator=(const Memory_link&) = delete;

    // Applies to packets sent from now on; reliable ones still never overtake earlier ones.
    void set_settings(const Memory_link_settings& settings);
    const Memory_link_settings& settings() const;

    // Peer 1. One open host per link: ERR_ALREADY_IN_USE otherwise.
    Result<std::unique_ptr<Transport>> host(int max_guests = Transport::MAX_GUESTS);
    // A guest asking to join as `id`. The host accepts or refuses it as ENet's host would (an id
    // under 2, a duplicate, the admitted or the waiting guests at their cap, newcomers refused):
    // CONNECTION_FAILED then.
    std::unique_ptr<Transport> join(int id);
    // Cuts the line to a guest without a goodbye: nothing gets through any more, and both ends
    // notice the other gone after timeout_ms.
    void sever(int guest_id);
    // For `ms` from now the line to a guest loses its unreliable packets both ways; the reliable ones
    // still get through.
    void cut_unreliable(int guest_id, double ms);
    // For `ms` from now the line to a guest stands still, as a congested route does: its unreliable
    // packets are lost both ways and its reliable ones are held, then all delivered at once in order.
    void stall(int guest_id, double ms);

    void step(double ms);
    void advance_to(double ms);  // delivers everything due by then, in time order
    double now() const;
    size_t in_flight() const;  // messages and timers still pending

  private:
    std::shared_ptr<Memory_link_state> state_;
};
