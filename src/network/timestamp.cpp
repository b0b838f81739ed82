/*
 * Keeps the record of one frame and carries it between memory and its travelling form. Outgoing,
 * compressed() streams the fields through write_sent_form() into a packer; incoming,
 * from_compressed() unpacks and from_sent_form() checks every field before a Timestamp is handed
 * out. to_sent_form(), write_sent_form() and from_sent_form() share one field order, so a change
 * to one of them must be made in all three.
 */
#include "network/timestamp.h"

#include <utility>

#include "utils/utils.h"

namespace {

// The upper bound makes the later casts to int lossless: 2147483647 passes, while 2147483648 is
// refused instead of turning into a different id. The type is tested first, so as_int() is only
// read from an integer.
bool fits_id(const Variant& value) {
    return value.is_int() && value.as_int() >= 0 && value.as_int() <= std::numeric_limits<int32_t>::max();
}

Result<Timestamp> refuse(const std::string& why) {
    return {Error::ERR_INVALID_DATA, "Refused timestamp: " + why};
}

}  // namespace

Timestamp::Timestamp(int nid, int64_t ntime, size_t registry_size)
    : id(nid), time(ntime), snapshot(registry_size), interactions(registry_size) {}

void Timestamp::insert_snapshot(int object_id, Array values) {
    if (object_id < 0) return;
    const auto index = static_cast<size_t>(object_id);
    // With 4 slots, id 7 grows the list to 8 and leaves slots 4 to 6 as none. Only the snapshot
    // list grows; interactions keeps its own length. A second insert for the same id replaces the
    // first.
    if (index >= snapshot.size()) snapshot.resize(index + 1);
    snapshot[index] = std::move(values);
}

const Array* Timestamp::snapshot_of(int object_id) const {
    if (object_id < 0 || static_cast<size_t>(object_id) >= snapshot.size()) return nullptr;
    const Array* values = snapshot[static_cast<size_t>(object_id)].array_ptr();
    // Points at the stored values, so don't hold the result across an insert_snapshot(), which can
    // replace or move them.
    return values && !values->empty() ? values : nullptr;
}

const std::vector<int>& Timestamp::interactions_of(int object_id) const {
    // One shared empty list gives missing ids something to refer to that outlives the call.
    static const std::vector<int> none;
    if (object_id < 0 || static_cast<size_t>(object_id) >= interactions.size()) return none;
    return interactions[static_cast<size_t>(object_id)];
}

Variant Timestamp::to_sent_form() const {
    Array sent_events;
    sent_events.reserve(events.size());
    for (const Event& event : events)
        sent_events.push_back(event.to_variant());
    Array sent_interactions;
    sent_interactions.reserve(interactions.size());
    for (const std::vector<int>& list : interactions) {
        Array ids;
        ids.reserve(list.size());
        for (int other : list)
            ids.emplace_back(other);
        sent_interactions.emplace_back(std::move(ids));
    }
    // The position of each field is its meaning: from_sent_form() reads them back as indexes 0 to
    // 4.
    return Array{id, time, snapshot, std::move(sent_events), std::move(sent_interactions)};
}

void Timestamp::write_sent_form(Binary_writer& writer) const {
    // Each head announces how many values follow, so it must match the writes after it: here id,
    // time, snapshot, events and interactions.
    writer.array_head(5);
    writer.integer(id);
    writer.integer(time);
    writer.array(snapshot);
    writer.array_head(events.size());
    for (const Event& event : events) {
        // A null argument is still written, which keeps each event at the three values the reader
        // insists on.
        writer.array_head(3);
        writer.integer(event.object_id);
        writer.text(event.method);
        writer.value(event.argument);
    }
    writer.array_head(interactions.size());
    for (const std::vector<int>& list : interactions) {
        writer.array_head(list.size());
        for (int other : list)
            writer.integer(other);
    }
}

Variant Timestamp::compressed() const {
    Value_packer packer;
    return compressed(packer);
}

Variant Timestamp::compressed(Value_packer& packer) const {
    // Writing straight into the packer spares building the nested arrays of to_sent_form() first.
    return packer.compress_written([this](Binary_writer& writer) { write_sent_form(writer); });
}

Result<Timestamp> Timestamp::from_sent_form(const Variant& form, size_t registry_size) {
    const Array* fields = form.array_ptr();
    if (!fields) return refuse("not an array");
    return from_sent_form(*fields, registry_size);
}

Result<Timestamp> Timestamp::from_sent_form(const Array& fields, size_t registry_size) {
    // Must come before the reads below, which index fields 0 to 4 without a further check.
    if (fields.size() != 5) return refuse(std::to_string(fields.size()) + " fields instead of 5");
    if (!fits_id(fields[0])) return refuse("its id is not a whole number from 0");
    if (!fields[1].is_int()) return refuse("its time is not a whole number");
    const Array* snapshots = fields[2].array_ptr();
    const Array* events = fields[3].array_ptr();
    const Array* interactions = fields[4].array_ptr();
    if (!snapshots || !events || !interactions) return refuse("snapshots, events and interactions are lists");
    // Shorter lists are fine, longer ones are not: for a registry of 10, 8 snapshots pass and 11
    // are refused.
    if (snapshots->size() > registry_size || interactions->size() > registry_size) {
        return refuse("more snapshots or interaction lists than the " + std::to_string(registry_size) +
                      " objects");
    }
    for (const Variant& one : *snapshots) {
        if (!one.is_null() && !one.is_array()) return refuse("a snapshot is neither none nor a list");
    }

    // Filled step by step, but local: a refusal halfway through discards it, and the caller
    // receives only the error.
    Timestamp decoded;
    decoded.id = static_cast<int>(fields[0].as_int());
    decoded.time = fields[1].as_int();
    decoded.events.reserve(events->size());
    for (const Variant& one : *events) {
        const Array* event = one.array_ptr();
        // The order of the tests matters: the elements are indexed only once the value is known to
        // be an array of exactly three.
        if (!event || event->size() != 3 || !fits_id((*event)[0]) || !(*event)[1].is_text())
            return refuse("an event is not [object id, method name, argument]");
        const std::string& method = (*event)[1].as_text();
        if (method.empty() || method.size() > MAX_METHOD_BYTES)
            return refuse("an event's method name is empty or too long");
        decoded.events.push_back({static_cast<int>((*event)[0].as_int()), method, (*event)[2]});
    }
    decoded.interactions.reserve(interactions->size());
    for (const Variant& one : *interactions) {
        const Array* list = one.array_ptr();
        if (!list) return refuse("an interaction list is not a list");
        std::vector<int> ids;
        ids.reserve(list->size());
        for (const Variant& other : *list) {
            // Negative ids are ruled out before the unsigned comparison. For a registry of 10, ids
            // 0 to 9 pass and 10 is refused, so an accepted id always names a slot of that
            // registry.
            if (!other.is_int() || other.as_int() < 0 ||
                static_cast<uint64_t>(other.as_int()) >= registry_size)
                return refuse("an interaction names no object");
            ids.push_back(static_cast<int>(other.as_int()));
        }
        decoded.interactions.push_back(std::move(ids));
    }
    decoded.snapshot = *snapshots;
    return decoded;
}

Result<Timestamp> Timestamp::from_compressed(const Variant& compressed, size_t registry_size) {
    Result<Variant> form = Utils::decompress(compressed, Utils::NETWORK_VALUE_LIMIT);
    // A failed decompression becomes a refusal like the others, with its own message kept as the
    // reason.
    if (!form.ok()) return refuse(form.message());
    return from_sent_form(form.value(), registry_size);
}

std::string Timestamp::to_text() const {
    return "Timestamp(" + std::to_string(time) + ")";
}
