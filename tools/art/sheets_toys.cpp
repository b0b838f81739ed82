// The toys' sheet: the arms and toys of the five toy bodies, the toys on the floor, the ball and the bubbles.

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "pimlet_draw.h"
#include "sheets.h"

namespace art {

namespace {

using namespace toys;
using pimlet::Turn;
using pimlet_sheets::Offset;

// Fills a sheet of cells with toys and the arms that hold them, each seen from several views.
// draw_toys walks through the views and then the floor toys, and gives nearly every drawing to
// in_cell, which clips to the cell and puts the origin at its centre. The drawers therefore work
// in small local coordinates and may move, turn or scale the context without undoing it. Hands end
// at the per view offsets in the toys tables, and Turn supplies how far a shape faces the front or
// the side. The yoyo's throw differs: its origin is the frame's top left corner.
constexpr double pi = std::numbers::pi;
constexpr Colour ink = outline_colour;
constexpr Colour rope_colour = rgb8(60, 56, 72);

// Draws about the centre of a cell, clipped to it.
void in_cell(cairo_t* cr, Rect r, const std::function<void()>& draw) {
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    cairo_translate(cr, r.x + r.w / 2.0, r.y + r.h / 2.0);
    draw();
    cairo_restore(cr);
}

void fist(cairo_t* cr, Offset at) {
    ellipse(cr, at.x, at.y, 8, 8);
    fill_outlined(cr, tint_white, 3);
}

// An arm from the shoulder (the cell's centre) through its elbow to the hand.
void arm_to(cairo_t* cr, double elbow_x, double elbow_y, Offset hand) {
    pimlet::limb(cr, {0, -8, elbow_x, elbow_y, static_cast<double>(hand.x), static_cast<double>(hand.y)}, 12,
                 tint_white);
    fist(cr, hand);
}

// The limb ends 6 above the hand's offset, and then either a closed fist or an open palm is put
// over its end.
void yoyo_arm(cairo_t* cr, Turn turn, bool spinning) {
    const Offset hand = yoyo_hand[turn.view];
    pimlet::limb(cr, {0, -8, hand.x * 0.5 - 3, 10, static_cast<double>(hand.x), hand.y - 6.0}, 12,
                 tint_white);
    if (!spinning) {
        fist(cr, hand);
        return;
    }
    // The open hand lets the string go: fingers spread downwards.
    ellipse(cr, hand.x, hand.y - 2, 9, 7);
    // The fingers begin at hand.y + 2, inside this palm, which reaches down to hand.y + 5, so they
    // join it.
    fill_outlined(cr, tint_white, 3);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, hand.x + i * 5, hand.y + 2);
        cairo_line_to(cr, hand.x + i * 6, hand.y + 10);
    }
    stroke(cr, ink, 6);
    // The same fingers again, since the first stroke used up the path. White at width 3 over ink
    // at width 6 leaves a rim of 1.5 on each side.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, hand.x + i * 5, hand.y + 2);
        cairo_line_to(cr, hand.x + i * 6, hand.y + 10);
    }
    stroke(cr, tint_white, 3);
}

void wand_arm(cairo_t* cr, Turn turn, bool right) {
    if (right) {
        arm_to(cr, -6 + 4 * turn.side(), 18, wand_hand[turn.view]);
    } else {
        // The free hand has no table and is worked out from the turn: a side() of 0 puts it at x =
        // -14 and a side() of 1 at 16. The cast cuts off fractions towards zero.
        arm_to(cr, 8 - 10 * turn.side(), 12, {static_cast<int>(-14 + 30 * turn.side()), 20});
    }
}

// The wand about the hand that grips it: a stick with a ring at the top, the ring edge on in profile.
void wand(cairo_t* cr, Turn turn) {
    rounded_rect(cr, -4, -22, 8, 36, 4);
    fill_outlined(cr, tint_grey, 3);
    // Narrows the ring as the wand turns, but never below 0.3 of its width, that is 4.2, so that
    // it does not vanish in profile.
    const double rx = 14 * std::max(0.3, std::abs(turn.front()));
    cairo_new_sub_path(cr);
    ellipse(cr, 0, -34, rx, 14);
    // Drops the current point, so no line links the outer and the inner edge of the ring.
    cairo_new_sub_path(cr);
    // At the narrowest rx of 4.2 the difference would be -1.8; the floor of 1 keeps the hole's
    // radius positive.
    ellipse(cr, 0, -34, std::max(rx - 6, 1.0), 8);
    // Makes the inner ellipse a hole even if both run the same way round. The rule stays set in
    // the context, hence the switch back after the fill.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fill_outlined(cr, tint_white, 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // A soap film in the ring, seen from the front.
    if (std::abs(turn.front()) > 0.5) {
        ellipse(cr, 0, -34, rx - 6, 8);
        set_colour(cr, {0.8, 0.95, 1, 0.35});
        cairo_fill(cr);
    }
}

void wand_on_floor(cairo_t* cr) {
    // The shadow is drawn before the turn so that it stays level while the wand lies tilted. The
    // move after the turn runs along the wand's own tilted axes.
    ground_shadow(cr, 0, 22, 36);
    cairo_rotate(cr, -pi / 3);
    cairo_translate(cr, 4, 14);
    wand(cr, {0});
}

// Both arms round a hugged toy, about the torso's centre.
void hug_arms(cairo_t* cr, Turn turn) {
    const double spread = pimlet_sheets::joints::arm_spread[turn.view];
    const double y = pimlet_sheets::joints::arm_y;
    const double s = turn.side();
    // Returns without drawing fists.
    if (turn.view == 4) {
        // From behind only the elbows show, bent forwards.
        for (double side : {-1.0, 1.0})
            pimlet::limb(cr, {side * spread, y, side * (spread + 6), y + 18, side * (spread - 4), y + 26}, 12,
                         tint_white);
        return;
    }
    for (double side : {-1.0, 1.0}) {
        const double shoulder = side * spread;
        // Near full profile both hands lie in front of the body, at x 10 and 18. Otherwise they
        // sit 8 to each side of a middle that moves forwards with the turn; a side() of 0 gives -8
        // and 8.
        const double hand_x = s > 0.9 ? 14 + side * 4 : side * 8 + 10 * s;
        // The elbow bulges 8 outwards when s is 0 and not at all when s is 1.
        pimlet::limb(cr, {shoulder, y, shoulder + side * 8 * (1 - s), y + 20, hand_x, y + 28}, 12,
                     tint_white);
        fist(cr, {static_cast<int>(hand_x), static_cast<int>(y + 28)});
    }
}

// The cuddly toys: a bear, a bunny and a cat, hugged face out; from behind only their backs.
void cuddly_toy(cairo_t* cr, int variant, Turn turn) {
    // Width of the turned body: full from the front, three quarters in pure profile.
    const double squash = 0.75 + 0.25 * std::abs(turn.front());
    const bool face = turn.face_seen();
    const double fx = turn.face_x() * 0.5;
    // Small enough for the bunny's ears to stay in the cell.
    cairo_scale(cr, 0.8, 0.8);
    // Moves the toy down after scaling. The bunny's ear tips at -68 thus land at (-68 + 6) * 0.8,
    // or -49.6, before the outline is added.
    cairo_translate(cr, 0, 6);
    cairo_save(cr);
    // Squeezes ears, body and feet only. The restore below ends it before the face, whose parts
    // keep their shape.
    cairo_scale(cr, squash, 1);
    // Ears behind the head.
    if (variant == 0) {
        for (double x : {-20.0, 20.0})
            ellipse(cr, x, -30, 11, 11);
    } else if (variant == 1) {
        for (double x : {-12.0, 12.0})
            ellipse(cr, x, -46, 8, 22);
    } else {
        for (double side : {-1.0, 1.0})
            polygon(cr, {side * 26, -18, side * 24, -46, side * 6, -32});
    }
    fill_outlined(cr, tint_grey, 3);
    // Body and head.
    ellipse(cr, 0, 22, 24, 22);
    ellipse(cr, 0, -16, 26, 22);
    // Body and head are one path here, so they are treated as one silhouette, which also covers
    // the lower ends of the ears.
    fill_silhouette(cr, tint_white, 3);
    for (double x : {-18.0, 18.0})
        ellipse(cr, x, 38, 10, 8);
    fill_outlined(cr, tint_grey, 3);
    cairo_restore(cr);
    if (!face) {
        // Placed between the feet at the base of the body; nothing of the face follows in this
        // case.
        ellipse(cr, 0, 40, 8, 6);  // a tail
        fill_outlined(cr, tint_grey, 2.5);
        return;
    }
    ellipse(cr, fx, -8, 10, 7);
    set_colour(cr, tint_shade);
    cairo_fill(cr);
    for (double x : {-9.0, 9.0}) {
        // In profile the far eye is hidden, so just the one at positive x is drawn.
        if (turn.view == 2 && x < 0) continue;
        // The squeeze no longer applies to the context here, so the eye's distance from the middle
        // is multiplied by hand.
        ellipse(cr, fx + x * squash, -20, 3.5, 4.5);
        set_colour(cr, ink);
        cairo_fill(cr);
    }
    ellipse(cr, fx, -11, 4, 3);
    set_colour(cr, ink);
    cairo_fill(cr);
    ellipse(cr, 0, 22, 12, 10);
    set_colour(cr, tint_grey);
    cairo_fill(cr);
}

void cuddly_on_floor(cairo_t* cr, int variant) {
    ground_shadow(cr, 0, 40, 30);
    // Multiplies with the toy's own 0.8, so on the floor it is 0.68 of the drawing's size. The
    // shadow comes before this and is not shrunk.
    cairo_scale(cr, 0.85, 0.85);
    cuddly_toy(cr, variant, {0});
}

// Filled by position, with three Colours in a row, so a swap would compile unnoticed.
struct Console_look {
    Colour body;
    Colour screen;
    Colour buttons;
    bool portrait;
};
// One row per console variant. More rows than consoles do not compile, but a missing one does: its
// look is then value-initialised.
constexpr std::array<Console_look, consoles> console_looks{{
    {rgb8(40, 140, 240), rgb8(120, 220, 255), rgb8(255, 80, 60), false},
    {rgb8(196, 196, 204), rgb8(150, 190, 90), rgb8(160, 40, 110), true},
    {rgb8(255, 110, 170), rgb8(255, 240, 150), rgb8(255, 220, 0), false},
}};

// Held in both hands at the chest: its back seen from the front, its screen from behind, its edge in profile.
void console(cairo_t* cr, int variant, Turn turn) {
    const Console_look& look = console_looks[variant];
    const double w = look.portrait ? 32 : 54;
    const double h = look.portrait ? 48 : 30;
    if (turn.view == 2) {
        cairo_save(cr);
        cairo_rotate(cr, -0.35);
        rounded_rect(cr, -6, -h / 2, 12, h, 4);
        fill_outlined(cr, look.body, 3);
        cairo_restore(cr);
        return;
    }
    // Only the straight views from front and behind show the full width; the slanted ones are
    // squeezed to 0.8.
    const double narrow = turn.view == 0 || turn.view == 4 ? 1.0 : 0.8;
    cairo_save(cr);
    cairo_scale(cr, narrow, 1);
    rounded_rect(cr, -w / 2, -h / 2, w, h, 8);
    fill_outlined(cr, look.body, 3);
    if (turn.front() > 0) {
        // The back: a sticker and the battery lid.
        rounded_rect(cr, -w / 2 + 8, -h / 2 + 6, w - 16, h / 3, 4);
        stroke(cr, ink, 2);
        star(cr, 0, h / 4, 6, 3, 5);
        fill_outlined(cr, tint_white, 1.5);
    } else {
        // Landscape puts the screen in the middle, 27 by 20, with a button at 20 to each side.
        // Portrait puts it at the top, 22 wide, from -19 to about 3, and the two buttons below it
        // at y = 12.
        const double sw = look.portrait ? w - 10 : w * 0.5;
        const double sh = look.portrait ? h * 0.45 : h - 10;
        const double sy = look.portrait ? -h / 2 + 5 : -sh / 2;
        rounded_rect(cr, -sw / 2, sy, sw, sh, 3);
        fill_outlined(cr, look.screen, 2);
        const double by = look.portrait ? h / 4 : 0;
        const double bx = look.portrait ? 8 : w / 2 - 7;
        ellipse(cr, bx, by, 3.5, 3.5);
        ellipse(cr, -bx, by, 3.5, 3.5);
        fill_outlined(cr, look.buttons, 1.5);
    }
    cairo_restore(cr);
}

void console_on_floor(cairo_t* cr, int variant) {
    ground_shadow(cr, 0, 16, 34);
    cairo_scale(cr, 1, 0.8);
    // View 4 shows the screen side, so the console lies face up; the vertical scale of 0.8
    // flattens it.
    console(cr, variant, {4});
}

void console_arm(cairo_t* cr, Turn turn, bool back, int frame) {
    // A copy, so the shift for the frame does not reach the table. y grows downwards, so frame 1
    // lifts the hand by 3. The elbow depends on x alone and stays still between frames.
    Offset hand = back ? console_back_hand[turn.view] : console_hand[turn.view];
    hand.y -= frame * 3;  // the thumb presses
    arm_to(cr, hand.x * 0.3 + (back ? 4 : -4), 14, hand);
}

// A skipping rope's grip, upright so that its marker, the bottom end, is where the rope leaves it; seen
// from behind, the grip's back is plain.
void handle(cairo_t* cr, Turn turn) {
    rounded_rect(cr, -7, -20, 14, 36, 7);
    fill_outlined(cr, tint_white, 3);
    if (turn.front() >= 0) {
        for (double y : {-8.0, 2.0}) {
            cairo_move_to(cr, -6, y);
            cairo_line_to(cr, 6, y);
        }
        stroke(cr, tint_shade, 2);
    }
    // The collar takes its height from handle_marker, so it follows if the marker is moved; the
    // grip itself does not.
    rounded_rect(cr, -5, handle_marker.y - 4, 10, 6, 2);
    fill_outlined(cr, tint_grey, 2);
}

void rope_on_floor(cairo_t* cr) {
    ground_shadow(cr, 0, 26, 40);
    // Each coil gets its dark edge and its colour before the next begins, so the upper coils cross
    // over the lower ones. They shrink and shift, from radii 30 by 12 down to 24 by 10.
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, -4 + i * 4, 14 - i * 3, 30 - i * 3, 12 - i);
        stroke(cr, ink, 6);
        ellipse(cr, -4 + i * 4, 14 - i * 3, 30 - i * 3, 12 - i);
        stroke(cr, rope_colour, 3);
    }
    for (double x : {-26.0, 28.0}) {
        cairo_save(cr);
        cairo_translate(cr, x, 2);
        // The two grips lie tilted in opposite ways. Each has its own save and restore, or the
        // second would start from the first one's place and angle.
        cairo_rotate(cr, x < 0 ? -1.2 : 1.0);
        rounded_rect(cr, -7, -18, 14, 32, 7);
        fill_outlined(cr, tint_white, 3);
        cairo_restore(cr);
    }
}

void rope_arm(cairo_t* cr, Turn turn, bool right) {
    const Offset hand = right ? rope_hand[turn.view] : rope_hand_l[turn.view];
    arm_to(cr, hand.x * 0.5, 10, hand);
}

// A yoyo seen from the side, its stripe turned by the frame.
void yoyo_disc(cairo_t* cr, double x, double y, double turn) {
    ellipse(cr, x, y, 18, 18);
    fill_outlined(cr, tint_white, 3);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, -14, 0);
    cairo_line_to(cr, 14, 0);
    stroke(cr, tint_shade, 6);
    cairo_restore(cr);
    // The hub is drawn after the stripe to cover its middle.
    ellipse(cr, x, y, 5, 5);
    fill_outlined(cr, tint_grey, 2);
}

void yoyo_throw(cairo_t* cr, int frame) {
    // How far down the yoyo is in each frame, the same on the way down and up. Frame 0 gives y =
    // 22 + 0.12 * 150 = 40, and frames 3 and 4 both give 148, a short rest at the bottom. Should
    // yoyo_frames grow, the added entries are 0 and put the disc at y = 22.
    constexpr std::array<double, yoyo_frames> depth{0.12, 0.36, 0.62, 0.84, 0.84, 0.62, 0.36, 0.12};
    const double y = 22 + depth[frame] * 150;
    cairo_move_to(cr, yoyo_pivot.x, yoyo_pivot.y);
    cairo_line_to(cr, yoyo_pivot.x, y);
    // The string runs to the disc's centre and is stroked first, so the disc hides its end.
    stroke(cr, ink, 2);
    // The disc turns 45 degrees per frame, so the stripe looks the same again after four frames,
    // and eight frames join up without a jump.
    yoyo_disc(cr, yoyo_pivot.x, y, frame * pi / 4);
}

void yoyo_on_floor(cairo_t* cr) {
    ground_shadow(cr, 0, 22, 24);
    cairo_move_to(cr, 10, 14);
    cairo_curve_to(cr, 34, 6, 40, 30, 20, 30);
    stroke(cr, ink, 2);
    yoyo_disc(cr, 0, 6, 0.4);
}

// Split over three cells so that the patches can be turned while the shadow, the outline and the
// light stay put.
void ball(cairo_t* cr) {
    in_cell(cr, ball_shadow, [cr] {
        ellipse(cr, 0, 0, ball_radius, ball_radius * 0.4);
        set_colour(cr, {0, 0, 0, 0.25});
        cairo_fill(cr);
    });
    // The turning part: a white ball with grey patches, clipped to the disc.
    in_cell(cr, ball_back, [cr] {
        ellipse(cr, 0, 0, ball_radius, ball_radius);
        set_colour(cr, tint_white);
        cairo_fill_preserve(cr);
        // Uses the disc kept by the fill before it, so patches that reach past the edge are cut to
        // the ball's round shape.
        cairo_clip(cr);
        star(cr, 0, 0, 13, 11, 5);
        set_colour(cr, tint_shade);
        cairo_fill(cr);
        for (int i = 0; i < 5; ++i) {
            const double a = -pi / 2 + i * 2 * pi / 5;
            ellipse(cr, 34 * std::cos(a), 34 * std::sin(a), 12, 12);
            set_colour(cr, tint_shade);
            cairo_fill(cr);
            cairo_move_to(cr, 12 * std::cos(a), 12 * std::sin(a));
            cairo_line_to(cr, 26 * std::cos(a), 26 * std::sin(a));
        }
        stroke(cr, tint_grey, 3);
    });
    // What does not turn: the outline and the shine from the top left.
    in_cell(cr, ball_sprite, [cr] {
        ellipse(cr, 0, 0, ball_radius, ball_radius);
        stroke(cr, ink, outline_width);
        // From 189 to 261 degrees, which is the upper left because cairo's angles run clockwise
        // when y points down.
        cairo_arc(cr, 0, 0, ball_radius - 9, pi * 1.05, pi * 1.45);
        stroke(cr, {1, 1, 1, 0.8}, 5);
        // A faint dark patch to the lower right, opposite the shine.
        ellipse(cr, 10, 12, 20, 16);
        set_colour(cr, {0, 0, 0, 0.08});
        cairo_fill(cr);
    });
}

void bubbles(cairo_t* cr) {
    const Colour rim = rgb8(80, 130, 220);
    in_cell(cr, bubble, [&] {
        ellipse(cr, 0, 0, 30, 30);
        // Just 0.3 opaque, so what lies behind the bubble stays visible. The path is kept for the
        // rim.
        set_colour(cr, {0.75, 0.92, 1, 0.3});
        cairo_fill_preserve(cr);
        stroke(cr, rim, 3);
        cairo_arc(cr, 0, 0, 22, pi * 1.1, pi * 1.45);
        stroke(cr, tint_white, 4);
        ellipse(cr, 12, -14, 3, 3);
        set_colour(cr, tint_white);
        cairo_fill(cr);
        // A pink gleam from 18 to 72 degrees, at the lower right, across from the white one.
        cairo_arc(cr, 0, 0, 24, pi * 0.1, pi * 0.4);
        stroke(cr, {1, 0.7, 0.9, 0.7}, 3);
    });
    in_cell(cr, bubble_shadow, [cr] {
        ellipse(cr, 0, 0, 18, 7);
        set_colour(cr, {0, 0, 0, 0.2});
        cairo_fill(cr);
    });
    // The burst: the film tears into arcs, then into droplets flying off.
    in_cell(cr, bubble_burst_0, [&] {
        for (int i = 0; i < 6; ++i) {
            const double a = i * pi / 3;
            // Six arcs start 60 degrees apart and cover about 34 each, which leaves the gaps of a
            // torn film. Each is stroked by itself, so no line joins it to the next.
            cairo_arc(cr, 0, 0, 32, a, a + 0.6);
            stroke(cr, rim, 3);
        }
        star(cr, 0, 0, 20, 8, 6);
        set_colour(cr, {1, 1, 1, 0.9});
        cairo_fill_preserve(cr);
        stroke(cr, rim, 2);
    });
    in_cell(cr, bubble_burst_1, [&] {
        for (int i = 0; i < 8; ++i) {
            const double a = i * pi / 4 + 0.3;
            ellipse(cr, 38 * std::cos(a), 38 * std::sin(a), 4, 4);
            fill_outlined(cr, rgb8(190, 230, 255), 2);
            cairo_move_to(cr, 20 * std::cos(a), 20 * std::sin(a));
            cairo_line_to(cr, 28 * std::cos(a), 28 * std::sin(a));
        }
        stroke(cr, rim, 3);
    });
}

}  // namespace

// Every drawing has its own cell, so the calls do not depend on each other's order.
void draw_toys(cairo_t* cr) {
    for (int view = 0; view < views; ++view) {
        const Turn turn{view};
        in_cell(cr, body_cell(yoyo_arm_spinning_row, view), [&] { yoyo_arm(cr, turn, true); });
        in_cell(cr, body_cell(yoyo_arm_stopped_row, view), [&] { yoyo_arm(cr, turn, false); });
        in_cell(cr, body_cell(wand_arm_r_row, view), [&] { wand_arm(cr, turn, true); });
        in_cell(cr, body_cell(wand_arm_l_row, view), [&] { wand_arm(cr, turn, false); });
        in_cell(cr, body_cell(wand_row, view), [&] { wand(cr, turn); });
        in_cell(cr, body_cell(hug_arms_row, view), [&] { hug_arms(cr, turn); });
        for (int frame = 0; frame < console_frames; ++frame) {
            // The frames take consecutive rows from console_arm_row on, and the back arm does the
            // same from its own first row. A larger console_frames therefore needs free rows
            // behind both.
            in_cell(cr, body_cell(console_arm_row + frame, view),
                    [&] { console_arm(cr, turn, false, frame); });
            in_cell(cr, body_cell(console_back_arm_row + frame, view),
                    [&] { console_arm(cr, turn, true, frame); });
        }
        for (int variant = 0; variant < consoles; ++variant)
            in_cell(cr, console_cell(variant, view), [&] { console(cr, variant, turn); });
        for (int variant = 0; variant < cuddly_toys; ++variant)
            in_cell(cr, cuddly_toy_cell(variant, view), [&] { cuddly_toy(cr, variant, turn); });
        in_cell(cr, body_cell(handle_row, view), [&] { handle(cr, turn); });
        in_cell(cr, body_cell(rope_arm_r_row, view), [&] { rope_arm(cr, turn, true); });
        in_cell(cr, body_cell(rope_arm_l_row, view), [&] { rope_arm(cr, turn, false); });
    }
    in_cell(cr, yoyo_floor, [cr] { yoyo_on_floor(cr); });
    in_cell(cr, wand_floor, [cr] { wand_on_floor(cr); });
    in_cell(cr, rope_floor, [cr] { rope_on_floor(cr); });
    for (int variant = 0; variant < consoles; ++variant)
        in_cell(cr, console_floor(variant), [&] { console_on_floor(cr, variant); });
    for (int variant = 0; variant < cuddly_toys; ++variant)
        in_cell(cr, cuddly_toy_floor(variant), [&] { cuddly_on_floor(cr, variant); });
    // Does by hand what in_cell does, except that the origin goes to the frame's corner.
    // yoyo_pivot and the depths in yoyo_throw are measured from there, so in_cell would shift them
    // by half a frame.
    for (int frame = 0; frame < yoyo_frames; ++frame) {
        const Rect r = yoyo_frame(frame);
        cairo_save(cr);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        cairo_translate(cr, r.x, r.y);
        yoyo_throw(cr, frame);
        cairo_restore(cr);
    }
    ball(cr);
    bubbles(cr);
}

}  // namespace art
