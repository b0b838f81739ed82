/*
 * Counts time in microseconds; real milliseconds are those divided by 1000, rounded down.
 */
#include "engine/os/clock.h"

#include <limits>

Clock::~Clock() = default;

Real_clock::Real_clock() : start_(std::chrono::steady_clock::now()) {}

uint64_t Real_clock::usec() const {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

uint64_t Real_clock::msec() const {
    return usec() / 1000;
}

void Virtual_clock::advance_usec(uint64_t amount) {
    // Comparing with the room left avoids a sum that wraps: with 5 left, adding 9 stops at the
    // maximum.
    const uint64_t room = std::numeric_limits<uint64_t>::max() - usec_;
    usec_ = amount > room ? std::numeric_limits<uint64_t>::max() : usec_ + amount;
}
