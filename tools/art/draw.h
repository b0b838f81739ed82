#pragma once

// Drawing helpers shared by every sheet: outlines, shadows, tintable fills, text.

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>

#include "layouts.h"

namespace art {

struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
};

constexpr Colour rgb8(int r, int g, int b, double a = 1) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

inline constexpr Colour outline_colour = rgb8(0x2b, 0x2b, 0x3a);
inline constexpr double outline_width = 4;
// Tintable parts stay in this band so that a tint multiplies to the intended colour.
inline constexpr Colour tint_white{1, 1, 1};
inline constexpr Colour tint_grey = rgb8(0xd8, 0xd8, 0xdc);
inline constexpr Colour tint_shade = rgb8(0xbc, 0xbc, 0xc4);

// The helpers' three ramps, by hue: red, orange, yellow, green, cyan, blue, purple, pink.
enum Hue { RED, ORANGE, YELLOW, GREEN, CYAN, BLUE, PURPLE, PINK };
Colour bright(Hue hue);
Colour medium(Hue hue);
Colour light(Hue hue);

// An ARGB surface with its context; the picture starts fully transparent.
class Canvas {
  public:
    Canvas(int width, int height);
    cairo_t* cr() const { return context_.get(); }
    cairo_surface_t* surface() const { return surface_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // False when the file could not be written.
    bool write_png(const std::string& path) const;

  private:
    struct Surface_deleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct Context_deleter {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };
    int width_;
    int height_;
    std::unique_ptr<cairo_surface_t, Surface_deleter> surface_;
    std::unique_ptr<cairo_t, Context_deleter> context_;
};

void set_colour(cairo_t* cr, Colour c);

// Paths (they only build the current path).
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void heart(cairo_t* cr, double cx, double cy, double size);
void polygon(cairo_t* cr, std::initializer_list<double> xy);

// Fills the current path and strokes it with the dark outline, scaled for small pictures.
void fill_outlined(cairo_t* cr, Colour fill, double width = outline_width);
// Like fill_outlined, but only around the outside of overlapping shapes.
void fill_silhouette(cairo_t* cr, Colour fill, double width = outline_width);
// Strokes the current path only.
void stroke(cairo_t* cr, Colour colour, double width);
// The one soft ground shadow under what stands, centred on its feet.
void ground_shadow(cairo_t* cr, double cx, double cy, double rx);
// A gentle light from the top over a large surface, clipped to the current path (which it consumes).
void top_light(cairo_t* cr, double top, double bottom, double strength = 0.18);

enum class Align { LEFT, CENTRE, RIGHT };
// Text in DejaVu Sans; y is the baseline.
void text(cairo_t* cr, std::string_view s, double x, double y, double size, Colour colour, bool bold = false,
          Align align = Align::CENTRE);
// A symbol in DejaVu Sans, centred on (cx, cy) both ways.
void glyph(cairo_t* cr, std::string_view s, double cx, double cy, double size, Colour colour);
// Text with a dark outline around its glyphs, for titles.
void outlined_text(cairo_t* cr, std::string_view s, double cx, double baseline, double size, Colour fill,
                   double outline);

// Fixed pseudo-random placements (snowflakes, leaves): the same numbers on every build.
class Scatter {
  public:
    explicit Scatter(unsigned seed) : state_(seed) {}
    // Uniform in [low, high).
    double next(double low, double high) {
        state_ = state_ * 1664525u + 1013904223u;
        return low + (high - low) * ((state_ >> 8) / 16777216.0);
    }

  private:
    unsigned state_;
};

// A child standing with its feet at (x, feet_y), about height tall, seen from the front.
enum class Hat { NONE, WITCH, PUMPKIN, SANTA, BUNNY_EARS, CAP };
struct Figure {
    Colour skin = rgb8(250, 205, 177);
    Colour hair = rgb8(139, 69, 19);
    Colour shirt = bright(BLUE);
    Colour pants = rgb8(0, 102, 147);
    Hat hat = Hat::NONE;
    bool arms_up = false;
    bool scarf = false;
};
void figure(cairo_t* cr, double x, double feet_y, double height, const Figure& look);

}  // namespace art
