/*
 * Paints the playground scene by composing sprites cut from the sheets already drawn.
 * `draw_equipment_preview` looks up every sheet, paints the ground and then runs one function per
 * apparatus with the origin moved to its place. Those functions nest calls to `at`, each a node
 * with its own transform, and `put` paints one sheet region on whatever origin is current. The
 * cairo context's transform is thus the state they all share, and each step saves and restores it.
 * Nothing sorts by depth: what is painted later covers what came before, so the order of calls is
 * part of the picture.
 */
#include "equipment_preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace art {

namespace {

constexpr double pi = std::numbers::pi;
using equipment::Part;
using equipment::Point;
namespace ps = pimlet_sheets;

// Matches by path and takes the first hit. The result points to a canvas that the list refers to
// and is null when the picture is not listed, so callers must test it.
const Canvas* canvas_of(const std::vector<Drawn_sheet>& drawn, const Picture& picture) {
    for (const Drawn_sheet& sheet : drawn)
        if (sheet.picture.path == picture.path) return sheet.canvas;
    return nullptr;
}

// Paints a region of a sheet with its pivot on the current origin, multiplied by a tint as the game's
// modulate does.
void put(cairo_t* cr, const Canvas& sheet, Rect rect, Point pivot, std::optional<Colour> tint = {}) {
    // The clip keeps neighbouring regions of the sheet out, and the negative source offset brings
    // the region's corner to (0, 0). For the swing's rope, region (670, 0) with pivot (20, 14),
    // sheet pixel (690, 14) lands on the origin.
    cairo_save(cr);
    cairo_translate(cr, -pivot.x, -pivot.y);
    cairo_rectangle(cr, 0, 0, rect.w, rect.h);
    cairo_clip(cr);
    if (!tint) {
        cairo_set_source_surface(cr, sheet.surface(), -rect.x, -rect.y);
        cairo_paint(cr);
    } else {
        // The group isolates the multiply, which would otherwise also blend with the scene already
        // painted underneath.
        cairo_push_group(cr);
        cairo_set_source_surface(cr, sheet.surface(), -rect.x, -rect.y);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        set_colour(cr, *tint);
        // Masking with the sheet's own alpha keeps the clear pixels clear; a plain paint would
        // fill the whole region with the tint. A grey of 0.8 under a tint channel of 0.5 becomes
        // 0.4, so white takes the tint exactly.
        cairo_mask_surface(cr, sheet.surface(), -rect.x, -rect.y);
        // Popping also brings back the operator from before the push, so the next paint no longer
        // multiplies.
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

void put(cairo_t* cr, const Canvas& sheet, const Part& part, std::optional<Colour> tint = {}) {
    put(cr, sheet, part.rect, part.pivot, tint);
}

// Runs `draw` with the origin moved (and turned, and mirrored) as a child node's.
template <class Draw>
void at(cairo_t* cr, Point place, double rotation, Draw draw, bool mirrored = false) {
    cairo_save(cr);
    // Cairo applies the latest transform to the points first: the drawing is mirrored, then
    // turned, then moved. The mirroring therefore happens about the child's own vertical axis, and
    // `place` stays in the parent's coordinates.
    cairo_translate(cr, place.x, place.y);
    cairo_rotate(cr, rotation);
    if (mirrored) cairo_scale(cr, -1, 1);
    draw();
    cairo_restore(cr);
}

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

struct Look {
    Colour skin;
    Colour hair;
    Colour shirt;
    Colour pants;
};
constexpr Colour shoes_colour = rgb8(70, 70, 90);

// A rider sitting with its hip on the origin, drawn from the pimlet sheet's cells in one view.
void rider(cairo_t* cr, const Canvas& base, int view, const Look& look) {
    const int c = ps::cell;
    const int x = ps::view_x(view);
    const Point centre{c / 2, c / 2};
    // `column` is an x in pixels while `row` is a row number, multiplied by the cell size here.
    const auto cell = [&](int column, int row, Point place, std::optional<Colour> tint) {
        at(cr, place, 0, [&] { put(cr, base, {column, row * c, c, c}, centre, tint); });
    };
    const Point hip{0, 0};
    const Point torso = hip + ps::joints::torso;
    const Point head = torso + ps::joints::head;
    const int arm = ps::joints::arm_spread[view];
    const int leg = ps::joints::leg_spread[view];
    // The limb at plus the spread comes first, so the one at minus the spread lies on top where
    // they overlap in the narrow side view.
    for (int side : {1, -1}) {
        const Point leg_at = hip + Point{side * leg, ps::joints::leg_y};
        cell(x, ps::legs_rest_row, leg_at, look.pants);
        cell(x, ps::shoes_row, leg_at + ps::joints::foot, shoes_colour);
    }
    // The bare row numbers from here on (12, 11, 4, 7 and 2) are the style 0 strips of the base
    // sheet in `pimlet_sheets::strips`.
    cell(x, 12, hip, look.pants);
    cell(x, 11, torso, look.shirt);
    for (int side : {1, -1}) {
        const Point arm_at = torso + Point{side * arm, ps::joints::arm_y};
        cell(x, ps::arms_rest_row, arm_at, look.shirt);
        cell(x, ps::hands_row, arm_at + ps::joints::hand, look.skin);
    }
    cell(x, 4, head, look.skin);
    // Faces have three columns against five views. Without the limit, view 3 would read the eyes
    // at 300 + 300 = 600, which is already the next expression.
    const int face = std::min(view, ps::faces - 1) * c;
    cell(ps::open_eyes_x + face, 7, head, std::nullopt);
    cell(ps::happy_mouth_x + face, ps::mouth_row, head, std::nullopt);
    cell(x, 2, head + ps::joints::hair, look.hair);
}

// The merry-go-round indexes this with 4 + `held`, so entries 4 and 5 must exist.
const std::array<Look, 6> looks{{
    {rgb8(250, 205, 177), rgb8(139, 69, 19), bright(BLUE), rgb8(0, 102, 147)},
    {rgb8(198, 134, 96), rgb8(40, 30, 30), bright(PINK), rgb8(80, 80, 110)},
    {rgb8(250, 220, 190), rgb8(240, 190, 60), bright(GREEN), rgb8(120, 70, 140)},
    {rgb8(120, 80, 56), rgb8(30, 20, 20), bright(ORANGE), rgb8(40, 90, 160)},
    {rgb8(250, 205, 177), rgb8(200, 80, 30), bright(PURPLE), rgb8(60, 120, 80)},
    {rgb8(230, 180, 140), rgb8(90, 50, 20), bright(CYAN), rgb8(150, 60, 60)},
}};

void swing_preview(cairo_t* cr, const Canvas& sheet, const Canvas& base) {
    namespace s = swing;
    const Colour colour = bright(RED);
    const auto seat = [&](Point bar, double angle, const Look* look, bool decorated) {
        at(cr, bar, 0, [&] {
            put(cr, sheet, s::bar, colour);
            if (decorated) put(cr, sheet, s::christmas);
            // The board and rider are nested in the back rope and turn with it, while the front
            // rope is turned separately by the same angle and painted last, in front of the rider.
            // A negative angle swings to the right: at -0.3 the end of a 240-pixel rope moves
            // about 71 pixels that way.
            at(cr, s::rope_r, angle, [&] {
                put(cr, sheet, s::rope);
                at(cr, s::seat_on_rope, 0, [&] {
                    put(cr, sheet, s::seat);
                    if (look) at(cr, s::saddle, 0, [&] { rider(cr, base, 1, *look); });
                });
            });
            at(cr, s::rope_l, angle, [&] { put(cr, sheet, s::rope); });
        });
    };
    at(cr, s::holder_r, 0, [&] { put(cr, sheet, s::holder, colour); });
    seat(s::bar_r, -0.3, &looks[5], true);
    seat(s::bar_l, 0.2, &looks[0], false);
    at(cr, s::holder_l, 0, [&] { put(cr, sheet, s::holder, colour); });
}

void see_saw_preview(cairo_t* cr, const Canvas& sheet, const Canvas& base, const Canvas& hints) {
    namespace s = see_saw;
    const Colour first = bright(BLUE);
    const Colour second = bright(YELLOW);
    at(cr, s::tire_l, 0, [&] { put(cr, sheet, s::tire); });
    at(cr, s::tire_r, 0, [&] { put(cr, sheet, s::tire); });
    at(cr, s::axle, 0, [&] { put(cr, sheet, s::triangle_back, second); });
    // The negative turn lowers the left end: 270 pixels out, the plank drops by about 270 x sin
    // 0.18 = 48 pixels towards its tyre. Seats, riders and handles are nested here so that they
    // tilt with it.
    at(cr, s::axle, -s::tilt_on_tire, [&] {
        put(cr, sheet, s::bar, first);
        for (bool left : {true, false}) {
            at(
                cr, left ? s::seat_l : s::seat_r, 0,
                [&] {
                    put(cr, sheet, s::seat);
                    at(cr, s::saddle, 0, [&] { rider(cr, base, 2, looks[left ? 1 : 2]); });
                    at(cr, s::holder_on_seat, 0, [&] { put(cr, sheet, s::holder, second); });
                },
                !left);
        }
    });
    at(cr, s::axle, 0, [&] { put(cr, sheet, s::triangle_front, second); });
    at(cr, s::tire_l + Point{0, -330}, 0, [&] { put(cr, hints, equipment::hints::arrow_up); });
}

// `design` indexes the four seat designs unchecked, so it must be 0 to 3. `lean` is the turn in
// radians added at each joint; positive leans right.
void spring_rider_preview(cairo_t* cr, const Canvas& sheet, const Canvas& base, int design, double lean) {
    namespace s = spring_rider;
    put(cr, sheet, s::support);
    // Each spring stands on the one below: the transforms nest.
    cairo_save(cr);
    cairo_translate(cr, s::spring1.x, s::spring1.y);
    for (int i = 0; i < s::springs; ++i) {
        // The turn is never undone inside the loop, so it accumulates: with a lean of 0.05 the
        // fifth spring stands at 0.25 and the seat, turned once more below, at 0.3.
        cairo_rotate(cr, lean);
        put(cr, sheet, s::spring, bright(GREEN));
        cairo_translate(cr, s::spring_step.x, s::spring_step.y);
    }
    // The loop has already stepped past the last spring, but the seat's place counts from that
    // spring's foot, so one step is taken back. The two offsets are equal at present and cancel
    // out.
    cairo_translate(cr, s::seat.x - s::spring_step.x, s::seat.y - s::spring_step.y);
    cairo_rotate(cr, lean);
    put(cr, sheet, s::back(design), s::seat_pivot);
    at(cr, s::saddle, 0, [&] { rider(cr, base, 2, looks[3]); });
    put(cr, sheet, s::front(design), s::seat_pivot);
    cairo_restore(cr);
}

// A pusher standing at a holder's running position, its other arm reaching from the holder's bolt to its
// shoulder.
void pusher_at_holder(cairo_t* cr, const Canvas& sheet, const Canvas& base, const Look& look) {
    namespace m = merry_go_round;
    const int view = 1;
    // The running position is where the feet go, so the hip joint's offset raises it from (60, 70)
    // to (60, 18).
    const Point hip = m::running_position + ps::joints::hip;
    at(cr, hip, 0, [&] { rider(cr, base, view, look); });
    const Point shoulder = hip + ps::joints::torso + Point{ps::joints::arm_spread[view], ps::joints::arm_y};
    const double dx = shoulder.x - m::screw_place.x;
    const double dy = shoulder.y - m::screw_place.y;
    // The arm sprite hangs straight down, 110 pixels from hand to shoulder. Here the shoulder is
    // at (82, -20) and the bolt at (0, -92), a distance of about 109, so the arm is scaled to 0.99
    // along its length only.
    const double reach = std::hypot(dx, dy) / m::arm_marker.y;
    // Turning a downward vector by t sends it towards (-sin t, cos t), hence the negated dx and
    // the swapped arguments.
    at(cr, m::screw_place, std::atan2(-dx, dy), [&] {
        cairo_scale(cr, 1, reach);
        put(cr, sheet, m::arm_front, look.skin);
    });
}

void merry_go_round_preview(cairo_t* cr, const Canvas& sheet, const Canvas& base, const Canvas& hints) {
    namespace m = merry_go_round;
    const Colour first = medium(CYAN);
    const Colour second = medium(ORANGE);
    const double turn = 0.5;
    put(cr, sheet, m::base);
    at(cr, m::tray_top, 0, [&] {
        cairo_save(cr);
        // The squash must be outside the turn: the round tray turns first and is then flattened.
        // The other way round, the ellipse itself would tilt.
        cairo_scale(cr, 1, 0.5);
        at(cr, {0, 0}, turn, [&] {
            put(cr, sheet, m::circle, first);
            put(cr, sheet, m::quarter, second);
            at(cr, {0, 0}, pi, [&] { put(cr, sheet, m::quarter, second); });
        });
        // The holders stand upright at full height, so the squash ends here and only their places
        // on the rim are flattened, by `r / 2` below.
        cairo_restore(cr);
        // Holders back to front, each a quarter turn on.
        std::array<double, 4> angles{};
        for (int i = 0; i < 4; ++i)
            angles[i] = turn + i * pi / 2;
        // A larger sine is further down the screen and so nearer. The order becomes 5.21, 3.64,
        // 0.5, 2.07: two riders, the pusher, then the free holder.
        std::sort(angles.begin(), angles.end(), [](double a, double b) { return std::sin(a) < std::sin(b); });
        // Two riders, a pusher at the holder on the right and one free holder.
        const double pushed = turn;
        int held = 0;
        for (double a : angles) {
            const double r = m::radius - 30;
            const Point rim{static_cast<int>(r * std::cos(a)), static_cast<int>(r / 2 * std::sin(a))};
            const bool left = std::cos(a) < 0;
            // Exact comparison works because the first angle is `turn` plus zero and sorting only
            // moves the values.
            const bool pusher = a == pushed;
            at(
                cr, rim, 0,
                [&] {
                    const Colour tint = held % 2 ? second : first;
                    at(cr, m::holder_center_place, 0, [&] { put(cr, sheet, m::holder_center, tint); });
                    put(cr, sheet, m::holder_out, tint);
                    if (!pusher && held < 2)
                        at(cr, m::saddle, 0, [&] { rider(cr, base, 0, looks[4 + held]); });
                    if (pusher) pusher_at_holder(cr, sheet, base, looks[1]);
                    // The bolt goes over the pusher's hand, as the front version of the arm
                    // expects.
                    at(cr, m::screw_place, 0, [&] { put(cr, sheet, m::screw); });
                },
                left);
            // The pusher does not count, so it uses up neither a rider's look nor a turn of the
            // alternating tint.
            held += !pusher;
        }
    });
    at(cr, {m::radius + 40, -200}, 0, [&] {
        put(cr, hints, equipment::hints::arrow_background);
        // The arrow points right at rotation 0; 2.4 radians turns it down and to the left.
        at(cr, {0, 0}, 2.4, [&] { put(cr, hints, equipment::hints::arrow); });
    });
}

}  // namespace

bool draw_equipment_preview(cairo_t* cr, const std::vector<Drawn_sheet>& drawn, double width, double height) {
    const Canvas* swing_sheet = canvas_of(drawn, swing::picture);
    const Canvas* see_saw_sheet = canvas_of(drawn, see_saw::picture);
    const Canvas* spring_sheet = canvas_of(drawn, spring_rider::picture);
    const Canvas* mgr_sheet = canvas_of(drawn, merry_go_round::picture);
    const Canvas* hints = canvas_of(drawn, equipment::hints::picture);
    const Canvas* base = canvas_of(drawn, ps::pictures[ps::BASE]);
    // Tested before anything is painted, so a false result leaves the target untouched.
    if (!swing_sheet || !see_saw_sheet || !spring_sheet || !mgr_sheet || !hints || !base) return false;
    // Asphalt with a painted line and a patch of grass, the ground the equipment stands on.
    const double ground = height - 170;
    cairo_rectangle(cr, 0, 0, width, height);
    set_colour(cr, rgb8(170, 214, 240));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, ground - 260, width, height - ground + 260);
    set_colour(cr, rgb8(150, 144, 136));
    cairo_fill(cr);
    ellipse(cr, width * 0.3, ground + 40, 420, 120);
    set_colour(cr, rgb8(130, 196, 96));
    cairo_fill(cr);
    cairo_move_to(cr, 0, ground + 120);
    cairo_line_to(cr, width, ground + 120);
    stroke(cr, rgb8(245, 240, 225), 10);
    const Canvas& pimlets = *base;
    // Places follow the width, but the equipment keeps its size in pixels, so a narrow preview
    // makes the pieces overlap. The casts drop fractions because a `Point` holds whole pixels.
    at(cr, {static_cast<int>(width * 0.15), static_cast<int>(ground)}, 0,
       [&] { swing_preview(cr, *swing_sheet, pimlets); });
    at(cr, {static_cast<int>(width * 0.39), static_cast<int>(ground)}, 0,
       [&] { see_saw_preview(cr, *see_saw_sheet, pimlets, *hints); });
    at(cr, {static_cast<int>(width * 0.58), static_cast<int>(ground - 40)}, 0,
       [&] { spring_rider_preview(cr, *spring_sheet, pimlets, 0, -0.04); });
    at(cr, {static_cast<int>(width * 0.66), static_cast<int>(ground + 60)}, 0,
       [&] { spring_rider_preview(cr, *spring_sheet, pimlets, 3, 0.05); });
    at(cr, {static_cast<int>(width * 0.85), static_cast<int>(ground)}, 0,
       [&] { merry_go_round_preview(cr, *mgr_sheet, pimlets, *hints); });
    return true;
}

}  // namespace art
