#pragma once

// The pimlets' body parts, each drawn about the centre of its cell (the origin) for one view.

#include <cairo.h>

#include "draw.h"

namespace art::pimlet {

// A view seen as a turn of the body: 0 faces the viewer, 4 shows the back, the others face right.
struct Turn {
    int view = 0;
    double side() const;   // 0 at the front and the back, 1 in profile
    double front() const;  // 1 at the front, -1 at the back
    bool face_seen() const { return view <= 2; }
    // Where the middle of the face is, relative to the head's centre.
    double face_x() const;
};

// Heads and what sits on them; head cells are centred on the head.
inline constexpr double head_rx = 38;
inline constexpr double head_ry = 34;
void hair(cairo_t* cr, int style, Turn turn);
void head(cairo_t* cr, int style, Turn turn);
// `expression` counts the groups of three columns of the eyes and mouths strips.
void eyes(cairo_t* cr, int style, int expression, Turn turn);
void mouth(cairo_t* cr, int expression, Turn turn);
void ear(cairo_t* cr, bool left, Turn turn);

// The rest of the body.
void tshirt(cairo_t* cr, int style, Turn turn);
void pants(cairo_t* cr, int style, Turn turn);
void shoe(cairo_t* cr, bool lifted, Turn turn);
void arm(cairo_t* cr, bool moving, Turn turn);
// The right arm bent up, its fist (the hand sprite) on the eye; the rig mirrors it for the left.
void arm_crying(cairo_t* cr, Turn turn);
void hand(cairo_t* cr, Turn turn);
void leg(cairo_t* cr, bool moving, Turn turn);
void arm_slap(cairo_t* cr, Turn turn);
// The slapping arm and its wind reach towards where the pimlet faces in the turned views.
constexpr bool slaps_forwards(Turn turn) {
    return pimlet_sheets::slap_reaches_forwards(turn.view);
}
void wind(cairo_t* cr, Turn turn);

// A limb: a rounded stroke with the outline around it.
void limb(cairo_t* cr, std::initializer_list<double> xy, double width, Colour fill);

}  // namespace art::pimlet
