/*
 * Holds the shared rules of a carried toy: attach waits on the restore lock and then takes a free
 * toy, detach clears the holder and signals it, and the snapshot keeps position and availability
 * but not the holder.
 */
#include "hand_objects/hand_object.h"

#include "network/restore_lock.h"
#include "network/timeline.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet.h"
#include "utils/debug.h"

std::string Hand_object::get_state(const Pimlet& holder) const {
    return object_id() + (holder.control().walking_direction == Vector2{} ? "_idle" : "_walk");
}

Task<> Hand_object::attach(Pimlet& holder) {
    co_await wait_for_unlock(locked, has_detached, [this] { return pimlet != nullptr; });
    if (!debug().check(pimlet == nullptr, full_id(), " already attached to ",
                       pimlet ? pimlet->full_id() : ""))
        co_return;
    pimlet = &holder;
}

void Hand_object::detach() {
    if (!debug().check(pimlet != nullptr, "No pimlet attached!")) return;
    pimlet = nullptr;
    // Emitted after the holder is cleared, since an attach waiting on it tests pimlet.
    has_detached.emit();
}

void Hand_object::set_available(bool on) {
    visible = on;
    if (!shapes().empty()) set_shape_disabled(0, !on);
}

void Hand_object::check_unlock() {
    debug().check(!locked, "Hand object still locked after restoring snapshots");
}

Array Hand_object::save_snapshot() {
    return {global_position(), available()};
}

void Hand_object::restore_snapshot(const Array& snapshot) {
    if (snapshot.size() < SIZE) return;
    set_global_position(snapshot[POSITION].as_vector2());
    set_available(snapshot[AVAILABLE].as_bool());
}

void Hand_object::enter_tree() {
    // Without this flag, a toy entering the tree again would connect twice and check its lock
    // twice after a restore.
    if (follows_restores_) return;
    follows_restores_ = true;
    timeline().restore_ended.connect(*this, [this] { check_unlock(); });
}
