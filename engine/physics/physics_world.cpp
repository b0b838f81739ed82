/*
 * Registers objects by kind, moves characters on request and rigid bodies once per step, and keeps
 * the index of obstacles in line with them. A move places the body's own shapes, gathers
 * candidates around the whole path, pushes the body out of overlaps, then repeatedly finds the
 * first hit and slides or bounces. These stages pass data through shared members such as own_,
 * candidates_ and placed_pool_, so they must run in that order and one move must finish before the
 * next begins. Only the final position is written back to the body, which is then indexed again.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace {

// Speed of whatever a body bounces off, so that a bounce is taken relative to it.
Vector2 obstacle_velocity(const Collision_object2d& object) {
    // What the character really covered in its last move, not what it asked for: one pressed
    // against a wall counts as still.
    if (object.kind() == Collision_object2d::Kind::CHARACTER)
        return static_cast<const Character_body2d&>(object).real_velocity();
    if (object.kind() == Collision_object2d::Kind::RIGID) {
        const auto& rigid = static_cast<const Rigid_body2d&>(object);
        // A frozen body keeps its linear_velocity but does not move, so nothing may bounce as if
        // it did.
        return rigid.freeze ? Vector2{} : rigid.linear_velocity;
    }
    return {};
}

template <class T>
void erase_value(std::vector<T*>& list, const void* value) {
    // Compares bare addresses, so a half-destroyed object need not be cast to its subclass, and a
    // list without it is left unchanged. The others keep their order, which is the registration
    // order.
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

Physics_world* physics_world_of(const Node& node) {
    // Begins with the node itself, so a world passed in is its own answer.
    for (const Node* at = &node; at; at = at->parent()) {
        if (const auto* world = dynamic_cast<const Physics_world*>(at))
            return const_cast<Physics_world*>(world);
    }
    return nullptr;
}

Physics_world::Physics_world(std::string name) : Node(std::move(name)) {}

Physics_world::~Physics_world() {
    // Our descendants outlive us by a moment while the node tree comes down: let them forget us.
    for (auto* list : {&statics_, &movers_, &areas_}) {
        for (Collision_object2d* object : *list)
            object->world_ = nullptr;
    }
}

void Physics_world::physics_process(double delta) {
    if (auto_step) step(delta);
}

void Physics_world::add_object(Collision_object2d& object) {
    // An object belongs to one world at a time, and the old one must drop its pointers before
    // world_ is overwritten.
    if (object.world_) object.world_->remove_object(object);
    object.world_ = this;
    // Counts up without reuse, so an object that leaves and returns goes to the end of the order
    // gather_obstacles() sorts by.
    object.sequence_ = next_sequence_++;
    switch (object.kind()) {
        case Collision_object2d::Kind::STATIC:
            statics_.push_back(&object);
            // Only marked here; step() calls refresh_statics() before it moves anything.
            statics_dirty_ = true;
            break;
        case Collision_object2d::Kind::CHARACTER:
        case Collision_object2d::Kind::RIGID:
            movers_.push_back(&object);
            if (free_slots_.empty()) {
                object.mover_slot_ = static_cast<uint32_t>(mover_slots_.size());
                mover_slots_.push_back(&object);
            } else {
                // Slots freed by removed bodies are used again: with slots 0 to 2 taken, removing
                // the body in 1 hands 1 to the next. A body keeps its slot while it stays in the
                // world, as the grid knows it by that number.
                object.mover_slot_ = free_slots_.back();
                free_slots_.pop_back();
                mover_slots_[object.mover_slot_] = &object;
            }
            // A round noted during an earlier stay, perhaps in another world, means nothing here.
            object.moved_round_ = 0;
            index_mover(object, object.global_placement());
            // Bodies are most often put in place right after they join: read again before the next query.
            unseen_movers_.push_back(&object);
            break;
        case Collision_object2d::Kind::AREA: areas_.push_back(&object); break;
    }
}

void Physics_world::remove_object(Collision_object2d& object, bool dying) {
    // Makes a second removal, or one asked of the wrong world, do nothing.
    if (object.world_ != this) return;
    object.world_ = nullptr;
    erase_value(statics_, &object);
    erase_value(movers_, &object);
    erase_value(areas_, &object);
    if (object.kind() == Collision_object2d::Kind::STATIC) statics_dirty_ = true;
    if (object.kind() == Collision_object2d::Kind::CHARACTER ||
        object.kind() == Collision_object2d::Kind::RIGID) {
        // The grid must let go of the slot before it is offered for reuse, or the next body there
        // would inherit the old entry.
        mover_grid_.remove(object.mover_slot_);
        mover_slots_[object.mover_slot_] = nullptr;
        free_slots_.push_back(object.mover_slot_);
        erase_value(unseen_movers_, &object);
    }
    // Nothing may keep pointing at it. It leaves the overlap lists without exit signals: it may be
    // half destroyed by now.
    for (Collision_object2d* other : areas_) {
        auto& area = static_cast<Area2d&>(*other);
        erase_value(area.overlapping_areas_, &object);
        erase_value(area.overlapping_bodies_, &object);
    }
    for (Collision_object2d* other : movers_) {
        if (other->kind() != Collision_object2d::Kind::CHARACTER) continue;
        for (Slide_collision& collision : static_cast<Character_body2d&>(*other).collisions_) {
            // The record itself stays, so the contact's index, normal and collider_id can still be
            // read after the collider is gone.
            if (collision.collider == &object) collision.collider = nullptr;
        }
    }
    // A dying object's own lists are gone already.
    if (dying) return;
    // An object that only left the tree is still whole, so its stale results can be cleared
    // through its own type.
    if (object.kind() == Collision_object2d::Kind::AREA) {
        auto& area = static_cast<Area2d&>(object);
        area.overlapping_areas_.clear();
        area.overlapping_bodies_.clear();
    } else if (object.kind() == Collision_object2d::Kind::CHARACTER) {
        static_cast<Character_body2d&>(object).collisions_.clear();
    }
}

void Physics_world::shapes_changed(Collision_object2d& object) {
    if (object.kind() == Collision_object2d::Kind::STATIC) {
        // Static shapes only raise the flag, so several edits in a row need not each rebuild the
        // index. Moving bodies are indexed at once, and areas need nothing here.
        statics_dirty_ = true;
    } else if (object.kind() != Collision_object2d::Kind::AREA) {
        index_mover(object, object.global_placement());
    }
}

// ---- Motion

bool Physics_world::place_own_shapes(const Collision_object2d& object, const Placement& at) {
    // The two lists run in parallel: own_index_ leads from a placed shape back to its index in the
    // body. With shapes 0, 1, 2 and 1 disabled it holds 0, 2.
    own_.clear();
    own_index_.clear();
    for (size_t i = 0; i < object.shapes_.size(); ++i) {
        const Collision_shape& shape = object.shapes_[i];
        if (shape.disabled) continue;
        own_.push_back(place_shape(shape, at));
        own_index_.push_back(static_cast<uint32_t>(i));
    }
    // False when no shape is enabled. Callers then move the body freely, and must not read
    // own_[0].
    return !own_.empty();
}

void Physics_world::gather_obstacles(const Collision_object2d& self, const Aabb& box) {
    candidates_.clear();
    placed_pool_.clear();
    query_static_index(box);
    for (uint32_t e : static_hits_) {
        const Static_entry& entry = static_entries_[e];
        // Only the mover's mask counts; whether the obstacle's mask includes the mover does not
        // matter.
        if (entry.object == &self || !self.collides_with(*entry.object)) continue;
        // Points into static_entries_, which must therefore stay unchanged while candidates_ is in
        // use.
        candidates_.push_back({entry.object, entry.shape, &entry.placed});
    }
    const size_t statics_end = candidates_.size();
    // Moving bodies are placed where they are now: one moved earlier in this tick is seen there.
    query_movers(box);
    for (const Near_mover& near : near_movers_) {
        Collision_object2d* other = near.object;
        if (other == &self || !self.collides_with(*other)) continue;
        for (size_t i = 0; i < other->shapes_.size(); ++i) {
            const Collision_shape& shape = other->shapes_[i];
            if (shape.disabled) continue;
            Placed_shape placed = place_shape(shape, near.at);
            if (!placed.box.overlaps(box)) continue;
            placed_pool_.push_back(placed);
            // The address is left null for now, since placed_pool_ may still grow and move its
            // elements.
            candidates_.push_back({other, static_cast<uint32_t>(i), nullptr});
        }
    }
    // Candidates from statics_end on were added in step with the pool, so the two pair up by
    // position. This must come before the sort, which breaks that pairing.
    for (size_t i = statics_end, p = 0; i < candidates_.size(); ++i, ++p)
        candidates_[i].placed = &placed_pool_[p];
    // Makes the outcome independent of the order in which the indexes report: pushes are applied
    // in this order, and first_hit() keeps the earlier of two equal hits.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.object->sequence_ != b.object->sequence_ ? a.object->sequence_ < b.object->sequence_
                                                          : a.shape < b.shape;
    });
}

Vector2 Physics_world::recover(double margin, std::vector<Contact>* pushes) {
    // Push out of anything already overlapped (a body put there, or one that moved in), to the margin.
    Vector2 offset;
    // Leaving one obstacle can push into another, so it goes round again until a pass finds no
    // overlap, four times at most.
    for (int pass = 0; pass < 4; ++pass) {
        bool pushed = false;
        for (size_t i = 0; i < own_.size(); ++i) {
            for (const Candidate& c : candidates_) {
                if (c.object->shapes_.size() <= c.shape || c.object->shapes_[c.shape].disabled) continue;
                if (!own_[i].box.shifted(offset).overlaps(c.placed->box)) continue;
                const Separation s = separation(own_[i], offset, *c.placed);
                // Being inside the margin without overlapping is no reason for a push; the sweep
                // deals with that.
                if (s.distance >= 0) continue;
                // Out of the overlap and on to the margin: a distance of -0.5 with margin 0.08
                // moves 0.58. The offset applies at once to the tests that follow.
                offset += s.normal * (margin - s.distance);
                pushed = true;
                // Recorded for integrate(), which bounces off them; characters pass null. One
                // obstacle can appear more than once.
                if (pushes) pushes->push_back({c.object, c.shape, own_index_[i], 0, s});
            }
        }
        if (!pushed) break;
    }
    return offset;
}

bool Physics_world::first_hit(Vector2 offset, Vector2 motion, double margin, Contact& hit) {
    bool found = false;
    // Above any fraction sweep() reports for a hit, so the first one found is taken.
    hit.fraction = 2;
    for (size_t i = 0; i < own_.size(); ++i) {
        const Aabb from = own_[i].box.shifted(offset);
        // Covers the shape's box at both ends of the motion and, the motion being straight,
        // everywhere between, plus the margin.
        const Aabb reach = from.merged(from.shifted(motion)).grown(margin);
        for (const Candidate& c : candidates_) {
            // Read now, not when gathered: a shape switched off since is already gone.
            if (c.object->shapes_.size() <= c.shape || c.object->shapes_[c.shape].disabled) continue;
            if (!reach.overlaps(c.placed->box)) continue;
            const Sweep_hit h = sweep(own_[i], offset, motion, *c.placed, margin);
            if (h.hit && h.fraction < hit.fraction) {
                hit = {c.object, c.shape, own_index_[i], h.fraction, h.contact};
                found = true;
            }
        }
    }
    return found;
}

bool Physics_world::move_character(Character_body2d& body, double delta) {
    // Cleared before any early return, so a refused move leaves no contact of the previous one
    // behind.
    body.collisions_.clear();
    Vector2 motion = body.velocity * delta;
    if (!(delta > 0) || !is_finite(motion)) {
        body.real_velocity_ = {};
        return false;
    }
    begin_move(body);
    const Placement start = body.global_placement();
    const double margin = std::max(0.0, body.safe_margin);
    if (!place_own_shapes(body, start)) {
        body.set_global_position(start.origin + motion);
        index_mover(body, body.global_placement());
        body.real_velocity_ = body.velocity;
        return false;
    }
    Aabb own_box = own_[0].box;
    for (const Placed_shape& placed : own_)
        own_box = own_box.merged(placed.box);
    // No path of slides is longer than the motion itself.
    const double reach = motion.length() + 4 * margin + 1;
    gather_obstacles(body, own_box.grown(reach));
    Vector2 offset = recover(margin, nullptr);
    // The reach has one unit to spare for the push. A longer one may carry the body beyond the
    // gathered area, so the obstacles are collected around its new place.
    if (offset.length() > 1) gather_obstacles(body, own_box.shifted(offset).grown(reach));

    // At least one round runs, even with max_slides at 0. Motion left after the last round is
    // dropped.
    for (int slide = 0; slide < std::max(1, body.max_slides); ++slide) {
        if (motion.length_squared() == 0) break;
        Contact hit;
        if (!first_hit(offset, motion, margin, hit)) {
            offset += motion;
            break;
        }
        const Vector2 travel = motion * hit.fraction;
        const Vector2 remainder = motion - travel;
        const Vector2 n = hit.separation.normal;
        offset += travel;
        body.collisions_.push_back({hit.separation.point, n, travel, remainder,
                                    static_cast<Physics_body2d*>(hit.object), hit.object->instance_id(),
                                    static_cast<int>(hit.shape), static_cast<int>(hit.own_shape)});
        // Takes out the part along the normal. A motion of (10, 10) meeting normal (-1, 0) at
        // fraction 0.25 travels (2.5, 2.5), leaves (7.5, 7.5) and goes on as (0, 7.5).
        motion = remainder - n * remainder.dot(n);
        const double into = body.velocity.dot(n);
        // Only a velocity heading into the surface is cut, so one already pointing away is not
        // slowed. Here (10, 10) would become (0, 10).
        if (into < 0) body.velocity -= n * into;
    }
    body.set_global_position(start.origin + offset);
    // Indexed at once, so a body moving later in the same tick meets this one at its new place.
    index_mover(body, body.global_placement());
    // Taken from the whole offset, so a push out of an overlap counts as well as the slides.
    body.real_velocity_ = offset / delta;
    return !body.collisions_.empty();
}

void Physics_world::integrate(Rigid_body2d& body, double delta) {
    if (body.freeze || !(delta > 0)) return;
    // Held at zero, so strong damping stops the body instead of reversing it: a damping of 2 over
    // 0.1 leaves a factor of 0.8, while 20 over 0.1 leaves 0.
    body.linear_velocity *= std::max(0.0, 1 - body.linear_damp * delta);
    if (!is_finite(body.linear_velocity)) body.linear_velocity = {};
    begin_move(body);
    const Placement start = body.global_placement();
    if (!place_own_shapes(body, start)) {
        body.set_global_position(start.origin + body.linear_velocity * delta);
        index_mover(body, body.global_placement());
        return;
    }
    const double margin = std::max(0.0, body.safe_margin);
    const double restitution = std::clamp(body.bounce, 0.0, 1.0);
    // Reverses the closing speed relative to the obstacle and returns the `bounce` share of it. At
    // 10 towards a still wall with bounce 0.5, closing is -10 and the velocity ends at 5 away from
    // it. Only this body's velocity changes, and a contact already separating is left alone.
    auto bounce_off = [&](const Contact& contact) {
        const Vector2 n = contact.separation.normal;
        const Vector2 other = obstacle_velocity(*contact.object);
        const double closing = (body.linear_velocity - other).dot(n);
        if (closing < 0) body.linear_velocity -= n * ((1 + restitution) * closing);
    };
    Aabb own_box = own_[0].box;
    for (const Placed_shape& placed : own_)
        own_box = own_box.merged(placed.box);
    const double reach = body.linear_velocity.length() * delta + 4 * margin + 1;
    gather_obstacles(body, own_box.grown(reach));
    // recover() only appends, so contacts of the body moved before must go first.
    contacts_.clear();
    Vector2 offset = recover(margin, &contacts_);
    // Done before the first motion is computed, so the body does not head straight back into what
    // it was pushed out of.
    for (const Contact& contact : contacts_)
        bounce_off(contact);
    if (offset.length() > 1) gather_obstacles(body, own_box.shifted(offset).grown(reach));

    // A bounce can speed the body up (off a body coming at it): the reach then no longer covers the
    // path, and the obstacles are gathered again.
    double time_left = 1;
    for (int i = 0; i < 4 && time_left > 0; ++i) {
        // Computed anew each round, because a bounce changes the velocity for the rest of the
        // step.
        const Vector2 motion = body.linear_velocity * (delta * time_left);
        if (motion.length_squared() == 0) break;
        if (motion.length() > reach)
            gather_obstacles(body, own_box.shifted(offset).grown(motion.length() + reach));
        Contact hit;
        if (!first_hit(offset, motion, margin, hit)) {
            offset += motion;
            break;
        }
        offset += motion * hit.fraction;
        // The fraction is of the remaining time: hits at 0.25 and then 0.5 leave 0.75 and then
        // 0.375 of the step.
        time_left *= 1 - hit.fraction;
        bounce_off(hit);
    }
    body.set_global_position(start.origin + offset);
    index_mover(body, body.global_placement());
}

void Physics_world::step(double delta) {
    ++steps_;
    // Both refreshes come before the moves, which look up their obstacles in these indexes.
    refresh_statics();
    refresh_movers();
    // In registration order, each body meeting those before it where they have just moved.
    // Characters are obstacles here and move only through move_character().
    for (Collision_object2d* object : movers_) {
        if (object->kind() == Collision_object2d::Kind::RIGID)
            integrate(static_cast<Rigid_body2d&>(*object), delta);
    }
    // Last, so that the areas report overlaps with the bodies where this step left them.
    refresh_areas();
}
