// Pointer images and the pad, key and mouse icons.

#include <cmath>
#include <string>

#include "draw.h"
#include "sheets.h"

namespace art {

namespace {

using input_icons::Pad_layout;

// An arrow whose tip is on the hotspot, with an outline that thins with the image.
void cursor(cairo_t* cr, const cursors::Cursor& c) {
    // The arrow is designed for an image 24 pixels wide, so a 48-pixel image doubles it.
    const double k = c.picture.width / 24.0;
    cairo_save(cr);
    // The shift comes before the scale, so the hotspot is read in image pixels and the tip at (0,
    // 0) lands exactly on it. In the other order the hotspot would be scaled too.
    cairo_translate(cr, c.hotspot_x, c.hotspot_y);
    cairo_scale(cr, k, k);
    polygon(cr, {0, 0, 0, 17, 4.5, 13.2, 7.5, 19.5, 10.5, 18.2, 7.6, 12, 13, 12});
    // Cairo keeps the path across a restore, with its points already placed. Restoring before
    // painting means the line width below is in image pixels and is not multiplied by k.
    cairo_restore(cr);
    set_colour(cr, tint_white);
    cairo_fill_preserve(cr);
    // The full outline width applies at 48 pixels and half of it at 24; the floor of one pixel
    // keeps the smallest arrows outlined.
    stroke(cr, outline_colour, std::max(1.0, outline_width * c.picture.width / 48.0));
}

// The face index runs from 0 to 3 and stands for a position on the pad: bottom, right, left, top.
// It indexes the tables unchecked, so callers must stay in that range.
Colour face_colour(Pad_layout layout, int face) {
    // Xbox faces A, B, X, Y; the other layouts keep their own colour code per position.
    constexpr std::array<Hue, 4> xbox{GREEN, RED, BLUE, YELLOW};
    constexpr std::array<Hue, 4> playstation{BLUE, RED, PINK, GREEN};
    if (layout == Pad_layout::XBOX) return bright(xbox[face]);
    if (layout == Pad_layout::PLAYSTATION) return light(playstation[face]);
    // Nintendo pads get one grey for the four faces, so there the letter alone tells them apart.
    return tint_grey;
}

// A PlayStation face symbol drawn as a shape, by face index (cross, circle, square, triangle).
void playstation_symbol(cairo_t* cr, int face, double cx, double cy, Colour colour) {
    switch (face) {
        case 0:
            cairo_move_to(cr, cx - 16, cy - 16);
            cairo_line_to(cr, cx + 16, cy + 16);
            cairo_move_to(cr, cx + 16, cy - 16);
            cairo_line_to(cr, cx - 16, cy + 16);
            break;
        case 1: ellipse(cr, cx, cy, 18, 18); break;
        case 2: cairo_rectangle(cr, cx - 16, cy - 16, 32, 32); break;
        default: polygon(cr, {cx, cy - 20, cx + 20, cy + 14, cx - 20, cy + 14}); break;
    }
    set_colour(cr, outline_colour);
    cairo_set_line_width(cr, 11);
    // The symbol's path is kept for a second, thinner stroke: dark at 11, then coloured at 6,
    // which leaves a dark edge of 2.5 on both sides.
    cairo_stroke_preserve(cr);
    stroke(cr, colour, 6);
}

// The arguments go Xbox, Nintendo, PlayStation, and a layout matching neither test gets the Xbox
// text. The result views one of the arguments, so their text must outlive it; the callers here
// pass literals.
std::string_view label(Pad_layout layout, std::string_view xbox, std::string_view nintendo,
                       std::string_view playstation) {
    if (layout == Pad_layout::NINTENDO) return nintendo;
    if (layout == Pad_layout::PLAYSTATION) return playstation;
    return xbox;
}

// A label that fits the cell's width.
void icon_label(cairo_t* cr, std::string_view s, double cx, double baseline, double size) {
    // The length is in bytes, not characters. A label of up to three bytes keeps its size, which
    // includes a single symbol such as the menu sign, three bytes in UTF-8. Longer ones shrink in
    // proportion: "Start" at 30 becomes 18 and "Select" becomes 15.
    const double fitted = s.size() > 3 ? size * 3 / s.size() : size;
    text(cr, s, cx, baseline, fitted, outline_colour, true);
}

void face_button(cairo_t* cr, Pad_layout layout, int face, double cx, double cy) {
    constexpr std::array<std::string_view, 4> xbox{"A", "B", "X", "Y"};
    // The same positions as the Xbox row, but Nintendo swaps A with B and X with Y.
    constexpr std::array<std::string_view, 4> nintendo{"B", "A", "Y", "X"};
    ellipse(cr, cx, cy, 40, 40);
    // PlayStation faces carry shapes rather than letters, on a dark button, so the face colour
    // goes to the symbol instead of the disc.
    if (layout == Pad_layout::PLAYSTATION) {
        fill_outlined(cr, rgb8(60, 60, 76));
        playstation_symbol(cr, face, cx, cy, face_colour(layout, face));
        return;
    }
    fill_outlined(cr, face_colour(layout, face));
    icon_label(cr, layout == Pad_layout::XBOX ? xbox[face] : nintendo[face], cx, cy + 15, 42);
}

void pill(cairo_t* cr, double cx, double cy, double w, double h, std::string_view s) {
    // A corner radius of half the height turns both ends into half circles.
    rounded_rect(cr, cx - w / 2, cy - h / 2, w, h, h / 2);
    fill_outlined(cr, tint_white);
    icon_label(cr, s, cx, cy + 11, 30);
}

void shoulder(cairo_t* cr, double cx, double cy, bool trigger, std::string_view s) {
    if (trigger) {
        cairo_move_to(cr, cx - 32, cy + 38);
        cairo_line_to(cr, cx - 32, cy - 14);
        // The curve does not reach its control points: with them at cy - 44 the top of the trigger
        // lies at cy - 36.5.
        cairo_curve_to(cr, cx - 32, cy - 44, cx + 32, cy - 44, cx + 32, cy - 14);
        cairo_line_to(cr, cx + 32, cy + 38);
        cairo_close_path(cr);
    } else {
        rounded_rect(cr, cx - 40, cy - 22, 80, 44, 16);
    }
    fill_outlined(cr, tint_white);
    icon_label(cr, s, cx, cy + 11, 30);
}

// A stick seen from above; pushed in a direction it leans that way under an arrow.
void stick(cairo_t* cr, double cx, double cy, std::string_view s, double dx, double dy) {
    // A zero direction means the stick itself is pressed. It is then drawn larger and without an
    // arrow, as there is no need to leave room for one.
    const bool pushed = dx != 0 || dy != 0;
    const double base = pushed ? 30 : 40;
    // The base slides 6 pixels against the push while the cap stays centred, which makes the stick
    // appear to lean towards the arrow.
    ellipse(cr, cx - dx * 6, cy - dy * 6, base, base);
    fill_outlined(cr, tint_grey);
    ellipse(cr, cx, cy, base * 0.7, base * 0.7);
    fill_outlined(cr, tint_white);
    icon_label(cr, s, cx, cy + base * 0.25, base * 0.7);
    if (!pushed) return;
    const double ax = cx + dx * 34;
    const double ay = cy + dy * 34;
    // (dx, dy) must be a unit step; (-dy, dx) is at right angles to it and gives the back corners.
    // For a push to the right the tip is at cx + 46 and the corners are at cx + 34, 11 above and
    // below.
    polygon(cr, {ax + dx * 12, ay + dy * 12, ax - dy * 11, ay + dx * 11, ax + dy * 11, ay - dx * 11});
    fill_outlined(cr, bright(YELLOW), 3);
}

void dpad(cairo_t* cr, double cx, double cy, double dx, double dy) {
    polygon(cr, {cx - 13, cy - 40, cx + 13, cy - 40, cx + 13, cy - 13, cx + 40, cy - 13,
                 cx + 40, cy + 13, cx + 13, cy + 13, cx + 13, cy + 40, cx - 13, cy + 40,
                 cx - 13, cy + 13, cx - 40, cy + 13, cx - 40, cy - 13, cx - 13, cy - 13});
    fill_outlined(cr, tint_grey);
    // The lit square sits inside one arm of the cross. For right it covers cx + 15 to cx + 37,
    // within an arm that runs from cx + 13 to cx + 40.
    cairo_rectangle(cr, cx + dx * 26 - 11, cy + dy * 26 - 11, 22, 22);
    set_colour(cr, bright(YELLOW));
    cairo_fill(cr);
}

void pad_icon(cairo_t* cr, Pad_layout layout, int column, double cx, double cy) {
    // Up, down, left, right: the order in which each group of four direction columns has to be
    // listed.
    constexpr std::array<std::array<double, 2>, 4> directions{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
    switch (column) {
        case 0: pill(cr, cx, cy, 80, 44, label(layout, "\u2261", "+", "Start")); return;
        case 1: pill(cr, cx, cy, 80, 44, label(layout, "\u25a1", "-", "Select")); return;
        case 2:
            ellipse(cr, cx, cy, 38, 38);
            fill_outlined(cr, tint_white);
            icon_label(cr, label(layout, "H", "H", "PS"), cx, cy + 12, 32);
            return;
        case 3:
        case 4:
        case 5:
        // Columns 3 to 6 become faces 0 to 3.
        case 6: face_button(cr, layout, column - 3, cx, cy); return;
        case 7: shoulder(cr, cx, cy, false, label(layout, "RB", "R", "R1")); return;
        case 8: shoulder(cr, cx, cy, false, label(layout, "LB", "L", "L1")); return;
        case 9: shoulder(cr, cx, cy, true, label(layout, "RT", "ZR", "R2")); return;
        case 10: shoulder(cr, cx, cy, true, label(layout, "LT", "ZL", "L2")); return;
        case 11: stick(cr, cx, cy, label(layout, "RS", "R", "R3"), 0, 0); return;
        case 12: stick(cr, cx, cy, label(layout, "LS", "L", "L3"), 0, 0); return;
        default: break;
    }
    // From column 13 on, columns come in fours: 13 to 16 the d-pad, 17 to 20 the left stick, 21 to
    // 24 the right stick. Column 18 gives group 1 and direction 1, the left stick pushed down. A
    // later group would draw nothing.
    const int group = (column - 13) / 4;
    const auto [dx, dy] = directions[(column - 13) % 4];
    if (group == 0) dpad(cr, cx, cy, dx, dy);
    if (group == 1) stick(cr, cx, cy, "L", dx, dy);
    if (group == 2) stick(cr, cx, cy, "R", dx, dy);
}

void key_cap(cairo_t* cr, Rect r) {
    // The shaded layer ends 10 pixels lower than the white one painted over it, and that strip
    // reads as the key's front edge.
    rounded_rect(cr, r.x + 8, r.y + 10, r.w - 16, r.h - 16, 14);
    fill_outlined(cr, tint_shade);
    rounded_rect(cr, r.x + 8, r.y + 6, r.w - 16, r.h - 22, 14);
    fill_outlined(cr, tint_white);
}

void key_arrow(cairo_t* cr, double cx, double cy, double dx, double dy) {
    cairo_move_to(cr, cx - dx * 18, cy - dy * 18);
    // The shaft stops at 14, short of the tip at 22, so its blunt end is hidden under the head,
    // which starts at 6.
    cairo_line_to(cr, cx + dx * 14, cy + dy * 14);
    stroke(cr, outline_colour, 7);
    polygon(cr, {cx + dx * 22, cy + dy * 22, cx + dx * 6 - dy * 14, cy + dy * 6 + dx * 14,
                 cx + dx * 6 + dy * 14, cy + dy * 6 - dx * 14});
    fill_outlined(cr, outline_colour, 2);
}

// The highlight is 1 for the left button, 2 for the right, 3 for the wheel; another value leaves
// the mouse plain.
void mouse(cairo_t* cr, double cx, double cy, int highlighted) {
    rounded_rect(cr, cx - 28, cy - 40, 56, 80, 28);
    fill_outlined(cr, tint_white);
    if (highlighted == 1 || highlighted == 2) {
        const double side = highlighted == 1 ? -1 : 1;
        cairo_save(cr);
        rounded_rect(cr, cx - 28, cy - 40, 56, 80, 28);
        // The highlight is a plain rectangle, so the clip trims it to the rounded body. The
        // restore below lifts the clip again before the other parts are drawn.
        cairo_clip(cr);
        cairo_rectangle(cr, side < 0 ? cx - 28 : cx, cy - 40, 28, 36);
        set_colour(cr, bright(YELLOW));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_move_to(cr, cx - 28, cy - 4);
    cairo_line_to(cr, cx + 28, cy - 4);
    cairo_move_to(cr, cx, cy - 40);
    cairo_line_to(cr, cx, cy - 4);
    stroke(cr, outline_colour, 3);
    rounded_rect(cr, cx - 6, cy - 32, 12, 20, 6);
    fill_outlined(cr, highlighted == 3 ? bright(YELLOW) : tint_grey, 3);
    // The highlight covers the inner half of the body's outline, so the outline is drawn once more
    // at the end.
    rounded_rect(cr, cx - 28, cy - 40, 56, 80, 28);
    stroke(cr, outline_colour, outline_width);
}

void key_icon(cairo_t* cr, const Named_rect& key) {
    const Rect r = key.rect;
    const double cx = r.x + r.w / 2.0;
    // Raised by 6 to centre the symbol on the cap's white face, which sits above the middle of the
    // cell. The mouse has no such edge, so its call adds the 6 back.
    const double cy = r.y + r.h / 2.0 - 6;
    const std::string_view name = key.name;
    if (name.starts_with("mouse")) {
        const int highlighted = name == "mouse_left"    ? 1
                                : name == "mouse_right" ? 2
                                : name == "mouse_wheel" ? 3
                                                        : 0;
        mouse(cr, cx, cy + 6, highlighted);
        return;
    }
    // A key whose name matches none of the tests below is left as a blank cap.
    key_cap(cr, r);
    if (name == "key_up") key_arrow(cr, cx, cy, 0, -1);
    if (name == "key_down") key_arrow(cr, cx, cy, 0, 1);
    if (name == "key_left") key_arrow(cr, cx, cy, -1, 0);
    if (name == "key_right") key_arrow(cr, cx, cy, 1, 0);
    if (name == "key_tab") {
        // Moved 4 to the left so that the tip, at cx + 18, stops short of the bar at cx + 24.
        key_arrow(cr, cx - 4, cy, 1, 0);
        cairo_move_to(cr, cx + 24, cy - 18);
        cairo_line_to(cr, cx + 24, cy + 18);
        stroke(cr, outline_colour, 6);
    }
    if (name == "key_shift") {
        polygon(cr, {cx, cy - 26, cx + 24, cy, cx + 11, cy, cx + 11, cy + 22, cx - 11, cy + 22, cx - 11, cy,
                     cx - 24, cy});
        fill_outlined(cr, tint_white, 5);
    }
    if (name == "key_enter") {
        cairo_move_to(cr, cx + 20, cy - 20);
        cairo_line_to(cr, cx + 20, cy + 6);
        cairo_line_to(cr, cx - 8, cy + 6);
        stroke(cr, outline_colour, 7);
        // The head's base at cx - 6 overlaps the end of the line at cx - 8, so no gap shows
        // between them.
        polygon(cr, {cx - 24, cy + 6, cx - 6, cy - 8, cx - 6, cy + 20});
        fill_outlined(cr, outline_colour, 2);
    }
    if (name == "key_esc") icon_label(cr, "Esc", cx, cy + 10, 30);
}

}  // namespace

// Gives code outside this unnamed namespace the same button as the icon sheet, with the layout
// fixed. The face must be 0 to 3.
void playstation_face_button(cairo_t* cr, int face, double cx, double cy) {
    face_button(cr, Pad_layout::PLAYSTATION, face, cx, cy);
}

void draw_cursor_huge(cairo_t* cr) {
    // The five cursor functions pick their entry by position, so cursors::all has to stay in the
    // order huge, big, normal, small, tiny.
    cursor(cr, cursors::all[0]);
}
void draw_cursor_big(cairo_t* cr) {
    cursor(cr, cursors::all[1]);
}
void draw_cursor_normal(cairo_t* cr) {
    cursor(cr, cursors::all[2]);
}
void draw_cursor_small(cairo_t* cr) {
    cursor(cr, cursors::all[3]);
}
void draw_cursor_tiny(cairo_t* cr) {
    cursor(cr, cursors::all[4]);
}

void draw_input_icons(cairo_t* cr) {
    constexpr std::array<Pad_layout, 3> layouts{Pad_layout::XBOX, Pad_layout::NINTENDO,
                                                Pad_layout::PLAYSTATION};
    for (Pad_layout layout : layouts) {
        for (int column = 0; column < static_cast<int>(input_icons::pad_columns.size()); ++column) {
            const Rect r = input_icons::pad_icon(layout, column);
            // pad_icon draws around a centre, so the cell is reduced to its middle here; the keys
            // below get their whole rectangle, because a cap takes its size from it.
            pad_icon(cr, layout, column, r.x + r.w / 2.0, r.y + r.h / 2.0);
        }
    }
    for (const Named_rect& key : input_icons::keys)
        key_icon(cr, key);
}

}  // namespace art
