#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"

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
    // What one peer may have waiting for decisions, and how large an id may be in its binary form;
    // a claim past either is refused at once, so that its caller's wait still ends.
    static constexpr size_t MAX_PENDING_CLAIMS = 16;
    static constexpr size_t MAX_ACCESS_ID_BYTES = 64;

    struct Claim {
        int peer = 0;
        int64_t time = 0;
    };
    struct Pending {
        Array access_id;
        std::vector<Claim> claims;  // in filing order; a peer asking twice is there twice
        size_t earliest = 0;        // the winning claim; on equal times the one filed first
        const Claim& winner() const { return claims[earliest]; }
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
    // Host: what the winner does with the resource has reached the game (the card's pick was applied),
    // so the decision holds even if the winner leaves.
    void confirm(const Array& access_id);

    // Host: a peer left. Its claims go, a resource that only it claimed is no longer pending, and one
    // it won but never used may be claimed again.
    void peer_left(int peer);
    void clear();

    // In filing order.
    const std::vector<Pending>& pending() const { return pending_; }
    bool is_decided(const Array& access_id) const;
    size_t decided_count() const { return decided_.size(); }
    // This machine's decision, if one was recorded.
    const bool* status(const Array& access_id) const;

    Signal<> concurrent_access_solved;

  private:
    // An access id's binary form: small to keep for the whole game, and ordered, so that no id sent by
    // a peer can make lookups slow.
    using Key = std::string;
    static Key key_of(const Array& access_id);

    void tell(int peer, const Array& access_id, bool granted);
    void refuse_past_cap(int peer, const Array& access_id, const char* why);
    void file(int peer, const Key& key, const Array& access_id, int64_t time);
    // The pending list changed shape: the places of the ids and the claims counted per peer follow.
    void reindex();

    Timeline& timeline_;
    Network& network_;
    Client& client_;
    Server& server_;
    std::vector<Pending> pending_;
    std::map<Key, size_t, std::less<>> pending_index_;  // id -> place in pending_
    std::map<int, size_t> pending_claims_;              // per peer
    std::set<int> refused_peers_;                       // past a cap since the last change
    std::set<Key, std::less<>> decided_;
    // Decided ids won by a guest whose use of them has not been confirmed yet.
    std::map<Key, int, std::less<>> unconfirmed_;
    std::unordered_map<Variant, bool> status_;
};
