#pragma once

#include <chrono>
#include <cstdint>

// Time as the game logic sees it, so that tests can drive it by hand.
class Clock {
  public:
    virtual ~Clock();
    virtual uint64_t msec() const = 0;
    virtual uint64_t usec() const = 0;
};

// The monotonic clock, counted from construction.
class Real_clock : public Clock {
  public:
    Real_clock();
    uint64_t msec() const override;
    uint64_t usec() const override;

  private:
    std::chrono::steady_clock::time_point start_;
};

// Only moves when told to.
class Virtual_clock : public Clock {
  public:
    explicit Virtual_clock(uint64_t start_usec = 0) : usec_(start_usec) {}
    uint64_t msec() const override { return usec_ / 1000; }
    uint64_t usec() const override { return usec_; }
    void advance_usec(uint64_t amount);  // saturates instead of wrapping around
    void set_usec(uint64_t value) { usec_ = value; }

  private:
    uint64_t usec_ = 0;
};
