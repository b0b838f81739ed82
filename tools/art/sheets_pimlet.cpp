// The pimlets' sheets: every strip that names a sheet is drawn on it, cell by cell.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "pimlet_draw.h"
#include "sheets.h"

namespace art {

namespace {

using namespace pimlet_sheets;
using pimlet::Turn;

// What a column means depends on the part. For most parts it is a view, wrapped at views. Eyes and
// mouths run through all the turns before the next variant, so column k * faces + t draws variant
// k at turn t.
void draw_cell(cairo_t* cr, const Strip& strip, int column) {
    const int view = column % views;
    const Turn turn{column % faces};
    switch (strip.part) {
        case Part::HAIR: pimlet::hair(cr, strip.style, {view}); return;
        case Part::HEAD: pimlet::head(cr, strip.style, {view}); return;
        case Part::EYES: pimlet::eyes(cr, strip.style, column / faces, turn); return;
        case Part::MOUTH: pimlet::mouth(cr, column / faces, turn); return;
        case Part::TSHIRT: pimlet::tshirt(cr, strip.style, {view}); return;
        case Part::PANTS: pimlet::pants(cr, strip.style, {view}); return;
        case Part::SHOES: pimlet::shoe(cr, strip.style == shoes_lifted, {view}); return;
        case Part::HANDS: pimlet::hand(cr, {view}); return;
        // left_ear_x / cell is the column where the left ears begin. From there on the flag is
        // true, and the remainder restarts the view at 0.
        case Part::EARS: pimlet::ear(cr, column >= left_ear_x / cell, {column % (left_ear_x / cell)}); return;
        case Part::ARMS:
            if (strip.style == arms_crying) {
                pimlet::arm_crying(cr, {view});
            } else {
                pimlet::arm(cr, strip.style == 1, {view});
            }
            return;
        case Part::LEGS: pimlet::leg(cr, strip.style == 1, {view}); return;
        case Part::ARM_SLAP: pimlet::arm_slap(cr, {view}); return;
        case Part::WIND: pimlet::wind(cr, {view}); return;
    }
}

// The box of the pixels a cell's part covers, about the cell's centre, drawn on a larger canvas: hair and
// hats cut their shapes out of groups, whose extents cairo cannot tell.
struct Ink {
    // The zero defaults are what a blank cell returns. They exceed no limit in draw_fitted, so
    // such a cell keeps a scale of 1.
    double left = 0, top = 0, right = 0, bottom = 0;
};
Ink ink_of(const Strip& strip, int column) {
    // Three cells a side leave a whole cell of room round the one being measured. Ink beyond that
    // canvas is not seen.
    const int size = 3 * cell;
    Canvas canvas(size, size);
    cairo_translate(canvas.cr(), size / 2.0, size / 2.0);
    draw_cell(canvas.cr(), strip, column);
    // cairo may hold back drawing, so the surface must be flushed before its pixels are read
    // directly.
    cairo_surface_flush(canvas.surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    // The bounds start inside out, so the first inked pixel sets all four. If x1 is still -1 after
    // the scan, nothing was drawn.
    int x0 = size, y0 = size, x1 = -1, y1 = -1;
    for (int y = 0; y < size; ++y) {
        // The stride counts bytes, so the row is found on the byte pointer before the cast to
        // 32-bit pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < size; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    const double half = size / 2.0;
    // The 1 makes the right and bottom bounds the far edges of their pixels: with a size of 300,
    // pixels 100 to 199 give -50 to 50.
    return {x0 - half, y0 - half, x1 + 1 - half, y1 + 1 - half};
}

// A cell's part, shrunk about its joint when it would run past the cell and be cut off in a straight
// line there. Hair cells hang from the head's centre, the others from their own.
void draw_fitted(cairo_t* cr, const Strip& strip, int column) {
    const Ink ink = ink_of(strip, column);
    const double pivot = strip.part == Part::HAIR ? -joints::hair.y : 0;
    // One pixel is kept free inside each edge of the cell.
    const double room = cell / 2.0 - 1;
    double scale = 1;
    // The tightest side wins, and a part is never enlarged: a reach of 60 against a limit of 48
    // gives a scale of 0.8.
    auto fit = [&scale](double reach, double limit) {
        if (reach > limit) scale = std::min(scale, limit / reach);
    };
    fit(-ink.left, room);
    fit(ink.right, room);
    // Heights are measured from the pivot, not from the cell's centre. With a room of 49 and a
    // pivot of -20, the part may reach 29 up and 69 down.
    fit(pivot - ink.top, room + pivot);
    fit(ink.bottom - pivot, room - pivot);
    cairo_save(cr);
    // Moving to the pivot, scaling and moving back keeps the pivot's point where it was, so a
    // shrunk part still meets its joint.
    cairo_translate(cr, 0, pivot);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, 0, -pivot);
    draw_cell(cr, strip, column);
    cairo_restore(cr);
}

// Works in the sheet's own coordinates, without a cell's clip or shift. The index into particles
// picks the shape: 0 a drop, 1 a Z, 2 a star, 3 a thin ellipse, so reordering that table moves
// regions away from their drawings.
void effects(cairo_t* cr) {
    // The boom of a slap.
    const double bx = boom.x + boom.w / 2.0;
    const double by = boom.y + boom.h / 2.0;
    star(cr, bx, by, 90, 50, 12);
    fill_outlined(cr, bright(YELLOW));
    star(cr, bx, by, 55, 30, 12, 0.2);
    fill_outlined(cr, bright(ORANGE));
    // The cloud over the saddest.
    const double cx = cloud.x + cloud.w / 2.0;
    const double cy = cloud.y + cloud.h / 2.0 + 8;
    for (double x : {-50.0, -18.0, 18.0, 50.0})
        ellipse(cr, cx + x, cy - (std::abs(x) < 20 ? 16 : 0), 32, 28);
    fill_silhouette(cr, rgb8(150, 156, 176));
    // Particles.
    auto centre = [](const Named_rect& r, double& x, double& y) {
        x = r.rect.x + r.rect.w / 2.0;
        y = r.rect.y + r.rect.h / 2.0;
    };
    double x = 0;
    double y = 0;
    centre(particles[0], x, y);
    cairo_move_to(cr, x, y - 24);
    cairo_curve_to(cr, x + 22, y + 4, x + 14, y + 22, x, y + 22);
    cairo_curve_to(cr, x - 14, y + 22, x - 22, y + 4, x, y - 24);
    fill_outlined(cr, rgb8(120, 200, 255));
    centre(particles[1], x, y);
    outlined_text(cr, "Z", x, y + 22, 60, tint_white, 4);
    centre(particles[2], x, y);
    star(cr, x, y, 36, 16, 5);
    fill_outlined(cr, bright(YELLOW));
    centre(particles[3], x, y);
    ellipse(cr, x, y, 7, 22);
    fill_outlined(cr, rgb8(90, 150, 240), 3);
}

}  // namespace

void draw_pimlet_sheet(cairo_t* cr, pimlet_sheets::Sheet sheet) {
    for (const Strip& strip : strips) {
        if (strip.sheet != sheet) continue;
        for (int column = 0; column < columns(strip.part); ++column) {
            const Rect r = strip_cell(strip, column);
            // A clip can only be narrowed until the state is restored, so each cell needs its own
            // save and restore; otherwise the second cell would be clipped to nothing.
            cairo_save(cr);
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
            cairo_clip(cr);
            cairo_translate(cr, r.x + r.w / 2.0, r.y + r.h / 2.0);
            draw_fitted(cr, strip, column);
            cairo_restore(cr);
        }
    }
    if (sheet == BASE) effects(cr);
}

// Gives one region for each strip on the sheets whose path matches the picture's, and an empty
// list when none does. The extra regions at the end must match what effects draws on the BASE
// sheet.
std::vector<Named_rect> pimlet_regions(const Picture& picture) {
    // Indexed by the numeric value of Part, so the names must keep that enum's order, which is not
    // the order of the cases in draw_cell.
    constexpr std::array<std::string_view, 13> part_names{"hair",  "head",     "eyes",  "tshirt", "pants",
                                                          "shoes", "mouth",    "hands", "ears",   "arms",
                                                          "legs",  "arm_slap", "wind"};
    std::vector<Named_rect> cells;
    for (int sheet = 0; sheet < static_cast<int>(pictures.size()); ++sheet) {
        if (pictures[sheet].path != picture.path) continue;
        for (const Strip& strip : strips) {
            if (strip.sheet != sheet) continue;
            Rect r = strip_cell(strip, 0);
            // The first cell is widened over all the strip's columns, which relies on the cells
            // lying side by side in one row.
            r.w = columns(strip.part) * cell;
            cells.push_back({strip.name.empty() ? part_names[static_cast<int>(strip.part)] : strip.name, r});
        }
    }
    if (picture.path == pictures[BASE].path) {
        cells.push_back({"boom", boom});
        cells.push_back({"cloud", cloud});
        cells.insert(cells.end(), particles.begin(), particles.end());
    }
    return cells;
}

}  // namespace art
