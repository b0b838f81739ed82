/*
 * Wraps cairo in the shapes, paints and lettering that the pictures are built from. Shape
 * functions add to the context's current path, and paint functions then colour that path and use
 * it up, so a shape must be followed by its paint before an unrelated one begins. Source colour
 * and line width stay set on the context between calls. The figure at the end combines these
 * helpers, painting from back to front so that later parts cover the edges of earlier ones.
 */
#include "draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace art {

namespace {

// Entries stand in the order of the Hue enumerators, which index all three tables. A new hue needs
// its colour at the same position in each. Being constexpr, the tables are ready even for a global
// Figure, whose default shirt calls bright during start-up.
constexpr std::array<Colour, 8> bright_colours{{{1, 0.1833, 0},
                                                {0.97, 0.6628, 0},
                                                {0.97, 0.8892, 0},
                                                {0, 0.96, 0.192},
                                                {0.14, 0.957, 1},
                                                {0.06, 0.436, 1},
                                                {0.9125, 0.25, 1},
                                                {1, 0.51, 0.7877}}};
constexpr std::array<Colour, 8> medium_colours{{{0.83, 0.4572, 0.3735},
                                                {0.78, 0.6417, 0.3432},
                                                {0.83, 0.7906, 0.3569},
                                                {0.352, 0.8, 0.4416},
                                                {0.3772, 0.7979, 0.82},
                                                {0.3198, 0.5199, 0.82},
                                                {0.7561, 0.3483, 0.81},
                                                {0.77, 0.3927, 0.6065}}};
constexpr std::array<Colour, 8> light_colours{{{1, 0.7223, 0.66},
                                               {0.97, 0.8164, 0.485},
                                               {0.97, 0.936, 0.5626},
                                               {0.672, 0.96, 0.7296},
                                               {0.69, 0.9845, 1},
                                               {0.61, 0.766, 1},
                                               {0.965, 0.7, 1},
                                               {1, 0.81, 0.9177}}};

constexpr double pi = std::numbers::pi;

}  // namespace

Colour bright(Hue hue) {
    return bright_colours[hue];
}
Colour medium(Hue hue) {
    return medium_colours[hue];
}
Colour light(Hue hue) {
    return light_colours[hue];
}

// The surface must exist before the context that draws on it. Members are initialised in
// declaration order, so surface_ has to stay declared before context_; destruction then runs the
// other way round. The round joins and caps set here hold for every later stroke on this context
// unless it is changed.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      context_(cairo_create(surface_.get())) {
    cairo_set_line_join(cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr(), CAIRO_LINE_CAP_ROUND);
}

bool Canvas::write_png(const std::string& path) const {
    // Finishes any pending drawing, so that the file gets the complete picture.
    cairo_surface_flush(surface());
    return cairo_surface_write_to_png(surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void set_colour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The radius is cut to half the shorter side, so the corners cannot overlap: 20 x 8 with radius 6
// gets 4, and its short ends become half circles. The straight sides need no calls, because
// cairo_arc draws a line from the current point to where it starts.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    radius = std::min({radius, w / 2, h / 2});
    // Without this, a line would run from the end of an earlier shape to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -pi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, pi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, pi / 2, pi);
    cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Draws a unit circle under a stretched transform. The transform is restored before anyone strokes
// the path, so the outline keeps an even width. Neither radius may be zero, since cairo rejects a
// zero scale and the context stays in error.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
}

// Alternates outer and inner corners, starting straight up because of the - pi / 2. Five points
// give ten corners 36 degrees apart: outer at -90 degrees, inner at -54, and so on. A positive
// turn rotates clockwise on screen, as y grows downwards.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = turn - pi / 2 + i * pi / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Two mirrored curves run from the bottom tip to the notch and back. For size 100, s is 50, the
// tip lies 50 below cy and the notch 22.5 above it.
void heart(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s);
    cairo_curve_to(cr, cx - 1.6 * s, cy - 0.1 * s, cx - 0.9 * s, cy - 1.2 * s, cx, cy - 0.45 * s);
    cairo_curve_to(cr, cx + 0.9 * s, cy - 1.2 * s, cx + 1.6 * s, cy - 0.1 * s, cx, cy + s);
    cairo_close_path(cr);
}

// Takes x and y in turn and closes the shape itself, so the first corner is not repeated: 0, 0,
// 10, 0, 5, 8 is a triangle. A last value without a partner is ignored.
void polygon(cairo_t* cr, std::initializer_list<double> xy) {
    cairo_new_sub_path(cr);
    for (auto it = xy.begin(); it + 1 < xy.end(); it += 2)
        cairo_line_to(cr, it[0], it[1]);
    cairo_close_path(cr);
}

void fill_outlined(cairo_t* cr, Colour fill, double width) {
    set_colour(cr, fill);
    // Keeps the path for the stroke, which is centred on the edge: with width 4, 2 pixels cover
    // the fill and 2 lie outside.
    cairo_fill_preserve(cr);
    stroke(cr, outline_colour, width);
}

// Strokes first and at double width, then lets the fill cover the inner half along with the lines
// inside overlapping shapes. Width 4 means an 8-pixel line of which 4 stay visible outside.
void fill_silhouette(cairo_t* cr, Colour fill, double width) {
    set_colour(cr, outline_colour);
    cairo_set_line_width(cr, 2 * width);
    cairo_stroke_preserve(cr);
    set_colour(cr, fill);
    cairo_fill(cr);
}

void stroke(cairo_t* cr, Colour colour, double width) {
    set_colour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Has to be called before what stands on it is drawn, or it would darken the feet. The ellipse
// joins the current path, so a path still pending would be filled as shadow too.
void ground_shadow(cairo_t* cr, double cx, double cy, double rx) {
    ellipse(cr, cx, cy, rx, rx * 0.28);
    set_colour(cr, {0, 0, 0, 0.25});
    cairo_fill(cr);
}

// White fades from strength at top to nothing at bottom. Above top the full strength goes on, and
// below bottom nothing is added.
void top_light(cairo_t* cr, double top, double bottom, double strength) {
    cairo_pattern_t* light_pattern = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(light_pattern, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(light_pattern, 1, 1, 1, 1, 0);
    cairo_set_source(cr, light_pattern);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the one taken
    // here.
    cairo_pattern_destroy(light_pattern);
}

void text(cairo_t* cr, std::string_view s, double x, double y, double size, Colour colour, bool bold,
          Align align) {
    // A string_view need not end in a zero byte, which cairo's text calls rely on.
    const std::string str(s);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, str.c_str(), &extents);
    // Subtracting the bearing puts the visible ink, not the pen position, at x. For x 200, ink 100
    // wide and a bearing of 2, the pen starts at 198 for left, 148 for centre and 98 for right.
    double left = x - extents.x_bearing;
    if (align == Align::CENTRE) left = x - extents.x_bearing - extents.width / 2;
    if (align == Align::RIGHT) left = x - extents.x_bearing - extents.width;
    cairo_move_to(cr, left, y);
    set_colour(cr, colour);
    cairo_show_text(cr, str.c_str());
    // Showing text leaves a current point behind; clearing it keeps the next path from starting
    // there.
    cairo_new_path(cr);
}

void glyph(cairo_t* cr, std::string_view s, double cx, double cy, double size, Colour colour) {
    const std::string str(s);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, str.c_str(), &extents);
    // The vertical bearing is negative for ink above the baseline. With cy 50, height 20 and
    // bearing -18, the baseline goes to 58 and the ink covers 40 to 60.
    cairo_move_to(cr, cx - extents.x_bearing - extents.width / 2,
                  cy - extents.y_bearing - extents.height / 2);
    set_colour(cr, colour);
    cairo_show_text(cr, str.c_str());
    cairo_new_path(cr);
}

void outlined_text(cairo_t* cr, std::string_view s, double cx, double baseline, double size, Colour fill,
                   double outline) {
    const std::string str(s);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, str.c_str(), &extents);
    cairo_move_to(cr, cx - extents.x_bearing - extents.width / 2, baseline);
    // Turns the letters into a path, so they can be stroked and filled like any shape; the fill
    // again hides the inner half of the double-width line.
    cairo_text_path(cr, str.c_str());
    set_colour(cr, outline_colour);
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke_preserve(cr);
    set_colour(cr, fill);
    cairo_fill(cr);
}

namespace {

// Measures everything in head radii r from the head's centre, so a hat follows the figure's size.
// A new Hat value draws nothing until it gets a case here.
void hat(cairo_t* cr, double cx, double head_y, double r, const Figure& look) {
    switch (look.hat) {
        case Hat::NONE: return;
        case Hat::WITCH:
            ellipse(cr, cx, head_y - r * 0.7, r * 1.5, r * 0.3);
            fill_outlined(cr, rgb8(60, 40, 90));
            polygon(cr, {cx - r * 0.8, head_y - r * 0.75, cx + r * 0.9, head_y - r * 0.75, cx + r * 0.5,
                         head_y - r * 2.6});
            fill_outlined(cr, rgb8(60, 40, 90));
            return;
        case Hat::PUMPKIN:
            ellipse(cr, cx, head_y, r * 1.25, r * 1.05);
            fill_outlined(cr, bright(ORANGE));
            // Both eyes are gathered in one path and filled together, without an outline.
            polygon(cr, {cx - r * 0.55, head_y - r * 0.1, cx - r * 0.2, head_y - r * 0.1, cx - r * 0.37,
                         head_y - r * 0.45});
            polygon(cr, {cx + r * 0.2, head_y - r * 0.1, cx + r * 0.55, head_y - r * 0.1, cx + r * 0.37,
                         head_y - r * 0.45});
            set_colour(cr, outline_colour);
            cairo_fill(cr);
            rounded_rect(cr, cx - r * 0.1, head_y - r * 1.35, r * 0.2, r * 0.35, r * 0.05);
            fill_outlined(cr, medium(GREEN));
            return;
        case Hat::SANTA:
            polygon(cr, {cx - r * 1.0, head_y - r * 0.55, cx + r * 1.0, head_y - r * 0.55, cx + r * 1.5,
                         head_y - r * 1.3});
            fill_outlined(cr, bright(RED));
            // The band comes after the cone to hide its lower edge, and the bobble sits on the
            // cone's tip at 1.5 r, -1.3 r.
            rounded_rect(cr, cx - r * 1.1, head_y - r * 0.75, r * 2.2, r * 0.4, r * 0.2);
            fill_outlined(cr, tint_white);
            ellipse(cr, cx + r * 1.5, head_y - r * 1.3, r * 0.25, r * 0.25);
            fill_outlined(cr, tint_white);
            return;
        case Hat::BUNNY_EARS:
            for (double side : {-1.0, 1.0}) {
                ellipse(cr, cx + side * r * 0.45, head_y - r * 1.5, r * 0.25, r * 0.75);
                fill_outlined(cr, tint_white);
                ellipse(cr, cx + side * r * 0.45, head_y - r * 1.45, r * 0.1, r * 0.5);
                set_colour(cr, light(PINK));
                cairo_fill(cr);
            }
            return;
        case Hat::CAP:
            ellipse(cr, cx, head_y - r * 0.45, r * 0.95, r * 0.6);
            fill_outlined(cr, look.shirt);
            // The peak starts at the middle of the head and reaches out to the right only.
            rounded_rect(cr, cx, head_y - r * 0.5, r * 1.3, r * 0.22, r * 0.1);
            fill_outlined(cr, look.shirt);
            return;
    }
}

}  // namespace

// All measures are for a height of 180 and multiplied by u. Outlines shrink with the figure but
// not below 2: height 180 gives 3, while 90 would give 1.5 and is raised to 2.
void figure(cairo_t* cr, double x, double feet_y, double height, const Figure& look) {
    const double u = height / 180;  // drawn for a 180-pixel child
    const double line = std::max(2.0, outline_width * u * 0.75);
    ground_shadow(cr, x, feet_y, 45 * u);
    // Legs and shoes.
    for (double side : {-1.0, 1.0}) {
        rounded_rect(cr, x + side * 14 * u - 9 * u, feet_y - 62 * u, 18 * u, 52 * u, 6 * u);
        fill_outlined(cr, look.pants, line);
        // The shoe's centre is 8 units up and its half height is 8, so its sole rests exactly on
        // feet_y.
        ellipse(cr, x + side * 16 * u, feet_y - 8 * u, 15 * u, 8 * u);
        fill_outlined(cr, rgb8(70, 70, 90), line);
    }
    // Arms behind the body.
    for (double side : {-1.0, 1.0}) {
        const double sx = x + side * 30 * u;
        const double sy = look.arms_up ? feet_y - 150 * u : feet_y - 70 * u;
        cairo_move_to(cr, x + side * 22 * u, feet_y - 110 * u);
        cairo_line_to(cr, sx, sy);
        set_colour(cr, outline_colour);
        // An arm is one line stroked twice, dark and wide, then narrower in the shirt colour. At
        // height 180 that is 20 over 14, leaving 3 of outline on each side.
        cairo_set_line_width(cr, 14 * u + 2 * line);
        cairo_stroke_preserve(cr);
        set_colour(cr, look.shirt);
        cairo_set_line_width(cr, 14 * u);
        cairo_stroke(cr);
        ellipse(cr, sx, sy, 8 * u, 8 * u);
        fill_outlined(cr, look.skin, line);
    }
    // Body.
    rounded_rect(cr, x - 28 * u, feet_y - 120 * u, 56 * u, 66 * u, 16 * u);
    fill_outlined(cr, look.shirt, line);
    if (look.scarf) {
        rounded_rect(cr, x - 26 * u, feet_y - 124 * u, 52 * u, 14 * u, 7 * u);
        fill_outlined(cr, bright(RED), line);
    }
    // Head, hair, face.
    const double head_y = feet_y - 146 * u;
    const double r = 30 * u;
    // The hair is a larger ellipse behind the face, so a rim of it shows around the top and sides.
    ellipse(cr, x, head_y - 6 * u, r * 1.05, r * 0.85);
    fill_outlined(cr, look.hair, line);
    ellipse(cr, x, head_y + 2 * u, r * 0.9, r * 0.88);
    fill_outlined(cr, look.skin, line);
    // The fringe is the overlap of two ellipses, made by clipping to one and filling the other.
    // The restore is needed because a clip can only be narrowed, and everything drawn later would
    // be cut by it.
    cairo_save(cr);
    ellipse(cr, x, head_y - 12 * u, r * 0.92, r * 0.5);
    cairo_clip(cr);
    ellipse(cr, x, head_y - 18 * u, r * 1.1, r * 0.55);
    set_colour(cr, look.hair);
    cairo_fill(cr);
    cairo_restore(cr);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, x + side * 10 * u, head_y + 2 * u, 3.5 * u, 4.5 * u);
        set_colour(cr, outline_colour);
        cairo_fill(cr);
    }
    // As y grows downwards, these angles pick the lower part of the circle, a smile. Filling the
    // eyes has emptied the path, so no line leads into the arc.
    cairo_arc(cr, x, head_y + 10 * u, 8 * u, 0.15 * pi, 0.85 * pi);
    stroke(cr, outline_colour, std::max(1.5, 2.5 * u));
    // Comes last so that it lies over the hair and, for the pumpkin, over the whole face.
    hat(cr, x, head_y, r, look);
}

}  // namespace art
