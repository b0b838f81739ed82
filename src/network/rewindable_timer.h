#pragma once

#include <cstdint>
#include <memory>

// A gameplay duration measured on the timeline clock, so that it follows rewinds: put the clock back
// and the timer runs again. Shared by its holders. It reads the clock of the timeline of the bound App.
class Rewindable_timer {
  public:
    explicit Rewindable_timer(double seconds = 0);
    static std::shared_ptr<Rewindable_timer> create(double seconds = 0) {
        return std::make_shared<Rewindable_timer>(seconds);
    }

    int64_t start_time = 0;  // timeline ms
    int64_t duration = 0;    // ms

    // Half a tick short of the nearest whole number of ticks, so that a timer started on a tick is over
    // on the tick that ends its time, not one tick later; 0 s gives 0 (a timer that never runs).
    void set_wait_time(double seconds);
    static int64_t duration_for(double seconds, double rewind_delta);

    void start();  // not for a duration of 0
    // Over, as if it had run out long ago: a timer made and never started would otherwise count as
    // running from the clock's start.
    void stop();
    void advance(double seconds);     // that much counts as already elapsed
    double get_elapsed_time() const;  // seconds since the start
    int64_t get_time_left() const;    // whole seconds, rounded; negative when overdue
    bool is_stopped() const;          // always for a duration of 0
    // 1 at the start, 0 at the end, below 0 after; 0 for a duration of 0.
    double ratio() const;

  private:
    int64_t time_left_ms() const;  // saturated
};
