// The playground equipment: swing, see-saw, spring rider, merry-go-round, and the hints they show.

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "draw.h"
#include "pimlet_draw.h"
#include "sheets.h"

namespace art {

namespace {

// Paints the playground equipment parts and the hint arrows onto a cairo surface, with a public
// draw function for the hints and for each piece of equipment. Pictures go through in_part, which
// takes a part's rectangle and pivot from the layout constants, clips to the rectangle and runs a
// lambda that draws around the pivot. Within a part the order of calls is the stacking order, so
// whatever must hide a joint or a loose end is painted last. The helpers share nothing but the
// cairo context, whose current path is built first and then consumed by a fill or stroke.
constexpr double pi = std::numbers::pi;
constexpr Colour ink = outline_colour;
// Equipment reads at a small zoom: its outlines are thicker than the characters'.
constexpr double thick = 5;
constexpr Colour metal = rgb8(178, 186, 204);
constexpr Colour metal_shade = rgb8(128, 136, 158);
constexpr Colour wood = rgb8(214, 150, 86);
constexpr Colour wood_shade = rgb8(176, 112, 58);
constexpr Colour rubber = rgb8(70, 72, 86);
constexpr Colour shadow{0, 0, 0, 0.25};

// Draws in a part's own coordinates: the origin on its pivot, nothing outside its region.
template <class Draw>
void in_part(cairo_t* cr, const equipment::Part& part, Draw draw) {
    // The save and restore pair keeps the clip, the shifted origin and any scale or fill rule set
    // by the lambda from reaching the next part.
    cairo_save(cr);
    // The clip is set before the translation because the rectangle is in sheet coordinates.
    // Clipping after it would shift the region by the pivot's position.
    cairo_rectangle(cr, part.rect.x, part.rect.y, part.rect.w, part.rect.h);
    cairo_clip(cr);
    // The pivot is relative to the rectangle's corner. A rectangle at (100, 50) with pivot (20,
    // 30) puts the lambda's (0, 0) at (120, 80) on the sheet, and y grows downwards from there.
    cairo_translate(cr, part.rect.x + part.pivot.x, part.rect.y + part.pivot.y);
    draw();
    cairo_restore(cr);
}

// A round tube along the points, with the thick outline and a shade along its lower edge.
void tube(cairo_t* cr, std::initializer_list<double> xy, double width, Colour fill, Colour shade) {
    // Lays the points as one open line, moved down by dy. The numbers are x, y pairs and the first
    // pair is read unchecked, so the list needs at least two numbers. The loop's test drops a lone
    // number left at the end.
    const auto path = [&](double dy) {
        auto it = xy.begin();
        cairo_move_to(cr, it[0], it[1] + dy);
        for (it += 2; it + 1 < xy.end(); it += 2)
            cairo_line_to(cr, it[0], it[1] + dy);
    };
    path(0);
    // The three strokes are stacked from widest to narrowest. A width of 24 gives a 34 px ink
    // line, a 24 px fill that leaves 5 px of ink on both sides, and an 8.4 px shade.
    stroke(cr, ink, width + 2 * thick);
    path(0);
    stroke(cr, fill, width);
    // The shift is straight down whatever way the tube runs. At width 24 it is about 5.3 px, so on
    // a level tube the shade covers roughly 1 to 9.5 px below the centre line and stays inside the
    // 12 px half width.
    path(width * 0.22);
    stroke(cr, shade, width * 0.35);
}

void shadow_at(cairo_t* cr, double cx, double cy, double rx, double ry) {
    ellipse(cr, cx, cy, rx, ry);
    set_colour(cr, shadow);
    cairo_fill(cr);
}

void dot(cairo_t* cr, double cx, double cy, double r, Colour c) {
    ellipse(cr, cx, cy, r, r);
    set_colour(cr, c);
    cairo_fill(cr);
}

// ---- Hints ----

// An arrow pointing right from about -len/2 to len/2, as wide as `w`.
void arrow_shape(cairo_t* cr, double len, double w) {
    // The head's length follows the width, not the arrow's length, so len must exceed 0.9 * w for
    // a shaft to remain. For len 78 and w 66 the head is 59.4 long and the shaft runs from -39 to
    // -20.4. The shape is left as the current path for the caller to paint.
    const double head = w * 0.9;
    polygon(cr, {-len / 2, -w * 0.28, len / 2 - head, -w * 0.28, len / 2 - head, -w / 2, len / 2, 0,
                 len / 2 - head, w / 2, len / 2 - head, w * 0.28, -len / 2, w * 0.28});
}

// Turns the right-pointing arrow clockwise by `turn` radians, since y points down: pi / 2 gives
// down and -pi / 2 gives up. Cairo keeps the current path through a restore, so the turned outline
// is still there to be filled after the rotation has been undone.
void hint_arrow(cairo_t* cr, double turn) {
    cairo_save(cr);
    cairo_rotate(cr, turn);
    arrow_shape(cr, 78, 66);
    cairo_restore(cr);
    fill_outlined(cr, bright(YELLOW), thick);
}

}  // namespace

void draw_equipment_hints(cairo_t* cr) {
    namespace h = equipment::hints;
    in_part(cr, h::arrow_left, [&] { hint_arrow(cr, pi); });
    in_part(cr, h::arrow_right, [&] { hint_arrow(cr, 0); });
    in_part(cr, h::arrow_up, [&] { hint_arrow(cr, -pi / 2); });
    in_part(cr, h::arrow_down, [&] { hint_arrow(cr, pi / 2); });
    in_part(cr, h::arrow_background, [&] {
        ellipse(cr, 0, 0, 72, 72);
        fill_outlined(cr, tint_white, thick);
        // The yellow ring is 8 px wide around radius 60, so it covers 56 to 64 and leaves a white
        // margin inside the disc's edge at 72.
        ellipse(cr, 0, 0, 60, 60);
        stroke(cr, light(YELLOW), 8);
    });
    in_part(cr, h::arrow, [&] {
        arrow_shape(cr, 140, 80);
        fill_outlined(cr, bright(ORANGE), thick);
    });
}

// ---- Swing ----

namespace {

void pumpkin(cairo_t* cr, double cx, double cy, double r) {
    // The middle lobe comes last so that it overlaps both side lobes and their outlines. With r =
    // 28 the lobes are 16.8 by 22.4 px in radius and the outer two sit 12.6 px to the sides.
    for (double dx : {-0.45, 0.45, 0.0}) {
        ellipse(cr, cx + dx * r, cy, r * 0.6, r * 0.8);
        fill_outlined(cr, bright(ORANGE), 3);
    }
    rounded_rect(cr, cx - 3, cy - r * 1.05, 7, r * 0.4, 3);
    fill_outlined(cr, medium(GREEN), 3);
    // Both eyes and the mouth are gathered in one path and filled together. The eyes have their
    // tips upwards, the mouth downwards.
    polygon(cr, {cx - r * 0.42, cy - r * 0.1, cx - r * 0.12, cy - r * 0.1, cx - r * 0.27, cy - r * 0.38});
    polygon(cr, {cx + r * 0.12, cy - r * 0.1, cx + r * 0.42, cy - r * 0.1, cx + r * 0.27, cy - r * 0.38});
    polygon(cr, {cx - r * 0.4, cy + r * 0.22, cx + r * 0.4, cy + r * 0.22, cx, cy + r * 0.48});
    set_colour(cr, ink);
    cairo_fill(cr);
}

void egg(cairo_t* cr, double cx, double cy, double r, Colour c, Colour stripe) {
    cairo_save(cr);
    ellipse(cr, cx, cy, r * 0.78, r);
    // Keeping the path lets the same ellipse serve as the clip and then as the fill. The stripe
    // runs out to r on both sides while the egg is just 0.78 * r wide, so the clip is what trims
    // its ends to the shell.
    cairo_clip_preserve(cr);
    set_colour(cr, c);
    cairo_fill(cr);
    cairo_move_to(cr, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.4, cy - r * 0.3, cx + r * 0.4, cy + r * 0.3, cx + r, cy);
    stroke(cr, stripe, r * 0.3);
    cairo_restore(cr);
    // The fill has used up the ellipse, so it is laid again. The outline waits until the clip is
    // gone, as otherwise the outer half of its 3 px line would be cut off.
    ellipse(cr, cx, cy, r * 0.78, r);
    stroke(cr, ink, 3);
}

// The beam of a decoration's bar runs from (-55, 35) to (55, -35); its top edge is about 15 px above.
constexpr double beam_y(double x) {
    // Gives the height of the beam's centre line at x, so that decorations follow its slope. At x
    // = -34 the result is about 21.6, below the pivot, and at x = 34 it is about -21.6, above it.
    return -x * 35.0 / 55.0;
}

}  // namespace

void draw_swing(cairo_t* cr) {
    namespace s = swing;
    in_part(cr, s::holder, [&] {
        // An A-frame end: two legs splayed to the feet, a cap where the beam rests.
        const double h = 340;
        // The feet stand at (-222, 340) and (222, 340). The legs, shadows, brace and foot caps are
        // all placed from these two measures, so changing them moves the frame as a whole.
        const double w = 222;
        shadow_at(cr, -w, h + 4, 24, 8);
        shadow_at(cr, w, h + 4, 24, 8);
        // The brace stays high, over the riders' heads.
        tube(cr, {-w * 0.2, h * 0.2, w * 0.2, h * 0.2}, 14, tint_white, tint_grey);
        // The brace's ends lie on the legs' centre lines because both coordinates use the same 0.2
        // share, giving (-44.4, 68) and (44.4, 68). The legs are painted after it and so cover its
        // ends.
        tube(cr, {0, 0, -w, h}, 24, tint_white, tint_grey);
        tube(cr, {0, 0, w, h}, 24, tint_white, tint_grey);
        // These blocks cover the lower ends of the legs, reaching from 10 px above the foot point
        // to 6 px below it.
        for (double side : {-1.0, 1.0}) {
            rounded_rect(cr, side * w - 20, h - 10, 40, 16, 6);
            fill_outlined(cr, tint_shade, thick);
        }
        // The cap goes over the spot where the two legs meet, hiding the overlap of one tube's
        // outline on the other.
        ellipse(cr, 0, 0, 20, 20);
        fill_outlined(cr, tint_white, thick);
        dot(cr, 0, 0, 6, tint_shade);
    });
    in_part(cr, s::bar, [&] {
        // These end points must agree with beam_y, which repeats their slope as 35 over 55. Moving
        // the tube alone would leave the decorations floating off the beam.
        tube(cr, {-55, 35, 55, -35}, 30, tint_white, tint_grey);
        for (const swing::Point hook : {s::rope_l, s::rope_r}) {
            ellipse(cr, hook.x, hook.y + 6, 7, 7);
            stroke(cr, ink, 4);
        }
    });
    in_part(cr, s::rope, [&] {
        // A chain: a hook ring, then links down to the seat.
        ellipse(cr, 0, 0, 7, 7);
        stroke(cr, ink, 5);
        cairo_move_to(cr, 0, 6);
        cairo_line_to(cr, 0, s::rope_length);
        stroke(cr, ink, 10);
        cairo_move_to(cr, 0, 6);
        cairo_line_to(cr, 0, s::rope_length);
        stroke(cr, metal, 4);
        // The links are 16 px apart and stop short of the seat end. With a rope length of 100 they
        // would sit at 16, 32, 48, 64 and 80, since 96 is not below 96.
        for (int y = 16; y < s::rope_length - 4; y += 16) {
            ellipse(cr, 0, y, 3, 6);
            stroke(cr, metal_shade, 2);
        }
    });
    in_part(cr, s::seat, [&] {
        // A board seen from above the side: long across the rider, along the beam.
        const auto board = [&](double dy) {
            // A slanted four-sided board with level ends 60 px wide. Its long edges rise 44 px
            // over 68, close to the beam's 35 over 55, so the seat looks parallel to the bar.
            polygon(cr, {64, -22 + dy, 4, -22 + dy, -64, 22 + dy, -4, 22 + dy});
        };
        // The darker copy, 9 px lower, goes first. What the lighter top leaves uncovered reads as
        // the board's thickness.
        board(9);
        fill_outlined(cr, wood_shade, thick);
        board(0);
        fill_outlined(cr, wood, thick);
        cairo_move_to(cr, -30, 10);
        cairo_line_to(cr, 30, -10);
        stroke(cr, wood_shade, 3);
        for (const swing::Point end : {swing::Point{-20, 13}, swing::Point{20, -13}}) {
            ellipse(cr, end.x, end.y, 6, 4);
            fill_outlined(cr, metal, 3);
        }
    });
    in_part(cr, s::halloween, [&] {
        // The pumpkin's lobes reach 22.4 px below its centre, so raising the centre by 40 leaves
        // its bottom 17.6 px above the beam's centre line, about where the top edge is.
        pumpkin(cr, 2, beam_y(2) - 40, 28);
        // A little bat hanging under the beam.
        const double bx = -16;
        const double by = beam_y(bx) + 34;
        cairo_move_to(cr, bx, beam_y(bx) + 12);
        cairo_line_to(cr, bx, by - 8);
        stroke(cr, ink, 2);
        // The bat's outline is one closed shape, given from the left wing tip across the head to
        // the right tip and back along the scalloped lower edge. It starts at by - 10 in the
        // middle, so it covers the lower end of the string at by - 8.
        polygon(cr, {bx - 30, by - 6, bx - 10, by - 2, bx, by - 10, bx + 10, by - 2, bx + 30, by - 6,
                     bx + 16, by + 8, bx + 6,  by + 2, bx, by + 12, bx - 6,  by + 2, bx - 16, by + 8});
        fill_outlined(cr, rgb8(70, 50, 100), 3);
        dot(cr, bx - 3, by + 2, 1.6, bright(YELLOW));
        dot(cr, bx + 3, by + 2, 1.6, bright(YELLOW));
    });
    in_part(cr, s::christmas, [&] {
        // Fairy lights draped along the beam.
        cairo_move_to(cr, -56, 36);
        cairo_curve_to(cr, -40, 64, -14, 40, 0, 14);
        cairo_curve_to(cr, 14, 30, 40, 20, 56, -36);
        stroke(cr, rgb8(40, 110, 60), 4);
        constexpr std::array<Hue, 5> bulbs{RED, YELLOW, BLUE, GREEN, PINK};
        const std::array<std::array<double, 2>, 5> at{{{-44, 48}, {-22, 42}, {0, 16}, {24, 20}, {46, -10}}};
        // A bulb takes its colour and its place from the same index, so the two arrays must stay
        // equally long and in step. The points in `at` are the bulbs' tops: adding 9, the vertical
        // radius, hangs the bulb below its point.
        for (size_t i = 0; i < bulbs.size(); ++i) {
            ellipse(cr, at[i][0], at[i][1] + 9, 6, 9);
            fill_outlined(cr, bright(bulbs[i]), 3);
        }
    });
    in_part(cr, s::christmas2, [&] {
        // Snow lying on the beam and a red bow with holly at its middle.
        cairo_move_to(cr, -60, 26);
        cairo_curve_to(cr, -44, 10, -30, 20, -12, 0);
        cairo_curve_to(cr, 10, -8, 30, -14, 52, -44);
        cairo_line_to(cr, 60, -34);
        // The curved upper edge is closed by a straight lower one that slopes with the beam, so
        // the snow looks heaped on top and flat underneath.
        cairo_line_to(cr, -56, 40);
        cairo_close_path(cr);
        fill_outlined(cr, rgb8(250, 252, 255), 3);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, side * 16, 6 + side * 2, 16, 10);
            fill_outlined(cr, bright(RED), 3);
            cairo_move_to(cr, 0, 10);
            cairo_line_to(cr, side * 12, 42);
            stroke(cr, ink, 12);
            cairo_move_to(cr, 0, 10);
            cairo_line_to(cr, side * 12, 42);
            stroke(cr, bright(RED), 6);
        }
        // The knot is painted after both loops and tails because they all meet near the middle,
        // and it hides their inner ends.
        ellipse(cr, 0, 8, 8, 8);
        fill_outlined(cr, bright(RED), 3);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, side * 10, -8, 9, 5);
            fill_outlined(cr, medium(GREEN), 2.5);
        }
        dot(cr, 0, -6, 4, bright(RED));
    });
    in_part(cr, s::easter, [&] {
        // Three painted eggs on strings.
        const std::array<std::array<double, 2>, 3> at{{{-34, 56}, {0, 40}, {34, 20}}};
        constexpr std::array<Hue, 3> hues{PINK, CYAN, YELLOW};
        constexpr std::array<Hue, 3> stripes{PURPLE, BLUE, ORANGE};
        for (size_t i = 0; i < at.size(); ++i) {
            const double x = at[i][0];
            // The string starts 10 px below the beam's centre line and ends 14 px above the egg's
            // centre. The egg is 16 px high from its centre, so painting it afterwards hides the
            // last 2 px. For x = -34 the string runs from about 31.6 to 42.
            cairo_move_to(cr, x, beam_y(x) + 10);
            cairo_line_to(cr, x, at[i][1] - 14);
            stroke(cr, ink, 2);
            egg(cr, x, at[i][1], 16, light(hues[i]), bright(stripes[i]));
        }
    });
    in_part(cr, s::easter2, [&] {
        // A bunny sitting on the beam, seen from the side.
        const double x = 0;
        const double y = beam_y(x) - 14;
        for (double dx : {-6.0, 6.0}) {
            ellipse(cr, x + dx, y - 66, 8, 22);
            fill_outlined(cr, tint_white, 3);
            ellipse(cr, x + dx, y - 64, 3.5, 15);
            set_colour(cr, light(PINK));
            cairo_fill(cr);
        }
        ellipse(cr, x - 4, y - 14, 26, 22);
        fill_outlined(cr, tint_white, 3);
        ellipse(cr, x - 28, y - 14, 9, 9);
        fill_outlined(cr, tint_white, 3);
        // The head comes after the ears and the body, covering the ears' roots and the neck. Its
        // offset to the right, with the eye and nose further right still, makes the bunny face
        // right.
        ellipse(cr, x + 10, y - 40, 18, 16);
        fill_outlined(cr, tint_white, 3);
        dot(cr, x + 16, y - 42, 3, ink);
        dot(cr, x + 27, y - 36, 3, bright(PINK));
    });
}

// ---- See-saw ----

void draw_see_saw(cairo_t* cr) {
    namespace s = see_saw;
    in_part(cr, s::bar, [&] {
        // The plank is centred on the pivot, 306 px to both sides and 12 px above and below, so
        // turning the part about its pivot tilts it evenly.
        rounded_rect(cr, -306, -12, 612, 24, 11);
        fill_outlined(cr, tint_white, thick);
        rounded_rect(cr, -300, 2, 600, 6, 3);
        set_colour(cr, tint_grey);
        cairo_fill(cr);
        for (double x : {-160.0, -40.0, 40.0, 160.0}) {
            cairo_move_to(cr, x, -7);
            cairo_line_to(cr, x, 7);
        }
        stroke(cr, tint_shade, 3);
    });
    // Shared by both supports so that they have the same outline. They differ in the fill and in
    // the axle, which just the front one carries at the pivot.
    const auto triangle = [&](Colour fill, bool axle) {
        polygon(cr, {0, -4, 76, 120, -76, 120});
        cairo_new_sub_path(cr);
        polygon(cr, {0, 44, -36, 104, 36, 104});
        // Even-odd filling turns the inner triangle into an opening whichever way round its points
        // run. The default rule is put back straight afterwards for the fills that follow in the
        // part.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fill_outlined(cr, fill, thick);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        if (axle) {
            ellipse(cr, 0, 0, 15, 15);
            fill_outlined(cr, metal, thick);
            dot(cr, 0, 0, 5, ink);
        }
    };
    in_part(cr, s::triangle_back, [&] {
        shadow_at(cr, 0, 120, 86, 5);
        triangle(tint_shade, false);
    });
    in_part(cr, s::triangle_front, [&] { triangle(tint_white, true); });
    in_part(cr, s::holder, [&] {
        // A handle: a post and the round end of its grip, seen from the side.
        tube(cr, {0, 0, s::grip.x, s::grip.y + 10.0}, 12, tint_white, tint_grey);
        ellipse(cr, s::grip.x, s::grip.y, 13, 13);
        fill_outlined(cr, tint_white, thick);
        dot(cr, s::grip.x, s::grip.y, 5, tint_shade);
    });
    in_part(cr, s::seat, [&] {
        // The cushion lies wholly above the pivot, from -24 to 0, so the pivot is the middle of
        // its underside.
        rounded_rect(cr, -40, -24, 80, 24, 10);
        fill_outlined(cr, bright(RED), thick);
        rounded_rect(cr, -32, -20, 64, 6, 3);
        set_colour(cr, {1, 1, 1, 0.35});
        cairo_fill(cr);
    });
    in_part(cr, s::tire, [&] {
        shadow_at(cr, 0, 2, 66, 12);
        // Half buried: the top half of a tyre with its hole.
        cairo_new_sub_path(cr);
        // With y downwards, the angles from pi to 2 * pi pass over the top, which gives the upper
        // half of the tyre standing on the ground line at y = 0.
        cairo_arc(cr, 0, 0, 56, pi, 2 * pi);
        cairo_close_path(cr);
        // Without a new subpath, cairo would join the outer half to the start of the inner arc
        // with a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 26, pi, 2 * pi);
        cairo_close_path(cr);
        // Both half circles are drawn in the same direction, so the default winding rule would
        // fill the hole. Even-odd is what leaves it open.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fill_outlined(cr, rubber, thick);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // The lighter arc has radius 41, halfway between the hole at 26 and the tread at 56, and
        // stops short of the ground at both ends.
        cairo_arc(cr, 0, 0, 41, pi * 1.1, pi * 1.9);
        stroke(cr, rgb8(100, 102, 118), 4);
    });
}

// ---- Spring rider ----

namespace {

// Draws one of two layers that end up in separate parts: first the tail, legs, body and saddle,
// then the neck, head and handle. The origin is the seat pivot, the animal faces right and the
// body lies above y = 0. The other designs take the same flag and use it the same way.
void horse(cairo_t* cr, bool front) {
    const Colour coat = rgb8(236, 160, 84);
    const Colour mane = rgb8(140, 70, 30);
    if (!front) {
        cairo_move_to(cr, -66, -62);
        cairo_curve_to(cr, -96, -58, -92, -24, -84, -12);
        stroke(cr, ink, 18);
        cairo_move_to(cr, -66, -62);
        cairo_curve_to(cr, -96, -58, -92, -24, -84, -12);
        stroke(cr, mane, 9);
        // The legs reach up to y = -36 while the body comes down to -20, so painting the body next
        // hides their tops. The tail's root at (-66, -62) is covered in the same way.
        for (double x : {-46.0, 40.0}) {
            rounded_rect(cr, x - 9, -36, 18, 34, 8);
            fill_outlined(cr, coat, thick);
        }
        ellipse(cr, -6, -50, 72, 30);
        fill_outlined(cr, coat, thick);
        ellipse(cr, -10, -78, 30, 10);
        fill_outlined(cr, bright(RED), thick);
        return;
    }
    polygon(cr, {24, -66, 50, -124, 80, -116, 62, -54});
    fill_outlined(cr, coat, thick);
    ellipse(cr, 74, -126, 28, 18);
    fill_outlined(cr, coat, thick);
    polygon(cr, {58, -142, 62, -160, 72, -140});
    fill_outlined(cr, coat, 3);
    cairo_move_to(cr, 52, -136);
    cairo_curve_to(cr, 36, -120, 36, -90, 26, -70);
    stroke(cr, mane, 10);
    dot(cr, 74, -132, 4, ink);
    dot(cr, 96, -122, 2.5, ink);
    // The handle: a peg through the neck.
    tube(cr, {18, -104, 44, -104}, 8, metal, metal_shade);
}

void duck(cairo_t* cr, bool front) {
    const Colour feathers = rgb8(255, 214, 60);
    if (!front) {
        polygon(cr, {-70, -60, -96, -84, -84, -46});
        fill_outlined(cr, feathers, thick);
        ellipse(cr, -6, -48, 72, 34);
        fill_outlined(cr, feathers, thick);
        ellipse(cr, -22, -52, 32, 16);
        fill_outlined(cr, rgb8(245, 188, 40), thick);
        return;
    }
    rounded_rect(cr, 38, -124, 34, 70, 16);
    fill_outlined(cr, rgb8(255, 214, 60), thick);
    ellipse(cr, 60, -128, 28, 26);
    fill_outlined(cr, rgb8(255, 214, 60), thick);
    polygon(cr, {80, -132, 104, -126, 82, -114});
    fill_outlined(cr, bright(ORANGE), thick);
    dot(cr, 66, -136, 4, ink);
    // The peg has the same end points as the horse's, so the handle stays put when one design is
    // exchanged for the other.
    tube(cr, {18, -104, 44, -104}, 8, metal, metal_shade);
}

void ladybird(cairo_t* cr, bool front) {
    if (!front) {
        cairo_new_sub_path(cr);
        // The upper half of a circle of radius 74 around (-6, -30) puts the top of the shell at y
        // = -104, which is where the line between the wings begins.
        cairo_arc(cr, -6, -30, 74, pi, 2 * pi);
        cairo_close_path(cr);
        fill_outlined(cr, bright(RED), thick);
        cairo_move_to(cr, -6, -104);
        cairo_line_to(cr, -6, -30);
        stroke(cr, ink, 4);
        for (auto [x, y, r] : {std::array{-46.0, -50.0, 11.0}, std::array{-30.0, -80.0, 9.0},
                               std::array{24.0, -52.0, 11.0}, std::array{14.0, -84.0, 8.0}})
            dot(cr, x, y, r, ink);
        return;
    }
    ellipse(cr, 70, -50, 26, 24);
    fill_outlined(cr, rgb8(60, 60, 76), thick);
    for (double dx : {0.0, 16.0}) {
        cairo_move_to(cr, 66 + dx, -70);
        cairo_curve_to(cr, 66 + dx, -96, 80 + dx, -104, 84 + dx, -116);
        stroke(cr, ink, 4);
        dot(cr, 84 + dx, -118, 6, ink);
    }
    dot(cr, 80, -56, 6, tint_white);
    dot(cr, 82, -56, 3, ink);
    // This handle starts level with the other designs' pegs but bends down at x = 44 to meet the
    // edge of the head at (50, -66), since there is no neck to carry it.
    tube(cr, {14, -104, 44, -104, 50, -66}, 8, metal, metal_shade);
}

void dolphin(cairo_t* cr, bool front) {
    const Colour skin = rgb8(90, 170, 240);
    if (!front) {
        // The fluke is painted before the body, which covers its root. The back fin follows the
        // body so that its base overlaps the back.
        polygon(cr, {-66, -60, -100, -96, -92, -60, -104, -30});
        fill_outlined(cr, skin, thick);
        cairo_move_to(cr, -70, -52);
        cairo_curve_to(cr, -40, -96, 40, -96, 60, -60);
        cairo_curve_to(cr, 40, -24, -40, -18, -70, -52);
        cairo_close_path(cr);
        fill_outlined(cr, skin, thick);
        polygon(cr, {-16, -84, 0, -112, 12, -82});
        fill_outlined(cr, skin, thick);
        cairo_move_to(cr, -50, -44);
        cairo_curve_to(cr, -20, -28, 30, -30, 50, -50);
        stroke(cr, light(CYAN), 6);
        return;
    }
    cairo_move_to(cr, 30, -70);
    cairo_curve_to(cr, 40, -120, 80, -130, 94, -104);
    cairo_line_to(cr, 104, -98);
    cairo_line_to(cr, 94, -90);
    cairo_curve_to(cr, 80, -70, 60, -56, 30, -56);
    cairo_close_path(cr);
    fill_outlined(cr, skin, thick);
    dot(cr, 76, -108, 4, ink);
    tube(cr, {18, -104, 40, -104}, 8, metal, metal_shade);
}

}  // namespace

void draw_spring_rider(cairo_t* cr) {
    namespace s = spring_rider;
    in_part(cr, s::support, [&] {
        shadow_at(cr, 0, 4, 134, 30);
        const auto plate = [&](double y) { ellipse(cr, 0, y, 120, 30); };
        // The dark plate 10 px below the light one shows as its rim, as with the swing's seat.
        plate(4);
        fill_outlined(cr, rgb8(150, 150, 160), thick);
        plate(-6);
        fill_outlined(cr, rgb8(196, 196, 206), thick);
        ellipse(cr, 0, -12, 40, 10);
        fill_outlined(cr, metal, thick);
        for (double x : {-84.0, 84.0})
            dot(cr, x, -6, 5, metal_shade);
    });
    in_part(cr, s::spring, [&] {
        // One turn of the coil: its back half behind, its front half before.
        cairo_move_to(cr, 34, -11);
        cairo_curve_to(cr, 22, -26, -22, -30, -34, -22);
        stroke(cr, ink, 9 + 2 * thick);
        cairo_move_to(cr, 34, -11);
        cairo_curve_to(cr, 22, -26, -22, -30, -34, -22);
        stroke(cr, tint_shade, 9);
        cairo_move_to(cr, -34, 0);
        cairo_curve_to(cr, -22, 10, 22, 4, 34, -11);
        stroke(cr, ink, 11 + 2 * thick);
        cairo_move_to(cr, -34, 0);
        cairo_curve_to(cr, -22, 10, 22, 4, 34, -11);
        stroke(cr, tint_white, 11);
    });
    using Design = void (*)(cairo_t*, bool);
    // The position in this array is the index passed to the layout's front and back functions, so
    // reordering the designs swaps which animal lands in which region.
    constexpr std::array<Design, 4> designs{horse, duck, ladybird, dolphin};
    for (int i = 0; i < static_cast<int>(designs.size()); ++i) {
        for (bool front : {false, true}) {
            const equipment::Part part{"", front ? s::front(i) : s::back(i), s::seat_pivot};
            in_part(cr, part, [&] {
                // The scale applies after in_part has set the clip, so it shrinks or enlarges the
                // animal about the seat pivot without altering the region.
                cairo_scale(cr, s::design_scale, s::design_scale);
                designs[i](cr, front);
            });
        }
    }
}

// ---- Merry-go-round ----

void draw_merry_go_round(cairo_t* cr) {
    namespace m = merry_go_round;
    const double r = m::radius;
    in_part(cr, m::circle, [&] {
        ellipse(cr, 0, 0, r, r);
        fill_outlined(cr, tint_white, thick);
        for (int i = 0; i < 8; ++i) {
            // The half step of pi / 8 puts the spokes at 22.5, 67.5, 112.5 degrees and so on, none
            // of them on an axis. They run from just outside the hub's radius of 40 to 18 px
            // inside the rim.
            const double a = i * pi / 4 + pi / 8;
            cairo_move_to(cr, 44 * std::cos(a), 44 * std::sin(a));
            cairo_line_to(cr, (r - 18) * std::cos(a), (r - 18) * std::sin(a));
        }
        stroke(cr, tint_grey, 5);
        ellipse(cr, 0, 0, r - 14, r - 14);
        stroke(cr, tint_shade, 4);
        ellipse(cr, 0, 0, 40, 40);
        fill_outlined(cr, tint_grey, thick);
    });
    in_part(cr, m::quarter, [&] {
        cairo_move_to(cr, 0, 0);
        // The sweep from 0 to pi / 2 covers the lower right quarter. Its radius, r - 14, matches
        // the ring on the full circle, so a quarter laid over it fills up to that line.
        cairo_arc(cr, 0, 0, r - 14, 0, pi / 2);
        cairo_close_path(cr);
        fill_outlined(cr, tint_white, 4);
    });
    in_part(cr, m::base, [&] {
        const double top = m::tray_top.y;
        ellipse(cr, 0, 8, r + 14, r / 2 + 12);
        set_colour(cr, shadow);
        cairo_fill(cr);
        cairo_move_to(cr, -r, top);
        cairo_line_to(cr, -r, 0);
        cairo_save(cr);
        cairo_scale(cr, 1, 0.5);
        // Going backwards from pi to 0 passes through pi / 2, the near side of the lower rim. The
        // squashing is undone before the outline is drawn, so the line keeps an even thickness.
        cairo_arc_negative(cr, 0, 0, r, pi, 0);
        cairo_restore(cr);
        cairo_line_to(cr, r, top);
        cairo_save(cr);
        cairo_translate(cr, 0, top);
        cairo_scale(cr, 1, 0.5);
        // This arc returns along the near side of the upper rim, from right to left. The path thus
        // encloses just the curved side wall, and the ellipse painted next closes the top with the
        // same r by r / 2 shape.
        cairo_arc(cr, 0, 0, r, 0, pi);
        cairo_restore(cr);
        cairo_close_path(cr);
        fill_outlined(cr, metal, thick);
        ellipse(cr, 0, top, r, r / 2);
        fill_outlined(cr, metal_shade, thick);
    });
    const auto post = [&](double top_x) {
        // The post rises 80 px and then bends towards top_x, whose sign decides the side. For
        // top_x = 50 it would bend at (15, -100) and end at (50, -108).
        tube(cr, {0, 0, 0, -80, top_x * 0.3, -100, top_x, -108}, 12, tint_white, tint_grey);
    };
    in_part(cr, m::holder_out, [&] {
        ellipse(cr, 0, 0, 12, 5);
        fill_outlined(cr, tint_shade, 3);
        post(m::holder_center_place.x);
    });
    in_part(cr, m::holder_center, [&] {
        ellipse(cr, 0, 0, 12, 5);
        fill_outlined(cr, tint_shade, 3);
        tube(cr, {0, 0, 0, -88}, 12, tint_white, tint_grey);
    });
    in_part(cr, m::screw, [&] {
        ellipse(cr, 0, 0, 15, 15);
        fill_outlined(cr, metal, thick);
        cairo_move_to(cr, -8, 0);
        cairo_line_to(cr, 8, 0);
        stroke(cr, ink, 4);
    });
    for (bool back : {false, true}) {
        in_part(cr, back ? m::arm_back : m::arm_front, [&] {
            // A pimlet's arm, as long as the reach from the handle to the shoulder; the fist shows its thumb
            // from the front and hides it from the back.
            pimlet::limb(cr, {0, 0, 0, static_cast<double>(m::arm_marker.y)}, 12, tint_white);
            // The fist sits on the pivot and is painted after the limb, so it covers the end of
            // the arm that starts there.
            pimlet::hand(cr, {back ? 4 : 0});
        });
    }
}

}  // namespace art
