#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "utils/containers/set.h"

class Client;
class Network;
class Server;
class Timeline;

// Resources that several machines may claim in the same moment (a card on the floor): each goes to
// the earliest claim by the timeline clock, decided on the host once every machine that reports has
// reported past that claim, so that a claim still on its way cannot be passed over. Later claims
// are refused. An access id is an array naming the resource.
class Concurrent_access : public Object {
  public:
    struct Claim {
        int peer = 0;
        int64_t time = 0;
    };
    struct Pending {
        Variant access_id;
        std::vector<Claim> claims;  // in filing order; a peer asking twice is there twice
        // The earliest claim; on equal times the one filed first.
        const Claim& winner() const;
    };

    Concurrent_access(Timeline& timeline, Network& network, Client& client, Server& server);

    // Any machine asks for the resource: the host files its own claim at its clock; a guest sends it
    // against its newest host answer.
    void push(const Array& access_id);
    // Host: files a claim at a host time. A decided resource is refused to the claimant at once.
    void add(int peer, const Array& access_id, int64_t time);
    // Host: decides, in filing order, every resource whose earliest claim lies strictly before the
    // earliest validated time.
    void decide(int64_t earliest_validated_time);
    // Any machine: records this machine's decision and raises concurrent_access_solved.
    void solve(const Array& access_id, bool granted);
    // Waits for at least one decision notice, then for one about this resource: whether it is ours.
    Task<bool> granted(Array access_id);

    // Host: a peer left; its claims go, and a resource that only it claimed is no longer pending.
    void peer_left(int peer);
    void clear();

    const std::vector<Pending>& pending() const { return pending_; }
    bool is_decided(const Array& access_id) const { return decided_.has(Variant(access_id)); }
    // This machine's decision, if one was recorded.
    const bool* status(const Array& access_id) const;

    Signal<> concurrent_access_solved;

  private:
    void tell(int peer, const Array& access_id, bool granted);

    Timeline& timeline_;
    Network& network_;
    Client& client_;
    Server& server_;
    std::vector<Pending> pending_;
    Set decided_;
    std::unordered_map<Variant, bool> status_;
};
