// T-shirts, pants and shoes: white to light grey under the clothes tint, prints in the outline's ink.

#include <cmath>
#include <numbers>

#include "pimlet_draw.h"

namespace art::pimlet {

namespace {

// Draws the pimlets' shirts, pants and shoes as cairo paths around the origin, one style and one
// view per call. The shape helpers only add to the current path, and their callers then fill,
// stroke or clip it. A shirt is built in layers, from silhouette through clipped pattern, neckline
// and print to hood or scarf, so later layers cover earlier ones. Widths and sideways shifts come
// from the turn: a garment narrows towards profile while its details slide across it.
constexpr Colour ink = outline_colour;
constexpr double shoulder_y = -22;
constexpr double hem_y = 18;

// Gives 22 at the front and back, about 16.3 in the half-turned views and 14 in profile. The shirt
// body and the scarf both size themselves from it, so they narrow together.
double torso_half_width(Turn turn) {
    return 22 - 8 * turn.side();
}

// Adds the shirt to the path without painting it, so the same shape serves for filling and for
// clipping. The sleeves overlap the body to leave no gap: at the front w is 22, so the right
// sleeve is centred on 26 and spans 17 to 35, 5 units of it inside the body.
void shirt_shape(cairo_t* cr, Turn turn, bool sleeves) {
    const double w = torso_half_width(turn);
    const double lean = turn.side() * 2;
    rounded_rect(cr, -w + lean, shoulder_y, 2 * w, hem_y - shoulder_y, 9);
    if (!sleeves) return;
    for (double side : {-1.0, 1.0}) {
        // In profile a single sleeve is drawn, over the body at x -2, so the second pass has
        // nothing to add.
        if (turn.view == 2 && side > 0) continue;
        const double x = turn.view == 2 ? -2 : side * (w + 4);
        rounded_rect(cr, x - 9, shoulder_y, 18, 18, 7);
    }
}

// The team shirts and the Christmas hat are the only clothes in their own colours.
Colour shirt_fill(int style) {
    switch (style) {
        case pimlet_sheets::special::red_team_shirt: return rgb8(226, 48, 56);
        case pimlet_sheets::special::blue_team_shirt: return rgb8(48, 110, 226);
        case pimlet_sheets::special::no_team_shirt: return rgb8(170, 170, 180);
        default: return tint_white;
    }
}

// Cairo clips can only shrink until the state is restored, so the caller must wrap this in
// cairo_save and cairo_restore. The sleeves are included even for the sleeveless style 8: its hem
// band lies between 12 and 18, well below the sleeves' end at -4, so it never shows there.
void clip_to_shirt(cairo_t* cr, Turn turn) {
    shirt_shape(cr, turn, true);
    cairo_clip(cr);
}

// What is printed on the front.
void print(cairo_t* cr, int style, Turn turn) {
    // Half the face's shift, so the print turns with the body: 0 at the front, about 7 half
    // turned, 10 in profile.
    const double fx = turn.face_x() * 0.5;
    const double y = 0;
    switch (style) {
        case 2:
            star(cr, fx, y, 11, 5, 5);
            fill_outlined(cr, tint_grey, 2.5);
            return;
        case 3:
            rounded_rect(cr, fx + 4, y - 4, 10, 10, 2);
            stroke(cr, ink, 2);
            return;
        case 5: text(cr, "7", fx, y + 9, 22, ink, true); return;
        case 6:
            heart(cr, fx, y, 18);
            fill_outlined(cr, tint_grey, 2.5);
            return;
        case 7:
            // Three buttons at -14, -7 and 0, gathered in one path and filled together.
            for (int i = 0; i < 3; ++i)
                ellipse(cr, fx, -14 + i * 7, 1.6, 1.6);
            set_colour(cr, ink);
            cairo_fill(cr);
            return;
        case 9:  // ribs
            cairo_move_to(cr, fx, -16);
            cairo_line_to(cr, fx, 10);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, fx - 11, -10 + i * 7);
                cairo_line_to(cr, fx + 11, -10 + i * 7);
            }
            stroke(cr, ink, 3);
            return;
        case 10:  // a lantern's grin
            polygon(cr, {fx - 10, -8, fx - 3, -8, fx - 6.5, -14});
            polygon(cr, {fx + 3, -8, fx + 10, -8, fx + 6.5, -14});
            // The mouth is flat on top, and its lower edge climbs to 3 between points at 6, 7 and
            // 6, which leaves the jagged teeth.
            polygon(cr, {fx - 12, -2, fx + 12, -2, fx + 8, 6, fx + 3, 3, fx, 7, fx - 3, 3, fx - 8, 6});
            set_colour(cr, ink);
            cairo_fill(cr);
            return;
        case 11:  // hoodie pocket and strings
            rounded_rect(cr, fx - 12, 4, 24, 11, 4);
            stroke(cr, ink, 2.5);
            cairo_move_to(cr, fx - 5, -20);
            cairo_line_to(cr, fx - 5, -8);
            cairo_move_to(cr, fx + 5, -20);
            cairo_line_to(cr, fx + 5, -8);
            stroke(cr, ink, 2);
            return;
        case 13:  // zip
            cairo_move_to(cr, fx, -18);
            cairo_line_to(cr, fx, hem_y);
            stroke(cr, ink, 2.5);
            return;
        case 14:  // a tree
            polygon(cr, {fx, -16, fx + 12, 6, fx - 12, 6});
            fill_outlined(cr, tint_shade, 2.5);
            // Drawn after the tree is filled so that it sits on top of the tip at -16.
            star(cr, fx, -16, 5, 2, 5);
            set_colour(cr, ink);
            cairo_fill(cr);
            return;
        case 15:  // an egg
            ellipse(cr, fx, y, 9, 12);
            fill_outlined(cr, tint_grey, 2.5);
            cairo_move_to(cr, fx - 9, y);
            // Zigzag across the egg's full width of 18 in four steps of 4.5: up to y - 4 at fx -
            // 4.5, back to y at fx, up again, and down to y at the right edge.
            for (int i = 0; i < 4; ++i)
                cairo_line_to(cr, fx - 9 + (i + 1) * 4.5, i % 2 ? y : y - 4);
            stroke(cr, ink, 2);
            return;
        case 16:  // a bolt
            polygon(cr, {fx + 4, -16, fx - 8, 2, fx, 2, fx - 4, 14, fx + 8, -4, fx, -4});
            fill_outlined(cr, tint_grey, 2.5);
            return;
        case pimlet_sheets::special::red_team_shirt: text(cr, "1", fx, y + 9, 22, tint_white, true); return;
        case pimlet_sheets::special::blue_team_shirt: text(cr, "2", fx, y + 9, 22, tint_white, true); return;
        case pimlet_sheets::special::no_team_shirt: text(cr, "?", fx, y + 9, 22, tint_white, true); return;
        default: return;
    }
}

// Patterns over the whole shirt, front and back.
void all_over(cairo_t* cr, int style, Turn turn) {
    // Keeps the shirt clip from leaking into the neckline and print that are drawn next.
    cairo_save(cr);
    clip_to_shirt(cr, turn);
    if (style == 1) {
        // Stripes start at -14, -3 and 8. Like the other patterns here they reach 40 to each side,
        // past the widest shirt, whose sleeves end at 35, and the clip trims them.
        for (int i = 0; i < 3; ++i)
            cairo_rectangle(cr, -40, -14 + i * 11, 80, 5);
        set_colour(cr, tint_shade);
        cairo_fill(cr);
    }
    if (style == 4) {  // raglan sleeves
        // The shaded panels run down to 0, beyond the sleeves' lower edge at -4, so the sleeves
        // are fully covered.
        for (double side : {-1.0, 1.0})
            polygon(cr, {side * 4, -24, side * 40, -24, side * 40, 0, side * 16, 0});
        set_colour(cr, tint_shade);
        cairo_fill(cr);
    }
    if (style == 12) {  // a knitted band
        cairo_rectangle(cr, -40, -6, 80, 10);
        set_colour(cr, tint_shade);
        cairo_fill(cr);
        cairo_move_to(cr, -40, -1);
        // Sixteen steps of 5 cross the band from -40 to 40, alternating between -5 and -1.
        for (int i = 0; i < 16; ++i)
            cairo_line_to(cr, -40 + (i + 1) * 5, i % 2 ? -1 : -5);
        stroke(cr, ink, 2);
    }
    if (style == 8) {  // a tank top shows the undershirt's edge
        cairo_rectangle(cr, -40, hem_y - 6, 80, 6);
        set_colour(cr, tint_grey);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace

void tshirt(cairo_t* cr, int style, Turn turn) {
    const bool tank = style == 8;
    // The tank top is the one style whose silhouette leaves out the sleeves.
    shirt_shape(cr, turn, !tank);
    fill_silhouette(cr, shirt_fill(style));
    all_over(cr, style, turn);
    // The neck: round, a v, a polo's collar, the hood behind.
    const double fx = turn.face_x() * 0.5;
    // Neckline and ordinary prints belong to the front, so views 3 and 4 skip them.
    if (turn.face_seen()) {
        if (style == 3) {
            polygon(cr, {fx - 8, shoulder_y, fx + 8, shoulder_y, fx, shoulder_y + 12});
        } else {
            ellipse(cr, fx, shoulder_y, 9, 5);
        }
        fill_outlined(cr, tint_grey, 2.5);
        if (style == 7) {
            for (double side : {-1.0, 1.0})
                polygon(cr,
                        {fx, shoulder_y + 2, fx + side * 12, shoulder_y - 2, fx + side * 9, shoulder_y + 8});
            fill_outlined(cr, tint_white, 2.5);
        }
        print(cr, style, turn);
    } else if (style >= pimlet_sheets::special::red_team_shirt) {
        // From behind, the team shirts still show their mark. The comparison admits every style
        // numbered from red_team_shirt up, so an ordinary shirt given such a number would also
        // print on its back.
        print(cr, style, turn);
    }
    // The hood hangs opposite to the face: 14 to the left in profile, centred when seen from the
    // back, hidden from the front.
    if (style == 11 && turn.view != 0) {
        ellipse(cr, -turn.side() * 14, shoulder_y + 2, 16, 8);
        fill_outlined(cr, tint_grey, 3);
    }
    if (style == 13) {  // scarf
        rounded_rect(cr, -torso_half_width(turn) - 2, shoulder_y - 4, 2 * torso_half_width(turn) + 4, 10, 5);
        fill_outlined(cr, tint_grey, 3);
        // The loose end hangs at fx + 4 in front, but in profile it lands at 10 + 4 - 30 = -16,
        // trailing behind the body.
        rounded_rect(cr, fx + 4 - turn.side() * 30, shoulder_y + 2, 9, 22, 3);
        fill_outlined(cr, tint_grey, 3);
    }
}

void pants(cairo_t* cr, int style, Turn turn) {
    // Half the waist: 20 at the front and back, 14 in profile.
    const double w = 20 - 6 * turn.side();
    switch (style) {
        case 1:  // skirt
            polygon(cr, {-w + 2, -14, w - 2, -14, w + 8, 10, -w - 8, 10});
            fill_silhouette(cr, tint_white);
            // The pleats fan out with the skirt: at the front the right one runs from 8 at the top
            // to 12 at the hem.
            for (double x : {-w * 0.5, 0.0, w * 0.5}) {
                cairo_move_to(cr, x * 0.8, -8);
                cairo_line_to(cr, x * 1.2, 9);
            }
            stroke(cr, tint_shade, 2.5);
            return;
        case 2:  // long shorts with pockets and turn-ups
            rounded_rect(cr, -w, -14, 2 * w, 26, 5);
            fill_silhouette(cr, tint_white);
            for (double side : {-1.0, 1.0}) {
                // Only the near pocket shows in profile.
                if (turn.view == 2 && side < 0) continue;
                rounded_rect(cr, side * w * 0.5 - 5, -4, 10, 8, 2);
            }
            stroke(cr, ink, 2);
            // The turn-ups fill the last 6 units of the legs, whose lower edge is at -14 + 26 =
            // 12.
            cairo_rectangle(cr, -w, 6, 2 * w, 6);
            set_colour(cr, tint_shade);
            cairo_fill(cr);
            return;
        // Takes style 0 and any number without a case of its own, so an unknown style still gets
        // pants.
        default:  // shorts
            rounded_rect(cr, -w, -14, 2 * w, 22, 6);
            fill_silhouette(cr, tint_white);
            cairo_move_to(cr, turn.face_x() * 0.3, -2);
            cairo_line_to(cr, turn.face_x() * 0.3, 8);
            stroke(cr, tint_shade, 2.5);
            return;
    }
}

void shoe(cairo_t* cr, bool lifted, Turn turn) {
    cairo_save(cr);
    if (lifted) {
        // The move comes before the rotation, so the lift is straight up whatever the angle. The
        // negative angle raises the toe, by about 14 degrees in profile and not at all from the
        // front.
        cairo_translate(cr, 0, -5);
        cairo_rotate(cr, -0.25 * turn.side());
    }
    // Lengthens the shoe towards the toe: the upper spans -10 to 10 at the front and -8.4 to 19.6
    // in profile. The sole uses the same offset and sticks out 1 unit at each end.
    const double toe = turn.side() * 8;
    rounded_rect(cr, -10 + toe * 0.2, -9, 20 + toe, 15, 7);
    fill_outlined(cr, tint_white);
    // The sole.
    rounded_rect(cr, -11 + toe * 0.2, 3, 22 + toe, 5, 2.5);
    fill_outlined(cr, tint_shade, 2.5);
    if (turn.face_seen()) {
        cairo_move_to(cr, -3 + toe, -6);
        cairo_line_to(cr, 3 + toe, -4);
        stroke(cr, ink, 2);
    }
    cairo_restore(cr);
}

}  // namespace art::pimlet
