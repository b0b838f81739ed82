// The heads-up display's atlas, the gauges and the teleport effect.

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "draw.h"
#include "pimlet_draw.h"
#include "sheets.h"

namespace art {

namespace {

// Draws the heads-up display's atlas, the gauge bars and the teleport effect, placing pictures in
// rectangles taken from the layout constants. draw_hud works through the tables: badge moves the
// origin to a cell's centre before calling a pictogram, while the notification icons are handed
// the centre as cx and cy. The gauge helpers work from their cell's rectangle directly. Shapes are
// often collected into one path and painted together, and later paint covers earlier paint, so the
// order of calls matters throughout.
constexpr double pi = std::numbers::pi;
constexpr Colour ink = outline_colour;
constexpr Colour wood = rgb8(196, 132, 76);
constexpr Colour metal = rgb8(150, 160, 180);

// Each pictogram is drawn about the centre of its badge, within about 60 pixels of it.
using Pictogram = void (*)(cairo_t*);

// Two chevrons, starting at x = -34 and x = 6, share one path and one fill. Three short dashes at
// y = -20, 0 and 20 trail behind them on the left.
void sprint(cairo_t* cr) {
    for (double x : {-34.0, 6.0})
        polygon(cr, {x, -40, x + 36, 0, x, 40, x + 14, 0});
    fill_outlined(cr, bright(YELLOW));
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -58, -20 + i * 20);
        cairo_line_to(cr, -42, -20 + i * 20);
    }
    stroke(cr, ink, 5);
}

void slap(cairo_t* cr) {
    // An open hand, fingers up, with the swish of its swing.
    for (int i = 0; i < 3; ++i) {
        // The three swishes have radii 50, 59 and 68 and grow thinner outwards, with ink widths 8,
        // 7 and 6. The arc is laid twice because the blue stroke, 4 px narrower, goes over the ink
        // and leaves 2 px of it on both sides.
        cairo_arc(cr, 10, 6, 50 + i * 9, pi * 0.8, pi * 1.25);
        stroke(cr, ink, 8 - i);
        cairo_arc(cr, 10, 6, 50 + i * 9, pi * 0.8, pi * 1.25);
        stroke(cr, rgb8(200, 236, 255), 4 - i);
    }
    const Colour skin = rgb8(250, 205, 177);
    // The distance from 1.5 lowers the outer fingers: their tops are at -36.5, those of the middle
    // two at -41.5. No painting happens here, so the palm joins the same path and the hand is
    // coloured as one piece.
    for (int i = 0; i < 4; ++i)
        rounded_rect(cr, -10 + i * 13, -44 + std::abs(i - 1.5) * 5, 12, 40, 6);
    rounded_rect(cr, -12, -12, 54, 50, 14);
    fill_silhouette(cr, skin);
    // The rotation is needed just while the thumb's path is laid. Cairo keeps the path through the
    // restore, so the tilted thumb is still there to be filled.
    cairo_save(cr);
    cairo_translate(cr, -14, 8);
    cairo_rotate(cr, -0.7);
    rounded_rect(cr, -22, -7, 30, 14, 7);
    cairo_restore(cr);
    fill_outlined(cr, skin);
}

void swing(cairo_t* cr) {
    polygon(cr, {-56, 50, -40, -46, 40, -46, 56, 50, 46, 50, 32, -36, -32, -36, -46, 50});
    fill_outlined(cr, bright(RED));
    for (double x : {-16.0, 16.0}) {
        cairo_move_to(cr, x, -40);
        cairo_line_to(cr, x, 20);
    }
    stroke(cr, ink, 4);
    // The seat covers the lower ends of the ropes, which stop at y = 20, inside its span of 18 to
    // 28.
    rounded_rect(cr, -24, 18, 48, 10, 4);
    fill_outlined(cr, wood);
}

void yoyo(cairo_t* cr) {
    cairo_move_to(cr, 10, -58);
    cairo_curve_to(cr, 20, -30, -4, -16, 0, 6);
    stroke(cr, ink, 3);
    ellipse(cr, 10, -58, 8, 8);
    stroke(cr, ink, 4);
    // The disc reaches up to y = -12, so painting it after the string hides the string's end at y
    // = 6. The small ring at the top is the loop for the finger.
    ellipse(cr, 0, 22, 34, 34);
    fill_outlined(cr, bright(PURPLE));
    ellipse(cr, 0, 22, 12, 12);
    fill_outlined(cr, light(PURPLE), 3);
}

void leave(cairo_t* cr) {
    rounded_rect(cr, -48, -50, 52, 100, 4);
    fill_outlined(cr, wood);
    ellipse(cr, -6, 4, 4, 4);
    set_colour(cr, ink);
    cairo_fill(cr);
    // The arrow begins at x = -8, within the door that ends at x = 4, and points out to x = 56, so
    // it reads as going through the doorway.
    polygon(cr, {-8, -12, 22, -12, 22, -30, 56, 0, 22, 30, 22, 12, -8, 12});
    fill_outlined(cr, bright(GREEN));
}

void spring_rider(cairo_t* cr) {
    cairo_move_to(cr, 0, 52);
    // The corners alternate between 14 and -14 while climbing 8 px a step, from (14, 44) to (-14,
    // 4). The line is laid twice, as ink and then as metal, and the horse's body and the base
    // plate later cover its two ends.
    for (int i = 0; i < 6; ++i)
        cairo_line_to(cr, i % 2 ? -14 : 14, 44 - i * 8);
    stroke(cr, ink, 9);
    cairo_move_to(cr, 0, 52);
    for (int i = 0; i < 6; ++i)
        cairo_line_to(cr, i % 2 ? -14 : 14, 44 - i * 8);
    stroke(cr, metal, 4);
    // A little horse: body, head and ear.
    ellipse(cr, -4, -10, 40, 18);
    ellipse(cr, 30, -32, 16, 14);
    fill_silhouette(cr, bright(ORANGE));
    polygon(cr, {26, -44, 32, -58, 38, -44});
    fill_outlined(cr, bright(ORANGE), 3);
    ellipse(cr, 34, -34, 3, 3);
    set_colour(cr, ink);
    cairo_fill(cr);
    rounded_rect(cr, -54, 50, 108, 8, 4);
    fill_outlined(cr, metal, 3);
}

void bubble_wand(cairo_t* cr) {
    // The stick ends at (-2, 4), about 18.4 px from the ring's centre at (10, -10). With the
    // ring's radius at 18, the two just meet.
    pimlet::limb(cr, {-44, 50, -2, 4}, 5, bright(PINK));
    ellipse(cr, 10, -10, 18, 18);
    stroke(cr, ink, 9);
    ellipse(cr, 10, -10, 18, 18);
    stroke(cr, bright(PINK), 4);
    for (auto [x, y, r] :
         {std::array{36.0, -40.0, 12.0}, std::array{12.0, -52.0, 8.0}, std::array{44.0, -8.0, 7.0}}) {
        ellipse(cr, x, y, r, r);
        fill_outlined(cr, {0.8, 0.93, 1, 0.85}, 3);
    }
}

void skipping_rope(cairo_t* cr) {
    cairo_move_to(cr, -36, -18);
    cairo_curve_to(cr, -50, 70, 50, 70, 36, -18);
    stroke(cr, ink, 9);
    cairo_move_to(cr, -36, -18);
    cairo_curve_to(cr, -50, 70, 50, 70, 36, -18);
    stroke(cr, bright(CYAN), 4);
    for (double x : {-36.0, 36.0}) {
        // The handles reach down to y = -16 and so cover the rope's ends at y = -18. They have to
        // be painted after the rope.
        rounded_rect(cr, x - 8, -54, 16, 38, 7);
        fill_outlined(cr, bright(RED));
    }
}

void merry_go_round(cairo_t* cr) {
    ellipse(cr, 0, 24, 58, 22);
    fill_outlined(cr, bright(BLUE));
    rounded_rect(cr, -5, -48, 10, 68, 4);
    fill_outlined(cr, metal, 3);
    // A bar runs from the platform up and inwards to the pole. For x = -40 it passes (-28, -14)
    // and ends at (0, -30), on top of the pole painted before it.
    for (double x : {-40.0, 40.0})
        pimlet::limb(cr, {x, 18, x * 0.7, -14, 0, -30}, 4, bright(YELLOW));
    ellipse(cr, 0, -48, 9, 9);
    fill_outlined(cr, bright(RED), 3);
}

void game_console(cairo_t* cr) {
    rounded_rect(cr, -58, -32, 116, 64, 26);
    fill_outlined(cr, metal);
    rounded_rect(cr, -24, -22, 48, 38, 4);
    fill_outlined(cr, rgb8(120, 200, 160), 3);
    // Two crossing bars centred on (-39, -1) make the direction pad and are filled in one go.
    rounded_rect(cr, -48, -4, 18, 6, 2);
    rounded_rect(cr, -42, -10, 6, 18, 2);
    set_colour(cr, ink);
    cairo_fill(cr);
    ellipse(cr, 38, -6, 5, 5);
    fill_outlined(cr, bright(RED), 2);
    ellipse(cr, 46, 6, 5, 5);
    fill_outlined(cr, bright(BLUE), 2);
}

void drop(cairo_t* cr) {
    polygon(cr, {-14, -54, 14, -54, 14, -4, 34, -4, 0, 32, -34, -4, -14, -4});
    fill_outlined(cr, bright(ORANGE));
    rounded_rect(cr, -52, 40, 104, 10, 5);
    fill_outlined(cr, medium(GREEN), 3);
}

void ball(cairo_t* cr) {
    ellipse(cr, 0, 0, 50, 50);
    fill_outlined(cr, bright(RED));
    cairo_save(cr);
    // The band runs from -60 to 60, past the ball's edge at 50. Clipping at 48 trims it just
    // inside, so it does not paint over the whole outline.
    ellipse(cr, 0, 0, 48, 48);
    cairo_clip(cr);
    cairo_move_to(cr, -60, -20);
    cairo_curve_to(cr, -20, 10, 20, 10, 60, -20);
    stroke(cr, tint_white, 14);
    cairo_restore(cr);
    cairo_arc(cr, -16, -18, 14, pi, 1.5 * pi);
    stroke(cr, {1, 1, 1, 0.7}, 5);
}

void cuddly_toy(cairo_t* cr) {
    const Colour fur = rgb8(190, 140, 90);
    // The ears and head go into one path so that fill_silhouette treats them as a single shape.
    // The inner ears, muzzle, eyes and nose are added on top.
    for (double x : {-34.0, 34.0})
        ellipse(cr, x, -34, 16, 16);
    ellipse(cr, 0, 4, 48, 44);
    fill_silhouette(cr, fur);
    for (double x : {-34.0, 34.0}) {
        ellipse(cr, x, -34, 7, 7);
        set_colour(cr, light(ORANGE));
        cairo_fill(cr);
    }
    ellipse(cr, 0, 20, 20, 15);
    fill_outlined(cr, light(ORANGE), 3);
    ellipse(cr, 0, 13, 7, 5);
    for (double x : {-17.0, 17.0})
        ellipse(cr, x, -6, 5, 5);
    set_colour(cr, ink);
    cairo_fill(cr);
}

void see_saw(cairo_t* cr) {
    polygon(cr, {-18, 50, 0, 10, 18, 50});
    fill_outlined(cr, metal);
    cairo_save(cr);
    cairo_translate(cr, 0, 6);
    // A negative angle turns anticlockwise on the sheet, so the right end goes up. The handles are
    // placed in the same turned coordinates and so stay upright on the plank.
    cairo_rotate(cr, -0.3);
    rounded_rect(cr, -60, -6, 120, 12, 5);
    fill_outlined(cr, bright(GREEN));
    for (double x : {-48.0, 48.0}) {
        rounded_rect(cr, x - 3, -22, 6, 16, 3);
        fill_outlined(cr, bright(YELLOW), 3);
    }
    cairo_restore(cr);
}

struct Symbol {
    // Passed to hud::symbol to find the badge's cell, so it must be a name that the layout uses.
    std::string_view key;
    Hue hue;  // of the badge
    // Called with the origin at the badge's centre. badge calls it without a check, so it must not
    // be null.
    Pictogram draw;
};
// The length comes from the layout's list. Too many entries here will not compile, but too few
// would leave the last ones with a null draw function. The order is free, because cells are found
// by key.
constexpr std::array<Symbol, hud::symbols.size()> pictograms{{
    {"Sprint", BLUE, sprint},
    {"Slap", RED, slap},
    {"Swing", YELLOW, swing},
    {"Yoyo", GREEN, yoyo},
    {"Leave", CYAN, leave},
    {"Spring_rider", GREEN, spring_rider},
    {"Bubble_wand", BLUE, bubble_wand},
    {"Skipping_rope", ORANGE, skipping_rope},
    {"Merry_go_round", PINK, merry_go_round},
    {"Game_console", PURPLE, game_console},
    {"Drop", YELLOW, drop},
    {"Ball", CYAN, ball},
    {"Cuddly_toy", PINK, cuddly_toy},
    {"See_saw", ORANGE, see_saw},
}};

void badge(cairo_t* cr, Rect r, const Symbol& symbol) {
    cairo_save(cr);
    // Dividing by 2.0 keeps a half pixel when a side is odd: a width of 181 gives 90.5. The shift
    // is undone at the end so that the next badge starts again from sheet coordinates.
    cairo_translate(cr, r.x + r.w / 2.0, r.y + r.h / 2.0);
    ellipse(cr, 0, 0, 86, 86);
    fill_outlined(cr, light(symbol.hue), 6);
    ellipse(cr, 0, 0, 76, 76);
    stroke(cr, {1, 1, 1, 0.6}, 4);
    symbol.draw(cr);
    cairo_restore(cr);
}

// Notification icons: small pictures on a white disc.
void icon_disc(cairo_t* cr, Rect r) {
    ellipse(cr, r.x + r.w / 2.0, r.y + r.h / 2.0, 44, 44);
    fill_outlined(cr, tint_white, 3);
}

void bonus_icon(cairo_t* cr, double cx, double cy) {
    cairo_save(cr);
    // The card is drawn around the origin because the tilt of -0.15 would otherwise swing it about
    // the sheet's corner and carry it out of its cell.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.15);
    rounded_rect(cr, -20, -28, 40, 56, 6);
    fill_outlined(cr, light(PURPLE), 3);
    star(cr, 0, 0, 15, 7, 5);
    fill_outlined(cr, bright(YELLOW), 2);
    cairo_restore(cr);
}

void someone_left_icon(cairo_t* cr, double cx, double cy) {
    ellipse(cr, cx - 10, cy - 14, 12, 12);
    fill_outlined(cr, tint_grey, 3);
    rounded_rect(cr, cx - 28, cy + 2, 36, 26, 12);
    fill_outlined(cr, tint_grey, 3);
    polygon(cr, {cx + 8, cy - 4, cx + 22, cy - 4, cx + 22, cy - 14, cx + 38, cy + 2, cx + 22, cy + 18,
                 cx + 22, cy + 8, cx + 8, cy + 8});
    fill_outlined(cr, bright(RED), 3);
}

void you_are_late_icon(cairo_t* cr, double cx, double cy) {
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, cx + side * 22, cy - 26, 10, 8);
        fill_outlined(cr, bright(RED), 3);
    }
    // The clock's face is painted after the two bells and overlaps their inner edges, so they seem
    // to sit behind it. Both hands then share a single stroke from the centre.
    ellipse(cr, cx, cy + 2, 30, 30);
    fill_outlined(cr, tint_white, 3);
    cairo_move_to(cr, cx, cy + 2);
    cairo_line_to(cr, cx, cy - 18);
    cairo_move_to(cr, cx, cy + 2);
    cairo_line_to(cr, cx + 14, cy + 10);
    stroke(cr, ink, 4);
}

void end_message_icon(cairo_t* cr, double cx, double cy) {
    // The school bell.
    cairo_move_to(cr, cx - 28, cy + 16);
    cairo_curve_to(cr, cx - 22, cy + 4, cx - 24, cy - 26, cx, cy - 28);
    cairo_curve_to(cr, cx + 24, cy - 26, cx + 22, cy + 4, cx + 28, cy + 16);
    cairo_close_path(cr);
    fill_outlined(cr, bright(YELLOW), 3);
    ellipse(cr, cx, cy + 22, 7, 7);
    fill_outlined(cr, bright(ORANGE), 3);
    for (double side : {-1.0, 1.0}) {
        // The two angle ranges mirror each other about the vertical, since 1.05 pairs with 1.95
        // and 1.2 with 1.8. They give a short ringing mark on the left and one on the right.
        cairo_arc(cr, cx, cy - 6, 38, side < 0 ? pi * 1.05 : pi * 1.8, side < 0 ? pi * 1.2 : pi * 1.95);
        stroke(cr, ink, 3);
    }
}

void info_icon(cairo_t* cr, double cx, double cy) {
    ellipse(cr, cx, cy, 32, 32);
    fill_outlined(cr, bright(BLUE), 3);
    text(cr, "i", cx, cy + 15, 44, tint_white, true);
}

void check_box(cairo_t* cr, Rect r, bool ticked) {
    rounded_rect(cr, r.x + 6, r.y + 6, r.w - 12, r.h - 12, 6);
    fill_outlined(cr, tint_white, 3);
    if (!ticked) return;
    const double x = r.x;
    const double y = r.y;
    // The tick's points are fixed distances from the cell's corner, while the box above follows
    // the cell's size. A cell of another size would need new points here.
    pimlet::limb(cr, {x + 13, y + 25, x + 22, y + 35, x + 40, y + 10}, 4, bright(GREEN));
}

// The dial's face: a red-to-green band over 270 degrees, with the saddest and happiest faces at its ends.
void fun_meter(cairo_t* cr, Rect r) {
    const double cx = r.x + r.w / 2.0;
    const double cy = r.y + r.h / 2.0;
    ellipse(cr, cx, cy, 180, 180);
    fill_outlined(cr, tint_white, 6);
    // Needle angle 0 points up; cairo's angles start to the right.
    auto at = [](double needle) { return needle - pi / 2; };
    // The coloured gauge's ramp: firebrick, dark orange, lime green.
    auto ramp = [](double t) {
        // Blends in two halves that meet at the middle colour. At t = 0.25, k is 0.5 between low
        // and middle, so red is halfway from 178 to 255. At t = 0.5 the second half begins with k
        // = 0, exactly the middle colour, so there is no jump.
        const Colour low = rgb8(0xB2, 0x22, 0x22), middle = rgb8(0xFF, 0x8C, 0x00),
                     high = rgb8(0x32, 0xCD, 0x32);
        const Colour a = t < 0.5 ? low : middle, b = t < 0.5 ? middle : high;
        const double k = t < 0.5 ? t * 2 : t * 2 - 1;
        return Colour{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k};
    };
    constexpr int steps = 24;
    // Splits the 270 degrees into 24 slices of 11.25 degrees, the first running from -135 to
    // -123.75. A slice takes the ramp's colour at its own middle, which is t = 0.5 / 24 for the
    // first.
    for (int i = 0; i < steps; ++i) {
        const double from = -0.75 * pi + 1.5 * pi * i / steps;
        const double to = -0.75 * pi + 1.5 * pi * (i + 1) / steps;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 160, at(from), at(to));
        // The inner arc runs backwards so that the path goes out along radius 160 and returns
        // along 110. Closing it then gives a piece of the ring and not a wedge.
        cairo_arc_negative(cr, cx, cy, 110, at(to), at(from));
        cairo_close_path(cr);
        set_colour(cr, ramp((i + 0.5) / steps));
        cairo_fill(cr);
    }
    // The whole band is outlined once, after the slices, so that no ink lines appear between the
    // colours.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 160, at(-0.75 * pi), at(0.75 * pi));
    cairo_arc_negative(cr, cx, cy, 110, at(0.75 * pi), at(-0.75 * pi));
    cairo_close_path(cr);
    stroke(cr, ink, 4);
    // Ticks every eighth of the travel.
    for (int i = 0; i <= 8; ++i) {
        // Counting to 8 inclusive gives nine ticks, 33.75 degrees apart, with one at each end of
        // the band and one pointing straight up. They lie between radius 88 and 100, inside the
        // band's inner edge at 110.
        const double a = at(-0.75 * pi + 1.5 * pi * i / 8);
        cairo_move_to(cr, cx + 100 * std::cos(a), cy + 100 * std::sin(a));
        cairo_line_to(cr, cx + 88 * std::cos(a), cy + 88 * std::sin(a));
    }
    stroke(cr, ink, 4);
    // The two faces under the ends of the band.
    for (double side : {-1.0, 1.0}) {
        const double fx = cx + side * 70;
        const double fy = cy + 130;
        ellipse(cr, fx, fy, 24, 24);
        fill_outlined(cr, side < 0 ? light(RED) : light(GREEN), 3);
        for (double e : {-8.0, 8.0})
            ellipse(cr, fx + e, fy - 6, 3, 3);
        set_colour(cr, ink);
        cairo_fill(cr);
        // The frown is the upper part of a circle centred low in the face, the smile the lower
        // part of one centred near the middle. Both angle ranges rely on y pointing down.
        if (side < 0) {
            cairo_arc(cr, fx, fy + 14, 9, 1.15 * pi, 1.85 * pi);
        } else {
            cairo_arc(cr, fx, fy + 2, 9, 0.15 * pi, 0.85 * pi);
        }
        stroke(cr, ink, 3);
    }
}

void fun_needle(cairo_t* cr, Rect r) {
    const double px = r.x + hud::needle_pivot.x;
    const double py = r.y + hud::needle_pivot.y;
    // The needle is drawn pointing straight up, which is angle 0 in the dial's terms. Its tip is
    // 140 px from the pivot, a length that falls between the band's radii of 110 and 160. The hub
    // painted next covers its base.
    polygon(cr, {px - 12, py, px, py - 140, px + 12, py});
    fill_outlined(cr, bright(RED), 4);
    ellipse(cr, px, py, 20, 20);
    fill_outlined(cr, metal, 4);
}

void shine(cairo_t* cr, Rect r) {
    const double cx = r.x + r.w / 2.0;
    const double cy = r.y + r.h / 2.0;
    // The soft ring is 12 px wide around radius 92, so its inner edge is at 86, the radius of a
    // badge's disc. The narrower white ring on top gives it a bright core.
    ellipse(cr, cx, cy, 92, 92);
    stroke(cr, {1, 0.95, 0.6, 0.5}, 12);
    ellipse(cr, cx, cy, 92, 92);
    stroke(cr, {1, 1, 1, 0.9}, 4);
    for (int i = 0; i < 4; ++i) {
        // Places the four twinkles on the diagonals, at 45, 135, 225 and 315 degrees.
        const double a = pi / 4 + i * pi / 2;
        star(cr, cx + 88 * std::cos(a), cy + 88 * std::sin(a), 12, 4, 4);
        set_colour(cr, {1, 1, 1, 0.95});
        cairo_fill(cr);
    }
}

void notification_card(cairo_t* cr, Rect r) {
    rounded_rect(cr, r.x + 4, r.y + 6, r.w - 8, r.h - 12, 20);
    fill_outlined(cr, tint_white);
    rounded_rect(cr, r.x + 14, r.y + 14, r.w - 28, r.h - 28, 14);
    stroke(cr, tint_grey, 3);
}

}  // namespace

void draw_hud(cairo_t* cr) {
    for (const Symbol& symbol : pictograms)
        badge(cr, hud::symbol(symbol.key), symbol);
    using Icon = void (*)(cairo_t*, double, double);
    // An icon is matched to its cell by position, so this list must follow the order of
    // hud::notification_icons. Having fewer functions than cells would leave null pointers at the
    // end, and the loop would call them.
    constexpr std::array<Icon, hud::notification_icons.size()> icons{
        bonus_icon, someone_left_icon, you_are_late_icon, end_message_icon, info_icon};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const Rect r = hud::notification_icons[i].rect;
        icon_disc(cr, r);
        icons[i](cr, r.x + r.w / 2.0, r.y + r.h / 2.0);
    }
    check_box(cr, hud::check_unticked, false);
    check_box(cr, hud::check_ticked, true);
    // The hint icons are the pad icons' PlayStation buttons at half their size.
    constexpr std::array<int, 4> faces{3, 1, 0, 2};  // triangle, circle, cross, square
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Rect r = hud::face_buttons[i].rect;
        cairo_save(cr);
        cairo_translate(cr, r.x + r.w / 2.0, r.y + r.h / 2.0);
        // The scale comes after the shift, so it halves the button and not its position. The other
        // way round, a cell centred on (300, 200) would have its button drawn at (150, 100).
        cairo_scale(cr, 0.5, 0.5);
        // The loop index picks the cell, while the table's value picks the button's picture, so
        // the cells' order can differ from the numbering that playstation_face_button uses.
        playstation_face_button(cr, faces[i], 0, 0);
        cairo_restore(cr);
    }
    fun_meter(cr, hud::fun_meter);
    fun_needle(cr, hud::fun_needle);
    shine(cr, hud::shine);
    notification_card(cr, hud::notification);
}

void draw_bars(cairo_t* cr) {
    const Rect b = bars::background;
    rounded_rect(cr, b.x + 3, b.y + 3, b.w - 6, b.h - 6, 14);
    fill_outlined(cr, {0.17, 0.17, 0.23, 0.55});
    const Rect f = bars::fill;
    rounded_rect(cr, f.x + 6, f.y + 6, f.w - 12, f.h - 12, 11);
    set_colour(cr, tint_white);
    cairo_fill(cr);
    // A shade along the fill's lower edge keeps it from looking flat once tinted.
    rounded_rect(cr, f.x + 12, f.y + f.h - 15, f.w - 24, 5, 2.5);
    set_colour(cr, tint_grey);
    cairo_fill(cr);
    const Rect l = bars::limit;
    const double x = l.x + l.w / 2.0;
    const double top = l.y;
    const double bottom = l.y + l.h;
    // The post stops 12 px short of the top and bottom, while the triangles' tips reach 16 px in.
    // Painting them afterwards hides the post's ends under the tips.
    rounded_rect(cr, x - 3, top + 12, 6, l.h - 24, 3);
    fill_outlined(cr, tint_white, 3);
    polygon(cr, {x - 10, top + 2, x + 10, top + 2, x, top + 16});
    fill_outlined(cr, tint_white, 3);
    polygon(cr, {x - 10, bottom - 2, x + 10, bottom - 2, x, bottom - 16});
    fill_outlined(cr, tint_white, 3);
}

void draw_teleport(cairo_t* cr) {
    // A puff of smoke with sparkles, drawn about the cell's centre.
    const Rect b = teleport::boom;
    const double cx = b.x + b.w / 2.0;
    const double cy = b.y + b.h / 2.0;
    // Seven lobes about 51 degrees apart and a middle disc are gathered into one path before
    // painting. The disc fills the gap that the lobes leave in the centre.
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * pi / 7;
        ellipse(cr, cx + 42 * std::cos(a), cy + 42 * std::sin(a), 34, 30);
    }
    ellipse(cr, cx, cy, 50, 50);
    fill_silhouette(cr, rgb8(236, 236, 246));
    ellipse(cr, cx - 12, cy - 14, 26, 22);
    set_colour(cr, tint_white);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        const double a = 0.5 + i * 2 * pi / 5;
        // The angle serves twice, placing the sparkle on a circle of radius 80 and going to star
        // as its last argument. With a size of 11 the sparkles reach about 91 px from the centre.
        star(cr, cx + 80 * std::cos(a), cy + 80 * std::sin(a), 11, 4, 4, a);
        fill_outlined(cr, bright(YELLOW), 2);
    }
    // The trail: speed lines narrowing from the old place (left) to the new one (right).
    const Rect p = teleport::path;
    const double mid = p.y + p.h / 2.0;
    // The trail is 68 px high at the left and closes to a point 4 px before the right edge. The
    // tip follows the cell's width, but the curves' control points stay at 200 and 330 px from the
    // left, so a much narrower cell would bend the shape.
    cairo_move_to(cr, p.x + 6, mid - 34);
    cairo_curve_to(cr, p.x + 200, mid - 26, p.x + 330, mid - 6, p.x + p.w - 4, mid);
    cairo_curve_to(cr, p.x + 330, mid + 6, p.x + 200, mid + 26, p.x + 6, mid + 34);
    cairo_close_path(cr);
    set_colour(cr, {0.92, 0.92, 1, 0.7});
    cairo_fill(cr);
    for (double dy : {-18.0, 0.0, 18.0}) {
        cairo_move_to(cr, p.x + 20, mid + dy);
        // The outer lines draw in towards the middle and stop sooner, to match the narrowing
        // trail. For dy = 18 the line ends at mid + 7.2 and 132 px before the right edge, while
        // the middle one ends 60 px before it.
        cairo_line_to(cr, p.x + p.w - 60 - std::abs(dy) * 4, mid + dy * 0.4);
    }
    stroke(cr, tint_white, 5);
}

}  // namespace art
