#include "engine/scene/timer.h"

#include <cmath>

void Timer::start(double time) {
    if (time > 0) wait_time = time;
    if (!(wait_time > 0)) return;
    time_left_ = wait_time;
    stopped_ = false;
}

void Timer::stop() {
    stopped_ = true;
    time_left_ = 0;
}

void Timer::internal_ready() {
    if (autostart) start();
}

void Timer::internal_process(double delta) {
    if (stopped_) return;
    time_left_ -= delta;
    if (time_left_ > 0) return;
    // Set the next state before emitting so a handler's start()/stop() has the last word.
    if (one_shot || !(wait_time > 0)) {
        stop();
    } else {
        time_left_ = wait_time - std::fmod(-time_left_, wait_time);
    }
    timeout.emit();
}
