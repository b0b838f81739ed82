#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "network/concurrent_access.h"
#include "network/timeline.h"
#include "network/timestamp.h"

class Client;
class Network;
class Server;

// The index of the timestamp nearest in time to `target`, walking forward from `index`: a next one
// is taken while it is still below the target, then the following one when it is strictly nearer.
// On a tie the earlier stays. `index` must name a held slot; the slots after it are held.
int nearest_timestamp(const std::vector<std::shared_ptr<Timestamp>>& timestamps, int index, int64_t target);

// Where the host files a guest's timestamp named by a host index and the guest's ms since it: at that
// index when the offset is 0 (the guest took an answer on that very frame), else nearest in time.
int map_guest_timestamp(const std::vector<std::shared_ptr<Timestamp>>& timestamps, int index, int offset);

// How the host and the guests stay in step. Every active frame a guest sends its newest timestamp; the
// host files each at its own timestamp nearest in time, rewinds there, applies the guest's events
// again with its own, re-simulates what they touched up to the present, and answers the guest with its
// timestamps from there. The guest replays its recent past against the newest answer. Contested
// resources are arbitrated here too.
class Resync : public Object, public Timeline_resync {
  public:
    // A guest's message is never merged further back than this, so that a guest cannot make the host
    // rewind its whole history every frame.
    static constexpr int64_t MAX_MERGE_AGE_MS = 1000;
    // How far behind the present a machine's report still holds contested decisions back: a guest that
    // falls silent or stuck cannot freeze them for everyone. Not below MAX_MERGE_AGE_MS, so that a
    // claim decided past this bound can no longer be beaten by one that arrives later.
    static constexpr int64_t MAX_VALIDATED_LAG_MS = 3000;
    static_assert(MAX_VALIDATED_LAG_MS >= MAX_MERGE_AGE_MS);
    // One guest timestamp holds at most this many events: more than a player pushes in a frame.
    static constexpr size_t MAX_GUEST_EVENTS = 64;
    // What one guest may have waiting for a frame, however many messages brought it: far more than a
    // player pushes in the seconds a stalled line holds back. The rest is dropped.
    static constexpr size_t MAX_WAITING_EVENTS = 16 * MAX_GUEST_EVENTS;
    static constexpr size_t MAX_WAITING_BYTES = 64 * 1024;
    // Room an answer leaves in its packet for the call's name and other arguments.
    static constexpr size_t ANSWER_HEADROOM = 128;

    // Decides whether a forced event that a guest pushed may reach the host's timeline.
    using Guest_event_check = std::function<bool(int sender, const Event& event)>;

    Resync(Timeline& timeline, Network& network, Client& client, Server& server);
    ~Resync() override;

    // ---- Timeline_resync ----

    bool resynchronise(const std::vector<Event>& events) override;
    void host_frame_done() override;
    void started(bool host) override;
    void stopped() override;
    void client_timestamp(int sender, int host_timestamp, int offset, Timestamp timestamp) override;
    void server_timestamps(int newest_host_timestamp, int guest_timestamp,
                           std::vector<Timestamp> timestamps) override;
    void concurrent_access(int sender, const Array& access_id, int host_timestamp, int offset) override;
    void access_solved(const Array& access_id, bool granted) override;

    // ---- What guests may push ----

    // Host: besides the control events of its own pimlet, a guest may push this method with force,
    // when the check agrees.
    void allow_guest_event(std::string method, Guest_event_check check);
    // Host: the events of a guest's timestamp that it may push, the directions normalised. Each one
    // dropped is logged.
    std::vector<Event> guest_events(int sender, int pimlet_id, const std::vector<Event>& events) const;

    // ---- Contested access ----

    // Asks for the resource; the decision comes through concurrent_access_solved.
    void push_concurrent_access(const Array& access_id) { access_.push(access_id); }
    // Waits for at least one decision notice, then returns this machine's decision on the resource.
    Task<bool> concurrent_access_granted(Array access_id) { return access_.granted(std::move(access_id)); }
    // Host: the winner's use of the resource has reached the game; see Concurrent_access::confirm.
    void confirm_concurrent_access(const Array& access_id) { access_.confirm(access_id); }
    Concurrent_access& access() { return access_; }
    Signal<>& concurrent_access_solved() { return access_.concurrent_access_solved; }

    // ---- State, for the curious ----

    // Host: the host time up to which each machine that reports has reported: the host and the game's
    // players on other machines, no one else.
    const std::map<int, int64_t>& validated_times() const { return validated_; }
    // Host: the smallest of them, none counted further back than MAX_VALIDATED_LAG_MS; the largest
    // time when none reports.
    int64_t earliest_validated_time() const;
    size_t waiting_messages() const { return messages_.size(); }
    // Guest: an answer waits for the next active frame.
    bool has_answer() const { return answer_.has_value(); }

  private:
    struct Message {
        int peer = 0;
        int index = 0;   // the host timestamp it names
        int offset = 0;  // guest ms since it
        int guest_timestamp = 0;
        int pimlet_id = -1;  // the sender's, as it stood on arrival
        std::vector<Event> events;
        size_t event_bytes = 0;  // their serialised size
        int mapped = 0;
    };
    struct Placement {
        int64_t target = 0;  // the host time it is filed at
        int index = 0;
    };
    struct Answer {
        int newest_host_timestamp = 0;
        int guest_timestamp = 0;
        std::vector<Timestamp> timestamps;
    };
    struct Record {
        int peer = 0;
        int index = 0;
        int guest_timestamp = 0;
    };

    Placement placement(const Message& message) const;
    void file(Message message);
    bool merge_guest_messages();
    bool map_messages();
    void send_answers(const std::vector<Record>& records);
    std::optional<Variant> fitting_answer(std::vector<const Timestamp*>& list);
    bool replay_answer();
    void restore_host_values(const Timestamp& host, int object_id);
    void write_snapshots(Timestamp& into, const Set& objects);
    void peer_left(int peer);
    void clear();
    bool takes_part(int peer) const { return validated_.contains(peer); }

    Timeline& timeline_;
    Network& network_;
    Client& client_;
    Server& server_;
    std::map<std::string, Guest_event_check, std::less<>> guest_forced_events_;

    std::vector<Message> messages_;
    std::map<int, int64_t> validated_;
    std::map<int, int64_t> last_mapped_time_;  // per peer: its merges never go back in time
    std::set<int> trimmed_peers_;              // told once that their answers are cut short
    std::optional<Answer> answer_;
    Concurrent_access access_;
    // Bumped by every start and stop: a loop notices that an event ended the game under it.
    uint64_t session_ = 0;
};
