#include "engine/physics/box_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond this a box goes aside: filing it would cost more than testing it on every query.
constexpr int64_t max_cells_per_box = 16;
// Cell coordinates stay well inside what a key holds, however far a box is.
constexpr double coordinate_limit = 1 << 30;

void erase_one(std::vector<uint32_t>& list, uint32_t id) {
    const auto found = std::find(list.begin(), list.end(), id);
    if (found == list.end()) return;
    *found = list.back();
    list.pop_back();
}

}  // namespace

Box_grid::Box_grid(double cell_size) : inverse_cell_size_(1 / (cell_size > 0 ? cell_size : 256)) {}

void Box_grid::clear() {
    items_.clear();
    cells_.clear();
    aside_.clear();
    filed_count_ = 0;
}

uint64_t Box_grid::key(int64_t x, int64_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

bool Box_grid::cells_of(const Aabb& box, Cells& cells) const {
    const double values[4] = {box.min.x, box.min.y, box.max.x, box.max.y};
    int64_t at[4];
    for (int i = 0; i < 4; ++i) {
        const double scaled = values[i] * inverse_cell_size_;
        if (!std::isfinite(scaled)) return false;
        // A far box is clamped before the cast, which would overflow.
        const double clamped = std::clamp(scaled, -coordinate_limit, coordinate_limit);
        at[i] = static_cast<int64_t>(clamped);
        if (clamped < static_cast<double>(at[i])) --at[i];  // the cast rounds towards zero
    }
    cells = {at[0], at[1], at[2], at[3]};
    return cells.x1 >= cells.x0 && cells.y1 >= cells.y0;
}

void Box_grid::file(uint32_t id) {
    Item& item = items_[id];
    item.filed = true;
    ++filed_count_;
    if (!cells_of(item.box, item.cells) || item.cells.count() > max_cells_per_box) {
        item.aside = true;
        aside_.push_back(id);
        return;
    }
    item.aside = false;
    for (int64_t y = item.cells.y0; y <= item.cells.y1; ++y) {
        for (int64_t x = item.cells.x0; x <= item.cells.x1; ++x)
            cells_[key(x, y)].push_back(id);
    }
}

void Box_grid::unfile(uint32_t id) {
    Item& item = items_[id];
    if (!item.filed) return;
    item.filed = false;
    --filed_count_;
    if (item.aside) {
        erase_one(aside_, id);
        return;
    }
    for (int64_t y = item.cells.y0; y <= item.cells.y1; ++y) {
        for (int64_t x = item.cells.x0; x <= item.cells.x1; ++x) {
            const auto cell = cells_.find(key(x, y));
            if (cell != cells_.end()) erase_one(cell->second, id);
        }
    }
}

void Box_grid::set(uint32_t id, const Aabb& box) {
    if (id >= items_.size()) items_.resize(id + 1);
    Item& item = items_[id];
    if (item.filed && !item.aside) {
        // Most moves stay within the cells already covered: nothing to refile.
        Cells now;
        if (cells_of(box, now) && now.x0 == item.cells.x0 && now.y0 == item.cells.y0 &&
            now.x1 == item.cells.x1 && now.y1 == item.cells.y1) {
            item.box = box;
            return;
        }
    }
    unfile(id);
    item.box = box;
    file(id);
    // Empty cells are kept for the boxes coming back; a roaming box must not leave too many behind.
    if (cells_.size() > 8 * filed_count_ + 1024) drop_empty_cells();
}

void Box_grid::remove(uint32_t id) {
    if (id < items_.size()) unfile(id);
}

const Aabb* Box_grid::box(uint32_t id) const {
    return id < items_.size() && items_[id].filed ? &items_[id].box : nullptr;
}

void Box_grid::drop_empty_cells() {
    std::erase_if(cells_, [](const auto& cell) { return cell.second.empty(); });
}

void Box_grid::query(const Aabb& box, std::vector<uint32_t>& out) {
    out.clear();
    if (++stamp_ == 0) {
        for (Item& item : items_)
            item.stamp = 0;
        stamp_ = 1;
    }
    auto take = [&](uint32_t id) {
        Item& item = items_[id];
        if (item.stamp == stamp_) return;
        item.stamp = stamp_;
        if (item.box.overlaps(box)) out.push_back(id);
    };
    Cells cells;
    if (!cells_of(box, cells) || cells.count() > static_cast<int64_t>(filed_count_)) {
        // Larger than everything there is: looking at each box is cheaper.
        for (uint32_t id = 0; id < items_.size(); ++id) {
            if (items_[id].filed) take(id);
        }
        return;
    }
    for (uint32_t id : aside_)
        take(id);
    for (int64_t y = cells.y0; y <= cells.y1; ++y) {
        for (int64_t x = cells.x0; x <= cells.x1; ++x) {
            const auto cell = cells_.find(key(x, y));
            if (cell == cells_.end()) continue;
            for (uint32_t id : cell->second)
                take(id);
        }
    }
}
