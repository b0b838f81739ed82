/*
 * Renders a yard holding one shown, one hidden and one picked floor card, then counts pixels close
 * to the card-back blue around each of them. The statuses are set and ten steps run before the
 * image is taken, and the test skips when no display can be opened.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/screenshot_support.h"
#include "engine/scene/scene_tree.h"
#include "game_screenshot.h"
#include "utils/load.h"
#include "wobbloid/wobbloid_card_on_floor.h"
#include "yard/yard_fixture.h"

namespace {

constexpr Color BACKGROUND{0.36, 0.37, 0.40, 1};
constexpr SDL_Color BACK_BLUE{0x3a, 0x4a, 0xa8, 255};

class Floor_card_screenshot : public Yard_fixture {
  protected:
    Wobbloid_card_on_floor& add_card(Vector2 at) {
        Result<Loaded_scene> scene = load().scene(Wobbloid_card_on_floor::SCENE);
        auto& card =
            static_cast<Wobbloid_card_on_floor&>(yard.objects->add_child(scene.value().instantiate()));
        card.position = at;
        return card;
    }
};

}  // namespace

// A card lies shown beside a pimlet; one still hidden and one already picked show nothing.
TEST_F(Floor_card_screenshot, OnlyAShownCardLiesOnTheGround) {
    Yard_setup setup;
    setup.bounds = {{0, 0}, {1920, 1080}};
    setup.starts = {{700, 560}};
    start(setup);
    Wobbloid_card_on_floor& shown = add_card({960, 600});
    const Wobbloid_card_on_floor& hidden = add_card({1400, 600});
    Wobbloid_card_on_floor& picked = add_card({500, 800});
    shown.activate();
    picked.activate();
    picked.pick();
    step(10);

    Driver_allocations_ignored ignored;
    Game_screenshot shot;
    if (Status opened = shot.open("Floor cards", test_app.app().resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    SDL_Surface* image = shot.take(test_app.app().tree().root(), BACKGROUND, "floor_cards");
    ASSERT_NE(image, nullptr);
    // Counts in a 240 by 160 box centred on the card: for the shown one at (960, 600) that is x
    // 840 to 1080 and y 520 to 680. Cards must stay far enough apart for these boxes not to
    // overlap, or one card's blue would count for another.
    const auto blue_round = [&](const Wobbloid_card_on_floor& card) {
        return count_near(*image, shot.box(), {card.global_position() - Vector2{120, 80}, {240, 160}},
                          BACK_BLUE, 24);
    };
    EXPECT_GT(blue_round(shown), 800);
    EXPECT_EQ(blue_round(hidden), 0);
    EXPECT_EQ(blue_round(picked), 0);
}
