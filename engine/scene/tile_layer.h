#pragma once

#include <compare>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/node2d.h"

// A cell of a tile layer, or a tile's place in its sheet, in whole tiles.
struct Tile_coords {
    int x = 0;
    int y = 0;

    bool operator==(const Tile_coords&) const = default;
    // Row by row: y first, then x.
    std::strong_ordering operator<=>(const Tile_coords& o) const {
        if (const auto by_row = y <=> o.y; by_row != 0) return by_row;
        return x <=> o.x;
    }
};

struct Tile_cell {
    int source_id = -1;  // -1: no tile
    Tile_coords atlas;

    bool operator==(const Tile_cell&) const = default;
};

// A grid of square cells, each showing one tile cut from a sheet. Cell (x, y) covers
// [x, x + 1) x [y, y + 1) times `tile_size` in the layer's space; its tile is the sheet region at
// `atlas` x `texture_tile_size` that is `atlas_span` tiles square, stretched over the cell.
class Tile_layer : public Node2D {
  public:
    explicit Tile_layer(std::string name = {}) : Node2D(std::move(name)) {}

    double tile_size = 100;
    std::string texture;
    int texture_tile_size = 100;
    int atlas_span = 1;

    // A negative source erases the cell.
    void set_cell(Tile_coords cell, int source_id, Tile_coords atlas);
    void erase_cell(Tile_coords cell);
    // Source -1 for a cell without a tile.
    Tile_cell get_cell(Tile_coords cell) const;
    // Row by row, the same order on every machine.
    std::vector<Tile_coords> used_cells() const;
    size_t cell_count() const { return cells_.size(); }
    void clear() { cells_.clear(); }

    Rect2 cell_rect(Tile_coords cell) const;
    // The cell holding that point of the layer's space.
    Tile_coords cell_at(Vector2 local) const;

    // Only the cells the canvas can show, when it says which those are.
    void draw(Canvas& canvas) const override;

  private:
    void draw_cell(Canvas& canvas, Tile_coords cell, const Tile_cell& tile) const;

    std::map<Tile_coords, Tile_cell> cells_;
};
