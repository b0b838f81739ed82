#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/task.h"
#include "pimlet/state/pimlet_state.h"

class Fun_modifier;
class Ground_object;

// What every riding state does around its apparatus's own mounting: once seated the pimlet is no longer
// slappable, rides with its ground collision off and leaves with the first action; its fun source pays
// by the apparatus's motion; the time ridden is counted when it leaves.
class Riding_state : public Pimlet_state {
  public:
    struct Fun_source {
        double start, target, rate;
    };

    Riding_state(std::string key, Fun_source source);

    std::shared_ptr<Fun_modifier> fun;
    int64_t enter_time = 0;  // wall-clock ms

    void exit() override;
    Variant physics_step(double delta) override;

  protected:
    virtual Ground_object* apparatus() const = 0;
    // What the fun source is fed with on every step.
    virtual double fun_factor() const = 0;

    // A new entry: whatever the last one still waited for is dropped.
    void begin();
    // Runs a task that dies with this entry: a mount waiting for its place, a bot's delayed press.
    void run(Task<> task);
    // The steps that follow the place's attach.
    void settle();
    bool seated() const { return seated_; }
    // A bot's press along a direction after its reaction time.
    Task<> press_after(double seconds, Vector2 direction);

  private:
    void drop_pending();

    std::string key_;
    Fun_source source_;
    // Owns the entry's tasks: freeing it cancels them.
    std::unique_ptr<Node> pending_;
    bool seated_ = false;
};
