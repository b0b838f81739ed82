// The menus' notebook, its doodles, buttons and panels.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "draw.h"
#include "sheets.h"

namespace art {

namespace {

constexpr double pi = std::numbers::pi;
constexpr Colour ruling = rgb8(0xc8, 0xcc, 0xd8);
constexpr Colour ink = rgb8(0x34, 0x44, 0x8c);
constexpr double ink_width = 5;

// A ruled page with a margin line; the margin sits on the binding side.
void page(cairo_t* cr, double x, double y, double w, double h, bool margin_on_right) {
    // The shadow is the page's own shape moved right and down, and must be painted first so that
    // the page covers most of it.
    rounded_rect(cr, x + 8, y + 12, w, h, 24);
    set_colour(cr, {0, 0, 0, 0.25});
    cairo_fill(cr);
    rounded_rect(cr, x, y, w, h, 24);
    set_colour(cr, tint_white);
    // Keeping the path lets the same rounded shape become the clip below, which holds the ruling
    // and the margin line inside the corners.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Rulings start 120 below the top and stop at least 20 above the bottom. For a page at y 20
    // with height 950 they run from 140 to 908, seventeen lines, gathered into one path and
    // stroked together.
    for (double line_y = y + 120; line_y < y + h - 20; line_y += 48) {
        cairo_move_to(cr, x, line_y);
        cairo_line_to(cr, x + w, line_y);
    }
    stroke(cr, ruling, 2);
    const double margin_x = margin_on_right ? x + w - 90 : x + 90;
    cairo_move_to(cr, margin_x, y);
    cairo_line_to(cr, margin_x, y + h);
    stroke(cr, tint_shade, 3);
    rounded_rect(cr, x, y, w, h, 24);
    top_light(cr, y, y + h * 0.4, 0.12);
    cairo_restore(cr);
    // The outline waits until the clip is lifted; under it, the outer half of the line would be
    // cut away.
    rounded_rect(cr, x, y, w, h, 24);
    stroke(cr, outline_colour, outline_width);
}

// The cover shows a little around the pages.
void cover(cairo_t* cr, double x, double y, double w, double h) {
    rounded_rect(cr, x + 10, y + 14, w, h, 30);
    set_colour(cr, {0, 0, 0, 0.25});
    cairo_fill(cr);
    rounded_rect(cr, x, y, w, h, 30);
    fill_outlined(cr, tint_shade);
}

void spiral(cairo_t* cr, double cx, double top, double bottom) {
    // The end is inclusive, so a ring falling exactly on bottom is drawn. From 70 to 940 the last
    // ring is at 910, which makes fifteen.
    for (double ring_y = top; ring_y <= bottom; ring_y += 60) {
        ellipse(cr, cx, ring_y, 46, 13);
        set_colour(cr, outline_colour);
        cairo_set_line_width(cr, 10);
        cairo_stroke_preserve(cr);
        stroke(cr, tint_shade, 5);
    }
}

void ink_stroke(cairo_t* cr) {
    stroke(cr, ink, ink_width);
}
// The fill goes first, because the pen line is centred on the edge and a later fill would cover
// its inner half.
void ink_fill(cairo_t* cr, Colour fill) {
    set_colour(cr, fill);
    cairo_fill_preserve(cr);
    ink_stroke(cr);
}

// Each doodle is drawn around (0, 0) in a 180-pixel cell.
void doodle_sun(cairo_t* cr) {
    for (int i = 0; i < 12; ++i) {
        const double a = i * pi / 6;
        cairo_move_to(cr, 48 * std::cos(a), 48 * std::sin(a));
        // Twelve rays, 30 degrees apart. They start at radius 48, which leaves a gap of 10 around
        // the disc.
        cairo_line_to(cr, 72 * std::cos(a), 72 * std::sin(a));
    }
    ink_stroke(cr);
    ellipse(cr, 0, 0, 38, 38);
    ink_fill(cr, light(YELLOW));
    // With y pointing down, the sweep from 0.2 pi to 0.8 pi passes through the bottom of the
    // circle, so the mouth smiles.
    cairo_arc(cr, 0, 4, 18, 0.2 * pi, 0.8 * pi);
    ink_stroke(cr);
}

void doodle_flower(cairo_t* cr) {
    // The stem comes before the petals, which cover its upper end.
    cairo_move_to(cr, 0, 10);
    cairo_curve_to(cr, -10, 40, 10, 60, 0, 78);
    ink_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        const double a = i * pi / 3;
        ellipse(cr, 30 * std::cos(a), -20 + 30 * std::sin(a), 18, 18);
        ink_fill(cr, light(PINK));
    }
    // The petals reach to within 12 of the centre, so a disc of radius 16 drawn last hides their
    // inner edges.
    ellipse(cr, 0, -20, 16, 16);
    ink_fill(cr, light(ORANGE));
}

void doodle_house(cairo_t* cr) {
    polygon(cr, {-60, -10, 0, -66, 60, -10});
    ink_fill(cr, light(RED));
    cairo_rectangle(cr, -48, -10, 96, 80);
    ink_fill(cr, tint_white);
    // The door is outlined without a fill and shows the white wall behind it.
    cairo_rectangle(cr, -14, 24, 28, 46);
    ink_stroke(cr);
    cairo_rectangle(cr, -40, 4, 20, 20);
    cairo_rectangle(cr, 20, 4, 20, 20);
    ink_fill(cr, light(CYAN));
}

void doodle_star(cairo_t* cr) {
    star(cr, 0, 4, 72, 30, 5);
    ink_fill(cr, light(YELLOW));
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 12, -2, 4, 7);
        set_colour(cr, ink);
        cairo_fill(cr);
    }
}

void doodle_cat(cairo_t* cr) {
    polygon(cr, {-44, -30, -36, -72, -10, -44});
    polygon(cr, {44, -30, 36, -72, 10, -44});
    ink_fill(cr, light(ORANGE));
    // The head follows the ears and covers their lower edge, so they seem to grow from behind it.
    ellipse(cr, 0, -10, 50, 42);
    ink_fill(cr, light(ORANGE));
    ellipse(cr, -18, -16, 5, 8);
    ellipse(cr, 18, -16, 5, 8);
    set_colour(cr, ink);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, side * 20, 2);
        cairo_line_to(cr, side * 66, -6);
        cairo_move_to(cr, side * 20, 8);
        cairo_line_to(cr, side * 66, 14);
    }
    ink_stroke(cr);
    cairo_move_to(cr, -30, 40);
    cairo_curve_to(cr, -30, 80, 30, 80, 30, 40);
    ink_stroke(cr);
}

void doodle_rocket(cairo_t* cr) {
    cairo_save(cr);
    // The rocket is written upright and turned 36 degrees clockwise as a whole, so its parts can
    // be changed without working out slanted coordinates.
    cairo_rotate(cr, pi / 5);
    polygon(cr, {-22, 40, -22, -30, 0, -72, 22, -30, 22, 40});
    ink_fill(cr, tint_white);
    polygon(cr, {-22, 10, -42, 46, -22, 40});
    polygon(cr, {22, 10, 42, 46, 22, 40});
    ink_fill(cr, light(RED));
    ellipse(cr, 0, -20, 10, 10);
    ink_fill(cr, light(CYAN));
    polygon(cr, {-14, 44, 0, 78, 14, 44});
    ink_fill(cr, light(ORANGE));
    cairo_restore(cr);
}

void doodle_tree(cairo_t* cr) {
    cairo_rectangle(cr, -12, 20, 24, 56);
    ink_fill(cr, light(ORANGE));
    ellipse(cr, -26, -10, 36, 32);
    ellipse(cr, 26, -10, 36, 32);
    ellipse(cr, 0, -42, 40, 34);
    set_colour(cr, ink);
    cairo_set_line_width(cr, 2 * ink_width);
    // The three crowns are stroked at double width before they are filled. The fill then hides the
    // inner half of the line along with the arcs where the crowns overlap, leaving one outline of
    // the normal ink width around the whole treetop. ink_fill would leave the overlaps visible.
    cairo_stroke_preserve(cr);
    set_colour(cr, light(GREEN));
    cairo_fill(cr);
}

void doodle_heart(cairo_t* cr) {
    heart(cr, 0, 6, 120);
    ink_fill(cr, light(RED));
    cairo_move_to(cr, -76, 50);
    cairo_line_to(cr, 76, -44);
    ink_stroke(cr);
    polygon(cr, {76, -44, 54, -44, 66, -26});
    ink_fill(cr, ink);
}

void doodle_ball(cairo_t* cr) {
    ellipse(cr, 0, 0, 62, 62);
    ink_fill(cr, light(BLUE));
    cairo_move_to(cr, -62, 0);
    cairo_curve_to(cr, -20, -30, 20, 30, 62, 0);
    cairo_move_to(cr, 0, -62);
    cairo_curve_to(cr, -30, -20, 30, 20, 0, 62);
    ink_stroke(cr);
    for (double mx : {-70.0, -80.0}) {
        cairo_move_to(cr, mx, 40);
        cairo_line_to(cr, mx - 10, 60);
    }
    ink_stroke(cr);
}

void doodle_fish(cairo_t* cr) {
    polygon(cr, {40, 0, 76, -30, 76, 30});
    ink_fill(cr, light(PURPLE));
    // The body reaches x = 50 and covers the tail's point at 40, so it has to come after the tail.
    ellipse(cr, -6, 0, 56, 34);
    ink_fill(cr, light(CYAN));
    ellipse(cr, -34, -6, 6, 6);
    set_colour(cr, ink);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // The bubbles grow as they rise: radius 6 at (-48, -56), 8 at (-34, -66) and 10 at (-20,
        // -76).
        ellipse(cr, -48 + i * 14, -56 - i * 10, 6 + i * 2, 6 + i * 2);
    }
    ink_stroke(cr);
}

// Entry i is drawn in doodles::region(i), so the order decides which cell holds which doodle. A
// list shorter than doodles::count would compile with null pointers at its end, and draw_doodles
// calls each entry untested; change the two together.
constexpr std::array<void (*)(cairo_t*), doodles::count> doodle_drawings{
    doodle_sun,    doodle_flower, doodle_house, doodle_star, doodle_cat,
    doodle_rocket, doodle_tree,   doodle_heart, doodle_ball, doodle_fish};

// A wide button on its lip; a pressed one sinks onto it.
void button_face(cairo_t* cr, Rect r, double sink, Colour face, Colour line) {
    const double inset = 8;
    const double lip = 8;
    const double w = r.w - 2 * inset;
    // The height gives up room for the lip, so the lower layer still ends 8 pixels above the
    // cell's bottom.
    const double h = r.h - 2 * inset - lip;
    rounded_rect(cr, r.x + inset, r.y + inset + lip, w, h, 22);
    set_colour(cr, tint_shade);
    cairo_fill_preserve(cr);
    stroke(cr, line, outline_width);
    // sink moves the face down over the lip. At 0 the lip shows by 8 pixels, at 6 by 2, and at -3
    // by 11, as the face rises.
    rounded_rect(cr, r.x + inset, r.y + inset + sink, w, h, 22);
    set_colour(cr, face);
    cairo_fill_preserve(cr);
    stroke(cr, line, outline_width);
}

void arrow_button(cairo_t* cr, Rect r, double direction) {
    const double cx = r.x + r.w / 2.0;
    const double cy = r.y + r.h / 2.0;
    ellipse(cr, cx, cy + 4, 52, 52);
    set_colour(cr, tint_shade);
    cairo_fill(cr);
    ellipse(cr, cx, cy, 52, 52);
    fill_outlined(cr, tint_white);
    // A direction of 1 points right and -1 mirrors the triangle: the tip lies 24 from the centre
    // and the back edge 14 on the other side.
    polygon(cr, {cx + direction * 24, cy, cx - direction * 14, cy - 26, cx - direction * 14, cy + 26});
    fill_outlined(cr, outline_colour);
}

void check_box(cairo_t* cr, Rect r, bool ticked) {
    rounded_rect(cr, r.x + 10, r.y + 10, r.w - 20, r.h - 20, 12);
    fill_outlined(cr, tint_white);
    if (!ticked) return;
    // The tick has fixed offsets from the corner, unlike the box, which follows the rectangle; a
    // cell of another size needs new ones.
    cairo_move_to(cr, r.x + 22, r.y + 40);
    cairo_line_to(cr, r.x + 36, r.y + 56);
    cairo_line_to(cr, r.x + 62, r.y + 22);
    stroke(cr, outline_colour, 9);
}

void paper_panel(cairo_t* cr, Rect r, double radius, Colour fill, bool shadow) {
    if (shadow) {
        rounded_rect(cr, r.x + 12, r.y + 16, r.w - 24, r.h - 24, radius);
        set_colour(cr, {0, 0, 0, 0.25});
        cairo_fill(cr);
    }
    // The face ends 18 pixels before the right and bottom edges, leaving room for the shadow,
    // which ends at 12. Panels without a shadow keep the same face, so both kinds share their
    // margins.
    rounded_rect(cr, r.x + 6, r.y + 6, r.w - 24, r.h - 24, radius);
    set_colour(cr, fill);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    top_light(cr, r.y, r.y + r.h / 2.0, 0.15);
    cairo_restore(cr);
    // The shape is laid again so that the outline goes over the lighting instead of under it.
    rounded_rect(cr, r.x + 6, r.y + 6, r.w - 24, r.h - 24, radius);
    stroke(cr, outline_colour, outline_width);
}

}  // namespace

void draw_notebook(cairo_t* cr) {
    cover(cr, 6, 6, 1780, 980);
    page(cr, 20, 20, 860, 950, true);
    page(cr, 920, 20, 860, 950, false);
    // The pages leave a gap from 880 to 920. Rings centred at 900 with a half-width of 46 span it
    // and overlap each page by 26, so they must be drawn last.
    spiral(cr, 900, 70, 940);
}

void draw_single_page(cairo_t* cr) {
    cover(cr, 6, 6, 880, 980);
    page(cr, 20, 20, 840, 950, true);
    spiral(cr, 876, 70, 940);
}

void draw_doodles(cairo_t* cr) {
    // Set before the per-cell save, so every doodle inherits it. Round joins keep sharp corners
    // such as the cat's ears from growing long spikes.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < doodles::count; ++i) {
        const Rect cell = doodles::region(i);
        cairo_save(cr);
        // A clear border: smoothed scaling reads a texel or two past a region's edge.
        constexpr int border = 3;
        cairo_rectangle(cr, cell.x + border, cell.y + border, cell.w - 2 * border, cell.h - 2 * border);
        // The clip is set in sheet coordinates, so it precedes the move to the cell's centre. The
        // restore undoes both; without it the clips would intersect and the next cell would stay
        // empty.
        cairo_clip(cr);
        cairo_translate(cr, cell.x + cell.w / 2.0, cell.y + cell.h / 2.0);
        doodle_drawings[i](cr);
        cairo_restore(cr);
    }
}

void draw_buttons(cairo_t* cr) {
    button_face(cr, buttons::normal, 0, tint_white, outline_colour);
    button_face(cr, buttons::hover, -3, tint_white, outline_colour);
    button_face(cr, buttons::pressed, 6, tint_white, outline_colour);
    // Disabled sits as low as pressed, and differs by its grey face and half-transparent line.
    button_face(cr, buttons::disabled, 6, tint_grey, {0.17, 0.17, 0.23, 0.45});
    const Rect f = buttons::focus;
    // The focus ring has no fill, so its middle stays clear.
    rounded_rect(cr, f.x + 3, f.y + 3, f.w - 6, f.h - 6, 26);
    stroke(cr, outline_colour, 6);
    arrow_button(cr, buttons::turn_left, -1);
    arrow_button(cr, buttons::turn_right, 1);
    check_box(cr, buttons::check_off, false);
    check_box(cr, buttons::check_on, true);
    const Rect g = buttons::grabber;
    ellipse(cr, g.x + g.w / 2.0, g.y + g.h / 2.0, 30, 30);
    fill_outlined(cr, tint_white);
    const Rect t = buttons::slider_track;
    rounded_rect(cr, t.x + 6, t.y + 18, t.w - 12, t.h - 36, 12);
    fill_outlined(cr, tint_shade);
    const Rect c = buttons::close;
    // The offsets assume a cell 100 pixels wide: the disc is centred at 50 and the cross reaches
    // 16 from there each way.
    ellipse(cr, c.x + 50, c.y + 50, 40, 40);
    fill_outlined(cr, tint_white);
    cairo_move_to(cr, c.x + 34, c.y + 34);
    cairo_line_to(cr, c.x + 66, c.y + 66);
    cairo_move_to(cr, c.x + 66, c.y + 34);
    cairo_line_to(cr, c.x + 34, c.y + 66);
    stroke(cr, outline_colour, 9);
}

void draw_panels(cairo_t* cr) {
    paper_panel(cr, panels::popup, 30, tint_white, true);
    paper_panel(cr, panels::inset, 20, tint_grey, false);
    paper_panel(cr, panels::tab_selected, 18, tint_white, false);
    paper_panel(cr, panels::tab_unselected, 18, tint_shade, false);
    paper_panel(cr, panels::tooltip, 18, tint_white, true);
}

void draw_podium(cairo_t* cr) {
    // Gold, silver and bronze, lit from the top, each step's place painted on its face.
    constexpr std::array<Colour, 3> faces{rgb8(0xf2, 0xc1, 0x4e), rgb8(0xc9, 0xd1, 0xdc),
                                          rgb8(0xd8, 0x94, 0x5a)};
    // A step's index is its place less one and also picks its colour, so podium::steps must be
    // ordered first, second, third and hold no more entries than faces.
    for (size_t place = 0; place < podium::steps.size(); ++place) {
        const Rect r = podium::steps[place];
        const double x = r.x + 4, y = r.y + 4, w = r.w - 8, h = r.h - 8;
        rounded_rect(cr, x, y, w, h, 10);
        set_colour(cr, faces[place]);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        top_light(cr, y, y + h * 0.5, 0.2);
        cairo_restore(cr);
        rounded_rect(cr, x, y, w, h, 10);
        stroke(cr, outline_colour, outline_width);
        // This line, 22 below the top, parts the tread from the front face that carries the
        // number.
        cairo_move_to(cr, x + 2, y + 22);
        cairo_line_to(cr, x + w - 2, y + 22);
        stroke(cr, {0, 0, 0, 0.18}, 4);
        // The number is centred in the front face, but at most 65 below the tread line, so on tall
        // steps it stays near the top. With h = 200 the baseline is y + 22 + 65 + 26 = y + 113;
        // with h = 92 it is y + 83. The 26 turns the middle into a baseline for text of size 68.
        outlined_text(cr, std::to_string(place + 1), x + w / 2, y + 22 + std::min(h - 22, 130.0) * 0.5 + 26,
                      68, {1, 1, 1, 1}, 5);
    }
}

}  // namespace art
