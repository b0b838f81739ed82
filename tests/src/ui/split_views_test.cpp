/*
 * Checks split-screen drawing without a window, by reading recorded draw commands. Two pimlets are
 * placed far apart, each with a text tag as a child, and one frame is drawn. Each tag's clip
 * rectangle then tells which half a command belongs to, and its first corner tells where it lands.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/recording_renderer.h"
#include "engine/scene/drawables2d.h"
#include "engine/scene/sub_viewport.h"
#include "games/test_mode.h"
#include "level/ground.h"
#include "level/playground_splitscreen.h"
#include "pimlet/pimlet.h"
#include "test_app.h"
#include "ui/camera.h"

namespace {

// Each player's camera draws into its own half, centred on its pimlet; the other half shows the other
// player's part of the same world.
TEST(Split_views, EachPlayersCameraDrawsIntoItsOwnHalf) {
    App_setup setup;
    setup.record_drawing = true;
    Test_app app(setup);
    app.start();
    Test_game* game = start_splitscreen_test_game(app.app());
    ASSERT_NE(game, nullptr);
    auto* split = dynamic_cast<Playground_splitscreen*>(game->playground);
    ASSERT_NE(split, nullptr);
    split->finalize_separation();
    game->stop_play();
    for (int i = 0; i < 30; ++i)
        app.app().step();

    const Rect2 bounds = split->ground->view_bounds;
    const Vector2 middle = bounds.position + bounds.size / 2;
    // The pimlets stand 1800 apart, nearly twice the 960 width of a half, so that neither tag
    // should land in the other player's view.
    const Vector2 places[] = {middle - Vector2{900, 0}, middle + Vector2{900, 0}};
    const Rect2 halves[] = {{{0, 0}, {960, 1080}}, {{960, 0}, {960, 1080}}};
    for (size_t i = 0; i < 2; ++i) {
        Pimlet& player = *split->players[i];
        player.place_pimlet(places[i]);
        // A leftover speed or camera offset would move the tag away from the middle of its half.
        player.velocity = {};
        split->cameras[i]->position = {};
        player.emplace_child<Text2D>("Tag").text = "P" + std::to_string(i + 1);
    }
    app.app().step();

    const auto& renderer = *dynamic_cast<Recording_renderer*>(app.app().renderer());
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Rect2 own = halves[i], other = halves[1 - i];
        int seen = 0;
        // The world is drawn once for each camera, so the same tag can be recorded with either
        // clip.
        for (const Draw_command* tag : renderer.with_text("P" + std::to_string(i + 1))) {
            const Vector2 at = tag->corners()[0];
            if (tag->clip == own) {
                ++seen;
                // Player 1's tag belongs near (480, 540) and player 2's near (1440, 540).
                EXPECT_NEAR(at.x, own.position.x + own.size.x / 2, 2);
                EXPECT_NEAR(at.y, own.position.y + own.size.y / 2, 2);
            } else {
                EXPECT_EQ(tag->clip, other);
                // The command may be recorded for the other half too, but its corner must then lie
                // outside that half.
                EXPECT_FALSE(other.has_point(at)) << at.x << ", " << at.y;
            }
        }
        EXPECT_EQ(seen, 1);
    }
}

}  // namespace
