#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/variant.h"

class Ground;
class Scene_registry;

// What the playground's floor file holds: the floor's cells, the three marker sets, the end area, the
// walls and fences, and where the school stands. World pixels.
struct Ground_layout {
    using Named_point = std::pair<std::string, Vector2>;

    static constexpr const char* PATH = "level/playground.cfg";
    // Bounds on what a file may ask for.
    static constexpr size_t MAX_GRID_SIDE = 200;
    static constexpr size_t MAX_ENTRIES = 500;

    Vector2 floor_origin;  // cell (0, 0)'s top-left corner
    double tile_size = 300;
    // Grass at the grid's corners, a row of corners a line ('#' grass): one more row and column than cells.
    std::vector<std::string> grass;
    Vector2 school_position;  // the top-left corner of the school's picture
    std::vector<Named_point> object_markers;
    std::vector<Named_point> markers;
    std::vector<Named_point> end_markers;
    std::vector<Vector2> end_area;  // a convex polygon
    std::vector<Rect2> walls;
    std::vector<std::pair<Vector2, Vector2>> fences;  // runs along x or along y
};

// The file's text checked field by field: an error names the first thing wrong.
Result<Ground_layout> parse_ground_layout(std::string_view text);

// The ground's node tree: "Layer1" with the floor's cells, an empty "Layer2", the three marker sets,
// "End_area", the supports and the plant hole (hidden), "Walls" and "Fences".
std::unique_ptr<Ground> make_ground(const Ground_layout& layout);

// "level/ground", built from the floor file, and "level/plant".
void register_ground_scenes(Scene_registry& scenes);
