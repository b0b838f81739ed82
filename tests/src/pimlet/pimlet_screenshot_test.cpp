/*
 * Draws eleven pimlets in two lines, one for each view or pose of interest, and judges the picture
 * by counting pixels. The fixture builds and steps the scene without a display; the test then
 * opens one, takes a shot and takes a census of the area around each figure. Counts of background
 * and tint colours stand in for a stored reference image, so small drawing differences do not fail
 * the test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/screenshot_support.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/resources/resource_decoders.h"
#include "engine/resources/resource_tree.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "game_screenshot.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_skin.h"
#include "test_app.h"

namespace {

using Mood = Pimlet_config::Mood;

constexpr Color BACKGROUND{0.36, 0.37, 0.40, 1};
// Logical units for one pixel of the sprite sheets.
constexpr double SCALE = 1.5;
constexpr double SPACING = 320;
constexpr double FIRST_X = 160;
constexpr double VIEWS_Y = 470;  // the feet of the first line
constexpr double POSES_Y = 1010;

// Style indices, then tints from 0 to 1. There is no shoe style, as its table has a single row.
struct Look {
    int hair, head, eyes, tshirt, pants;
    double hair_color, skin_color, tshirt_color, pants_color, shoes_color;
};

// One pimlet of the line: where it stands, how it is dressed and what it does.
struct Standing {
    std::string updown, leftright;  // the view
    std::string animation;
    Mood mood;
    Look look;
};

// The order matters: the first six stand in the upper line and show views, the rest stand below
// and show poses. Tints differ from figure to figure, so each one is checked against its own
// colours.
const std::vector<Standing> LINE = {
    {"D", "", "Idle", Pimlet_config::HAPPY, {0, 0, 0, 0, 0, 0.30, 0.10, 0.05, 0.55, 0.9}},
    {"D", "R", "Walk", Pimlet_config::HAPPIEST, {3, 1, 1, 2, 1, 0.60, 0.40, 0.35, 0.70, 0.2}},
    {"", "R", "Run", Pimlet_config::NEUTRAL, {7, 2, 2, 6, 2, 0.80, 0.70, 0.45, 0.15, 0.5}},
    {"U", "R", "Walk", Pimlet_config::SAD, {10, 3, 3, 11, 0, 0.15, 0.95, 0.62, 0.85, 0.7}},
    {"U", "", "Idle", Pimlet_config::SADDEST, {13, 4, 4, 16, 1, 0.95, 0.25, 0.90, 0.40, 0.1}},
    {"", "L", "Slap", Pimlet_config::NEUTRAL, {4, 5, 5, 8, 2, 0.45, 0.55, 0.20, 0.95, 0.6}},
    {"D", "", "Cry", Pimlet_config::SADDEST, {1, 0, 0, 1, 0, 0.70, 0.30, 0.75, 0.30, 0.3}},
    {"D", "", "Sleep", Pimlet_config::NEUTRAL, {5, 1, 0, 3, 1, 0.25, 0.85, 0.10, 0.60, 0.8}},
    {"D", "", "Celebrate", Pimlet_config::HAPPIEST, {8, 2, 1, 5, 2, 0.55, 0.50, 0.55, 0.05, 0.4}},
    {"D", "", "Waiting", Pimlet_config::FROZEN, {2, 3, 0, 9, 0, 0.05, 0.15, 0.30, 0.75, 0.95}},
    {"D", "", "Caught", Pimlet_config::SAD, {11, 4, 2, 12, 1, 0.85, 0.65, 0.85, 0.20, 0.05}},
};
constexpr size_t VIEWS_IN_FIRST_LINE = 6;

// The lower line is moved half a space to the right. Index 5 stands at x 160 + 5 * 320 = 1760 in
// the upper line, and index 6 starts the lower one at 160 + 160 = 320.
Vector2 feet_of(size_t index) {
    const bool first = index < VIEWS_IN_FIRST_LINE;
    const size_t column = first ? index : index - VIEWS_IN_FIRST_LINE;
    return {FIRST_X + SPACING * double(column) + (first ? 0 : SPACING / 2), first ? VIEWS_Y : POSES_Y};
}

std::shared_ptr<Pimlet_skin> skin_of(const Look& look) {
    auto skin = std::make_shared<Pimlet_skin>();
    skin->hair_skin = look.hair;
    skin->head_skin = look.head;
    skin->eyes_skin = look.eyes;
    skin->tshirt_skin = look.tshirt;
    skin->pants_skin = look.pants;
    skin->hair_color = look.hair_color;
    skin->skin_color = look.skin_color;
    skin->tshirt_color = look.tshirt_color;
    skin->pants_color = look.pants_color;
    skin->shoes_color = look.shoes_color;
    return skin;
}

// Each channel has to be within the tolerance by itself; alpha is ignored.
bool near(SDL_Color a, SDL_Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// How many pixels of a logical area differ from the background, and come close to each colour given.
struct Census {
    int painted = 0;
    std::vector<int> near_colour;
};

// The area is logical and the loop runs over window pixels. A pixel may count for several colours,
// or for none, so the counts need not add up to the painted total.
Census census(SDL_Surface& image, const Letterbox& box, Rect2 area, const std::vector<SDL_Color>& colours) {
    Census counted;
    counted.near_colour.assign(colours.size(), 0);
    const Vector2 low = box.to_window(area.position);
    const Vector2 high = box.to_window(area.position + area.size);
    const SDL_Color background = to_sdl(BACKGROUND);
    // Clamped to the image, so an area reaching past its edge is counted only as far as there are
    // pixels.
    for (int y = std::max(0, int(low.y)); y < std::min(image.h, int(high.y)); ++y) {
        for (int x = std::max(0, int(low.x)); x < std::min(image.w, int(high.x)); ++x) {
            // x and y are window pixels already; the default letterbox keeps them from being
            // converted a second time.
            const SDL_Color pixel = pixel_at(image, Letterbox{}, {double(x), double(y)});
            if (!near(pixel, background, 6)) ++counted.painted;
            for (size_t i = 0; i < colours.size(); ++i)
                if (near(pixel, colours[i], 10)) ++counted.near_colour[i];
        }
    }
    return counted;
}

class Screenshot : public testing::Test {
  protected:
    void SetUp() override {
        App& app = test_app.start();
        auto& world = app.tree().root().emplace_child<Node2D>("World");
        for (size_t i = 0; i < LINE.size(); ++i) {
            const Standing& standing = LINE[i];
            auto& pimlet = world.emplace_child<Node2D>("Pimlet" + std::to_string(i));
            pimlet.position = feet_of(i);
            pimlet.scale = {SCALE, SCALE};
            auto& body = pimlet.emplace_child<Pimlet_body>();
            body.set_skin(skin_of(standing.look));
            body.update_position(standing.updown, standing.leftright);
            body.update_mood(standing.mood);
            // Comes after the view and mood are set, so the animation starts on the figure that is
            // to be drawn.
            body.play_animation(standing.animation);
            bodies.push_back(&body);
        }
        // A few ticks carry the animations past their first frame.
        for (int tick = 0; tick < 6; ++tick)
            app.step();
    }

    Test_app test_app;
    // Owned by the scene tree, in the order of LINE, so one index fits both.
    std::vector<Pimlet_body*> bodies;
};

TEST_F(Screenshot, DrawsALineOfPimletsInEveryViewAndPose) {
    Driver_allocations_ignored ignored;
    Game_screenshot shot;
    // A machine without a display skips the test instead of failing it.
    if (Status opened = shot.open("Pimlets", test_app.app().resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    SDL_Surface* image = shot.take(test_app.app().tree().root(), BACKGROUND, "pimlets");
    ASSERT_NE(image, nullptr);
    const Letterbox& box = shot.box();
    // The window's pixels per sheet pixel: areas below are counted in window pixels.
    const double zoom = SCALE * box.scale;
    // About 30 sheet pixels, whatever the window size. With a box scale of 1 the zoom is 1.5, and
    // this is int(30 * 2.25) = 67.
    const int enough = int(30 * zoom * zoom);
    for (size_t i = 0; i < LINE.size(); ++i) {
        SCOPED_TRACE(LINE[i].animation + " " + LINE[i].updown + LINE[i].leftright);
        const Pimlet_skin& skin = *bodies[i]->skin;
        // The white of a tintable part takes its tint as it is.
        const std::vector<SDL_Color> colours = {to_sdl(skin.get_skin_color()), to_sdl(skin.get_hair_color()),
                                                to_sdl(skin.get_tshirt_color()),
                                                to_sdl(skin.get_pants_color())};
        const Vector2 feet = feet_of(i);
        // From 200 sheet pixels above the feet to 5 below, and 60 to either side, which leaves
        // room for raised arms and shoe soles.
        const Census seen =
            census(*image, box, {feet - Vector2{60, 200} * SCALE, Vector2{120, 205} * SCALE}, colours);
        const double area = 120 * 205 * zoom * zoom;
        // At zoom 1.5 the area is 55350 pixels, so between 11070 and 49815 must be painted. Too
        // few means missing parts, too many a filled rectangle.
        EXPECT_GT(seen.painted, area / 5) << "the pimlet is drawn";
        EXPECT_LT(seen.painted, area * 0.9) << "and not a block";
        // Skin covers head and limbs, so it must show up far more often than shirt or pants, which
        // arms can partly hide.
        EXPECT_GT(seen.near_colour[0], 6 * enough) << "skin";
        EXPECT_GT(seen.near_colour[1], 2 * enough) << "hair";
        EXPECT_GT(seen.near_colour[2], enough) << "shirt";
        EXPECT_GT(seen.near_colour[3], enough) << "pants";
    }
    // Between the pimlets there is only the background.
    const Census gap = census(*image, box, {{FIRST_X + SPACING / 2 - 10, VIEWS_Y - 100}, {20, 100}}, {});
    EXPECT_EQ(gap.painted, 0);
}

}  // namespace
