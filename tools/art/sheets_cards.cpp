// The collectible cards: frames, inner areas, marks and the 52 creatures.

#include <cmath>
#include <numbers>

#include "draw.h"
#include "sheets.h"

namespace art {

namespace {

constexpr double pi = std::numbers::pi;
// Size of the card itself, in pixels. The frame helpers take the card's centre and measure
// outwards from it, so the card reaches 190 to either side and 270 up and down.
constexpr double card_w = 380;
constexpr double card_h = 540;
constexpr double card_radius = 28;
constexpr Colour gold = rgb8(0xf2, 0xc1, 0x3a);
constexpr Colour cream = rgb8(0xff, 0xf6, 0xdc);
constexpr Colour back_blue = rgb8(0x3a, 0x4a, 0xa8);
constexpr Colour back_line = rgb8(0x55, 0x68, 0xc8);

// Only sets the path; the caller fills, strokes or clips it. The inset comes off every side, but
// the radius shrinks by half of it: an inset of 12 gives 356 by 516 with a radius of 22.
void card_shape(cairo_t* cr, double cx, double cy, double inset = 0) {
    rounded_rect(cr, cx - card_w / 2 + inset, cy - card_h / 2 + inset, card_w - 2 * inset, card_h - 2 * inset,
                 card_radius - inset / 2);
}

// Has to be painted before the card, which then covers all but the strip that sticks out to the
// right and below.
void card_shadow(cairo_t* cr, double cx, double cy) {
    card_shape(cr, cx + 6, cy + 8);
    set_colour(cr, {0, 0, 0, 0.25});
    cairo_fill(cr);
}

// A card of one colour with a pattern drawn over it between these two, inside its outline.
void begin_pattern(cairo_t* cr, double cx, double cy, Colour fill) {
    card_shadow(cr, cx, cy);
    card_shape(cr, cx, cy);
    set_colour(cr, fill);
    // Keeps the path after filling, so that the same outline can serve as the clip for the
    // pattern.
    cairo_fill_preserve(cr);
    // Paired with the restore in end_pattern(). Without that call the clip would stay on and cut
    // off everything drawn later.
    cairo_save(cr);
    cairo_clip(cr);
}

// Lifts the clip before stroking. Under the clip only the inner half of the outline's width would
// show.
void end_pattern(cairo_t* cr, double cx, double cy) {
    cairo_restore(cr);
    card_shape(cr, cx, cy);
    stroke(cr, outline_colour, outline_width);
}

// The plates under the name and the footer.
void plates(cairo_t* cr, double cx, double cy, Colour fill) {
    rounded_rect(cr, cx - 160, cy + cards::name_y - 28, 320, 56, 18);
    fill_outlined(cr, fill, 3);
    rounded_rect(cr, cx - 170, cy + cards::footer_y - 30, 340, 60, 18);
    fill_outlined(cr, fill, 3);
}

// The parts are painted from back to front: shadow, card, inner line, then the plates, which cover
// the line wherever they meet it.
void standard_frame(cairo_t* cr, double cx, double cy) {
    card_shadow(cr, cx, cy);
    card_shape(cr, cx, cy);
    fill_outlined(cr, tint_white);
    card_shape(cr, cx, cy, 12);
    stroke(cr, tint_shade, 3);
    plates(cr, cx, cy, tint_grey);
}

// Foil: a gold card with rainbow bands across it and sparkles in the corners.
void special_frame(cairo_t* cr, double cx, double cy) {
    begin_pattern(cr, cx, cy, gold);
    // Each band is 60 wide, starts 110 to the right of the one before and leans 200 to the right
    // on its way down. Band 2 starts at cx - 200 on top and ends at cx at the bottom. The bands
    // run past the card's edges and the clip trims them.
    for (int band = 0; band < 8; ++band) {
        const double x = cx - 420 + band * 110;
        polygon(cr, {x, cy - 300, x + 60, cy - 300, x + 260, cy + 300, x + 200, cy + 300});
        Colour colour = light(static_cast<Hue>(band));
        // Partly transparent, so the gold shows through the colours.
        colour.a = 0.55;
        set_colour(cr, colour);
        cairo_fill(cr);
    }
    end_pattern(cr, cx, cy);
    card_shape(cr, cx, cy, 12);
    stroke(cr, tint_white, 4);
    plates(cr, cx, cy, cream);
    // Drawn after end_pattern(), so no clip applies. The centres lie 22 and 18 inside the card's
    // edges, which leaves room for points of length 14.
    for (const auto& [sx, sy] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {-1.0, 1.0}, {1.0, 1.0}}) {
        star(cr, cx + sx * 168, cy + sy * 252, 14, 4, 4);
        fill_outlined(cr, tint_white, 2);
    }
}

// The game's mascot: a purple blob with a smile, on the backs and on every face.
void logo_face(cairo_t* cr, double cx, double cy, double s) {
    // Here s scales the shape, but line widths grow with its square root so that small faces keep
    // readable lines: at 0.64 the face is 0.64 as large and its lines are 0.8 as thick.
    cairo_move_to(cr, cx - 60 * s, cy + 40 * s);
    cairo_curve_to(cr, cx - 80 * s, cy - 70 * s, cx + 80 * s, cy - 70 * s, cx + 60 * s, cy + 40 * s);
    cairo_close_path(cr);
    fill_outlined(cr, bright(PURPLE), outline_width * std::sqrt(s));
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, cx + side * 22 * s, cy - 8 * s, 13 * s, 16 * s);
        fill_outlined(cr, tint_white, 3 * std::sqrt(s));
        ellipse(cr, cx + side * 22 * s, cy - 4 * s, 6 * s, 8 * s);
        set_colour(cr, outline_colour);
        cairo_fill(cr);
    }
    // Cairo's y axis points down, so angles between 0 and pi lie below the centre and the arc
    // curves as a smile.
    cairo_arc(cr, cx, cy + 14 * s, 18 * s, 0.15 * pi, 0.85 * pi);
    stroke(cr, outline_colour, 4 * std::sqrt(s));
}

// The back: a blue card with a pattern of diamonds, the logo's face in a medallion and a plate for the
// card's number.
void back(cairo_t* cr, double cx, double cy) {
    begin_pattern(cr, cx, cy, back_blue);
    // Every step adds two diagonals that lean opposite ways, and where they cross they form the
    // diamonds. They start far outside the card so that the corners are covered too, and one
    // stroke after the loop paints them all.
    for (double d = -600; d <= 600; d += 48) {
        cairo_move_to(cr, cx + d - 300, cy - 300);
        cairo_line_to(cr, cx + d + 300, cy + 300);
        cairo_move_to(cr, cx + d + 300, cy - 300);
        cairo_line_to(cr, cx + d - 300, cy + 300);
    }
    stroke(cr, back_line, 3);
    end_pattern(cr, cx, cy);
    card_shape(cr, cx, cy, 14);
    stroke(cr, gold, 6);
    const double my = cy - 70;
    ellipse(cr, cx, my, 110, 110);
    fill_outlined(cr, cream);
    ellipse(cr, cx, my, 92, 92);
    stroke(cr, gold, 5);
    logo_face(cr, cx, my, 1);
    rounded_rect(cr, cx - 90, cy + cards::back_number_y - 36, 180, 72, 24);
    fill_outlined(cr, cream);
}

// Uses only the corner of the rect and assumes a cell of 100 by 100. The attribute must be 0 to 3:
// the switch has a default, but hues is indexed directly and has four entries.
void attribute_badge(cairo_t* cr, Rect r, int attribute) {
    const double cx = r.x + 50;
    const double cy = r.y + 50;
    static constexpr Hue hues[] = {RED, BLUE, GREEN, CYAN};
    ellipse(cr, cx, cy, 42, 42);
    fill_outlined(cr, light(hues[attribute]));
    switch (attribute) {
        case 0:  // strength: a dumbbell
            rounded_rect(cr, cx - 26, cy - 5, 52, 10, 4);
            fill_outlined(cr, tint_grey, 3);
            for (double side : {-1.0, 1.0}) {
                rounded_rect(cr, cx + side * 24 - 8, cy - 20, 16, 40, 5);
                fill_outlined(cr, medium(RED), 3);
            }
            break;
        case 1:  // toughness: a shield
            cairo_move_to(cr, cx, cy + 30);
            cairo_curve_to(cr, cx - 20, cy + 20, cx - 26, cy + 4, cx - 26, cy - 20);
            cairo_line_to(cr, cx, cy - 28);
            cairo_line_to(cr, cx + 26, cy - 20);
            cairo_curve_to(cr, cx + 26, cy + 4, cx + 20, cy + 20, cx, cy + 30);
            cairo_close_path(cr);
            fill_outlined(cr, medium(BLUE), 3);
            break;
        case 2:  // stamina: a lightning bolt
            polygon(cr, {cx + 6, cy - 32, cx - 18, cy + 4, cx - 2, cy + 4, cx - 8, cy + 32, cx + 18, cy - 6,
                         cx + 2, cy - 6});
            fill_outlined(cr, bright(YELLOW), 3);
            break;
        default:  // precision: a target
            // Largest ring first, since each smaller one is painted over the last. Comparing with
            // 18.0 is exact here because the value comes from the same literal.
            for (double radius : {28.0, 18.0, 8.0}) {
                ellipse(cr, cx, cy, radius, radius);
                fill_outlined(cr, radius == 18.0 ? tint_white : bright(RED), 3);
            }
            break;
    }
}

void logo(cairo_t* cr, Rect r) {
    logo_face(cr, r.x + 50, r.y + 54, 0.64);
}

// ---- The creatures ----

struct Creature {
    int shape;    // blob, pear, bean, ghost, spiky ball
    int feature;  // none, horns, antennae, ears, sprout
    int eyes;     // 1 to 3
    int mouth;    // smile, open, fangs, wavy
    Hue hue;
    // Full width and height of the body in pixels, halved by body_path(). The spiky ball is round
    // and goes by the smaller of the two.
    double w;
    double h;
    bool crowned;
};

// Everything follows from the number, so a card keeps its creature from run to run. Number 7 gives
// shape 49 % 5 = 4, feature 22 % 5 = 2, 1 + 36 % 3 = 1 eye and mouth 8 % 4 = 0: a spiky ball with
// antennae, one eye and a smile.
Creature creature_of(int number) {
    // The product may exceed 32 bits; unsigned arithmetic wraps, so the seed is still well
    // defined.
    Scatter scatter(static_cast<unsigned>(number) * 2654435761u);
    Creature c;
    c.shape = (number * 7) % 5;
    c.feature = (number * 3 + number / 5) % 5;
    c.eyes = 1 + (number * 5 + 1) % 3;
    c.mouth = (number + number / 4) % 4;
    c.hue = static_cast<Hue>((number * 3) % 8);
    // Width is drawn before height. Swapping the two calls, or adding one ahead of them, would
    // change the size of the creatures.
    c.w = scatter.next(170, 230);
    c.h = scatter.next(190, 260);
    c.crowned = number >= 49;
    return c;
}

// Only sets the path. Filling, clipping and stroking use it up, so creature() calls this again
// before each of those steps.
void body_path(cairo_t* cr, const Creature& c, double cx, double cy) {
    const double rx = c.w / 2;
    const double ry = c.h / 2;
    switch (c.shape) {
        case 0: ellipse(cr, cx, cy, rx, ry); break;
        case 1:  // pear: narrow top, wide bottom
            cairo_move_to(cr, cx, cy - ry);
            cairo_curve_to(cr, cx + rx * 0.7, cy - ry, cx + rx * 1.1, cy + ry * 0.2, cx + rx, cy + ry * 0.6);
            cairo_curve_to(cr, cx + rx * 0.9, cy + ry * 1.05, cx - rx * 0.9, cy + ry * 1.05, cx - rx,
                           cy + ry * 0.6);
            cairo_curve_to(cr, cx - rx * 1.1, cy + ry * 0.2, cx - rx * 0.7, cy - ry, cx, cy - ry);
            cairo_close_path(cr);
            break;
        case 2: rounded_rect(cr, cx - rx, cy - ry, c.w, c.h, rx * 0.9); break;
        case 3: {  // ghost: a dome over a wavy hem
            cairo_new_sub_path(cr);
            // From pi to 2 pi the arc runs over the top from left to right, so the hem below has
            // to run from right to left to keep the outline in one piece.
            cairo_arc(cr, cx, cy - ry + rx, rx, pi, 2 * pi);
            cairo_line_to(cr, cx + rx, cy + ry - 16);
            const int waves = 4;
            // Each scallop spans a quarter of the width: for a width of 200 the first goes from cx
            // + 100 to cx + 50. Closing the path afterwards adds the left side.
            for (int i = 0; i < waves; ++i) {
                const double x0 = cx + rx - i * c.w / waves;
                const double x1 = x0 - c.w / waves;
                cairo_curve_to(cr, x0 - 10, cy + ry + 14, x1 + 10, cy + ry + 14, x1, cy + ry - 16);
            }
            cairo_close_path(cr);
            break;
        }
        // For a body of 200 by 240 the spikes reach 122 from the centre and the notches lie at 98.
        default: star(cr, cx, cy, std::min(rx, ry) + 22, std::min(rx, ry) - 2, 14); break;
    }
}

void feature(cairo_t* cr, const Creature& c, double cx, double top) {
    // Steps halfway round the eight hues, wrapping at the end: hue 6 gets accent 2. This keeps the
    // accent different from the body's hue.
    const Colour accent = medium(static_cast<Hue>((c.hue + 4) % 8));
    switch (c.feature) {
        // The shapes begin below the top of the body, and the body is painted after them, so it
        // hides their lower ends.
        case 1:  // horns
            for (double side : {-1.0, 1.0}) {
                polygon(cr, {cx + side * 24, top + 30, cx + side * 62, top - 40, cx + side * 60, top + 36});
                fill_outlined(cr, cream);
            }
            break;
        case 2:  // antennae
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, cx + side * 20, top + 20);
                cairo_curve_to(cr, cx + side * 26, top - 20, cx + side * 50, top - 30, cx + side * 54,
                               top - 52);
                stroke(cr, outline_colour, 5);
                ellipse(cr, cx + side * 54, top - 56, 13, 13);
                fill_outlined(cr, accent, 3);
            }
            break;
        case 3:  // pointed ears
            for (double side : {-1.0, 1.0}) {
                polygon(cr, {cx + side * 18, top + 36, cx + side * 70, top - 30, cx + side * 76, top + 50});
                fill_outlined(cr, bright(c.hue));
                polygon(cr, {cx + side * 40, top + 34, cx + side * 66, top - 6, cx + side * 68, top + 40});
                set_colour(cr, light(PINK));
                cairo_fill(cr);
            }
            break;
        case 4:  // a sprout
            cairo_move_to(cr, cx, top + 20);
            cairo_curve_to(cr, cx - 4, top - 10, cx + 6, top - 24, cx + 2, top - 40);
            stroke(cr, outline_colour, 5);
            for (double side : {-1.0, 1.0}) {
                ellipse(cr, cx + side * 22, top - 44, 22, 10);
                fill_outlined(cr, medium(GREEN), 3);
            }
            break;
        default: break;
    }
}

// Painted as white, pupil, highlight. The pupil sits a little right of and below the centre and
// the highlight up to the left, in proportion to r.
void eye(cairo_t* cr, double x, double y, double r) {
    ellipse(cr, x, y, r, r * 1.15);
    fill_outlined(cr, tint_white, 3);
    ellipse(cr, x + r * 0.15, y + r * 0.2, r * 0.5, r * 0.6);
    set_colour(cr, outline_colour);
    cairo_fill(cr);
    ellipse(cr, x - r * 0.1, y - r * 0.1, r * 0.18, r * 0.18);
    set_colour(cr, tint_white);
    cairo_fill(cr);
}

void face(cairo_t* cr, const Creature& c, double cx, double cy) {
    // The whole face hangs from this height, 12 percent of the body above its centre, with the
    // mouth 52 pixels below. For a height of 200 the eyes are at cy - 24 and the mouth at cy + 28.
    const double ey = cy - c.h * 0.12;
    switch (c.eyes) {
        case 1: eye(cr, cx, ey, 30); break;
        case 2:
            eye(cr, cx - 34, ey, 21);
            eye(cr, cx + 34, ey, 21);
            break;
        default:
            eye(cr, cx - 44, ey + 6, 16);
            eye(cr, cx, ey - 12, 18);
            eye(cr, cx + 44, ey + 6, 16);
            break;
    }
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, cx + side * 58, ey + 36, 14, 9);
        set_colour(cr, {1, 0.45, 0.55, 0.45});
        cairo_fill(cr);
    }
    const double my = ey + 52;
    switch (c.mouth) {
        case 0:
            cairo_arc(cr, cx, my - 14, 24, 0.15 * pi, 0.85 * pi);
            stroke(cr, outline_colour, 5);
            break;
        case 1:
            ellipse(cr, cx, my, 16, 14);
            fill_outlined(cr, rgb8(0x8a, 0x23, 0x3a), 4);
            ellipse(cr, cx, my + 7, 9, 5);
            set_colour(cr, light(PINK));
            cairo_fill(cr);
            break;
        case 2:
            cairo_arc(cr, cx, my - 16, 28, 0.1 * pi, 0.9 * pi);
            stroke(cr, outline_colour, 5);
            for (double side : {-1.0, 1.0}) {
                // Painted after the arc, which passes about 10 below my at this fang's inner
                // corner and about 4 below at its outer one, so both fangs seem to hang from the
                // line.
                polygon(cr, {cx + side * 10, my + 9, cx + side * 20, my + 6, cx + side * 15, my + 20});
                fill_outlined(cr, tint_white, 2);
            }
            break;
        default:
            cairo_move_to(cr, cx - 24, my);
            cairo_curve_to(cr, cx - 12, my - 10, cx - 8, my + 10, cx, my);
            cairo_curve_to(cr, cx + 8, my - 10, cx + 12, my + 10, cx + 24, my);
            stroke(cr, outline_colour, 5);
            break;
    }
}

// The base reaches 6 below the given top, and creature() passes a point 4 below the body's top, so
// the crown overlaps the head instead of floating over it.
void crown(cairo_t* cr, double cx, double top) {
    polygon(cr, {cx - 40, top + 6, cx - 44, top - 36, cx - 20, top - 14, cx, top - 44, cx + 20, top - 14,
                 cx + 44, top - 36, cx + 40, top + 6});
    fill_outlined(cr, gold, 3);
    for (double x : {-22.0, 0.0, 22.0}) {
        ellipse(cr, cx + x, top - 6, 5, 5);
        set_colour(cr, bright(RED));
        cairo_fill(cr);
    }
}

void creature(cairo_t* cr, int number, Rect cell) {
    const Creature c = creature_of(number);
    const double cx = cell.x + cell.w / 2.0;
    // Positions are worked out from the feet up, so creatures of different heights stand on the
    // same line. The body ends 22 above it, which leaves the feet showing.
    const double feet_y = cell.y + cell.h - 40;
    const double cy = feet_y - 22 - c.h / 2;
    const double top = cy - c.h / 2;
    ground_shadow(cr, cx, feet_y, c.w * 0.45);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, cx + side * c.w * 0.24, feet_y - 8, 28, 15);
        fill_outlined(cr, medium(c.hue));
    }
    // Comes before the body on purpose, like the feet, so that the body covers the places where
    // they join.
    feature(cr, c, cx, top);
    body_path(cr, c, cx, cy);
    fill_outlined(cr, bright(c.hue));
    cairo_save(cr);
    body_path(cr, c, cx, cy);
    cairo_clip(cr);
    // The belly reaches 0.72 of the height below the centre while the body ends at 0.5; the clip
    // cuts off the rest along the body's edge.
    ellipse(cr, cx, cy + c.h * 0.42, c.w * 0.36, c.h * 0.3);
    set_colour(cr, light(c.hue));
    cairo_fill(cr);
    body_path(cr, c, cx, cy);
    top_light(cr, top, cy, 0.2);
    cairo_restore(cr);
    // Strokes the outline once more, because the belly and the light have painted over its inner
    // half.
    body_path(cr, c, cx, cy);
    stroke(cr, outline_colour, outline_width);
    face(cr, c, cx, cy);
    if (c.crowned) crown(cr, cx, top + 4);
}

// The back lying flat, seen at the ground's 2:1 slant, turned a little as if dropped, on a gold halo
// that sets it apart from the asphalt.
void floor_card(cairo_t* cr, Rect r) {
    const double cx = r.x + r.w / 2.0;
    const double cy = r.y + r.h / 2.0;
    ellipse(cr, cx, cy, r.w * 0.47, r.h * 0.44);
    set_colour(cr, {1, 0.93, 0.6, 0.8});
    cairo_fill(cr);
    cairo_save(cr);
    // Cairo applies the last of these calls to the points first: the card is shrunk, turned by
    // about 23 degrees, flattened to half its height and then moved into place. Flattening before
    // turning would tilt the ground's slant along with the card.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 0.5);
    cairo_rotate(cr, 0.4);
    cairo_scale(cr, 0.42, 0.42);
    // Drawn about the origin, so the card turns and shrinks around its own centre.
    back(cr, 0, 0);
    cairo_restore(cr);
}

// Positions are fractions of the rect, but sizes are in pixels, so a larger rect spreads the
// sparkles without enlarging them.
void floor_sparkles(cairo_t* cr, Rect r) {
    struct Sparkle {
        double x, y, size;
    };
    static constexpr Sparkle sparkles[] = {
        {0.12, 0.3, 18}, {0.86, 0.22, 22}, {0.9, 0.74, 14}, {0.2, 0.8, 16}, {0.5, 0.08, 12}};
    for (const Sparkle& s : sparkles) {
        star(cr, r.x + s.x * r.w, r.y + s.y * r.h, s.size, s.size * 0.3, 4);
        fill_outlined(cr, cream, 2);
    }
}

}  // namespace

void draw_card_sheet(cairo_t* cr) {
    const double cy = cards::height / 2.0;
    standard_frame(cr, cards::standard_x + cards::width / 2.0, cy);
    special_frame(cr, cards::special_x + cards::width / 2.0, cy);
    back(cr, cards::back_x + cards::width / 2.0, cy);
    for (int attribute = 0; attribute < 4; ++attribute)
        attribute_badge(cr, cards::attribute_icon(attribute), attribute);
    const Rect s = cards::star;
    star(cr, s.x + 50, s.y + 52, 40, 17, 5);
    fill_outlined(cr, gold);
    const Rect b = cards::back_star;
    star(cr, b.x + 50, b.y + 52, 40, 17, 5);
    fill_outlined(cr, cream);
    logo(cr, cards::logo);
    floor_card(cr, cards::floor_card);
    floor_sparkles(cr, cards::floor_sparkles);
}

void draw_card_insides(cairo_t* cr) {
    // Uses the same cells as draw_card_sheet(), so an inner area lines up with its frame. The
    // window's corner is measured from the card's centre, hence cx + w.x.
    for (int x : {cards::standard_x, cards::special_x}) {
        const double cx = x + cards::width / 2.0;
        const double cy = cards::height / 2.0;
        const Rect w = cards::window;
        rounded_rect(cr, cx + w.x, cy + w.y, w.w, w.h, 20);
        set_colour(cr, tint_white);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        if (x == cards::special_x) {
            // Rays from behind the creature.
            for (int ray = 0; ray < 16; ray += 2) {
                // Only even rays are drawn, which gives eight wedges of 22.5 degrees with equal
                // gaps; ray 2 covers 45 to 67.5 degrees. Their length of 400 carries them beyond
                // the window, where the clip ends them.
                const double a0 = ray * pi / 8;
                const double a1 = (ray + 1) * pi / 8;
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + 400 * std::cos(a0), cy + 400 * std::sin(a0));
                cairo_line_to(cr, cx + 400 * std::cos(a1), cy + 400 * std::sin(a1));
                cairo_close_path(cr);
            }
            set_colour(cr, tint_grey);
            cairo_fill(cr);
        } else {
            // A fixed seed puts the dots in the same places on every run.
            Scatter scatter(7);
            for (int dot = 0; dot < 40; ++dot) {
                ellipse(cr, cx + scatter.next(w.x, w.x + w.w), cy + scatter.next(w.y, w.y + w.h), 7, 7);
            }
            set_colour(cr, tint_grey);
            cairo_fill(cr);
        }
        // The clip goes first, so the window's outline keeps its full width.
        cairo_restore(cr);
        rounded_rect(cr, cx + w.x, cy + w.y, w.w, w.h, 20);
        stroke(cr, outline_colour, 3);
    }
}

void draw_wobbloids(cairo_t* cr) {
    // Set once outside the loop: each save inside it takes these settings over, and each restore
    // comes back to them.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int number = 1; number <= cards::columns * 4; ++number) {
        const Rect cell = cards::picture(number);
        cairo_save(cr);
        cairo_rectangle(cr, cell.x, cell.y, cell.w, cell.h);
        // Keeps antennae, spikes and crowns from spilling into the neighbouring cells.
        cairo_clip(cr);
        creature(cr, number, cell);
        cairo_restore(cr);
    }
}

}  // namespace art
