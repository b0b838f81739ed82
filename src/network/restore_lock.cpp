/*
 * Parks a task while a restore runs and its place is still held.
 */
#include "network/restore_lock.h"

#include "network/timeline.h"

namespace {

struct Lock_guard {
    bool& locked;
    ~Lock_guard() { locked = false; }
};

}  // namespace

Task<> wait_for_unlock(bool& locked, Signal<>& detached, std::function<bool()> held) {
    while (timeline().is_restoring() && held()) {
        locked = true;
        // Clears the lock before `held` is asked again.
        Lock_guard guard{locked};
        co_await detached;
    }
}
