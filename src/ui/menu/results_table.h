#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/theme.h"
#include "pimlet/titles.h"

class Control;
class GridContainer;
class HBoxContainer;
class Label;
class Pimlet_status;
class VBoxContainer;

// The results every end screen shows: a numbered list of names beside a grid of eleven columns, one row
// per pimlet. Every line has the same height, so that a name stays level with its row.
namespace results_table {

inline constexpr std::array<std::string_view, 11> HEADER_KEYS = {"FUN",
                                                                 "TITLE",
                                                                 "OBJECTIVES",
                                                                 "SLAPS_GIVEN",
                                                                 "SLAPS_RECEIVED",
                                                                 "VICTIMS",
                                                                 "SCOLDS_RECEIVED",
                                                                 "GAMES_USED",
                                                                 "SPRINTING_TIME",
                                                                 "GAMING_TIME",
                                                                 "BOOTLICKING_TIME"};
inline constexpr int FONT_SIZE = 23;
inline constexpr int HEADER_FONT_SIZE = 15;
inline constexpr double ROW_HEIGHT = 34;
inline constexpr double HEADER_HEIGHT = 66;
inline constexpr double TITLE_ICON_SIDE = 30;
inline constexpr double TITLE_LABEL_WIDTH = 100;
inline constexpr double SEPARATION = 3;

// The name list and the grid side by side.
struct Table {
    HBoxContainer& box;
    VBoxContainer& names;
    GridContainer& grid;
};

Table add_table(Control& parent, std::string name = "Results");

// The style set behind a player's name (the marker's stroke).
const Style_box_flat& name_highlight();

std::string rounded(double value);
// "3/14".
std::string ratio(size_t count, int of);
// The eight cells after the objectives, in column order: slaps given and received, victims over the
// others, scolds, object kinds used over the playground's, then the three times in seconds.
std::vector<std::string> counter_texts(const Pimlet_status& status, int nb_others, int nb_object_types);

// The headers, each the translation with a space either side, and as many columns as headers.
void add_headers(GridContainer& grid);
// The grid's header row stands beside this gap.
void add_names_heading(VBoxContainer& names);
Label& add_cell(GridContainer& grid, std::string text);
// The title's icon and one-line label; an empty box for none.
Control& add_title_cell(GridContainer& grid, Titles::Type title);
// "3. Name", highlighted for a player's pimlet.
Label& add_name_line(VBoxContainer& names, size_t place, const std::string& name, bool highlighted);
Label& add_name_text(VBoxContainer& names, std::string text);

// Scales the table down, never up, so that it fits the area; its top centre stays at `top_centre`.
void fit(HBoxContainer& box, Vector2 area, Vector2 top_centre);

}  // namespace results_table
