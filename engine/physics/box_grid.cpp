/*
 * Finds the boxes near a place by listing each box's id under the square cells it covers. Setting
 * a box computes its cell range and files the id in those cells' lists, or in a separate list when
 * the range is too large or unusable; a query visits the cells under its own box and tests the
 * candidates exactly. A hash table maps cell keys to indexes into the lists, and lists stay in
 * place when they become empty, until a cleanup rebuilds both. Queries mark items with a shared
 * stamp, so two must not run at once on one grid.
 */
#include "engine/physics/box_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond this a box goes aside: filing it would cost more than testing it on every query.
constexpr int64_t max_cells_per_box = 16;
// Cell coordinates stay well inside what a key holds, however far a box is.
constexpr double coordinate_limit = 1 << 30;

// Fills the gap with the last id instead of shifting the rest, so the order of a list means
// nothing.
void erase_one(std::vector<uint32_t>& list, uint32_t id) {
    const auto found = std::find(list.begin(), list.end(), id);
    if (found == list.end()) return;
    *found = list.back();
    list.pop_back();
}

}  // namespace

// A size that is zero, negative or NaN fails the comparison and becomes 256.
Box_grid::Box_grid(double cell_size) : inverse_cell_size_(1 / (cell_size > 0 ? cell_size : 256)) {}

void Box_grid::clear() {
    items_.clear();
    slots_.clear();
    slot_bits_ = 0;
    lists_.clear();
    aside_.clear();
    filed_count_ = 0;
}

// Packs x into the high half and y into the low one. Cell (1, -1) gives halves 0x80000001 and
// 0x7fffffff, so the key is 0x800000017fffffff.
uint64_t Box_grid::key(int64_t x, int64_t y) {
    // Shifted up by 2^31, coordinates within 2^30 of zero are never all ones.
    const auto half = [](int64_t v) {
        return static_cast<uint64_t>(static_cast<uint32_t>(v + (int64_t{1} << 31)));
    };
    return half(x) << 32 | half(y);
}

// The multiplication wraps and its top bits choose the slot: with 64 slots, slot_bits_ is 6 and
// the shift is 58. The table must not be empty, as a shift by 64 is undefined.
size_t Box_grid::slot_of(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - slot_bits_));
}

// Probes onward until the key or a free slot turns up; a table at most half used always has a free
// slot to stop at. The pointer lasts only until cells are added or dropped.
std::vector<uint32_t>* Box_grid::find_cell(uint64_t key) {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t at = slot_of(key);; at = (at + 1) & mask) {
        if (slots_[at].key == key) return &lists_[slots_[at].list];
        if (slots_[at].key == free_key) return nullptr;
    }
}

std::vector<uint32_t>& Box_grid::cell(uint64_t key) {
    // Grows before the table would be more than half used: 64 slots hold 32 cells, and the next
    // call doubles them. This has to come before the mask and slot are computed, as both depend on
    // the size.
    if (2 * (lists_.size() + 1) > slots_.size()) rehash(std::max<size_t>(64, 2 * slots_.size()));
    const size_t mask = slots_.size() - 1;
    size_t at = slot_of(key);
    for (; slots_[at].key != free_key; at = (at + 1) & mask) {
        if (slots_[at].key == key) return lists_[slots_[at].list];
    }
    slots_[at] = {key, static_cast<uint32_t>(lists_.size())};
    return lists_.emplace_back();
}

// Rounds up to a power of two, which the masks rely on. Only slots move; the list indexes in them
// stay valid.
void Box_grid::rehash(size_t slot_count) {
    slot_bits_ = 0;
    while ((size_t{1} << slot_bits_) < slot_count)
        ++slot_bits_;
    const std::vector<Slot> old = std::move(slots_);
    slots_.assign(size_t{1} << slot_bits_, {free_key, 0});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.key == free_key) continue;
        size_t at = slot_of(slot.key);
        while (slots_[at].key != free_key)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

// Clearing single slots would break the probe chains that pass through them, so the table is
// rebuilt. Lists are renumbered as they are kept; with 100 left, 400 is asked for and rounded up
// to 512 slots.
void Box_grid::drop_empty_cells() {
    std::vector<Slot> kept;
    std::vector<std::vector<uint32_t>> lists;
    for (const Slot& slot : slots_) {
        if (slot.key == free_key || lists_[slot.list].empty()) continue;
        kept.push_back({slot.key, static_cast<uint32_t>(lists.size())});
        lists.push_back(std::move(lists_[slot.list]));
    }
    lists_ = std::move(lists);
    slots_ = std::move(kept);  // rehashed from a plain list
    rehash(std::max<size_t>(64, 4 * lists_.size()));
}

// Also false for an inverted box, whose maximum falls in an earlier cell than its minimum.
bool Box_grid::cells_of(const Aabb& box, Cells& cells) const {
    const double values[4] = {box.min.x, box.min.y, box.max.x, box.max.y};
    int64_t at[4];
    for (int i = 0; i < 4; ++i) {
        const double scaled = values[i] * inverse_cell_size_;
        if (!std::isfinite(scaled)) return false;
        // A far box is clamped before the cast, which would overflow.
        const double clamped = std::clamp(scaled, -coordinate_limit, coordinate_limit);
        at[i] = static_cast<int64_t>(clamped);
        // Turns rounding towards zero into rounding down. With cells of 256, -10 scales to about
        // -0.04 and casts to 0, but belongs in cell -1.
        if (clamped < static_cast<double>(at[i])) --at[i];  // the cast rounds towards zero
    }
    cells = {at[0], at[1], at[2], at[3]};
    return cells.x1 >= cells.x0 && cells.y1 >= cells.y0;
}

// The id must not be filed already, or it would be listed twice.
void Box_grid::file(uint32_t id) {
    Item& item = items_[id];
    item.filed = true;
    ++filed_count_;
    // A box over 4 by 4 cells is still filed in them; one over 5 by 4 goes aside.
    if (!cells_of(item.box, item.cells) || item.cells.count() > max_cells_per_box) {
        item.aside = true;
        aside_.push_back(id);
        return;
    }
    item.aside = false;
    for (int64_t y = item.cells.y0; y <= item.cells.y1; ++y) {
        for (int64_t x = item.cells.x0; x <= item.cells.x1; ++x)
            cell(key(x, y)).push_back(id);
    }
}

// Relies on item.cells still being the range used when filing, so that range must not change while
// the box is filed.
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
            if (std::vector<uint32_t>* list = find_cell(key(x, y))) erase_one(*list, id);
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
    // Takes the id out of the old cells before file() overwrites the range that says which they
    // are.
    unfile(id);
    item.box = box;
    file(id);
    // Empty cells are kept for the boxes coming back; a roaming box must not leave too many behind.
    if (lists_.size() > 8 * filed_count_ + 1024) drop_empty_cells();
}

void Box_grid::remove(uint32_t id) {
    if (id < items_.size()) unfile(id);
}

// The pointer goes into items_, so a later set() with a larger id, or clear(), may invalidate it.
const Aabb* Box_grid::box(uint32_t id) const {
    return id < items_.size() && items_[id].filed ? &items_[id].box : nullptr;
}

void Box_grid::query(const Aabb& box, std::vector<uint32_t>& out) {
    out.clear();
    // New items start with stamp 0, so a query never uses 0. When the counter wraps, old stamps
    // are cleared, or they could match by chance and hide a box.
    if (++stamp_ == 0) {
        for (Item& item : items_)
            item.stamp = 0;
        stamp_ = 1;
    }
    auto take = [&](uint32_t id) {
        Item& item = items_[id];
        // A box over several cells is met several times; the stamp lets it through once.
        if (item.stamp == stamp_) return;
        item.stamp = stamp_;
        if (item.box.overlaps(box)) out.push_back(id);
    };
    Cells cells;
    // The coordinate limit keeps this count within 64 bits. A query over 10 by 10 cells with 40
    // boxes filed scans the items instead, and so does one that is not finite.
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
            if (const std::vector<uint32_t>* list = find_cell(key(x, y))) {
                for (uint32_t id : *list)
                    take(id);
            }
        }
    }
}
