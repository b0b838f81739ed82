// Arms, hands, legs, the slapping arm and its wind: skin-tinted except the wind.

#include <numbers>

#include "pimlet_draw.h"

namespace art::pimlet {

void limb(cairo_t* cr, std::initializer_list<double> xy, double width, Colour fill) {
    for (int pass = 0; pass < 2; ++pass) {
        auto it = xy.begin();
        cairo_move_to(cr, it[0], it[1]);
        for (it += 2; it + 1 < xy.end(); it += 2)
            cairo_line_to(cr, it[0], it[1]);
        if (pass == 0) {
            stroke(cr, outline_colour, width + 2 * outline_width * 0.75);
        } else {
            stroke(cr, fill, width);
        }
    }
}

namespace {

// Turned limbs show their shaded side; from behind, the crease of the joint.
void limb_shade(cairo_t* cr, double top, double joint, double bottom, Turn turn) {
    if (turn.view == 0) return;
    if (turn.view == 4) {
        cairo_move_to(cr, -3, joint);
        cairo_line_to(cr, 3, joint);
        stroke(cr, outline_colour, 2);
        return;
    }
    const double x = -3 - 1.5 * turn.view;
    cairo_move_to(cr, x, top + 4);
    cairo_line_to(cr, x, bottom - 2);
    stroke(cr, tint_shade, 3);
}

// A limb from its top to where the next part hangs, straight at rest, bent at the joint in motion towards
// where the body faces.
void jointed(cairo_t* cr, bool moving, Turn turn, double top, double joint, double end, double width) {
    if (!moving) {
        limb(cr, {0, top, 0, end}, width, tint_white);
        limb_shade(cr, top, joint, end, turn);
        return;
    }
    limb(cr, {0, top, 5 + 4 * turn.side(), joint, 0, end}, width, tint_white);
}

}  // namespace

void arm(cairo_t* cr, bool moving, Turn turn) {
    jointed(cr, moving, turn, -8, 5, pimlet_sheets::joints::hand.y - 6, 12);
}

void arm_crying(cairo_t* cr, Turn turn) {
    const pimlet_sheets::Offset fist = pimlet_sheets::joints::hand_cry;
    // The elbow drops and swings out less as the body turns away.
    const double elbow_x = -6 + 3 * turn.side();
    limb(cr, {0, -8, elbow_x, 8, fist.x - 2.0, fist.y + 8.0}, 12, tint_white);
    limb_shade(cr, -8, 8, 8, turn);
}

void hand(cairo_t* cr, Turn turn) {
    ellipse(cr, 0, 0, 8, 8);
    fill_outlined(cr, tint_white, 3);
    // The thumb shows towards the front.
    ellipse(cr, turn.view == 2 ? 7 : 6 * turn.front(), -2, 3.5, 3.5);
    fill_outlined(cr, tint_white, 2.5);
}

void leg(cairo_t* cr, bool moving, Turn turn) {
    jointed(cr, moving, turn, -10, 5, pimlet_sheets::joints::foot.y - 8, 14);
}

// The right arm thrown out with an open hand: sideways from the front and the back, forwards in the turned
// views, where the pimlet faces whoever it slaps.
void arm_slap(cairo_t* cr, Turn turn) {
    cairo_save(cr);
    const bool forwards = slaps_forwards(turn);
    if (forwards) cairo_scale(cr, -1, 1);
    // Forwards, the hand passes under the chin rather than across the face.
    const double drop = forwards ? pimlet_sheets::joints::wind_forwards.y - pimlet_sheets::joints::wind.y : 0;
    const double reach = forwards ? -28 - 6 * turn.side() : -36;
    limb(cr, {4, -8, reach * 0.5, -14 + drop * 0.6, reach, -18 + drop}, 12, tint_white);
    ellipse(cr, reach - 6, -20 + drop, 10, 8);
    fill_outlined(cr, tint_white, 3);
    // The fingers show unless the hand is seen from behind.
    if (turn.front() >= 0) {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, reach - 10, -24 + i * 4 + drop);
            cairo_line_to(cr, reach - 4, -23 + i * 4 + drop);
        }
        stroke(cr, tint_shade, 1.5);
    }
    cairo_restore(cr);
}

// The swish of a slap, on the side of the open hand: its own colours, never tinted.
void wind(cairo_t* cr, Turn turn) {
    if (slaps_forwards(turn)) cairo_scale(cr, -1, 1);
    const double tilt = turn.side() * 6;
    for (int i = 0; i < 3; ++i) {
        const double r = 20 + i * 9;
        cairo_arc(cr, 14, -4 + tilt, r, std::numbers::pi * 0.75, std::numbers::pi * 1.3);
        stroke(cr, outline_colour, 8 - i);
        cairo_arc(cr, 14, -4 + tilt, r, std::numbers::pi * 0.75, std::numbers::pi * 1.3);
        stroke(cr, rgb8(200, 236, 255), 4 - i);
    }
}

}  // namespace art::pimlet
