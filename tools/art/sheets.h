#pragma once

// One drawing function per sheet; each draws onto a fresh transparent canvas of its picture's size.

#include <cairo.h>

#include <span>
#include <vector>

#include "layouts.h"

namespace art {

using Draw_function = void (*)(cairo_t*);

struct Sheet {
    Picture picture;
    Draw_function draw;
};

// Every sheet, in the order of all_pictures.
std::span<const Sheet> sheets();

// The named regions of a picture, for the contact sheet; empty for whole pictures.
std::vector<Named_rect> regions_of(const Picture& picture);

void draw_notebook(cairo_t* cr);
void draw_single_page(cairo_t* cr);
void draw_doodles(cairo_t* cr);
void draw_buttons(cairo_t* cr);
void draw_panels(cairo_t* cr);
void draw_podium(cairo_t* cr);

void draw_title_background(cairo_t* cr);
void draw_title_background_halloween(cairo_t* cr);
void draw_title_background_christmas(cairo_t* cr);
void draw_title_background_easter(cairo_t* cr);
void draw_title_ground(cairo_t* cr);
void draw_title_ground_christmas(cairo_t* cr);
void draw_title_ground_easter(cairo_t* cr);
void draw_title_pimlets(cairo_t* cr);
void draw_title_pimlets_halloween(cairo_t* cr);
void draw_title_pimlets_christmas(cairo_t* cr);
void draw_title_pimlets_easter(cairo_t* cr);
void draw_title_swing(cairo_t* cr);
void draw_title_teacher(cairo_t* cr);
void draw_title_logo(cairo_t* cr);
void draw_title_halloween(cairo_t* cr);
void draw_title_christmas(cairo_t* cr);
void draw_title_easter(cairo_t* cr);

// Cursors are drawn for their own size: one function per pointer image.
void draw_cursor_huge(cairo_t* cr);
void draw_cursor_big(cairo_t* cr);
void draw_cursor_normal(cairo_t* cr);
void draw_cursor_small(cairo_t* cr);
void draw_cursor_tiny(cairo_t* cr);
void draw_input_icons(cairo_t* cr);

void draw_title_icons(cairo_t* cr);
void draw_mode_icons(cairo_t* cr);
void draw_support_button(cairo_t* cr);
void draw_play_icons(cairo_t* cr);

void draw_card_sheet(cairo_t* cr);
void draw_card_insides(cairo_t* cr);
void draw_wobbloids(cairo_t* cr);

void draw_pimlet_sheet(cairo_t* cr, pimlet_sheets::Sheet sheet);
template <pimlet_sheets::Sheet sheet>
void draw_pimlet(cairo_t* cr) {
    draw_pimlet_sheet(cr, sheet);
}
// The strips of a pimlet sheet; empty for other pictures.
std::vector<Named_rect> pimlet_regions(const Picture& picture);
void draw_teacher(cairo_t* cr);

void draw_hud(cairo_t* cr);
void draw_bars(cairo_t* cr);
void draw_teleport(cairo_t* cr);

void draw_equipment_hints(cairo_t* cr);
void draw_swing(cairo_t* cr);
void draw_see_saw(cairo_t* cr);
void draw_spring_rider(cairo_t* cr);
void draw_merry_go_round(cairo_t* cr);
void draw_toys(cairo_t* cr);

void draw_ground_tiles(cairo_t* cr);
void draw_ground_tiles_spring(cairo_t* cr);
void draw_ground_tiles_fall(cairo_t* cr);
void draw_ground_tiles_winter(cairo_t* cr);
void draw_school(cairo_t* cr);
void draw_school_winter(cairo_t* cr);
void draw_school_parts(cairo_t* cr);
void draw_fences(cairo_t* cr);
void draw_supports(cairo_t* cr);
void draw_plants(cairo_t* cr);
void draw_plants_spring(cairo_t* cr);
void draw_plants_fall(cairo_t* cr);
void draw_plants_winter(cairo_t* cr);
void draw_butterfly(cairo_t* cr);
void draw_leaves(cairo_t* cr);
void draw_snowflake(cairo_t* cr);
void draw_holiday_decorations(cairo_t* cr);
// The pad icons' PlayStation face button (cross, circle, square, triangle) in a 100-pixel cell about
// (cx, cy), for the display's hints.
void playstation_face_button(cairo_t* cr, int face, double cx, double cy);

}  // namespace art
