#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The broad phase: where the bodies are, to find the few a move or a query may meet.

namespace {

// The grid cell `offset` from the origin falls in, clamped before the cast: a far box overflows an int.
int cell_of(double offset, double cell_size, int count) {
    return static_cast<int>(std::clamp(std::floor(offset / cell_size), 0.0, static_cast<double>(count - 1)));
}

}  // namespace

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
        if (!is_finite(entry.placed.box.min) || !is_finite(entry.placed.box.max)) continue;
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
            if (!is_finite(box.min) || !is_finite(box.max)) continue;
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
    if (grid_columns_ == 0 || !is_finite(box.min) || !is_finite(box.max)) return;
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

// ---- Moving bodies: a grid of the boxes around their shapes, from where each was last seen.

void Physics_world::index_mover(Collision_object2d& object, const Placement& at) {
    object.indexed_placement_ = at;
    // Disabled shapes count too: switching one on needs no refiling.
    bool any = false;
    Aabb box;
    for (const Collision_shape& shape : object.shapes_) {
        const Aabb placed = place_shape(shape, at).box;
        box = any ? box.merged(placed) : placed;
        any = true;
    }
    if (!any) {
        mover_grid_.remove(object.mover_slot_);
        return;
    }
    if (mover_boxes_.size() <= object.mover_slot_) mover_boxes_.resize(object.mover_slot_ + 1);
    mover_boxes_[object.mover_slot_] = box;
    // Filed wider than it is, a body that code puts a little further on is still found, and then seen
    // where it stands.
    mover_grid_.set(object.mover_slot_, box.grown(placed_by_code_slack));
}

void Physics_world::refresh_movers() {
    ++round_;
    unseen_movers_.clear();
    for (Collision_object2d* object : movers_) {
        const Placement at = object->global_placement();
        if (!same_placement(at, object->indexed_placement_)) index_mover(*object, at);
    }
}

void Physics_world::begin_move(Collision_object2d& object) {
    // A few bodies are cheaply read before every move: then each move sees the others where they stand,
    // wherever code put them. Among many, each moving once, the round is over when one moves again.
    if (movers_.size() <= read_before_each_move_up_to || object.moved_round_ == round_) refresh_movers();
    object.moved_round_ = round_;
}

void Physics_world::query_movers(const Aabb& box) {
    near_movers_.clear();
    for (Collision_object2d* object : unseen_movers_)
        index_mover(*object, object->global_placement());
    unseen_movers_.clear();
    mover_grid_.query(box, mover_hits_);
    for (uint32_t slot : mover_hits_) {
        Collision_object2d* object = mover_slots_[slot];
        const Placement at = object->global_placement();
        if (!same_placement(at, object->indexed_placement_)) index_mover(*object, at);
        if (mover_boxes_[slot].overlaps(box)) near_movers_.push_back({object, at});
    }
    std::sort(near_movers_.begin(), near_movers_.end(), [](const Near_mover& a, const Near_mover& b) {
        return a.object->sequence_ < b.object->sequence_;
    });
}
