/*
 * Paints a head mask in layers, choosing colours and parts from a table row picked by the style
 * number. Ears go down first so that the head's shape covers their roots, then come the fur and
 * its pattern, and last the eyes and snout if the face is in view. The same shape path serves as
 * the fill and as the clip for the pattern, which keeps the two aligned. Positions are in head
 * coordinates, with y growing downwards, so the caller has to move the origin to the head's centre
 * first.
 */
#include "pimlet_masks.h"

#include <array>
#include <cmath>
#include <numbers>

namespace art::pimlet {

namespace {

// COMB and CREST stand on the middle of the head, so ears draws them once, outside its loop over
// the two sides.
enum class Ears { NONE, POINTED, FLOPPY, HORNS, COMB, CREST, BAT };
enum class Snout { NONE, MUZZLE, JOWLS, BEAK, HOOK };
enum class Pattern { NONE, SHAGGY, SPOTS, SCALES };

// The table fills these by position, and rows that stop early take the defaults for slit and tips.
struct Mask_look {
    Colour fur;
    Colour pale;
    Colour iris;
    Ears ears;
    Snout snout;
    Pattern pattern;
    bool slit = false;         // pupils of a cat's eye
    // Colours the inner triangle of pointed ears, the core of the horns, the comb's lobes and the
    // scales.
    Colour tips = tint_shade;  // ear tips, comb, beak
};

constexpr Colour ink = outline_colour;

// In the order of the special heads, from the wolf on.
const std::array<Mask_look, 8> masks{{
    {rgb8(150, 152, 168), rgb8(220, 222, 232), rgb8(250, 200, 40), Ears::POINTED, Snout::MUZZLE,
     Pattern::NONE},
    {rgb8(236, 246, 255), rgb8(180, 220, 248), rgb8(90, 190, 255), Ears::HORNS, Snout::NONE, Pattern::SHAGGY,
     false, rgb8(210, 230, 245)},
    {tint_white, tint_grey, tint_white, Ears::BAT, Snout::NONE, Pattern::SPOTS},
    {tint_white, tint_grey, tint_white, Ears::FLOPPY, Snout::JOWLS, Pattern::NONE},
    {tint_white, tint_grey, tint_white, Ears::CREST, Snout::HOOK, Pattern::NONE},
    {rgb8(252, 252, 250), rgb8(236, 236, 232), rgb8(60, 60, 70), Ears::COMB, Snout::BEAK, Pattern::NONE,
     false, rgb8(230, 40, 40)},
    {rgb8(236, 122, 40), rgb8(252, 246, 236), rgb8(250, 190, 40), Ears::POINTED, Snout::MUZZLE, Pattern::NONE,
     true, rgb8(60, 40, 40)},
    {rgb8(96, 180, 74), rgb8(226, 220, 96), rgb8(250, 220, 40), Ears::NONE, Snout::NONE, Pattern::SCALES,
     true, rgb8(60, 130, 50)},
}};

// The mask's outline: the head's top, down to the eyes' line at the front, the whole head from behind.
void shape(cairo_t* cr, Turn turn, double grow) {
    // A larger grow widens the arc and the sides but leaves the bottom line where it is.
    const double rx = head_rx + 4 + grow;
    const double ry = head_ry + 4 + grow;
    const double bottom = turn.face_seen() ? 12 : 30;
    cairo_new_sub_path(cr);
    // The half circle is scaled into an ellipse, and the scale is undone before anything is
    // stroked, so the outline keeps an even width. cairo_restore does not drop the path, but it
    // does undo the shift, which is why the lines below subtract turn.side() * 3 themselves.
    cairo_save(cr);
    cairo_translate(cr, -turn.side() * 3, -2);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, std::numbers::pi, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_line_to(cr, rx - turn.side() * 3, bottom);
    // The lower edge sags in the middle: with bottom at 12 the control points are at 18 and the
    // curve gets down to 16.5.
    cairo_curve_to(cr, rx * 0.4, bottom + 6, -rx * 0.4, bottom + 6, -rx - turn.side() * 3, bottom);
    cairo_close_path(cr);
}

void ears(cairo_t* cr, const Mask_look& look, Turn turn) {
    const double s = turn.side();
    for (double side : {-1.0, 1.0}) {
        // In profile only the near ear shows, over the middle of the head.
        if (turn.view == 2 && side > 0) continue;
        // The pair draws together and moves back in the turn: x is -24 and 24 at s = 0. In profile
        // the fixed -8 replaces this.
        const double x = turn.view == 2 ? -8 : side * 24 * (1 - 0.4 * s) - s * 6;
        switch (look.ears) {
            case Ears::NONE:
            case Ears::COMB:
            case Ears::CREST: break;
            case Ears::POINTED:
                polygon(cr, {x - 14, -26, x + side * 4, -62, x + 14, -30});
                fill_outlined(cr, look.fur);
                polygon(cr, {x - 6, -32, x + side * 3, -52, x + 6, -34});
                set_colour(cr, look.tips);
                cairo_fill(cr);
                break;
            case Ears::BAT:
                polygon(cr, {x - side * 6, -26, x + side * 22, -56, x + side * 16, -18});
                fill_outlined(cr, look.fur);
                break;
            case Ears::FLOPPY:
                // These hang at the sides and do not use x. The left one stays at -40, while the
                // right one moves in from 40 to 20 as s goes from 0 to 1.
                ellipse(cr, side * 40 - s * 10 * (side + 1), -4, 12, 22);
                fill_outlined(cr, look.pale);
                break;
            case Ears::HORNS:
                cairo_move_to(cr, x, -30);
                cairo_curve_to(cr, x + side * 10, -46, x + side * 22, -44, x + side * 20, -52);
                // The horn's curve is stroked twice, 14 wide in ink and then 7 wide in colour,
                // which leaves an outline of 3.5 on either side.
                stroke(cr, ink, 14);
                cairo_move_to(cr, x, -30);
                cairo_curve_to(cr, x + side * 10, -46, x + side * 22, -44, x + side * 20, -52);
                stroke(cr, look.tips, 7);
                break;
        }
    }
    if (look.ears == Ears::COMB) {
        for (int i = 0; i < 3; ++i) {
            ellipse(cr, -12 + i * 12 - s * 10, -44 + (i == 1 ? -6 : 0), 9, 10);
            fill_outlined(cr, look.tips);
        }
    }
    if (look.ears == Ears::CREST) {
        for (int i = 0; i < 3; ++i) {
            // The spacing shrinks with the turn: the feathers stand at -12, 0 and 12 at s = 0 and
            // share x = -18 at s = 1, where their differing heights still tell them apart.
            const double x = -s * 18 + (i - 1) * 12 * (1 - s);
            polygon(cr, {x - 7, -36, x - 4 - 10 * s, -60.0 + i * 4, x + 7, -38});
            fill_outlined(cr, look.pale);
        }
    }
}

void pattern(cairo_t* cr, const Mask_look& look, Turn turn) {
    cairo_save(cr);
    // The clip trims strands, spots and scales at the mask's edge, so the loops below may run past
    // it. It lasts until the restore at the end.
    shape(cr, turn, 0);
    cairo_clip(cr);
    Scatter scatter(7);
    switch (look.pattern) {
        case Pattern::NONE: break;
        case Pattern::SHAGGY:
            for (int i = 0; i < 9; ++i) {
                const double x = -36 + i * 9;
                cairo_move_to(cr, x, -30 + scatter.next(-4, 4));
                cairo_line_to(cr, x + 4, -18 + scatter.next(-4, 4));
            }
            stroke(cr, look.pale, 3);
            break;
        case Pattern::SPOTS:
            for (int i = 0; i < 5; ++i) {
                ellipse(cr, scatter.next(-30, 30), scatter.next(-34, -10), 6, 5);
                set_colour(cr, look.pale);
                cairo_fill(cr);
            }
            break;
        case Pattern::SCALES:
            for (int row = 0; row < 4; ++row) {
                for (int i = -3; i <= 3; ++i) {
                    // Odd rows shift by 7, half the spacing of 14, so that the scales interlock.
                    const double x = i * 14 + (row % 2) * 7;
                    const double y = -36 + row * 12;
                    polygon(cr, {x, y - 5, x + 6, y, x, y + 5, x - 6, y});
                }
            }
            set_colour(cr, look.tips);
            cairo_fill(cr);
            break;
    }
    cairo_restore(cr);
}

void eye_holes(cairo_t* cr, const Mask_look& look, Turn turn) {
    std::array<double, 2> xs{-14, 14};
    int count = 2;
    if (turn.view == 1) xs = {0, 26};
    // In profile one eye is left, at 26; the second entry is a filler that count keeps out of the
    // loop.
    if (turn.view == 2) {
        xs = {26, 0};
        count = 1;
    }
    for (int i = 0; i < count; ++i) {
        // The layers go from large to small, white, iris and pupil, so the order matters. Iris and
        // pupil share an offset of up to 2 at s = 1 and stay concentric.
        ellipse(cr, xs[i], 0, 8, 7);
        fill_outlined(cr, tint_white, 3);
        ellipse(cr, xs[i] + turn.side() * 2, 0, 4.5, 4.5);
        set_colour(cr, look.iris);
        cairo_fill(cr);
        if (look.slit) {
            ellipse(cr, xs[i] + turn.side() * 2, 0, 1.2, 4);
        } else {
            ellipse(cr, xs[i] + turn.side() * 2, 0, 2.2, 2.2);
        }
        set_colour(cr, ink);
        cairo_fill(cr);
    }
}

void snout(cairo_t* cr, const Mask_look& look, Turn turn) {
    const double fx = turn.face_x() * 1.3 + turn.side() * 8;
    switch (look.snout) {
        case Snout::NONE: return;
        case Snout::MUZZLE:
            ellipse(cr, fx, 10, 14, 9);
            fill_outlined(cr, look.pale, 3);
            ellipse(cr, fx + turn.side() * 8, 5, 5, 3.5);
            set_colour(cr, ink);
            cairo_fill(cr);
            return;
        case Snout::JOWLS:
            // The jowls sit 9 to either side of fx from the front and 4.5 at s = 1. The nose comes
            // after them and covers the seam.
            for (double side : {-1.0, 1.0}) {
                ellipse(cr, fx + side * 9 * (1 - 0.5 * turn.side()), 13, 12, 9);
                fill_outlined(cr, look.pale, 3);
            }
            ellipse(cr, fx, 7, 7, 4.5);
            set_colour(cr, ink);
            cairo_fill(cr);
            return;
        case Snout::BEAK:
            polygon(cr, {fx - 7, 6, fx + 7 + turn.side() * 8, 8, fx, 16});
            fill_outlined(cr, rgb8(250, 190, 40), 3);
            return;
        case Snout::HOOK:
            cairo_move_to(cr, fx - 8, 4);
            cairo_curve_to(cr, fx + 6, 0, fx + 14 + turn.side() * 8, 8, fx + 4 + turn.side() * 6, 20);
            cairo_curve_to(cr, fx + 2, 12, fx - 4, 12, fx - 8, 4);
            cairo_close_path(cr);
            fill_outlined(cr, look.pale, 3);
            return;
    }
}

}  // namespace

void mask(cairo_t* cr, int style, Turn turn) {
    // The index is not checked, so style must lie between wolf_head and wolf_head + 7; wolf_head +
    // 6 picks the seventh row.
    const Mask_look& look = masks[static_cast<size_t>(style - pimlet_sheets::special::wolf_head)];
    ears(cr, look, turn);
    shape(cr, turn, 0);
    if (look.pattern == Pattern::SHAGGY) {
        fill_silhouette(cr, look.fur);
        // The tufts alternate between y 12 and 15 to give a ragged lower edge. They come before
        // the pattern, eyes and snout, which are painted over them.
        for (int i = 0; i < 7; ++i) {
            ellipse(cr, -36 + i * 12, 12 + (i % 2) * 3, 7, 6);
            fill_outlined(cr, look.fur, 3);
        }
    } else {
        fill_outlined(cr, look.fur);
    }
    pattern(cr, look, turn);
    if (turn.face_seen()) {
        eye_holes(cr, look, turn);
        snout(cr, look, turn);
    }
}

}  // namespace art::pimlet
