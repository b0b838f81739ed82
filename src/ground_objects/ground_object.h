#pragma once

#include <string>
#include <vector>

#include "engine/physics/collision_object2d.h"
#include "network/synced_object.h"
#include "network/timeline_object.h"

class Area2d;
class Pimlet;

// A piece of equipment that pimlets ride: swing, see-saw, spring rider, merry-go-round. What the pimlet
// mounts, leaves and slaps through; each apparatus fills it in.
class Ground_object : public Static_body2d, public Synced_object, public Timeline_object {
  public:
    // The area of an apparatus that a pimlet's reaching area finds it by.
    static constexpr const char* REACHABLE_AREA = "Reachable_ground_object";
    // Slap areas begin with this; riders are reached only through them.
    static constexpr const char* SLAP_ZONE_PREFIX = "Slap_zone";

    explicit Ground_object(std::string name = {}) : Static_body2d(std::move(name)) {}

    virtual bool is_pimlet_on(const Pimlet& pimlet) const {
        (void)pimlet;
        return false;
    }
    // A place is free.
    virtual bool available() const { return false; }
    // The object type key: "Swing", "See_saw", ...
    virtual std::string object_id() const { return "Ground_object"; }
    // The pimlet state that mounting enters.
    virtual std::string get_state(const Pimlet& pimlet) const {
        (void)pimlet;
        return {};
    }
    // Called just before mounting.
    virtual void unsync() {}
    virtual void attach(Pimlet& pimlet) { (void)pimlet; }
    virtual void detach(Pimlet& pimlet) { (void)pimlet; }
    // Which place a slap area belongs to; -1 when that place is empty.
    virtual int area_id(const Area2d& area) const {
        (void)area;
        return 0;
    }
    // Whom a slap through that place hits: nobody, its rider, or every rider of a full merry-go-round.
    virtual std::vector<Pimlet*> slapped_pimlet(int area) const {
        (void)area;
        return {};
    }
    virtual void init_hud_symbol() {}
    virtual void init_states(Pimlet& pimlet) { (void)pimlet; }

    std::string full_id() const override { return object_id() + "[" + std::to_string(id) + "]"; }
};
