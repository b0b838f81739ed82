/*
 * Finds what overlaps what: once per step for the areas, and on demand for a single shape. The
 * step pass places the area shapes, tests each monitoring area against static bodies, moving
 * bodies and other areas, and stores the results in its overlap lists. Differences from the
 * previous lists are queued and sent only once all lists are up to date, because handlers can
 * alter the world. Immediate queries leave those lists alone and return a fresh one. Both paths
 * sort by sequence number, so the order in which the indexes give their hits does not show.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

// Areas and immediate queries.

void Physics_world::refresh_areas() {
    // Every area shape placed once, and a grid of them: nothing moves until the signals go out.
    const size_t filed = placed_areas_.size();
    placed_areas_.clear();
    for (Collision_object2d* object : areas_) {
        const Placement at = object->global_placement();
        for (size_t i = 0; i < object->shapes_.size(); ++i) {
            const Collision_shape& shape = object->shapes_[i];
            if (shape.disabled) continue;
            placed_areas_.push_back({object, static_cast<uint32_t>(i), place_shape(shape, at)});
        }
    }
    for (uint32_t i = 0; i < placed_areas_.size(); ++i)
        area_grid_.set(i, placed_areas_[i].placed.box);
    // Drops the indices left over from a longer previous list. With five shapes filed before and
    // three now, 3 and 4 go; otherwise a query could return an index past the end of
    // placed_areas_.
    for (size_t i = placed_areas_.size(); i < filed; ++i)
        area_grid_.remove(static_cast<uint32_t>(i));
    const std::vector<Placed_part>& areas = placed_areas_;
    ensure_static_index();

    // Each object has its own sequence number: a plain sort orders the lists as a stable one would.
    auto by_sequence = [](const Collision_object2d* a, const Collision_object2d* b) {
        return a->sequence_ < b->sequence_;
    };
    // Local rather than a member, so a handler that steps this world again cannot disturb the
    // queue being sent.
    std::vector<Pending_signal> pending;
    std::vector<Area2d*> found_areas;
    std::vector<Physics_body2d*> found_bodies;
    std::vector<const void*> sorted_before, sorted_after;
    size_t area_shape = 0;  // walks `areas` alongside areas_
    for (Collision_object2d* object : areas_) {
        auto& area = static_cast<Area2d&>(*object);
        found_areas.clear();
        found_bodies.clear();
        const size_t first = area_shape;
        // Both lists follow the order of areas_, so an area's shapes form one run, from first up
        // to area_shape. The run is empty when all its shapes are disabled.
        while (area_shape < areas.size() && areas[area_shape].object == object)
            ++area_shape;
        // An area that stopped monitoring keeps both found lists empty, so the comparison below
        // reports everything it held as exited.
        if (area.monitoring) {
            for (size_t s = first; s < area_shape; ++s) {
                const Placed_shape& mine = areas[s].placed;
                query_static_index(mine.box);
                for (uint32_t e : static_hits_) {
                    const Static_entry& entry = static_entries_[e];
                    // The static index files disabled shapes too, so the flag must be read here.
                    if (!area.collides_with(*entry.object) || entry.object->shapes_[entry.shape].disabled)
                        continue;
                    if (shapes_overlap(mine, entry.placed))
                        found_bodies.push_back(static_cast<Physics_body2d*>(entry.object));
                }
                query_movers(mine.box);
                for (const Near_mover& near : near_movers_) {
                    if (!area.collides_with(*near.object)) continue;
                    for (const Collision_shape& shape : near.object->shapes_) {
                        if (shape.disabled || !may_overlap(shape, near.at, mine.box)) continue;
                        const Placed_shape other = place_shape(shape, near.at);
                        if (mine.box.overlaps(other.box) && shapes_overlap(mine, other))
                            found_bodies.push_back(static_cast<Physics_body2d*>(near.object));
                    }
                }
                area_grid_.query(mine.box, area_hits_);
                for (uint32_t hit : area_hits_) {
                    const Placed_part& other = areas[hit];
                    auto& other_area = static_cast<Area2d&>(*other.object);
                    // Detection is one way: this area must be monitoring and the other
                    // monitorable, so A can list B while B does not list A.
                    if (&other_area == &area || !other_area.monitorable || !area.collides_with(other_area))
                        continue;
                    if (shapes_overlap(mine, other.placed)) found_areas.push_back(&other_area);
                }
            }
        }
        // An object is pushed once for each touching pair of shapes. Sorting by its unique number
        // brings the copies together, and unique then leaves one.
        std::sort(found_areas.begin(), found_areas.end(), by_sequence);
        found_areas.erase(std::unique(found_areas.begin(), found_areas.end()), found_areas.end());
        std::sort(found_bodies.begin(), found_bodies.end(), by_sequence);
        found_bodies.erase(std::unique(found_bodies.begin(), found_bodies.end()), found_bodies.end());

        // Those gone in the old list's order, then those come in the new one's.
        auto diff = [&](const auto& before, const auto& after, Pending_signal::Kind gone,
                        Pending_signal::Kind came) {
            if (before == after) return;
            auto sorted = [](std::vector<const void*>& out, const auto& list) {
                out.assign(list.begin(), list.end());
                std::sort(out.begin(), out.end());
            };
            // These copies are sorted by address only to allow binary search. The loops below walk
            // the original lists, so addresses never affect the signal order.
            sorted(sorted_before, before);
            sorted(sorted_after, after);
            auto in = [](const std::vector<const void*>& list, const void* object) {
                return std::binary_search(list.begin(), list.end(), object);
            };
            // With before {A, B} and after {B, C}, this loop queues A as gone and the next queues
            // C as come; B sends nothing. Each old pointer is dereferenced, so the stored lists
            // must hold only living objects.
            for (auto* old : before) {
                if (!in(sorted_after, old)) pending.push_back({gone, &area, old, area.life(), old->life()});
            }
            for (auto* now : after) {
                if (!in(sorted_before, now)) pending.push_back({came, &area, now, area.life(), now->life()});
            }
        };
        diff(area.overlapping_areas_, found_areas, Pending_signal::AREA_EXITED, Pending_signal::AREA_ENTERED);
        diff(area.overlapping_bodies_, found_bodies, Pending_signal::BODY_EXITED,
             Pending_signal::BODY_ENTERED);
        // Stored before any signal goes out, so the first handler to run already finds this step's
        // lists on all the areas.
        area.overlapping_areas_.assign(found_areas.begin(), found_areas.end());
        area.overlapping_bodies_.assign(found_bodies.begin(), found_bodies.end());
    }

    // Handlers may move, free or add anything, this world included.
    const std::weak_ptr<const void> life = this->life();
    for (const Pending_signal& signal : pending) {
        // Once a handler has destroyed the world, the remaining signals are dropped and no member
        // may be touched.
        if (life.expired()) return;
        // Must come before the world_ test, which reads through both raw pointers.
        if (signal.area_life.expired() || signal.other_life.expired()) continue;
        // Both are alive, but an earlier handler took one out of this world: its exits are dropped
        // as well as its entries.
        if (signal.area->world_ != this || signal.other->world_ != this) continue;
        switch (signal.kind) {
            case Pending_signal::AREA_EXITED:
                signal.area->area_exited.emit(static_cast<Area2d&>(*signal.other));
                break;
            case Pending_signal::AREA_ENTERED:
                signal.area->area_entered.emit(static_cast<Area2d&>(*signal.other));
                break;
            case Pending_signal::BODY_EXITED:
                signal.area->body_exited.emit(static_cast<Physics_body2d&>(*signal.other));
                break;
            case Pending_signal::BODY_ENTERED:
                signal.area->body_entered.emit(static_cast<Physics_body2d&>(*signal.other));
                break;
        }
    }
}

// ---- Immediate queries

std::vector<Collision_object2d*> Physics_world::intersect_shape(const Shape2d& shape, const Placement& at,
                                                                uint32_t mask, bool with_areas,
                                                                bool with_bodies) {
    return intersect(shape, at, mask, false, with_areas, with_bodies);
}

std::vector<Collision_object2d*> Physics_world::intersect(const Shape2d& shape, const Placement& at,
                                                          uint32_t mask, bool any_layer, bool with_areas,
                                                          bool with_bodies) {
    // Only the object's layer counts, not its own mask: mask 6 accepts layer 4 (6 & 4 is 4) and
    // refuses layer 1.
    auto layer_fits = [&](const Collision_object2d& object) {
        return any_layer || (mask & object.collision_layer) != 0;
    };
    const Placed_shape mine = place_shape(shape, at);
    std::vector<Collision_object2d*> found;
    auto test = [&](Collision_object2d* object, const Placed_shape& placed) {
        if (mine.box.overlaps(placed.box) && shapes_overlap(mine, placed)) found.push_back(object);
    };
    // Reads the placement at the time of the call and stops at the first touching shape, so one
    // call adds the object at most once.
    auto test_live = [&](Collision_object2d* object) {
        if (!layer_fits(*object)) return;
        const Placement where = object->global_placement();
        for (const Collision_shape& s : object->shapes_) {
            if (s.disabled || !may_overlap(s, where, mine.box)) continue;
            const size_t before = found.size();
            test(object, place_shape(s, where));
            if (found.size() != before) return;
        }
    };
    if (with_bodies) {
        query_static_index(mine.box);
        for (uint32_t e : static_hits_) {
            const Static_entry& entry = static_entries_[e];
            if (!layer_fits(*entry.object) || entry.object->shapes_[entry.shape].disabled) continue;
            test(entry.object, entry.placed);
        }
        // Walks all moving bodies instead of asking their grid, which can lag behind a body placed
        // by code.
        for (Collision_object2d* object : movers_)
            test_live(object);
    }
    if (with_areas) {
        for (Collision_object2d* object : areas_)
            test_live(object);
    }
    // Merges the three groups into registration order and puts side by side the copies of a static
    // body touched by several of its shapes.
    std::sort(found.begin(), found.end(), [](const Collision_object2d* a, const Collision_object2d* b) {
        return a->sequence_ < b->sequence_;
    });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<Area2d*> Physics_world::query_overlapping_areas(const Area2d& area) {
    std::vector<Area2d*> areas;
    // The empty check also protects the shapes_[0] below.
    if (area.world_ != this || area.shapes_.empty()) return areas;
    // The mask of 0 is ignored because any_layer is on. Bodies are left out, so each object
    // returned is an area and the cast holds.
    for (Collision_object2d* object :
         intersect(area.shapes_[0].shape, area.shape_placement(0), 0, true, true, false))
        areas.push_back(static_cast<Area2d*>(object));
    return areas;
}
