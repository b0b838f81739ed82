/*
 * Gives equipment its shared defaults and the way it makes a pimlet cry. On the server,
 * activate_danger_zone looks for a victim and queues a hit_pimlet event for it; when the timeline
 * applies events, hit_pimlet changes the victim's state and its fun. Queueing alone changes
 * nothing on the victim, so a hit takes effect only through the timeline.
 */
#include "ground_objects/ground_object.h"

#include "ground_objects/object_keys.h"
#include "network/network.h"
#include "network/timeline.h"
#include "pimlet/fun_modifier.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "utils/debug.h"

Task<> Ground_object::attach(Pimlet& pimlet) {
    (void)pimlet;
    co_return;
}

Task<> Ground_object::attach_to_place(Pimlet& pimlet, Variant place) {
    (void)pimlet, (void)place;
    co_return;
}

void Ground_object::init_hud_symbol() {
    register_object_symbol(object_id());
}

void Ground_object::enable_ground_collision(Pimlet& pimlet) {
    const int shape = pimlet.ground_collision_shape();
    if (shape >= 0) pimlet.set_shape_disabled(static_cast<size_t>(shape), false);
}

std::string Ground_object::id_or_null(const Pimlet* pimlet) {
    return pimlet ? pimlet->full_id() : "null";
}

int Ground_object::hitable_pimlet_id(const Area2d& zone, const Pimlet* rider) {
    // What counts is an area named Feet whose direct parent is a pimlet; the first one that is
    // neither the rider nor invulnerable is taken.
    for (const Area2d* area : zone.get_overlapping_areas()) {
        if (area->name() != "Feet") continue;
        const auto* pimlet = dynamic_cast<const Pimlet*>(area->parent());
        if (!pimlet || pimlet == rider || pimlet->is_invulnerable()) continue;
        return pimlet->id;
    }
    return -1;
}

void Ground_object::activate_danger_zone(const Area2d& zone, const Pimlet* rider) {
    Timeline& line = timeline();
    if (!network().is_server() || line.is_rewinding() || line.is_restoring()) return;
    const int victim = hitable_pimlet_id(zone, rider);
    if (victim < 0) return;
    // Until the event takes effect on the next active frame the victim is still slappable: one event.
    for (const Event& event : line.pending_events())
        if (event.object_id == id && event.method == "hit_pimlet" && event.argument == Variant(victim))
            return;
    line.push_event(id, "hit_pimlet", victim);
}

void Ground_object::hit_pimlet(const Variant& pimlet_id) {
    // Called outside the applying of events, the method only queues itself and returns; the rest
    // runs when the event is applied.
    if (!timeline().is_applying_events()) {
        timeline().push_event(id, "hit_pimlet", pimlet_id);
        return;
    }
    auto* victim = pimlet_id.is_int()
                       ? dynamic_cast<Pimlet*>(network().object(static_cast<int>(pimlet_id.as_int())))
                       : nullptr;
    // Checked again here because the victim may have changed between the queueing and the applying
    // of the event.
    if (!victim || victim->is_invulnerable() || victim->current_state_id() == "Cry") return;
    if constexpr (Timeline::DEBUG) debug().print(full_id(), " hits ", victim->full_id());
    timeline().push_interaction(id, victim->id);
    victim->change_state("Cry");
    HIT_BY_OBJECT.of(*victim->status)->one_shot();
}

const Event_table& Ground_object::event_methods() const {
    static const Event_table table = {event_method("hit_pimlet", &Ground_object::hit_pimlet)};
    return table;
}

void Ground_object::enter_tree() {
    // Entering the tree again must not connect the signals a second time, or each handler would
    // run twice.
    if (follows_timeline_) return;
    follows_timeline_ = true;
    timeline().restore_ended.connect(*this, [this] { check_unlock(); });
    timeline().rewind_ended.connect(*this, [this] { update_hud(); });
}
