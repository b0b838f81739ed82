#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/screenshot_support.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/scene_tree.h"
#include "game_screenshot.h"
#include "games/test_mode.h"
#include "level/playground.h"
#include "pimlet/pimlet.h"
#include "test_app.h"
#include "ui/camera.h"
#include "ui/start_counter.h"
#include "ui/teleport.h"
#include "utils/utils.h"

namespace {

constexpr Color BACKGROUND{0, 0, 0, 1};
constexpr int TICKS = App::PHYSICS_TICKS_PER_SECOND;
constexpr SDL_Color OUTLINE{0x2b, 0x2b, 0x3a, 255};
constexpr SDL_Color GOLD{255, 215, 0, 255};
// Where the count-down's word stands on the screen.
constexpr Rect2 WORD_AREA{{560, 260}, {800, 360}};

class Recess_screenshot : public testing::Test {
  protected:
    App& app() { return test_app.app(); }
    void step(int ticks) {
        for (int i = 0; i < ticks; ++i)
            app().step();
    }
    // Pixels of that colour in a logical area of the frame.
    int pixels_near(SDL_Surface& image, Rect2 area, SDL_Color colour, int tolerance = 12) {
        return count_near(image, shot.box(), area, colour, tolerance);
    }
    double scale() { return shot.box().scale * shot.box().scale; }

    Test_app test_app;
    Game_screenshot shot;
};

// The 3-2-1-GO over a player's view, then the banner at the end of a round.
TEST_F(Recess_screenshot, TheCountDownAndTheBannerOverAPlayersView) {
    test_app.start();
    Driver_allocations_ignored ignored;
    if (Status opened = shot.open("Start counter", app().resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    Test_game* game = start_solo_test_game(app());
    ASSERT_NE(game, nullptr);
    step(2 * TICKS);
    Playground& playground = *game->playground;
    playground.modulate = {1, 1, 1, 1};
    Start_counter& counter = *playground.start_counter;
    playground.start_start_counter();
    struct Moment {
        const char* name;
        int ticks;  // after the start, or after the banner
        const char* text;
        SDL_Color tint;
    };
    const Moment moments[] = {{"3", TICKS / 2, "3", {255, 77, 26, 255}},
                              {"1", 2 * TICKS + TICKS / 2, "1", {247, 227, 0, 255}},
                              {"go", 3 * TICKS + TICKS / 2, "GO!", {89, 230, 77, 255}}};
    int stepped = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        step(m.ticks - stepped);
        stepped = m.ticks;
        EXPECT_EQ(counter.text(), m.text);
        SDL_Surface* image =
            shot.take(app().tree().root(), BACKGROUND, std::string("start_counter_") + m.name);
        ASSERT_NE(image, nullptr);
        EXPECT_GT(pixels_near(*image, WORD_AREA, OUTLINE), int(2000 * scale()));
        EXPECT_GT(pixels_near(*image, WORD_AREA, m.tint, 16), int(4000 * scale()));
    }
    playground.display("FINISH");
    step(TICKS / 2);
    SDL_Surface* image = shot.take(app().tree().root(), BACKGROUND, "start_counter_finish");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(counter.text(), "FINISH!");
    EXPECT_GT(pixels_near(*image, {{160, 260}, {1600, 360}}, GOLD, 16), int(8000 * scale()));
}

// A jump across the player's view: the puff where the jumper stood and the streak to where it went.
TEST_F(Recess_screenshot, ATeleportLeavesItsTrailBehind) {
    test_app.start();
    Driver_allocations_ignored ignored;
    if (Status opened = shot.open("Teleport", app().resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    Test_game* game = start_solo_test_game(app());
    ASSERT_NE(game, nullptr);
    step(TICKS);
    Playground& playground = *game->playground;
    playground.modulate = {1, 1, 1, 1};
    const Camera2D& view = playground.cameras[0]->camera();
    const Vector2 centre = view.screen_center({1920, 1080});
    auto& jumper = playground.playground->emplace_child<Node2D>("Jumper");
    jumper.position = centre - Vector2{300, 0};
    Utils::teleport(jumper, centre + Vector2{300, 0});
    jumper.position = centre + Vector2{300, 0};
    step(TICKS / 10);
    SDL_Surface* image = shot.take(app().tree().root(), BACKGROUND, "teleport");
    ASSERT_NE(image, nullptr);
    const Transform2D to_screen = view.view_transform({1920, 1080});
    const Vector2 puff = to_screen.xform(centre - Vector2{300, 0});
    EXPECT_GT(pixels_near(*image, {puff - Vector2{60, 60}, {120, 120}}, {236, 236, 246, 255}, 20),
              int(2000 * scale()));
}

}  // namespace
