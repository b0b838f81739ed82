#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/variant.h"
#include "utils/value_packer.h"

// Rounds to the nearest integer, halves away from zero, saturating; NaN gives 0.
inline int64_t round_half_away(double value) {
    if (std::isnan(value)) return 0;
    constexpr double limit = 9.2e18;  // inside int64_t, where llround is defined
    if (value >= limit) return std::numeric_limits<int64_t>::max();
    if (value <= -limit) return std::numeric_limits<int64_t>::min();
    return std::llround(value);
}

// One input or decision of a synchronised object, as the timeline records and applies it.
struct Event {
    int object_id = -1;
    std::string method;
    Variant argument;  // null: the method gets no argument

    // [object id, method name, argument or null]
    Variant to_variant() const { return Array{object_id, method, argument}; }
    bool operator==(const Event& other) const = default;
};

// The timeline's record of one active frame. The per-object lists are indexed by object id; they may
// be shorter than the registry (an object registered later), a missing entry reading as none.
class Timestamp {
  public:
    // Method names are this long at most.
    static constexpr size_t MAX_METHOD_BYTES = 64;

    Timestamp() = default;
    // Every snapshot none and every interaction list empty, for a registry of that many slots.
    Timestamp(int id, int64_t time, size_t registry_size);

    int id = 0;        // its index in the timeline of the machine that made it
    int64_t time = 0;  // the timeline clock when it was made, ms
    Array snapshot;    // per object id: null, or what the object's save_snapshot gave
    std::vector<Event> events;
    std::vector<std::vector<int>> interactions;  // per object id: the ids it interacted with

    // Grows the list when the id lies past its end; a negative id is ignored.
    void insert_snapshot(int object_id, Array values);
    // Null when there is none (or an empty one: nothing to restore).
    const Array* snapshot_of(int object_id) const;
    // Empty when there is none.
    const std::vector<int>& interactions_of(int object_id) const;

    // [id, time, snapshot, events, interactions], events as [id, name, argument].
    Variant to_sent_form() const;
    // The sent form written straight into its binary form, as to_sent_form() would encode.
    void write_sent_form(Binary_writer& writer) const;
    // The sent form as it travels: Utils::compress of it.
    Variant compressed() const;
    Variant compressed(Value_packer& packer) const;

    // For what a peer sent. Refuses, with a message and never in part, anything but the sent form of
    // a timestamp for a registry of `registry_size` slots: five fields; an int32 id of 0 or more; an
    // int time; at most that many snapshots, each null or an array; events [int32 id of 0 or more,
    // method name of 1 to MAX_METHOD_BYTES bytes, any value]; at most that many interaction lists, of
    // ids below it.
    static Result<Timestamp> from_sent_form(const Variant& form, size_t registry_size);
    static Result<Timestamp> from_sent_form(const Array& form, size_t registry_size);
    // Decompresses within the network's size limit first.
    static Result<Timestamp> from_compressed(const Variant& compressed, size_t registry_size);

    // "Timestamp(1234)", for logs.
    std::string to_text() const;
};
