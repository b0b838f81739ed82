#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool same_placement(const Placement& a, const Placement& b) {
    return a.origin == b.origin && a.rotation == b.rotation;
}

// Speed of whatever a body bounces off, so that a bounce is taken relative to it.
Vector2 obstacle_velocity(const Collision_object2d& object) {
    if (object.kind() == Collision_object2d::Kind::CHARACTER)
        return static_cast<const Character_body2d&>(object).real_velocity();
    if (object.kind() == Collision_object2d::Kind::RIGID) {
        const auto& rigid = static_cast<const Rigid_body2d&>(object);
        return rigid.freeze ? Vector2{} : rigid.linear_velocity;
    }
    return {};
}

// The grid cell `offset` from the origin falls in, clamped before the cast: a far box overflows an int.
int cell_of(double offset, double cell_size, int count) {
    return static_cast<int>(std::clamp(std::floor(offset / cell_size), 0.0, static_cast<double>(count - 1)));
}

template <class T>
void erase_value(std::vector<T*>& list, const void* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

Physics_world* physics_world_of(const Node& node) {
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
    if (object.world_) object.world_->remove_object(object);
    object.world_ = this;
    object.sequence_ = next_sequence_++;
    switch (object.kind()) {
        case Collision_object2d::Kind::STATIC:
            statics_.push_back(&object);
            statics_dirty_ = true;
            break;
        case Collision_object2d::Kind::CHARACTER:
        case Collision_object2d::Kind::RIGID: movers_.push_back(&object); break;
        case Collision_object2d::Kind::AREA: areas_.push_back(&object); break;
    }
}

void Physics_world::remove_object(Collision_object2d& object, bool dying) {
    if (object.world_ != this) return;
    object.world_ = nullptr;
    erase_value(statics_, &object);
    erase_value(movers_, &object);
    erase_value(areas_, &object);
    if (object.kind() == Collision_object2d::Kind::STATIC) statics_dirty_ = true;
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
            if (collision.collider == &object) collision.collider = nullptr;
        }
    }
    // A dying object's own lists are gone already.
    if (dying) return;
    if (object.kind() == Collision_object2d::Kind::AREA) {
        auto& area = static_cast<Area2d&>(object);
        area.overlapping_areas_.clear();
        area.overlapping_bodies_.clear();
    } else if (object.kind() == Collision_object2d::Kind::CHARACTER) {
        static_cast<Character_body2d&>(object).collisions_.clear();
    }
}

void Physics_world::shapes_changed(Collision_object2d& object) {
    if (object.kind() == Collision_object2d::Kind::STATIC) statics_dirty_ = true;
}

// ---- Static index: a uniform grid over the static shapes, rebuilt only when they change.

void Physics_world::refresh_statics() {
    if (statics_dirty_) return;
    for (const Collision_object2d* object : statics_) {
        if (!same_placement(object->global_placement(), object->indexed_placement_)) {
            statics_dirty_ = true;
            return;
        }
    }
}

void Physics_world::ensure_static_index() {
    if (statics_dirty_) rebuild_static_index();
}

void Physics_world::rebuild_static_index() {
    statics_dirty_ = false;
    static_entries_.clear();
    for (Collision_object2d* object : statics_) {
        object->indexed_placement_ = object->global_placement();
        for (size_t i = 0; i < object->shapes_.size(); ++i) {
            const Collision_shape& shape = object->shapes_[i];
            const Placement at = compose(object->indexed_placement_, {shape.offset, shape.rotation});
            static_entries_.push_back({object, static_cast<uint32_t>(i), place_shape(shape.shape, at)});
        }
    }
    entry_stamp_.assign(static_entries_.size(), 0);
    stamp_ = 0;
    grid_columns_ = grid_rows_ = 0;
    cell_start_.clear();
    cell_entries_.clear();
    bool any = false;
    Aabb bounds;
    for (const Static_entry& entry : static_entries_) {
        if (!finite(entry.placed.box.min) || !finite(entry.placed.box.max)) continue;
        bounds = any ? bounds.merged(entry.placed.box) : entry.placed.box;
        any = true;
    }
    if (!any) return;
    // 128 px cells suit bodies of tens of pixels; a wide spread gets coarser cells to bound memory.
    constexpr double max_cells = 1 << 16;
    cell_size_ = 128;
    // Statics at both ends of the double range are further apart than a double holds.
    constexpr double largest = std::numeric_limits<double>::max();
    const Vector2 extent{std::min(bounds.max.x - bounds.min.x, largest),
                         std::min(bounds.max.y - bounds.min.y, largest)};
    while ((std::floor(extent.x / cell_size_) + 1) * (std::floor(extent.y / cell_size_) + 1) > max_cells)
        cell_size_ *= 2;
    grid_origin_ = bounds.min;
    grid_columns_ = static_cast<int>(std::floor(extent.x / cell_size_)) + 1;
    grid_rows_ = static_cast<int>(std::floor(extent.y / cell_size_)) + 1;
    const size_t cells = static_cast<size_t>(grid_columns_) * static_cast<size_t>(grid_rows_);
    auto cell_range = [&](const Aabb& box, int& x0, int& y0, int& x1, int& y1) {
        x0 = cell_of(box.min.x - grid_origin_.x, cell_size_, grid_columns_);
        y0 = cell_of(box.min.y - grid_origin_.y, cell_size_, grid_rows_);
        x1 = cell_of(box.max.x - grid_origin_.x, cell_size_, grid_columns_);
        y1 = cell_of(box.max.y - grid_origin_.y, cell_size_, grid_rows_);
    };
    // Two passes, counting then filling, give each cell one contiguous run of entry indices.
    cell_start_.assign(cells + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint32_t> fill;
        if (pass == 1) {
            for (size_t c = 0; c < cells; ++c)
                cell_start_[c + 1] += cell_start_[c];
            cell_entries_.resize(cell_start_[cells]);
            fill.assign(cell_start_.begin(), cell_start_.end() - 1);
        }
        for (uint32_t e = 0; e < static_entries_.size(); ++e) {
            const Aabb& box = static_entries_[e].placed.box;
            if (!finite(box.min) || !finite(box.max)) continue;
            int x0, y0, x1, y1;
            cell_range(box, x0, y0, x1, y1);
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const size_t c =
                        static_cast<size_t>(y) * static_cast<size_t>(grid_columns_) + static_cast<size_t>(x);
                    if (pass == 0)
                        ++cell_start_[c + 1];
                    else
                        cell_entries_[fill[c]++] = e;
                }
            }
        }
    }
}

void Physics_world::query_static_index(const Aabb& box) {
    static_hits_.clear();
    ensure_static_index();
    if (grid_columns_ == 0 || !finite(box.min) || !finite(box.max)) return;
    const Vector2 far = grid_origin_ + Vector2{grid_columns_ * cell_size_, grid_rows_ * cell_size_};
    if (box.max.x < grid_origin_.x || box.max.y < grid_origin_.y || box.min.x > far.x || box.min.y > far.y)
        return;
    const int x0 = cell_of(box.min.x - grid_origin_.x, cell_size_, grid_columns_);
    const int y0 = cell_of(box.min.y - grid_origin_.y, cell_size_, grid_rows_);
    const int x1 = cell_of(box.max.x - grid_origin_.x, cell_size_, grid_columns_);
    const int y1 = cell_of(box.max.y - grid_origin_.y, cell_size_, grid_rows_);
    if (++stamp_ == 0) {
        std::fill(entry_stamp_.begin(), entry_stamp_.end(), 0);
        stamp_ = 1;
    }
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const size_t c =
                static_cast<size_t>(y) * static_cast<size_t>(grid_columns_) + static_cast<size_t>(x);
            for (uint32_t i = cell_start_[c]; i < cell_start_[c + 1]; ++i) {
                const uint32_t e = cell_entries_[i];
                if (entry_stamp_[e] == stamp_) continue;
                entry_stamp_[e] = stamp_;
                if (static_entries_[e].placed.box.overlaps(box)) static_hits_.push_back(e);
            }
        }
    }
    std::sort(static_hits_.begin(), static_hits_.end());
}

// ---- Motion

bool Physics_world::place_own_shapes(const Collision_object2d& object, const Placement& at) {
    own_.clear();
    own_index_.clear();
    for (size_t i = 0; i < object.shapes_.size(); ++i) {
        const Collision_shape& shape = object.shapes_[i];
        if (shape.disabled) continue;
        own_.push_back(place_shape(shape.shape, compose(at, {shape.offset, shape.rotation})));
        own_index_.push_back(static_cast<uint32_t>(i));
    }
    return !own_.empty();
}

void Physics_world::gather_obstacles(const Collision_object2d& self, const Aabb& box) {
    candidates_.clear();
    placed_pool_.clear();
    query_static_index(box);
    for (uint32_t e : static_hits_) {
        const Static_entry& entry = static_entries_[e];
        if (entry.object == &self || !self.collides_with(*entry.object)) continue;
        candidates_.push_back({entry.object, entry.shape, &entry.placed});
    }
    const size_t statics_end = candidates_.size();
    // Moving bodies are placed where they are now: one moved earlier in this tick is seen there.
    for (Collision_object2d* other : movers_) {
        if (other == &self || !self.collides_with(*other)) continue;
        const Placement at = other->global_placement();
        for (size_t i = 0; i < other->shapes_.size(); ++i) {
            const Collision_shape& shape = other->shapes_[i];
            if (shape.disabled) continue;
            Placed_shape placed = place_shape(shape.shape, compose(at, {shape.offset, shape.rotation}));
            if (!placed.box.overlaps(box)) continue;
            placed_pool_.push_back(placed);
            candidates_.push_back({other, static_cast<uint32_t>(i), nullptr});
        }
    }
    for (size_t i = statics_end, p = 0; i < candidates_.size(); ++i, ++p)
        candidates_[i].placed = &placed_pool_[p];
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.object->sequence_ != b.object->sequence_ ? a.object->sequence_ < b.object->sequence_
                                                          : a.shape < b.shape;
    });
}

Vector2 Physics_world::recover(double margin, std::vector<Contact>* pushes) {
    // Push out of anything already overlapped (a body put there, or one that moved in), to the margin.
    Vector2 offset;
    for (int pass = 0; pass < 4; ++pass) {
        bool pushed = false;
        for (size_t i = 0; i < own_.size(); ++i) {
            for (const Candidate& c : candidates_) {
                if (c.object->shapes_.size() <= c.shape || c.object->shapes_[c.shape].disabled) continue;
                if (!own_[i].box.shifted(offset).overlaps(c.placed->box)) continue;
                const Separation s = separation(own_[i], offset, *c.placed);
                if (s.distance >= 0) continue;
                offset += s.normal * (margin - s.distance);
                pushed = true;
                if (pushes) pushes->push_back({c.object, c.shape, own_index_[i], 0, s});
            }
        }
        if (!pushed) break;
    }
    return offset;
}

bool Physics_world::first_hit(Vector2 offset, Vector2 motion, double margin, Contact& hit) {
    bool found = false;
    hit.fraction = 2;
    for (size_t i = 0; i < own_.size(); ++i) {
        const Aabb from = own_[i].box.shifted(offset);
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
    body.collisions_.clear();
    Vector2 motion = body.velocity * delta;
    if (!(delta > 0) || !finite(motion)) {
        body.real_velocity_ = {};
        return false;
    }
    const Placement start = body.global_placement();
    const double margin = std::max(0.0, body.safe_margin);
    if (!place_own_shapes(body, start)) {
        body.set_global_position(start.origin + motion);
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
    if (offset.length() > 1) gather_obstacles(body, own_box.shifted(offset).grown(reach));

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
        motion = remainder - n * remainder.dot(n);
        const double into = body.velocity.dot(n);
        if (into < 0) body.velocity -= n * into;
    }
    body.set_global_position(start.origin + offset);
    body.real_velocity_ = offset / delta;
    return !body.collisions_.empty();
}

void Physics_world::integrate(Rigid_body2d& body, double delta) {
    if (body.freeze || !(delta > 0)) return;
    body.linear_velocity *= std::max(0.0, 1 - body.linear_damp * delta);
    if (!finite(body.linear_velocity)) body.linear_velocity = {};
    const Placement start = body.global_placement();
    if (!place_own_shapes(body, start)) {
        body.set_global_position(start.origin + body.linear_velocity * delta);
        return;
    }
    const double margin = std::max(0.0, body.safe_margin);
    const double restitution = std::clamp(body.bounce, 0.0, 1.0);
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
    contacts_.clear();
    Vector2 offset = recover(margin, &contacts_);
    for (const Contact& contact : contacts_)
        bounce_off(contact);
    if (offset.length() > 1) gather_obstacles(body, own_box.shifted(offset).grown(reach));

    // A bounce can speed the body up (off a body coming at it): the reach then no longer covers the
    // path, and the obstacles are gathered again.
    double time_left = 1;
    for (int i = 0; i < 4 && time_left > 0; ++i) {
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
        time_left *= 1 - hit.fraction;
        bounce_off(hit);
    }
    body.set_global_position(start.origin + offset);
}

void Physics_world::step(double delta) {
    ++steps_;
    refresh_statics();
    for (Collision_object2d* object : movers_) {
        if (object->kind() == Collision_object2d::Kind::RIGID)
            integrate(static_cast<Rigid_body2d&>(*object), delta);
    }
    refresh_areas();
}

// ---- Areas

void Physics_world::refresh_areas() {
    // Every moving shape and area shape placed once: nothing moves until the signals go out.
    struct Placed_ref {
        Collision_object2d* object;
        uint32_t shape;
        Placed_shape placed;
    };
    auto place_all = [](const std::vector<Collision_object2d*>& list, std::vector<Placed_ref>& out) {
        for (Collision_object2d* object : list) {
            const Placement at = object->global_placement();
            for (size_t i = 0; i < object->shapes_.size(); ++i) {
                const Collision_shape& shape = object->shapes_[i];
                if (shape.disabled) continue;
                out.push_back({object, static_cast<uint32_t>(i),
                               place_shape(shape.shape, compose(at, {shape.offset, shape.rotation}))});
            }
        }
    };
    std::vector<Placed_ref> moving, areas;
    place_all(movers_, moving);
    place_all(areas_, areas);
    ensure_static_index();

    auto by_sequence = [](const Collision_object2d* a, const Collision_object2d* b) {
        return a->sequence_ < b->sequence_;
    };
    std::vector<Pending_signal> pending;
    std::vector<Area2d*> found_areas;
    std::vector<Physics_body2d*> found_bodies;
    size_t area_shape = 0;  // walks `areas` alongside areas_
    for (Collision_object2d* object : areas_) {
        auto& area = static_cast<Area2d&>(*object);
        found_areas.clear();
        found_bodies.clear();
        const size_t first = area_shape;
        while (area_shape < areas.size() && areas[area_shape].object == object)
            ++area_shape;
        if (area.monitoring) {
            for (size_t s = first; s < area_shape; ++s) {
                const Placed_shape& mine = areas[s].placed;
                query_static_index(mine.box);
                for (uint32_t e : static_hits_) {
                    const Static_entry& entry = static_entries_[e];
                    if (!area.collides_with(*entry.object) || entry.object->shapes_[entry.shape].disabled)
                        continue;
                    if (separation(mine, {}, entry.placed).distance < 0)
                        found_bodies.push_back(static_cast<Physics_body2d*>(entry.object));
                }
                for (const Placed_ref& other : moving) {
                    if (!area.collides_with(*other.object) || !mine.box.overlaps(other.placed.box)) continue;
                    if (separation(mine, {}, other.placed).distance < 0)
                        found_bodies.push_back(static_cast<Physics_body2d*>(other.object));
                }
                for (const Placed_ref& other : areas) {
                    auto& other_area = static_cast<Area2d&>(*other.object);
                    if (&other_area == &area || !other_area.monitorable || !area.collides_with(other_area))
                        continue;
                    if (!mine.box.overlaps(other.placed.box)) continue;
                    if (separation(mine, {}, other.placed).distance < 0) found_areas.push_back(&other_area);
                }
            }
        }
        std::stable_sort(found_areas.begin(), found_areas.end(), by_sequence);
        found_areas.erase(std::unique(found_areas.begin(), found_areas.end()), found_areas.end());
        std::stable_sort(found_bodies.begin(), found_bodies.end(), by_sequence);
        found_bodies.erase(std::unique(found_bodies.begin(), found_bodies.end()), found_bodies.end());

        auto diff = [&](const auto& before, const auto& after, Pending_signal::Kind gone,
                        Pending_signal::Kind came) {
            for (auto* old : before) {
                if (std::find(after.begin(), after.end(), old) == after.end())
                    pending.push_back({gone, &area, old, area.life(), old->life()});
            }
            for (auto* now : after) {
                if (std::find(before.begin(), before.end(), now) == before.end())
                    pending.push_back({came, &area, now, area.life(), now->life()});
            }
        };
        diff(area.overlapping_areas_, found_areas, Pending_signal::AREA_EXITED, Pending_signal::AREA_ENTERED);
        diff(area.overlapping_bodies_, found_bodies, Pending_signal::BODY_EXITED,
             Pending_signal::BODY_ENTERED);
        area.overlapping_areas_.assign(found_areas.begin(), found_areas.end());
        area.overlapping_bodies_.assign(found_bodies.begin(), found_bodies.end());
    }

    // Handlers may move, free or add anything, this world included.
    const std::weak_ptr<const void> life = this->life();
    for (const Pending_signal& signal : pending) {
        if (life.expired()) return;
        if (signal.area_life.expired() || signal.other_life.expired()) continue;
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
    auto layer_fits = [&](const Collision_object2d& object) {
        return any_layer || (mask & object.collision_layer) != 0;
    };
    const Placed_shape mine = place_shape(shape, at);
    std::vector<Collision_object2d*> found;
    auto test = [&](Collision_object2d* object, const Placed_shape& placed) {
        if (mine.box.overlaps(placed.box) && separation(mine, {}, placed).distance < 0)
            found.push_back(object);
    };
    auto test_live = [&](Collision_object2d* object) {
        if (!layer_fits(*object)) return;
        const Placement where = object->global_placement();
        for (const Collision_shape& s : object->shapes_) {
            if (s.disabled) continue;
            const size_t before = found.size();
            test(object, place_shape(s.shape, compose(where, {s.offset, s.rotation})));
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
        for (Collision_object2d* object : movers_)
            test_live(object);
    }
    if (with_areas) {
        for (Collision_object2d* object : areas_)
            test_live(object);
    }
    std::stable_sort(
        found.begin(), found.end(),
        [](const Collision_object2d* a, const Collision_object2d* b) { return a->sequence_ < b->sequence_; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<Area2d*> Physics_world::query_overlapping_areas(const Area2d& area) {
    std::vector<Area2d*> areas;
    if (area.world_ != this || area.shapes_.empty()) return areas;
    for (Collision_object2d* object :
         intersect(area.shapes_[0].shape, area.shape_placement(0), 0, true, true, false))
        areas.push_back(static_cast<Area2d*>(object));
    return areas;
}
