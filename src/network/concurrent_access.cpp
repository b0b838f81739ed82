/*
 * Settles on the host who gets a resource that several machines claim, and tells each claimant. A
 * claim enters through push, goes straight to add on the host or by a server call from a guest,
 * and waits in pending_ until decide finds it old enough. Answers leave through tell, which sends
 * them to a guest or records them here through solve, waking granted. pending_index_ and
 * pending_claims_ are derived from pending_, so removing entries or claims must be followed by
 * reindex.
 */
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

Concurrent_access::Concurrent_access(Timeline& timeline, Network& network, Client& client, Server& server)
    : timeline_(timeline), network_(network), client_(client), server_(server) {}

// Two ids name the same resource when their binary forms are equal.
Concurrent_access::Key Concurrent_access::key_of(const Array& access_id) {
    const Byte_array bytes = encode_binary(Variant(access_id));
    return Key(bytes.begin(), bytes.end());
}

void Concurrent_access::push(const Array& access_id) {
    // Without a syncing timeline the claim is dropped and no answer will follow.
    if (!timeline_.is_syncing()) return;
    if (network_.is_server()) {
        add(network_.its_id(), access_id, timeline_.current_time());
        return;
    }
    // The claim travels as a host snapshot's id plus the time passed since: at 5120, with the
    // snapshot at 5000, the offset is 120. The clamp below keeps the narrowing to int from
    // wrapping.
    const int64_t offset = timeline_.current_time() - timeline_.server_snapshot_time();
    const Status sent = server_.push_concurrent_access(
        access_id, timeline_.server_id(),
        static_cast<int>(std::clamp<int64_t>(offset, 0, std::numeric_limits<int>::max())));
    if (!sent.ok()) debug().print("Could not ask the host for ", Variant(access_id), ": ", sent.message);
}

void Concurrent_access::add(int peer, const Array& access_id, int64_t time) {
    const Key key = key_of(access_id);
    if (key.size() > MAX_ACCESS_ID_BYTES) {
        refuse_past_cap(peer, access_id, "an access id too large");
        return;
    }
    if (decided_.contains(key)) {
        tell(peer, access_id, false);
        return;
    }
    // Looking up a new peer creates its count at zero. With a cap of 16, the seventeenth waiting
    // claim is refused, and repeated claims for one resource count each time.
    if (pending_claims_[peer] >= MAX_PENDING_CLAIMS) {
        refuse_past_cap(peer, access_id, "too many claims waiting");
        return;
    }
    file(peer, key, access_id, time);
}

void Concurrent_access::refuse_past_cap(int peer, const Array& access_id, const char* why) {
    // A flood would fill the log too: one line until the peer's claims are next decided.
    if (refused_peers_.insert(peer).second) debug().print("Refusing the accesses of peer ", peer, ": ", why);
    tell(peer, access_id, false);
}

void Concurrent_access::file(int peer, const Key& key, const Array& access_id, int64_t time) {
    ++pending_claims_[peer];
    const auto found = pending_index_.find(key);
    if (found == pending_index_.end()) {
        // The size before the push is the place the new entry is about to take.
        pending_index_.emplace(key, pending_.size());
        pending_.push_back({access_id, {{peer, time}}, 0});
        return;
    }
    Pending& one = pending_[found->second];
    one.claims.push_back({peer, time});
    // Strictly earlier, so a tie changes nothing: claims filed at 200, 150 and 150 move `earliest`
    // from 0 to 1, where it stays.
    if (time < one.winner().time) one.earliest = one.claims.size() - 1;
}

// Erasing entries shifts the places of those behind them, so everything is rebuilt from pending_.
// Forgetting the refused peers lets their next refusal be logged again.
void Concurrent_access::reindex() {
    pending_index_.clear();
    pending_claims_.clear();
    refused_peers_.clear();
    for (size_t i = 0; i < pending_.size(); ++i) {
        pending_index_.emplace(key_of(pending_[i].access_id), i);
        for (const Claim& claim : pending_[i].claims)
            ++pending_claims_[claim.peer];
    }
}

void Concurrent_access::decide(int64_t earliest_validated_time) {
    // Decisions may reach code that claims again: work on what is pending now.
    std::vector<Pending> ripe;
    std::erase_if(pending_, [&](Pending& one) {
        // With a validated time of 1000, an entry whose earliest claim is at 999 is decided now,
        // and one at 1000 waits.
        if (one.winner().time >= earliest_validated_time) return false;
        ripe.push_back(std::move(one));
        return true;
    });
    if (ripe.empty()) return;
    reindex();
    // Every ripe id is marked decided before anyone is told, because an answer may set off a new
    // claim, which must already find the id taken.
    for (const Pending& one : ripe) {
        const Key key = key_of(one.access_id);
        decided_.insert(key);
        const int winner = one.winner().peer;
        // The host's own wins are not tracked: this map serves to free what a leaving guest won.
        if (!network_.is_self(winner)) unconfirmed_[key] = winner;
    }
    for (const Pending& one : ripe) {
        const int winner = one.winner().peer;
        // A peer that claimed twice is told twice, with the same answer, since the comparison is
        // by peer and not by claim.
        for (const Claim& claim : one.claims)
            tell(claim.peer, one.access_id, claim.peer == winner);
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
    // Only decide grants; add does nothing but refuse or file. A grant can therefore be applied at
    // once.
    if (granted) {
        solve(access_id, true);
        return;
    }
    // A refusal on the spot would land inside the claim itself, before its caller starts to wait.
    if (SceneTree* tree = timeline_.tree()) {
        // The id is captured by value, as the caller's array may be gone when the deferred call
        // runs.
        tree->call_deferred(*this, [this, access_id] { solve(access_id, false); });
    } else {
        solve(access_id, false);
    }
}

void Concurrent_access::solve(const Array& access_id, bool granted) {
    // Stored before the signal, because granted looks here as soon as it wakes.
    status_[Variant(access_id)] = granted;
    concurrent_access_solved.emit();
}

// The id is taken by value so that it survives the suspension. A notice about another resource
// only sends the loop back to waiting. An answer recorded before the wait begins does not wake it.
Task<bool> Concurrent_access::granted(Array access_id) {
    const Variant key(std::move(access_id));
    while (true) {
        co_await concurrent_access_solved;
        if (const auto found = status_.find(key); found != status_.end()) co_return found->second;
    }
}

void Concurrent_access::confirm(const Array& access_id) {
    unconfirmed_.erase(key_of(access_id));
}

bool Concurrent_access::is_decided(const Array& access_id) const {
    return decided_.contains(key_of(access_id));
}

// Null means that no decision is recorded here. The pointer leads into the map, whose elements
// stay put as it grows, so it holds until clear.
const bool* Concurrent_access::status(const Array& access_id) const {
    const auto found = status_.find(Variant(access_id));
    return found == status_.end() ? nullptr : &found->second;
}

void Concurrent_access::peer_left(int peer) {
    bool changed = false;
    for (Pending& one : pending_) {
        if (std::erase_if(one.claims, [&](const Claim& claim) { return claim.peer == peer; }) == 0) continue;
        changed = true;
        // The old index may now point at another claim or past the end, so the winner is sought
        // afresh. With claims at 100, 120 and 110, losing the first leaves 120 and 110, and
        // `earliest` becomes 1.
        one.earliest = 0;
        for (size_t i = 1; i < one.claims.size(); ++i) {
            if (one.claims[i].time < one.winner().time) one.earliest = i;
        }
    }
    std::erase_if(pending_, [](const Pending& one) { return one.claims.empty(); });
    if (changed) reindex();
    // Nobody holds what it won and never used: the resource is free again.
    std::erase_if(unconfirmed_, [&](const auto& won) {
        if (won.second != peer) return false;
        decided_.erase(won.first);
        return true;
    });
}

void Concurrent_access::clear() {
    pending_.clear();
    pending_index_.clear();
    pending_claims_.clear();
    refused_peers_.clear();
    decided_.clear();
    unconfirmed_.clear();
    status_.clear();
}
