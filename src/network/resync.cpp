#include "network/resync.h"

#include <algorithm>
#include <limits>
#include <utility>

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
    const int newest = static_cast<int>(timestamps.size()) - 1;
    const auto time_of = [&](int i) { return timestamps[static_cast<size_t>(i)]->time; };
    while (index < newest && timestamps[static_cast<size_t>(index) + 1] && time_of(index + 1) < target)
        ++index;
    if (index < newest && timestamps[static_cast<size_t>(index) + 1] &&
        time_of(index + 1) - target < target - time_of(index))
        ++index;
    return index;
}

int map_guest_timestamp(const std::vector<std::shared_ptr<Timestamp>>& timestamps, int index, int offset) {
    if (offset == 0) return index;
    return nearest_timestamp(timestamps, index, timestamps[static_cast<size_t>(index)]->time + offset);
}

// ---- Resync ----

Resync::Resync(Timeline& timeline, Network& network, Client& client, Server& server)
    : timeline_(timeline), network_(network), client_(client), access_(timeline, network, client, server) {
    network_.peer_disconnected.connect(*this, [this](std::shared_ptr<Peer> peer) {
        if (peer) peer_left(peer->id);
    });
}

Resync::~Resync() = default;

void Resync::clear() {
    ++session_;
    messages_.clear();
    validated_.clear();
    last_mapped_time_.clear();
    answer_.reset();
    access_.clear();
}

void Resync::started(bool host) {
    clear();
    if (!host) return;
    validated_[network_.its_id()] = 0;
    // The second player of a split screen plays on this machine and reports nothing of its own.
    if (network_.is_offline()) return;
    for (const auto& peer : network_.peers()) {
        if (!network_.is_self(peer->id)) validated_[peer->id] = 0;
    }
}

void Resync::stopped() {
    clear();
}

void Resync::peer_left(int peer) {
    std::erase_if(messages_, [&](const Message& message) { return message.peer == peer; });
    validated_.erase(peer);
    last_mapped_time_.erase(peer);
    access_.peer_left(peer);
}

int64_t Resync::earliest_validated_time() const {
    int64_t earliest = std::numeric_limits<int64_t>::max();
    for (const auto& [peer, time] : validated_)
        earliest = std::min(earliest, time);
    return earliest;
}

// ---- What guests may push ----

void Resync::allow_guest_event(std::string method, Guest_event_check check) {
    guest_forced_events_[std::move(method)] = std::move(check);
}

std::vector<Event> Resync::guest_events(int sender, int pimlet_id, const std::vector<Event>& events) const {
    std::vector<Event> kept;
    kept.reserve(std::min(events.size(), MAX_GUEST_EVENTS));
    for (const Event& event : events) {
        if (kept.size() == MAX_GUEST_EVENTS) {
            debug().print("Dropped the events of peer ", sender, " past the first ", MAX_GUEST_EVENTS);
            break;
        }
        if (const auto forced = guest_forced_events_.find(event.method);
            forced != guest_forced_events_.end()) {
            if (forced->second && forced->second(sender, event)) {
                kept.push_back(event);
            } else {
                debug().print("Dropped the event ", event.method, " of peer ", sender, " for object ",
                              event.object_id, ": refused by its check");
            }
            continue;
        }
        const bool own_pimlet = pimlet_id >= 0 && event.object_id == pimlet_id &&
                                dynamic_cast<Timeline_pimlet*>(network_.object(pimlet_id)) != nullptr;
        if (!own_pimlet) {
            debug().print("Dropped the event ", event.method, " of peer ", sender, " for object ",
                          event.object_id, ", which is not its pimlet");
            continue;
        }
        Result<Variant> argument = fit_control_argument(event.method, event.argument);
        if (!argument.ok()) {
            debug().print("Dropped the event ", event.method, " of peer ", sender, ": ", argument.message());
            continue;
        }
        kept.push_back({event.object_id, event.method, argument.take()});
    }
    return kept;
}

// ---- Host: filing a guest's timestamp ----

void Resync::client_timestamp(int sender, int host_timestamp, int offset, Timestamp timestamp) {
    if (!network_.is_server()) return;
    const std::shared_ptr<Timestamp> named = timeline_.timestamp(host_timestamp);
    if (!named) {
        debug().print("Discarded the timestamp of peer ", sender, ": host timestamp ", host_timestamp,
                      " is not held");
        return;
    }
    const std::shared_ptr<Peer> peer = network_.find_peer(sender);
    if (!peer) return;
    if (std::count_if(messages_.begin(), messages_.end(), [&](const Message& m) {
            return m.peer == sender;
        }) >= static_cast<std::ptrdiff_t>(MAX_WAITING_MESSAGES)) {
        debug().print("Discarded the timestamp of peer ", sender, ": too many wait already");
        return;
    }

    Message message;
    message.peer = sender;
    message.index = host_timestamp;
    message.offset = offset;
    message.guest_timestamp = timestamp.id;
    message.pimlet_id = peer->pimlet_id;
    message.events = guest_events(sender, peer->pimlet_id, timestamp.events);
    messages_.push_back(std::move(message));

    // A guest can only move its own report forward, and never past what the host has lived.
    const int64_t reported = std::min(named->time + offset, timeline_.current_time());
    int64_t& validated = validated_[sender];
    validated = std::max(validated, reported);
}

bool Resync::map_messages() {
    const auto& timestamps = timeline_.timestamps();
    const int64_t present = timeline_.current_time();
    std::erase_if(messages_, [&](Message& message) {
        const std::shared_ptr<Timestamp> named = timeline_.timestamp(message.index);
        if (!named) {
            debug().print("Discarded the timestamp of peer ", message.peer, ": host timestamp ",
                          message.index, " was dropped");
            return true;
        }
        const int64_t wanted = message.offset == 0 ? named->time : named->time + message.offset;
        int64_t target = wanted;
        const auto last = last_mapped_time_.find(message.peer);
        if (last != last_mapped_time_.end()) target = std::max(target, last->second);
        target = std::clamp(target, present - MAX_MERGE_AGE_MS, present);
        last_mapped_time_[message.peer] = target;
        message.mapped = target == wanted ? map_guest_timestamp(timestamps, message.index, message.offset)
                                          : nearest_timestamp(timestamps, message.index, target);
        return false;
    });
    // One guest's messages keep their order where they land on one index.
    std::stable_sort(messages_.begin(), messages_.end(),
                     [](const Message& a, const Message& b) { return a.mapped < b.mapped; });
    return !messages_.empty();
}

bool Resync::resynchronise(const std::vector<Event>&) {
    if (network_.is_server()) return !messages_.empty() && merge_guest_messages();
    return answer_.has_value() && replay_answer();
}

void Resync::write_snapshots(Timestamp& into, const Set& objects) {
    for (const Variant& member : objects) {
        const int id = static_cast<int>(member.as_int(-1));
        auto* object = dynamic_cast<Timeline_object*>(network_.object(id));
        if (object && object->has_snapshot()) into.insert_snapshot(id, object->save_snapshot());
    }
}

bool Resync::merge_guest_messages() {
    if (!map_messages()) return false;
    const uint64_t session = session_;
    const std::vector<Message> messages = std::move(messages_);
    messages_.clear();
    const int newest = static_cast<int>(timeline_.timestamps().size()) - 1;
    const int64_t present = timeline_.current_time();

    timeline_.begin_rewind();
    Set unsynced;
    std::vector<Record> records;
    size_t taken = 0;
    for (int i = messages.front().mapped; i <= newest; ++i) {
        const std::shared_ptr<Timestamp> timestamp = timeline_.timestamp(i);
        if (!timestamp) continue;
        timeline_.set_current_time(timestamp->time);
        timeline_.restore_snapshot(*timestamp);
        if (session != session_) return true;

        std::vector<Event> added;
        for (; taken < messages.size() && messages[taken].mapped <= i; ++taken) {
            const Message& message = messages[taken];
            auto record = std::find_if(records.begin(), records.end(),
                                       [&](const Record& r) { return r.peer == message.peer; });
            if (record == records.end()) {
                records.push_back({message.peer, i, message.guest_timestamp});
            } else {
                *record = {message.peer, i, message.guest_timestamp};
            }
            if (message.events.empty()) continue;
            if (message.pimlet_id >= 0) unsynced.insert(message.pimlet_id);
            // A forced event may change another object than the pimlet: its new state must carry on
            // into the later timestamps too.
            for (const Event& event : message.events)
                unsynced.insert(event.object_id);
            added.insert(added.end(), message.events.begin(), message.events.end());
        }
        timestamp->events.insert(timestamp->events.end(), added.begin(), added.end());

        timeline_.clear_interactions();
        timeline_.apply_events(timestamp->events);
        if (session != session_) return true;
        timeline_.update_interactions(*timestamp, unsynced);

        const std::shared_ptr<Timestamp> next = i < newest ? timeline_.timestamp(i + 1) : nullptr;
        const int64_t until = next ? next->time : present;
        timeline_.rewind_unsynced_for(unsynced, static_cast<double>(until - timestamp->time));
        if (session != session_) return true;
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
        // The list of sent forms, written straight from the timestamps.
        auto held = [&](int i) { return timestamps[static_cast<size_t>(i)] != nullptr; };
        size_t count = 0;
        for (int i = record.index; i <= newest; ++i)
            count += held(i);
        const Variant packed = timeline_.packer().compress_written([&](Binary_writer& writer) {
            writer.array_head(count);
            for (int i = record.index; i <= newest; ++i) {
                if (held(i)) timestamps[static_cast<size_t>(i)]->write_sent_form(writer);
            }
        });
        const Status answered =
            client_.sync_server_snapshots(record.peer, newest, record.guest_timestamp, packed);
        if (!answered.ok()) debug().print("Could not answer peer ", record.peer, ": ", answered.message);
    }
}

// ---- Guest: taking and replaying an answer ----

void Resync::server_timestamps(int newest_host_timestamp, int guest_timestamp,
                               std::vector<Timestamp> timestamps) {
    if (network_.is_server()) return;
    const int newest_known =
        answer_ ? std::max(timeline_.server_id(), answer_->newest_host_timestamp) : timeline_.server_id();
    // Unreliable: an older answer that arrives late has nothing to add.
    if (newest_host_timestamp < newest_known) return;
    if (timestamps.empty()) return;
    answer_ = Answer{newest_host_timestamp, guest_timestamp, std::move(timestamps)};
}

bool Resync::replay_answer() {
    Answer answer = std::move(*answer_);
    answer_.reset();
    const auto& own = timeline_.timestamps();
    const int newest = static_cast<int>(own.size()) - 1;
    const int start = answer.guest_timestamp;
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
    for (int j = start; j <= newest; ++j) {
        const std::shared_ptr<Timestamp> mine = own[static_cast<size_t>(j)];
        timeline_.set_current_time(mine->time);
        const int64_t until = j < newest ? own[static_cast<size_t>(j) + 1]->time : present;
        const double step = static_cast<double>(until - mine->time);
        if (next_host < answer.timestamps.size()) {
            Timestamp& host = answer.timestamps[next_host++];
            timeline_.restore_snapshot_synced(host, unsynced);
            if (session != session_) return true;
            if (!mine->events.empty() || !host.events.empty()) {
                timeline_.clear_interactions();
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
    validated_[network_.its_id()] = timeline_.current_time();
    access_.decide(earliest_validated_time());
}

void Resync::concurrent_access(int sender, const Array& access_id, int host_timestamp, int offset) {
    if (!network_.is_server()) return;
    const std::shared_ptr<Timestamp> named = timeline_.timestamp(host_timestamp);
    if (!named) {
        // It cannot be placed in time; its claimant waits, as for a resource already taken.
        debug().print("Ignored the access ", Variant(access_id), " of peer ", sender, ": host timestamp ",
                      host_timestamp, " is not held");
        return;
    }
    // As for its timestamps: forward from the answer it names, and never past what the host has lived.
    const int64_t claimed = named->time + std::max(offset, 0);
    access_.add(sender, access_id, std::min(claimed, timeline_.current_time()));
}

void Resync::access_solved(const Array& access_id, bool granted) {
    access_.solve(access_id, granted);
}
