// The pimlets' sheets: every strip that names a sheet is drawn on it, cell by cell.

#include <array>
#include <cmath>
#include <string_view>

#include "pimlet_draw.h"
#include "sheets.h"

namespace art {

namespace {

using namespace pimlet_sheets;
using pimlet::Turn;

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
        case Part::EARS: pimlet::ear(cr, column >= left_ear_x / cell, {column % (left_ear_x / cell)}); return;
        case Part::ARMS: pimlet::arm(cr, strip.style == 1, {view}); return;
        case Part::LEGS: pimlet::leg(cr, strip.style == 1, {view}); return;
        case Part::ARM_SLAP: pimlet::arm_slap(cr, {view}); return;
        case Part::WIND: pimlet::wind(cr, {view}); return;
    }
}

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
            cairo_save(cr);
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
            cairo_clip(cr);
            cairo_translate(cr, r.x + r.w / 2.0, r.y + r.h / 2.0);
            draw_cell(cr, strip, column);
            cairo_restore(cr);
        }
    }
    if (sheet == BASE) effects(cr);
}

std::vector<Named_rect> pimlet_regions(const Picture& picture) {
    constexpr std::array<std::string_view, 13> part_names{"hair",  "head",     "eyes",  "tshirt", "pants",
                                                          "shoes", "mouth",    "hands", "ears",   "arms",
                                                          "legs",  "arm_slap", "wind"};
    std::vector<Named_rect> cells;
    for (int sheet = 0; sheet < static_cast<int>(pictures.size()); ++sheet) {
        if (pictures[sheet].path != picture.path) continue;
        for (const Strip& strip : strips) {
            if (strip.sheet != sheet) continue;
            Rect r = strip_cell(strip, 0);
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
