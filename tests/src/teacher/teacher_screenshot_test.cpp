/*
 * Draws a row of teachers in different views and poses into one image and counts coat-coloured
 * pixels around each to show that its body was really drawn. The same feet positions place the
 * bodies and locate the areas searched, so the layout and the count must stay in step. Where no
 * display can be opened, the test is skipped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/screenshot_support.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "game_screenshot.h"
#include "teacher/teacher_body.h"
#include "test_app.h"

namespace {

constexpr Color BACKGROUND{0.36, 0.37, 0.40, 1};
constexpr SDL_Color COAT{150, 70, 200, 255};
constexpr double SCALE = 1.5;
constexpr double SPACING = 330;
constexpr double FEET_Y = 700;

struct Standing {
    std::string updown, leftright, animation;
};

// The five views and their mirror images walking, then standing and scolding.
const std::vector<Standing> LINE = {
    {"D", "", "Run"}, {"D", "R", "Run"},  {"", "R", "Run"},    {"U", "R", "Run"},
    {"U", "", "Run"}, {"D", "L", "Idle"}, {"D", "R", "Scold"},
};

// Neighbours stand 330 * 0.75 = 247.5 apart, from x = 180 to 1665 for the seventh.
Vector2 feet_of(size_t index) {
    return {180 + SPACING * double(index) * 0.75, FEET_Y};
}

// Searches 120 to each side of the feet, 450 above and 15 below at SCALE 1.5. The width of 240
// stays under the 247.5 between neighbours, so no coat is counted twice.
int coat_pixels(SDL_Surface& image, const Letterbox& box, Vector2 feet) {
    int count = 0;
    const Vector2 low = box.to_window(feet - Vector2{80, 300} * SCALE);
    const Vector2 high = box.to_window(feet + Vector2{80, 10} * SCALE);
    for (int y = std::max(0, int(low.y)); y < std::min(image.h, int(high.y)); ++y) {
        for (int x = std::max(0, int(low.x)); x < std::min(image.w, int(high.x)); ++x) {
            // x and y are window pixels already, hence a default Letterbox instead of `box`.
            const SDL_Color p = pixel_at(image, Letterbox{}, {double(x), double(y)});
            if (std::abs(p.r - COAT.r) < 12 && std::abs(p.g - COAT.g) < 12 && std::abs(p.b - COAT.b) < 12)
                ++count;
        }
    }
    return count;
}

TEST(Teacher_screenshot, DrawsTheTeacherInEveryViewAndPose) {
    Test_app test_app;
    App& app = test_app.start();
    auto& world = app.tree().root().emplace_child<Node2D>("World");
    for (size_t i = 0; i < LINE.size(); ++i) {
        auto& holder = world.emplace_child<Node2D>("Teacher" + std::to_string(i));
        holder.position = feet_of(i);
        holder.scale = {SCALE, SCALE};
        auto& body = holder.emplace_child<Teacher_body>();
        build_teacher_body(body);
        body.setup();
        body.init();
        body.update_position(LINE[i].updown, LINE[i].leftright);
        body.play_animation(LINE[i].animation);
    }
    for (int tick = 0; tick < 9; ++tick)
        app.step();

    // Declared before `shot`, so it is destroyed after it and also covers the closing of the
    // screenshot.
    Driver_allocations_ignored ignored;
    Game_screenshot shot;
    if (Status opened = shot.open("Teacher", app.resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    SDL_Surface* image = shot.take(app.tree().root(), BACKGROUND, "teacher");
    ASSERT_NE(image, nullptr);
    // Window pixels per body unit. Area grows with its square: at a box scale of 1 the zoom is 1.5
    // and more than 1500 * 2.25 = 3375 pixels are needed.
    const double zoom = SCALE * shot.box().scale;
    for (size_t i = 0; i < LINE.size(); ++i) {
        SCOPED_TRACE(LINE[i].animation + " " + LINE[i].updown + LINE[i].leftright);
        // The coat covers a good part of a grown-up's body.
        EXPECT_GT(coat_pixels(*image, shot.box(), feet_of(i)), int(1500 * zoom * zoom));
    }
}

}  // namespace
