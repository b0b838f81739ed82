#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/render/screenshot_support.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "game_screenshot.h"
#include "games/default/default_game.h"
#include "games/test_mode.h"
#include "level/playground.h"
#include "network/client.h"
#include "network/network.h"
#include "pimlet/control/pimlet_control_bot.h"
#include "pimlet/pimlet.h"
#include "teacher/teacher.h"
#include "test_app.h"
#include "ui/camera.h"
#include "ui/hud.h"
#include "ui/notification.h"
#include "ui/objective_list.h"
#include "ui/start_counter.h"
#include "ui/teleport.h"
#include "utils/debug.h"
#include "utils/utils.h"
#include "wobbloid/wobbloid_card.h"
#include "wobbloid/wobbloid_card_on_floor.h"

namespace {

constexpr Color BACKGROUND{0, 0, 0, 1};
constexpr int TICKS = App::PHYSICS_TICKS_PER_SECOND;
constexpr SDL_Color OUTLINE{0x2b, 0x2b, 0x3a, 255};
constexpr SDL_Color GOLD{255, 215, 0, 255};
// Where the count-down's word stands on the screen.
constexpr Rect2 WORD_AREA{{560, 260}, {800, 360}};

// Pixels that differ between two frames of the same moment, and where they gather, in logical pixels.
struct Change {
    int count = 0;
    Vector2 centre;
};

Change change_between(SDL_Surface& a, SDL_Surface& b, const Letterbox& box) {
    Change change;
    Vector2 total;
    constexpr int STEP = 2;
    for (int y = 0; y < std::min(a.h, b.h); y += STEP)
        for (int x = 0; x < std::min(a.w, b.w); x += STEP) {
            const SDL_Color p = pixel_at(a, Letterbox{}, {double(x), double(y)});
            const SDL_Color q = pixel_at(b, Letterbox{}, {double(x), double(y)});
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 48) continue;
            ++change.count;
            total += box.to_logical({double(x), double(y)});
        }
    if (change.count > 0) change.centre = total / change.count;
    change.count *= STEP * STEP;
    return change;
}

Vector2 screen_position(const CanvasItem& item) {
    return item.get_global_transform().origin;
}

Vector2 screen_position(const Camera& camera, const Node2D& item) {
    return camera.camera().view_transform({1920, 1080}).xform(item.global_position());
}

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

    // The recess as the game creation menu opens it, the player's pimlet driven by a bot.
    Default_game* open_solo_recess() {
        debug().PLAYERS_ARE_BOTS = true;
        network().init_dummy_server();
        Default_game* opened = nullptr;
        client().all_players_ready.connect_free(
            [this, &opened] {
                network().set_status(Network::Status::ABOUT_TO_PLAY);
                opened = Default_game::open(app().tree().root());
                if (opened) follow(*opened);
            },
            true);
        ready_up("Ann");
        return opened;
    }
    void follow(Default_game& game) {
        game.step_reached.connect(game, [this, &game](const std::string& step) {
            reached.insert(step);
            // A short recess: the end comes within the test.
            if (step == "recess_timer") game.recess_timer->start(RECESS_SECONDS);
        });
    }
    bool step_until(const std::function<bool()>& done, int max_seconds) {
        for (int i = 0; i < max_seconds * TICKS && !done(); ++i)
            app().step();
        return done();
    }
    bool step_to(const std::string& step, int max_seconds) {
        return step_until([&] { return reached.contains(step); }, max_seconds);
    }
    // The frame as it is, kept; then again with `part` hidden: what the part put on the screen.
    Change shot_of(const std::string& name, CanvasItem& part) {
        SDL_Surface* image = shot.take(app().tree().root(), BACKGROUND, "recess_" + name);
        if (!image) return {};
        Surface_ptr with(SDL_DuplicateSurface(image));
        const bool was_visible = part.visible;
        part.visible = false;
        SDL_Surface* without = shot.take(app().tree().root(), BACKGROUND, "recess_" + name + "_without");
        part.visible = was_visible;
        if (!without) return {};
        EXPECT_GT(colour_count(*with), 40u) << name;
        return change_between(*with, *without, shot.box());
    }
    // The part drew a good many pixels around `at` on the screen.
    void expect_drawn(const Change& change, const char* part, Vector2 at, int min_pixels, double within) {
        EXPECT_GT(change.count, int(min_pixels * scale())) << part;
        EXPECT_LT((change.centre - at).length(), within)
            << part << " drawn about " << change.centre.x << ", " << change.centre.y;
    }

    static constexpr double RECESS_SECONDS = 12;
    std::set<std::string> reached;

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

TEST_F(Recess_screenshot, FromTheIntroToTheLineUp) {
    test_app.start();
    Driver_allocations_ignored ignored;
    if (Status opened = shot.open("Recess", app().resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    Default_game* game = open_solo_recess();
    ASSERT_NE(game, nullptr);
    Playground& playground = *game->playground;
    Hud& hud = *playground.huds[0];

    // The intro: the objectives over the playground fading in.
    ASSERT_TRUE(step_to("fade_in", 15));
    step(TICKS / 2);
    ASSERT_TRUE(hud.objectives().visible);
    expect_drawn(shot_of("intro", hud.objectives()), "objectives", screen_position(hud.objectives()), 20000,
                 700);

    // No count-down in the recess: it starts when the door opens and the pimlets run out.
    ASSERT_TRUE(step_to("door", 10));
    step(TICKS);
    Teacher& teacher = *playground.teacher;
    ASSERT_TRUE(teacher.visible);
    expect_drawn(shot_of("start", teacher), "teacher", screen_position(*playground.cameras[0], teacher), 3000,
                 250);

    // Free play: the fun meter and the action buttons.
    ASSERT_TRUE(step_until([&] { return game->game_on; }, 15));
    step(3 * TICKS);
    ASSERT_NE(hud.fun_meter(), nullptr);
    expect_drawn(shot_of("play_fun_meter", *hud.fun_meter()), "fun meter", screen_position(*hud.fun_meter()),
                 8000, 250);
    expect_drawn(shot_of("play_button", hud.action_button(0)), "first action",
                 screen_position(hud.action_button(0)), 5000, 150);

    // A card lands under the player, who picks it: its reveal in the middle of the screen.
    Pimlet& player = *playground.players[0];
    game->wobbloid_cards[0]->activate_at(player.global_position());
    ASSERT_TRUE(step_until([&] { return hud.card_view().is_visible_in_tree(); }, 5));
    step(TICKS);
    expect_drawn(shot_of("card", hud.card_view()), "card", screen_position(hud.card_view()), 30000, 300);

    // The end bell: the banner of the end among the notifications.
    ASSERT_TRUE(step_to("end_bell", int(RECESS_SECONDS) + 10));
    step(TICKS / 2);
    expect_drawn(shot_of("end_message", hud.notification_column()), "notifications",
                 screen_position(hud.notification_column()), 5000, 700);

    // The line-up at the school door, the view zoomed out.
    ASSERT_TRUE(step_to("closing", 20));
    step(TICKS);
    SDL_Surface* line_up = shot.take(app().tree().root(), BACKGROUND, "recess_line_up");
    ASSERT_NE(line_up, nullptr);
    EXPECT_GT(colour_count(*line_up), 40u);
    EXPECT_LT(playground.cameras[0]->zoom(), playground.default_zoom);
    int in_line = 0;
    for (Pimlet* pimlet : game->pimlets()) {
        auto* bot = dynamic_cast<Pimlet_control_bot*>(&pimlet->control());
        in_line += bot && bot->has_reached_end_area;
    }
    EXPECT_GE(in_line, 8);
}

}  // namespace
