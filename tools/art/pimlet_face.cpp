// Heads, eyes, mouths and ears.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "pimlet_draw.h"

namespace art::pimlet {

namespace {

// Draws the pimlets' heads, eyes, mouths and ears around the origin, and supplies the turn's
// trigonometry that the other body parts share. Features slide right by an amount taken from the
// turn, and views that hide the face leave eyes and mouth undrawn. Eyes are painted first and
// glasses over them, both from the same table of positions, so they line up. Paint order matters
// throughout, since later shapes cover earlier ones.
constexpr Colour ink = outline_colour;
constexpr double pi = std::numbers::pi;

// Where the eyes are in a view: two at the front, the far one narrower when turned, one in profile.
struct Eye_place {
    // Centre of the eye across the head, with 0 at the head's middle.
    double x;
    // Scale applied to horizontal sizes, where 1 is an eye seen straight on.
    double width;
};
// Sets count to the number of usable entries. In profile the second entry is only filler, so
// callers must loop to count and not over the whole array. Views 3 and 4 would get the front pair,
// but eyes() returns before asking for them.
std::array<Eye_place, 2> eye_places(Turn turn, int& count) {
    count = turn.view == 2 ? 1 : 2;
    if (turn.view == 1) return {{{0, 0.75}, {26, 1}}};
    if (turn.view == 2) return {{{27, 0.9}, {0, 0}}};
    return {{{-14, 1}, {14, 1}}};
}
constexpr double eye_y = 2;

// A positive look_up raises the iris and its highlight and a negative one lowers them, while the
// white stays put. The saddest face passes -2, which moves the iris centre from 3 down to 5.
void open_eye(cairo_t* cr, double x, double w, Colour iris, double look_up = 0) {
    ellipse(cr, x, eye_y, 6 * w, 7.5);
    fill_outlined(cr, tint_white, 2.5);
    ellipse(cr, x + 1.5 * w, eye_y + 1 - look_up, 4 * w, 4.5);
    set_colour(cr, iris);
    cairo_fill(cr);
    ellipse(cr, x + 1 * w, eye_y - 1.5 - look_up, 1.5, 1.5);
    set_colour(cr, tint_white);
    cairo_fill(cr);
}

void expression_eye(cairo_t* cr, int expression, double x, double w) {
    // The sheet constants are horizontal offsets; dividing by 300 turns them into the same group
    // numbers that expression counts.
    const int closed = pimlet_sheets::closed_eyes_x / 300;
    const int open = pimlet_sheets::open_eyes_x / 300;
    const int happiest = pimlet_sheets::happiest_eyes_x / 300;
    const int saddest = pimlet_sheets::saddest_eyes_x / 300;
    const int slap = pimlet_sheets::slap_eyes_x / 300;
    if (expression == closed) {
        // The y axis points down, so an arc passing through 0.5 pi sags like a lowered lid, while
        // the happiest eye's arc through 1.5 pi bulges upwards.
        cairo_arc(cr, x, eye_y - 2, 6 * w, 0.15 * pi, 0.85 * pi);
        stroke(cr, ink, 3);
    } else if (expression == open) {
        open_eye(cr, x, w, ink);
    } else if (expression == happiest) {
        cairo_arc(cr, x, eye_y + 3, 6 * w, 1.15 * pi, 1.85 * pi);
        stroke(cr, ink, 3.5);
    } else if (expression == saddest) {
        open_eye(cr, x, w, ink, -2);
        cairo_move_to(cr, x - 7 * w, eye_y - 9);
        cairo_line_to(cr, x + 6 * w, eye_y - 14);
        stroke(cr, ink, 3);
        ellipse(cr, x - 3 * w, eye_y + 10, 2.5, 4);
        fill_outlined(cr, rgb8(120, 200, 255), 1.5);
    } else if (expression == slap) {
        cairo_save(cr);
        // Cuts off the top of the eye to narrow it: the white reaches 7.5 above eye_y, but the
        // clip starts 4 above. The brow lies above that edge, so the clip has to be undone before
        // it is drawn.
        cairo_rectangle(cr, x - 10, eye_y - 4, 20, 14);
        cairo_clip(cr);
        open_eye(cr, x, w, ink);
        cairo_restore(cr);
        cairo_move_to(cr, x - 8 * w, eye_y - 11);
        cairo_line_to(cr, x + 7 * w, eye_y - 4);
        stroke(cr, ink, 3.5);
    } else {
        // Frozen: wide and icy.
        ellipse(cr, x, eye_y, 7 * w, 8.5);
        fill_outlined(cr, rgb8(230, 246, 255), 2.5);
        ellipse(cr, x, eye_y, 2.5 * w, 2.5);
        set_colour(cr, rgb8(60, 150, 220));
        cairo_fill(cr);
        star(cr, x + 5 * w, eye_y - 6, 4, 1.2, 4);
        set_colour(cr, tint_white);
        cairo_fill(cr);
    }
}

// Glasses of the styles past the first, over the eyes.
void glasses(cairo_t* cr, int style, Turn turn) {
    // Filled in by eye_places, then also decides between a bridge and a side arm.
    int count = 0;
    const auto places = eye_places(turn, count);
    for (int i = 0; i < count; ++i) {
        const double x = places[i].x;
        const double w = places[i].width;
        switch (style) {
            case 1: ellipse(cr, x, eye_y, 11 * w, 10); break;
            case 2: rounded_rect(cr, x - 11 * w, eye_y - 8, 22 * w, 16, 3); break;
            case 3:
                rounded_rect(cr, x - 12 * w, eye_y - 7, 24 * w, 14, 6);
                set_colour(cr, rgb8(40, 40, 56));
                // Keeps the path after filling, because the rim stroke below still needs it. The
                // dark lens covers the eye already drawn.
                cairo_fill_preserve(cr);
                break;
            case 4: star(cr, x, eye_y, 14, 7, 5); break;
            case 5: heart(cr, x, eye_y, 22 * w); break;
            // Leaves the whole function, not just the loop, so a style without glasses gets no
            // bridge either.
            default: return;
        }
        const Colour rim = style == 4 ? rgb8(240, 80, 170) : style == 5 ? rgb8(220, 30, 60) : ink;
        stroke(cr, rim, 3.5);
    }
    // The bridge, and the arm towards the ear in profile.
    if (count == 2) {
        // Spans the gap between the lenses: from -4 to 4 at the front, and from 7.5 to 16 in view
        // 1, where the first lens is narrower.
        cairo_move_to(cr, places[0].x + 10 * places[0].width, eye_y - 2);
        cairo_line_to(cr, places[1].x - 10 * places[1].width, eye_y - 2);
    } else {
        cairo_move_to(cr, places[0].x - 11, eye_y - 2);
        cairo_line_to(cr, -8, eye_y - 4);
    }
    stroke(cr, ink, 3);
}

}  // namespace

// Each view is an eighth of a full turn, giving 0, 0.71, 1, 0.71 and 0 for views 0 to 4. Views 1
// and 3 therefore share a value, and only the view number tells them apart.
double Turn::side() const {
    return std::sin(view * pi / 4);
}

// Falls from 1 through 0.71 to 0 in profile, then goes negative as the back comes round.
double Turn::front() const {
    return std::cos(view * pi / 4);
}

// Gives 0, about 14, 20, about 14 and 0 over the five views.
double Turn::face_x() const {
    return side() * 20;
}

// Builds the outline for the style, fills it, shades the far side, then adds the marks of the
// face. Everything up to the silhouette fill goes into one path, so cheeks and nose merge with the
// head under a single outline.
void head(cairo_t* cr, int style, Turn turn) {
    const double s = turn.side();
    switch (style) {
        case 1: ellipse(cr, 0, 0, head_rx - 4, head_ry + 1); break;                                 // oval
        case 3: rounded_rect(cr, -head_rx + 1, -head_ry, 2 * head_rx - 2, 2 * head_ry, 18); break;  // square
        case 4:  // round cheeks
            // The two ellipses together keep the usual height: the upper one tops out at -34 and
            // the cheeks end at 12 + 22 = 34.
            ellipse(cr, 0, -2, head_rx - 2, head_ry - 2);
            ellipse(cr, turn.face_x() * 0.5, 12, head_rx + 1, head_ry - 12);
            break;
        case 5:  // pointed chin
            // Stops cairo from joining the arc to a point left in the path. The arc then crosses
            // the crown from left to right, and the two curves meet at the chin, which moves up to
            // 6 to the right in profile.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -4, head_rx - 2, pi, 2 * pi);
            cairo_curve_to(cr, head_rx - 2, 18, 14 + s * 8, 34, s * 6, 35);
            cairo_curve_to(cr, -14 + s * 8, 34, -head_rx + 2, 18, -head_rx + 2, -4);
            cairo_close_path(cr);
            break;
        // Style 2 is wider and flatter, 40 by 31, and any other style without a case gets the
        // plain 38 by 34.
        default: ellipse(cr, 0, 0, style == 2 ? head_rx + 2 : head_rx, style == 2 ? head_ry - 3 : head_ry);
    }
    if (turn.view == 2) ellipse(cr, head_rx - 2, 8, 7, 6);  // the nose in profile
    fill_silhouette(cr, tint_white);
    // The side turned away is in shade; from behind, the nape.
    if (turn.view != 0) {
        cairo_save(cr);
        // Clips the shade to an oval 2 units inside the plain head, so it stays off the outline.
        ellipse(cr, 0, 0, head_rx - 2, head_ry - 2);
        cairo_clip(cr);
        if (turn.view == 4) {
            ellipse(cr, 0, head_ry - 4, 18, 9);
        } else {
            // Mostly outside the head: in profile it is centred on -42 and reaches to -18, leaving
            // a crescent along the left edge.
            ellipse(cr, -head_rx - 10 + 6 * turn.side(), 4, 24, head_ry + 4);
        }
        set_colour(cr, tint_grey);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (!turn.face_seen()) return;
    const double fx = turn.face_x();
    // Profile is left out because its nose is already part of the silhouette.
    if (turn.view < 2) {
        ellipse(cr, fx * 1.2, 11, 3.5, 3);
        set_colour(cr, tint_shade);
        cairo_fill(cr);
    }
    if (style == 2) {  // freckles
        for (double side : {-1.0, 1.0}) {
            for (int i = 0; i < 3; ++i) {
                // Three dots per cheek, 14, 18 and 22 from the centre, with the middle one 3
                // lower.
                ellipse(cr, fx * 1.2 + side * (14 + i * 4), 12 + (i % 2) * 3, 1.3, 1.3);
            }
        }
        set_colour(cr, rgb8(150, 110, 100));
        cairo_fill(cr);
    }
    if (style == 4) {  // blush
        for (double side : {-1.0, 1.0})
            ellipse(cr, fx * 1.2 + side * 22, 14, 6, 4);
        set_colour(cr, tint_grey);
        cairo_fill(cr);
    }
}

void eyes(cairo_t* cr, int style, int expression, Turn turn) {
    // The no_eyes style skips the glasses too, as nothing after this line runs.
    if (style == pimlet_sheets::special::no_eyes || !turn.face_seen()) return;
    int count = 0;
    const auto places = eye_places(turn, count);
    for (int i = 0; i < count; ++i)
        expression_eye(cr, expression, places[i].x, places[i].width);
    glasses(cr, style, turn);
}

void mouth(cairo_t* cr, int expression, Turn turn) {
    if (!turn.face_seen()) return;
    const double y = 20;
    const double w = 9 * (1 - 0.3 * turn.side());
    // Turned faces put the mouth towards the cheek, but the chin curves in: the widest mouth stays
    // inside the outline.
    const double inner_edge = head_rx * std::sqrt(1 - (y / head_ry) * (y / head_ry)) - outline_width;
    // The w + 2 is the radius of the happiest mouth, the widest one. In profile the wanted
    // position is 28, but the head is only about 30.7 wide at this height, so the limit takes
    // over.
    const double x = std::min(turn.face_x() * 1.4, inner_edge - (w + 2));
    switch (expression) {
        case 0:  // sad
            // Passes through the top of the circle, so the corners hang down; the happy mouth
            // passes through the bottom instead.
            cairo_arc(cr, x, y + 8, w, 1.2 * pi, 1.8 * pi);
            stroke(cr, ink, 3);
            return;
        case 1:  // neutral
            cairo_move_to(cr, x - w * 0.8, y);
            cairo_line_to(cr, x + w * 0.8, y);
            stroke(cr, ink, 3);
            return;
        case 2:  // happy
            cairo_arc(cr, x, y - 5, w, 0.2 * pi, 0.8 * pi);
            stroke(cr, ink, 3);
            return;
        case 3:  // happiest: wide open
            cairo_new_sub_path(cr);
            // The lower half of a circle, closed by a straight line to make a flat upper lip.
            cairo_arc(cr, x, y - 2, w + 2, 0, pi);
            cairo_close_path(cr);
            fill_outlined(cr, rgb8(120, 40, 50), 3);
            ellipse(cr, x, y + 4, w * 0.5, 2.5);
            set_colour(cr, rgb8(240, 120, 130));
            cairo_fill(cr);
            return;
        case 4:  // slap: a shout
            ellipse(cr, x, y + 1, w * 0.6, 5.5);
            fill_outlined(cr, rgb8(120, 40, 50), 3);
            return;
        default:  // frozen: chattering teeth
            rounded_rect(cr, x - w, y - 4, 2 * w, 9, 3);
            fill_outlined(cr, rgb8(235, 245, 255), 2.5);
            cairo_move_to(cr, x - w, y);
            // Five equal steps cross the mouth from x - w to x + w, alternating 1.5 above and
            // below the middle.
            for (int i = 0; i < 5; ++i)
                cairo_line_to(cr, x - w + (i + 1) * 2 * w / 5, i % 2 ? y + 1.5 : y - 1.5);
            stroke(cr, ink, 1.5);
            return;
    }
}

void ear(cairo_t* cr, bool left, Turn turn) {
    // In profile only the near ear shows, at the middle of the head; turned views tuck the far one away.
    if (turn.view == 2 && left) return;
    // The right ear sits at 32 in profile. In view 1 the two ears shift to -8 and 6, and in the
    // remaining views they stay centred in their cells.
    const double x = turn.view == 2 ? 32 : turn.view == 1 ? (left ? -8 : 6) : 0;
    ellipse(cr, x, 0, turn.view % 2 ? 5 : 7, 10);
    fill_outlined(cr, tint_white, 3);
    // The inner fold is half a circle that bulges right on the left ear and left on the right ear.
    cairo_arc(cr, x, 0, 4, left ? -0.5 * pi : 0.5 * pi, left ? 0.5 * pi : 1.5 * pi);
    stroke(cr, tint_shade, 2);
}

}  // namespace art::pimlet
