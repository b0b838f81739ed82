#include "network/concurrent_access.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/log_text.h"
#include "engine/scene/scene_tree.h"
#include "network/client.h"
#include "network/network.h"
#include "network/server.h"
#include "network/timeline.h"
#include "utils/debug.h"

const Concurrent_access::Claim& Concurrent_access::Pending::winner() const {
    const Claim* best = &claims.front();
    for (const Claim& claim : claims) {
        if (claim.time < best->time) best = &claim;
    }
    return *best;
}

Concurrent_access::Concurrent_access(Timeline& timeline, Network& network, Client& client, Server& server)
    : timeline_(timeline), network_(network), client_(client), server_(server) {}

void Concurrent_access::push(const Array& access_id) {
    if (!timeline_.is_syncing()) return;
    if (network_.is_server()) {
        add(network_.its_id(), access_id, timeline_.current_time());
        return;
    }
    const int64_t offset = timeline_.current_time() - timeline_.server_snapshot_time();
    const Status sent = server_.push_concurrent_access(
        access_id, timeline_.server_id(),
        static_cast<int>(std::clamp<int64_t>(offset, 0, std::numeric_limits<int>::max())));
    if (!sent.ok()) debug().print("Could not ask the host for ", Variant(access_id), ": ", sent.message);
}

void Concurrent_access::add(int peer, const Array& access_id, int64_t time) {
    const Variant key(access_id);
    if (decided_.has(key)) {
        tell(peer, access_id, false);
        return;
    }
    for (Pending& one : pending_) {
        if (one.access_id == key) {
            one.claims.push_back({peer, time});
            return;
        }
    }
    pending_.push_back({key, {{peer, time}}});
}

void Concurrent_access::decide(int64_t earliest_validated_time) {
    // Decisions may reach code that claims again: work on what is pending now.
    std::vector<Pending> ripe;
    std::erase_if(pending_, [&](Pending& one) {
        if (one.winner().time >= earliest_validated_time) return false;
        ripe.push_back(std::move(one));
        return true;
    });
    for (const Pending& one : ripe) {
        decided_.insert(one.access_id);
        const int winner = one.winner().peer;
        for (const Claim& claim : one.claims)
            tell(claim.peer, one.access_id.as_array(), claim.peer == winner);
    }
}

void Concurrent_access::tell(int peer, const Array& access_id, bool granted) {
    if (!network_.is_self(peer)) {
        const Status sent = client_.solve_concurrent_access(peer, access_id, granted);
        if (!sent.ok())
            debug().print("Could not answer peer ", peer, " on ", log_text(Variant(access_id).to_text()),
                          ": ", sent.message);
        return;
    }
    if (granted) {
        solve(access_id, true);
        return;
    }
    // A refusal on the spot would land inside the claim itself, before its caller starts to wait.
    if (SceneTree* tree = timeline_.tree()) {
        tree->call_deferred(*this, [this, access_id] { solve(access_id, false); });
    } else {
        solve(access_id, false);
    }
}

void Concurrent_access::solve(const Array& access_id, bool granted) {
    status_[Variant(access_id)] = granted;
    concurrent_access_solved.emit();
}

Task<bool> Concurrent_access::granted(Array access_id) {
    const Variant key(std::move(access_id));
    while (true) {
        co_await concurrent_access_solved;
        if (const auto found = status_.find(key); found != status_.end()) co_return found->second;
    }
}

const bool* Concurrent_access::status(const Array& access_id) const {
    const auto found = status_.find(Variant(access_id));
    return found == status_.end() ? nullptr : &found->second;
}

void Concurrent_access::peer_left(int peer) {
    for (Pending& one : pending_)
        std::erase_if(one.claims, [&](const Claim& claim) { return claim.peer == peer; });
    std::erase_if(pending_, [](const Pending& one) { return one.claims.empty(); });
}

void Concurrent_access::clear() {
    pending_.clear();
    decided_.clear();
    status_.clear();
}
