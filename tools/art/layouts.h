#pragma once

// Where every generated picture lives and how its regions are cut, for the art tool and for the game.
// Free of any drawing library so that game code can include it.

#include <array>
#include <string_view>

namespace art {

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct Named_rect {
    std::string_view name;
    Rect rect;
};

// A picture file and its size in pixels. Paths are resource paths, as the game addresses them, so that
// season packs can replace any of them.
struct Picture {
    std::string_view path;
    int width = 0;
    int height = 0;
};

// The menus' notebook: two pages with a spiral between them, drawn white so that the menu colour tints it.
namespace notebook {
inline constexpr Picture picture{"assets/ui/menu_notebook.png", 1800, 1000};
// The single page shown alone on phones.
inline constexpr Picture single_page{"assets/ui/menu_page_left.png", 900, 1000};
// Free corners of the pages where the doodles "Drawing_L" and "Drawing_R" go (notebook coordinates).
inline constexpr Rect left_drawing{80, 780, 180, 180};
inline constexpr Rect right_drawing{1540, 780, 180, 180};
// Where the label "Version" reads well (bottom of the right page).
inline constexpr Rect version_label{1300, 930, 400, 40};
}  // namespace notebook

// Ten page doodles side by side; even ones go on left pages, odd ones on right pages.
namespace doodles {
inline constexpr Picture picture{"assets/ui/menu_drawings.png", 1800, 180};
inline constexpr int spacing = 180;
inline constexpr int count = 10;
inline constexpr std::array<std::string_view, count> names{"sun",    "flower", "house", "star", "cat",
                                                           "rocket", "tree",   "heart", "ball", "fish"};
constexpr Rect region(int i) {
    return {i * spacing, 0, spacing, spacing};
}
}  // namespace doodles

// Buttons and small controls. Fills are white to light grey: the menu theme tints them.
namespace buttons {
inline constexpr Picture picture{"assets/ui/buttons.png", 640, 500};
// Nine-patch border of the wide buttons and of the slider track.
inline constexpr int patch_margin = 30;
inline constexpr Rect normal{0, 0, 400, 100};
inline constexpr Rect hover{0, 100, 400, 100};
inline constexpr Rect pressed{0, 200, 400, 100};
inline constexpr Rect disabled{0, 300, 400, 100};
inline constexpr Rect focus{0, 400, 400, 100};
inline constexpr Rect turn_left{400, 0, 120, 120};
inline constexpr Rect turn_right{520, 0, 120, 120};
inline constexpr Rect check_off{400, 120, 80, 80};
inline constexpr Rect check_on{480, 120, 80, 80};
inline constexpr Rect grabber{560, 120, 80, 80};
inline constexpr Rect slider_track{400, 220, 240, 60};
inline constexpr Rect close{400, 300, 100, 100};
inline constexpr std::array<Named_rect, 12> regions{{{"normal", normal},
                                                     {"hover", hover},
                                                     {"pressed", pressed},
                                                     {"disabled", disabled},
                                                     {"focus", focus},
                                                     {"turn_left", turn_left},
                                                     {"turn_right", turn_right},
                                                     {"check_off", check_off},
                                                     {"check_on", check_on},
                                                     {"grabber", grabber},
                                                     {"slider_track", slider_track},
                                                     {"close", close}}};
}  // namespace buttons

// Panels: the dialog's popup, an inset frame for lists and grids, and tabs. Nine-patch, tintable.
namespace panels {
inline constexpr Picture picture{"assets/ui/panels.png", 1200, 500};
inline constexpr int patch_margin = 40;
inline constexpr Rect popup{0, 0, 600, 400};
inline constexpr Rect inset{600, 0, 600, 400};
inline constexpr Rect tab_selected{0, 400, 300, 100};
inline constexpr Rect tab_unselected{300, 400, 300, 100};
inline constexpr Rect tooltip{600, 400, 600, 100};
inline constexpr std::array<Named_rect, 5> regions{{{"popup", popup},
                                                    {"inset", inset},
                                                    {"tab_selected", tab_selected},
                                                    {"tab_unselected", tab_unselected},
                                                    {"tooltip", tooltip}}};
}  // namespace panels

// The title scene, in screen coordinates (camera at zoom 1 on (960, 540)). Each picture is one node of it.
namespace title {
inline constexpr Picture background{"assets/ui/intro_background.png", 1920, 1080};
inline constexpr Picture ground{"assets/ui/intro_ground.png", 1920, 360};
inline constexpr int ground_y = 720;
inline constexpr Picture pimlets{"assets/ui/intro_pimlets.png", 1920, 1080};
inline constexpr Picture swing{"assets/ui/intro_swing.png", 600, 640};
inline constexpr Rect swing_place{1240, 300, 600, 640};
inline constexpr Picture teacher{"assets/ui/intro_teacher.png", 300, 560};
inline constexpr Rect teacher_place{80, 400, 300, 560};
// The game's name, shown as "Alpha" when the title is on.
inline constexpr Picture logo{"assets/ui/intro_logo.png", 1200, 360};
inline constexpr Rect logo_place{360, 40, 1200, 360};
// The decorations shown by the nodes "Halloween", "Christmas" and "Easter", full-screen overlays.
inline constexpr Picture halloween{"assets/ui/intro_halloween.png", 1920, 1080};
inline constexpr Picture christmas{"assets/ui/intro_christmas.png", 1920, 1080};
inline constexpr Picture easter{"assets/ui/intro_easter.png", 1920, 1080};

inline constexpr Picture background_halloween{"assets/ui/intro_background_halloween.png", 1920, 1080};
inline constexpr Picture pimlets_halloween{"assets/ui/intro_pimlets_halloween.png", 1920, 1080};
inline constexpr Picture background_christmas{"assets/ui/intro_background_christmas.png", 1920, 1080};
inline constexpr Picture pimlets_christmas{"assets/ui/intro_pimlets_christmas.png", 1920, 1080};
inline constexpr Picture ground_christmas{"assets/ui/intro_ground_christmas.png", 1920, 360};
inline constexpr Picture background_easter{"assets/ui/intro_background_easter.png", 1920, 1080};
inline constexpr Picture pimlets_easter{"assets/ui/intro_pimlets_easter.png", 1920, 1080};
inline constexpr Picture ground_easter{"assets/ui/intro_ground_easter.png", 1920, 360};

// The pictures of "Background", "Pimlets" and "Ground" by holiday; the other holidays keep the scene's own.
struct Holiday_art {
    std::string_view holiday;
    Picture background;
    Picture pimlets;
    Picture ground;
};
inline constexpr std::array<Holiday_art, 6> by_holiday{{
    {"NONE", background, pimlets, ground},
    {"EASTER", background_easter, pimlets_easter, ground_easter},
    {"SUMMER_CAMP", background, pimlets, ground},
    {"BACK_TO_SCHOOL", background, pimlets, ground},
    {"HALLOWEEN", background_halloween, pimlets_halloween, ground},
    {"CHRISTMAS", background_christmas, pimlets_christmas, ground_christmas},
}};
}  // namespace title

// The five pointer images, largest first; each is 1.5 times the next, and so is its hotspot.
namespace cursors {
struct Cursor {
    Picture picture;
    double hotspot_x = 0;
    double hotspot_y = 0;
};
inline constexpr std::array<Cursor, 5> all{{{{"assets/ui/cursor_huge.png", 48, 48}, 2.4, 3.0},
                                            {{"assets/ui/cursor_big.png", 32, 32}, 1.6, 2.0},
                                            {{"assets/ui/cursor_normal.png", 21, 21}, 2.4 / 2.25, 3.0 / 2.25},
                                            {{"assets/ui/cursor_small.png", 14, 14}, 2.4 / 3.375, 3.0 / 3.375},
                                            {{"assets/ui/cursor_tiny.png", 9, 9}, 2.4 / 5.0625, 3.0 / 5.0625}}};
}  // namespace cursors

// Button icons on a 100-pixel grid. Rows 0 to 2 are the pad layouts (a column is the same physical
// button in every layout); row 3 is the keyboard and the mouse.
namespace input_icons {
inline constexpr Picture picture{"assets/ui/input_icons.png", 2500, 400};
inline constexpr int cell = 100;
enum class Pad_layout { XBOX = 0, NINTENDO = 1, PLAYSTATION = 2 };
// Columns by the button's Xbox label; the last twelve are the D-pad and the two sticks.
inline constexpr std::array<std::string_view, 25> pad_columns{
    "Menu",      "Back",        "Home",        "A",           "B",           "X",           "Y",
    "RB",        "LB",          "RT",          "LT",          "R/RS",        "L/LS",        "DPAD_UP",
    "DPAD_DOWN", "DPAD_LEFT",   "DPAD_RIGHT",  "LSTICK_UP",   "LSTICK_DOWN", "LSTICK_LEFT", "LSTICK_RIGHT",
    "RSTICK_UP", "RSTICK_DOWN", "RSTICK_LEFT", "RSTICK_RIGHT"};
constexpr Rect pad_icon(Pad_layout layout, int column) {
    return {column * cell, static_cast<int>(layout) * cell, cell, cell};
}
inline constexpr int keys_row_y = 300;
// Blank caps take the key's name as text on top of them.
inline constexpr std::array<Named_rect, 15> keys{{{"key", {0, keys_row_y, 100, 100}},
                                                  {"key_wide", {100, keys_row_y, 200, 100}},
                                                  {"key_space", {300, keys_row_y, 300, 100}},
                                                  {"key_up", {600, keys_row_y, 100, 100}},
                                                  {"key_down", {700, keys_row_y, 100, 100}},
                                                  {"key_left", {800, keys_row_y, 100, 100}},
                                                  {"key_right", {900, keys_row_y, 100, 100}},
                                                  {"key_enter", {1000, keys_row_y, 100, 100}},
                                                  {"key_shift", {1100, keys_row_y, 100, 100}},
                                                  {"key_tab", {1200, keys_row_y, 100, 100}},
                                                  {"key_esc", {1300, keys_row_y, 100, 100}},
                                                  {"mouse", {1400, keys_row_y, 100, 100}},
                                                  {"mouse_left", {1500, keys_row_y, 100, 100}},
                                                  {"mouse_right", {1600, keys_row_y, 100, 100}},
                                                  {"mouse_wheel", {1700, keys_row_y, 100, 100}}}};
}  // namespace input_icons

// The statistics screen's title and achievement icons: x = 100 x the member's index, titles on the first
// row and achievements on the second, in the order of their enumerations.
namespace title_icons {
inline constexpr Picture picture{"assets/ui/title_icons.png", 1400, 200};
inline constexpr int cell = 100;
inline constexpr std::array<std::string_view, 14> titles{
    "COMPLETIONIST", "TRAITOR", "SNIPER", "PSYCHO",      "MONOMANIAC", "TEACHERS_PET", "BULLY",
    "NICE",          "VICTIM",  "DUNCE",  "HYPERACTIVE", "LAZY",       "SPRINTER",     "NONE"};
inline constexpr std::array<std::string_view, 13> achievements{
    "FREEZER", "LAST_STANDING", "UNCAUGHT",   "RESCUER",   "JACK_OF_ALL_TRADES", "CHECK",  "TEAM_PLAYER",
    "PODIUM",  "FIRST",         "WOBBLONOOB", "WOBBLOFAN", "WOBBLOLORD",         "UNKNOWN"};
constexpr Rect title(int index) {
    return {index * cell, 0, cell, cell};
}
constexpr Rect achievement(int index) {
    return {index * cell, cell, cell, cell};
}
}  // namespace title_icons

// The main menu's support button: normal, hovered and pressed side by side.
namespace support_button {
inline constexpr Picture picture{"assets/ui/support_button.png", 480, 160};
inline constexpr Rect normal{0, 0, 160, 160};
inline constexpr Rect hover{160, 0, 160, 160};
inline constexpr Rect pressed{320, 0, 160, 160};
}  // namespace support_button

// Every picture the art tool writes.
inline constexpr std::array<Picture, 30> all_pictures{
    notebook::picture,
    notebook::single_page,
    doodles::picture,
    buttons::picture,
    panels::picture,
    title::background,
    title::ground,
    title::pimlets,
    title::swing,
    title::teacher,
    title::logo,
    title::halloween,
    title::christmas,
    title::easter,
    title::background_halloween,
    title::pimlets_halloween,
    title::background_christmas,
    title::pimlets_christmas,
    title::ground_christmas,
    title::background_easter,
    title::pimlets_easter,
    title::ground_easter,
    cursors::all[0].picture,
    cursors::all[1].picture,
    cursors::all[2].picture,
    cursors::all[3].picture,
    cursors::all[4].picture,
    input_icons::picture,
    title_icons::picture,
    support_button::picture,
};

// Written into the build folder beside the resources: every sheet with its regions and names.
inline constexpr std::string_view contact_sheet_name = "art_contact_sheet.png";

}  // namespace art
