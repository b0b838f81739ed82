#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "hand_objects/hand_object.h"
#include "pimlet/state/pimlet_state.h"
#include "tools/art/layouts.h"

class Fun_modifier;
class Toy_body;
struct Fun_source;

// What sets one toy's use apart from the others'.
struct Toy_rules {
    const char* key;
    // The walking speed while in use, whatever the status allows.
    bool slows_in_use;
    // The fun source runs on every tick while held, at half the rate when not in use, and never resets.
    bool fun_while_held;
    // Used standing still only: in use the walking direction only turns the holder.
    bool used_standing;
    const Fun_source& fun() const;
};

// A toy that a failed "already attached" check finds on another pimlet is taken from it first: that
// pimlet leaves the toy's state and its status lets go, so one toy never sits on two pimlets.
void release_stale_holder(Hand_object& toy);

// A toy held in the hands and used while the first action is held. It lies on the ground, free to pick
// up, or is held by one pimlet, which it then draws through its own body.
class Toy : public Hand_object {
  public:
    using Body_maker = std::unique_ptr<Toy_body> (*)();

    Toy(std::string name, const Toy_rules& rules, Body_maker make_body);
    ~Toy() override;

    const Toy_rules& rules;
    Color color{1, 1, 1, 1};
    int variant = 0;

    // Null until the first attach; owned by the holder's tree while held.
    Toy_body* body() const { return body_; }

    std::string object_id() const override { return rules.key; }
    void init_states(Pimlet& pimlet) override;
    void init_hud_symbol() override;
    // Waits out the restore lock; a toy still held after it is taken from its stale holder first, so
    // that one body never sits on two pimlets.
    Task<> attach(Pimlet& holder) override;
    void detach() override;

  protected:
    // The floor picture, tinted with the toy's colour unless it keeps its own.
    void show_on_floor(art::Rect cell);

  private:
    Body_maker make_body_;
    Toy_body* body_ = nullptr;
    std::unique_ptr<Toy_body> stored_body_;  // out of the tree while the toy lies free
};

class Bubble_wand : public Toy {
  public:
    static const Toy_rules RULES;
    Bubble_wand();
    // One bubble at the holder, sent the way it faces.
    void emit_bubble();
};

class Cuddly_toy : public Toy {
  public:
    static const Toy_rules RULES;
    Cuddly_toy();
};

class Game_console : public Toy {
  public:
    static const Toy_rules RULES;
    Game_console();
};

class Skipping_rope : public Toy {
  public:
    static const Toy_rules RULES;
    Skipping_rope();
};

class Yoyo : public Toy {
  public:
    static const Toy_rules RULES;
    Yoyo();
};

// A pimlet holding a toy, standing ("<key>_idle") or walking ("<key>_walk"). One state object per id
// serves every toy of that kind: its argument is the toy's id.
class Toy_state : public Pimlet_state {
  public:
    Toy_state(const Toy_rules& rules, bool walk);

    const Toy_rules& rules;
    const bool walk;
    Toy* toy = nullptr;
    std::shared_ptr<Fun_modifier> fun_modifier;
    bool active = false;
    int64_t enter_time = 0;  // ms of the engine clock

    bool is_active() const override { return active; }
    void init(Node& owner) override;
    Variant argument() const override;
    void enter(const Variant& argument) override;
    void enable() override;
    void exit() override;
    Variant physics_step(double delta) override;

  private:
    Task<> hold(Toy& held);
    Toy_body* toy_body() const;
    // The start or the end of a use, or its fun, from the first-action flag.
    void follow_use(double delta, bool pressed);
    void add_use_time();
    Variant other_state() const;

    int toy_id_ = -1;
    bool holding_ = false;
    Connection drop_;
    bool drop_connected_ = false;
    Task_set attaching_;
};
