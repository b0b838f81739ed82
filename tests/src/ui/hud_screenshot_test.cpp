/*
 * Plays a solo game and then a split-screen one, fills their displays with meters, notifications
 * and objectives, and takes two pictures of the whole tree per pass. Steps before and after the
 * filling let the game settle and the fades run, and the checks read either the pixels of the
 * picture or the state of the display. A failed opening of the screenshot window skips the test
 * instead of failing it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/screenshot_support.h"
#include "engine/scene/scene_tree.h"
#include "game_screenshot.h"
#include "games/test_mode.h"
#include "level/playground.h"
#include "pimlet/pimlet.h"
#include "test_app.h"
#include "tools/art/layouts.h"
#include "ui/hud.h"
#include "ui/objective_list.h"
#include "utils/debug.h"
#include "utils/input_info.h"
#include "wobbloid/wobbloid_card.h"

namespace {

constexpr Color BACKGROUND{0, 0, 0, 1};
constexpr int PLAY_TICKS = 2 * App::PHYSICS_TICKS_PER_SECOND;
// The dial's face and the notification card, as the atlas draws them.
constexpr SDL_Color CARD_WHITE{255, 255, 255, 255};

class Hud_screenshot : public testing::Test {
  protected:
    App& app() { return test_app->app(); }
    // Every part of each display shown at once, as a player sees them during a recess.
    void show_everything(Playground& playground) {
        // The first display gets a meter value of 0.8 and another one 0.2, so a swapped or shared
        // meter would be seen in the split picture.
        for (size_t i = 0; i < playground.huds.size(); ++i) {
            Hud& hud = *playground.huds[i];
            hud.fadein();
            hud.update_fun_meter(i == 0 ? 0.8 : 0.2);
            hud.push_notification(Notification::YOU_ARE_LATE);
            hud.push_notification(Notification::INFO, std::string("Ready, steady..."));
            // A display may have no player behind its index, and then it gets no objectives.
            if (Pimlet* player = playground.players[i]) {
                hud.init_objectives(player->objectives);
                // The list starts hidden, so the single toggle before the picture opens it in the
                // first display.
                hud.objectives().visible = false;
            }
        }
    }

    std::optional<Test_app> test_app;
};

TEST_F(Hud_screenshot, TheWholeScreenAndEachHalfShowEveryPart) {
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split);
        // The app of the previous pass is destroyed before the next one is built.
        test_app.reset();
        test_app.emplace();
        test_app->start();
        Driver_allocations_ignored ignored;
        Game_screenshot shot;
        if (Status opened = shot.open("Hud", app().resources()); !opened)
            GTEST_SKIP() << "no display to open: " << opened.message;
        Test_game* game = split ? start_splitscreen_test_game(app()) : start_solo_test_game(app());
        ASSERT_NE(game, nullptr);
        for (int tick = 0; tick < PLAY_TICKS; ++tick)
            app().step();
        Playground& playground = *game->playground;
        show_everything(playground);
        input_info().input_mode_changed.emit();  // the hints of the players' controls
        // Two more seconds let the fade-in finish and the pushed cards settle before the picture.
        for (int tick = 0; tick < PLAY_TICKS; ++tick)
            app().step();
        Hud& first = *playground.huds[0];
        first.toggle_objectives();
        const char* name = split ? "hud_splitscreen" : "hud_solo";
        SDL_Surface* image = shot.take(app().tree().root(), BACKGROUND, name);
        ASSERT_NE(image, nullptr);
        const Letterbox& box = shot.box();
        // The first notification card, white, in the column's first place of the last display (the first
        // one's list covers its column in a half).
        const double left = split ? 960 : 0;
        EXPECT_GT(count_near(*image, box, {{left + 200, 90}, {300, 60}}, CARD_WHITE, 8), 2000);

        first.push_card_animation(wobbloid().list.at(20));
        // One and a half seconds in, the reveal of the card is still running, so the second
        // picture catches it on screen.
        for (int tick = 0; tick < App::PHYSICS_TICKS_PER_SECOND * 3 / 2; ++tick)
            app().step();
        ASSERT_TRUE(first.card_view().visible);
        image = shot.take(app().tree().root(), BACKGROUND, std::string(name) + "_card");
        ASSERT_NE(image, nullptr);
    }
}

}  // namespace
