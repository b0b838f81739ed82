// The statistics screen's title and achievement icons, and the support button.

#include <array>
#include <numbers>

#include "draw.h"
#include "sheets.h"

namespace art {

namespace {

constexpr double pi = std::numbers::pi;

// Symbols by enumeration index; an empty one is drawn by shape instead.
constexpr std::array<std::string_view, 14> title_symbols{"\u265b", "\u2020", "\u2295", "\u2622", "\u221e",
                                                         "\u2665", "\u2620", "\u263a", "\u2639", "\u270e",
                                                         "\u26a1", "\u263e", "\u00bb", ""};
// The entries at 9, 10 and 11 are empty because those achievements are drawn by card; they keep
// the table's index equal to the achievement's, so "?" stays at 12.
constexpr std::array<std::string_view, 13> achievement_symbols{
    "\u2744", "\u2691", "\u2708", "\u271a", "\u2660", "\u2714", "\u2618", "\u2605", "1", "", "", "", "?"};
// Cards run from this index up to, but not including, unknown_achievement. The range has to match
// the empty entries above, and a card's star count comes from its distance to this start: 9 gives
// one star, 11 gives three.
constexpr int first_card_achievement = 9;
constexpr int unknown_achievement = 12;

// A round medal hanging from two ribbon tails.
void medal(cairo_t* cr, Rect r, Colour colour) {
    const double cx = r.x + 50;
    const double y = r.y;
    // The sign mirrors one set of offsets, so both tails share the same shape. They are gathered
    // into one path and painted by the single fill after the loop.
    for (double side : {-1.0, 1.0}) {
        polygon(cr, {cx + side * 24, y + 60, cx + side * 34, y + 96, cx + side * 20, y + 88, cx + side * 10,
                     y + 98, cx, y + 62});
    }
    fill_outlined(cr, medium(BLUE), 3);
    // The disc has to follow the tails, since it hides their upper ends: they begin at y + 60 and
    // the disc reaches down to y + 82.
    ellipse(cr, cx, r.y + 44, 38, 38);
    fill_outlined(cr, colour);
    ellipse(cr, cx, r.y + 44, 29, 29);
    stroke(cr, {1, 1, 1, 0.6}, 3);
}

// A shield-shaped badge.
void badge(cairo_t* cr, Rect r, Colour colour) {
    const double cx = r.x + 50;
    // The outline starts at the bottom tip, climbs the left flank, crosses the raised middle of
    // the top edge and returns down the right. The right curve repeats the left one's control
    // points in reverse, so a change to one flank needs the same change in the other.
    cairo_move_to(cr, cx, r.y + 94);
    cairo_curve_to(cr, cx - 30, r.y + 80, cx - 42, r.y + 58, cx - 42, r.y + 18);
    cairo_line_to(cr, cx, r.y + 6);
    cairo_line_to(cr, cx + 42, r.y + 18);
    cairo_curve_to(cr, cx + 42, r.y + 58, cx + 30, r.y + 80, cx, r.y + 94);
    cairo_close_path(cr);
    fill_outlined(cr, colour);
}

// The three card achievements: a card with one, two or three stars.
void card(cairo_t* cr, Rect r, int stars) {
    // The save and restore keep the shift and the tilt from reaching the next icon. Inside them
    // (0, 0) is the middle of the card, and the negative angle leans it to the left by about seven
    // degrees.
    cairo_save(cr);
    cairo_translate(cr, r.x + 50, r.y + 50);
    cairo_rotate(cr, -0.12);
    rounded_rect(cr, -30, -42, 60, 84, 8);
    fill_outlined(cr, light(PURPLE));
    for (int i = 0; i < stars; ++i) {
        // Centres the row of stars whatever its length: three stand at -18, 0 and 18, two at -9
        // and 9. The division must be by 2.0, as whole-number division would put two stars at 0
        // and 18.
        star(cr, (i - (stars - 1) / 2.0) * 18, 0, 11, 5, 5);
        fill_outlined(cr, bright(YELLOW), 2);
    }
    cairo_restore(cr);
}

}  // namespace

void draw_title_icons(cairo_t* cr) {
    for (int i = 0; i < static_cast<int>(title_symbols.size()); ++i) {
        const Rect r = title_icons::title(i);
        const bool none = title_symbols[i].empty();
        // The hues repeat after eight titles, so title 8 has the hue of title 0. A title without a
        // symbol gets a plain grey medal.
        medal(cr, r, none ? tint_grey : light(static_cast<Hue>(i % 8)));
        if (!none) glyph(cr, title_symbols[i], r.x + 50, r.y + 44, 40, outline_colour);
    }
    for (int i = 0; i < static_cast<int>(achievement_symbols.size()); ++i) {
        const Rect r = title_icons::achievement(i);
        // Cards are handled first and skip the rest of the loop, so their empty symbols never
        // reach glyph.
        if (i >= first_card_achievement && i < unknown_achievement) {
            card(cr, r, i - first_card_achievement + 1);
            continue;
        }
        // The shift by four starts the badges on a different hue from the medals: achievement 0
        // takes hue 4 and achievement 4 takes hue 0.
        badge(cr, r, i == unknown_achievement ? tint_shade : light(static_cast<Hue>((i + 4) % 8)));
        glyph(cr, achievement_symbols[i], r.x + 50, r.y + 46, 42, outline_colour);
    }
}

void draw_mode_icons(cairo_t* cr) {
    // Looks are paired with rectangles by index alone. The array takes its size from
    // mode_icons::icons, so an extra look fails to compile, but a missing one compiles and leaves
    // an empty symbol; add to both lists together.
    struct Look {
        Hue hue;
        std::string_view symbol;
    };
    // In the order of mode_icons::icons: recess, the three tags, bulldog twice, team, chicken-fox-snake.
    constexpr std::array<Look, mode_icons::icons.size()> looks{{{YELLOW, "\u2600"},
                                                                {ORANGE, "\u261e"},
                                                                {PINK, "\u2665"},
                                                                {BLUE, "\u2744"},
                                                                {RED, "\u2620"},
                                                                {RED, "\u2620"},
                                                                {GREEN, "\u2691"},
                                                                {PURPLE, "\u2042"}}};
    for (size_t i = 0; i < looks.size(); ++i) {
        const Rect r = mode_icons::icons[i].rect;
        rounded_rect(cr, r.x + 8, r.y + 8, r.w - 16, r.h - 16, 26);
        fill_outlined(cr, light(looks[i].hue));
        // The disc and glyph have fixed sizes, while the tile behind them follows the rectangle.
        ellipse(cr, r.x + r.w / 2.0, r.y + r.h / 2.0, 46, 46);
        fill_outlined(cr, bright(looks[i].hue), 3);
        glyph(cr, looks[i].symbol, r.x + r.w / 2.0, r.y + r.h / 2.0, 58, outline_colour);
    }
}

void draw_support_button(cairo_t* cr) {
    // The order matters, because the loop tells the states apart by index: 1 is hover and grows
    // from radius 66 to 70, 2 is pressed and drops by 4 pixels with a pink face.
    constexpr std::array<Rect, 3> states{support_button::normal, support_button::hover,
                                         support_button::pressed};
    for (std::size_t i = 0; i < states.size(); ++i) {
        const Rect r = states[i];
        const double cx = r.x + r.w / 2.0;
        const double cy = r.y + r.h / 2.0 + (i == 2 ? 4 : 0);
        const double radius = i == 1 ? 70 : 66;
        ellipse(cr, cx, cy, radius, radius);
        fill_outlined(cr, i == 2 ? light(PINK) : tint_white);
        heart(cr, cx, cy + 4, 70);
        fill_outlined(cr, bright(PINK));
        // A glint on the heart's left lobe. Cairo's y axis points down, so pi to 1.5 pi is the
        // quarter from left to top.
        cairo_arc(cr, cx - 12, cy - 8, 8, pi, 1.5 * pi);
        stroke(cr, tint_white, 4);
    }
}

namespace {

// A house with a red roof, its floor at feet_y: where the game is hosted.
void little_house(cairo_t* cr, double cx, double feet_y, double width) {
    // One unit is a hundredth of the nominal width. The eaves reach 58 units to each side, so the
    // roof is 16 percent wider than the width passed in.
    const double u = width / 100;
    ground_shadow(cr, cx, feet_y, 55 * u);
    rounded_rect(cr, cx - 45 * u, feet_y - 75 * u, 90 * u, 75 * u, 4 * u);
    fill_outlined(cr, light(YELLOW));
    polygon(cr, {cx - 58 * u, feet_y - 68 * u, cx, feet_y - 118 * u, cx + 58 * u, feet_y - 68 * u});
    fill_outlined(cr, bright(RED));
    rounded_rect(cr, cx - 14 * u, feet_y - 44 * u, 28 * u, 44 * u, 4 * u);
    fill_outlined(cr, medium(ORANGE));
}

// Waves spreading upwards from (cx, cy), as a broadcast is drawn.
void waves(cairo_t* cr, double cx, double cy, double first_radius, double step) {
    for (int i = 0; i < 3; ++i) {
        // Starting a new sub-path stops cairo_arc from joining the arc to an earlier point with a
        // line. The angles are centred on -0.5 pi, which is straight up. Each arc is stroked dark
        // at 9 and then cyan at 4, leaving an edge of 2.5 on both sides.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, first_radius + i * step, -0.78 * pi, -0.22 * pi);
        stroke(cr, outline_colour, 9);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, first_radius + i * step, -0.78 * pi, -0.22 * pi);
        stroke(cr, bright(CYAN), 4);
    }
}

}  // namespace

void draw_play_icons(cairo_t* cr) {
    using namespace play_icons;
    Figure alone;
    alone.arms_up = true;
    figure(cr, solo.x + 100, solo.y + 188, 170, alone);

    // A screen cut in two, a player in each half.
    const double sx = duo.x, sy = duo.y;
    // Painted from back to front: the foot covers the stand's lower end, and the screen, which
    // reaches down to sy + 154, covers its top at sy + 150.
    rounded_rect(cr, sx + 88, sy + 150, 24, 26, 3);
    fill_outlined(cr, tint_shade);
    ellipse(cr, sx + 100, sy + 180, 42, 9);
    fill_outlined(cr, tint_grey);
    rounded_rect(cr, sx + 14, sy + 22, 172, 132, 12);
    fill_outlined(cr, light(BLUE));
    cairo_move_to(cr, sx + 100, sy + 24);
    cairo_line_to(cr, sx + 100, sy + 152);
    stroke(cr, outline_colour, 5);
    const std::array<Hue, 2> shirts{RED, GREEN};
    for (int i = 0; i < 2; ++i) {
        Figure player;
        player.shirt = bright(shirts[static_cast<size_t>(i)]);
        player.hair = i == 0 ? rgb8(139, 69, 19) : rgb8(240, 200, 90);
        // The players stand at sx + 57 and sx + 143, each 43 pixels from the dividing line.
        figure(cr, sx + 57 + i * 86, sy + 142, 100, player);
    }

    little_house(cr, host.x + 100, host.y + 188, 120);
    // At width 120 the roof peaks near host.y + 46, so the arcs, whose tops are at host.y + 40, 22
    // and 4, rise clear above it.
    waves(cr, host.x + 100, host.y + 62, 22, 18);

    // A player on the way to a host's house.
    Figure guest;
    guest.shirt = bright(GREEN);
    figure(cr, join.x + 52, join.y + 188, 140, guest);
    little_house(cr, join.x + 150, join.y + 120, 70);
    // The arrow points right, with its tip at join.x + 170, and runs below the house, whose floor
    // is at join.y + 120.
    polygon(cr, {join.x + 88, join.y + 150, join.x + 140, join.y + 150, join.x + 140, join.y + 136,
                 join.x + 170, join.y + 160, join.x + 140, join.y + 184, join.x + 140, join.y + 170,
                 join.x + 88, join.y + 170});
    fill_outlined(cr, bright(YELLOW));
}

}  // namespace art
