#pragma once

#include <string_view>

#include "engine/core/variant.h"

// Where the toys' pictures live: one sheet, cut in 100-pixel cells, each region named. The art tool
// draws the sheet with these names; the game only ever asks for a name.
namespace toy_art {

inline constexpr const char* SHEET = "assets/toys/toys";
inline constexpr double CELL = 100;

struct Region {
    std::string_view name;
    Rect2 rect;
};

// Rows: the floor pictures, the held toys per view (columns follow the rig's views), the arms.
inline constexpr Region REGIONS[] = {
    {"bubble_wand", {{0, 0}, {CELL, CELL}}},    {"cuddly_toy", {{100, 0}, {CELL, CELL}}},
    {"game_console", {{200, 0}, {CELL, CELL}}}, {"skipping_rope", {{300, 0}, {CELL, CELL}}},
    {"yoyo", {{400, 0}, {CELL, CELL}}},         {"bubble", {{500, 0}, {CELL, CELL}}},
    {"ball", {{600, 0}, {CELL, CELL}}},         {"ball_shadow", {{700, 0}, {CELL, CELL}}},
    {"wand_held", {{0, 100}, {CELL, CELL}}},    {"rope_handle", {{0, 200}, {CELL, CELL}}},
    {"yoyo_held", {{0, 300}, {CELL, CELL}}},    {"arm_wand", {{0, 400}, {CELL, CELL}}},
    {"arms_toy", {{0, 500}, {CELL, CELL}}},     {"arm_console", {{0, 600}, {CELL, CELL}}},
    {"arm_rope", {{0, 700}, {CELL, CELL}}},     {"arm_yoyo", {{0, 800}, {CELL, CELL}}},
};

// The cuddly toy's and the console's variants are rows of their own, from these.
inline constexpr double CUDDLY_TOY_ROW_Y = 1500;
inline constexpr double GAME_CONSOLE_ROW_Y = 900;
inline constexpr double VARIANT_ROW_STEP = 100;
// The yoyo arm's rows: spinning, at rest.
inline constexpr double ARM_YOYO_SPIN_Y = 0;
inline constexpr double ARM_YOYO_REST_Y = 100;

// An unknown name is an empty rectangle.
constexpr Rect2 region(std::string_view name) {
    for (const Region& entry : REGIONS)
        if (entry.name == name) return entry.rect;
    return {};
}

}  // namespace toy_art
