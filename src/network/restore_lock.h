#pragma once

#include <functional>

#include "engine/core/signal.h"
#include "engine/core/task.h"

// The restore lock of one place of the equipment or one toy. A restore puts objects back in ascending
// id, so a pimlet may be re-seated on a place that another pimlet, restored later, still holds: while
// the timeline restores and `held` answers true, `locked` is set and the caller waits for `detached`
// (resumed inside its emit), and again if another place's detach came first. Outside restores it
// never waits. Dropping the waiting frame clears the lock.
Task<> wait_for_unlock(bool& locked, Signal<>& detached, std::function<bool()> held);
