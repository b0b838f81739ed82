/*
 * Carries a pimlet through one ride: begin opens a fresh entry, run holds the tasks that wait for
 * a place, settle marks the pimlet seated, and exit ends it all. The pending node sets how long
 * waiting tasks live, and the seated flag tells exit how much there is to undo.
 */
#include "ground_objects/riding_state.h"

#include <utility>

#include "app.h"
#include "engine/scene/awaitables.h"
#include "ground_objects/ground_object.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/fun_modifier.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"

namespace {

int64_t wall_msec() {
    return static_cast<int64_t>(App::current().clock().msec());
}

}  // namespace

Riding_state::Riding_state(std::string key, Fun_source source)
    : Pimlet_state(key), key_(std::move(key)), source_(source) {}

void Riding_state::begin() {
    drop_pending();
    seated_ = false;
    pending_ = std::make_unique<Node>("Pending");
}

void Riding_state::run(Task<> task) {
    if (pending_) pending_->start_task(std::move(task));
}

void Riding_state::drop_pending() {
    pending_.reset();
}

void Riding_state::settle() {
    seated_ = true;
    Pimlet_status& status = *pimlet->status;
    status.slappable = false;
    status.ground_object = apparatus();
    status.objects_used.insert(key_);
    const int shape = pimlet->ground_collision_shape();
    if (shape >= 0) pimlet->set_shape_disabled(static_cast<size_t>(shape), true);
    connect_interact();
    pimlet->velocity = {};
    fun = status.get_fun_modifier(key_, source_.start, source_.target, source_.rate);
    fun->reset();
    enter_time = wall_msec();
}

// Pending tasks go first, so that a mount still waiting cannot seat a pimlet that has left. The
// detach does not ask for seated_, as a place may be taken before settle has run; without a settle
// no time is counted.
void Riding_state::exit() {
    drop_pending();
    Ground_object* ridden = apparatus();
    if (ridden && ridden->is_pimlet_on(*pimlet)) ridden->detach(*pimlet);
    if (!seated_) return;
    seated_ = false;
    disconnect_interact();
    pimlet->status->ground_object = nullptr;
    pimlet->status->add_time_spent(key_, static_cast<double>(wall_msec() - enter_time));
}

// While a mount is still waiting the pimlet keeps this state, but no fun is paid until it is
// seated.
Variant Riding_state::physics_step(double delta) {
    // No place was to be had: the pimlet stands where it is.
    if (!apparatus() || (!seated_ && !(pending_ && pending_->running_task_count()))) return Variant("Idle");
    if (seated_ && fun) fun->update(delta, fun_factor());
    return {};
}

Task<> Riding_state::press_after(double seconds, Vector2 direction) {
    co_await wait(*this, seconds);
    pimlet->control().set_walking_direction(direction);
}
