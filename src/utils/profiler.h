#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/clock.h"

class Debug;

// Times named sections of code and sums them up when the program ends.
class Profiler {
  public:
    // clock: real time (null: a clock of its own). debug: where a misuse is reported (null: nowhere).
    explicit Profiler(const Clock* clock = nullptr, Debug* debug = nullptr);

    bool on = true;

    void start(std::string_view name);
    void stop();  // the section last started
    void stop(std::string_view name);

    std::vector<std::string> lines() const;
    void show(Debug& debug) const;

  private:
    struct Record {
        std::string name;
        int64_t count = 0;
        int64_t total = 0;  // microseconds
        uint64_t start = 0;
        int64_t shortest = 0;
        int64_t longest = 0;
        bool running = false;
    };

    Record* find(std::string_view name);

    std::unique_ptr<Clock> own_clock_;
    const Clock* clock_;
    Debug* debug_;
    std::vector<Record> records_;  // in the order their names were first started
    std::string last_started_;
};
