/*
 * Reconciles the timelines of host and guests by rewinding and replaying. On the host,
 * client_timestamp() filters and files a guest's inputs; resynchronise() later merges them into
 * past timestamps, replays up to the present and answers the guests concerned. On a guest,
 * server_timestamps() keeps the newest answer and resynchronise() replays it together with the
 * guest's own events. Restoring, applying or advancing may end the game midway, so both replays
 * compare session_ afterwards and give up once clear() has changed it. Contested accesses are
 * placed in host time too, and decided against the earliest time validated for the players.
 */
#include "network/resync.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/log_text.h"
#include "engine/net/transport.h"
#include "network/client.h"
#include "network/control_events.h"
#include "network/network.h"
#include "network/server.h"
#include "network/synced_object.h"
#include "network/timeline_object.h"
#include "utils/containers/set.h"
#include "utils/debug.h"
#include "utils/utils.h"

// ---- Mapping ----

int nearest_timestamp(const std::vector<std::shared_ptr<Timestamp>>& timestamps, int index, int64_t target) {
    // Climbs to the last slot before the target, then takes the next one if it is strictly nearer.
    // With times 100, 116 and 132, from index 0, a target of 125 climbs to 116 and moves on to 132
    // (7 away against 9); 124 is a tie and stays at 116.
    const int newest = static_cast<int>(timestamps.size()) - 1;
    const auto time_of = [&](int i) { return timestamps[static_cast<size_t>(i)]->time; };
    // An empty slot ends the climb. The search only goes forward, so a target before the slot at
    // `index` gives `index` itself, which must be a held slot.
    while (index < newest && timestamps[static_cast<size_t>(index) + 1] && time_of(index + 1) < target)
        ++index;
    if (index < newest && timestamps[static_cast<size_t>(index) + 1] &&
        time_of(index + 1) - target < target - time_of(index))
        ++index;
    return index;
}

int map_guest_timestamp(const std::vector<std::shared_ptr<Timestamp>>& timestamps, int index, int offset) {
    // Offset 0 names the timestamp itself. A negative offset ends there as well, since the search
    // does not step back.
    if (offset == 0) return index;
    return nearest_timestamp(timestamps, index, timestamps[static_cast<size_t>(index)]->time + offset);
}

// ---- Resync ----

Resync::Resync(Timeline& timeline, Network& network, Client& client, Server& server)
    : timeline_(timeline),
      network_(network),
      client_(client),
      server_(server),
      access_(timeline, network, client, server) {
    network_.peer_disconnected.connect(*this, [this](std::shared_ptr<Peer> peer) {
        if (peer) peer_left(peer->id);
    });
}

Resync::~Resync() = default;

void Resync::clear() {
    // A merge or replay further up the call stack holds the old number and sees from the change
    // that its game is over. The checks in guest_forced_events_ stay, as they are not tied to one
    // game.
    ++session_;
    messages_.clear();
    validated_.clear();
    last_mapped_time_.clear();
    trimmed_peers_.clear();
    answer_.reset();
    access_.clear();
}

void Resync::started(bool host) {
    clear();
    if (!host) return;
    // Zero lies before anything a player can report; earliest_validated_time() limits how long
    // such an entry holds the others back.
    validated_[network_.its_id()] = 0;
    // The second player of a split screen plays on this machine and reports nothing of its own.
    if (network_.is_offline()) return;
    // The players of the game only: whoever joined while they loaded waits for the next one.
    for (int peer : server_.game_peers()) {
        // A player that left while loading gets no entry, as it would never report and only delay
        // decisions.
        if (!network_.is_self(peer) && network_.find_peer(peer)) validated_[peer] = 0;
    }
}

void Resync::stopped() {
    clear();
}

void Resync::peer_left(int peer) {
    std::erase_if(messages_, [&](const Message& message) { return message.peer == peer; });
    // Without this the time of a guest that left would stand still and hold back the earliest one.
    validated_.erase(peer);
    last_mapped_time_.erase(peer);
    access_.peer_left(peer);
}

int64_t Resync::earliest_validated_time() const {
    // A silent guest delays the others by the permitted lag at most. If that were 1000 ms, then at
    // 9000 a guest last heard of at 5000 would count as 8000. With no entries at all the result is
    // the largest int64_t, so nothing is held back.
    const int64_t bound = timeline_.current_time() - MAX_VALIDATED_LAG_MS;
    int64_t earliest = std::numeric_limits<int64_t>::max();
    for (const auto& [peer, time] : validated_)
        earliest = std::min(earliest, std::max(time, bound));
    return earliest;
}

// ---- What guests may push ----

void Resync::allow_guest_event(std::string method, Guest_event_check check) {
    // Registering a method again replaces its check. An empty check refuses the event, as
    // guest_events() calls only one that is set.
    guest_forced_events_[std::move(method)] = std::move(check);
}

std::vector<Event> Resync::guest_events(int sender, int pimlet_id, const std::vector<Event>& events) const {
    std::vector<Event> kept;
    kept.reserve(std::min(events.size(), MAX_GUEST_EVENTS));
    for (const Event& event : events) {
        // Counts the events kept, not those received: refused ones do not use up the allowance.
        if (kept.size() == MAX_GUEST_EVENTS) {
            debug().print("Dropped the events of peer ", sender, " past the first ", MAX_GUEST_EVENTS);
            break;
        }
        // A forced method may target any object, so its check alone decides. Once refused, it is
        // not tried again as a control event.
        if (const auto forced = guest_forced_events_.find(event.method);
            forced != guest_forced_events_.end()) {
            if (forced->second && forced->second(sender, event)) {
                kept.push_back(event);
            } else {
                debug().print("Dropped the event ", log_text(event.method), " of peer ", sender,
                              " for object ", event.object_id, ": refused by its check");
            }
            continue;
        }
        // The pimlet id comes from the host's own record of the peer, not from the message. The
        // test for >= 0 matters because an event for object -1 would otherwise match a peer
        // without a pimlet.
        const bool own_pimlet = pimlet_id >= 0 && event.object_id == pimlet_id &&
                                dynamic_cast<Timeline_pimlet*>(network_.object(pimlet_id)) != nullptr;
        if (!own_pimlet) {
            debug().print("Dropped the event ", log_text(event.method), " of peer ", sender, " for object ",
                          event.object_id, ", which is not its pimlet");
            continue;
        }
        Result<Variant> argument = fit_control_argument(event.method, event.argument);
        if (!argument.ok()) {
            debug().print("Dropped the event ", log_text(event.method), " of peer ", sender, ": ",
                          log_text(argument.message()));
            continue;
        }
        // Keeps the fitted argument in place of the one sent: a direction of (3, 4) goes on as
        // (0.6, 0.8).
        kept.push_back({event.object_id, event.method, argument.take()});
    }
    return kept;
}

// ---- Host: filing a guest's timestamp ----

namespace {

// The oldest slot still held; the slots after it are held too.
int oldest_held(const std::vector<std::shared_ptr<Timestamp>>& timestamps) {
    // Starts at the first slot that can still be held: were 60 kept out of 500, at index 440. If
    // all the slots from there on are empty it gives the last index, and for an empty list 0.
    size_t i =
        timestamps.size() > Timeline::NB_SNAPSHOTS_KEPT ? timestamps.size() - Timeline::NB_SNAPSHOTS_KEPT : 0;
    while (i + 1 < timestamps.size() && !timestamps[i])
        ++i;
    return static_cast<int>(i);
}

}  // namespace

void Resync::client_timestamp(int sender, int host_timestamp, int offset, Timestamp timestamp) {
    // Of the guest's timestamp only the id, which the answer names, and the events are used; its
    // states are not taken over.
    if (!network_.is_server()) return;
    // Only a forged message names one not made yet. One since dropped still carries the guest's
    // inputs: it is merged as far back as a merge may go, and its answer lets the guest catch up.
    if (host_timestamp < 0 || static_cast<size_t>(host_timestamp) >= timeline_.timestamps().size()) {
        debug().print("Discarded the timestamp of peer ", sender, ": host timestamp ", host_timestamp,
                      " is not held");
        return;
    }
    const std::shared_ptr<Peer> peer = network_.find_peer(sender);
    if (!peer || !takes_part(sender)) return;

    Message message;
    message.peer = sender;
    message.index = host_timestamp;
    message.offset = offset;
    message.guest_timestamp = timestamp.id;
    // Noted on arrival, so the merge works with the pimlet the guest had when it reported.
    message.pimlet_id = peer->pimlet_id;
    message.events = guest_events(sender, peer->pimlet_id, timestamp.events);
    // Provisional, so that file() can compare it with the guest's previous message. map_messages()
    // places it again at the merge, when the present has moved on.
    message.mapped = placement(message).index;
    file(std::move(message));

    // A report from a time the host no longer holds cannot be placed.
    const std::shared_ptr<Timestamp> named = timeline_.timestamp(host_timestamp);
    if (!named) return;
    // A guest can only move its own report forward, and never past what the host has lived.
    const int64_t reported = std::min(named->time + offset, timeline_.current_time());
    // The maximum keeps a late report from moving the time back: after 1300, one of 1250 leaves
    // 1300. at() throws for a peer without an entry, so takes_part() must admit only peers that
    // have one.
    int64_t& validated = validated_.at(sender);
    validated = std::max(validated, reported);
}

Resync::Placement Resync::placement(const Message& message) const {
    const auto& timestamps = timeline_.timestamps();
    const int64_t present = timeline_.current_time();
    const std::shared_ptr<Timestamp> named = timeline_.timestamp(message.index);
    const int64_t wanted = !named                ? present - MAX_MERGE_AGE_MS
                           : message.offset == 0 ? named->time
                                                 : named->time + message.offset;
    int64_t target = wanted;
    // A guest's inputs must not be merged before its earlier ones. If its last message was placed
    // at 1040, one that asks for 1020 is raised to 1040.
    const auto last = last_mapped_time_.find(message.peer);
    if (last != last_mapped_time_.end()) target = std::max(target, last->second);
    target = std::clamp(target, present - MAX_MERGE_AGE_MS, present);
    // A time that needed no correction is mapped from the named slot, so offset 0 gives exactly
    // that slot. `named` is tested first because the mapping reads its time.
    if (named && target == wanted)
        return {target, map_guest_timestamp(timestamps, message.index, message.offset)};
    // A corrected time needs a search, which only goes forward: it starts at the named slot, or at
    // the oldest held one if the named one was dropped.
    return {target, nearest_timestamp(timestamps, named ? message.index : oldest_held(timestamps), target)};
}

void Resync::file(Message message) {
    size_t events = 0, bytes = 0;
    Message* last = nullptr;
    // Totals what already waits for this peer, against the caps below. New entries go to the end,
    // so `last` is left at the peer's newest.
    for (Message& waiting : messages_) {
        if (waiting.peer != message.peer) continue;
        events += waiting.events.size();
        bytes += waiting.event_bytes;
        last = &waiting;
    }
    // Taken out because the message itself may be moved into the list, while its events are
    // admitted one by one.
    std::vector<Event> arriving = std::move(message.events);
    message.events.clear();
    // The merge would take it right after the one before it, at the same timestamp: it joins that one,
    // so that a burst after a stall costs what its events cost and no more.
    Message* into = last;
    if (last && message.mapped <= last->mapped) {
        // The answer must name the newest guest timestamp, so the waiting entry takes that over
        // and keeps its own older index and offset. With the last one mapped to 12, an arrival at
        // 11 or 12 joins it and one at 13 gets its own entry.
        last->guest_timestamp = message.guest_timestamp;
        last->pimlet_id = message.pimlet_id;
    } else {
        // Growing the vector can move its elements, so `last` must not be used after this. A
        // message without events is filed as well, since its guest is still owed an answer.
        into = &messages_.emplace_back(std::move(message));
    }
    size_t kept = 0;
    for (Event& event : arriving) {
        const size_t cost = encode_binary(event.to_variant()).size();
        // Stops at the first event that does not fit and does not look for smaller ones behind it,
        // so what is kept is an unbroken beginning of the guest's inputs.
        if (events == MAX_WAITING_EVENTS || bytes + cost > MAX_WAITING_BYTES) break;
        ++events;
        bytes += cost;
        into->event_bytes += cost;
        into->events.push_back(std::move(event));
        ++kept;
    }
    if (kept < arriving.size()) {
        debug().print("Dropped ", arriving.size() - kept, " events of peer ", into->peer,
                      ": too many wait already");
    }
}

bool Resync::map_messages() {
    // Runs in order of arrival, before the sort: each placement sets the earliest time for the
    // same guest's next message.
    for (Message& message : messages_) {
        const Placement placed = placement(message);
        last_mapped_time_[message.peer] = placed.target;
        message.mapped = placed.index;
    }
    // One guest's messages keep their order where they land on one index.
    std::stable_sort(messages_.begin(), messages_.end(),
                     [](const Message& a, const Message& b) { return a.mapped < b.mapped; });
    return !messages_.empty();
}

bool Resync::resynchronise(const std::vector<Event>&) {
    // True means that a rewind was begun, even if the end of the game cut it short.
    if (network_.is_server()) return !messages_.empty() && merge_guest_messages();
    return answer_.has_value() && replay_answer();
}

void Resync::write_snapshots(Timestamp& into, const Set& objects) {
    for (const Variant& member : objects) {
        const int id = static_cast<int>(member.as_int(-1));
        auto* object = dynamic_cast<Timeline_object*>(network_.object(id));
        if (!object) continue;
        // An object that is gone, is no Timeline_object or has nothing to save is passed over, and
        // the timestamp keeps what it held for it.
        if (Array values = object->save_snapshot(); !values.empty())
            into.insert_snapshot(id, std::move(values));
    }
}

bool Resync::merge_guest_messages() {
    if (!map_messages()) return false;
    const uint64_t session = session_;
    // Taken out whole, so that a clear() during the replay cannot empty the list being walked. The
    // clear() that follows gives the moved-from vector a definite state.
    const std::vector<Message> messages = std::move(messages_);
    messages_.clear();
    const int newest = static_cast<int>(timeline_.timestamps().size()) - 1;
    const int64_t present = timeline_.current_time();

    timeline_.begin_rewind();
    Set unsynced;
    std::vector<Record> records;
    size_t taken = 0;
    // Sorted, so the front message has the earliest index. With messages at 7 and 9 and the newest
    // timestamp 10, the loop restores 7, adds the first events, carries the result into 8 and 9,
    // adds the second events at 9 and runs from 10 to the present.
    for (int i = messages.front().mapped; i <= newest; ++i) {
        const std::shared_ptr<Timestamp> timestamp = timeline_.timestamp(i);
        if (!timestamp) continue;
        timeline_.set_current_time(timestamp->time);
        timeline_.restore_snapshot(*timestamp);
        if (session != session_) return true;

        std::vector<Event> added;
        // Uses <= and not ==, so that messages mapped to a slot skipped as empty are taken at the
        // next held one.
        for (; taken < messages.size() && messages[taken].mapped <= i; ++taken) {
            const Message& message = messages[taken];
            // One record for each guest: a later message overwrites it, so the answer starts at
            // the guest's last merge point and names its newest timestamp.
            auto record = std::find_if(records.begin(), records.end(),
                                       [&](const Record& r) { return r.peer == message.peer; });
            if (record == records.end()) {
                records.push_back({message.peer, i, message.guest_timestamp});
            } else {
                *record = {message.peer, i, message.guest_timestamp};
            }
            // Comes after the record is made, so a guest that sent no events is answered too.
            if (message.events.empty()) continue;
            if (message.pimlet_id >= 0) unsynced.insert(message.pimlet_id);
            // A forced event may change another object than the pimlet: its new state must carry on
            // into the later timestamps too.
            for (const Event& event : message.events)
                unsynced.insert(event.object_id);
            added.insert(added.end(), message.events.begin(), message.events.end());
        }
        // The events stay in the timestamp, so a later merge that rewinds past it applies them
        // again.
        timestamp->events.insert(timestamp->events.end(), added.begin(), added.end());

        timeline_.clear_interactions();
        timeline_.apply_events(timestamp->events);
        if (session != session_) return true;
        timeline_.update_interactions(*timestamp, unsynced);

        // The changed objects advance by the gap to the next timestamp, 16 ms from 100 to 116, and
        // from the newest one to the present. The other objects get their state from the snapshot
        // restored on the next pass.
        const std::shared_ptr<Timestamp> next = i < newest ? timeline_.timestamp(i + 1) : nullptr;
        const int64_t until = next ? next->time : present;
        timeline_.rewind_unsynced_for(unsynced, static_cast<double>(until - timestamp->time));
        if (session != session_) return true;
        // Must happen before the next pass restores that timestamp, or the restore would bring
        // back the states from before the merge.
        if (next) write_snapshots(*next, unsynced);
    }
    timeline_.end_rewind();
    if (session != session_) return true;
    send_answers(records);
    return true;
}

void Resync::send_answers(const std::vector<Record>& records) {
    const auto& timestamps = timeline_.timestamps();
    const int newest = static_cast<int>(timestamps.size()) - 1;
    for (const Record& record : records) {
        // Written straight from the timestamps into their sent form.
        std::vector<const Timestamp*> sent;
        sent.reserve(static_cast<size_t>(newest - record.index + 1));
        // Covers the guest's last merge point up to the newest timestamp, leaving out empty slots.
        for (int i = record.index; i <= newest; ++i) {
            if (const auto& timestamp = timestamps[static_cast<size_t>(i)]) sent.push_back(timestamp.get());
        }
        const size_t wanted = sent.size();
        const std::optional<Variant> compressed = fitting_answer(sent);
        // fitting_answer() shortens `sent` itself, so a smaller size shows a cut. The set limits
        // the message to one for each peer in a game.
        if (sent.size() < wanted && trimmed_peers_.insert(record.peer).second) {
            debug().print("Answers to peer ", record.peer,
                          " are cut to the oldest host timestamps that fit (", sent.size(), " of ", wanted,
                          " the first time)");
        }
        // Not even one timestamp fitted: this guest gets no answer now, and the others still get
        // theirs.
        if (!compressed) continue;
        const Status answered =
            client_.sync_server_snapshots(record.peer, newest, record.guest_timestamp, *compressed);
        if (!answered.ok()) debug().print("Could not answer peer ", record.peer, ": ", answered.message);
    }
}

std::optional<Variant> Resync::fitting_answer(std::vector<const Timestamp*>& list) {
    // What the guest takes: it decompresses no more than the network's value limit, and drops a
    // packet past its own cap, the default one.
    const Transport* transport = network_.transport();
    const size_t cap = std::min(transport ? transport->max_packet_size() : Transport::MAX_PACKET_SIZE,
                                Transport::MAX_PACKET_SIZE);
    // Leaves space for the rest of the packet. A cap no larger than the headroom leaves no room,
    // so that nothing is sent.
    const double room = cap > ANSWER_HEADROOM ? static_cast<double>(cap - ANSWER_HEADROOM) : 0;
    const auto limit = static_cast<double>(Utils::NETWORK_VALUE_LIMIT);
    while (!list.empty()) {
        Variant compressed = timeline_.packer().compress_written([&](Binary_writer& writer) {
            writer.array_head(list.size());
            for (const Timestamp* timestamp : list)
                timestamp->write_sent_form(writer);
        });
        // The packer returns a pair: the size before compression, then the compressed bytes. Each
        // has its own limit.
        const Array& pair = compressed.as_array();
        const auto serialised = static_cast<double>(pair[0].as_int());
        const auto packed = static_cast<double>(pair[1].as_byte_array().size());
        if (serialised <= limit && packed <= room) return compressed;
        // A single timestamp that is too large cannot be cut further. Leaving here also keeps the
        // clamp below from getting an upper bound of 0 under its lower bound of 1.
        if (list.size() == 1) break;
        // Timestamps weigh about alike: aim a little below the tighter of the two.
        const double share = std::min(limit / serialised, room / packed);
        const auto estimate = static_cast<size_t>(static_cast<double>(list.size()) * share * 0.9);
        // At most one less than now, so each round shrinks the list and the loop ends. The newest
        // timestamps are the ones cut off.
        list.resize(std::clamp<size_t>(estimate, 1, list.size() - 1));
    }
    list.clear();
    return std::nullopt;
}

// ---- Guest: taking and replaying an answer ----

void Resync::server_timestamps(int newest_host_timestamp, int guest_timestamp,
                               std::vector<Timestamp> timestamps) {
    if (network_.is_server()) return;
    // The newest host timestamp already replayed or waiting to be. With 40 replayed and 44
    // waiting, an answer up to 43 is dropped and one up to 45 replaces the waiting one.
    const int newest_known =
        answer_ ? std::max(timeline_.server_id(), answer_->newest_host_timestamp) : timeline_.server_id();
    // Unreliable: an older answer that arrives late has nothing to add.
    if (newest_host_timestamp < newest_known) return;
    if (timestamps.empty()) return;
    answer_ = Answer{newest_host_timestamp, guest_timestamp, std::move(timestamps)};
}

void Resync::restore_host_values(const Timestamp& host, int object_id) {
    const Array* values = host.snapshot_of(object_id);
    auto* object = dynamic_cast<Timeline_object*>(network_.object(object_id));
    if (values && object) object->restore_host_values(*values);
}

bool Resync::replay_answer() {
    // Moved out and reset first, so that a clear() during the replay does not destroy the answer
    // being read.
    Answer answer = std::move(*answer_);
    answer_.reset();
    const auto& own = timeline_.timestamps();
    const int newest = static_cast<int>(own.size()) - 1;
    const int start = answer.guest_timestamp;
    // The start must still be held, because the replay begins from it. Refusing here leaves
    // server_id() unchanged, so later answers are still judged against the last one replayed.
    if (start < 0 || start > newest || !own[static_cast<size_t>(start)]) {
        debug().print("Ignored the host timestamps up to ", answer.newest_host_timestamp, ": own timestamp ",
                      start, " is no longer held");
        return false;
    }
    const uint64_t session = session_;
    // Together: the offsets the guest sends count from the moment it took the answer they name.
    timeline_.set_server_id(answer.newest_host_timestamp);
    timeline_.set_server_snapshot_time(timeline_.current_time());
    const int64_t present = timeline_.current_time();
    const int own_pimlet = network_.its_pimlet_id();

    timeline_.begin_rewind();
    Set unsynced;
    size_t next_host = 0;
    // Host states are paired with own timestamps by position, not by time. From start 20 with
    // newest 24 and three host states, 20 to 22 take one each, and 23 and 24 replay only the
    // guest's own events.
    for (int j = start; j <= newest; ++j) {
        const std::shared_ptr<Timestamp> mine = own[static_cast<size_t>(j)];
        timeline_.set_current_time(mine->time);
        const int64_t until = j < newest ? own[static_cast<size_t>(j) + 1]->time : present;
        const double step = static_cast<double>(until - mine->time);
        if (next_host < answer.timestamps.size()) {
            Timestamp& host = answer.timestamps[next_host++];
            timeline_.restore_snapshot_synced(host, unsynced);
            if (session != session_) return true;
            // An own pimlet that was set aside runs on from the guest's own replay, so the values
            // for which the host has the last word are put back separately.
            if (own_pimlet >= 0 && unsynced.has(Variant(own_pimlet))) restore_host_values(host, own_pimlet);
            if (!mine->events.empty() || !host.events.empty()) {
                timeline_.clear_interactions();
                // The host's events come first and the guest's own follow. They are joined in the
                // answer's copy, so the guest's timestamp keeps just its own.
                host.events.insert(host.events.end(), mine->events.begin(), mine->events.end());
                timeline_.update_collisions_unsynced(unsynced);
                timeline_.apply_events(host.events);
                if (session != session_) return true;
                if (own_pimlet >= 0) unsynced.insert(own_pimlet);
                timeline_.update_interactions(host, unsynced);
            }
            // The last host state is the newest word on everything: what was not set aside must move on
            // from it too, or it would stay one frame behind.
            if (next_host == answer.timestamps.size()) {
                timeline_.rewind_for(step);
            } else {
                timeline_.rewind_unsynced_for(unsynced, step);
            }
        } else {
            // Past the last host state there is nothing more to restore: everything moves on from
            // it with the guest's own events.
            timeline_.update_collisions_unsynced(unsynced);
            timeline_.apply_events(mine->events);
            if (session != session_) return true;
            timeline_.rewind_for(step);
        }
        if (session != session_) return true;
    }
    timeline_.end_rewind();
    return true;
}

// ---- Contested access ----

void Resync::host_frame_done() {
    // Raised before the decision, or the host's own time from the previous frame would hold back
    // the earliest one.
    validated_[network_.its_id()] = timeline_.current_time();
    access_.decide(earliest_validated_time());
}

void Resync::concurrent_access(int sender, const Array& access_id, int host_timestamp, int offset) {
    if (!network_.is_server()) return;
    if (!takes_part(sender)) {
        debug().print("Ignored the access ", log_text(Variant(access_id).to_text()), " of peer ", sender,
                      ", not in this game");
        return;
    }
    // Only a forged claim names a timestamp not made yet.
    if (host_timestamp < 0 || static_cast<size_t>(host_timestamp) >= timeline_.timestamps().size()) {
        debug().print("Ignored the access ", log_text(Variant(access_id).to_text()), " of peer ", sender,
                      ": host timestamp ", host_timestamp, " is not held");
        return;
    }
    // As for its timestamps: forward from the answer it names, no further back than a merge goes, and
    // never past what the host has lived. One naming a dropped timestamp is placed as far back as allowed.
    const int64_t present = timeline_.current_time();
    const std::shared_ptr<Timestamp> named = timeline_.timestamp(host_timestamp);
    const int64_t claimed = named ? named->time + std::max(offset, 0) : present - MAX_MERGE_AGE_MS;
    // A negative offset counts as 0, and the result is kept within the merge age and the present.
    // For a timestamp at 1000 and a present of 1400, offset -50 claims 1000, while offset 600
    // would claim 1600 and is cut to 1400.
    access_.add(sender, access_id, std::clamp(claimed, present - MAX_MERGE_AGE_MS, present));
}

void Resync::access_solved(const Array& access_id, bool granted) {
    access_.solve(access_id, granted);
}
