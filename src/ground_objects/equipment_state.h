#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/task.h"
#include "ground_objects/object_keys.h"
#include "pimlet/state/pimlet_state.h"

class Fun_modifier;
class Ground_object;

// What a riding state asks of the bot control that drives its pimlet: its skill and a walking
// direction. The bot control implements it; tests drive the states with a scripted one.
class Riding_bot {
  public:
    virtual ~Riding_bot() = default;
    // 0 to 1: a perfect bot reacts at once.
    virtual double level() const = 0;
    virtual void set_riding_direction(Vector2 direction) = 0;
};

// A pimlet riding (or pushing) a piece of equipment: the protocol every equipment state follows. One
// state object per id serves every apparatus of that kind; its argument says which apparatus, and
// which place where there is a choice, so that a restore re-seats the rider.
//
// Entered with an object id (a fresh mount) it waits for the apparatus to choose a place; with
// [object id, place] it takes that place, waiting for it first (`waits_for_place`) or going on at once
// while the attach waits for the restore lock by itself.
class Equipment_state : public Pimlet_state {
  public:
    Equipment_state(std::string id, std::string key, const Fun_source* fun, bool waits_for_place);

    Ground_object* equipment = nullptr;
    int equipment_id = -1;
    Variant place;  // null for a single seat
    std::shared_ptr<Fun_modifier> fun_source;
    int64_t enter_time = 0;  // ms of the wall clock

    // The object id, or [object id, place].
    Variant argument() const override;
    void enter(const Variant& argument) override;
    void enable() override;
    void exit() override;
    void disable() override;
    Variant physics_step(double delta) override;

    // The bot's pumping or pushing decision, on every physics step while a bot rides.
    virtual void bot_process() {}
    // What the fun source is fed with per step (an amplitude, a speed).
    virtual double fun_factor() const { return 0; }
    // Whether the attach has completed and the pimlet holds its place.
    bool is_seated() const;
    // The pimlet's control as a bot, or null.
    Riding_bot* riding_bot() const;

  protected:
    // After the rest of enter, once riding starts.
    virtual void started_riding() {}
    // Before the rest of exit, while the pimlet still holds its place.
    virtual void stopping_riding() {}

  private:
    Task<> fresh_mount();
    Task<> place_mount(Variant seat);
    void start_riding();

    std::string key_;
    const Fun_source* fun_;
    bool waits_for_place_;
    bool riding_ = false;
    bool refused_ = false;  // a fresh mount found no place
    Task_set mounting_;
};
