#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "utils/state.h"

class Pimlet;
class Pimlet_body;
class Rewindable_timer;

// A state of a pimlet's machine: it keeps the pimlet and the pimlet's own body as at init.
class Pimlet_state : public State {
  public:
    using State::State;

    Pimlet* pimlet = nullptr;
    Pimlet_body* body = nullptr;

    void init(Node& owner) override;

    // A toy in use: the pimlet cannot sprint with it.
    virtual bool is_active() const { return false; }
    // The chase modes' captive and frozen states.
    virtual bool cant_sprint() const { return false; }

  protected:
    // The first action interacts while the state is in force.
    void connect_interact();
    void disconnect_interact();
    // Walk when the walking direction is not zero, else Idle; into the held toy's state first.
    Variant next_after_timer() const;

  private:
    Connection interact_;
    bool interact_connected_ = false;
};

class Pimlet_state_idle : public Pimlet_state {
  public:
    Pimlet_state_idle() : Pimlet_state("Idle") {}
    void enter(const Variant& argument) override;
    void enable() override;
    void exit() override;
    Variant physics_step(double delta) override;
};

class Pimlet_state_walk : public Pimlet_state {
  public:
    static constexpr double WALKING_SPEED = 530;
    static constexpr double RUNNING_SPEED = 800;
    static constexpr double SPRINTING_SPEED = 1230;

    Pimlet_state_walk() : Pimlet_state("Walk") {}
    void enter(const Variant& argument) override;
    void exit() override;
    Variant physics_step(double delta) override;

    // Sets the speed mode from the sprint flag and the velocity from the walking direction; the toys'
    // walk states use it too, at the walking speed alone while some toys are in use.
    static void update_speed(Pimlet& pimlet, bool animate, bool walking_only = false);
};

class Pimlet_state_slap : public Pimlet_state {
  public:
    static constexpr double HIT_SECONDS = 0.25;
    static constexpr double MISS_SECONDS = 0.5;

    Pimlet_state_slap() : Pimlet_state("Slap") {}

    bool slap_success = false;
    Vector2 init_velocity;
    std::shared_ptr<Rewindable_timer> timer;

    // [success, elapsed seconds, entry velocity]: the glide starts again from the same speed.
    Variant argument() const override;
    bool is_outdated(const Variant& saved_argument) const override;
    void enter(const Variant& argument) override;
    void enable() override;
    void exit() override;
    Variant physics_step(double delta) override;
};

class Pimlet_state_cry : public Pimlet_state {
  public:
    enum Reason { SLAPPED = 10000, SCOLDED = 10001, LATE = 10002 };
    static constexpr double SECOND_SOB_SECONDS = 1.5;
    static constexpr double TEARS_STOP_SECONDS = 0.35;

    Pimlet_state_cry() : Pimlet_state("Cry") {}

    Reason reason = SLAPPED;
    bool second_cry = false;
    std::shared_ptr<Rewindable_timer> timer;

    static double duration(Reason reason);

    // [reason, elapsed seconds].
    Variant argument() const override;
    bool is_outdated(const Variant& saved_argument) const override;
    void enter(const Variant& argument) override;
    void enable() override;
    void exit() override;
    void disable() override;
    Variant physics_step(double delta) override;
};

class Pimlet_state_sleep : public Pimlet_state {
  public:
    Pimlet_state_sleep() : Pimlet_state("Sleep") {}
    void enter(const Variant& argument) override;
    void exit() override;
};
