#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/geometry.h"

// Boxes filed under the square cells they cover, to find the few near a place among many. The ids
// are small numbers the caller chooses. A box over very many cells, or not finite, is kept aside and
// tested by every query instead.
class Box_grid {
  public:
    explicit Box_grid(double cell_size = 256);

    void clear();
    void set(uint32_t id, const Aabb& box);  // files the box of `id`, or moves it
    void remove(uint32_t id);
    const Aabb* box(uint32_t id) const;  // null when `id` has none

    // Every id whose box overlaps `box`, each once, in no particular order.
    void query(const Aabb& box, std::vector<uint32_t>& out);

  private:
    struct Cells {
        int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    struct Item {
        Aabb box;
        Cells cells;
        bool filed = false;
        bool aside = false;  // in aside_ rather than in the cells
        uint32_t stamp = 0;
    };
    // An open-addressing table from cell keys to the lists of ids filed there.
    struct Slot {
        uint64_t key;
        uint32_t list;
    };
    static constexpr uint64_t free_key = ~uint64_t{0};  // no cell has it

    bool cells_of(const Aabb& box, Cells& cells) const;  // false when not finite
    static uint64_t key(int64_t x, int64_t y);
    void file(uint32_t id);
    void unfile(uint32_t id);
    std::vector<uint32_t>* find_cell(uint64_t key);  // null when missing
    std::vector<uint32_t>& cell(uint64_t key);       // added when missing
    size_t slot_of(uint64_t key) const;
    void rehash(size_t slot_count);
    void drop_empty_cells();

    double inverse_cell_size_;
    std::vector<Item> items_;
    std::vector<Slot> slots_;  // a power of two of them, never more than half used
    int slot_bits_ = 0;
    std::vector<std::vector<uint32_t>> lists_;
    std::vector<uint32_t> aside_;
    size_t filed_count_ = 0;
    uint32_t stamp_ = 0;
};
