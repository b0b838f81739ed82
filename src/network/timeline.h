#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "network/timeline_link.h"
#include "network/timeline_object.h"
#include "network/timestamp.h"
#include "utils/containers/set.h"

class Character_body2d;
class Client;
class Clock;
class Config;
class Network;
class Physics_world;
class Resync;
class Server;
class Synced_object;
class Timeline;

// What keeps the host and the guests in step on top of the timeline core: it takes over step 6 of an
// active frame when a guest's timestamp (host) or a host answer (guest) waits, and is handed what the
// connection brings, already decoded. This default keeps nothing and logs what it drops.
class Timeline_resync {
  public:
    virtual ~Timeline_resync();

    // Step 6 of an active frame, given the frame's events: true when it took a waiting merge or answer,
    // which applies those events itself inside its rewind.
    virtual bool resynchronise(const std::vector<Event>& events);
    // Step 8 on the host, after the frame: its validated time and the contested accesses.
    virtual void host_frame_done();
    virtual void started(bool host);  // init_server or init_client
    virtual void stopped();

    virtual void client_timestamp(int sender, int host_timestamp, int offset, Timestamp timestamp);
    virtual void server_timestamps(int newest_host_timestamp, int guest_timestamp,
                                   std::vector<Timestamp> timestamps);
    virtual void concurrent_access(int sender, const Array& access_id, int host_timestamp, int offset);
    virtual void access_solved(const Array& access_id, bool granted);
};

// Keeps the machines of one game in step: a clock in whole ms that leaves out the paused time, an
// active frame every fourth physics tick with one Timestamp each (on the host with the snapshot of
// every synchronised object, taken before that frame's events), the events that players and game
// rules push, the interactions between objects, and the re-simulation of chosen objects from a past
// time up to the present in whole ticks with a partial last one.
//
// Its step runs first in every physics tick: the services are the first children of the root.
class Timeline : public Node, public Timeline_link {
  public:
    static constexpr int SYNC_EVERY_X_FRAMES = 4;
    static constexpr size_t NB_SNAPSHOTS_KEPT = 200;
    static constexpr bool SMOOTH_POSITIONS = true;  // pimlets smooth the positions that rewinds correct
    static constexpr bool DEBUG = false;            // a log line for every push, application and rewind

    Timeline(Config& config, Network& network, Client& client, Server& server);
    ~Timeline() override;

    // ms per physics tick.
    double rewind_delta() const { return rewind_delta_; }

    // ---- Clock ----

    int64_t current_time() const { return current_time_; }
    int64_t paused_time() const { return paused_time_; }
    // Rewinds move the clock to the times they replay, then back to the present.
    void set_current_time(int64_t time) { current_time_ = time; }
    // Physics ticks since the timeline started.
    int64_t frame_id() const { return frame_id_; }
    // The current tick comes right before an active frame: decisions taken now land in its timestamp.
    bool next_active_frame(int period = SYNC_EVERY_X_FRAMES) const;
    bool active_frame(int period = SYNC_EVERY_X_FRAMES) const;

    // ---- Phases ----

    bool is_syncing() const { return syncing_; }
    bool is_saving() const { return saving_; }
    bool is_restoring() const override { return restoring_; }
    bool is_rewinding() const override { return rewinding_; }
    bool is_applying_events() const override { return applying_events_; }
    std::optional<int64_t> timeline_clock() const override { return current_time_; }
    // Below 1 only for the partial last step of a re-simulation.
    double physics_delta_ratio() const { return physics_delta_ratio_; }

    // ---- Starting and stopping ----

    // The host, once the game may start: timestamp 0 holds every snapshot; the guests are told.
    void init_server();
    void init_client() override;
    // Forgets everything of the game and empties the network's registry.
    void stop() override;

    // ---- Events ----

    // Recorded for the next active frame when syncing and forced, or on the host, or for a pimlet that
    // a player on this machine drives; dropped silently otherwise. True when recorded.
    bool push_event(int object_id, std::string method, Variant argument = {}, bool force = false);
    const std::vector<Event>& pending_events() const { return pending_events_; }
    // Calls each event's method through its target's event table, in list order; a pimlet's events go
    // to its control. What names nothing is logged and skipped.
    void apply_events(const std::vector<Event>& events);

    // ---- Interactions ----

    void push_interaction(int a, int b);  // a pair of an object with itself means nothing
    void clear_interactions();
    const Set& interacting_objects() const { return interacting_objects_; }
    // What each pimlet rides and holds, then the pairs pushed, into the timestamp's lists.
    void save_interactions(Timestamp& timestamp);
    // After events were applied again at `timestamp`: adds to `unsynced` every object reachable, through
    // the timestamp's lists or the fresh ones, from an unsynced object or one whose links changed; the
    // timestamp then holds the fresh lists.
    void update_interactions(Timestamp& timestamp, Set& unsynced);
    void update_collisions_unsynced(const Set& unsynced);

    // ---- Timestamps ----

    // A dropped slot holds null; indices never shift.
    const std::vector<std::shared_ptr<Timestamp>>& timestamps() const { return timestamps_; }
    std::shared_ptr<Timestamp> timestamp(int index) const;  // null when dropped or out of range
    // A new timestamp at the current time with the snapshot of every object that has one.
    Timestamp get_snapshot(int id);
    // Restores every object with a snapshot in the timestamp, in ascending id (the pimlets first).
    void restore_snapshot(const Timestamp& timestamp);
    // The same, leaving out the objects of the set.
    void restore_snapshot_synced(const Timestamp& timestamp, const Set& unsynced);

    // ---- Re-simulation ----

    // Steps every object from the current clock on for `ms`: whole ticks, then one partial step at
    // physics_delta_ratio. The clock follows the whole ticks only.
    void rewind_for(double ms);
    // The same for the objects of the set, in the order they entered it.
    void rewind_unsynced_for(const Set& objects, double ms);
    // Around a whole rewind: remembers the present, and puts the clock back to it at the end.
    void begin_rewind();
    void end_rewind();
    // How every moving body moves: by the fraction of a tick that the current step stands for, its
    // velocity left as it was. True when it met something.
    bool move_and_slide(Character_body2d& body);

    // ---- What resynchronisation keeps here ----

    int server_id() const { return server_id_; }
    void set_server_id(int id) { server_id_ = id; }
    int64_t server_snapshot_time() const { return server_snapshot_time_; }
    void set_server_snapshot_time(int64_t time) { server_snapshot_time_ = time; }
    // The host's merges, the guest's replays and the contested accesses of this timeline.
    Resync& resync() { return *own_resync_; }
    // Kept across frames for everything the timeline compresses.
    Value_packer& packer() { return packer_; }
    // Another resynchronisation in its place; null puts back the timeline's own. Clear before it dies.
    void set_resync(Timeline_resync* resync);

    // ---- Timeline_link: checked and decoded, then handed to the resynchronisation ----

    void push_client_events(int sender, int host_timestamp, int offset, const Array& timestamp) override;
    void add_concurrent_access(int sender, const Array& access_id, int host_timestamp, int offset) override;
    void push_server_snapshots(int newest_host_timestamp, int guest_timestamp,
                               const Array& timestamps) override;
    void solve_concurrent_access(const Array& access_id, bool granted) override;

    Signal<> rewind_started;
    Signal<> rewind_ended;
    Signal<> restore_ended;  // after every restore, inside rewinds too
    // Around the application of an active frame's events, outside rewinds.
    Signal<> events_application_started;
    Signal<> events_application_ended;

    void enter_tree() override;
    void exit_tree() override;
    void physics_process(double delta) override;

  private:
    // An object as the re-simulation steps it, taken once per call.
    struct Stepped {
        Synced_object* synced;
        Timeline_object* object;
        int id;
    };

    void active_frame_step();
    void keep_recent_timestamps();
    void apply_frame_events(Timestamp& newest);
    void send_to_host(const Timestamp& newest);
    void reset_game_state();
    void restore(const Timestamp& timestamp, const Set* unsynced);
    Stepped stepped(int id) const;
    void resimulate(const std::vector<Stepped>& objects, double ms);
    bool still_there(const Stepped& one) const;

    Network& network_;
    Client& client_;
    Server& server_;
    const Clock& clock_;
    const double rewind_delta_;

    int64_t current_time_ = 0;
    int64_t paused_time_ = 0;
    int64_t present_time_ = 0;  // the clock when the rewind began
    int64_t frame_id_ = 0;
    int server_id_ = 0;
    int64_t server_snapshot_time_ = 0;
    double physics_delta_ratio_ = 1;
    bool resimulating_ = false;
    std::vector<Physics_world*> refreshed_worlds_;  // in this re-simulation

    bool syncing_ = false;
    bool saving_ = false;
    bool restoring_ = false;
    bool rewinding_ = false;
    bool applying_events_ = false;
    // Bumped by every start and stop: loops notice that a handler ended the game under them.
    uint64_t session_ = 0;

    std::vector<std::shared_ptr<Timestamp>> timestamps_;
    std::vector<Event> pending_events_;
    Set interacting_objects_;

    std::unique_ptr<Resync> own_resync_;
    Timeline_resync* resync_ = nullptr;
    Value_packer packer_;
};

// The Timeline service of the App that is stepping.
Timeline& timeline();
