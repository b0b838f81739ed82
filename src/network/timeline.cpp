/*
 * Runs the clock and the active frames of one game, and replays chosen objects over a past span.
 * Each active frame appends a Timestamp, gives it the events pushed since the last one, and lets
 * the current Timeline_resync apply them inside a rewind or else applies them here; a guest then
 * sends the result to the host. Code called along the way may stop or restart the game, so the
 * longer methods copy session_ on entry and leave once it differs. What the connection brings is
 * dropped unless a game is syncing, and timestamps are decoded before the resynchronisation sees
 * them.
 */
#include "network/timeline.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "app.h"
#include "engine/core/log_text.h"
#include "engine/physics/collision_object2d.h"
#include "engine/physics/physics_world.h"
#include "network/client.h"
#include "network/network.h"
#include "network/resync.h"
#include "network/server.h"
#include "network/synced_object.h"
#include "utils/config.h"
#include "utils/debug.h"

namespace {

// Saturates where a plain cast would change the value: 3,000,000,000 becomes 2,147,483,647.
int clamp_to_int(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Timeline_object* timeline_object(Synced_object* synced) {
    return synced ? dynamic_cast<Timeline_object*>(synced) : nullptr;
}

Timeline_pimlet* timeline_pimlet(Synced_object* synced) {
    return synced ? dynamic_cast<Timeline_pimlet*>(synced) : nullptr;
}

}  // namespace

// ---- Timeline_resync: the default keeps nothing ----

Timeline_resync::~Timeline_resync() = default;

// False leaves the frame's events to active_frame_step, which then applies them itself.
bool Timeline_resync::resynchronise(const std::vector<Event>&) {
    return false;
}

void Timeline_resync::host_frame_done() {}

void Timeline_resync::started(bool) {}

void Timeline_resync::stopped() {}

void Timeline_resync::client_timestamp(int sender, int host_timestamp, int, Timestamp) {
    // Every guest sends one per active frame: only worth a line when looking into the timeline.
    if constexpr (Timeline::DEBUG) {
        debug().print("No resynchronisation for the timestamp of peer ", sender, " at ", host_timestamp);
    }
}

void Timeline_resync::server_timestamps(int newest_host_timestamp, int, std::vector<Timestamp>) {
    if constexpr (Timeline::DEBUG) {
        debug().print("No resynchronisation for the host timestamps up to ", newest_host_timestamp);
    }
}

void Timeline_resync::concurrent_access(int sender, const Array& access_id, int, int) {
    debug().print("No arbitration for the access ", log_text(Variant(access_id).to_text()), " of peer ",
                  sender);
}

void Timeline_resync::access_solved(const Array& access_id, bool) {
    debug().print("No arbitration for the answer on access ", log_text(Variant(access_id).to_text()));
}

// ---- Timeline ----

Timeline::Timeline(Config& config, Network& network, Client& client, Server& server)
    : Node("Timeline"),
      network_(network),
      client_(client),
      server_(server),
      clock_(App::current().clock()),
      rewind_delta_(1000.0 / App::PHYSICS_TICKS_PER_SECOND) {
    current_time_ = static_cast<int64_t>(clock_.msec());
    // The clock leaves out the time spent paused.
    config.game_just_paused.connect(*this, [this] { paused_time_ -= static_cast<int64_t>(clock_.msec()); });
    // The two handlers together add the length of the pause: paused at 5000 and resumed at 8000
    // gives -5000 + 8000 = 3000. Between the two signals the total is only half computed.
    config.game_just_resumed.connect(*this, [this] { paused_time_ += static_cast<int64_t>(clock_.msec()); });
    own_resync_ = std::make_unique<Resync>(*this, network, client, server);
    resync_ = own_resync_.get();
}

Timeline::~Timeline() {
    end_life();
}

void Timeline::enter_tree() {
    network_.set_timeline_link(this);
}

void Timeline::exit_tree() {
    network_.set_timeline_link(nullptr);
}

// The pointer given is borrowed, not owned. Falling back to own_resync_ keeps resync_ non-null,
// which the callers rely on since none of them checks it.
void Timeline::set_resync(Timeline_resync* resync) {
    resync_ = resync ? resync : own_resync_.get();
}

// With a period of 4 this holds at frame 3, 7, 11 and so on. A period of zero or less gives false
// before the modulo could divide by zero.
bool Timeline::next_active_frame(int period) const {
    return period > 0 && (frame_id_ + 1) % period == 0;
}

bool Timeline::active_frame(int period) const {
    return period > 0 && frame_id_ % period == 0;
}

// ---- The physics tick ----

void Timeline::physics_process(double) {
    // The clock advances even when no game is syncing, so a timeline that starts later begins from
    // a current time.
    current_time_ = static_cast<int64_t>(clock_.msec()) - paused_time_;
    if (!syncing_) return;
    ++frame_id_;
    if (frame_id_ % SYNC_EVERY_X_FRAMES != 0) return;
    active_frame_step();
}

void Timeline::active_frame_step() {
    // The registry and the resynchronisation run code that can end the game, after which the
    // members describe another session or none. The copy lets each check below notice it.
    const uint64_t session = session_;
    const bool host = network_.is_server();
    // Read before the push, so it equals the slot the timestamp will take. On the host slot 0 was
    // filled by init_server, so the first active frame gets 1.
    const int index = static_cast<int>(timestamps_.size());
    std::shared_ptr<Timestamp> newest;
    if (host) {
        // Before this frame's events: what a guest's events are merged onto.
        saving_ = true;
        newest = std::make_shared<Timestamp>(get_snapshot(index));
        saving_ = false;
    } else {
        // A guest's timestamp takes no snapshots at this point; it is created for the events that
        // it will send.
        newest = std::make_shared<Timestamp>(index, current_time_, network_.object_slots());
    }
    if (session != session_) return;
    timestamps_.push_back(newest);
    keep_recent_timestamps();
    // Copied rather than moved, so pending_events() still shows the list while the events are
    // applied. The local shared_ptr keeps the timestamp alive even if a handler clears
    // timestamps_.
    newest->events = pending_events_;

    if (!resync_->resynchronise(newest->events)) apply_frame_events(*newest);
    // After a stop or restart the pending list belongs to the new session and must not be cleared
    // from here.
    if (session != session_) return;
    pending_events_.clear();

    if (host) {
        resync_->host_frame_done();
    } else {
        send_to_host(*newest);
    }
    if (debug().LOG_RAM) debug().log_ram();
}

// Relies on being called after every push, as it frees a single slot: at size 200 slot 0 goes, at
// 201 slot 1, so the 199 newest stay filled. The slot is emptied, not erased, because a
// timestamp's index is its position.
void Timeline::keep_recent_timestamps() {
    if (timestamps_.size() >= NB_SNAPSHOTS_KEPT) timestamps_[timestamps_.size() - NB_SNAPSHOTS_KEPT].reset();
}

// The pairs are cleared first, so those saved at the end come from this frame's events, the
// handlers of the two signals, and what pimlets ride or hold by then.
void Timeline::apply_frame_events(Timestamp& newest) {
    const uint64_t session = session_;
    clear_interactions();
    applying_events_ = true;
    events_application_started.emit();
    if (session != session_) return;
    apply_events(newest.events);
    if (session != session_) return;
    // apply_events puts back the value it found, which is true here, so the phase has to be closed
    // by hand before listeners of the end signal run.
    applying_events_ = false;
    events_application_ended.emit();
    if (session != session_) return;
    if (network_.is_server()) save_interactions(newest);
}

void Timeline::send_to_host(const Timestamp& newest) {
    // The offset is how far this clock has moved past the last host snapshot time: 12,340 against
    // 12,300 sends 40. A failed send is only logged, and the timestamp stays in the local history.
    const Status sent = server_.sync_client_events(
        server_id_, clamp_to_int(current_time_ - server_snapshot_time_), newest.compressed(packer_));
    if (!sent.ok()) debug().print("Could not send ", newest.to_text(), " to the host: ", sent.message);
}

// ---- Starting and stopping ----

void Timeline::reset_game_state() {
    // The new number is what makes loops already on the call stack give up: one that copied 3 now
    // reads 4. The clock and the paused time are left alone, since they run on from one game to
    // the next.
    ++session_;
    server_id_ = 0;
    frame_id_ = 0;
    server_snapshot_time_ = 0;
    physics_delta_ratio_ = 1;
    syncing_ = saving_ = restoring_ = rewinding_ = applying_events_ = false;
    timestamps_.clear();
    pending_events_.clear();
    interacting_objects_.clear();
}

void Timeline::init_server() {
    reset_game_state();
    syncing_ = true;
    // Taken before any guest is told to start, so the host already has its starting state when
    // their events arrive.
    timestamps_.push_back(std::make_shared<Timestamp>(get_snapshot(0)));
    resync_->started(true);
    // Only the game's players: a newcomer who joined while they loaded has no part in it.
    if (network_.is_offline()) return;
    for (int peer : server_.game_peers()) {
        if (network_.is_self(peer)) continue;
        const Status told = client_.init_timeline(peer);
        // One unreachable peer is logged and the loop goes on, so it does not keep the others from
        // starting.
        if (!told.ok()) debug().print("Could not start the timeline of peer ", peer, ": ", told.message);
    }
}

void Timeline::init_client() {
    reset_game_state();
    syncing_ = true;
    resync_->started(false);
}

void Timeline::stop() {
    // The session changes before the registry is emptied, so an interrupted loop that checks it
    // leaves without looking up objects that are gone.
    reset_game_state();
    resync_->stopped();
    network_.clear_objects();
}

// ---- Events ----

bool Timeline::push_event(int object_id, std::string method, Variant argument, bool force) {
    if (!syncing_) return false;
    // A guest speaks only for its own player; the host decides for everyone.
    bool allowed = force || network_.is_server();
    if (!allowed) {
        // An id that is not registered, or that names something other than a pimlet, yields null
        // here and the push is refused.
        const Timeline_pimlet* pimlet = timeline_pimlet(network_.object(object_id));
        allowed = pimlet && pimlet->is_player();
    }
    if (!allowed) return false;
    if constexpr (DEBUG) debug().print("Push event ", method, " of object ", object_id, ": ", argument);
    pending_events_.push_back({object_id, std::move(method), std::move(argument)});
    return true;
}

void Timeline::apply_events(const std::vector<Event>& events) {
    // A copy: a method may push, or end the game and free the list given.
    const std::vector<Event> list = events;
    const uint64_t session = session_;
    // Remembered because calls nest: within apply_frame_events the flag must stay true afterwards,
    // while a call from elsewhere returns it to false.
    const bool was_applying = applying_events_;
    applying_events_ = true;
    for (const Event& event : list) {
        if (session != session_) return;
        Synced_object* synced = network_.object(event.object_id);
        if (!synced) {
            debug().print("Ignored event ", log_text(event.method), " of object ", event.object_id,
                          ", which is not registered");
            continue;
        }
        Event_target* target = nullptr;
        // A pimlet is never the target itself, even if its class also takes events. With a null
        // control the event is logged and skipped below.
        if (Timeline_pimlet* pimlet = timeline_pimlet(synced)) {
            target = pimlet->event_control();
        } else {
            target = dynamic_cast<Event_target*>(synced);
        }
        if (!target) {
            debug().print("Ignored event ", log_text(event.method), " of ", synced->full_id(),
                          ", which takes no events");
            continue;
        }
        // Event names can come from another machine, so only a method listed in this table can be
        // run.
        const Event_table& table = target->event_methods();
        const auto found = table.find(event.method);
        if (found == table.end()) {
            debug().print("Ignored event ", log_text(event.method), " of ", synced->full_id(),
                          ", which does not list it");
            continue;
        }
        if constexpr (DEBUG) debug().print("Apply event ", log_text(event.method), " of ", synced->full_id());
        // A copy, because the method may destroy its target or the table while it is still
        // running.
        const Event_method run = found->second;
        run(*target, event.argument);
    }
    // If the session changed, the reset already cleared the flag, and writing the old value back
    // would leak a finished phase into the next game.
    if (session == session_) applying_events_ = was_applying;
}

// ---- Interactions ----

void Timeline::push_interaction(int a, int b) {
    if (a == b) return;
    // Sorting the ends makes 7,3 and 3,7 the same member [3, 7], so the set holds each pair once.
    interacting_objects_.insert(Array{std::min(a, b), std::max(a, b)});
}

void Timeline::clear_interactions() {
    interacting_objects_.clear();
}

// Adds to interacting_objects_ as well as reading it, so pairs build up over calls until
// clear_interactions. It also appends to the timestamp's lists, so a timestamp that already has
// its links would get them twice.
void Timeline::save_interactions(Timestamp& timestamp) {
    const size_t slots = network_.object_slots();
    for (size_t i = 0; i < slots; ++i) {
        const Timeline_pimlet* pimlet = timeline_pimlet(network_.object(static_cast<int>(i)));
        if (!pimlet) continue;
        if (const int ridden = pimlet->ridden_object_id(); ridden >= 0)
            push_interaction(static_cast<int>(i), ridden);
        if (const int held = pimlet->held_object_id(); held >= 0) push_interaction(static_cast<int>(i), held);
    }
    if (timestamp.interactions.size() < slots) timestamp.interactions.resize(slots);
    for (const Variant& pair : interacting_objects_) {
        const Array& ends = pair.as_array();
        const int64_t a = ends[0].as_int(), b = ends[1].as_int();
        // Pushed ids are not checked when they enter the set; one outside the registry would index
        // past the lists.
        if (a < 0 || b < 0 || static_cast<size_t>(a) >= slots || static_cast<size_t>(b) >= slots) continue;
        // Each link is written at both ends, so the walk in update_interactions can cross it from
        // either side.
        timestamp.interactions[static_cast<size_t>(a)].push_back(static_cast<int>(b));
        timestamp.interactions[static_cast<size_t>(b)].push_back(static_cast<int>(a));
    }
}

// A flood fill over two graphs at once, the old links and the fresh ones. Starting from unsynced
// {2}, an old link 2-5 and a fresh link 5-9 give {2, 5, 9}: whatever touched a corrected object in
// either version has to be replayed with it.
void Timeline::update_interactions(Timestamp& timestamp, Set& unsynced) {
    std::vector<int> stack;
    for (const Variant& member : unsynced)
        stack.push_back(static_cast<int>(member.as_int(-1)));
    std::unordered_set<int> visited;

    const size_t slots = network_.object_slots();
    Timestamp fresh(0, 0, slots);
    save_interactions(fresh);

    for (size_t i = 0; i < slots; ++i) {
        const int id = static_cast<int>(i);
        if (unsynced.has(Variant(id))) continue;
        // A changed list means the object met or left something in the corrected version, so it
        // becomes a starting point too.
        if (timestamp.interactions_of(id) != fresh.interactions_of(id)) stack.push_back(id);
    }
    while (!stack.empty()) {
        const int id = stack.back();
        stack.pop_back();
        // Links run both ways, so without this the walk would bounce between two objects forever.
        // The unsynced set cannot do this job, because its first members are in it before they
        // have been visited.
        if (!visited.insert(id).second) continue;
        unsynced.insert(Variant(id));
        for (int other : timestamp.interactions_of(id))
            stack.push_back(other);
        for (int other : fresh.interactions_of(id))
            stack.push_back(other);
    }
    // Only now, since the walk above still needed the old lists.
    timestamp.interactions = std::move(fresh.interactions);
}

void Timeline::update_collisions_unsynced(const Set& unsynced) {
    // The loop runs over an array taken from the set, so it is not disturbed if the caller's set
    // changes during get_collisions.
    const Array members = unsynced.to_array();
    for (const Variant& member : members) {
        if (Timeline_pimlet* pimlet = timeline_pimlet(network_.object(static_cast<int>(member.as_int(-1)))))
            pimlet->get_collisions();
    }
}

// ---- Timestamps ----

std::shared_ptr<Timestamp> Timeline::timestamp(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= timestamps_.size()) return nullptr;
    return timestamps_[static_cast<size_t>(index)];
}

Timestamp Timeline::get_snapshot(int id) {
    const size_t slots = network_.object_slots();
    Timestamp taken(id, current_time_, slots);
    for (size_t i = 0; i < slots; ++i) {
        Timeline_object* object = timeline_object(network_.object(static_cast<int>(i)));
        if (!object) continue;
        // An empty array means there is nothing to save, so no entry is made for that id.
        if (Array values = object->save_snapshot(); !values.empty())
            taken.insert_snapshot(static_cast<int>(i), std::move(values));
    }
    return taken;
}

void Timeline::restore_snapshot(const Timestamp& timestamp) {
    restore(timestamp, nullptr);
}

void Timeline::restore_snapshot_synced(const Timestamp& timestamp, const Set& unsynced) {
    restore(timestamp, &unsynced);
}

void Timeline::restore(const Timestamp& timestamp, const Set* unsynced) {
    const uint64_t session = session_;
    const bool was_restoring = restoring_;
    restoring_ = true;
    // Ascending ids put the pimlets back before what they ride or hold.
    const size_t count = timestamp.snapshot.size();
    for (size_t i = 0; i < count && session == session_; ++i) {
        const int id = static_cast<int>(i);
        // Left where they are, because the caller re-simulates these objects instead of putting
        // them back.
        if (unsynced && unsynced->has(Variant(id))) continue;
        const Array* values = timestamp.snapshot_of(id);
        if (!values) continue;
        if (Timeline_object* object = timeline_object(network_.object(id))) object->restore_snapshot(*values);
    }
    // No signal in this case: the reset has already cleared the flag, and listeners would take the
    // restore for a complete one.
    if (session != session_) return;
    restoring_ = was_restoring;
    restore_ended.emit();
}

// ---- Re-simulation ----

Timeline::Stepped Timeline::stepped(int id) const {
    Synced_object* synced = network_.object(id);
    Timeline_object* object = timeline_object(synced);
    if (!object) return {nullptr, nullptr, id};
    return {synced, object, id};
}

// Stepping one object can remove another from the registry. The stored pointer is therefore
// compared with what the id names now, and used only if they match.
bool Timeline::still_there(const Stepped& one) const {
    return one.object && network_.object(one.id) == one.synced;
}

void Timeline::rewind_for(double ms) {
    std::vector<Stepped> objects;
    const size_t slots = network_.object_slots();
    objects.reserve(slots);
    for (size_t i = 0; i < slots; ++i) {
        Stepped one = stepped(static_cast<int>(i));
        if (one.object) objects.push_back(one);
    }
    resimulate(objects, ms);
}

void Timeline::rewind_unsynced_for(const Set& unsynced, double ms) {
    std::vector<Stepped> objects;
    objects.reserve(unsynced.size());
    for (const Variant& member : unsynced) {
        Stepped one = stepped(static_cast<int>(member.as_int(-1)));
        if (one.object) objects.push_back(one);
    }
    resimulate(objects, ms);
}

void Timeline::resimulate(const std::vector<Stepped>& objects, double ms) {
    // Nothing older than the history kept can be replayed; a longer span is a fault upstream.
    const double longest = static_cast<double>(NB_SNAPSHOTS_KEPT * SYNC_EVERY_X_FRAMES) * rewind_delta_;
    // A negative or NaN span counts as zero, since neither compares greater than 0.
    double remaining = ms > 0 ? ms : 0;
    if (remaining > longest) {
        debug().print("Rewind of ", ms, " ms cut to ", longest);
        remaining = longest;
    }
    if constexpr (DEBUG) debug().print("Rewind for ", remaining, " ms from ", current_time_);
    const uint64_t session = session_;
    const auto step = [&](double step_ms) {
        const double seconds = step_ms / 1000;
        for (const Stepped& one : objects) {
            // Checked before each object, as any of them may end the game during its step.
            if (session != session_) return;
            if (still_there(one)) one.object->rewind_process(seconds);
        }
    };
    // Restores and applied events put bodies back without moving them: each world reads where they
    // stand before the first move it makes here.
    refreshed_worlds_.clear();
    resimulating_ = true;
    // Clears the flag on every way out, including the early return when the game ends; left set,
    // it would make ordinary moves refresh their worlds too.
    struct Done {
        bool& resimulating;
        ~Done() { resimulating = false; }
    } done{resimulating_};
    // Kept as a double so that rounding does not add up. With ticks of 16.667 ms from 1000, the
    // clock reads 1017, 1033, 1050; adding to the rounded value each time would give 1017, 1034,
    // 1051.
    double clock = static_cast<double>(current_time_);
    // Strictly greater, so a span of exactly one tick runs as the last step with a ratio of 1.
    // With ticks of 16.667 ms, 40 ms makes two whole steps and leaves 6.667 ms, a ratio of 0.4.
    while (remaining > rewind_delta_) {
        step(rewind_delta_);
        if (session != session_) return;
        clock += rewind_delta_;
        // Set after the step, so objects read the time at which their tick begins.
        current_time_ = round_half_away(clock);
        remaining -= rewind_delta_;
    }
    // The last step stands for a fraction of a tick, and the clock stays where the whole ticks left it.
    physics_delta_ratio_ = remaining / rewind_delta_;
    // Runs even when nothing remains: objects then get a step of 0 seconds, and move_and_slide
    // returns before moving any body.
    step(remaining);
    physics_delta_ratio_ = 1;
}

void Timeline::begin_rewind() {
    // A second begin inside a rewind is ignored; otherwise a replayed time would overwrite the
    // present to return to.
    if (rewinding_) return;
    present_time_ = current_time_;
    rewinding_ = true;
    rewind_started.emit();
}

void Timeline::end_rewind() {
    // Also covers a game stopped during the rewind: the reset cleared the flag, so the old present
    // is not put back.
    if (!rewinding_) return;
    current_time_ = present_time_;
    rewinding_ = false;
    rewind_ended.emit();
}

bool Timeline::move_and_slide(Character_body2d& body) {
    if (physics_delta_ratio_ == 0) return false;
    Physics_world* world = body.world();
    // Only a re-simulation needs this, and once per world is enough: refreshed_worlds_ is emptied
    // at its start and lists the worlds already done.
    if (resimulating_ && world &&
        std::find(refreshed_worlds_.begin(), refreshed_worlds_.end(), world) == refreshed_worlds_.end()) {
        refreshed_worlds_.push_back(world);
        world->refresh_movers();
    }
    const Vector2 velocity = body.velocity;
    // The body still moves for a whole tick, so the fraction goes into its velocity: at a ratio of
    // 0.4, a speed of 300 is moved as 120.
    body.velocity = velocity * physics_delta_ratio_;
    const bool met = body.move_and_slide(rewind_delta_ / 1000);
    // Overwrites whatever the move did to the velocity, so a caller that wants to react to a hit
    // must use the returned flag.
    body.velocity = velocity;
    return met;
}

// ---- Timeline_link ----

void Timeline::push_client_events(int sender, int host_timestamp, int offset, const Array& sent) {
    if (!syncing_) return;
    Result<Timestamp> decoded = Timestamp::from_sent_form(sent, network_.object_slots());
    // A timestamp that does not decode is dropped whole, so none of its events reach the
    // resynchronisation.
    if (!decoded.ok()) {
        debug().print("Ignored a timestamp of peer ", sender, ": ", decoded.message());
        return;
    }
    resync_->client_timestamp(sender, host_timestamp, offset, decoded.take());
}

void Timeline::add_concurrent_access(int sender, const Array& access_id, int host_timestamp, int offset) {
    if (!syncing_) return;
    resync_->concurrent_access(sender, access_id, host_timestamp, offset);
}

void Timeline::push_server_snapshots(int newest_host_timestamp, int guest_timestamp, const Array& sent) {
    if (!syncing_) return;
    std::vector<Timestamp> decoded;
    decoded.reserve(sent.size());
    for (const Variant& one : sent) {
        Result<Timestamp> timestamp = Timestamp::from_sent_form(one, network_.object_slots());
        if (!timestamp.ok()) {
            debug().print("Ignored the host timestamps up to ", newest_host_timestamp, ": ",
                          timestamp.message());
            // One bad entry rejects the entire batch, so the resynchronisation never receives a
            // list with a gap in it.
            return;
        }
        decoded.push_back(timestamp.take());
    }
    resync_->server_timestamps(newest_host_timestamp, guest_timestamp, std::move(decoded));
}

void Timeline::solve_concurrent_access(const Array& access_id, bool granted) {
    // An answer that arrives after the game stopped has no access left to settle.
    if (!syncing_) return;
    resync_->access_solved(access_id, granted);
}
