#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/physics/collision_object2d.h"
#include "network/synced_object.h"
#include "network/timeline_object.h"

class Pimlet;

// A toy that a pimlet carries: ball, bubble wand, cuddly toy, game console, skipping rope, yoyo. An area
// lying on the ground whose first shape is what a pimlet's reach finds; hidden while held.
class Hand_object : public Area2d, public Synced_object, public Timeline_object {
  public:
    enum Snap { POSITION, AVAILABLE, SIZE };

    explicit Hand_object(std::string name = {}) : Area2d(std::move(name)) {}

    Pimlet* pimlet = nullptr;  // the holder
    bool locked = false;       // an attach waits for the holder's restore
    Signal<> has_detached;

    // The object type key: "Ball", "Yoyo", ...
    virtual std::string object_id() const { return {}; }
    // The key and "_idle" for a pimlet standing still, else "_walk".
    virtual std::string get_state(const Pimlet& pimlet) const;
    // During a restore, waits while another pimlet still holds it (the restore lock); then a toy that
    // still has a holder is a failed check. Outside restores it completes at once.
    virtual Task<> attach(Pimlet& holder);
    virtual void detach();
    // Lying on the ground: visible, its pick-up shape on. The ball stays visible while held.
    virtual bool available() const { return visible; }
    virtual void set_available(bool on);
    // A lock still set once a restore is over is a failed check.
    virtual void check_unlock();
    virtual void init_hud_symbol() {}
    virtual void init_states(Pimlet& holder) { (void)holder; }

    std::string full_id() const override { return object_id() + "[" + std::to_string(id) + "]"; }

    // Its global position and whether it lies free.
    Array save_snapshot() override;
    void restore_snapshot(const Array& snapshot) override;

    void enter_tree() override;

  private:
    bool follows_restores_ = false;
};
