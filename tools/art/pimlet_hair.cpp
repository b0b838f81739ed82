// Hair styles and hats, drawn white to light grey for the hair or clothes tint.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "pimlet_draw.h"
#include "pimlet_masks.h"

namespace art::pimlet {

namespace {

// face_window turns each value into the upper edge of the bare face, so a new one needs a case
// there. PARTED and SIDE also get strands in everyday.
enum class Fringe { STRAIGHT, SIDE, SPIKY, PARTED, CURLY, HIGH };
// These are painted over the finished hair, after the face has been cut out. AFRO paints nothing
// there: its volume comes from the bumpy mass.
enum class Extra { NONE, PONYTAIL, PIGTAILS, BUN, SPIKES, MOHAWK, AFRO, BRAID, CURL, BUNCHES, BOW, HEADBAND };

// Heights are in head coordinates with y growing downwards, so a negative length or fringe_y lies
// above the head's centre. The table and the hats fill the fields by position, so reordering them
// would scramble both.
struct Hair_look {
    double top = 8;     // above the head's top
    double width = 4;   // beyond the head's sides
    // Zero or less leaves out the curtains and keeps just the cap: the spiky style has 0, the
    // shaved one -8.
    double length = 4;  // lower edge at the sides and the back, head-centred
    Fringe fringe = Fringe::STRAIGHT;
    // For STRAIGHT this is the height of the edge's middle: at -12 the curve starts and ends at -6
    // with control points at -14, and 0.25 * -6 + 0.75 * -14 = -12.
    double fringe_y = -12;
    Extra extra = Extra::NONE;
    bool bumpy = false;
};

// The table's first seventeen styles: everyday hair.
constexpr std::array<Hair_look, 17> looks{{
    {8, 4, 2, Fringe::STRAIGHT, -12, Extra::NONE, false},       // short with a fringe
    {10, 6, 30, Fringe::PARTED, -16, Extra::NONE, false},       // long, parted
    {6, 3, 0, Fringe::SPIKY, -14, Extra::SPIKES, false},        // spiky
    {10, 5, 18, Fringe::SIDE, -10, Extra::PONYTAIL, false},     // ponytail
    {8, 6, 20, Fringe::STRAIGHT, -8, Extra::PIGTAILS, false},   // pigtails
    {12, 8, 12, Fringe::CURLY, -14, Extra::NONE, true},         // curls
    {8, 4, 14, Fringe::STRAIGHT, -10, Extra::BUN, false},       // bun
    {6, 3, -2, Fringe::HIGH, -24, Extra::CURL, false},          // crew cut with a curl
    {10, 7, 26, Fringe::SIDE, -14, Extra::BOW, false},          // bob with a bow
    {8, 5, 6, Fringe::PARTED, -18, Extra::NONE, false},         // side parting
    {14, 6, 30, Fringe::STRAIGHT, -12, Extra::BRAID, false},    // long braid
    {16, 9, 10, Fringe::CURLY, -16, Extra::AFRO, true},         // afro
    {4, 2, -4, Fringe::HIGH, -26, Extra::MOHAWK, false},        // mohawk
    {10, 6, 22, Fringe::STRAIGHT, -12, Extra::BUNCHES, false},  // bunches
    {8, 5, 10, Fringe::SPIKY, -10, Extra::HEADBAND, false},     // headband
    {14, 8, 30, Fringe::PARTED, -20, Extra::CURL, true},        // long waves
    {2, 1, -8, Fringe::HIGH, -28, Extra::NONE, false},          // shaved
}};

// The hair's mass: a cap over the head and curtains down to its length.
void mass(cairo_t* cr, const Hair_look& look, Turn turn) {
    // Nothing is painted here: the path is left to the caller, as everyday needs it once to fill
    // and once to clip. The hair shifts left, towards the back of the head, as the body turns.
    const double back = turn.side() * 4;
    const double rx = head_rx + look.width;
    // Half of top goes into the radius and half into the centre's shift, so the crown rises by the
    // full top while the cap's lower edge stays at head_ry. With top 8 the centre is at -4 and the
    // radius is head_ry + 4.
    const double ry = head_ry + look.top / 2;
    const double cy = -look.top / 2;
    if (look.bumpy) {
        // As y points down, the angles from pi to 2 pi lead from the left over the crown to the
        // right. The lobes sit at 0.85 of the radius and measure 0.3 of it, so they reach 1.15 and
        // break the cap's smooth edge.
        for (int i = 0; i < 9; ++i) {
            const double a = std::numbers::pi * (1.0 + i / 8.0);
            ellipse(cr, -back + rx * 0.85 * std::cos(a), cy + ry * 0.85 * std::sin(a), rx * 0.3, ry * 0.3);
        }
    }
    ellipse(cr, -back, cy, rx, ry);
    // Subtracting cy puts the lower edge at length whatever the top is: top 10 and length 30 give
    // cy -5 and a height of 35.
    if (look.length > 0) rounded_rect(cr, -back - rx, cy, 2 * rx, look.length - cy, 10);
}

// The face left bare under the fringe.
void face_window(cairo_t* cr, const Hair_look& look, Turn turn) {
    const double fx = turn.face_x() * 1.1;
    // With side() at 1 the half width is 26, and the left edge moves out by another 8 to lie 34
    // from fx.
    const double half = 29 - turn.side() * 3;
    const double y = look.fringe_y;
    cairo_new_sub_path(cr);
    // Turned away, the far cheek stays bare too.
    const double left = fx - half - 8 * turn.side();
    // The front edge stays well inside the hair or clears it: one just inside would cut the hair's outline
    // and leave a sliver of its own beside the face.
    const double mass_right = head_rx + look.width - turn.side() * 4;
    double right = fx + half;
    // Moving the edge out also widens w, which the fringe curves scale with, so the fringe still
    // meets the right side.
    if (right > mass_right - 2 * outline_width) right = std::max(right, mass_right + outline_width);
    const double w = right - fx;
    // The path climbs the left side, follows the fringe and drops down the right. Each fringe
    // starts at (left, y + 6) and has to end at x = fx + w, or the right side would slant.
    cairo_move_to(cr, left, 60);
    cairo_line_to(cr, left, y + 6);
    switch (look.fringe) {
        case Fringe::STRAIGHT: cairo_curve_to(cr, left, y - 2, fx + w, y - 2, fx + w, y + 6); break;
        case Fringe::SIDE:
            cairo_curve_to(cr, fx - w * 0.2, y + 10, fx + w * 0.4, y - 8, fx + w, y - 10);
            break;
        // The control points lie 8 higher than for STRAIGHT, which lifts the middle to 6 above
        // fringe_y: -24 gives -30.
        case Fringe::HIGH: cairo_curve_to(cr, left, y - 10, fx + w, y - 10, fx + w, y + 6); break;
        case Fringe::PARTED:
            cairo_curve_to(cr, fx - w * 0.6, y - 2, fx - w * 0.2, y - 8, fx - 4, y - 12);
            cairo_curve_to(cr, fx + w * 0.3, y - 4, fx + w * 0.8, y, fx + w, y + 8);
            break;
        case Fringe::SPIKY:
        case Fringe::CURLY:
            // Five teeth share the width 2 * w, so at w = 30 they are 12 apart. The window lies
            // below this line: the points at y + 8 are hair hanging into the face, and the returns
            // to y are the gaps between.
            for (int i = 0; i < 5; ++i) {
                const double x0 = fx - w + 2 * w * i / 5;
                const double x1 = fx - w + 2 * w * (i + 1) / 5;
                if (look.fringe == Fringe::SPIKY) {
                    cairo_line_to(cr, (x0 + x1) / 2, y + 8);
                    cairo_line_to(cr, x1, y);
                } else {
                    cairo_curve_to(cr, x0, y + 9, x1, y + 9, x1, y);
                }
            }
            break;
    }
    cairo_line_to(cr, fx + w, 60);
    cairo_close_path(cr);
}

// A tail's centre, pulled in so that the tail and its outline stay inside the cell.
double inside_cell(double x, double rx) {
    // The limit must not turn negative, because std::clamp needs its lower bound to be no greater
    // than the upper one. That keeps rx well under half a cell.
    const double limit = pimlet_sheets::cell / 2.0 - rx - outline_width / 2 - 1;
    return std::clamp(x, -limit, limit);
}

void extra(cairo_t* cr, const Hair_look& look, Turn turn) {
    const double s = turn.side();
    const double behind = -36 - 10 * s;  // where the back of the head shows in profile
    switch (look.extra) {
        case Extra::NONE: return;
        case Extra::PONYTAIL:
            // From the front the head hides the tail, and since extras are painted last it has to
            // be skipped rather than covered. From behind it hangs in the middle; otherwise it
            // moves back with s, aiming for -41.4 at s = 1 before the clamp.
            if (turn.view == 0) return;
            ellipse(cr, turn.view == 4 ? 0 : inside_cell(behind * 0.9 * s, 11), 14, 11, 22);
            fill_outlined(cr, tint_grey);
            return;
        case Extra::BRAID:
            if (turn.view == 0) return;
            // The links at y 4, 13, 22 and 31 narrow from 8 to 5. They are 12 tall but 9 apart, so
            // each one overlaps the end of the link above it.
            for (int i = 0; i < 4; ++i) {
                ellipse(cr, turn.view == 4 ? 0 : inside_cell(behind * s, 8 - i), 4 + i * 9, 8 - i, 6);
                fill_outlined(cr, tint_grey);
            }
            return;
        case Extra::PIGTAILS:
        case Extra::BUNCHES:
            for (double side : {-1.0, 1.0}) {
                // In profile one tail is dropped and the other moves to the back of the head.
                if (turn.view == 2 && side > 0) continue;
                const double rx = 8;
                const double x = inside_cell(
                    (side < 0 && turn.view == 2) ? behind : side * (head_rx + 8) * (1 - 0.3 * s), rx);
                const double y = look.extra == Extra::PIGTAILS ? 10 : -14;
                ellipse(cr, x, y, rx, look.extra == Extra::PIGTAILS ? 18 : 12);
                fill_outlined(cr, tint_grey);
            }
            return;
        case Extra::BUN:
            // The cap's top edge is at -head_ry - top. The bun's centre sits 2 below it, so
            // changing a style's top carries the bun along.
            ellipse(cr, -s * 8, -look.top - head_ry + 2, 13, 11);
            fill_outlined(cr, tint_grey);
            return;
        case Extra::AFRO: return;
        case Extra::SPIKES:
            // The bases are 16 wide and 13 apart, so neighbours overlap without gaps. The tips
            // rise 22 above the head's top in the middle and 16 at the ends, and shift back as s
            // grows.
            for (int i = -2; i <= 2; ++i) {
                const double x = i * 13 - s * 6;
                polygon(cr,
                        {x - 8, -head_ry, x + 2 - s * 4, -head_ry - 22 + std::abs(i) * 3, x + 8, -head_ry});
                fill_outlined(cr, tint_white);
            }
            return;
        case Extra::MOHAWK: {
            // The crest is thin from the front and long from the side: 14 wide at s = 0, 32 at s =
            // 1.
            const double w = 7 + 9 * s;
            rounded_rect(cr, -w - s * 4, -head_ry - 22, 2 * w, 34, 7);
            fill_outlined(cr, tint_white);
            return;
        }
        case Extra::CURL:
            // The same arc is stroked twice: white 3 wide over dark 6 wide leaves an outline of
            // 1.5 on either side.
            cairo_arc(cr, 4 - s * 6, -head_ry - 10, 7, 0.5, 5.5);
            stroke(cr, outline_colour, 6);
            cairo_arc(cr, 4 - s * 6, -head_ry - 10, 7, 0.5, 5.5);
            stroke(cr, tint_white, 3);
            return;
        case Extra::BOW:
            // Both loops start from one point, and the knot painted after them hides where they
            // meet.
            for (double side : {-1.0, 1.0}) {
                polygon(cr, {20 - s * 8, -head_ry + 2, 20 - s * 8 + side * 16, -head_ry - 8,
                             20 - s * 8 + side * 16, -head_ry + 12});
                fill_outlined(cr, tint_shade);
            }
            ellipse(cr, 20 - s * 8, -head_ry + 2, 5, 5);
            fill_outlined(cr, tint_white);
            return;
        case Extra::HEADBAND:
            // The band is a straight bar wider than the head. The clip, an ellipse slightly larger
            // than the head, ends it along the head's curve, and the restore lifts that clip
            // again.
            cairo_save(cr);
            ellipse(cr, -s * 4, -4, head_rx + 6, head_ry + 8);
            cairo_clip(cr);
            rounded_rect(cr, -60, -30, 120, 9, 4);
            fill_outlined(cr, tint_shade, 3);
            cairo_restore(cr);
            return;
    }
}

// The hair is built in a group of its own because the face is cut out with the CLEAR operator,
// which would otherwise erase what the target already holds. Strands come before the cut so that
// it trims them too; extras come after it and stay whole.
void everyday(cairo_t* cr, const Hair_look& look, Turn turn) {
    cairo_push_group(cr);
    mass(cr, look, turn);
    fill_silhouette(cr, tint_white);
    // Parted and side styles show a few strands.
    if (look.fringe == Fringe::PARTED || look.fringe == Fringe::SIDE) {
        cairo_move_to(cr, -turn.side() * 10, -head_ry - look.top / 2 + 6);
        cairo_curve_to(cr, -14, -30, -24, -20, -30, -6);
        stroke(cr, tint_shade, 3);
    }
    if (turn.face_seen()) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        face_window(cr, look, turn);
        cairo_fill(cr);
        cairo_restore(cr);
        // Clipping to the hair keeps the window's outline from showing beyond it, such as along
        // the window's lower edge at 60. cairo_fill has used up the path, so the window is built
        // again for the stroke.
        cairo_save(cr);
        mass(cr, look, turn);
        cairo_clip(cr);
        face_window(cr, look, turn);
        stroke(cr, outline_colour, outline_width);
        cairo_restore(cr);
    }
    extra(cr, look, turn);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// A hat over short hair.
void hat(cairo_t* cr, int style, Turn turn) {
    const double s = turn.side();
    const double f = turn.face_x();
    const Hair_look under{4, 2, 0, Fringe::STRAIGHT, -8, Extra::NONE, false};
    // The numbers carry on where looks ends, as hair sends lower ones to the table. A number
    // without a case draws nothing, not even the hair.
    switch (style) {
        case 17:  // cap
            everyday(cr, under, turn);
            ellipse(cr, -s * 3, -20, head_rx + 2, 26);
            // The dome is an ellipse from -46 to 6. The clip ends at -14 and cuts it off flat
            // there, fill and outline alike.
            cairo_save(cr);
            cairo_rectangle(cr, -60, -60, 120, 46);
            cairo_clip(cr);
            fill_outlined(cr, tint_white);
            cairo_restore(cr);
            if (turn.view <= 2) {
                ellipse(cr, f * 1.6 + s * 10, -16, 24 - 6 * s, 8);
                fill_outlined(cr, tint_shade);
            }
            ellipse(cr, -s * 3, -44, 5, 4);
            fill_outlined(cr, tint_grey);
            return;
        case 18:  // beanie with a pompom
            everyday(cr, under, turn);
            rounded_rect(cr, -head_rx - 3, -48, 2 * head_rx + 6, 38, 18);
            fill_outlined(cr, tint_white);
            rounded_rect(cr, -head_rx - 4, -20, 2 * head_rx + 8, 12, 5);
            fill_outlined(cr, tint_grey);
            for (int i = -3; i <= 3; ++i) {
                cairo_move_to(cr, i * 10, -19);
                cairo_line_to(cr, i * 10, -9);
            }
            stroke(cr, tint_shade, 2.5);
            ellipse(cr, 0, -52, 10, 9);
            fill_outlined(cr, tint_grey);
            return;
        case 19:  // witch's hat
            everyday(cr, {6, 4, 26, Fringe::STRAIGHT, -8, Extra::NONE, false}, turn);
            ellipse(cr, 0, -24, 49, 9);
            fill_outlined(cr, tint_grey);
            polygon(cr, {-26, -26, 26, -26, 14 + s * 6, -50, -14 - 10 * s, -60});
            fill_outlined(cr, tint_white);
            rounded_rect(cr, -24, -34, 48, 7, 3);
            fill_outlined(cr, tint_shade, 3);
            return;
        case 20:  // pumpkin hat
            everyday(cr, under, turn);
            for (double x : {-22.0, 0.0, 22.0}) {
                ellipse(cr, x, -32, 20, 20);
                fill_outlined(cr, x == 0 ? tint_white : tint_grey);
            }
            rounded_rect(cr, -4, -60, 8, 12, 3);
            fill_outlined(cr, tint_shade);
            if (turn.face_seen()) {
                polygon(cr, {f - 16, -30, f - 6, -30, f - 11, -40});
                polygon(cr, {f + 6, -30, f + 16, -30, f + 11, -40});
                set_colour(cr, outline_colour);
                cairo_fill(cr);
            }
            return;
        case 21: {  // fur hood
            // The CLEAR cut needs a group here for the same reason as in everyday, and no hair is
            // drawn under the hood. The tufts sit 30 degrees apart on the rim and come after the
            // cut, which would otherwise eat into them.
            cairo_push_group(cr);
            ellipse(cr, -s * 6, -4, head_rx + 10, head_ry + 14);
            fill_outlined(cr, tint_grey);
            if (turn.face_seen()) {
                cairo_save(cr);
                ellipse(cr, f * 1.2, 6, 30 - 6 * s, 30);
                cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                cairo_fill(cr);
                cairo_restore(cr);
                for (int i = 0; i < 12; ++i) {
                    const double a = i * std::numbers::pi / 6;
                    ellipse(cr, f * 1.2 + (30 - 6 * s) * std::cos(a), 6 + 30 * std::sin(a), 6, 6);
                    fill_outlined(cr, tint_white, 3);
                }
            }
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
            return;
        }
        case 22: {  // the Christmas hat, in its own colours
            everyday(cr, under, turn);
            polygon(cr, {-36, -22, 36, -22, 10, -52, -40 - 6 * s, -40});
            fill_outlined(cr, rgb8(214, 40, 40));
            rounded_rect(cr, -40, -28, 80, 14, 7);
            fill_outlined(cr, tint_white);
            ellipse(cr, -42 - 6 * s, -40, 9, 9);
            fill_outlined(cr, tint_white);
            return;
        }
        case 23:  // bunny ears
            everyday(cr, {8, 4, 4, Fringe::CURLY, -12, Extra::NONE, false}, turn);
            for (double side : {-1.0, 1.0}) {
                // The ears close in as the body turns: they stand at -14 and 14 at s = 0, but at
                // -9.6 and 1.6 at s = 1.
                const double x = side * 14 * (1 - 0.6 * s) - s * 4;
                ellipse(cr, x, -46, 9 - 2 * s, 18);
                fill_outlined(cr, tint_white);
                ellipse(cr, x, -44, 4, 11);
                set_colour(cr, tint_shade);
                cairo_fill(cr);
            }
            // Painted after the ears, the band from -34 to -27 covers their lower ends at -28.
            rounded_rect(cr, -head_rx, -34, 2 * head_rx, 7, 3);
            fill_outlined(cr, tint_grey, 3);
            return;
        case 24:  // a crown of flowers
            everyday(cr, {8, 5, 24, Fringe::PARTED, -16, Extra::NONE, false}, turn);
            for (int i = 0; i < 7; ++i) {
                // The flowers follow an arch: the middle one is at y -36 and the outer two are at
                // -25.5.
                const double x = -36 + i * 12 - s * 6;
                const double y = -36 + std::abs(i - 3) * 3.5;
                star(cr, x, y, 8, 4, 5, i * 0.3);
                fill_outlined(cr, i % 2 ? tint_white : tint_grey, 3);
                ellipse(cr, x, y, 2.5, 2.5);
                set_colour(cr, outline_colour);
                cairo_fill(cr);
            }
            return;
        default: return;
    }
}

}  // namespace

// Style has to be zero or more, since the first test bounds it just from above. Adding a row to
// looks would make the table take over number 17 from the first hat, so the case numbers in hat
// would have to move with it.
void hair(cairo_t* cr, int style, Turn turn) {
    cairo_save(cr);
    // The hair cell sits above the head's centre; draw in head coordinates.
    cairo_translate(cr, 0, -pimlet_sheets::joints::hair.y);
    if (style < static_cast<int>(looks.size())) {
        everyday(cr, looks[style], turn);
    } else if (style < pimlet_sheets::special::wolf_head) {
        hat(cr, style, turn);
    } else {
        mask(cr, style, turn);
    }
    cairo_restore(cr);
}

}  // namespace art::pimlet
