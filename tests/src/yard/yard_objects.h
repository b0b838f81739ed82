/*
 * Provides a one-seat swing for pimlet tests, with the seat reduced to a single rider pointer.
 * attach fills the seat and detach empties it, and the availability, occupancy and slap queries
 * all answer from that pointer. init_states gives a pimlet the "Swing" state that get_state names.
 */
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

// Stand-ins for the equipment until it exists: what the pimlet's reach, interaction and stealing need
// of it, and no more.

// A one-seat swing: found through its child "Reachable_ground_object", its rider slapped through its
// child "Slap_zone_R"; the state "Swing".
class Yard_swing : public Ground_object {
  public:
    static constexpr double RADIUS = 60;

    Yard_swing() : Ground_object("Swing") {
        for (const char* name : {REACHABLE_AREA, "Slap_zone_R"}) {
            auto& area = emplace_child<Area2d>(name);
            // The circle sits above the origin, covering y from -135 to -15.
            area.add_shape(Shape2d::circle(RADIUS), {0, -75});
            area.collision_layer = Pimlet::AREA_LAYER;
            // The areas are there to be found by others on AREA_LAYER; they detect nothing
            // themselves.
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
        // The seat is taken only after this wait, so rider can still be unset when attach first
        // suspends.
        co_await wait_for_unlock(locked, has_detached, [this] { return rider != nullptr; });
        rider = &pimlet;
        pimlet.set_global_position(global_position());
    }
    void detach(Pimlet& pimlet) override {
        // A pimlet that is not the rider changes nothing and emits no signal.
        if (rider != &pimlet) return;
        enable_ground_collision(pimlet);
        // Cleared before the signal, so that whoever it wakes finds the seat free.
        rider = nullptr;
        has_detached.emit();
    }
    // Area 0 exists only while someone rides; -1 means there is nobody to slap.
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
