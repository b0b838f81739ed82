/*
 * Provides a small playground that each machine of a test builds alike, so that their states can
 * be compared. Play_field creates and registers the objects, which find one another by id through
 * the shared Play_world. Control events change a mover's inputs, its walk turns them into motion,
 * and a toy follows its holder. The zone changes through events pushed by the host, and the card
 * through a claim, an awaited decision and a pick event. Snapshots feed both the timeline's
 * restores and Play_field::state(), whose results same_state compares.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/physics/collision_object2d.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "network/control_events.h"
#include "network/net_harness.h"
#include "network/network.h"
#include "network/resync.h"
#include "network/synced_object.h"
#include "network/timeline.h"
#include "network/timeline_object.h"

// Objects that behave like the game's, for the resynchronisation tests: movers that players drive
// through control events, a toy a mover carries, a zone whose points a host rule gives, and a card
// that machines contest.

class Play_mover;

// The inputs of a mover, changed by the control events only when the value differs.
class Play_control : public Event_target {
  public:
    bool action1 = false, action2 = false, sprint = false;
    Vector2 walking_direction, action_direction;
    // Play_mover sets this to its interact(). It is not part of save().
    std::function<void()> action1_started;

    const Event_table& event_methods() const override {
        // Built once, on the first call, and shared by all controls. The strings are the names by
        // which events reach these methods.
        static const Event_table table = {
            event_method("start_action1", &Play_control::start_action1),
            event_method("stop_action1", &Play_control::stop_action1),
            event_method("start_action2", &Play_control::start_action2),
            event_method("stop_action2", &Play_control::stop_action2),
            event_method("start_sprint", &Play_control::start_sprint),
            event_method("stop_sprint", &Play_control::stop_sprint),
            event_method("set_walking_direction", &Play_control::set_walking_direction),
            event_method("set_action_direction", &Play_control::set_action_direction),
        };
        return table;
    }
    void start_action1(const Variant&) {
        // A repeated start must not run the callback again: interact() toggles, so a second call
        // would drop the toy just picked up.
        if (action1) return;
        if (action1_started) action1_started();
        action1 = true;
    }
    void stop_action1(const Variant&) { action1 = false; }
    void start_action2(const Variant&) { action2 = true; }
    void stop_action2(const Variant&) { action2 = false; }
    void start_sprint(const Variant&) { sprint = true; }
    void stop_sprint(const Variant&) { sprint = false; }
    void set_walking_direction(const Variant& value) { walking_direction = value.as_vector2(); }
    void set_action_direction(const Variant& value) { action_direction = value.as_vector2(); }

    // The order here is the one restore() reads by position, so change both together.
    Array save() const { return {action1, action2, sprint, walking_direction, action_direction}; }
    void restore(const Array& values) {
        // Sets the flag directly instead of through start_action1, so restoring a snapshot does
        // not trigger an interaction.
        action1 = values.at(0).as_bool();
        action2 = values.at(1).as_bool();
        sprint = values.at(2).as_bool();
        walking_direction = values.at(3).as_vector2();
        action_direction = values.at(4).as_vector2();
    }
};

// Shared by the objects of one machine, so that they can find one another by id.
struct Play_world {
    std::vector<Synced_object*> objects;  // by id, Network at 0 left null
    template <class T>
    T* get(int id) const {
        // Gives null for -1, which stands for no object, for an id past the end, for the empty
        // slot 0, and through the cast for an object of another type. Callers can thus pass `held`
        // or `holder` unchecked.
        if (id < 0 || static_cast<size_t>(id) >= objects.size()) return nullptr;
        return dynamic_cast<T*>(objects[static_cast<size_t>(id)]);
    }
};

class Play_toy : public Node, public Synced_object, public Timeline_object {
  public:
    Play_toy(Play_world& world, Vector2 at) : Node("Toy"), position(at), world_(world) {}
    std::string full_id() const override { return "Play_toy[" + std::to_string(id) + "]"; }
    Array save_snapshot() override { return {position, holder}; }
    void restore_snapshot(const Array& values) override {
        position = values.at(0).as_vector2();
        holder = static_cast<int>(values.at(1).as_int(-1));
    }
    // Replayed and live frames share one rule, so that a replay puts the toy where the live run
    // did.
    void rewind_process(double) override { follow(); }
    void physics_process(double) override { follow(); }
    void follow();

    Vector2 position;
    // Id of the carrying mover, -1 when free. It mirrors Play_mover::held, and interact() changes
    // the two together.
    int holder = -1;

  private:
    Play_world& world_;
};

// A pimlet as the timeline sees one: driven by its control, it walks and carries a toy.
class Play_mover : public Character_body2d,
                   public Synced_object,
                   public Timeline_object,
                   public Timeline_pimlet {
  public:
    static constexpr double SPEED = 300;
    static constexpr double REACH = 40;

    Play_mover(Play_world& world, Vector2 at, bool nplayer)
        : Character_body2d("Mover"), player(nplayer), world_(world) {
        position = at;
        // The callback captures this, so it is valid for this object at this address and would not
        // survive a copy or a move.
        control.action1_started = [this] { interact(); };
    }
    std::string full_id() const override { return "Play_mover[" + std::to_string(id) + "]"; }

    // Velocity is left out because walk() works it out anew from the saved inputs in every frame.
    Array save_snapshot() override { return {position, control.save(), held}; }
    void restore_snapshot(const Array& values) override {
        position = values.at(0).as_vector2();
        control.restore(values.at(1).as_array());
        held = static_cast<int>(values.at(2).as_int(-1));
    }
    void rewind_process(double) override { walk(); }
    void physics_process(double) override { walk(); }
    void walk() {
        // A walking direction of (1, 0) gives a speed of 300, or 450 when sprinting. The direction
        // is not normalised here, so a longer one moves faster.
        velocity = control.walking_direction * (SPEED * (control.sprint ? 1.5 : 1.0));
        timeline().move_and_slide(*this);
    }
    // Picks the free toy within reach, or drops the one it holds.
    void interact() {
        // With `held` at -1 this finds nothing and goes on to the picking part. A drop pushes no
        // interaction; a pick does.
        if (Play_toy* toy = world_.get<Play_toy>(held)) {
            toy->holder = -1;
            held = -1;
            return;
        }
        // Takes the first match in id order, not the nearest. A toy exactly REACH away still
        // counts, since only a greater distance is rejected.
        for (Synced_object* object : world_.objects) {
            auto* toy = dynamic_cast<Play_toy*>(object);
            if (!toy || toy->holder >= 0 || (toy->position - position).length() > REACH) continue;
            // Both sides of the link are set in one go; if they differed, the toy would follow a
            // mover that cannot drop it.
            toy->holder = id;
            held = toy->id;
            timeline().push_interaction(id, toy->id);
            return;
        }
    }

    Event_target* event_control() override { return &control; }
    int ridden_object_id() const override { return -1; }
    int held_object_id() const override { return held; }
    void get_collisions() override {}
    bool is_player() const override { return player; }

    Play_control control;
    int held = -1;
    // True for the one mover that this machine plays; Play_field::build passes i == self.
    bool player;

  private:
    Play_world& world_;
};

// Defined down here because it needs the whole of Play_mover. With a carrier at (100, 0) the toy
// sits at (100, -10); with none it stays where it is.
inline void Play_toy::follow() {
    if (const Play_mover* carrier = world_.get<Play_mover>(holder))
        position = carrier->position + Vector2{0, -10};
}

// A host rule: a mover that walks into the zone earns a point, once per visit. The guests learn it
// from the host's events and snapshots only.
class Play_zone : public Node, public Synced_object, public Timeline_object {
  public:
    Play_zone(Play_world& world, Rect2 area) : Node("Zone"), area_(area), world_(world) {}
    std::string full_id() const override { return "Play_zone[" + std::to_string(id) + "]"; }
    // Points and visitors go together: restoring one without the other would make a replayed enter
    // count twice or not at all.
    Array save_snapshot() override { return {points, inside}; }
    void restore_snapshot(const Array& values) override {
        points = values.at(0).as_int();
        inside = values.at(1).as_array();
    }
    const Event_table& event_methods() const override {
        static const Event_table table = {event_method("enter", &Play_zone::enter),
                                          event_method("leave", &Play_zone::leave)};
        return table;
    }
    void enter(const Variant& mover) {
        // A second enter for a mover already inside changes nothing, which keeps it to one point
        // per visit.
        if (std::find(inside.begin(), inside.end(), mover) != inside.end()) return;
        inside.push_back(mover);
        ++points;
    }
    // Does nothing for a mover that is not inside. Once it is removed, its next enter earns a
    // point again.
    void leave(const Variant& mover) { std::erase(inside, mover); }
    void physics_process(double) override {
        Timeline& line = timeline();
        // Guests stop here, so that just one machine judges the rule and their own predicted
        // positions cannot give points.
        if (!line.is_syncing() || !network().is_server() || !line.next_active_frame()) return;
        for (Synced_object* object : world_.objects) {
            const auto* mover = dynamic_cast<Play_mover*>(object);
            if (!mover) continue;
            const bool in = area_.has_point(mover->position);
            // The ids in `inside` are Variants, since they come from event arguments, hence the
            // wrapping for the comparison.
            const bool marked = std::find(inside.begin(), inside.end(), Variant(mover->id)) != inside.end();
            // Nothing is marked here: `points` and `inside` change when the event runs enter or
            // leave, so that a replay of the events repeats the change.
            if (in && !marked) line.push_event(id, "enter", mover->id);
            if (!in && marked) line.push_event(id, "leave", mover->id);
        }
    }

    int64_t points = 0;
    Array inside;

  private:
    Rect2 area_;
    Play_world& world_;
};

// A contested resource: the machine whose player reaches it first, by the timeline clock, picks it.
class Play_card : public Node, public Synced_object, public Timeline_object {
  public:
    static constexpr double REACH = 30;

    Play_card(Play_world& world, Vector2 at, int index)
        : Node("Card"), position(at), index_(index), world_(world) {}
    std::string full_id() const override { return "Play_card[" + std::to_string(id) + "]"; }
    // Built from the card's index and not its object id; the index has to be the same on all
    // machines for their claims to meet.
    Array access_id() const { return {"card", index_}; }
    // `claimed` and `granted` stay out because they belong to this machine alone. A restore leaves
    // them as they are, so a rewind does not lead to a second claim.
    Array save_snapshot() override { return {taken_by}; }
    void restore_snapshot(const Array& values) override {
        taken_by = static_cast<int>(values.at(0).as_int());
    }
    const Event_table& event_methods() const override {
        static const Event_table table = {event_method("pick", &Play_card::pick)};
        return table;
    }
    void pick(const Variant& peer) {
        // The first pick stays; a later one does not change the owner.
        if (taken_by < 0) taken_by = static_cast<int>(peer.as_int());
        // Once confirmed, the win outlasts the winner's departure; an unconfirmed one would be
        // released.
        if (network().is_server()) timeline().resync().confirm_concurrent_access(access_id());
    }
    // Checked by the host before a guest's pick reaches its timeline.
    static bool guest_may_pick(Play_world& world, int sender, const Event& event) {
        // The object must be a card and the argument the sender's own number: peer 2 may send 2
        // but not 3. The type is checked before the value is read.
        return world.get<Play_card>(event.object_id) && event.argument.is_int() &&
               event.argument.as_int() == sender;
    }

    void physics_process(double) override {
        Timeline& line = timeline();
        // `claimed` keeps later frames from filing again while the answer is awaited, and the
        // rewinding check keeps replayed frames from filing at all.
        if (claimed || taken_by >= 0 || !line.is_syncing() || line.is_rewinding()) return;
        const auto* own = dynamic_cast<Play_mover*>(network().its_pimlet());
        if (!own || (own->position - position).length() > REACH) return;
        // Set before the task starts and not reset afterwards, so a machine claims a card once,
        // even if it is refused.
        claimed = true;
        start_task(claim());
    }
    Task<> claim() {
        Resync& resync = timeline().resync();
        resync.push_concurrent_access(access_id());
        // Waiting after the push misses nothing even when the claim is refused at once, because
        // that answer is deferred past the call.
        granted = co_await resync.concurrent_access_granted(access_id());
        // Only the winner pushes the pick. The loser learns of the new owner through that event or
        // a snapshot, and keeps `granted` at false.
        if (*granted) timeline().push_event(id, "pick", network().its_id(), true);
    }

    Vector2 position;
    int taken_by = -1;
    bool claimed = false;
    std::optional<bool> granted;

  private:
    int index_;
    Play_world& world_;
};

// A large state that only the host's snapshots carry, for answers that outgrow their limits.
class Play_blob : public Node, public Synced_object, public Timeline_object {
  public:
    explicit Play_blob(size_t bytes) : Node("Blob"), data(bytes) {}
    std::string full_id() const override { return "Play_blob[" + std::to_string(id) + "]"; }
    Array save_snapshot() override { return {data}; }
    void restore_snapshot(const Array& values) override { data = values.at(0).as_byte_array(); }

    Byte_array data;
};

// The playground of one machine, registered in the same order everywhere: a mover per peer, a toy,
// the zone, the card, and a blob of `blob_bytes` when that is set.
struct Play_field {
    Play_world world;
    std::vector<Play_mover*> movers;
    Play_toy* toy = nullptr;
    Play_zone* zone = nullptr;
    Play_card* card = nullptr;
    // Has to be set before build(); at 0 no blob is made.
    size_t blob_bytes = 0;
    Play_blob* blob = nullptr;

    // Machine `self` of `peers` machines, where machine i plays peer i + 1.
    void build(App& app, size_t peers, size_t self) {
        network().init_objects();
        // Slot 0 stands for the network object, so that the position in the list equals the id.
        // With two peers, the movers are 1 and 2, the toy 3, the zone 4, the card 5 and the blob
        // 6.
        world.objects.assign(1, nullptr);
        Node& root = app.tree().root();
        // Registering and appending must stay paired and in order, or ids would no longer match
        // positions in the list.
        const auto add = [&](auto& object) {
            network().register_object(object);
            world.objects.push_back(&object);
        };
        for (size_t i = 0; i < peers; ++i) {
            auto& mover =
                root.emplace_child<Play_mover>(world, Vector2{100.0 * static_cast<double>(i), 0}, i == self);
            add(mover);
            movers.push_back(&mover);
        }
        toy = &root.emplace_child<Play_toy>(world, Vector2{0, 100});
        add(*toy);
        zone = &root.emplace_child<Play_zone>(world, Rect2{{300, 200}, {100, 100}});
        add(*zone);
        card = &root.emplace_child<Play_card>(world, Vector2{200, -200}, 0);
        add(*card);
        if (blob_bytes > 0) {
            blob = &root.emplace_child<Play_blob>(blob_bytes);
            add(*blob);
        }
        // Runs after registration because the movers need their ids by then. A peer not in the
        // list yet is passed over.
        for (size_t i = 0; i < peers; ++i) {
            if (auto peer = network().find_peer(static_cast<int>(i) + 1)) peer->pimlet_id = movers[i]->id;
        }
        if (network().is_server()) {
            // The rule keeps a pointer to this field's world, so the Play_field must stay in place
            // for as long as the rule can be called.
            Play_world* w = &world;
            timeline().resync().allow_guest_event("pick", [w](int sender, const Event& event) {
                return Play_card::guest_may_pick(*w, sender, event);
            });
        }
    }
    // Every object's snapshot, by id.
    std::vector<Array> state() const {
        std::vector<Array> out;
        for (Synced_object* object : world.objects) {
            // The null slot 0 gives an empty Array, which keeps the index in the result equal to
            // the object id.
            auto* timed = dynamic_cast<Timeline_object*>(object);
            out.push_back(timed ? timed->save_snapshot() : Array{});
        }
        return out;
    }
};

// Equal, with positions within `epsilon`; everything else exactly.
inline bool same_state(const Variant& a, const Variant& b, double epsilon) {
    // Applies to all vectors, walking directions included. Points (0, 0) and (3, 4) are 5 apart,
    // so they match with an epsilon of 5 but not of 4.
    if (a.is_vector2() && b.is_vector2()) return (a.as_vector2() - b.as_vector2()).length() <= epsilon;
    if (a.is_array() && b.is_array()) {
        const Array &x = a.as_array(), &y = b.as_array();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i) {
            if (!same_state(x[i], y[i], epsilon)) return false;
        }
        return true;
    }
    // Also reached by values of different types and by plain numbers, to which epsilon does not
    // apply.
    return a == b;
}
