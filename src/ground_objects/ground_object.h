#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/physics/collision_object2d.h"
#include "network/synced_object.h"
#include "network/timeline_object.h"

class Area2d;
class Pimlet;

// A piece of equipment that pimlets ride: swing, see-saw, spring rider, merry-go-round. What the pimlet
// mounts, leaves and slaps through; each apparatus fills it in.
//
// A place is one seat or holder. Its pimlet-side state names it in its argument (`place`), so that a
// restore can put the rider back; while a restore finds that place still held by a pimlet that is not
// restored yet, the attach waits for the place's detached signal (the restore lock).
class Ground_object : public Static_body2d, public Synced_object, public Timeline_object {
  public:
    // The area of an apparatus that a pimlet's reaching area finds it by.
    static constexpr const char* REACHABLE_AREA = "Reachable_ground_object";
    // Slap areas begin with this; riders are reached only through them.
    static constexpr const char* SLAP_ZONE_PREFIX = "Slap_zone";
    // A place pumped past this amplitude knocks over who stands in its danger zone.
    static constexpr double DANGER_AMPLITUDE = 0.5;

    explicit Ground_object(std::string name = {}) : Static_body2d(std::move(name)) {}

    // ---- Operations in slot order ----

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
    // Puts the pimlet on a place the apparatus chooses; may wait for the restore lock.
    virtual Task<> attach(Pimlet& pimlet);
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

    // ---- What every apparatus offers besides ----

    // Registers the key's symbol with the heads-up display.
    virtual void init_hud_symbol();
    // Adds the key's pimlet states; the machine keeps the first state filed under an id.
    virtual void init_states(Pimlet& pimlet) { (void)pimlet; }
    std::string full_id() const override { return object_id() + "[" + std::to_string(id) + "]"; }

    // The place a pimlet holds, as its state names it (null for the single seat); null when none.
    virtual Variant place_of(const Pimlet& pimlet) const {
        (void)pimlet;
        return {};
    }
    // Takes the given place; may wait for the restore lock. The place is copied into the frame first.
    virtual Task<> attach_to_place(Pimlet& pimlet, Variant place);
    // Presentation of a rider getting on and off, run by the state's enable and disable.
    virtual void animate_enter(Pimlet& pimlet) { (void)pimlet; }
    virtual void animate_exit(Pimlet& pimlet, const Variant& place) { (void)pimlet, (void)place; }
    // After every restore: a lock still set is a failed check.
    virtual void check_unlock() {}
    // After every rewind: hides the hints of places without a player rider.
    virtual void update_hud() {}

    // ---- Danger zone ----

    // The pimlet whose "Feet" the zone overlaps first, not `rider` and not invulnerable; -1 when none.
    // Reads the engine's overlap list: no query is made.
    static int hitable_pimlet_id(const Area2d& zone, const Pimlet* rider);
    // On the host and in live play only: the hit becomes a timeline event of this object, so that a
    // re-simulation replays it from the timestamp and adds none of its own.
    void activate_danger_zone(const Area2d& zone, const Pimlet* rider);
    // The event: the pimlet cries and loses the one-off fun, unless it already cries or may not be hit.
    void hit_pimlet(const Variant& pimlet_id);

    const Event_table& event_methods() const override;
    void enter_tree() override;

  protected:
    // Re-enables the pimlet's "Ground_collision", which its riding state disabled.
    static void enable_ground_collision(Pimlet& pimlet);
    // A rider's full id, or "null".
    static std::string id_or_null(const Pimlet* pimlet);

  private:
    bool follows_timeline_ = false;
};
