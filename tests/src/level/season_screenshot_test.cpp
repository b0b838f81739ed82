/*
 * Composes one picture of the school, all the holiday decorations and the ambient effects, and
 * checks two spots in it by colour. The school and decorations hang under a node at half size, the
 * effects under another at a quarter, so local places must be converted to find them on the
 * screen. Some ticks are run before the shot to set the effects going. Without a display the test
 * skips after building the scene.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/screenshot_support.h"
#include "engine/scene/animated_sprite2d.h"
#include "engine/scene/node2d.h"
#include "engine/scene/particles2d.h"
#include "engine/scene/scene_tree.h"
#include "game_screenshot.h"
#include "level/butterflies.h"
#include "level/fall_leaves.h"
#include "level/holiday_decorations.h"
#include "level/school.h"
#include "level/snow.h"
#include "test_app.h"
#include "tools/art/layouts.h"

namespace {

constexpr Color GRASS{0.42, 0.62, 0.33, 1};
constexpr double SCHOOL_SCALE = 0.5;
constexpr Vector2 SCHOOL_AT{60, 20};
constexpr double FIELD_SCALE = 0.25;

// Samples every second unit both ways, so one hit stands for about four square units; the high
// edges are excluded.
int pixels_where(SDL_Surface& image, const Letterbox& box, Vector2 low, Vector2 high,
                 const std::function<bool(SDL_Color)>& wanted) {
    int count = 0;
    for (double y = low.y; y < high.y; y += 2) {
        for (double x = low.x; x < high.x; x += 2) {
            if (wanted(pixel_at(image, box, {x, y}))) ++count;
        }
    }
    return count;
}

// The school with its door open and its bell ringing, the twelve holiday decorations shown together,
// and the three ambient effects over the field at a quarter of their size.
TEST(Season_screenshot, DrawsTheSchoolTheDecorationsAndTheEffects) {
    Test_app test_app;
    App& app = test_app.start();
    auto& world = app.tree().root().emplace_child<Node2D>("World");
    auto& front = world.emplace_child<Node2D>("Front");
    front.scale = {SCHOOL_SCALE, SCHOOL_SCALE};
    School& school = static_cast<School&>(front.add_child(make_school()));
    // The parent halves positions too, so {120, 40} here lands at {60, 20} on the screen.
    school.position = SCHOOL_AT / SCHOOL_SCALE;
    school.start_task(school.open_door(false));
    school.ring_bell();
    // One row per holiday.
    const std::vector<Vector2> places = {{2150, 450}, {2550, 450}, {2950, 450}, {3450, 450}};
    add_holiday_decorations(front, places);
    double row = 0;
    for (const char* group : {"Halloween", "Christmas", "Easter"}) {
        for (Node* node : app.tree().get_nodes_in_group(group)) {
            auto& sprite = static_cast<Node2D&>(*node);
            // The test shows the sprites itself, since Season::init() would show one holiday at
            // most.
            sprite.visible = true;
            // All three groups were placed on the same four spots. Shifts of 0, 550 and 1100
            // separate them, which is 275 screen units per row after scaling.
            sprite.position.y += row;
        }
        row += 550;
    }

    auto& field = world.emplace_child<Node2D>("Field");
    field.scale = {FIELD_SCALE, FIELD_SCALE};
    auto butterflies = std::make_unique<Butterflies>();
    butterflies->init();
    field.add_child(std::move(butterflies));
    auto leaves = std::make_unique<Fall_leaves>();
    leaves->init();
    field.add_child(std::move(leaves));
    auto snow = std::make_unique<Snow>();
    snow->init();
    field.add_child(std::move(snow));
    for (int tick = 0; tick < 12; ++tick)
        app.step();

    Driver_allocations_ignored ignored;
    Game_screenshot shot;
    if (Status opened = shot.open("Seasons", app.resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    SDL_Surface* image = shot.take(app.tree().root(), GRASS, "seasons");
    ASSERT_NE(image, nullptr);

    // The open doorway's light, where the door is.
    const art::Rect door = art::playground::school::door_place;
    // The layout gives the door in the school picture's own pixels, so it is halved and then moved
    // by the school's place on the screen.
    const Vector2 door_low = SCHOOL_AT + Vector2{double(door.x), double(door.y)} * SCHOOL_SCALE;
    const Vector2 door_high = door_low + Vector2{double(door.w), double(door.h)} * SCHOOL_SCALE;
    const auto doorway_light = [](SDL_Color p) {
        return std::abs(p.r - 255) < 14 && std::abs(p.g - 236) < 14 && std::abs(p.b - 170) < 14;
    };
    // More than 200 samples is roughly 800 square units of lit doorway.
    EXPECT_GT(pixels_where(*image, shot.box(), door_low, door_high, doorway_light), 200);
    // Snowflakes all over the grass below the school.
    const auto flake = [](SDL_Color p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    // GRASS is about {107, 158, 84} in bytes, well under 200 in each channel, so bare ground never
    // passes for a flake. Some 107500 points are sampled and just over 100 need to match.
    EXPECT_GT(pixels_where(*image, shot.box(), {0, 650}, {1000, 1080}, flake), 100);
}

}  // namespace
