/*
 * Plays bots-only games on the playground, draws them to images and judges each image by counting
 * pixels near expected colours. The fixture starts an App on a forced date, a window is opened,
 * and play() runs the game for PLAY_TICKS before a shot is taken. World rectangles go through
 * on_screen(), so pixels are counted where the camera must show the object. One test shoots every
 * season from the global camera and from a follower camera and then compares brightness across
 * seasons; the other checks both halves of the split screen. Without a display the tests skip.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/screenshot_support.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "game_screenshot.h"
#include "games/test_mode.h"
#include "ground_objects/ground_object.h"
#include "level/playground.h"
#include "level/playground_splitscreen.h"
#include "level/school.h"
#include "level/season.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_skin.h"
#include "test_app.h"
#include "tools/art/layouts.h"
#include "ui/camera.h"
#include "utils/debug.h"

namespace {

constexpr Color BACKGROUND{0, 0, 0, 1};
constexpr SDL_Color BRICK{178, 84, 62, 255};
constexpr Vector2 SCREEN{1920, 1080};
constexpr Vector2 SCHOOL_SIZE{double(art::playground::school::picture.width),
                              double(art::playground::school::picture.height)};
// A pimlet's body round its feet, in world units.
constexpr Rect2 PIMLET_AREA{{-120, -330}, {240, 360}};
// One box serves every kind of equipment: it reaches 350 to each side of the piece's origin, 450
// above it and 100 below.
constexpr Rect2 EQUIPMENT_AREA{{-350, -450}, {700, 550}};
// From the school's roof down to the bottom fence, the whole width of the floor.
constexpr Vector2 FIELD_CENTRE{2780, 620};
constexpr double FIELD_ZOOM = 0.17;
constexpr int PLAY_TICKS = 3 * App::PHYSICS_TICKS_PER_SECOND;

struct Season_case {
    const char* name;
    const char* date;
    Season::Value value;
};
// Dates are month and day, each well inside its season: 0415 lies between the spring borders 320
// and 620. The season test checks that the started App agrees with the value given here.
const Season_case SEASONS[] = {{"spring", "0415", Season::SPRING},
                               {"summer", "0715", Season::SUMMER},
                               {"fall", "1015", Season::FALL},
                               {"winter", "0115", Season::WINTER}};

// A world rectangle where a camera shows it on the logical screen.
Rect2 on_screen(const Camera2D& camera, Rect2 world, Vector2 viewport = SCREEN) {
    // Only two opposite corners are mapped and then subtracted, which gives the right rectangle as
    // long as the view moves and scales but does not rotate.
    const Transform2D view = camera.view_transform(viewport);
    const Vector2 a = view.xform(world.position), b = view.xform(world.position + world.size);
    return {a, b - a};
}

// The area is relative to the point: PIMLET_AREA around {1000, 500} starts at {880, 170} and keeps
// its size of 240 by 360.
Rect2 around(Vector2 at, Rect2 area) {
    return {at + area.position, area.size};
}

double mean_brightness(SDL_Surface& image) {
    double total = 0;
    int count = 0;
    // Every third pixel in both directions is enough for a mean, and costs a ninth of the reads.
    for (int y = 0; y < image.h; y += 3)
        for (int x = 0; x < image.w; x += 3) {
            const SDL_Color p = pixel_at(image, Letterbox{}, {double(x), double(y)});
            // The weights add up to 1, so the result stays between 0 and 255: white gives 255,
            // pure green about 150.
            total += 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
            ++count;
        }
    return total / count;
}

// The colours an apparatus's parts are tinted with, each once.
void tints_of(const Node& node, std::vector<SDL_Color>& tints) {
    // Only descendants are examined, so a tint on the node passed in is not collected.
    for (const auto& child : node.children()) {
        if (const auto* item = dynamic_cast<const CanvasItem*>(child.get())) {
            const Color c = item->self_modulate;
            const SDL_Color colour = to_sdl(c);
            // Colours are compared after conversion to SDL_Color and without alpha. Equal tints
            // must be merged, because the caller adds up the pixels of each one and would count
            // the same pixels twice.
            const auto same = [&](SDL_Color t) {
                return t.r == colour.r && t.g == colour.g && t.b == colour.b;
            };
            // A part counts as tinted when at least one channel is below 0.97; near-white leaves
            // the picture's own colours practically as they are and could not be searched for.
            if (item->visible && (c.r < 0.97 || c.g < 0.97 || c.b < 0.97) &&
                std::none_of(tints.begin(), tints.end(), same))
                tints.push_back(colour);
        }
        tints_of(*child, tints);
    }
}

// The viewport must be the size that the camera draws into: the whole screen, or one half when
// split. The count takes in everything of that colour inside the box, so a neighbour with the same
// skin adds to it.
int skin_pixels(SDL_Surface& image, const Letterbox& box, const Camera2D& camera, const Pimlet& pimlet,
                Vector2 viewport = SCREEN) {
    const Rect2 area = on_screen(camera, around(pimlet.global_position(), PIMLET_AREA), viewport);
    return count_near(image, box, area, to_sdl(pimlet.skin->get_skin_color()), 6);
}

// The App sits in an optional so that a single test can start several in turn, one for each
// season.
class Playground_screenshot : public testing::Test {
  protected:
    // An App on that date, the development camera kept.
    App& start(const char* date) {
        App_setup setup;
        setup.args = {"--date", date};
        // The previous App is gone before the next is built, so two never exist side by side.
        test_app.reset();
        test_app.emplace(setup);
        App& app = test_app->start();
        // Set before play() makes the playground in which the season test looks up Global_camera.
        debug().GLOBAL_VIEW = true;
        return app;
    }
    // A bots-only game, played for a few seconds.
    Test_game* play(bool splitscreen = false) {
        // A null game is handed back to the test, which asserts on it before using it.
        Test_game* game = splitscreen ? start_splitscreen_test_game(app()) : start_solo_test_game(app());
        if (!game) return nullptr;
        for (int tick = 0; tick < PLAY_TICKS; ++tick)
            app().step();
        return game;
    }
    // Dereferences the optional, so start() must have run first.
    App& app() { return test_app->app(); }

    std::optional<Test_app> test_app;
};

TEST_F(Playground_screenshot, EverySeasonFromAboveAndFromAPlayersView) {
    // Filled with one value per season from the global shot; the comparisons wait until all four
    // are in.
    std::map<Season::Value, double> brightness;
    for (const Season_case& s : SEASONS) {
        SCOPED_TRACE(s.name);
        start(s.date);
        // Opened first, so that a run without a display skips before it plays.
        Driver_allocations_ignored ignored;
        Game_screenshot shot;
        // GTEST_SKIP returns from the whole test, so a missing display also ends the loop over the
        // remaining seasons.
        if (Status opened = shot.open("Playground", app().resources()); !opened)
            GTEST_SKIP() << "no display to open: " << opened.message;
        Test_game* game = play();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->started);
        // Confirms that the forced date reached the game; otherwise the colour checks below would
        // be made on the wrong season.
        EXPECT_EQ(season().value, s.value);
        Playground& playground = *game->playground;
        auto* global = playground.get_node_as<Camera2D>("Global_camera");
        ASSERT_NE(global, nullptr);
        ASSERT_FALSE(playground.cameras.empty());
        Camera2D& follower = playground.cameras[0]->camera();
        Pimlet& player = *playground.players[0];

        const Letterbox& box = shot.box();

        // From above, the whole field (the followers would come first).
        follower.enabled = false;
        global->position = FIELD_CENTRE;
        global->zoom = Vector2{1, 1} * FIELD_ZOOM;
        SDL_Surface* image =
            shot.take(app().tree().root(), BACKGROUND, std::string("playground_") + s.name + "_global");
        ASSERT_NE(image, nullptr);
        // Image pixels per square unit of the logical screen. Thresholds are written for the
        // logical size and scaled by this: at a box scale of 0.5 it is 0.25, and a demand for 80
        // becomes 20.
        const double pixels = box.scale * box.scale;
        EXPECT_GT(colour_count(*image), 40u);
        const Rect2 school = on_screen(*global, {playground.school->global_position(), SCHOOL_SIZE});
        EXPECT_GT(count_near(*image, box, school, BRICK, 24),
                  int(0.15 * school.size.x * school.size.y * pixels));
        // Toys share the same parent node, so the cast picks out the equipment.
        int equipment = 0;
        for (const auto& child : playground.objects->children()) {
            const auto* piece = dynamic_cast<const Ground_object*>(child.get());
            if (!piece) continue;
            ++equipment;
            std::vector<SDL_Color> tints;
            tints_of(*piece, tints);
            const Rect2 area = on_screen(*global, around(piece->global_position(), EQUIPMENT_AREA));
            // A piece without any tinted part leaves this at 0 and fails the check below.
            int tinted = 0;
            for (SDL_Color tint : tints)
                tinted += count_near(*image, box, area, tint, 12);
            EXPECT_GT(tinted, int(80 * pixels)) << piece->object_id();
        }
        EXPECT_GE(equipment, 4);
        // Pimlets are tiny here: PIMLET_AREA at a zoom of 0.17 is about 41 by 61 units, hence the
        // demand for just over 3 pixels. Asking for ten of them leaves room for some that are
        // hidden.
        int pimlets_seen = 0;
        for (Pimlet* pimlet : game->pimlets())
            pimlets_seen += skin_pixels(*image, box, *global, *pimlet) > 3 * pixels;
        EXPECT_GE(pimlets_seen, 10);
        brightness[s.value] = mean_brightness(*image);

        // The player's view, at the playground's zoom.
        follower.enabled = true;
        // The test never sets this zoom, so the opening zoom must have finished within PLAY_TICKS.
        EXPECT_DOUBLE_EQ(follower.zoom.x, playground.default_zoom);
        image = shot.take(app().tree().root(), BACKGROUND, std::string("playground_") + s.name + "_player");
        ASSERT_NE(image, nullptr);
        EXPECT_GT(colour_count(*image), 40u);
        EXPECT_GT(skin_pixels(*image, box, follower, player), int(400 * pixels));
    }
    // Snow makes the winter field the brightest; the other packs change its colours.
    for (const Season_case& s : SEASONS) {
        // Winter cannot beat itself, so it is left out; the others must stay more than 10 of 255
        // levels below it.
        if (s.value != Season::WINTER) {
            EXPECT_GT(brightness[Season::WINTER], brightness[s.value] + 10) << s.name;
        }
        // Summer is the reference because no season pack is mounted then.
        if (s.value != Season::SUMMER) {
            EXPECT_GT(std::abs(brightness[s.value] - brightness[Season::SUMMER]), 0.5) << s.name;
        }
    }
}

TEST_F(Playground_screenshot, SplitScreenShowsTwoViewsSideBySide) {
    start("0715");
    Driver_allocations_ignored ignored;
    Game_screenshot shot;
    if (Status opened = shot.open("Playground split screen", app().resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    Test_game* game = play(true);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->started);
    auto* split = dynamic_cast<Playground_splitscreen*>(game->playground);
    ASSERT_NE(split, nullptr);
    // Until the separation is done the first view is wider than half, and the rectangles below
    // would not match the views.
    ASSERT_TRUE(split->separation_done);
    ASSERT_EQ(split->players.size(), 2u);
    ASSERT_EQ(split->cameras.size(), 2u);
    SDL_Surface* image = shot.take(app().tree().root(), BACKGROUND, "playground_splitscreen");
    ASSERT_NE(image, nullptr);
    const Letterbox& box = shot.box();
    const double pixels = box.scale * box.scale;
    const Vector2 half{Playground_splitscreen::HALF_WIDTH, Playground_splitscreen::SCREEN_HEIGHT};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Vector2 from{double(i) * half.x, 0};
        // colour_count() takes image pixels, so both corners are converted; count_near() below
        // takes logical coordinates and converts with the box itself.
        const Rect2 window{box.to_window(from), box.to_window(from + half) - box.to_window(from)};
        EXPECT_GT(colour_count(*image, window), 30u);
        // Each view follows its own player, whose body shows in that half.
        const Rect2 area = on_screen(split->cameras[i]->camera(),
                                     around(split->players[i]->global_position(), PIMLET_AREA), half);
        // on_screen() answers in the view's own coordinates. The second view starts at x = 960, so
        // a body at 400 in it is looked for at 1360.
        const Rect2 in_view{area.position + from, area.size};
        EXPECT_GT(count_near(*image, box, in_view, to_sdl(split->players[i]->skin->get_skin_color()), 6),
                  int(300 * pixels));
    }
}

}  // namespace
