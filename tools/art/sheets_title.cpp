// The title scene: school, ground, children, swing, teacher, logo, and the holiday variants.

#include <cmath>
#include <numbers>

#include "draw.h"
#include "sheets.h"

namespace art {

namespace {

// Paints the layers of a school playground picture with cairo, in a plain look and in autumn,
// winter and spring looks. The background, ground and children entry points pick colours, hats and
// flags and hand them to scene, ground or children, while the swing, teacher, logo and holiday
// extras draw straight onto the context. scene passes one Scene_style down to sky, tree and
// school, so those three agree on the look. Later shapes cover earlier ones, so the order of calls
// decides what stands in front. Positions are absolute pixels on a 1920 by 1080 backdrop, with y
// growing downwards.
constexpr double pi = std::numbers::pi;
// The school and the trees stand on this y and subtract from it to go up. If title::ground_y
// moves, they move along, but the school's top stays at 300 and its wall stretches or shrinks
// instead.
constexpr double horizon = title::ground_y;

// FALL gives bare branches only together with night; by day it gets the same full crown as summer.
// WINTER also puts snow on the school roof.
enum class Season { SPRING, SUMMER, FALL, WINTER };

// Filled by position in the background functions. The four Colours come in a row, so two that are
// swapped still compile and just paint the wrong parts.
struct Scene_style {
    Colour sky;
    Colour grass;
    // Read for the leafy crown alone; the winter fir and the bare branches use fixed colours.
    Colour foliage;
    Colour windows;
    Season season;
    // Swaps sun and clouds for moon and stars, lowers the strength given to top_light on the sky
    // and, with FALL, strips the trees.
    bool night;
};

constexpr Colour brick = rgb8(178, 84, 62);
constexpr Colour brick_joint = rgb8(140, 62, 48);
constexpr Colour roof = rgb8(96, 82, 110);
// Shared by the fir caps, the roof, the flakes, the snowman and the winter ground, so that they
// match.
constexpr Colour snow = rgb8(250, 252, 255);
constexpr Colour snow_shadow = rgb8(196, 214, 240);
constexpr Colour trunk = rgb8(128, 84, 52);

void sky(cairo_t* cr, const Scene_style& style) {
    cairo_rectangle(cr, 0, 0, 1920, 1080);
    set_colour(cr, style.sky);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, 1920, horizon);
    top_light(cr, 0, horizon, style.night ? 0.08 : 0.3);
    // The grass starts 60 above the horizon and covers the lower part of the sky colour. Its
    // height adds the 60 back, so it still ends at 1080.
    cairo_rectangle(cr, 0, horizon - 60, 1920, 1080 - horizon + 60);
    set_colour(cr, style.grass);
    cairo_fill(cr);
}

void cloud(cairo_t* cr, double x, double y, double s) {
    // The three puffs gather in one path and are filled once, so the cloud is a single shape
    // without inner edges.
    ellipse(cr, x, y, 70 * s, 36 * s);
    ellipse(cr, x - 60 * s, y + 12 * s, 46 * s, 28 * s);
    ellipse(cr, x + 62 * s, y + 10 * s, 50 * s, 30 * s);
    set_colour(cr, tint_white);
    cairo_fill(cr);
}

// x and base give the foot of the trunk and s scales about that point, so trees of different sizes
// share one ground line. The trunk comes first and each season's top is painted over it; winter
// and autumn night return before the leafy crown.
void tree(cairo_t* cr, double x, double base, double s, const Scene_style& style) {
    rounded_rect(cr, x - 16 * s, base - 150 * s, 32 * s, 150 * s, 8 * s);
    fill_outlined(cr, trunk);
    if (style.season == Season::WINTER) {
        polygon(cr, {x - 90 * s, base - 110 * s, x, base - 330 * s, x + 90 * s, base - 110 * s});
        fill_outlined(cr, rgb8(46, 120, 84));
        // The cap shares the fir's tip. At 100 * s below it the fir reaches about 41 * s to each
        // side, so the cap's 50 * s hangs over a little.
        polygon(cr, {x - 50 * s, base - 230 * s, x, base - 330 * s, x + 50 * s, base - 230 * s});
        fill_outlined(cr, snow);
        return;
    }
    if (style.season == Season::FALL && style.night) {
        // Mirrors one kinked branch to both sides. With x = 200 and s = 1.3 the tips end at 83 and
        // 317.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, x, base - 140 * s);
            cairo_line_to(cr, x + side * 60 * s, base - 230 * s);
            cairo_line_to(cr, x + side * 90 * s, base - 250 * s);
        }
        stroke(cr, outline_colour, 12 * s);
        return;
    }
    ellipse(cr, x - 50 * s, base - 190 * s, 70 * s, 60 * s);
    ellipse(cr, x + 50 * s, base - 190 * s, 70 * s, 60 * s);
    ellipse(cr, x, base - 250 * s, 80 * s, 70 * s);
    // The three ellipses are one path here, so the crown gets its colour and outline as a whole
    // and not leaf ball by leaf ball.
    fill_silhouette(cr, style.foliage);
    if (style.season == Season::SPRING) {
        Scatter blossoms(7);
        for (int i = 0; i < 9; ++i) {
            // Blossom centres stay within 90 to each side and 160 to 290 above the foot, inside
            // the crown's bounds of 120 to each side and 130 to 320 above.
            ellipse(cr, x + blossoms.next(-90, 90) * s, base + blossoms.next(-290, -160) * s, 9 * s, 9 * s);
            set_colour(cr, light(PINK));
            cairo_fill(cr);
        }
    }
}

// The brick school with its door, its windows and its bell.
void school(cairo_t* cr, const Scene_style& style) {
    // The wall's edges are repeated as plain numbers in scene, where the fences stop at 560 and
    // start again at 1360. Change them together.
    const double left = 560;
    const double right = 1360;
    const double top = 300;
    cairo_rectangle(cr, left, top, right - left, horizon - top);
    set_colour(cr, brick);
    // Keeps the wall's rectangle as the path, because the clip two lines on is made from it.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // Cuts the joint strokes off at the wall's edge, where half their width would otherwise stick
    // out.
    cairo_clip_preserve(cr);
    for (double y = top + 30; y < horizon; y += 30) {
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, right, y);
        // Shifts every other course by half a brick. At y = 330 the quotient is 1 and the uprights
        // start at 600; at y = 360 it is 2, the remainder is 0 and they start at 560.
        const double offset = std::fmod((y - top) / 30, 2.0) * 40;
        for (double x = left + offset; x < right; x += 80) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 30);
        }
    }
    stroke(cr, brick_joint, 3);
    cairo_rectangle(cr, left, top, right - left, horizon - top);
    top_light(cr, top, horizon, 0.15);
    // Lifts the clip; without this the roof and the tower, which lie outside the wall, would not
    // show.
    cairo_restore(cr);
    stroke(cr, outline_colour, outline_width);
    // Roof, with the bell tower in its middle.
    polygon(cr, {left - 40, top + 4, right + 40, top + 4, right - 60, top - 110, left + 60, top - 110});
    fill_outlined(cr, roof);
    if (style.season == Season::WINTER) {
        // The snow starts 14 above the roof's lower edge, so a strip of the roof colour stays
        // visible as eaves.
        polygon(cr, {left - 30, top - 10, right + 30, top - 10, right - 60, top - 110, left + 60, top - 110});
        fill_outlined(cr, snow);
    }
    const double cx = (left + right) / 2;
    // The tower ends at top - 100, 10 below the roof's upper edge, so no sky shows between them.
    // It must come after the roof and its snow to stand in front.
    cairo_rectangle(cr, cx - 60, top - 230, 120, 130);
    fill_outlined(cr, brick);
    polygon(cr, {cx - 80, top - 226, cx + 80, top - 226, cx, top - 300});
    fill_outlined(cr, roof);
    cairo_move_to(cr, cx - 40, top - 120);
    // With y pointing down, the angles from pi to 2 * pi run over the top, which makes a round
    // arch. cairo joins the current point to the arc's start, so the left side needs no line of
    // its own.
    cairo_arc(cr, cx, top - 160, 40, pi, 2 * pi);
    cairo_line_to(cr, cx + 40, top - 120);
    fill_outlined(cr, rgb8(60, 52, 70));
    polygon(cr, {cx - 26, top - 128, cx + 26, top - 128, cx + 18, top - 170, cx - 18, top - 170});
    fill_outlined(cr, bright(YELLOW));
    // Windows in two rows, then the door.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 6; ++col) {
            const double wx = left + 50 + col * 125;
            // Leaves out the two lower windows at x 860 and 985, because the door covers 880 to
            // 1040. Ten windows remain.
            if (row == 1 && (col == 2 || col == 3)) continue;
            rounded_rect(cr, wx, top + 40 + row * 170, 90, 110, 8);
            fill_outlined(cr, style.windows);
            cairo_move_to(cr, wx + 45, top + 40 + row * 170);
            cairo_line_to(cr, wx + 45, top + 150 + row * 170);
            cairo_move_to(cr, wx, top + 95 + row * 170);
            cairo_line_to(cr, wx + 90, top + 95 + row * 170);
            stroke(cr, outline_colour, 3);
        }
    }
    cairo_move_to(cr, cx - 80, horizon);
    cairo_line_to(cr, cx - 80, horizon - 170);
    cairo_arc(cr, cx, horizon - 170, 80, pi, 2 * pi);
    cairo_line_to(cr, cx + 80, horizon);
    cairo_close_path(cr);
    fill_outlined(cr, bright(BLUE));
    // The line between the door's wings starts at the crown of the arch: 170 of straight side plus
    // the radius of 80 makes 250.
    cairo_move_to(cr, cx, horizon - 250);
    cairo_line_to(cr, cx, horizon);
    stroke(cr, outline_colour, outline_width);
    ellipse(cr, cx - 22, horizon - 110, 7, 7);
    ellipse(cr, cx + 22, horizon - 110, 7, 7);
    fill_outlined(cr, bright(YELLOW), 2);
}

void fence(cairo_t* cr, double from, double to) {
    // Pickets are 28 wide with gaps of 16. Only the left edge is tested against the end, so a
    // picket may run past it; from 0 to 560 the last starts at 528 and ends at 556.
    for (double x = from; x < to; x += 44) {
        polygon(cr, {x, horizon + 10, x, horizon - 70, x + 14, horizon - 86, x + 28, horizon - 70, x + 28,
                     horizon + 10});
        fill_outlined(cr, tint_grey, 3);
    }
}

// Works from back to front: sky, lights in the sky, fences, trees, school. Stars may fall anywhere
// across the width down to y = 500, and those behind the trees or the school are simply painted
// over.
void scene(cairo_t* cr, const Scene_style& style) {
    sky(cr, style);
    if (style.night) {
        Scatter stars(11);
        for (int i = 0; i < 60; ++i) {
            star(cr, stars.next(0, 1920), stars.next(0, 500), 6, 2.5, 4);
            set_colour(cr, light(YELLOW));
            cairo_fill(cr);
        }
        ellipse(cr, 1620, 170, 90, 90);
        fill_outlined(cr, rgb8(250, 240, 200));
    } else {
        ellipse(cr, 1700, 150, 80, 80);
        fill_outlined(cr, bright(YELLOW));
        cloud(cr, 300, 160, 1.2);
        cloud(cr, 1150, 110, 0.9);
    }
    fence(cr, 0, 560);
    fence(cr, 1360, 1920);
    tree(cr, 200, horizon, 1.3, style);
    tree(cr, 1560, horizon, 1.1, style);
    // Drawn after its smaller neighbour, whose crown reaches x = 1692 while this one begins at
    // 1632, so the larger tree stands in front.
    tree(cr, 1800, horizon, 1.4, style);
    school(cr, style);
}

// Asphalt with painted lines and grass patches at its edges.
void ground(cairo_t* cr, Colour surface, Colour patch, Colour paint, bool flowers) {
    // This sheet has its own origin: y = 0 is the upper edge of the ground, not of the backdrop.
    const double h = title::ground.height;
    cairo_rectangle(cr, 0, 0, 1920, h);
    set_colour(cr, surface);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 1920, 0);
    // The stroke is centred on y = 0, so only its lower half, one outline_width, lies on the
    // ground. That is why the width is doubled.
    stroke(cr, outline_colour, outline_width * 2);
    // Hopscotch and a court line.
    for (int i = 0; i < 5; ++i)
        cairo_rectangle(cr, 700 + i * 90, 150, 90, 90);
    // The five squares end at x = 1150; the circle stands clear of them from 1205 to 1285, centred
    // on their middle line, and is painted in the same stroke.
    ellipse(cr, 1200 + 45, 195, 40, 40);
    stroke(cr, paint, 8);
    cairo_move_to(cr, 0, 90);
    cairo_curve_to(cr, 300, 60, 500, 120, 620, 300);
    stroke(cr, paint, 8);
    Scatter patches(3);
    for (double px : {120.0, 1600.0, 1850.0, 420.0}) {
        const double py = patches.next(140, 300);
        ellipse(cr, px, py, patches.next(90, 160), patches.next(30, 50));
        fill_outlined(cr, patch);
        // Each flowered patch makes ten more draws from patches, so from the second patch on,
        // places and sizes come from later draws than on a plain ground.
        if (!flowers) continue;
        for (int k = 0; k < 5; ++k) {
            ellipse(cr, px + patches.next(-80, 80), py + patches.next(-20, 20), 8, 8);
            fill_outlined(cr, light(static_cast<Hue>(k % 8)), 2);
        }
    }
}

// Five children in a row, their looks varied by hue.
void children(cairo_t* cr, std::array<Hat, 5> hats, bool scarves) {
    // shirts, hair, skin and hats are read with the same index, so each position describes one
    // child.
    constexpr std::array<Hue, 5> shirts{RED, GREEN, YELLOW, PURPLE, CYAN};
    constexpr std::array<Colour, 5> hair{rgb8(80, 45, 22), rgb8(255, 198, 0), rgb8(25, 25, 25),
                                         rgb8(210, 105, 30), rgb8(139, 69, 19)};
    constexpr std::array<Colour, 5> skin{rgb8(255, 235, 216), rgb8(230, 185, 139), rgb8(165, 101, 53),
                                         rgb8(250, 205, 177), rgb8(205, 155, 120)};
    for (int i = 0; i < 5; ++i) {
        Figure look;
        look.shirt = bright(shirts[i]);
        look.hair = hair[i];
        look.skin = skin[i];
        // Steps of 3 modulo 8 do not repeat within five children: the hue numbers are 5, 0, 3, 6
        // and 1.
        look.pants = medium(static_cast<Hue>((i * 3 + 5) % 8));
        look.hat = hats[i];
        // The first, third and fifth child raise their arms; the two between them stand 30 higher
        // on the sheet.
        look.arms_up = i % 2 == 0;
        look.scarf = scarves;
        figure(cr, 520 + i * 200, 1000 - (i % 2) * 30, 300, look);
    }
}

// y is about the foot of the pumpkin. The shadow goes first so that the body covers its middle.
void pumpkin(cairo_t* cr, double x, double y, double s) {
    ground_shadow(cr, x, y, 70 * s);
    ellipse(cr, x, y - 50 * s, 75 * s, 55 * s);
    fill_outlined(cr, bright(ORANGE));
    polygon(cr, {x - 40 * s, y - 60 * s, x - 15 * s, y - 60 * s, x - 28 * s, y - 80 * s});
    polygon(cr, {x + 15 * s, y - 60 * s, x + 40 * s, y - 60 * s, x + 28 * s, y - 80 * s});
    polygon(cr, {x - 40 * s, y - 35 * s, x + 40 * s, y - 35 * s, x, y - 15 * s});
    // Both eyes and the mouth are still one path, so this single fill lights them all.
    set_colour(cr, bright(YELLOW));
    cairo_fill(cr);
    // The stem's lower end lies 5 * s inside the body, which leaves no gap.
    rounded_rect(cr, x - 8 * s, y - 122 * s, 16 * s, 22 * s, 4 * s);
    fill_outlined(cr, medium(GREEN));
}

void bat(cairo_t* cr, double x, double y, double s) {
    // Runs from the middle over the left wing to its tip, back below the body, and then mirrors
    // this on the right to end where it began, so the path is closed without a further line.
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x - 30 * s, y - 30 * s, x - 60 * s, y - 10 * s, x - 80 * s, y - 20 * s);
    cairo_curve_to(cr, x - 70 * s, y + 10 * s, x - 40 * s, y + 10 * s, x, y + 20 * s);
    cairo_curve_to(cr, x + 40 * s, y + 10 * s, x + 70 * s, y + 10 * s, x + 80 * s, y - 20 * s);
    cairo_curve_to(cr, x + 60 * s, y - 10 * s, x + 30 * s, y - 30 * s, x, y);
    set_colour(cr, outline_colour);
    cairo_fill(cr);
}

// y is the lowest point of the egg, since the centre lies one vertical radius above it.
void egg(cairo_t* cr, double x, double y, double s, Hue hue) {
    ground_shadow(cr, x, y, 36 * s);
    ellipse(cr, x, y - 42 * s, 32 * s, 42 * s);
    fill_outlined(cr, light(hue));
    cairo_save(cr);
    // The ellipse is laid down again for the clip, so keep its numbers equal to the ones above;
    // otherwise the band would stop short of the shell or cross it.
    ellipse(cr, x, y - 42 * s, 32 * s, 42 * s);
    cairo_clip(cr);
    // The zigzag starts and ends 40 * s from the middle, beyond the shell's 32 * s, so the clip
    // trims both ends to the egg's curve.
    cairo_move_to(cr, x - 40 * s, y - 40 * s);
    for (int i = 0; i < 8; ++i)
        cairo_line_to(cr, x - 30 * s + i * 10 * s, y - (i % 2 ? 52 : 40) * s);
    stroke(cr, bright(hue), 6 * s);
    cairo_restore(cr);
}

}  // namespace

void draw_title_background(cairo_t* cr) {
    scene(cr, {rgb8(140, 200, 245), rgb8(120, 190, 90), medium(GREEN), light(CYAN), Season::SUMMER, false});
}

void draw_title_background_halloween(cairo_t* cr) {
    scene(cr, {rgb8(70, 44, 96), rgb8(96, 92, 60), bright(ORANGE), bright(ORANGE), Season::FALL, true});
}

void draw_title_background_christmas(cairo_t* cr) {
    scene(cr, {rgb8(36, 52, 104), snow_shadow, rgb8(46, 120, 84), bright(YELLOW), Season::WINTER, true});
    Scatter flakes(5);
    for (int i = 0; i < 180; ++i) {
        // The flakes come after the whole scene and so fall in front of the school and trees too.
        // They stop at the horizon.
        ellipse(cr, flakes.next(0, 1920), flakes.next(0, horizon), 5, 5);
        set_colour(cr, snow);
        cairo_fill(cr);
    }
}

void draw_title_background_easter(cairo_t* cr) {
    scene(cr, {rgb8(190, 228, 250), rgb8(140, 220, 110), light(GREEN), light(YELLOW), Season::SPRING, false});
}

void draw_title_ground(cairo_t* cr) {
    ground(cr, rgb8(138, 132, 126), rgb8(120, 190, 90), tint_white, false);
}

void draw_title_ground_christmas(cairo_t* cr) {
    ground(cr, snow, snow_shadow, rgb8(150, 180, 225), false);
}

void draw_title_ground_easter(cairo_t* cr) {
    ground(cr, rgb8(150, 144, 136), rgb8(140, 220, 110), tint_white, true);
}

void draw_title_pimlets(cairo_t* cr) {
    children(cr, {Hat::NONE, Hat::CAP, Hat::NONE, Hat::NONE, Hat::CAP}, false);
}

void draw_title_pimlets_halloween(cairo_t* cr) {
    children(cr, {Hat::WITCH, Hat::PUMPKIN, Hat::WITCH, Hat::PUMPKIN, Hat::WITCH}, false);
}

void draw_title_pimlets_christmas(cairo_t* cr) {
    children(cr, {Hat::SANTA, Hat::SANTA, Hat::SANTA, Hat::SANTA, Hat::SANTA}, true);
}

void draw_title_pimlets_easter(cairo_t* cr) {
    children(cr, {Hat::BUNNY_EARS, Hat::NONE, Hat::BUNNY_EARS, Hat::BUNNY_EARS, Hat::NONE}, false);
}

void draw_title_swing(cairo_t* cr) {
    ground_shadow(cr, 300, 610, 260);
    for (double side : {-1.0, 1.0}) {
        // Each leg widens from 20 at the top to 40 at the foot; side mirrors it about x = 300.
        polygon(cr,
                {300 + side * 230, 620, 300 + side * 200, 60, 300 + side * 180, 60, 300 + side * 190, 620});
        fill_outlined(cr, bright(RED));
    }
    // Covers the tops of the legs, which reach up to y = 60 inside the beam.
    rounded_rect(cr, 70, 40, 460, 36, 14);
    fill_outlined(cr, bright(RED));
    for (double x : {220.0, 380.0}) {
        cairo_move_to(cr, x, 76);
        cairo_line_to(cr, x, 460);
    }
    stroke(cr, outline_colour, 6);
    // The seat begins at y = 452 and the ropes end at 460, so it has to be drawn after them to
    // hide their ends.
    rounded_rect(cr, 200, 452, 200, 28, 10);
    fill_outlined(cr, bright(YELLOW));
}

void draw_title_teacher(cairo_t* cr) {
    const double x = 150;
    const double feet = 540;
    ground_shadow(cr, x, feet, 90);
    // A long coat in the teacher's one colour, then the head of a grown-up.
    polygon(cr, {x - 70, feet - 70, x - 50, feet - 360, x + 50, feet - 360, x + 70, feet - 70});
    fill_outlined(cr, bright(PURPLE));
    for (double side : {-1.0, 1.0}) {
        // The legs start 10 above the coat's hem and are drawn over it, so they join without a
        // gap.
        rounded_rect(cr, x + side * 30 - 14, feet - 80, 28, 70, 8);
        fill_outlined(cr, rgb8(70, 70, 90));
        cairo_move_to(cr, x + side * 56, feet - 340);
        cairo_line_to(cr, x + side * 80, feet - 180);
        set_colour(cr, outline_colour);
        cairo_set_line_width(cr, 34);
        // Keeps the arm's path for a second, narrower stroke: 34 dark below 26 purple leaves a rim
        // of 4 on each side.
        cairo_stroke_preserve(cr);
        set_colour(cr, bright(PURPLE));
        cairo_set_line_width(cr, 26);
        cairo_stroke(cr);
    }
    const double head_y = feet - 420;
    // The hair goes below the face, larger and 14 higher, so just a rim of it shows. The bun is
    // added after the face.
    ellipse(cr, x, head_y - 14, 62, 56);
    fill_outlined(cr, rgb8(80, 45, 22));
    ellipse(cr, x, head_y, 50, 56);
    fill_outlined(cr, rgb8(250, 205, 177));
    ellipse(cr, x, head_y - 70, 34, 26);
    fill_outlined(cr, rgb8(80, 45, 22));
    for (double side : {-1.0, 1.0}) {
        // Stroked and not filled, so the face shows through the glasses. Their inner edges lie 12
        // from the middle, exactly where the bridge begins and ends.
        ellipse(cr, x + side * 26, head_y, 14, 12);
        stroke(cr, outline_colour, 4);
    }
    cairo_move_to(cr, x - 12, head_y);
    cairo_line_to(cr, x + 12, head_y);
    cairo_move_to(cr, x - 18, head_y + 30);
    cairo_line_to(cr, x + 18, head_y + 30);
    stroke(cr, outline_colour, 4);
}

void draw_title_logo(cairo_t* cr) {
    constexpr std::string_view name = "QUIMPA";
    constexpr std::array<Hue, 6> hues{RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE};
    // hues is indexed by letter, so it needs at least as many entries as name has letters.
    for (std::size_t i = 0; i < name.size(); ++i) {
        cairo_save(cr);
        // Moving before turning lets each letter tilt about its own place; the save and restore
        // keep moves and tilts from adding up.
        cairo_translate(cr, 150 + i * 180.0, 260);
        cairo_rotate(cr, (i % 2 == 0 ? -1 : 1) * 0.08);
        outlined_text(cr, name.substr(i, 1), 0, 0, 230, bright(hues[i]), 8);
        cairo_restore(cr);
    }
}

void draw_title_halloween(cairo_t* cr) {
    pumpkin(cr, 160, 1040, 1.2);
    pumpkin(cr, 1780, 1050, 1.4);
    pumpkin(cr, 1620, 1060, 0.9);
    bat(cr, 420, 420, 1.0);
    bat(cr, 1450, 360, 0.8);
    bat(cr, 1700, 480, 0.6);
    cairo_move_to(cr, 0, 0);
    // Six threads in steps of 18 degrees fill the top left corner: i = 0 runs along the top edge
    // and i = 5 down the left edge.
    for (int i = 0; i <= 5; ++i) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 260 * std::cos(i * pi / 10), 260 * std::sin(i * pi / 10));
    }
    for (double r : {80.0, 150.0, 220.0})
        cairo_arc(cr, 0, 0, r, 0, pi / 2);
    stroke(cr, tint_white, 3);
}

void draw_title_christmas(cairo_t* cr) {
    // A garland of lights across the top.
    cairo_move_to(cr, 0, 40);
    // Each curve starts where the last one ended, and eight of 240 span the full 1920.
    for (int i = 0; i < 8; ++i)
        cairo_curve_to(cr, i * 240 + 80, 120, i * 240 + 160, 120, (i + 1) * 240, 40);
    stroke(cr, rgb8(46, 120, 84), 10);
    for (int i = 0; i < 24; ++i) {
        const double x = 40 + i * 80;
        // Place within a swag from 0 to 1. Each swag holds three bulbs, at 1/6, 1/2 and 5/6, and
        // the parabola below puts the outer two near y = 94 and the middle one at 128.
        const double t = std::fmod(x, 240) / 240;
        ellipse(cr, x, 40 + 80 * 4 * t * (1 - t) * 0.95 + 12, 10, 14);
        // Steps of 3 modulo 8 go through eight different hues before one returns.
        fill_outlined(cr, bright(static_cast<Hue>((i * 3) % 8)), 3);
    }
    // A snowman in the corner.
    ground_shadow(cr, 1750, 1050, 110);
    ellipse(cr, 1750, 970, 100, 90);
    fill_outlined(cr, snow);
    ellipse(cr, 1750, 830, 70, 65);
    fill_outlined(cr, snow);
    polygon(cr, {1750, 838, 1810, 850, 1750, 856});
    fill_outlined(cr, bright(ORANGE), 3);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, 1750 + side * 22, 815, 7, 7);
        set_colour(cr, outline_colour);
        cairo_fill(cr);
    }
    // The scarf comes last, over the seam where the head, down to 895, overlaps the body, which
    // starts at 880.
    rounded_rect(cr, 1690, 880, 120, 24, 12);
    fill_outlined(cr, bright(RED));
}

void draw_title_easter(cairo_t* cr) {
    constexpr std::array<Hue, 6> hues{PINK, YELLOW, CYAN, PURPLE, GREEN, ORANGE};
    // Paired with hues by index, so both arrays need the same length. The eggs keep to the two
    // sides, outside the children's places from 520 to 1320.
    constexpr std::array<double, 6> xs{90, 230, 380, 1560, 1700, 1840};
    for (std::size_t i = 0; i < xs.size(); ++i)
        egg(cr, xs[i], 1040 - (i % 2) * 30.0, 1.2, hues[i]);
    // A bunny peeking from behind the fence.
    const double x = 1600;
    const double y = 680;
    for (double side : {-1.0, 1.0}) {
        // The ears reach 20 into the head, and the head is painted afterwards to hide their lower
        // ends.
        ellipse(cr, x + side * 24, y - 90, 18, 60);
        fill_outlined(cr, tint_white);
    }
    ellipse(cr, x, y, 60, 50);
    fill_outlined(cr, tint_white);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, x + side * 20, y - 8, 6, 8);
        set_colour(cr, outline_colour);
        cairo_fill(cr);
    }
    ellipse(cr, x, y + 12, 8, 6);
    set_colour(cr, bright(PINK));
    cairo_fill(cr);
}

}  // namespace art
