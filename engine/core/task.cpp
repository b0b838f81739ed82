/*
 * Task_set lists the frames it started, and each promise points back through owner_, so a frame
 * that finishes strikes its own entry as it is destroyed.
 */
#include "engine/core/task.h"

Task_promise_base::~Task_promise_base() {
    if (owner_) owner_->forget(this);
}

void Task_set::start(Task<> task) {
    Task<>::Handle handle = task.release();
    if (!handle || handle.done()) {
        if (handle) handle.destroy();
        return;
    }
    // Owner and entry must precede resume(): a task may finish, and free itself, inside that call.
    handle.promise().owner_ = this;
    entries_.push_back({&handle.promise(), handle});
    handle.resume();
}

void Task_set::clear() {
    // Frames destroyed here must not come back to edit the list while it is being emptied.
    while (!entries_.empty()) {
        // Destroying a frame may start new tasks here, hence the outer loop.
        std::vector<Entry> entries = std::move(entries_);
        entries_.clear();
        for (Entry& entry : entries)
            entry.promise->owner_ = nullptr;
        for (Entry& entry : entries)
            entry.handle.destroy();
    }
}

void Task_set::forget(const Task_promise_base* promise) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].promise == promise) {
            // The last entry fills the gap, so order is not kept.
            entries_[i] = entries_.back();
            entries_.pop_back();
            return;
        }
    }
}
