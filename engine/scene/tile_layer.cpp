#include "engine/scene/tile_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/canvas.h"

void Tile_layer::set_cell(Tile_coords cell, int source_id, Tile_coords atlas) {
    if (source_id < 0) {
        erase_cell(cell);
        return;
    }
    cells_[cell] = {source_id, atlas};
}

void Tile_layer::erase_cell(Tile_coords cell) {
    cells_.erase(cell);
}

Tile_cell Tile_layer::get_cell(Tile_coords cell) const {
    const auto found = cells_.find(cell);
    return found == cells_.end() ? Tile_cell{} : found->second;
}

std::vector<Tile_coords> Tile_layer::used_cells() const {
    std::vector<Tile_coords> out;
    out.reserve(cells_.size());
    for (const auto& [cell, tile] : cells_)
        out.push_back(cell);
    return out;
}

Rect2 Tile_layer::cell_rect(Tile_coords cell) const {
    return {{cell.x * tile_size, cell.y * tile_size}, {tile_size, tile_size}};
}

Tile_coords Tile_layer::cell_at(Vector2 local) const {
    // Clamped so that a far-away point (a wide view) still gives a whole number.
    auto whole = [this](double v) {
        const double limit = std::numeric_limits<int>::max() / 2;
        return static_cast<int>(std::clamp(std::floor(v / tile_size), -limit, limit));
    };
    return {whole(local.x), whole(local.y)};
}

void Tile_layer::draw_cell(Canvas& canvas, Tile_coords cell, const Tile_cell& tile) const {
    const double unit = texture_tile_size;
    // Half a texel in from the edges, so that filtering never reads the neighbouring tile of the sheet.
    const Rect2 source{{tile.atlas.x * unit + 0.5, tile.atlas.y * unit + 0.5},
                       {atlas_span * unit - 1, atlas_span * unit - 1}};
    canvas.draw_texture_rect(texture, source, cell_rect(cell));
}

void Tile_layer::draw(Canvas& canvas) const {
    if (texture.empty() || tile_size <= 0) return;
    const std::optional<Rect2> view = canvas.visible_rect();
    if (!view) {
        for (const auto& [cell, tile] : cells_)
            draw_cell(canvas, cell, tile);
        return;
    }
    const Tile_coords low = cell_at(view->position);
    const Tile_coords high = cell_at(view->position + view->size);
    // Rows without cells are skipped by the search, so a view far larger than the layer costs nothing more.
    auto it = cells_.lower_bound(low);
    while (it != cells_.end() && it->first.y <= high.y) {
        const Tile_coords cell = it->first;
        if (cell.x < low.x) {
            it = cells_.lower_bound({low.x, cell.y});
        } else if (cell.x > high.x) {
            it = cells_.lower_bound({low.x, cell.y + 1});
        } else {
            draw_cell(canvas, cell, it->second);
            ++it;
        }
    }
}
