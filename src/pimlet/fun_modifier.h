#pragma once

#include <cstdint>
#include <string>

class Pimlet_owner;

// One keyed source of a pimlet's fun. Each use yields the current value and moves it a little towards
// its target, so playing with the same kind of thing wears off, or slaps grow ever more costly. Only
// the host evaluates it; what it yields reaches the guests through the pimlet's fun changes.
class Fun_modifier {
  public:
    // A continuous source sends its sum at most this often.
    static constexpr int64_t BATCH_MSEC = 800;

    explicit Fun_modifier(std::string key = "", Pimlet_owner* owner = nullptr, double initial = 10,
                          double target = 0, double rate = 0.01)
        : id(std::move(key)),
          pimlet(owner),
          current_fun(initial),
          target_fun(target),
          variation_speed(rate) {}

    std::string id;
    Pimlet_owner* pimlet;
    double current_fun;
    double target_fun;
    double variation_speed;
    int64_t start_time = 0;  // ms of the engine clock: the batch's start
    double accumulated_fun = 0;

    // The yield of that many uses (or seconds), taken before the drift.
    double get_variation(double units = 1);
    // One use, sent at once when it amounts to a whole point; the drift happens either way.
    void one_shot(double factor = 1);
    // A running source, every tick and re-simulated step: gathered, then sent in batches.
    void update(double delta, double factor = 1);
    // A new batch from now: the source starts.
    void reset();

  private:
    bool counts() const;
    void send(double fun);
};
