#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/scene/node.h"

// Counts down during the process step while it can process (so it stops while the tree is paused,
// per its process mode). A repeating timer fires at most once per step: when a long step overshoots
// several periods the missed ones are dropped, but the phase is kept (wait 0.5, step 1.6: one
// timeout, 0.4 left).
class Timer : public Node {
  public:
    explicit Timer(std::string name = "Timer") : Node(std::move(name)) {}

    double wait_time = 1;
    bool one_shot = false;
    bool autostart = false;  // starts when the timer first becomes ready

    // A positive `time` replaces wait_time. Nothing starts when the wait time is not positive.
    void start(double time = -1);
    void stop();
    bool is_stopped() const { return stopped_; }
    double time_left() const { return stopped_ ? 0 : time_left_; }

    Signal<> timeout;

  protected:
    void internal_ready() final;
    void internal_process(double delta) final;

  private:
    double time_left_ = 0;
    bool stopped_ = true;
};
