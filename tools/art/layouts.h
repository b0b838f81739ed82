#pragma once

// Where every generated picture lives and how its regions are cut, for the art tool and for the game.
// Free of any drawing library so that game code can include it.

#include <array>
#include <string_view>
#include <vector>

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
inline constexpr std::array<Cursor, 5> all{
    {{{"assets/ui/cursor_huge.png", 48, 48}, 2.4, 3.0},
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

// The game modes' icons in the game creation menu, each 150 pixels square where its options panel
// reads it; the rest of the sheet is empty.
namespace mode_icons {
inline constexpr Picture picture{"assets/ui/mode_icons.png", 1350, 1300};
inline constexpr int side = 150;
inline constexpr std::array<Named_rect, 8> icons{{
    {"default", {1200, 0, side, side}},
    {"tag", {1200, 150, side, side}},
    {"family_tag", {1200, 300, side, side}},
    {"freeze_tag", {1200, 450, side, side}},
    {"bulldog", {1200, 600, side, side}},
    {"bulldog_fr", {1200, 750, side, side}},
    {"team", {500, 1000, side, side}},
    {"cfs", {500, 1150, side, side}},
}};
}  // namespace mode_icons

// The main menu's support button: normal, hovered and pressed side by side.
namespace support_button {
inline constexpr Picture picture{"assets/ui/support_button.png", 480, 160};
inline constexpr Rect normal{0, 0, 160, 160};
inline constexpr Rect hover{160, 0, 160, 160};
inline constexpr Rect pressed{320, 0, 160, 160};
}  // namespace support_button

// The play menu's tiles: one picture for each way to play.
namespace play_icons {
inline constexpr Picture picture{"assets/ui/play_icons.png", 800, 200};
inline constexpr int cell = 200;
inline constexpr Rect solo{0, 0, cell, cell};
inline constexpr Rect duo{200, 0, cell, cell};
inline constexpr Rect host{400, 0, cell, cell};
inline constexpr Rect join{600, 0, cell, cell};
inline constexpr std::array<Named_rect, 4> regions{
    {{"solo", solo}, {"duo", duo}, {"host", host}, {"join", join}}};
}  // namespace play_icons

// The collectible cards. Frames on the card sheet and inner areas on their own sheet share the card's
// cell and are cut by x: standard face, special face, back (frames only). Standard frames and every inner
// area are drawn light for the card's tints; the special frame and the back keep their own colours.
namespace cards {
inline constexpr Picture sheet{"assets/wobbloid/cards.png", 1200, 1000};
inline constexpr Picture inside_sheet{"assets/wobbloid/card_inside.png", 800, 560};
inline constexpr int width = 400;
inline constexpr int height = 560;
inline constexpr int standard_x = 0;
inline constexpr int special_x = 400;
inline constexpr int back_x = 800;
constexpr Rect frame(int x) {
    return {x, 0, width, height};
}
// Attribute icons by the attribute's number, then the face's and the back's stars and the logo.
inline constexpr int icon = 100;
constexpr Rect attribute_icon(int attribute) {
    return {0, 600 + icon * attribute, icon, icon};
}
inline constexpr Rect star{100, 600, icon, icon};
inline constexpr Rect back_star{200, 600, icon, icon};
inline constexpr Rect logo{300, 600, icon, icon};
// Where the face's parts go, from the card's centre.
inline constexpr Rect window{-160, -196, 320, 370};  // the inner area that the picture fills
inline constexpr int name_y = -232;                  // centre of the name's line, 270 wide at most
inline constexpr int footer_y = 222;                 // centre of the row of icon, stars and number
inline constexpr int back_number_y = 120;
inline constexpr int back_stars_y = 200;
// A card lying in the playground, about the point where it touches the ground, and the sparkles that
// pulse over it so that it is seen from afar.
inline constexpr Rect floor_card{400, 600, 320, 220};
inline constexpr Rect floor_sparkles{720, 600, 320, 220};

// The creatures: 13 columns by 4 rows, card n at column (n - 1) mod 13 and row (n - 1) div 13.
inline constexpr Picture pictures{"assets/wobbloid/wobbloids.png", 4030, 1760};
inline constexpr int picture_w = 310;
inline constexpr int picture_h = 440;
inline constexpr int columns = 13;
constexpr Rect picture(int number) {
    return {(number - 1) % columns * picture_w, (number - 1) / columns * picture_h, picture_w, picture_h};
}
inline constexpr double picture_scale = 0.8;  // on the face, to fit the window
}  // namespace cards

// The pimlets' seven sheets on the 100-pixel grid. A style is a strip of cells whose top is at 100 x its
// row; the tables space hair and heads two rows apart. Every cell is drawn about its centre, which the
// rig puts at the joint offsets below; views face right, the rig mirrors them for the left.
namespace pimlet_sheets {
inline constexpr int cell = 100;
enum Sheet { BASE, VARIANT, VARIANT2, VARIANT3, VARIANT4, VARIANT5, VARIANT6 };
inline constexpr std::array<Picture, 7> pictures{{{"assets/characters/pimlet_base.png", 1800, 2100},
                                                  {"assets/characters/pimlet_variant.png", 1800, 1900},
                                                  {"assets/characters/pimlet_variant2.png", 1800, 1900},
                                                  {"assets/characters/pimlet_variant3.png", 1800, 1900},
                                                  {"assets/characters/pimlet_variant4.png", 1800, 1900},
                                                  {"assets/characters/pimlet_variant5.png", 1800, 1900},
                                                  {"assets/characters/pimlet_variant6.png", 1800, 600}}};

// Views by column: down, down-side, side, up-side, up.
inline constexpr int views = 5;
inline constexpr std::array<std::string_view, views> view_names{"D", "DS", "S", "US", "U"};
constexpr int view_x(int view) {
    return view * cell;
}
// The left ear of a view sits this far right of its right ear.
inline constexpr int left_ear_x = 500;

// Eyes and mouths: groups of three columns (down, down-side, side) per expression.
inline constexpr int faces = 3;
inline constexpr int closed_eyes_x = 0;
inline constexpr int open_eyes_x = 300;  // sad, neutral and happy
inline constexpr int happiest_eyes_x = 600;
inline constexpr int saddest_eyes_x = 900;
inline constexpr int slap_eyes_x = 1200;
inline constexpr int frozen_eyes_x = 1500;
inline constexpr int sad_mouth_x = 0;  // saddest and sad
inline constexpr int neutral_mouth_x = 300;
inline constexpr int happy_mouth_x = 600;
inline constexpr int happiest_mouth_x = 900;
inline constexpr int slap_mouth_x = 1200;
inline constexpr int frozen_mouth_x = 1500;
inline constexpr int expressions = 6;

// Rows of the base sheet that no style table names.
inline constexpr int arms_cry_row = 1;  // fists rubbing the eyes, for the "Cry" pose
inline constexpr int mouth_row = 5;
inline constexpr int hands_row = 6;
inline constexpr int ears_row = 8;
inline constexpr int arms_rest_row = 9;
inline constexpr int arms_move_row = 10;
inline constexpr int legs_rest_row = 13;
inline constexpr int legs_move_row = 14;
inline constexpr int shoes_row = 15;  // on the ground; lifted one row below
inline constexpr int arm_slap_row = 17;
inline constexpr int wind_row = 18;
inline constexpr int effects_row = 19;
// Effects: the slap's boom, the sad cloud, then the particles' cells.
inline constexpr Rect boom{0, effects_row* cell, 200, 200};
inline constexpr Rect cloud{200, effects_row* cell, 200, 100};
inline constexpr std::array<Named_rect, 4> particles{{{"tear", {400, effects_row* cell, 100, 100}},
                                                      {"zzz", {500, effects_row* cell, 100, 100}},
                                                      {"star", {600, effects_row* cell, 100, 100}},
                                                      {"rain", {700, effects_row* cell, 100, 100}}}};

// Where each cell's centre sits relative to its parent's, in pixels; feet stand at the view's origin.
struct Offset {
    int x = 0;
    int y = 0;
};
namespace joints {
inline constexpr Offset hip{0, -52};
inline constexpr Offset torso{0, -28};  // from the hip
inline constexpr Offset head{0, -48};   // from the torso
inline constexpr Offset hair{0, -12};   // from the head; eyes and mouth sit on the head's centre
inline constexpr Offset ear_r{-38, 2};  // the left one mirrored
// Arms and legs: the right one at minus the view's spread, the left one at plus it; turned views are
// narrower.
inline constexpr int arm_y = -10;
inline constexpr std::array<int, views> arm_spread{28, 22, 6, 22, 28};
inline constexpr Offset hand{0, 26};  // from the arm
// The right crying arm's fist, from the arm, on the eye; the left arm is its mirror image.
inline constexpr Offset hand_cry{13, -34};
inline constexpr int leg_y = 18;
inline constexpr std::array<int, views> leg_spread{11, 9, 4, 9, 11};
inline constexpr Offset foot{0, 26};   // from the leg
inline constexpr Offset wind{-44, 0};  // from the slap arm
// Where the slap reaches forwards the arm is mirrored and its hand lower, under the chin.
inline constexpr Offset wind_forwards{44, 20};
}  // namespace joints
// The slap arm reaches out sideways in the down and up views, and forwards (mirrored) in the turned ones.
constexpr bool slap_reaches_forwards(int view) {
    return view >= 1 && view <= 3;
}

enum class Part { HAIR, HEAD, EYES, TSHIRT, PANTS, SHOES, MOUTH, HANDS, EARS, ARMS, LEGS, ARM_SLAP, WIND };
// One strip: `style` numbers the drawing of its part. `tinted`: drawn white to light grey for a tint;
// false for the looks that the game tints white, drawn in their own colours.
struct Strip {
    Part part;
    Sheet sheet;
    int row;
    int style;
    bool tinted = true;
    std::string_view name = "";
};
// Styles past the tables' own: the chase modes' heads, the team shirts, the empty eyes.
namespace special {
inline constexpr int wolf_head = 25;
inline constexpr int yeti_head = 26;
inline constexpr int monster_head = 27;
inline constexpr int bulldog_head = 28;
inline constexpr int hawk_head = 29;
inline constexpr int chicken_head = 30;
inline constexpr int fox_head = 31;
inline constexpr int snake_head = 32;
inline constexpr int red_team_shirt = 17;
inline constexpr int blue_team_shirt = 18;
inline constexpr int no_team_shirt = 19;
inline constexpr int no_eyes = 6;
}  // namespace special
// Hair style 22 is always shown white.
inline constexpr int white_hair_style = 22;
inline constexpr int shoes_lifted = 1;  // style of the lifted shoes
inline constexpr int arms_crying = 2;   // style of the arms bent up to the eyes

inline constexpr std::array<Strip, 81> strips{{
    // Hair, in the order of the hair table.
    {Part::HAIR, BASE, 2, 0},
    {Part::HAIR, VARIANT, 2, 1},
    {Part::HAIR, VARIANT2, 4, 2},
    {Part::HAIR, VARIANT3, 8, 3},
    {Part::HAIR, VARIANT, 10, 4},
    {Part::HAIR, VARIANT2, 10, 5},
    {Part::HAIR, VARIANT3, 10, 6},
    {Part::HAIR, VARIANT, 8, 7},
    {Part::HAIR, VARIANT2, 0, 8},
    {Part::HAIR, VARIANT2, 2, 9},
    {Part::HAIR, VARIANT3, 12, 10},
    {Part::HAIR, VARIANT, 4, 11},
    {Part::HAIR, VARIANT2, 12, 12},
    {Part::HAIR, VARIANT, 6, 13},
    {Part::HAIR, VARIANT2, 6, 14},
    {Part::HAIR, VARIANT2, 8, 15},
    {Part::HAIR, BASE, 0, 16},
    {Part::HAIR, VARIANT4, 4, 17},
    {Part::HAIR, VARIANT4, 6, 18},
    {Part::HAIR, VARIANT4, 0, 19},
    {Part::HAIR, VARIANT4, 2, 20},
    {Part::HAIR, VARIANT4, 10, 21},
    {Part::HAIR, VARIANT4, 8, 22, false},
    {Part::HAIR, VARIANT6, 0, 23},
    {Part::HAIR, VARIANT6, 2, 24},
    {Part::HAIR, VARIANT4, 12, special::wolf_head, false, "tag"},
    {Part::HAIR, VARIANT5, 2, special::yeti_head, false, "freeze_tag"},
    {Part::HAIR, VARIANT5, 7, special::monster_head, true, "family_tag"},
    {Part::HAIR, VARIANT5, 9, special::bulldog_head, true, "bulldog"},
    {Part::HAIR, VARIANT5, 11, special::hawk_head, true, "bulldog_fr"},
    {Part::HAIR, VARIANT5, 13, special::chicken_head, false, "chicken"},
    {Part::HAIR, VARIANT5, 15, special::fox_head, false, "fox"},
    {Part::HAIR, VARIANT5, 17, special::snake_head, false, "snake"},
    // Heads.
    {Part::HEAD, BASE, 4, 0},
    {Part::HEAD, VARIANT, 0, 1},
    {Part::HEAD, VARIANT3, 0, 2},
    {Part::HEAD, VARIANT3, 2, 3},
    {Part::HEAD, VARIANT3, 4, 4},
    {Part::HEAD, VARIANT3, 6, 5},
    // Eyes (glasses), and the empty eyes of the chase modes' heads.
    {Part::EYES, BASE, 7, 0, false},
    {Part::EYES, VARIANT, 12, 1, false},
    {Part::EYES, VARIANT, 13, 2, false},
    {Part::EYES, VARIANT2, 14, 3, false},
    {Part::EYES, VARIANT2, 15, 4, false},
    {Part::EYES, VARIANT2, 16, 5, false},
    {Part::EYES, VARIANT4, 14, special::no_eyes, false, "no_eyes"},
    // T-shirts, then the team shirts.
    {Part::TSHIRT, BASE, 11, 0},
    {Part::TSHIRT, VARIANT, 14, 1},
    {Part::TSHIRT, VARIANT, 15, 2},
    {Part::TSHIRT, VARIANT, 16, 3},
    {Part::TSHIRT, VARIANT, 17, 4},
    {Part::TSHIRT, VARIANT, 18, 5},
    {Part::TSHIRT, VARIANT3, 14, 6},
    {Part::TSHIRT, VARIANT3, 15, 7},
    {Part::TSHIRT, VARIANT3, 16, 8},
    {Part::TSHIRT, VARIANT3, 17, 9},
    {Part::TSHIRT, VARIANT3, 18, 10},
    {Part::TSHIRT, VARIANT4, 15, 11},
    {Part::TSHIRT, VARIANT4, 16, 12},
    {Part::TSHIRT, VARIANT4, 17, 13},
    {Part::TSHIRT, VARIANT4, 18, 14},
    {Part::TSHIRT, VARIANT6, 4, 15},
    {Part::TSHIRT, VARIANT6, 5, 16},
    {Part::TSHIRT, VARIANT5, 4, special::red_team_shirt, false, "team_red"},
    {Part::TSHIRT, VARIANT5, 5, special::blue_team_shirt, false, "team_blue"},
    {Part::TSHIRT, VARIANT5, 6, special::no_team_shirt, false, "team_none"},
    // Pants, shoes and the parts that every look shares.
    {Part::PANTS, BASE, 12, 0},
    {Part::PANTS, VARIANT2, 17, 1},
    {Part::PANTS, VARIANT2, 18, 2},
    {Part::SHOES, BASE, shoes_row, 0},
    {Part::SHOES, BASE, shoes_row + 1, shoes_lifted},
    {Part::MOUTH, BASE, mouth_row, 0, false},
    {Part::HANDS, BASE, hands_row, 0},
    {Part::EARS, BASE, ears_row, 0},
    {Part::ARMS, BASE, arms_rest_row, 0},
    {Part::ARMS, BASE, arms_move_row, 1},
    {Part::ARMS, BASE, arms_cry_row, arms_crying, true, "arms_cry"},
    {Part::LEGS, BASE, legs_rest_row, 0},
    {Part::LEGS, BASE, legs_move_row, 1},
    {Part::ARM_SLAP, BASE, arm_slap_row, 0},
    {Part::WIND, BASE, wind_row, 0, false},
}};

// The cells of a strip that the rig shows.
constexpr int columns(Part part) {
    switch (part) {
        case Part::EYES:
        case Part::MOUTH: return expressions * faces;
        case Part::EARS: return left_ear_x / cell + views;
        default: return views;
    }
}
constexpr Rect strip_cell(const Strip& strip, int column) {
    return {column * cell, strip.row * cell, cell, cell};
}
}  // namespace pimlet_sheets

// The teacher's sheet on the same grid: a grown-up in one colour, taller than the pimlets, in the five
// views. Arms at rest on row 6 and running on row 7, feet down on row 8 and lifted on row 9; the scold
// arms of the down-side view at the start of row 10.
namespace teacher_sheet {
inline constexpr Picture picture{"assets/characters/teacher.png", 500, 1100};
inline constexpr int cell = 100;
inline constexpr int hair_row = 0;
inline constexpr int head_row = 1;
inline constexpr int face_row = 2;
inline constexpr int torso_row = 3;
inline constexpr int hip_row = 4;
inline constexpr int legs_row = 5;
inline constexpr int arms_rest_row = 6;
inline constexpr int arms_run_row = 7;
inline constexpr int feet_down_row = 8;
inline constexpr int feet_lifted_row = 9;
inline constexpr Rect arm_hold{0, 1000, 100, 100};
inline constexpr Rect arm_scold{100, 1000, 100, 100};
namespace joints {
inline constexpr pimlet_sheets::Offset hip{0, -92};
inline constexpr pimlet_sheets::Offset legs{0, 50};      // from the hip
inline constexpr pimlet_sheets::Offset foot_r{-14, 88};  // from the hip
inline constexpr pimlet_sheets::Offset torso{0, -70};    // from the hip
inline constexpr pimlet_sheets::Offset head{0, -82};     // from the torso; hair and face on its centre
inline constexpr pimlet_sheets::Offset arm_r{-38, -8};   // from the torso
}  // namespace joints
// The rows that hold a cell per view.
inline constexpr std::array<int, 10> view_rows{hair_row,      head_row,       face_row,      torso_row,
                                               hip_row,       legs_row,       arms_rest_row, arms_run_row,
                                               feet_down_row, feet_lifted_row};
}  // namespace teacher_sheet

// The heads-up display's atlas, drawn in its own colours (nothing in it is meant to be tinted but the
// notification card). Symbols are round 200-pixel badges named by their key: the four actions the display
// registers itself and every object type key, each at the place its class registers it.
namespace hud {
inline constexpr Picture picture{"assets/ui/hud.png", 1800, 1200};
inline constexpr int symbol_size = 200;
inline constexpr std::array<Named_rect, 14> symbols{{
    {"Sprint", {0, 400, symbol_size, symbol_size}},
    {"Slap", {200, 400, symbol_size, symbol_size}},
    {"Swing", {400, 400, symbol_size, symbol_size}},
    {"Yoyo", {600, 400, symbol_size, symbol_size}},
    {"Leave", {0, 600, symbol_size, symbol_size}},
    {"Spring_rider", {200, 600, symbol_size, symbol_size}},
    {"Bubble_wand", {400, 600, symbol_size, symbol_size}},
    {"Skipping_rope", {600, 600, symbol_size, symbol_size}},
    {"Merry_go_round", {0, 800, symbol_size, symbol_size}},
    {"Game_console", {200, 800, symbol_size, symbol_size}},
    {"Drop", {400, 800, symbol_size, symbol_size}},
    {"Ball", {600, 800, symbol_size, symbol_size}},
    {"Cuddly_toy", {0, 1000, symbol_size, symbol_size}},
    {"See_saw", {200, 1000, symbol_size, symbol_size}},
}};
// The symbol registered under a key; empty for an unknown key.
constexpr Rect symbol(std::string_view key) {
    for (const Named_rect& named : symbols)
        if (named.name == key) return named.rect;
    return {};
}

// Notification icons, 100 pixels, by the Notification type they stand for ("NO_BONUS" shares "BONUS").
inline constexpr std::array<Named_rect, 5> notification_icons{{
    {"BONUS", {800, 150, 100, 100}},
    {"SOMEONE_LEFT", {1100, 100, 100, 100}},
    {"YOU_ARE_LATE", {1100, 200, 100, 100}},
    {"END_MESSAGE", {1100, 300, 100, 100}},
    {"INFO", {400, 1000, 100, 100}},
}};
// The objective list's check boxes.
inline constexpr Rect check_unticked{1150, 550, 50, 50};
inline constexpr Rect check_ticked{1100, 700, 50, 50};
// The hint icons of the four PlayStation face buttons, by the name the input service gives them.
inline constexpr std::array<Named_rect, 4> face_buttons{{
    {"PS_TRIANGLE", {1100, 600, 50, 50}},
    {"PS_CIRCLE", {1150, 600, 50, 50}},
    {"PS_CROSS", {1100, 650, 50, 50}},
    {"PS_SQUARE", {1150, 650, 50, 50}},
}};

// The display's own pieces. "Fun_meter": a dial centred in its cell over 270 degrees, from the saddest face
// down on the left (needle angle -0.75 pi) over the top (angle 0) to the happiest down on the right
// (0.75 pi), red to green.
inline constexpr Rect fun_meter{0, 0, 400, 400};
// The needle, drawn pointing up (angle 0); it turns about `needle_pivot` of its cell, which goes on the
// dial's centre.
inline constexpr Rect fun_needle{400, 0, 100, 200};
inline constexpr pimlet_sheets::Offset needle_pivot{50, 160};
// The first action button's shine, a ring of light laid over a symbol.
inline constexpr Rect shine{500, 0, 200, 200};
// A notification card: white so that a card can be tinted, its icon standing over the left end.
inline constexpr Rect notification{1200, 0, 600, 100};
inline constexpr std::array<Named_rect, 6> regions{{{"Fun_meter", fun_meter},
                                                    {"needle", fun_needle},
                                                    {"shine", shine},
                                                    {"notification", notification},
                                                    {"check_unticked", check_unticked},
                                                    {"check_ticked", check_ticked}}};
}  // namespace hud

// The coloured gauge of the stamina bar and of the equipment's success gauge: an empty bar with its outline,
// the fill laid over it at the same size (white, tinted by the gauge's colour, inset so that the outline
// shows around it), both nine-patches, and the limit marker, whose line is its cell's middle column.
namespace bars {
inline constexpr Picture picture{"assets/ui/bars.png", 280, 80};
inline constexpr int patch_margin = 16;
inline constexpr Rect background{0, 0, 240, 40};
inline constexpr Rect fill{0, 40, 240, 40};
inline constexpr Rect limit{250, 0, 24, 80};
inline constexpr std::array<Named_rect, 3> regions{
    {{"background", background}, {"fill", fill}, {"limit", limit}}};
}  // namespace bars

// The teleport effect's two sprites: "Boom", a puff left where the character was (turned at random), and
// "Path", the trail towards where it went: 400 pixels long at scale 1, lying along x from its left end,
// which goes on the old place, so that stretching it by the distance / 400 makes it reach the new one.
namespace teleport {
inline constexpr Picture picture{"assets/ui/teleport.png", 600, 200};
inline constexpr Rect boom{0, 0, 200, 200};
inline constexpr Rect path{200, 50, 400, 100};
inline constexpr int path_length = 400;
inline constexpr std::array<Named_rect, 2> regions{{{"Boom", boom}, {"Path", path}}};
}  // namespace teleport

// The toys: the five held toys' body parts and floor pictures, the ball and the bubbles, on one sheet on the
// pimlets' 100-pixel grid. Body cells take a view per column like the pimlet sheets (down, down-side, side,
// up-side, up, facing right) and are drawn about their cell's centre: an arm's centre is its shoulder, which
// the rig puts at the arm joint. Floor pictures sit in column 5 of their rows, the ball and the bubbles in
// columns 6 to 8. Tinted cells are white to light grey; consoles and bubbles keep their own colours.
namespace toys {
inline constexpr Picture picture{"assets/hand_objects/toys.png", 900, 2200};
inline constexpr int cell = 100;
inline constexpr int views = 5;
inline constexpr int floor_x = 500;
// Rows (y = 100 x row). The yoyo arm's two rows are the y = 0 (spinning) and y = 100 (stopped) of the
// yoyo body; consoles and cuddly toys take y = 900 and y = 1500 plus 100 x their variant.
inline constexpr int yoyo_arm_spinning_row = 0;  // open hand, the string hanging from it
inline constexpr int yoyo_arm_stopped_row = 1;   // the hand closed on the yoyo's string
inline constexpr int wand_arm_r_row = 2;         // "Arm_R_wand": the hand that holds the wand to the mouth
inline constexpr int wand_arm_l_row = 3;         // "Arm_L_wand": the other hand on the tummy
inline constexpr int wand_row = 4;               // "Wand", tinted; floor picture in column 5
inline constexpr int hug_arms_row = 5;           // "Arms_toy": both arms round the cuddly toy, drawn over it
inline constexpr int console_arm_row = 6;        // "Arm_console" frames 0 and 1 on rows 6 and 7
inline constexpr int console_back_arm_row = 12;  // "Back_arm" frames 0 and 1 on rows 12 and 13
inline constexpr int console_frames = 2;
inline constexpr int console_row = 9;  // "Console", variants 0 to 2 on rows 9 to 11; floor in column 5
inline constexpr int consoles = 3;
inline constexpr int handle_row = 14;      // "Handle", tinted; the coiled rope's floor picture in column 5
inline constexpr int cuddly_toy_row = 15;  // "Cuddly_toy", variants 0 to 2 on rows 15 to 17, tinted
inline constexpr int cuddly_toys = 3;
inline constexpr int rope_arm_r_row = 18;  // "Arm_R_rope": arm out to the side, fist round the handle
inline constexpr int rope_arm_l_row = 19;  // "Arm_L_rope"
// "Yoyo": eight frames of one throw, 100 x 200, the same in every view, tinted. The string hangs from the
// top centre of each frame (the pivot, on the yoyo arm's hand) to the yoyo, which goes down and back up.
inline constexpr int yoyo_frames_y = 2000;
inline constexpr int yoyo_frames = 8;
inline constexpr pimlet_sheets::Offset yoyo_pivot{50, 0};
constexpr Rect yoyo_frame(int frame) {
    return {frame * cell, yoyo_frames_y, cell, 2 * cell};
}
constexpr Rect body_cell(int row, int view) {
    return {view * cell, row * cell, cell, cell};
}
constexpr Rect console_cell(int variant, int view) {
    return body_cell(console_row + variant, view);
}
constexpr Rect cuddly_toy_cell(int variant, int view) {
    return body_cell(cuddly_toy_row + variant, view);
}
// Floor pictures, about their cell's centre, which stands on the ground.
inline constexpr Rect yoyo_floor{floor_x, 0, cell, cell};
inline constexpr Rect wand_floor{floor_x, wand_row* cell, cell, cell};
inline constexpr Rect rope_floor{floor_x, handle_row* cell, cell, cell};
constexpr Rect console_floor(int variant) {
    return {floor_x, (console_row + variant) * cell, cell, cell};
}
constexpr Rect cuddly_toy_floor(int variant) {
    return {floor_x, (cuddly_toy_row + variant) * cell, cell, cell};
}
// Hold points by view, from the centre of an arm's cell (its shoulder). Left arms are drawn where they stand
// (not mirrored): the left rope arm's hand is the right one's with x negated in the down and up views.
using Hold = std::array<pimlet_sheets::Offset, views>;
inline constexpr Hold wand_hand{
    {{22, 8}, {26, 8}, {30, 6}, {22, 8}, {22, 8}}};  // "Wand", its ring at the mouth
inline constexpr Hold rope_hand{{{-30, 22}, {-22, 24}, {8, 26}, {-22, 24}, {-30, 22}}};  // "Handle"
inline constexpr Hold rope_hand_l{{{30, 22}, {22, 24}, {14, 26}, {22, 24}, {30, 22}}};
inline constexpr Hold yoyo_hand{{{-4, 30}, {8, 28}, {16, 26}, {8, 28}, {-4, 30}}};  // the yoyo's pivot
// The hands of "Arm_console" and "Back_arm" on the ends of the console.
inline constexpr Hold console_hand{{{4, 18}, {24, 16}, {22, 14}, {18, 14}, {4, 18}}};
inline constexpr Hold console_back_hand{{{-4, 18}, {10, 16}, {16, 14}, {10, 14}, {-4, 18}}};
// Where the cuddly toy ("Cuddly_toy", under "Arms_toy") and the console sit, from the torso's centre: in
// front of the chest, so further forwards in the turned views.
inline constexpr Hold hugged{{{0, 8}, {8, 8}, {16, 8}, {8, 8}, {0, 8}}};
inline constexpr Hold held_console{{{0, 6}, {10, 6}, {20, 4}, {10, 6}, {0, 6}}};
// The handle's "Marker" (where the rope leaves it), from the handle's centre: its bottom end.
inline constexpr pimlet_sheets::Offset handle_marker{0, 18};
// The ball: its ground shadow, the tinted "Back" that turns as it rolls and the untinted "Sprite" (outline
// and shine, clear inside), whose child "Back" is drawn behind it; all three centred on the ball, which is 64
// pixels across.
inline constexpr Rect ball_shadow{600, 0, cell, cell};
inline constexpr Rect ball_back{700, 0, cell, cell};
inline constexpr Rect ball_sprite{800, 0, cell, cell};
inline constexpr int ball_radius = 32;
// A bubble (its "Sprite", about its centre), the small shadow under it, and the two frames of its burst.
inline constexpr Rect bubble{600, 100, cell, cell};
inline constexpr Rect bubble_shadow{600, 200, cell, cell};
inline constexpr Rect bubble_burst_0{700, 100, cell, cell};
inline constexpr Rect bubble_burst_1{800, 100, cell, cell};
// Every cell drawn on the sheet, by name.
inline constexpr std::array<Named_rect, 30> regions{{
    {"yoyo_arm_spinning", {0, yoyo_arm_spinning_row* cell, views* cell, cell}},
    {"yoyo_arm_stopped", {0, yoyo_arm_stopped_row* cell, views* cell, cell}},
    {"yoyo_floor", yoyo_floor},
    {"wand_arm_r", {0, wand_arm_r_row* cell, views* cell, cell}},
    {"wand_arm_l", {0, wand_arm_l_row* cell, views* cell, cell}},
    {"wand", {0, wand_row* cell, views* cell, cell}},
    {"wand_floor", wand_floor},
    {"hug_arms", {0, hug_arms_row* cell, views* cell, cell}},
    {"console_arm", {0, console_arm_row* cell, views* cell, console_frames* cell}},
    {"console_0", {0, console_row* cell, views* cell, cell}},
    {"console_1", {0, (console_row + 1) * cell, views* cell, cell}},
    {"console_2", {0, (console_row + 2) * cell, views* cell, cell}},
    {"console_floor_0", console_floor(0)},
    {"console_floor_1", console_floor(1)},
    {"console_floor_2", console_floor(2)},
    {"console_back_arm", {0, console_back_arm_row* cell, views* cell, console_frames* cell}},
    {"handle", {0, handle_row* cell, views* cell, cell}},
    {"rope_floor", rope_floor},
    {"cuddly_toy", {0, cuddly_toy_row* cell, views* cell, cuddly_toys* cell}},
    {"cuddly_floor_0", cuddly_toy_floor(0)},
    {"cuddly_floor_1", cuddly_toy_floor(1)},
    {"cuddly_floor_2", cuddly_toy_floor(2)},
    {"rope_arms", {0, rope_arm_r_row* cell, views* cell, 2 * cell}},
    {"yoyo", {0, yoyo_frames_y, yoyo_frames* cell, 2 * cell}},
    {"ball_shadow", ball_shadow},
    {"ball_back", ball_back},
    {"ball_sprite", ball_sprite},
    {"bubble", bubble},
    {"bubble_burst", {700, 100, 2 * cell, cell}},
    {"bubble_shadow", bubble_shadow},
}};
}  // namespace toys

// The playground's pictures. World pixels: a pimlet stands about 180 tall; the field is about 9000 x 5600.
namespace playground {
// The floor's tile set, 100-pixel tiles, addressed by atlas coordinates in tiles. Rows 0 and 1: asphalt
// meeting grass, one tile per set of grass corners (bit 1 top left, 2 top right, 4 bottom right, 8 bottom
// left), so that any grass shape drawn on the corners of the grid joins up; tile 0 is bare asphalt and 15
// plain grass. Row 2: plain asphalt and plain grass variants. Rows 12 to 23: the sixteen decorations of
// "Layer2", each three tiles square, at x in 0, 3, 6, 9 and y in 12, 15, 18, 21 (faint wear, cracks,
// pebbles, leaves and tufts, and a few small chalk drawings), drawn over the floor with clear surroundings.
namespace tiles {
inline constexpr Picture picture{"assets/level/ground_tiles.png", 1200, 2400};
inline constexpr int size = 100;
struct Atlas {
    int x = 0;
    int y = 0;
};
constexpr Atlas grass_corners(int mask) {
    return {mask % 8, mask / 8};
}
inline constexpr int variants = 4;
constexpr Atlas asphalt(int variant) {
    return {variant, 2};
}
constexpr Atlas grass(int variant) {
    return {variants + variant, 2};
}
inline constexpr int decoration_size = 3;
inline constexpr int decorations = 16;
// In the order the ground lists them: y outer, x inner.
constexpr Atlas decoration(int i) {
    return {i % 4 * decoration_size, 12 + i / 4 * decoration_size};
}
inline constexpr std::array<std::string_view, decorations> decoration_names{
    "hopscotch",   "crack", "pebbles",     "worn_patch", "tuft", "stain", "leaves", "chalk_sun",
    "fine_cracks", "grit",  "chalk_heart", "scuffs",     "twig", "moss",  "repair", "sand"};
constexpr Rect region(Atlas a, int tiles = 1) {
    return {a.x * size, a.y * size, tiles * size, tiles * size};
}
inline constexpr std::array<std::string_view, 16> corner_names{
    "corners_0",  "corners_1",  "corners_2",  "corners_3", "corners_4",  "corners_5",
    "corners_6",  "corners_7",  "corners_8",  "corners_9", "corners_10", "corners_11",
    "corners_12", "corners_13", "corners_14", "corners_15"};
inline constexpr std::array<std::string_view, variants> asphalt_names{"asphalt_0", "asphalt_1", "asphalt_2",
                                                                      "court_line"};
inline constexpr std::array<std::string_view, variants> grass_names{"grass_0", "grass_1", "grass_2",
                                                                    "grass_3"};
inline constexpr auto regions = [] {
    std::array<Named_rect, 16 + 2 * variants + decorations> all{};
    size_t n = 0;
    for (int mask = 0; mask < 16; ++mask)
        all[n++] = {corner_names[mask], region(grass_corners(mask))};
    for (int v = 0; v < variants; ++v) {
        all[n++] = {asphalt_names[v], region(asphalt(v))};
        all[n++] = {grass_names[v], region(grass(v))};
    }
    for (int i = 0; i < decorations; ++i)
        all[n++] = {decoration_names[i], region(decoration(i), decoration_size)};
    return all;
}();
}  // namespace tiles

// The school: the brick building seen from the playground, its bottom edge on the ground line. The two door
// layers "Closed_door" and "Open_door" and the bell go on it at the places below (school coordinates).
namespace school {
inline constexpr Picture picture{"assets/level/school.png", 1800, 1100};
inline constexpr Picture parts{"assets/level/school_parts.png", 800, 500};
inline constexpr Rect closed_door{0, 0, 300, 400};
inline constexpr Rect open_door{300, 0, 300, 400};
// "Bell_support" (the bracket, pivot at its wall end) and its bell, which swings about its top; "Ding", the
// two frames of the ringing waves, centred on the bell.
inline constexpr Rect bell_support{600, 0, 200, 100};
inline constexpr Rect bell{600, 100, 100, 100};
inline constexpr Rect ding_0{600, 200, 200, 150};
inline constexpr Rect ding_1{600, 350, 200, 150};
inline constexpr Rect door_place{750, 700, 300, 400};
inline constexpr pimlet_sheets::Offset bell_support_place{1100, 790};  // the bracket's wall end
inline constexpr pimlet_sheets::Offset bell_pivot{1260, 796};          // the bell's top
inline constexpr int ground_line = 1100;                               // the building stands on it
inline constexpr std::array<Named_rect, 6> part_regions{{{"Closed_door", closed_door},
                                                         {"Open_door", open_door},
                                                         {"Bell_support", bell_support},
                                                         {"bell", bell},
                                                         {"Ding_0", ding_0},
                                                         {"Ding_1", ding_1}}};
}  // namespace school

// Fences round the field, tintable white: a straight run along x, a short run seen end on (for the sides),
// a post and a gate. Each stands on the bottom edge of its region.
namespace fences {
inline constexpr Picture picture{"assets/level/fences.png", 800, 400};
inline constexpr Rect run{0, 0, 400, 200};
inline constexpr Rect side{400, 0, 100, 400};
inline constexpr Rect post{500, 0, 100, 200};
inline constexpr Rect gate{0, 200, 400, 200};
inline constexpr std::array<Named_rect, 4> regions{
    {{"run", run}, {"side", side}, {"post", post}, {"gate", gate}}};
}  // namespace fences

// What lies on the floor under equipment and plants: the big support under the first group of equipment,
// the two small ones, tinted from the light ramp, and the plant hole. Each is centred in its region.
namespace supports {
inline constexpr Picture picture{"assets/level/supports.png", 1200, 700};
inline constexpr Rect big{0, 0, 1200, 500};
inline constexpr Rect small{0, 500, 400, 200};
inline constexpr Rect plant_hole{400, 500, 300, 200};
inline constexpr std::array<Named_rect, 3> regions{
    {{"Big_support", big}, {"Small_support", small}, {"Plant_hole", plant_hole}}};
}  // namespace supports

// The plant's three variants ("Variant1" a tree, "Variant2" a bush, "Variant3" a flower bed), each standing
// on the bottom centre of its region (the pivot, on the object marker).
namespace plants {
inline constexpr Picture picture{"assets/level/plants.png", 1000, 500};
inline constexpr std::array<Named_rect, 3> variants{
    {{"Variant1", {0, 0, 400, 500}}, {"Variant2", {400, 200, 300, 300}}, {"Variant3", {700, 250, 300, 250}}}};
constexpr pimlet_sheets::Offset pivot(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h};
}
}  // namespace plants

// The ambient effects: "Butterfly" (four frames of "default", tintable white), "Leaf" (five leaves 100
// pixels apart, x = 100 x the leaf) and the snowflake particle; each drawn about its region's centre.
namespace ambient {
inline constexpr Picture butterfly{"assets/level/butterfly.png", 400, 100};
inline constexpr int butterfly_frames = 4;
constexpr Rect butterfly_frame(int frame) {
    return {frame * 100, 0, 100, 100};
}
inline constexpr Picture leaves{"assets/level/leaves.png", 500, 100};
inline constexpr int leaf_count = 5;
constexpr Rect leaf(int i) {
    return {i * 100, 0, 100, 100};
}
inline constexpr Picture snowflake{"assets/level/snowflake.png", 64, 64};
inline constexpr std::array<Named_rect, butterfly_frames> butterfly_regions{
    {{"frame_0", butterfly_frame(0)},
     {"frame_1", butterfly_frame(1)},
     {"frame_2", butterfly_frame(2)},
     {"frame_3", butterfly_frame(3)}}};
inline constexpr std::array<Named_rect, leaf_count> leaf_regions{{{"leaf_0", leaf(0)},
                                                                  {"leaf_1", leaf(1)},
                                                                  {"leaf_2", leaf(2)},
                                                                  {"leaf_3", leaf(3)},
                                                                  {"leaf_4", leaf(4)}}};
}  // namespace ambient

// The holiday decorations of the groups "Halloween", "Christmas" and "Easter", each standing on the bottom
// centre of its region.
namespace decorations {
inline constexpr Picture picture{"assets/level/decorations.png", 1200, 600};
inline constexpr std::array<Named_rect, 12> regions{{
    {"pumpkin", {0, 0, 200, 200}},
    {"bat", {200, 0, 200, 200}},
    {"ghost", {400, 0, 200, 200}},
    {"garland_halloween", {600, 0, 600, 200}},
    {"christmas_tree", {0, 200, 200, 400}},
    {"present", {200, 200, 200, 200}},
    {"snowman", {400, 200, 200, 400}},
    {"garland_christmas", {600, 200, 600, 200}},
    {"egg", {200, 400, 200, 200}},
    {"bunny", {600, 400, 200, 200}},
    {"basket", {800, 400, 200, 200}},
    {"egg_nest", {1000, 400, 200, 200}},
}};
}  // namespace decorations

// The season packs' pictures: each replaces the base picture of the same name at its base path inside the
// season's pack, so that the playground loads them under the base path.
struct Seasonal {
    std::string_view season;  // the pack's name
    Picture base;
    Picture picture;
};
inline constexpr std::array<Seasonal, 7> by_season{{
    {"spring", tiles::picture, {"assets/level/ground_tiles_spring.png", 1200, 2400}},
    {"spring", plants::picture, {"assets/level/plants_spring.png", 1000, 500}},
    {"fall", tiles::picture, {"assets/level/ground_tiles_fall.png", 1200, 2400}},
    {"fall", plants::picture, {"assets/level/plants_fall.png", 1000, 500}},
    {"winter", tiles::picture, {"assets/level/ground_tiles_winter.png", 1200, 2400}},
    {"winter", plants::picture, {"assets/level/plants_winter.png", 1000, 500}},
    {"winter", school::picture, {"assets/level/school_winter.png", 1800, 1100}},
}};

// The named regions of the toys' and the playground's pictures (a seasonal picture has its base's); empty for
// the other pictures.
inline std::vector<Named_rect> named_regions(const Picture& picture) {
    auto list = [](const auto& regions) { return std::vector<Named_rect>(regions.begin(), regions.end()); };
    std::string_view path = picture.path;
    for (const Seasonal& seasonal : by_season)
        if (seasonal.picture.path == path) path = seasonal.base.path;
    if (path == toys::picture.path) return list(toys::regions);
    if (path == tiles::picture.path) return list(tiles::regions);
    if (path == school::picture.path) return {{"Door", school::door_place}};
    if (path == school::parts.path) return list(school::part_regions);
    if (path == fences::picture.path) return list(fences::regions);
    if (path == supports::picture.path) return list(supports::regions);
    if (path == plants::picture.path) return list(plants::variants);
    if (path == ambient::butterfly.path) return list(ambient::butterfly_regions);
    if (path == ambient::leaves.path) return list(ambient::leaf_regions);
    if (path == decorations::picture.path) return list(decorations::regions);
    return {};
}
}  // namespace playground
// The playground equipment. Every sprite is a named region of its apparatus's sheet with a pivot: the
// point of the region, from its top-left corner, that sits on the sprite's node and about which the node
// turns (a centred Sprite2D takes the offset `centred_offset`, an uncentred one minus the pivot). Places are
// where a child node goes in its parent's coordinates, at scale 1 (a pimlet stands about 180 px tall); an
// apparatus's own origin is on the ground under its middle. Tintable parts are drawn white to light grey:
// tint them with self_modulate, so that what hangs under them keeps its colours. A rider is drawn on the
// apparatus's rig, whose "Hip" goes on the place's `saddle` (the rig node itself at saddle -
// pimlet_sheets::joints::hip).
namespace equipment {
using Point = pimlet_sheets::Offset;
struct Part {
    std::string_view name;
    Rect rect;
    Point pivot;
};
constexpr Point centred_offset(const Part& part) {
    return {part.rect.w / 2 - part.pivot.x, part.rect.h / 2 - part.pivot.y};
}

// The hint sprites that the equipment shows a player: which way to press now. Drawn in their own colours.
namespace hints {
inline constexpr Picture picture{"assets/equipment/hints.png", 560, 200};
inline constexpr Part arrow_left{"Arrow_L", {0, 0, 100, 100}, {50, 50}};
inline constexpr Part arrow_right{"Arrow_R", {100, 0, 100, 100}, {50, 50}};
inline constexpr Part arrow_up{"Up_arrow", {200, 0, 100, 100}, {50, 50}};
inline constexpr Part arrow_down{"Down_arrow", {300, 0, 100, 100}, {50, 50}};
// The merry-go-round's pusher hint: a round badge, and over it an arrow that points right at rotation 0.
inline constexpr Part arrow_background{"Arrow_background", {400, 0, 160, 160}, {80, 80}};
inline constexpr Part arrow{"Arrow", {0, 100, 160, 100}, {80, 50}};
inline constexpr std::array<Part, 6> parts{arrow_left, arrow_right,      arrow_up,
                                           arrow_down, arrow_background, arrow};
}  // namespace hints
}  // namespace equipment

// The double swing in three-quarter view: two A-frame ends ("Holder_L" in front, "Holder_R" behind) and a
// beam rising from the front end to the back one, in two halves "Bar_L" and "Bar_R" (each seat's node).
// Each seat hangs on two ropes, "Rope_L" in front and "Rope_R" behind, which hang straight down from their
// pivots at rotation 0; the seat's board "Rope_R/Seat" spans both rope ends. Drawn unmirrored; a mirrored
// swing mirrors its whole node (horizontal scale -1). Back to front: "Holder_R", "Bar_R" and its seat,
// "Bar_L" and its seat, "Holder_L"; in a seat, "Rope_R", the board and its rider, "Rope_L".
namespace swing {
using equipment::Part;
using equipment::Point;
inline constexpr Picture picture{"assets/equipment/swing.png", 880, 560};
// Tintable, with the swing's colour.
inline constexpr Part holder{"Holder", {0, 0, 500, 400}, {250, 24}};  // pivot: the top where the beam rests
inline constexpr Part bar{"Bar", {500, 0, 170, 120}, {85, 60}};       // pivot: the middle of the half beam
// In their own colours.
inline constexpr Part rope{"Rope", {670, 0, 40, 270}, {20, 14}};  // pivot: the hook at the top
inline constexpr Part seat{"Seat", {710, 0, 160, 90}, {80, 42}};  // pivot: the middle of the board
// The holiday decorations of "Bar_R", each with its pivot on the bar's.
inline constexpr Part halloween{"Halloween", {0, 400, 160, 160}, {80, 80}};
inline constexpr Part christmas{"Christmas", {160, 400, 160, 160}, {80, 80}};
inline constexpr Part christmas2{"Christmas2", {320, 400, 160, 160}, {80, 80}};
inline constexpr Part easter{"Easter", {480, 400, 160, 160}, {80, 80}};
inline constexpr Part easter2{"Easter2", {640, 400, 160, 160}, {80, 110}};
inline constexpr std::array<Part, 9> parts{holder,    bar,        rope,   seat,   halloween,
                                           christmas, christmas2, easter, easter2};

// Places in the swing's coordinates.
inline constexpr Point holder_l{-110, -270};
inline constexpr Point holder_r{110, -410};
inline constexpr Point bar_l{-55, -305};
inline constexpr Point bar_r{55, -375};
// From a bar: its two ropes.
inline constexpr Point rope_l{-20, 13};
inline constexpr Point rope_r{20, -13};
inline constexpr int rope_length = 240;
// From a rope's pivot: where the rider's hand holds it ("Rope_L/Hand_R", "Rope_R/Hand_L").
inline constexpr Point hand_on_rope{0, 170};
// From "Rope_R": the seat, at the middle between both rope ends; from the seat: the rider's hip.
inline constexpr Point seat_on_rope{-20, rope_length + 13};
inline constexpr Point saddle{0, -8};
}  // namespace swing

// The see-saw from the side: a plank "Support/Bar" turning about its middle on a stand seen as two
// triangles (the back one behind the plank, the front one with the axle before it), a seat at each end with
// a handle ("Holder") before the rider, and a half-buried tyre under each end where the plank lands. Seats
// and handles are drawn for the left end, the rider facing right; the right end mirrors them. Back to
// front: the tyres, "Triangle_back", the plank with its seats (seat, rider, handle), "Triangle_front".
namespace see_saw {
using equipment::Part;
using equipment::Point;
inline constexpr Picture picture{"assets/equipment/see_saw.png", 640, 360};
// Tintable: the plank with the first colour, the triangles and handles with the second.
inline constexpr Part bar{"Bar", {0, 0, 640, 60}, {320, 30}};                       // pivot: the axle
inline constexpr Part triangle_back{"Triangle_back", {0, 60, 180, 150}, {90, 22}};  // pivot: the apex
inline constexpr Part triangle_front{"Triangle_front", {180, 60, 180, 150}, {90, 22}};
inline constexpr Part holder{"Holder", {360, 60, 60, 110}, {30, 96}};  // pivot: its foot on the plank
// In their own colours.
inline constexpr Part seat{"Seat", {420, 60, 100, 50}, {50, 40}};   // pivot: its bottom on the plank
inline constexpr Part tire{"Tire", {360, 220, 140, 80}, {70, 60}};  // pivot: on the ground
inline constexpr std::array<Part, 6> parts{bar, triangle_back, triangle_front, holder, seat, tire};

// Places in the "Support" node's coordinates, itself at the see-saw's origin.
inline constexpr Point axle{0, -120};  // "Support/Bar" and both triangles
inline constexpr Point tire_l{-270, 0};
inline constexpr Point tire_r{270, 0};
// From the bar: the seats (the right one mirrored); from a seat: its handle and the rider's hip; from the
// handle: where the hand holds it ("Holder/Arm_L" at grip - pimlet_sheets::joints::hand).
inline constexpr Point seat_l{-270, -14};
inline constexpr Point seat_r{270, -14};
inline constexpr Point holder_on_seat{58, 0};
inline constexpr Point grip{0, -74};  // from the handle's pivot
inline constexpr Point saddle{-6, -22};
// The plank's turn, in radians, when an end rests on its tyre.
inline constexpr double tilt_on_tire = 0.18;
}  // namespace see_saw

// The spring rider from the side: a base plate ("Support"), five springs stacked on it, each turning about
// its foot, and on the last one the seat: the design's "Back" behind the rider and "Front" (head and handle)
// before it, the rider between them. Designs face right; a mirrored spring rider mirrors its whole node.
namespace spring_rider {
using equipment::Part;
using equipment::Point;
inline constexpr Picture picture{"assets/equipment/spring_rider.png", 1600, 900};
inline constexpr Part support{"Support", {0, 0, 300, 100}, {150, 60}};  // pivot: on the ground
inline constexpr Part spring{"Spring", {300, 0, 100, 70}, {50, 48}};    // tintable; pivot: its foot
// The four seat designs by the sheet position of their "Back" (the spring rider's `POSSIBLE_SKINS`): a
// horse, a duck, a ladybird and a dolphin. Each "Front" is 200 pixels to the right of its "Back"; both are
// 200-pixel cells with their pivot on the top of the springs.
inline constexpr int design_size = 200;
inline constexpr int front_dx = 200;
inline constexpr std::array<Point, 4> designs{{{400, 500}, {800, 500}, {1200, 500}, {400, 700}}};
inline constexpr std::array<std::string_view, 4> design_names{"horse", "duck", "ladybird", "dolphin"};
inline constexpr Point seat_pivot{100, 160};
// The designs are drawn at this scale of their handle and saddle numbers below.
inline constexpr double design_scale = 0.88;
constexpr Rect back(int design) {
    return {designs[design].x, designs[design].y, design_size, design_size};
}
constexpr Rect front(int design) {
    return {designs[design].x + front_dx, designs[design].y, design_size, design_size};
}
inline constexpr std::array<Part, 2> parts{support, spring};

// Places: the first spring on the support, each spring on the one below, the seat on the last; from the
// seat: the rider's hip, and the handle's grip, the place of "Front/Handle_L" (its "Arm_L" at
// -pimlet_sheets::joints::hand, so that the hand is on the grip).
inline constexpr Point spring1{0, -14};
inline constexpr Point spring_step{0, -22};
inline constexpr int springs = 5;
inline constexpr Point seat{0, -22};
inline constexpr Point saddle{-9, -81};
inline constexpr Point handle_l{26, -92};
}  // namespace spring_rider

// The merry-go-round: a round tray seen at the ground's 2:1 slant. "Base" (the tray's side and its shadow)
// is drawn as seen; "Circle" and "Quarter" are drawn round, to turn under a node scaled (1, 0.5)
// ("Tray_background"): "Quarter1" and "Quarter2" are the same wedge, from angle 0 to a quarter turn, turned
// by 0 and by half a turn. Each holder is a handle loop: its outer post at the rim ("Holder_out") and inner
// post ("Holder_center"), both tintable and standing on their feet, and a bolt ("Screw"). "Arm" is the
// pusher's other arm reaching the handle, white for the skin tint, hanging down from its hand at rotation 0:
// the quarter steps set its region's x to `arm_front_x` where it is drawn before the screw (fingers seen)
// and to `arm_back_x` where behind it (knuckles seen).
namespace merry_go_round {
using equipment::Part;
using equipment::Point;
inline constexpr Picture picture{"assets/equipment/merry_go_round.png", 1600, 600};
inline constexpr int radius = 260;
inline constexpr Part circle{"Circle", {0, 0, 560, 560}, {280, 280}};
inline constexpr Part quarter{"Quarter", {560, 0, 280, 280}, {10, 10}};
inline constexpr Part base{"Base", {840, 0, 560, 340}, {280, 180}};  // pivot: the tray's centre
inline constexpr Part holder_out{"Holder_out", {560, 300, 120, 200}, {90, 186}};
inline constexpr Part holder_center{"Holder_center", {680, 300, 60, 200}, {30, 186}};
inline constexpr Part screw{"Screw", {740, 300, 60, 60}, {30, 30}};
inline constexpr int arm_front_x = 1400;
inline constexpr int arm_back_x = 1500;
inline constexpr Part arm_front{"Arm", {arm_front_x, 0, 100, 200}, {50, 24}};  // pivot: the hand
inline constexpr Part arm_back{"Arm_back", {arm_back_x, 0, 100, 200}, {50, 24}};
// From the arm's pivot: its far end, the shoulder, where the grip marker goes.
inline constexpr Point arm_marker{0, 110};
inline constexpr std::array<Part, 8> parts{circle,        quarter, base,      holder_out,
                                           holder_center, screw,   arm_front, arm_back};

// Places: the tray's top above the ground, and from a holder's node on the rim: its posts, its bolt, the
// rider's hip and where a pusher runs, for a holder on the right of the tray (the rotation animation moves
// them as the tray turns; a holder on the left mirrors them).
inline constexpr Point tray_top{0, -40};
inline constexpr Point holder_out_place{0, 0};
inline constexpr Point holder_center_place{-70, -20};
inline constexpr Point screw_place{0, -92};
inline constexpr Point saddle{-36, -20};
inline constexpr Point running_position{60, 70};
}  // namespace merry_go_round

// The scoreboard's podium: three steps side by side, second, first, third, each with its number.
namespace podium {
inline constexpr Picture picture{"assets/ui/podium.png", 600, 230};
// By place: first, second, third.
inline constexpr std::array<Rect, 3> steps{Rect{200, 0, 200, 230}, Rect{0, 70, 200, 160},
                                           Rect{400, 110, 200, 120}};
}  // namespace podium

// Every picture the art tool writes.
inline constexpr std::array all_pictures{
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
    mode_icons::picture,
    support_button::picture,
    play_icons::picture,
    cards::sheet,
    cards::inside_sheet,
    cards::pictures,
    pimlet_sheets::pictures[0],
    pimlet_sheets::pictures[1],
    pimlet_sheets::pictures[2],
    pimlet_sheets::pictures[3],
    pimlet_sheets::pictures[4],
    pimlet_sheets::pictures[5],
    pimlet_sheets::pictures[6],
    teacher_sheet::picture,
    hud::picture,
    bars::picture,
    teleport::picture,
    equipment::hints::picture,
    swing::picture,
    see_saw::picture,
    spring_rider::picture,
    merry_go_round::picture,
    toys::picture,
    playground::tiles::picture,
    playground::school::picture,
    playground::school::parts,
    playground::fences::picture,
    playground::supports::picture,
    playground::plants::picture,
    playground::ambient::butterfly,
    playground::ambient::leaves,
    playground::ambient::snowflake,
    playground::decorations::picture,
    playground::by_season[0].picture,
    playground::by_season[1].picture,
    playground::by_season[2].picture,
    playground::by_season[3].picture,
    playground::by_season[4].picture,
    playground::by_season[5].picture,
    playground::by_season[6].picture,
    podium::picture,
};

// Written into the build folder beside the resources: every sheet with its regions and names.
inline constexpr std::string_view contact_sheet_name = "art_contact_sheet.png";

}  // namespace art
