// The playground: floor tiles and their decorations, the school, fences, supports, plants, the ambient
// effects, the holiday decorations and the season packs' variants.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "draw.h"
#include "sheets.h"

namespace art {

namespace {

using namespace playground;

constexpr double pi = std::numbers::pi;
constexpr Colour ink = outline_colour;
constexpr Colour brick = rgb8(178, 84, 62);
constexpr Colour brick_joint = rgb8(140, 62, 48);
constexpr Colour roof = rgb8(96, 82, 110);
constexpr Colour trunk = rgb8(128, 84, 52);
constexpr Colour snow = rgb8(250, 252, 255);
constexpr Colour snow_shadow = rgb8(196, 214, 240);
constexpr Colour soil = rgb8(124, 86, 60);
// The doorway's arch is a half circle whose top touches the top of the door's place.
constexpr double arch_y = playground::school::door_place.w / 2.0;

// SUMMER is the base case: ground_style and plant_style break out of their switches for it and
// return its colours at the end.
enum class Season { SUMMER, SPRING, FALL, WINTER };

// The season travels with the colours, so functions that both paint and branch on the season need
// one argument.
struct Ground_style {
    Colour asphalt;
    Colour speck;
    Colour grass;
    Colour grass_dark;
    Season season;
};

// In winter the grass colours are snow and its shadow, so the same grass shapes turn into snow
// cover without a separate path through floor_tile.
Ground_style ground_style(Season season) {
    switch (season) {
        case Season::SPRING:
            return {rgb8(170, 164, 160), rgb8(148, 140, 138), rgb8(124, 216, 98), rgb8(80, 170, 70), season};
        case Season::FALL:
            return {rgb8(162, 152, 146), rgb8(138, 128, 122), rgb8(178, 186, 88), rgb8(150, 140, 60), season};
        case Season::WINTER: return {rgb8(178, 180, 190), rgb8(150, 154, 168), snow, snow_shadow, season};
        case Season::SUMMER: break;
    }
    return {rgb8(168, 160, 156), rgb8(144, 136, 132), rgb8(110, 196, 84), rgb8(72, 150, 64), season};
}

// The callback draws in coordinates local to the region's top left corner, and what falls outside
// is cut off. It runs before this function returns, so lambdas may capture locals by reference.
void in_rect(cairo_t* cr, Rect r, const std::function<void()>& draw) {
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    cairo_translate(cr, r.x, r.y);
    draw();
    cairo_restore(cr);
}

// Draws about the bottom centre of a region, where what it shows stands.
void standing(cairo_t* cr, Rect r, const std::function<void()>& draw) {
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    // The origin lies on the region's bottom edge, so things rise into negative y and anything at
    // a positive y is clipped away.
    cairo_translate(cr, r.x + r.w / 2.0, r.y + r.h);
    draw();
    cairo_restore(cr);
}

void asphalt_tile(cairo_t* cr, const Ground_style& style, unsigned seed) {
    cairo_rectangle(cr, 0, 0, tiles::size, tiles::size);
    set_colour(cr, style.asphalt);
    cairo_fill(cr);
    Scatter specks(seed);
    for (int i = 0; i < 14; ++i) {
        // Centres from 6 to 94 with radii up to 3.5 keep the specks between 2.5 and 97.5, so on a
        // 100-pixel tile none is cut at an edge, where the neighbour would not continue it.
        ellipse(cr, specks.next(6, 94), specks.next(6, 94), specks.next(1.5, 3.5), specks.next(1.5, 3));
        set_colour(cr, style.speck);
        cairo_fill(cr);
    }
}

// Grass over asphalt on the tile's grass corners. Every border crosses a tile edge at its middle and square
// to it, on circles about the corners, so that neighbouring tiles join; shapes run past the tile so that only
// the border between grass and asphalt is outlined.
void grass_shape(cairo_t* cr, int mask) {
    // This only builds the path. The caller must fill it with the even-odd rule, on which the case
    // of three corners depends. A mask of 0 adds nothing.
    constexpr double s = tiles::size;
    constexpr double r = s / 2;
    // Bit i of the mask is corner i, clockwise from the top left: mask 5 is the top left and the
    // bottom right.
    constexpr std::array<std::array<double, 2>, 4> corners{{{0, 0}, {s, 0}, {s, s}, {0, s}}};
    int count = 0;
    for (int i = 0; i < 4; ++i)
        count += (mask >> i) & 1;
    // The remainder lets has(i + 1) wrap from corner 3 round to corner 0.
    auto has = [mask](int i) { return ((mask >> (i % 4)) & 1) != 0; };
    if (count == 4) {
        // Ten pixels past each side, so that the outline of a full tile falls outside the tile's
        // clip.
        cairo_rectangle(cr, -10, -10, s + 20, s + 20);
    } else if (count == 3) {
        // The circle on the bare corner overlaps the rectangle, and the even-odd rule turns the
        // overlap into a hole. The parts of the circle beyond the rectangle are filled, but they
        // lie off the tile.
        cairo_rectangle(cr, -10, -10, s + 20, s + 20);
        for (int i = 0; i < 4; ++i)
            if (!has(i)) ellipse(cr, corners[i][0], corners[i][1], r, r);
    } else if (count == 2 && (has(0) == has(2))) {
        // With two corners set, equal bits 0 and 2 mean an opposite pair. Their quarter circles
        // have half the tile as radius and do not meet, so asphalt runs through between them.
        for (int i = 0; i < 4; ++i)
            if (has(i)) ellipse(cr, corners[i][0], corners[i][1], r, r);
    } else if (count == 2) {
        // Two corners side by side: the half of the tile along their edge.
        for (int i = 0; i < 4; ++i) {
            // Exactly one i has both its own corner and the next one set. Mask 3 gives i = 0 and
            // the top half; mask 9, corners 3 and 0, gives i = 3 and the left half.
            if (!has(i) || !has(i + 1)) continue;
            // Each half starts at -10 or at r and measures r + 10 across, so one edge lands on the
            // tile's middle and the others fall outside it.
            constexpr std::array<std::array<double, 4>, 4> halves{{{-10, -10, s + 20, r + 10},
                                                                   {r, -10, r + 10, s + 20},
                                                                   {-10, r, s + 20, r + 10},
                                                                   {-10, -10, r + 10, s + 20}}};
            cairo_rectangle(cr, halves[i][0], halves[i][1], halves[i][2], halves[i][3]);
        }
    } else if (count == 1) {
        for (int i = 0; i < 4; ++i)
            if (has(i)) ellipse(cr, corners[i][0], corners[i][1], r, r);
    }
}

// Expects the caller to have clipped to the grass, since the marks are scattered over the whole
// tile whatever its mask.
void grass_details(cairo_t* cr, const Ground_style& style, unsigned seed) {
    Scatter place(seed);
    for (int i = 0; i < 5; ++i) {
        const double x = place.next(18, 82);
        const double y = place.next(22, 84);
        if (style.season == Season::WINTER) {
            // Under snow there are no blades, just flat ovals in the shadow colour, and the rest
            // of the step is skipped.
            ellipse(cr, x, y, 7, 3);
            set_colour(cr, style.grass_dark);
            cairo_fill(cr);
            continue;
        }
        cairo_move_to(cr, x - 6, y);
        cairo_line_to(cr, x - 8, y - 9);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - 12);
        cairo_move_to(cr, x + 6, y);
        cairo_line_to(cr, x + 8, y - 9);
        stroke(cr, style.grass_dark, 3);
    }
    // These marks take their places from the same Scatter after the tufts, so a change to the
    // number of tufts also moves the blossoms and leaves.
    if (style.season == Season::SPRING || style.season == Season::FALL) {
        for (int i = 0; i < 3; ++i) {
            const double x = place.next(16, 84);
            const double y = place.next(16, 84);
            if (style.season == Season::SPRING) {
                star(cr, x, y, 6, 3, 5);
                fill_outlined(cr, i % 2 ? light(PINK) : tint_white, 1.5);
            } else {
                ellipse(cr, x, y, 6, 3.5);
                fill_outlined(cr, i % 2 ? bright(ORANGE) : medium(RED), 1.5);
            }
        }
    }
}

// Asphalt is laid under every tile, and a mask of 0 stops there. Otherwise grass is filled,
// details are drawn inside it, and the border comes last.
void floor_tile(cairo_t* cr, const Ground_style& style, int mask, unsigned seed) {
    asphalt_tile(cr, style, seed);
    if (mask == 0) return;
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    grass_shape(cr, mask);
    set_colour(cr, style.grass);
    // The path is kept so that the same shape can become the clip for the details.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // A seed derived from the tile's own, 701 for 100, so the details do not repeat the sequence
    // that placed the specks.
    grass_details(cr, style, seed * 7 + 1);
    cairo_restore(cr);
    // The clip used up the first path, so the shape is built again. It is stroked after the clip
    // is lifted, which gives the border its full width and lays it over tufts cut off at the edge.
    grass_shape(cr, mask);
    stroke(cr, ink, outline_width);
    cairo_restore(cr);
}

// A blot that fades out to its edge, for wear, stains and snow.
void soft_blob(cairo_t* cr, double x, double y, double rx, double ry, Colour c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // A unit circle is stretched to the two radii, which makes the round gradient oval too.
    // Neither radius may be 0: cairo cannot invert such a matrix and would put the context into an
    // error state.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* fade = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 0, c.r, c.g, c.b, c.a);
    // The colour holds 80 percent of its alpha out to 0.6 of the radius and loses the rest over
    // the last 0.4. An alpha of 0.7 is 0.56 there.
    cairo_pattern_add_color_stop_rgba(fade, 0.6, c.r, c.g, c.b, c.a * 0.8);
    cairo_pattern_add_color_stop_rgba(fade, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, fade);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up just the one made here.
    cairo_pattern_destroy(fade);
    cairo_restore(cr);
}

// A few soft patches of snow lying on the floor.
void snow_patches(cairo_t* cr, unsigned seed, int count) {
    Scatter place(seed);
    for (int k = 0; k < count; ++k) {
        // The place and size are read once and kept, because the shadow and the snow below must
        // share them.
        const double x = place.next(-70, 70);
        const double y = place.next(-60, 60);
        const double r = place.next(18, 34);
        // The shadow goes down first, moved 3 right and 4 down, so that it shows along the lower
        // right rim of the white patch.
        soft_blob(cr, x + 3, y + 4, r * 1.3, r * 0.8, {snow_shadow.r, snow_shadow.g, snow_shadow.b, 0.35});
        soft_blob(cr, x, y, r * 1.3, r * 0.8, {snow.r, snow.g, snow.b, 0.7});
    }
}

// The leaf lies along its own x axis from -size to size and is then turned by an angle in radians.
// Its curves bulge to 0.375 of size on each side, so a size of 16 gives a leaf 32 long and 12
// wide.
void leaf(cairo_t* cr, double x, double y, double turn, double size, Colour c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, -size, 0);
    cairo_curve_to(cr, -size / 2, -size / 2, size / 2, -size / 2, size, 0);
    cairo_curve_to(cr, size / 2, size / 2, -size / 2, size / 2, -size, 0);
    cairo_close_path(cr);
    set_colour(cr, c);
    cairo_fill_preserve(cr);
    stroke(cr, {ink.r, ink.g, ink.b, 0.35}, 1.5);
    cairo_move_to(cr, -size, 0);
    cairo_line_to(cr, size * 0.7, 0);
    stroke(cr, {ink.r, ink.g, ink.b, 0.3}, 1.2);
    cairo_restore(cr);
}

// Fallen leaves in the season's colours; snow patches in winter.
void fallen_leaves(cairo_t* cr, const Ground_style& style, unsigned seed, int count) {
    // The count applies to leaves; winter lays two patches whatever it is.
    if (style.season == Season::WINTER) {
        snow_patches(cr, seed, 2);
        return;
    }
    Scatter place(seed);
    for (int k = 0; k < count; ++k) {
        // In fall the colours go round orange, red and yellow by k. Spring drops pink petals, and
        // summer leaves are a dull green.
        const Colour c = style.season == Season::FALL     ? (k % 3 == 0   ? bright(ORANGE)
                                                             : k % 3 == 1 ? medium(RED)
                                                                          : medium(YELLOW))
                         : style.season == Season::SPRING ? light(PINK)
                                                          : rgb8(120, 150, 70);
        leaf(cr, place.next(-80, 80), place.next(-70, 70), place.next(0, pi), place.next(12, 16),
             {c.r, c.g, c.b, 0.85});
    }
}

// Adds a line to the current path without stroking it, so a caller can gather several cracks into
// one stroke. The Scatter is passed by reference, so each further crack goes on with the sequence
// and bends differently.
void crack_path(cairo_t* cr, Scatter& turns, double x, double y, double heading, int steps, double step) {
    // It wanders but keeps its way, so that it stays inside its square.
    const double way = heading;
    cairo_move_to(cr, x, y);
    for (int k = 0; k < steps; ++k) {
        // The clamp is about the first heading, not the last one, so the turns cannot add up: a
        // crack that starts at 0.2 stays between -0.5 and 0.9.
        heading = std::clamp(heading + turns.next(-0.6, 0.6), way - 0.7, way + 0.7);
        x += step * std::cos(heading);
        y += step * std::sin(heading);
        cairo_line_to(cr, x, y);
    }
}

// The sixteen floor decorations, a little off the centre of their 300-pixel square. Nearly every block of the
// floor gets one, so most are faint marks that blend into asphalt and grass; a few are small chalk drawings.
void decoration(cairo_t* cr, int i, const Ground_style& style) {
    const bool winter = style.season == Season::WINTER;
    const bool fall = style.season == Season::FALL;
    const Colour dark{0.2, 0.19, 0.22, 0.22};
    const Colour pale{1, 1, 1, 0.16};
    // Strokes the path built so far. Whatever alpha the colour has is replaced by 0.38, so that
    // the floor shows through the chalk.
    auto chalk = [&](Colour c, double width) { stroke(cr, {c.r, c.g, c.b, 0.38}, width); };
    Scatter place(31u * i + 7u);
    // The shift depends on the index alone, so a decoration sits at the same spot in every season.
    // The square reaches 150 from its centre and the shift takes up to 45, so a drawing that
    // reaches 105 still fits.
    cairo_translate(cr, place.next(-45, 45), place.next(-45, 45));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (i) {
        case 0:  // a small hopscotch in chalk
            // The squares climb from y 30 in steps of 32, to -2 and -34, so the pair at -66 rests
            // right on top of them.
            for (int k = 0; k < 3; ++k)
                cairo_rectangle(cr, -16, 30 - k * 32, 32, 32);
            cairo_rectangle(cr, -32, -66, 32, 32);
            cairo_rectangle(cr, 0, -66, 32, 32);
            // Without a new sub-path cairo would draw a line from the last square's corner to the
            // start of the arc.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -66, 16, pi, 2 * pi);
            chalk(tint_white, 4);
            break;
        case 1: {  // a hairline crack
            // Decorations that scatter their parts use a Scatter of their own, apart from the one
            // behind the shift, so one can be changed without moving another.
            Scatter turns(11);
            crack_path(cr, turns, -100, -20, 0.2, 10, 20);
            crack_path(cr, turns, -10, 0, 1.6, 4, 16);
            stroke(cr, {dark.r, dark.g, dark.b, 0.3}, 3);
            break;
        }
        case 2: {  // a few pebbles
            Scatter stones(17);
            for (int k = 0; k < 6; ++k) {
                const double x = stones.next(-45, 45);
                const double y = stones.next(-35, 35);
                const double r = stones.next(5, 10);
                // The pebble's shadow, a little to the lower right, has to be filled before the
                // pebble that covers most of it.
                ellipse(cr, x + 1.5, y + 2.5, r, r * 0.75);
                set_colour(cr, {0, 0, 0, 0.15});
                cairo_fill(cr);
                ellipse(cr, x, y, r, r * 0.75);
                set_colour(cr, k % 2 ? rgb8(196, 188, 178) : rgb8(146, 138, 134));
                cairo_fill_preserve(cr);
                stroke(cr, {ink.r, ink.g, ink.b, 0.35}, 1.5);
            }
            break;
        }
        case 3:  // a patch worn pale by feet; leaves in fall, snow in winter
            // Seasonal changes stay within the case, so an index keeps its slot on every season's
            // sheet.
            if (winter) {
                snow_patches(cr, 41, 3);
            } else if (fall) {
                fallen_leaves(cr, style, 43, 5);
            } else {
                soft_blob(cr, 0, 0, 95, 60, pale);
                // The smaller blob overlaps the larger, so the two alphas of 0.16 add up to about
                // 0.27 around its centre.
                soft_blob(cr, 40, 25, 50, 35, pale);
            }
            break;
        case 4: {  // a tuft of weeds, yellowed in fall, frosted in winter
            const Colour blade = winter ? rgb8(150, 170, 150) : fall ? rgb8(176, 160, 80) : rgb8(86, 160, 70);
            // Seven blades fan out from the root. The tip of the middle one is at y -22, and the
            // outer ones are lower, at -10 for k = 3.
            for (int k = -3; k <= 3; ++k) {
                cairo_move_to(cr, k * 3, 12);
                cairo_curve_to(cr, k * 4, 0, k * 6, -8, k * 9, -22 + std::abs(k) * 4);
            }
            stroke(cr, {blade.r, blade.g, blade.b, 0.9}, 3);
            // Drawn after the blades, so that the snow covers their feet.
            if (winter) soft_blob(cr, 0, 12, 30, 10, {snow.r, snow.g, snow.b, 0.8});
            Scatter more(19);
            for (int k = 0; k < 3; ++k) {
                const double x = more.next(30, 60);
                const double y = more.next(-10, 30);
                cairo_move_to(cr, x - 4, y);
                cairo_line_to(cr, x - 6, y - 10);
                cairo_move_to(cr, x + 3, y);
                cairo_line_to(cr, x + 5, y - 12);
            }
            stroke(cr, {blade.r, blade.g, blade.b, 0.7}, 2.5);
            break;
        }
        case 5:  // an old stain, frost in winter
            if (winter) {
                snow_patches(cr, 53, 2);
            } else {
                soft_blob(cr, 0, 0, 70, 45, {dark.r, dark.g, dark.b, 0.12});
                soft_blob(cr, -35, 20, 35, 25, {dark.r, dark.g, dark.b, 0.1});
            }
            break;
        case 6:  // a couple of fallen leaves
            fallen_leaves(cr, style, 61, fall ? 6 : 4);
            break;
        case 7:  // a small chalk sun
            ellipse(cr, 0, 0, 20, 20);
            // Eight rays 45 degrees apart run from 28 to 42, which leaves a gap of 8 round the
            // circle of radius 20.
            for (int k = 0; k < 8; ++k) {
                const double a = k * pi / 4;
                cairo_move_to(cr, 28 * std::cos(a), 28 * std::sin(a));
                cairo_line_to(cr, 42 * std::cos(a), 42 * std::sin(a));
            }
            chalk(rgb8(255, 230, 120), 4);
            break;
        case 8: {  // fine cracks branching
            Scatter turns(23);
            crack_path(cr, turns, -60, 50, -0.9, 8, 16);
            crack_path(cr, turns, -30, 10, 0.2, 5, 14);
            crack_path(cr, turns, 10, -40, 2.6, 5, 12);
            crack_path(cr, turns, 30, 20, -0.4, 4, 12);
            // One stroke for all four cracks: the colour is translucent, and separate strokes
            // would show darker where cracks cross.
            stroke(cr, dark, 2.5);
            break;
        }
        case 9: {  // grit: specks dark and light
            Scatter specks(29);
            for (int k = 0; k < 40; ++k) {
                ellipse(cr, specks.next(-70, 70), specks.next(-60, 60), specks.next(2, 4),
                        specks.next(1.5, 3.5));
                // Every third speck is light, so 14 of the 40 are light and 26 dark.
                set_colour(cr, k % 3 ? Colour{dark.r, dark.g, dark.b, 0.3} : Colour{1, 1, 1, 0.35});
                cairo_fill(cr);
            }
            break;
        }
        case 10:  // a small chalk heart
            heart(cr, 0, 0, 64);
            chalk(light(PINK), 5);
            break;
        case 11:  // rubber scuffs from braking shoes
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(cr, -50 + k * 14, -20 + k * 22);
                cairo_curve_to(cr, -20 + k * 14, -30 + k * 22, 10 + k * 14, -28 + k * 22, 40 + k * 12,
                               -14 + k * 22);
            }
            stroke(cr, {dark.r, dark.g, dark.b, 0.18}, 5);
            break;
        case 12:  // a twig, with a leaf in fall
            cairo_move_to(cr, -60, 22);
            cairo_curve_to(cr, -25, 10, 15, 0, 60, -18);
            cairo_move_to(cr, -5, 5);
            cairo_line_to(cr, 10, 25);
            cairo_move_to(cr, 20, -5);
            cairo_line_to(cr, 30, -25);
            stroke(cr, {trunk.r, trunk.g, trunk.b, 0.75}, 4.5);
            // The leaf sits at (30, -25), where the twig's upper shoot ends.
            if (fall) leaf(cr, 30, -25, 0.6, 12, bright(ORANGE));
            if (winter) soft_blob(cr, 0, 5, 40, 14, {snow.r, snow.g, snow.b, 0.6});
            break;
        case 13: {  // moss in a seam, or frost
            Scatter spots(37);
            for (int k = 0; k < 18; ++k) {
                const double x = spots.next(-60, 60);
                const double r = spots.next(3, 7);
                // The height follows 0.3 of x, give or take 10, so the spots gather along a
                // slanting line: at x 60 they lie between y 8 and 28.
                ellipse(cr, x, x * 0.3 + spots.next(-10, 10), r, r * 0.8);
                set_colour(cr, winter ? Colour{1, 1, 1, 0.5} : Colour{0.35, 0.55, 0.25, 0.4});
                cairo_fill(cr);
            }
            break;
        }
        case 14:  // an asphalt repair, a shade darker
            rounded_rect(cr, -60, -40, 120, 80, 14);
            set_colour(cr, {dark.r, dark.g, dark.b, 0.08});
            cairo_fill_preserve(cr);
            stroke(cr, {dark.r, dark.g, dark.b, 0.12}, 2);
            if (winter) snow_patches(cr, 71, 1);
            break;
        // Takes index 15 and any other index without a case of its own.
        default: {  // sand blown from the pit
            Scatter grains(47);
            soft_blob(cr, 0, 0, 55, 30, {0.93, 0.83, 0.6, 0.25});
            for (int k = 0; k < 30; ++k) {
                ellipse(cr, grains.next(-60, 60), grains.next(-35, 35), 2.5, 2);
                set_colour(cr, {0.9, 0.8, 0.55, 0.6});
                cairo_fill(cr);
            }
            break;
        }
    }
}

// Lays out the same regions for each season, so the seasonal sheets can stand in for one another;
// the colours and the seasonal details are what differ.
void draw_tiles(cairo_t* cr, Season season) {
    const Ground_style style = ground_style(season);
    for (int mask = 0; mask < 16; ++mask) {
        const tiles::Atlas a = tiles::grass_corners(mask);
        // The seeds start at 100, 200 and 300 for the three kinds of tile, which keeps their
        // scatters apart as long as a kind has no more than 100 tiles.
        in_rect(cr, tiles::region(a), [&] { floor_tile(cr, style, mask, 100u + mask); });
    }
    for (int v = 0; v < tiles::variants; ++v) {
        in_rect(cr, tiles::region(tiles::asphalt(v)), [&] {
            asphalt_tile(cr, style, 200u + v);
            if (v == 3) {  // a painted court line
                // The line runs from edge to edge at half height, so the same variant placed side
                // by side gives one unbroken line.
                cairo_move_to(cr, 0, 50);
                cairo_line_to(cr, 100, 50);
                stroke(cr, tint_white, 8);
            }
        });
        // Mask 15 sets all four corners, so the whole tile is grass and no border shows.
        in_rect(cr, tiles::region(tiles::grass(v)), [&] { floor_tile(cr, style, 15, 300u + v); });
    }
    for (int i = 0; i < tiles::decorations; ++i) {
        in_rect(cr, tiles::region(tiles::decoration(i), tiles::decoration_size), [&] {
            // Decorations are drawn about the centre of their 300-pixel square.
            cairo_translate(cr, 150, 150);
            decoration(cr, i, style);
        });
    }
}

// The brick building, its doorway left dark for the door layers; in winter snow lies on the roof and sills.
void building(cairo_t* cr, bool winter) {
    constexpr double left = 60;
    constexpr double right = 1740;
    constexpr double top = 300;
    // The wall's foot, the doorway and the bell's plate follow the shared school layout, while the
    // other edges are fixed here. A change to that layout has to be checked against the windows
    // and the gable.
    const double bottom = school::ground_line;
    ground_shadow(cr, 900, bottom - 10, 880);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    set_colour(cr, brick);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // Courses and joints are laid out without regard to the wall's end, and the clip trims them.
    cairo_clip_preserve(cr);
    for (double y = top + 34; y < bottom; y += 34) {
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, right, y);
        // (y - top) / 34 is the number of the course, and its remainder by 2 shifts every other
        // course by half a brick: y 334 is course 1 and shifts by 45, y 368 is course 2 and shifts
        // by 0.
        const double offset = std::fmod((y - top) / 34, 2.0) * 45;
        for (double x = left + offset; x < right; x += 90) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 34);
        }
    }
    stroke(cr, brick_joint, 3);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    top_light(cr, top, bottom, 0.15);
    cairo_restore(cr);
    stroke(cr, ink, outline_width * 1.5);
    // A stone base along the ground.
    cairo_rectangle(cr, left, bottom - 60, right - left, 56);
    fill_outlined(cr, rgb8(200, 192, 184));
    // Roof with a clock gable over the door.
    polygon(cr, {left - 50, top + 6, right + 50, top + 6, right - 80, top - 150, left + 80, top - 150});
    fill_outlined(cr, roof);
    if (winter) {
        cairo_move_to(cr, left - 30, top - 20);
        // The lower edge of the snow runs from left - 30 to right + 30 in 16 steps of 108.75. Odd
        // points hang 14 lower, which makes the edge jagged.
        for (int k = 0; k <= 16; ++k)
            cairo_line_to(cr, left - 30 + k * (right - left + 60) / 16, top - 20 + (k % 2) * 14);
        cairo_line_to(cr, right - 80, top - 150);
        cairo_line_to(cr, left + 80, top - 150);
        cairo_close_path(cr);
        fill_outlined(cr, snow);
    }
    const double cx = 900;
    // Comes after the roof and its snow, so the gable hides both where it stands in front of them.
    polygon(cr, {cx - 220, top + 6, cx + 220, top + 6, cx, top - 260});
    fill_outlined(cr, brick);
    ellipse(cr, cx, top - 90, 70, 70);
    fill_outlined(cr, tint_white);
    // The longer hand, 50, points up and the shorter, 36, points right, so the clock shows three.
    cairo_move_to(cr, cx, top - 90);
    cairo_line_to(cr, cx, top - 140);
    cairo_move_to(cr, cx, top - 90);
    cairo_line_to(cr, cx + 36, top - 90);
    stroke(cr, ink, 6);
    // Windows: two rows, the lower one leaving room for the door.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 8; ++col) {
            const double wx = left + 70 + col * 205;
            const double wy = top + 60 + row * 230;
            // Columns 3 and 4 would fill x 745 to 1080, where the door stands, so the lower row
            // leaves them out.
            if (row == 1 && (col == 3 || col == 4)) continue;
            rounded_rect(cr, wx, wy, 130, 150, 10);
            fill_outlined(cr, rgb8(170, 220, 255));
            rounded_rect(cr, wx, wy, 130, 150, 10);
            top_light(cr, wy, wy + 150, 0.3);
            cairo_move_to(cr, wx + 65, wy);
            cairo_line_to(cr, wx + 65, wy + 150);
            cairo_move_to(cr, wx, wy + 75);
            cairo_line_to(cr, wx + 130, wy + 75);
            stroke(cr, ink, 4);
            rounded_rect(cr, wx - 10, wy + 146, 150, 14, 4);
            fill_outlined(cr, tint_grey, 3);
            if (winter) {
                // The snow spans wy + 134 to wy + 150 and the sill starts at wy + 146, so it rests
                // on the sill and hides the bottom of the panes. It has to follow both.
                rounded_rect(cr, wx - 8, wy + 134, 146, 16, 8);
                fill_outlined(cr, snow, 3);
            }
        }
    }
    // The doorway: an arch of stone round a dark opening that the door layers cover.
    const Rect d = school::door_place;
    // The stone shape is the opening grown by 24 at the sides and round the arch. The dark shape
    // painted over it leaves a band that wide, open at the foot because both end at the same
    // height.
    cairo_move_to(cr, d.x - 24, d.y + d.h);
    cairo_line_to(cr, d.x - 24, d.y + arch_y);
    cairo_arc(cr, d.x + d.w / 2.0, d.y + arch_y, d.w / 2.0 + 24, pi, 2 * pi);
    cairo_line_to(cr, d.x + d.w + 24, d.y + d.h);
    cairo_close_path(cr);
    fill_outlined(cr, rgb8(200, 192, 184));
    cairo_move_to(cr, d.x, d.y + d.h);
    cairo_line_to(cr, d.x, d.y + arch_y);
    cairo_arc(cr, d.x + d.w / 2.0, d.y + arch_y, d.w / 2.0, pi, 2 * pi);
    cairo_line_to(cr, d.x + d.w, d.y + d.h);
    cairo_close_path(cr);
    fill_outlined(cr, rgb8(50, 40, 56));
    // The wall plate that the bell's bracket hangs on.
    const auto p = school::bell_support_place;
    // The plate reaches 6 past p.x, so a bracket placed there overlaps it and no wall shows
    // between them.
    rounded_rect(cr, p.x - 24, p.y - 40, 30, 80, 6);
    fill_outlined(cr, rgb8(90, 90, 100));
}

// A door the size of the doorway, drawn in its own region.
void door_arch(cairo_t* cr, const Rect& r) {
    // Leaves a closed path in coordinates local to the region, so it must be called inside
    // in_rect; r gives just the size. arch_y comes from the doorway's width and the radius from
    // r.w, so the arch touches the top only if the two widths agree: at 240 each, a radius of 120
    // about y 120 reaches 0.
    cairo_move_to(cr, 0, r.h);
    cairo_line_to(cr, 0, arch_y);
    // With y pointing down, the arc from pi to 2 * pi goes from the left over the top to the
    // right.
    cairo_arc(cr, r.w / 2.0, arch_y, r.w / 2.0, pi, 2 * pi);
    cairo_line_to(cr, r.w, r.h);
    cairo_close_path(cr);
}

void closed_door(cairo_t* cr) {
    const Rect r = school::closed_door;
    door_arch(cr, r);
    fill_outlined(cr, bright(BLUE));
    cairo_move_to(cr, r.w / 2.0, 0);
    cairo_line_to(cr, r.w / 2.0, r.h);
    stroke(cr, ink, outline_width);
    // One pass for each leaf: the left one's panes start at 40, the right one's 20 past the
    // middle.
    for (double x : {40.0, r.w / 2.0 + 20}) {
        rounded_rect(cr, x, 120, 90, 110, 8);
        fill_outlined(cr, rgb8(170, 220, 255));
        rounded_rect(cr, x, 270, 90, 90, 8);
        stroke(cr, rgb8(20, 70, 160), 4);
    }
    ellipse(cr, r.w / 2.0 - 22, 260, 9, 9);
    ellipse(cr, r.w / 2.0 + 22, 260, 9, 9);
    fill_outlined(cr, bright(YELLOW), 3);
}

void open_door(cairo_t* cr) {
    const Rect r = school::open_door;
    const double w = r.w;
    const double h = r.h;
    door_arch(cr, r);
    set_colour(cr, rgb8(255, 236, 170));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // A corridor's floor and back wall in the light.
    polygon(cr, {0, h, w, h, w * 0.7, h - 110, w * 0.3, h - 110});
    set_colour(cr, rgb8(220, 180, 120));
    cairo_fill(cr);
    cairo_restore(cr);
    stroke(cr, ink, outline_width);
    // The two leaves swung back against the frame.
    polygon(cr, {0, arch_y, 40, arch_y + 30, 40, h - 20, 0, h});
    // Each leaf is a sliver 40 wide. The edge away from the frame starts 30 lower and ends 20
    // higher, so it looks farther off than the edge on the frame.
    polygon(cr, {w, arch_y, w - 40, arch_y + 30, w - 40, h - 20, w, h});
    fill_outlined(cr, bright(BLUE));
}

void bell_parts(cairo_t* cr) {
    in_rect(cr, school::bell_support, [cr] {
        rounded_rect(cr, 2, 38, 180, 18, 6);
        fill_outlined(cr, rgb8(90, 90, 100));
        polygon(cr, {6, 50, 60, 50, 6, 92});
        fill_outlined(cr, rgb8(90, 90, 100));
        ellipse(cr, 160, 56, 10, 10);
        fill_outlined(cr, rgb8(150, 150, 160), 3);
    });
    standing(cr, school::bell, [cr] {
        // The origin moves 100 above the region's foot, and the bell hangs down from there. The
        // clapper ends at 88 + 8 = 96, which is 4 above the bottom edge.
        cairo_translate(cr, 0, -100);
        ellipse(cr, 0, 6, 8, 8);
        fill_outlined(cr, rgb8(150, 150, 160), 3);
        cairo_move_to(cr, -40, 84);
        cairo_curve_to(cr, -30, 70, -36, 14, 0, 12);
        cairo_curve_to(cr, 36, 14, 30, 70, 40, 84);
        cairo_close_path(cr);
        fill_outlined(cr, rgb8(250, 200, 60));
        ellipse(cr, 0, 88, 10, 8);
        fill_outlined(cr, rgb8(200, 150, 40), 3);
        cairo_move_to(cr, -18, 34);
        cairo_line_to(cr, -22, 64);
        stroke(cr, {1, 1, 1, 0.7}, 5);
    });
    for (int frame = 0; frame < 2; ++frame) {
        const Rect r = frame == 0 ? school::ding_0 : school::ding_1;
        in_rect(cr, r, [&] {
            cairo_translate(cr, r.w / 2.0, r.h / 2.0);
            // The first frame has arcs of radius 36 and 56 on each side; the second adds one at
            // 76, so the sound seems to spread.
            for (int k = 0; k < 2 + frame; ++k) {
                const double radius = 36 + k * 20;
                for (double side : {0.0, pi}) {
                    // Each arc spans one radian about the right or the left. It is stroked 9 wide
                    // in ink and then 5 wide in yellow, which leaves a rim of 2 on either side.
                    cairo_arc(cr, 0, 0, radius, side - 0.5, side + 0.5);
                    stroke(cr, ink, 9);
                    cairo_arc(cr, 0, 0, radius, side - 0.5, side + 0.5);
                    stroke(cr, bright(YELLOW), 5);
                }
            }
        });
    }
}

// top is the height of the tip. The shoulders begin half a width lower, so the point has sides at
// 45 degrees: for a top of 30 and a width of 30 they are at y 45.
void picket(cairo_t* cr, double x, double top, double bottom, double width) {
    polygon(cr, {x, bottom, x, top + width * 0.5, x + width / 2, top, x + width, top + width * 0.5, x + width,
                 bottom});
    fill_outlined(cr, tint_white, 3);
}

void fence_parts(cairo_t* cr) {
    in_rect(cr, fences::run, [cr] {
        ellipse(cr, 200, 188, 196, 10);
        set_colour(cr, {0, 0, 0, 0.25});
        cairo_fill(cr);
        // The rails go first, so that the pickets stand in front of them.
        for (double y : {80.0, 140.0}) {
            rounded_rect(cr, 4, y, 392, 16, 5);
            fill_outlined(cr, tint_grey, 3);
        }
        // Eight pickets, 48 apart from x 10 to 346. The last ends at 376, short of the rails' end
        // at 396.
        for (double x = 10; x < 390; x += 48)
            picket(cr, x, 30, 190, 30);
    });
    in_rect(cr, fences::side, [cr] {
        // Seen end on, the run goes up the screen: the rails behind, the pickets overlapping front to back.
        ellipse(cr, 52, 388, 30, 8);
        set_colour(cr, {0, 0, 0, 0.25});
        cairo_fill(cr);
        for (double x : {40.0, 62.0}) {
            rounded_rect(cr, x, 60, 10, 300, 5);
            fill_outlined(cr, tint_grey, 3);
        }
        // Drawn from the top of the screen down, with feet from y 168 to 392. Each picket is 120
        // tall but only 56 from the next, so the nearer one must come later to cover the one
        // behind.
        for (int k = 0; k < 5; ++k) {
            const double bottom = 168 + k * 56;
            picket(cr, 36, bottom - 120, bottom, 30);
        }
    });
    in_rect(cr, fences::post, [cr] {
        ellipse(cr, 50, 190, 34, 8);
        set_colour(cr, {0, 0, 0, 0.25});
        cairo_fill(cr);
        rounded_rect(cr, 28, 20, 44, 172, 8);
        fill_outlined(cr, tint_grey);
        ellipse(cr, 50, 22, 24, 12);
        fill_outlined(cr, tint_white, 3);
    });
    in_rect(cr, fences::gate, [cr] {
        for (double x : {6.0, 358.0}) {
            rounded_rect(cr, x, 10, 36, 182, 8);
            fill_outlined(cr, tint_grey);
        }
        cairo_move_to(cr, 44, 90);
        cairo_curve_to(cr, 120, 40, 280, 40, 356, 90);
        cairo_line_to(cr, 356, 170);
        cairo_line_to(cr, 44, 170);
        cairo_close_path(cr);
        fill_outlined(cr, tint_white);
        // Seven bars from x 80 to 320 start at y 70. The curved top passes there at about 71 for
        // the outer bars and rises to 52.5 in the middle, so the bars stay within the panel apart
        // from about a pixel.
        for (double x = 80; x < 340; x += 40) {
            cairo_move_to(cr, x, 70);
            cairo_line_to(cr, x, 170);
        }
        stroke(cr, ink, 4);
    });
}

// A rubber safety mat: tinted light, with a rim and a pattern of studs.
void mat(cairo_t* cr, double rx, double ry) {
    ellipse(cr, 0, 0, rx, ry);
    fill_outlined(cr, tint_white, outline_width * 1.5);
    ellipse(cr, 0, 0, rx - 24, ry - 14);
    stroke(cr, tint_shade, 6);
    Scatter studs(41);
    // The number of studs grows with the mat: a half width of 580 gives 72, one of 190 gives 23.
    for (int k = 0; k < static_cast<int>(rx / 8); ++k) {
        const double a = studs.next(0, 2 * pi);
        // The square root spreads the studs evenly over the area; with a plain random distance
        // they would crowd at the centre. The factor 0.8 keeps them inside the inner rim.
        const double d = std::sqrt(studs.next(0, 1)) * 0.8;
        ellipse(cr, d * (rx - 30) * std::cos(a), d * (ry - 20) * std::sin(a), 6, 3.5);
        set_colour(cr, tint_grey);
        cairo_fill(cr);
    }
}

void support_parts(cairo_t* cr) {
    in_rect(cr, supports::big, [cr] {
        cairo_translate(cr, 600, 250);
        // With its centre at 600 and 250, a mat of 580 by 230 leaves 20 at the left and top for
        // the thick outline. The small mat below leaves 10 and 12.
        mat(cr, 580, 230);
    });
    in_rect(cr, supports::small, [cr] {
        cairo_translate(cr, 200, 100);
        mat(cr, 190, 88);
    });
    in_rect(cr, supports::plant_hole, [cr] {
        cairo_translate(cr, 150, 110);
        ellipse(cr, 0, 0, 130, 62);
        fill_outlined(cr, rgb8(170, 160, 150));
        ellipse(cr, 0, 0, 108, 48);
        fill_outlined(cr, soil);
        Scatter crumbs(5);
        for (int k = 0; k < 12; ++k) {
            // Even a crumb at the far corner, 80 across and 30 down, has its centre within the
            // soil's ellipse of 108 by 48.
            ellipse(cr, crumbs.next(-80, 80), crumbs.next(-30, 30), 5, 3);
            set_colour(cr, rgb8(96, 64, 44));
            cairo_fill(cr);
        }
    });
}

struct Plant_style {
    Colour leaves;
    Colour leaves_dark;
    Season season;
};

// Winter's greens show on the bush alone, because the tree and the flower bed return before they
// use the leaf colours.
Plant_style plant_style(Season season) {
    switch (season) {
        case Season::SPRING: return {rgb8(140, 220, 100), rgb8(96, 180, 80), season};
        case Season::FALL: return {rgb8(250, 150, 40), rgb8(214, 84, 40), season};
        case Season::WINTER: return {rgb8(60, 140, 100), rgb8(40, 110, 80), season};
        case Season::SUMMER: break;
    }
    return {rgb8(84, 180, 76), rgb8(56, 140, 64), season};
}

// Scatters count marks over a box that reaches rx and ry from its centre. It does not follow the
// plant's outline, so callers choose a box that suits the foliage.
void blossoms(cairo_t* cr, const Plant_style& style, double cx, double cy, double rx, double ry,
              unsigned seed, int count) {
    Scatter place(seed);
    for (int k = 0; k < count; ++k) {
        const double x = cx + place.next(-rx, rx);
        const double y = cy + place.next(-ry, ry);
        switch (style.season) {
            case Season::SPRING:
                star(cr, x, y, 10, 5, 5);
                fill_outlined(cr, k % 2 ? light(PINK) : tint_white, 2);
                break;
            case Season::FALL:
                ellipse(cr, x, y, 9, 6);
                fill_outlined(cr, k % 2 ? bright(YELLOW) : bright(RED), 2);
                break;
            case Season::WINTER:
                ellipse(cr, x, y, 16, 7);
                set_colour(cr, snow);
                cairo_fill(cr);
                break;
            case Season::SUMMER:
                ellipse(cr, x, y, 7, 7);
                fill_outlined(cr, bright(RED), 2);
                break;
        }
    }
}

void tree(cairo_t* cr, const Plant_style& style) {
    ground_shadow(cr, 0, -12, 150);
    // The trunk tapers from 52 at the foot to 36 at y -240. It comes before the crown, which then
    // hides its upper end.
    polygon(cr, {-26, -10, -18, -240, 18, -240, 26, -10});
    fill_outlined(cr, trunk);
    if (style.season == Season::WINTER) {
        // Bare branches with snow along them.
        const auto branches = [cr] {
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, 0, -200);
                cairo_line_to(cr, side * 90, -330);
                cairo_line_to(cr, side * 130, -350);
                // The twig starts close to the branch, which passes x 50 at about y -272, so the
                // wide strokes join them.
                cairo_move_to(cr, side * 50, -270);
                cairo_line_to(cr, side * 30, -400);
            }
            cairo_move_to(cr, 0, -220);
            cairo_line_to(cr, 0, -440);
        };
        // Outlined: drawn wide in ink, then narrower in the trunk's colour.
        branches();
        stroke(cr, ink, 22);
        branches();
        stroke(cr, trunk, 14);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, side * 110, -348, 26, 8);
            ellipse(cr, side * 32, -404, 16, 7);
        }
        ellipse(cr, 0, -444, 16, 8);
        fill_outlined(cr, snow, 3);
        return;
    }
    // Four overlapping ellipses are gathered and filled together as one crown.
    ellipse(cr, -90, -300, 100, 90);
    ellipse(cr, 90, -300, 100, 90);
    ellipse(cr, 0, -380, 120, 100);
    ellipse(cr, 0, -260, 110, 70);
    fill_silhouette(cr, style.leaves);
    // With y pointing down, these angles trace the lower part of a circle, so each arc reads as
    // the shaded underside of a clump of leaves.
    for (auto [x, y] : {std::pair{-80.0, -280.0}, std::pair{70.0, -320.0}, std::pair{0.0, -400.0}}) {
        cairo_arc(cr, x, y, 40, pi * 0.15, pi * 0.85);
        stroke(cr, style.leaves_dark, 6);
    }
    // Winter has already returned, so the 14 are for spring and fall. The marks fall between y
    // -440 and -220.
    blossoms(cr, style, 0, -330, 170, 110, 3, style.season == Season::SUMMER ? 6 : 14);
}

void bush(cairo_t* cr, const Plant_style& style) {
    ground_shadow(cr, 0, -12, 130);
    ellipse(cr, -70, -70, 70, 60);
    ellipse(cr, 70, -70, 70, 60);
    ellipse(cr, 0, -120, 90, 80);
    ellipse(cr, 0, -60, 110, 50);
    fill_silhouette(cr, style.leaves);
    cairo_arc(cr, -40, -100, 30, pi * 0.2, pi * 0.8);
    // Both arcs share one stroke here, and the new sub-path keeps cairo from joining them with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 50, -80, 30, pi * 0.2, pi * 0.8);
    stroke(cr, style.leaves_dark, 6);
    if (style.season == Season::WINTER) {
        // The snow is a cap between two curves with the same ends. The upper one rises over the
        // bush, and the lower one leaves the sides and foot green.
        cairo_move_to(cr, -120, -90);
        cairo_curve_to(cr, -100, -190, 100, -230, 128, -90);
        cairo_curve_to(cr, 80, -130, -60, -150, -120, -90);
        fill_outlined(cr, snow, 3);
        return;
    }
    blossoms(cr, style, 0, -90, 80, 40, 9, 8);
}

void flower_bed(cairo_t* cr, const Plant_style& style) {
    // A wooden border round a bed of soil.
    rounded_rect(cr, -140, -110, 280, 100, 30);
    fill_outlined(cr, rgb8(196, 132, 76));
    rounded_rect(cr, -120, -96, 240, 70, 22);
    fill_outlined(cr, style.season == Season::WINTER ? snow : soil, 3);
    if (style.season == Season::WINTER) {
        ellipse(cr, -40, -70, 40, 10);
        set_colour(cr, snow_shadow);
        cairo_fill(cr);
        return;
    }
    constexpr std::array<Hue, 5> hues{RED, YELLOW, PURPLE, PINK, ORANGE};
    for (int k = 0; k < 5; ++k) {
        const double x = -96 + k * 48;
        // Odd flowers stand 40 higher, at -190 against -150, so that neighbouring heads do not
        // form a straight row.
        const double top = -150 - (k % 2) * 40;
        cairo_move_to(cr, x, -50);
        cairo_line_to(cr, x, top);
        stroke(cr, ink, 9);
        cairo_move_to(cr, x, -50);
        cairo_line_to(cr, x, top);
        stroke(cr, style.leaves_dark, 5);
        // A leaf on the right of the stem, 40 below the flower's head whatever its height.
        ellipse(cr, x + 12, top + 40, 12, 6);
        fill_outlined(cr, style.leaves, 2);
        const Colour petals = style.season == Season::FALL ? medium(hues[k]) : bright(hues[k]);
        for (int p = 0; p < 5; ++p) {
            // Five petals, 72 degrees apart and 13 from the middle. Neighbouring centres are about
            // 15 apart and each petal is 20 across, so they overlap and are filled as one shape.
            const double a = p * 2 * pi / 5;
            ellipse(cr, x + 13 * std::cos(a), top + 13 * std::sin(a), 10, 10);
        }
        fill_silhouette(cr, petals, 2.5);
        ellipse(cr, x, top, 7, 7);
        fill_outlined(cr, bright(YELLOW), 2);
    }
}

// Places 0, 1 and 2 of plants::variants must stay the tree, the bush and the flower bed in that
// order, since nothing here checks the names.
void draw_plants(cairo_t* cr, Season season) {
    const Plant_style style = plant_style(season);
    standing(cr, plants::variants[0].rect, [&] { tree(cr, style); });
    standing(cr, plants::variants[1].rect, [&] { bush(cr, style); });
    standing(cr, plants::variants[2].rect, [&] { flower_bed(cr, style); });
}

// Stands on the origin and grows upward. s scales the shape but not the outlines or the stalk's
// corner radius: at 1.4 the stalk's top is at -156.8.
void pumpkin(cairo_t* cr, double s, bool lantern) {
    ellipse(cr, -26 * s, -50 * s, 34 * s, 44 * s);
    ellipse(cr, 26 * s, -50 * s, 34 * s, 44 * s);
    ellipse(cr, 0, -52 * s, 36 * s, 48 * s);
    fill_silhouette(cr, bright(ORANGE), 3);
    rounded_rect(cr, -6 * s, -112 * s, 12 * s, 20 * s, 4);
    fill_outlined(cr, rgb8(90, 140, 60), 3);
    if (!lantern) return;
    polygon(cr, {-30 * s, -70 * s, -14 * s, -70 * s, -22 * s, -84 * s});
    polygon(cr, {30 * s, -70 * s, 14 * s, -70 * s, 22 * s, -84 * s});
    fill_outlined(cr, bright(YELLOW), 2);
    cairo_move_to(cr, -34 * s, -44 * s);
    // The grin lies between two curves with the same corners. At the middle the lower one reaches
    // -26 and the upper one -36.5, times s, which leaves it 10.5 deep there.
    cairo_curve_to(cr, -10 * s, -20 * s, 10 * s, -20 * s, 34 * s, -44 * s);
    cairo_curve_to(cr, 10 * s, -34 * s, -10 * s, -34 * s, -34 * s, -44 * s);
    fill_outlined(cr, bright(YELLOW), 2);
}

// The wings reach 80 to each side of the centre, times s. At a scale of 1.1 and a centre of 100
// the bat spans x 12 to 188.
void bat(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy - 10 * s);
    cairo_curve_to(cr, cx - 30 * s, cy - 40 * s, cx - 60 * s, cy - 20 * s, cx - 80 * s, cy - 30 * s);
    cairo_curve_to(cr, cx - 70 * s, cy, cx - 40 * s, cy + 10 * s, cx, cy + 16 * s);
    cairo_curve_to(cr, cx + 40 * s, cy + 10 * s, cx + 70 * s, cy, cx + 80 * s, cy - 30 * s);
    cairo_curve_to(cr, cx + 60 * s, cy - 20 * s, cx + 30 * s, cy - 40 * s, cx, cy - 10 * s);
    fill_outlined(cr, rgb8(70, 50, 90), 3);
    for (double x : {-6.0, 6.0}) {
        ellipse(cr, cx + x * s, cy - 2 * s, 3 * s, 3 * s);
        set_colour(cr, bright(YELLOW));
        cairo_fill(cr);
    }
}

// The point given is the egg's lowest, not its centre, so an egg can be set down on a surface by
// its y.
void egg(cairo_t* cr, double x, double y, double s, Hue hue) {
    ellipse(cr, x, y - 34 * s, 26 * s, 34 * s);
    fill_outlined(cr, light(hue), 3);
    cairo_save(cr);
    ellipse(cr, x, y - 34 * s, 26 * s, 34 * s);
    // The zigzag runs 30 to each side, past the egg's half width of 26, and the clip ends it at
    // the shell.
    cairo_clip(cr);
    cairo_move_to(cr, x - 30 * s, y - 40 * s);
    for (int k = 0; k < 6; ++k)
        cairo_line_to(cr, x + (-20 + k * 10) * s, y - (k % 2 ? 30 : 44) * s);
    stroke(cr, bright(hue), 5 * s);
    cairo_restore(cr);
}

// A string across with small flags or lights hanging from it.
void garland(cairo_t* cr, bool christmas) {
    cairo_move_to(cr, 10, 40);
    cairo_curve_to(cr, 200, 150, 400, 150, 590, 40);
    stroke(cr, ink, 4);
    for (int k = 0; k < 9; ++k) {
        const double t = (k + 0.5) / 9;
        const double x = 10 + 580 * t;
        // Follows the string drawn above: this sags by 82 at the middle, to 122, where the string
        // passes at 122.5. If the string's control points change, the 82 has to change too, or the
        // pieces float off it.
        const double y = 40 + 4 * 82 * t * (1 - t);
        if (christmas) {
            ellipse(cr, x, y + 18, 9, 14);
            // Steps of 3 through 8 hues give neighbours different colours. The first eight lights
            // are all different and the ninth repeats the first.
            fill_outlined(cr, bright(static_cast<Hue>((k * 3) % 8)), 3);
        } else {
            polygon(cr, {x - 22, y, x + 22, y, x, y + 44});
            fill_outlined(cr, k % 2 ? bright(ORANGE) : rgb8(80, 60, 100), 3);
        }
    }
}

// Each drawing is tied to its region by index, so decorations::regions needs at least twelve
// entries in this order. Pieces that rest on the ground use standing; the bat and the garlands use
// in_rect.
void holiday_decorations(cairo_t* cr) {
    const auto& r = decorations::regions;
    standing(cr, r[0].rect, [cr] { pumpkin(cr, 1.4, true); });
    in_rect(cr, r[1].rect, [cr] { bat(cr, 100, 100, 1.1); });
    standing(cr, r[2].rect, [cr] {
        cairo_move_to(cr, -60, -20);
        cairo_line_to(cr, -60, -120);
        cairo_arc(cr, 0, -120, 60, pi, 2 * pi);
        cairo_line_to(cr, 60, -20);
        // The hem goes back from right to left through x 45, 15, -15 and -45, up to -40 and down
        // to -20 in turn, and the closing line joins it to the start at -60.
        for (int k = 0; k < 4; ++k)
            cairo_line_to(cr, 60 - (k + 0.5) * 30, k % 2 ? -20 : -40);
        cairo_close_path(cr);
        fill_outlined(cr, tint_white);
        for (double x : {-20.0, 20.0})
            ellipse(cr, x, -120, 8, 12);
        set_colour(cr, ink);
        cairo_fill(cr);
    });
    in_rect(cr, r[3].rect, [cr] { garland(cr, false); });
    standing(cr, r[4].rect, [cr] {
        rounded_rect(cr, -16, -60, 32, 50, 4);
        fill_outlined(cr, trunk);
        // The tiers are drawn from the bottom up. Each is 150 tall but only 90 above the last, so
        // it covers the top 60 of the tier below.
        for (int k = 0; k < 3; ++k) {
            const double w = 90 - k * 22;
            const double base = -50 - k * 90;
            polygon(cr, {-w, base, w, base, 0, base - 150});
            fill_outlined(cr, rgb8(46, 140, 84));
        }
        for (int k = 0; k < 7; ++k) {
            // k % 3 lifts a bauble by whole tiers, and k * 6 keeps those of one tier from lining
            // up: baubles 0, 3 and 6 are at y -70, -88 and -106.
            ellipse(cr, -50 + k * 17, -70 - (k % 3) * 90 - k * 6, 8, 8);
            fill_outlined(cr, bright(static_cast<Hue>((k * 5) % 8)), 2);
        }
        star(cr, 0, -330, 26, 11, 5);
        fill_outlined(cr, bright(YELLOW), 3);
    });
    standing(cr, r[5].rect, [cr] {
        rounded_rect(cr, -60, -110, 120, 100, 8);
        fill_outlined(cr, bright(RED));
        cairo_rectangle(cr, -10, -110, 20, 100);
        fill_outlined(cr, bright(YELLOW), 3);
        for (double side : {-1.0, 1.0})
            ellipse(cr, side * 22, -124, 22, 12);
        fill_outlined(cr, bright(YELLOW), 3);
    });
    standing(cr, r[6].rect, [cr] {
        ground_shadow(cr, 0, -12, 70);
        ellipse(cr, 0, -80, 70, 64);
        ellipse(cr, 0, -200, 52, 48);
        ellipse(cr, 0, -290, 40, 38);
        fill_silhouette(cr, snow);
        cairo_save(cr);
        // The shading is clipped to an ellipse 4 smaller than the lowest ball, so that it does not
        // paint over the outline already drawn there.
        ellipse(cr, 0, -80, 66, 60);
        cairo_clip(cr);
        ellipse(cr, -34, -94, 44, 36);
        set_colour(cr, snow_shadow);
        cairo_fill(cr);
        cairo_restore(cr);
        polygon(cr, {0, -286, 36, -280, 0, -274});
        fill_outlined(cr, bright(ORANGE), 2);
        for (double x : {-14.0, 14.0})
            ellipse(cr, x, -300, 5, 5);
        for (double y : {-220.0, -190.0})
            ellipse(cr, 0, y, 5, 5);
        set_colour(cr, ink);
        cairo_fill(cr);
        // The scarf covers y -262 to -246 and so hides the gap between the head, which ends at
        // -252, and the ball below, which starts at -248.
        rounded_rect(cr, -46, -262, 92, 16, 8);
        fill_outlined(cr, bright(RED), 3);
    });
    in_rect(cr, r[7].rect, [cr] { garland(cr, true); });
    standing(cr, r[8].rect, [cr] { egg(cr, 0, -20, 2.2, PURPLE); });
    standing(cr, r[9].rect, [cr] {
        ground_shadow(cr, 0, -12, 60);
        // The ears come first, because the head has to cover their lower ends: they reach down to
        // -110 and the head starts at -144.
        for (double side : {-1.0, 1.0})
            ellipse(cr, side * 22, -150, 14, 40);
        fill_outlined(cr, tint_white, 3);
        ellipse(cr, 0, -60, 54, 48);
        ellipse(cr, 0, -110, 40, 34);
        fill_silhouette(cr, tint_white, 3);
        for (double x : {-14.0, 14.0})
            ellipse(cr, x, -116, 4, 5);
        set_colour(cr, ink);
        cairo_fill(cr);
        ellipse(cr, 0, -102, 6, 4);
        set_colour(cr, light(PINK));
        cairo_fill(cr);
    });
    standing(cr, r[10].rect, [cr] {
        // The eggs end at y -70 and -76, below the basket's rim at -90, so the basket drawn after
        // them hides their lower parts and they seem to lie inside.
        egg(cr, -30, -70, 1.0, YELLOW);
        egg(cr, 20, -76, 1.0, CYAN);
        cairo_move_to(cr, -70, -90);
        cairo_line_to(cr, 70, -90);
        cairo_line_to(cr, 54, -20);
        cairo_line_to(cr, -54, -20);
        cairo_close_path(cr);
        fill_outlined(cr, rgb8(210, 160, 90));
        cairo_arc(cr, 0, -90, 66, pi, 2 * pi);
        stroke(cr, ink, 9);
        cairo_arc(cr, 0, -90, 66, pi, 2 * pi);
        stroke(cr, rgb8(210, 160, 90), 5);
    });
    standing(cr, r[11].rect, [cr] {
        ellipse(cr, 0, -40, 84, 30);
        fill_outlined(cr, rgb8(150, 200, 90));
        egg(cr, -30, -40, 0.9, PINK);
        egg(cr, 10, -36, 0.9, GREEN);
        egg(cr, 40, -44, 0.9, BLUE);
    });
}

}  // namespace

// The public functions take the context alone and fix the season themselves; all four draw the
// same layout through draw_tiles.
void draw_ground_tiles(cairo_t* cr) {
    draw_tiles(cr, Season::SUMMER);
}
void draw_ground_tiles_spring(cairo_t* cr) {
    draw_tiles(cr, Season::SPRING);
}
void draw_ground_tiles_fall(cairo_t* cr) {
    draw_tiles(cr, Season::FALL);
}
void draw_ground_tiles_winter(cairo_t* cr) {
    draw_tiles(cr, Season::WINTER);
}

void draw_school(cairo_t* cr) {
    building(cr, false);
}
void draw_school_winter(cairo_t* cr) {
    building(cr, true);
}

void draw_school_parts(cairo_t* cr) {
    // The doors draw from their region's corner and need in_rect here, while bell_parts finds its
    // regions itself.
    in_rect(cr, school::closed_door, [cr] { closed_door(cr); });
    in_rect(cr, school::open_door, [cr] { open_door(cr); });
    bell_parts(cr);
}

void draw_fences(cairo_t* cr) {
    fence_parts(cr);
}

void draw_supports(cairo_t* cr) {
    support_parts(cr);
}

void draw_plants(cairo_t* cr) {
    // The second argument selects the overload in the unnamed namespace, which does the drawing.
    draw_plants(cr, Season::SUMMER);
}
void draw_plants_spring(cairo_t* cr) {
    draw_plants(cr, Season::SPRING);
}
void draw_plants_fall(cairo_t* cr) {
    draw_plants(cr, Season::FALL);
}
void draw_plants_winter(cairo_t* cr) {
    draw_plants(cr, Season::WINTER);
}

void draw_butterfly(cairo_t* cr) {
    // The wings beat: open, half, edge on, half.
    constexpr std::array<double, ambient::butterfly_frames> spread{1.0, 0.6, 0.2, 0.6};
    for (int frame = 0; frame < ambient::butterfly_frames; ++frame) {
        const Rect r = ambient::butterfly_frame(frame);
        in_rect(cr, r, [&] {
            cairo_translate(cr, 50, 50);
            for (double side : {-1.0, 1.0}) {
                cairo_save(cr);
                // One wing is drawn for both sides. The sign mirrors it and the spread narrows it
                // towards the body at x 0.
                cairo_scale(cr, side * spread[frame], 1);
                ellipse(cr, 20, -14, 22, 20);
                ellipse(cr, 16, 16, 15, 14);
                fill_silhouette(cr, tint_white, 3);
                ellipse(cr, 22, -14, 8, 7);
                set_colour(cr, tint_shade);
                cairo_fill(cr);
                cairo_restore(cr);
            }
            // The body and feelers are drawn after the scale is undone, so they keep their width
            // in every frame and cover the roots of the wings.
            ellipse(cr, 0, 0, 5, 24);
            fill_outlined(cr, ink, 2);
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, 0, -22);
                cairo_line_to(cr, side * 10, -38);
            }
            stroke(cr, ink, 2.5);
        });
    }
}

void draw_leaves(cairo_t* cr) {
    // Sized by leaf_count and read by the leaf's index; a leaf added without a colour would get a
    // default Colour.
    const std::array<Colour, ambient::leaf_count> colours{bright(ORANGE), bright(RED), bright(YELLOW),
                                                          rgb8(176, 110, 60), medium(ORANGE)};
    for (int i = 0; i < ambient::leaf_count; ++i) {
        in_rect(cr, ambient::leaf(i), [&] {
            cairo_translate(cr, 50, 50);
            cairo_rotate(cr, i * 0.6);
            if (i == 1 || i == 4) {
                star(cr, 0, 0, 34, 18, 5);  // a maple leaf
            } else {
                cairo_move_to(cr, 0, -36);
                // The control points move in by 4 for each index, so later plain leaves are
                // slimmer: 30 and 26 for leaf 0, 18 and 14 for leaf 3.
                cairo_curve_to(cr, 30 - i * 4, -20, 26 - i * 4, 20, 0, 34);
                cairo_curve_to(cr, -26 + i * 4, 20, -30 + i * 4, -20, 0, -36);
            }
            fill_outlined(cr, colours[i], 3);
            cairo_move_to(cr, 0, -24);
            // The vein runs on to 42, which is 8 past the tip of a plain leaf at 34, and so makes
            // a stalk.
            cairo_line_to(cr, 0, 42);
            stroke(cr, ink, 3);
        });
    }
}

void draw_snowflake(cairo_t* cr) {
    // Draws straight onto the context without a region, and the shift stays in force after the
    // return. The arms reach 26, and half of the 7-wide stroke makes 29.5, within the 32
    // available.
    cairo_translate(cr, 32, 32);
    // The whole flake is drawn in blue before any of it in white. Arm by arm, the blue rim of one
    // arm would cut across the white of the others at the centre.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 6; ++k) {
            const double a = k * pi / 3;
            const double c = std::cos(a);
            const double s = std::sin(a);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 26 * c, 26 * s);
            cairo_move_to(cr, 16 * c, 16 * s);
            // The barbs leave the arm 16 out, 0.8 radians to each side. On the arm along x their
            // tips are at about 21.6 and 5.7 on either side of it.
            cairo_line_to(cr, 16 * c + 8 * std::cos(a + 0.8), 16 * s + 8 * std::sin(a + 0.8));
            cairo_move_to(cr, 16 * c, 16 * s);
            cairo_line_to(cr, 16 * c + 8 * std::cos(a - 0.8), 16 * s + 8 * std::sin(a - 0.8));
        }
        stroke(cr, pass == 0 ? rgb8(120, 160, 220) : snow, pass == 0 ? 7 : 3);
    }
}

void draw_holiday_decorations(cairo_t* cr) {
    holiday_decorations(cr);
}

}  // namespace art
