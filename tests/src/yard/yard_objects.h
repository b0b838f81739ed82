#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/shape2d.h"
#include "ground_objects/equipment_state.h"
#include "ground_objects/ground_object.h"
#include "ground_objects/object_keys.h"
#include "hand_objects/hand_object.h"
#include "network/network.h"
#include "network/restore_lock.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "pimlet/state/pimlet_state.h"

// Stand-ins for the toys and the equipment until they exist: what the pimlet's reach, interaction and
// stealing need of them, and no more.

// Holding a toy: stays until a change of state from outside.
class Yard_object_state : public Pimlet_state {
  public:
    // The object's id, as for every object state.
    Variant argument() const override { return entered_with; }
    void enter(const Variant& argument) override {
        entered_with = argument;
        pimlet->status->slappable = true;
    }

    Variant entered_with;
};

// A toy lying where it is put; "<key>_idle" and "<key>_walk" are its states.
class Yard_toy : public Hand_object {
  public:
    static constexpr double RADIUS = 40;

    explicit Yard_toy(std::string key) : Hand_object(key), key_(std::move(key)) {
        add_shape(Shape2d::circle(RADIUS));
        collision_layer = Pimlet::AREA_LAYER;
        collision_mask = 0;
        monitoring = false;
    }
    std::string object_id() const override { return key_; }
    void init_states(Pimlet& pimlet) override {
        pimlet.add_state(std::make_unique<Yard_object_state>(), key_ + "_idle");
        pimlet.add_state(std::make_unique<Yard_object_state>(), key_ + "_walk");
    }

  private:
    std::string key_;
};

// A one-seat swing: found through its child "Reachable_ground_object", its rider slapped through its
// child "Slap_zone_R"; the state "Swing".
class Yard_swing : public Ground_object {
  public:
    static constexpr double RADIUS = 60;

    Yard_swing() : Ground_object("Swing") {
        for (const char* name : {REACHABLE_AREA, "Slap_zone_R"}) {
            auto& area = emplace_child<Area2d>(name);
            area.add_shape(Shape2d::circle(RADIUS), {0, -75});
            area.collision_layer = Pimlet::AREA_LAYER;
            area.collision_mask = 0;
            area.monitoring = false;
        }
        collision_layer = 0;  // pimlets walk through it
    }

    Pimlet* rider = nullptr;

    bool is_pimlet_on(const Pimlet& pimlet) const override { return rider == &pimlet; }
    bool available() const override { return rider == nullptr; }
    std::string object_id() const override { return "Swing"; }
    std::string get_state(const Pimlet&) const override { return "Swing"; }
    Task<> attach(Pimlet& pimlet) override {
        co_await wait_for_unlock(locked, has_detached, [this] { return rider != nullptr; });
        rider = &pimlet;
        pimlet.set_global_position(global_position());
    }
    void detach(Pimlet& pimlet) override {
        if (rider != &pimlet) return;
        enable_ground_collision(pimlet);
        rider = nullptr;
        has_detached.emit();
    }
    int area_id(const Area2d&) const override { return rider ? 0 : -1; }
    std::vector<Pimlet*> slapped_pimlet(int area) const override {
        if (area != 0 || !rider) return {};
        return {rider};
    }
    void init_states(Pimlet& pimlet) override {
        pimlet.add_state(
            std::make_unique<Equipment_state>("Swing", "Swing", &find_object_key("Swing")->fun, false),
            "Swing");
    }

    bool locked = false;
    Signal<> has_detached;
};
