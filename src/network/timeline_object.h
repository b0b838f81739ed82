#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/variant.h"

class Event_target;

// An event method takes the event's one argument, which is null when the event carried none: false
// and 0 are arguments and arrive as such.
using Event_method = std::function<void(Event_target&, const Variant&)>;
// The methods of a class that events may name; nothing outside it can be reached by an event.
using Event_table = std::map<std::string, Event_method, std::less<>>;

// Whatever the timeline applies events to: a synchronised object, or a pimlet's control.
class Event_target {
  public:
    virtual ~Event_target() = default;
    // Empty unless the class lists methods; a subclass starts from its base's table.
    virtual const Event_table& event_methods() const {
        static const Event_table none;
        return none;
    }
};

// An entry of an Event_table from a member function of T. The call is skipped if the target is not a
// T, which only a table shared with the wrong class could cause.
template <class T>
std::pair<const std::string, Event_method> event_method(std::string name, void (T::*method)(const Variant&)) {
    return {std::move(name), [method](Event_target& target, const Variant& argument) {
                if (auto* object = dynamic_cast<T*>(&target)) (object->*method)(argument);
            }};
}

// What a registered object offers the rewind timeline, besides being a Synced_object. Overriding an
// operation is all it takes to be snapshotted or re-simulated: the timeline asks every such object, and
// the defaults stand for having nothing of the kind.
//
// Two passes for inputs and decisions: called while the timeline is not applying events, an event
// method only pushes itself (its object id, its name, its argument) and returns; applied by the
// timeline, it acts. Rewinds apply an event again, so an event method acts only on a change.
class Timeline_object : public Event_target {
  public:
    // The object's rewindable values, laid out by its own slot enumeration: plain values only, other
    // objects by id. Taken on the host only. Empty when there is nothing to keep: its slot stays none.
    virtual Array save_snapshot() { return {}; }
    // Never called with an empty array.
    virtual void restore_snapshot(const Array& snapshot) { (void)snapshot; }
    // From the host's snapshot, what only the host decides, for an object that a guest re-simulates
    // from its own state instead (its own pimlet): that guest would otherwise lag behind the host there.
    virtual void restore_host_values(const Array& snapshot) { (void)snapshot; }

    // One re-simulation step of that length, run by the timeline during rewinds only; bodies move
    // through the timeline's move_and_slide, in ordinary ticks too.
    virtual void rewind_process(double seconds) { (void)seconds; }
};

// The few things the timeline reads of a pimlet, which is the one kind it knows by type.
class Timeline_pimlet {
  public:
    virtual ~Timeline_pimlet() = default;
    // Where the pimlet's events go; null while it has no control.
    virtual Event_target* event_control() = 0;
    // Object ids, or -1 when none: what it rides and what it holds enter the interaction graph.
    virtual int ridden_object_id() const = 0;
    virtual int held_object_id() const = 0;
    // Refreshes its overlap lists before events are applied again in a rewind.
    virtual void get_collisions() = 0;
    // Driven by a player on this machine: a guest records pushes for such a pimlet only.
    virtual bool is_player() const = 0;
};
