/*
 * Lays the drawn sheets out on one tall page and writes it as a PNG. The sheets are placed first,
 * because the page height must be known before its canvas can be created. Then each sheet is
 * painted with its caption, backing and region frames, and the equipment preview goes below them.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <string>

#include "equipment_preview.h"
#include "sheets.h"

namespace art {

namespace {

constexpr double page_width = 2600;
// Serves as the page border and as the gap between sheets and rows.
constexpr double margin = 40;
constexpr double header = 50;
constexpr double max_height = 420;
constexpr double preview_height = 760;
constexpr Colour grid_colour{0.9, 0.1, 0.6, 0.9};

// The tightest of three limits wins. A 64 x 64 picture gets 4, as 2520 / 64 and 420 / 64 are
// larger; a 2048 x 1024 one gets 420 / 1024, about 0.41.
double scale_for(const Picture& picture) {
    // Pointers are tiny: show them larger.
    const double largest = picture.width < 100 ? 4.0 : 1.0;
    return std::min({largest, (page_width - 2 * margin) / picture.width, max_height / picture.height});
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    set_colour(cr, rgb8(200, 200, 200));
    cairo_fill(cr);
    // The clip cuts off squares that overhang the right and bottom edges; restoring lifts it
    // again.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (double row = 0; row * 16 < h; ++row) {
        for (double col = static_cast<int>(row) % 2; col * 16 < w; col += 2) {
            cairo_rectangle(cr, x + col * 16, y + row * 16, 16, 16);
        }
    }
    set_colour(cr, rgb8(240, 240, 240));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Works in page coordinates, scaling only the rectangles, so lines and names keep their size at
// any scale.
void regions(cairo_t* cr, const Picture& picture, double x, double y, double scale) {
    for (const Named_rect& region : regions_of(picture)) {
        const Rect r = region.rect;
        cairo_rectangle(cr, x + r.x * scale, y + r.y * scale, r.w * scale, r.h * scale);
        stroke(cr, grid_colour, 1.5);
        text(cr, region.name, x + r.x * scale + 3, y + r.y * scale + 13, 11, grid_colour, false, Align::LEFT);
    }
}

}  // namespace

namespace {

std::string caption_of(const Picture& picture) {
    return std::string(picture.path) + "  " + std::to_string(picture.width) + " x " +
           std::to_string(picture.height);
}

// Points into the caller's list, which must stay unchanged while this is in use.
struct Placed {
    const Drawn_sheet* sheet;
    double x;
    double y;  // top of the caption
    double scale;
};

// Sheets flow left to right in rows, each row as tall as its tallest sheet.
std::vector<Placed> place(const std::vector<Drawn_sheet>& drawn, double& height) {
    std::vector<Placed> placed;
    double x = margin;
    double y = margin;
    double row_height = 0;
    for (const Drawn_sheet& sheet : drawn) {
        const double scale = scale_for(sheet.picture);
        // Room for the caption too: a narrow, tall sheet would otherwise run its neighbour's over it.
        const double caption = 15.0 * (caption_of(sheet.picture).size());
        const double w = std::max({sheet.picture.width * scale, 500.0, caption});
        // The first sheet of a row never wraps, however wide. With widths of 900, sheets start at
        // 40 and 980; a third at 1920 would end at 2820, past 2560, and opens a new row.
        if (x > margin && x + w > page_width - margin) {
            x = margin;
            y += row_height + margin;
            row_height = 0;
        }
        placed.push_back({&sheet, x, y, scale});
        x += w + margin;
        row_height = std::max(row_height, header + sheet.picture.height * scale);
    }
    // Wrapping adds only finished rows, so the last one is added here.
    height = y + row_height + margin;
    return placed;
}

}  // namespace

bool write_contact_sheet(const std::vector<Drawn_sheet>& drawn, const std::string& path) {
    double height = 0;
    const std::vector<Placed> placed = place(drawn, height);
    const double preview_top = height;
    height += header + preview_height + margin;
    Canvas page(static_cast<int>(page_width), static_cast<int>(height));
    cairo_t* cr = page.cr();
    cairo_rectangle(cr, 0, 0, page_width, height);
    set_colour(cr, tint_white);
    cairo_fill(cr);
    for (const Placed& p : placed) {
        const Picture& picture = p.sheet->picture;
        text(cr, caption_of(picture), p.x, p.y + 34, 24, outline_colour, true, Align::LEFT);
        const double top = p.y + header;
        checkerboard(cr, p.x, top, picture.width * p.scale, picture.height * p.scale);
        cairo_save(cr);
        cairo_translate(cr, p.x, top);
        cairo_scale(cr, p.scale, p.scale);
        // The source is fixed to the transform in force now, so translating and scaling must come
        // first.
        cairo_set_source_surface(cr, p.sheet->canvas->surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        regions(cr, picture, p.x, top, p.scale);
    }
    text(cr, "The equipment put together from its layouts", margin, preview_top + 34, 24, outline_colour,
         true, Align::LEFT);
    cairo_save(cr);
    cairo_translate(cr, margin, preview_top + header);
    const bool previewed = draw_equipment_preview(cr, drawn, page_width - 2 * margin, preview_height);
    cairo_restore(cr);
    // A failed preview ends here, before any file is written.
    if (!previewed) return false;
    return page.write_png(path);
}

}  // namespace art
