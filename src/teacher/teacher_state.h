/*
 * Declares the teacher's states over a common base that holds the teacher and its body. Idle turns
 * on the spot, Walk follows the teacher's target direction, Chase pursues one pimlet and Scold
 * stands beside one until a timer ends. Chase and Scold report what they are doing through
 * argument(), and their enter accepts the same value, so a state can be entered again from a saved
 * one.
 */
#pragma once

#include <memory>

#include "utils/state.h"

class Pimlet;
class Rewindable_timer;
class Teacher;
class Teacher_body;

class Teacher_state : public State {
  public:
    using State::State;
    void init(Node& owner) override;

    // Both are set by init and not owned; the states use them without a null check.
    Teacher* teacher = nullptr;
    Teacher_body* body = nullptr;

  protected:
    // Walk when it has somewhere to go, else Idle.
    Variant walk_or_idle() const;
};

class Teacher_state_idle : public Teacher_state {
  public:
    // Radians per second, so a full turn takes about 6.3 seconds.
    static constexpr double ROTATION_SPEED = 1.0;
    Teacher_state_idle() : Teacher_state("Idle") {}
    void enter(const Variant& argument) override;
    void enable() override;
    Variant physics_step(double delta) override;
};

class Teacher_state_walk : public Teacher_state {
  public:
    static constexpr double WALKING_SPEED = 450;
    Teacher_state_walk() : Teacher_state("Walk") {}
    void enable() override;
    Variant physics_step(double delta) override;
};

class Teacher_state_chase : public Teacher_state {
  public:
    static constexpr double WALKING_SPEED = 900;
    static constexpr double SCOLD_DISTANCE = 160;
    Teacher_state_chase() : Teacher_state("Chase") {}

    // -1 stands for no pimlet.
    int chased_id = -1;
    Pimlet* chased() const;

    Variant argument() const override { return chased_id; }
    void enter(const Variant& argument) override;
    void enable() override;
    void exit() override;
    Variant physics_step(double delta) override;
};

class Teacher_state_scold : public Teacher_state {
  public:
    static constexpr double DURATION = 3;
    // Added to the pimlet's position; x changes sign with the teacher's side.
    static constexpr Vector2 OFFSET{153, -35};
    Teacher_state_scold() : Teacher_state("Scold") {}

    int scolded_id = -1;
    // Set by enter and dropped by exit.
    std::shared_ptr<Rewindable_timer> timer;

    // [the scolded pimlet's id, elapsed seconds].
    Variant argument() const override;
    bool is_outdated(const Variant& saved_argument) const override;
    void enter(const Variant& argument) override;
    void enable() override;
    void exit() override;
    Variant physics_step(double delta) override;
};

// Slappable or slapping: the pimlet is on its feet and not crying, sleeping or riding.
bool can_be_chased(const Pimlet& pimlet);
