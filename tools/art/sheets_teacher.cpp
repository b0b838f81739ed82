// The teacher's sheet: a grown-up in a purple coat, in the five views, drawn in its own colours.

#include <cmath>

#include "pimlet_draw.h"
#include "sheets.h"

namespace art {

namespace {

using namespace teacher_sheet;
using pimlet::Turn;

// Paints the parts of one figure into a grid, a row for each body part and a column for each view.
// draw_teacher clips to a cell, moves the origin to its centre and calls the painter for that row,
// so the cell painters work in offsets from the centre with y growing downwards. Two further arms,
// which do not vary with the view, are placed last by their own anchors. The palette and the head
// radii rx and ry are shared, so the hair follows any change to the head.
constexpr Colour coat = rgb8(150, 70, 200);
constexpr Colour coat_shade = rgb8(112, 48, 156);
constexpr Colour skin = rgb8(246, 200, 168);
constexpr Colour hair = rgb8(96, 56, 30);
constexpr Colour tights = rgb8(64, 60, 84);
constexpr Colour shoes = rgb8(40, 36, 48);
constexpr double rx = 32;
constexpr double ry = 36;

void hair_cell(cairo_t* cr, Turn turn) {
    const double s = turn.side();
    // A bun at the back, the hair drawn back from the face.
    ellipse(cr, -s * 22, -30 - 10 * turn.front() * 0.3, 17, 15);
    fill_outlined(cr, hair);
    // The cap gets its own layer because CLEAR erases whatever lies on the target: drawn directly,
    // the opening would also cut through the bun.
    cairo_push_group(cr);
    ellipse(cr, -s * 3, -6, rx + 4, ry + 2);
    fill_silhouette(cr, hair);
    if (turn.face_seen()) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // With side() at 0 the opening is 26 wide each way against the cap's 36; at 1 it narrows
        // to 22. It reaches below the cap, leaving hair above and beside the face.
        ellipse(cr, turn.face_x() * 1.1, 14, rx - 6 - 4 * s, ry - 4);
        cairo_fill(cr);
    }
    // Popping the group also restores the operator, so the paint below is not done with CLEAR.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void head_cell(cairo_t* cr, Turn turn) {
    ellipse(cr, 0, 0, rx, ry);
    // This bump joins the head's path before the fill, reaching x = 37 where the head ends at 32.
    if (turn.view == 2) ellipse(cr, rx - 2, 8, 7, 7);
    fill_silhouette(cr, skin);
}

void face_cell(cairo_t* cr, Turn turn) {
    if (!turn.face_seen()) return;
    // Same factor as the opening in hair_cell; change both together or the features drift off
    // centre.
    const double fx = turn.face_x() * 1.1;
    for (double side : {-1.0, 1.0}) {
        if (turn.view == 2 && side < 0) continue;
        // The eyes sit 12 either side of fx at side() 0 and close to 6 at 1.
        const double x = fx + side * 12 * (1 - 0.5 * turn.side());
        ellipse(cr, x, 4, 9, 8);
        stroke(cr, outline_colour, 3.5);
        ellipse(cr, x + turn.side() * 2, 5, 2.5, 3);
        set_colour(cr, outline_colour);
        cairo_fill(cr);
        cairo_move_to(cr, x - 8, -8);
        cairo_line_to(cr, x + 6, -10);
        stroke(cr, outline_colour, 3);
    }
    cairo_move_to(cr, fx - 9, 24);
    cairo_line_to(cr, fx + 9, 24);
    stroke(cr, outline_colour, 3.5);
}

void torso_cell(cairo_t* cr, Turn turn) {
    const double w = 28 - 8 * turn.side();
    rounded_rect(cr, -w, -46, 2 * w, 88, 14);
    fill_silhouette(cr, coat);
    if (turn.face_seen()) {
        const double fx = turn.face_x() * 0.6;
        polygon(cr, {fx - 10, -46, fx + 10, -46, fx, -26});
        fill_outlined(cr, tint_white, 3);
        for (int i = 0; i < 3; ++i)
            ellipse(cr, fx + 4, -14 + i * 16, 3, 3);
        fill_outlined(cr, coat_shade, 2);
    }
}

void hip_cell(cairo_t* cr, Turn turn) {
    // Matches the width in torso_cell, so the coat's two pieces line up.
    const double w = 28 - 8 * turn.side();
    polygon(cr, {-w, -30, w, -30, w + 8, 40, -w - 8, 40});
    fill_silhouette(cr, coat);
    cairo_move_to(cr, turn.face_x() * 0.5, -20);
    cairo_line_to(cr, turn.face_x() * 0.5, 38);
    stroke(cr, coat_shade, 3);
}

void legs_cell(cairo_t* cr, Turn turn) {
    const double spread = joints::foot_r.x * (1 - 0.7 * turn.side());
    for (double side : {-1.0, 1.0})
        pimlet::limb(cr, {side * spread, -14, side * spread, 36}, 13, tights);
}

void arm_cell(cairo_t* cr, bool running, Turn turn) {
    const double swing = running ? 10 + 6 * turn.side() : 0;
    pimlet::limb(cr, {0, -36, swing, 4, swing * 0.5, 34}, 16, coat);
    ellipse(cr, swing * 0.5, 40, 9, 9);
    fill_outlined(cr, skin, 3);
}

void foot_cell(cairo_t* cr, bool lifted, Turn turn) {
    cairo_save(cr);
    if (lifted) {
        // Moving before rotating lifts the foot straight up, then tilts it about the raised
        // origin.
        cairo_translate(cr, 0, -7);
        cairo_rotate(cr, -0.3 * turn.side());
    }
    const double toe = turn.side() * 10;
    // At side() 1 the shoe runs from -9 to 23, at 0 from -11 to 11, so it lengthens mostly towards
    // the toe.
    rounded_rect(cr, -11 + toe * 0.2, -8, 22 + toe, 14, 6);
    fill_outlined(cr, shoes);
    cairo_restore(cr);
}

void scold_arms(cairo_t* cr) {
    // Holding the pimlet's shoulder: bent forward, the hand open.
    cairo_save(cr);
    cairo_translate(cr, arm_hold.x + 50, arm_hold.y + 50);
    pimlet::limb(cr, {-6, -36, 14, -2, 34, 6}, 16, coat);
    ellipse(cr, 40, 8, 9, 8);
    fill_outlined(cr, skin, 3);
    cairo_restore(cr);
    // Wagging a finger, the arm raised.
    cairo_save(cr);
    cairo_translate(cr, arm_scold.x + 50, arm_scold.y + 50);
    pimlet::limb(cr, {-6, 10, 14, -12, 18, -34}, 16, coat);
    ellipse(cr, 18, -38, 8, 8);
    fill_outlined(cr, skin, 3);
    // The finger ends at -42, inside the hand's top edge at -46, so no gap shows.
    rounded_rect(cr, 16, -58, 5, 16, 2.5);
    fill_outlined(cr, skin, 2.5);
    cairo_restore(cr);
}

}  // namespace

void draw_teacher(cairo_t* cr) {
    for (int row : view_rows) {
        for (int view = 0; view < pimlet_sheets::views; ++view) {
            const Turn turn{view};
            cairo_save(cr);
            cairo_rectangle(cr, view * cell, row * cell, cell, cell);
            // Clips only ever shrink, so without the restore after each cell the next one would
            // draw nothing.
            cairo_clip(cr);
            cairo_translate(cr, view * cell + cell / 2.0, row * cell + cell / 2.0);
            switch (row) {
                case hair_row: hair_cell(cr, turn); break;
                case head_row: head_cell(cr, turn); break;
                case face_row: face_cell(cr, turn); break;
                case torso_row: torso_cell(cr, turn); break;
                case hip_row: hip_cell(cr, turn); break;
                case legs_row: legs_cell(cr, turn); break;
                case arms_rest_row:
                case arms_run_row: arm_cell(cr, row == arms_run_row, turn); break;
                // Rows without a case land here, so a new row needs its own.
                default: foot_cell(cr, row == feet_lifted_row, turn); break;
            }
            cairo_restore(cr);
        }
    }
    scold_arms(cr);
}

}  // namespace art
