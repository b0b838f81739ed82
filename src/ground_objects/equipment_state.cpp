/*
 * Turns a mount request into a ride and takes the pimlet off again on leaving. enter resolves the
 * object id, then starts a mounting task or attaches and rides at once; start_riding sets riding_,
 * which tells exit whether there is a ride to close. A waited mount that ends without a seat sets
 * refused_, and physics_step then answers with next_after_timer instead of feeding the fun source.
 * The place kept from a mount is what argument gives back, so entering with it asks for the same
 * seat.
 */
#include "ground_objects/equipment_state.h"

#include "app.h"
#include "engine/os/clock.h"
#include "ground_objects/ground_object.h"
#include "network/network.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/fun_modifier.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "utils/debug.h"

Equipment_state::Equipment_state(std::string id, std::string key, const Fun_source* fun, bool waits_for_place)
    : Pimlet_state(std::move(id)), key_(std::move(key)), fun_(fun), waits_for_place_(waits_for_place) {}

// For object 12 without a place this gives 12, which enter takes as a fresh mount; with place 1 it
// gives [12, 1].
Variant Equipment_state::argument() const {
    if (place.is_null()) return equipment_id;
    return Array{equipment_id, place};
}

bool Equipment_state::is_seated() const {
    return equipment && pimlet && equipment->is_pimlet_on(*pimlet);
}

Riding_bot* Equipment_state::riding_bot() const {
    return pimlet ? dynamic_cast<Riding_bot*>(&pimlet->control()) : nullptr;
}

void Equipment_state::enter(const Variant& argument) {
    const bool fresh = !argument.is_array();
    const Array pair = fresh ? Array{} : argument.as_array();
    const Variant object = fresh ? argument : (pair.empty() ? Variant() : pair[0]);
    equipment_id = object.is_int() ? static_cast<int>(object.as_int()) : -1;
    equipment = equipment_id >= 0 ? dynamic_cast<Ground_object*>(network().object(equipment_id)) : nullptr;
    // Set before the check, so that an id without equipment leaves through physics_step instead of
    // staying in the ride.
    refused_ = equipment == nullptr;
    if (!debug().check(equipment != nullptr, pimlet->full_id(), " mounts no equipment with ", argument))
        return;
    if (fresh) {
        place = {};
        mounting_.start(fresh_mount());
        return;
    }
    // Copied here: the snapshot holding the argument may be gone when a waiting attach resumes.
    place = pair.size() >= 2 ? pair[1] : Variant();
    if (waits_for_place_) {
        mounting_.start(place_mount(place));
        return;
    }
    // Riding starts without waiting for this attach to complete, so is_seated() may still be false
    // in started_riding.
    mounting_.start(equipment->attach_to_place(*pimlet, place));
    start_riding();
}

Task<> Equipment_state::fresh_mount() {
    co_await equipment->attach(*pimlet);
    // Refused (full by now, or a place that is not there): the pimlet does not stay in a ride it never got.
    refused_ = !is_seated();
    if (refused_) co_return;
    place = equipment->place_of(*pimlet);
    start_riding();
}

Task<> Equipment_state::place_mount(Variant seat) {
    co_await equipment->attach_to_place(*pimlet, seat);
    refused_ = !is_seated();
    if (refused_) co_return;
    start_riding();
}

void Equipment_state::start_riding() {
    riding_ = true;
    Pimlet_status& status = *pimlet->status;
    status.slappable = false;
    status.ground_object = equipment;
    status.objects_used.insert(key_);
    const int shape = pimlet->ground_collision_shape();
    if (shape >= 0) pimlet->set_shape_disabled(static_cast<size_t>(shape), true);
    connect_interact();
    pimlet->velocity = {};
    if (fun_) {
        fun_source = fun_->of(status);
        fun_source->reset();
    }
    enter_time = engine_msec();
    started_riding();
}

void Equipment_state::enable() {
    if (equipment) equipment->animate_enter(*pimlet);
}

void Equipment_state::exit() {
    // A wait still pending is dropped with its frame, which clears its lock.
    mounting_.clear();
    if (riding_) stopping_riding();
    // The seat and riding_ are tested apart, since a mount dropped part way may have one without
    // the other.
    if (is_seated()) equipment->detach(*pimlet);
    if (!riding_) return;
    riding_ = false;
    disconnect_interact();
    pimlet->status->ground_object = nullptr;
    // Counted in clock milliseconds: a ride started at 5000 and left at 8500 adds 3500 under the
    // key.
    pimlet->status->add_time_spent(key_, static_cast<double>(engine_msec() - enter_time));
}

void Equipment_state::disable() {
    if (equipment) equipment->animate_exit(*pimlet, place);
}

Variant Equipment_state::physics_step(double delta) {
    if (refused_) return next_after_timer();
    if (riding_ && fun_source) fun_source->update(delta, fun_factor());
    return {};
}
