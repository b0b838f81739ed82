/*
 * Draws the playground as a game builds it and checks the rendered pictures by colour, skipping
 * when no display can be opened. The fixture loads the floor scene, spawns equipment, places it
 * and adds the school and a camera under one world. The test moves that one camera from view to
 * view, so the pictures share a single placement, and at last returns to the first view to look
 * for the big support's tint.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/screenshot_support.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/sprite2d.h"
#include "game_screenshot.h"
#include "level/ground_fixture.h"
#include "level/object_spawner.h"
#include "level/plant.h"
#include "level/school.h"
#include "utils/load.h"

namespace {

constexpr Color BACKGROUND{0, 0, 0, 1};

// The playground's floor as a game sets it up, with the spawner's equipment placed on it.
class Ground_screenshot : public Ground_fixture {
  protected:
    void SetUp() override {
        start(3);
        Result<Loaded_scene> floor = load().scene("level/ground");
        ASSERT_TRUE(floor.ok());
        ground = static_cast<Ground*>(&world->add_child(floor.value().instantiate()));
        plants = &world->emplace_child<Node>("Plants");
        std::vector<Ground_object*> equipment;
        for (const Object_spawner::Entry& entry : Object_spawner::spawn(true)) {
            std::unique_ptr<Node> made = load().scene(entry.scene).value().instantiate();
            // The raw pointer is taken before the move and stays valid, because only the ownership
            // passes to world. Entries that are not Ground_object are dropped here and do not
            // reach the picture.
            if (auto* piece = dynamic_cast<Ground_object*>(made.get())) {
                equipment.push_back(piece);
                world->add_child(std::move(made));
            }
        }
        ground->assign_random_positions(equipment, *plants);
        // The school where the floor file puts it, its door over the doorway the walls leave.
        world->add_child(make_school()).set_property("position", ground->school_position);
        camera = &world->emplace_child<Camera2D>("Camera");
    }

    Camera2D* camera = nullptr;
};

TEST_F(Ground_screenshot, TheFieldWithItsEquipmentSupportsAndPlants) {
    Driver_allocations_ignored ignored;
    Game_screenshot shot;
    if (Status opened = shot.open("Ground", test_app.app().resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    struct View {
        const char* name;
        Vector2 at;
        double zoom;
        bool floor_to_the_edges;
    };
    // At zoom 0.4 a view of 1920 by 1080 spans 4800 by 2700 units, at 0.19 about 10105 by 5684.
    // The last is wider than 30 cells of 300, so its corners may be black.
    const View views[] = {{"ground_field", {2780, 1200}, 0.4, true},
                          {"ground_door", {2780, -1000}, 0.8, true},
                          {"ground_whole", {2780, 850}, 0.19, false}};
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        camera->position = view.at;
        camera->zoom = {view.zoom, view.zoom};
        SDL_Surface* image = shot.take(test_app.app().tree().root(), BACKGROUND, view.name);
        ASSERT_NE(image, nullptr);
        EXPECT_GT(colour_count(*image), 40u);
        // The floor covers the whole view: nothing of the black background shows.
        if (view.floor_to_the_edges)
            for (Vector2 corner : {Vector2{5, 5}, Vector2{1915, 5}, Vector2{5, 1075}, Vector2{1915, 1075}}) {
                const SDL_Color c = pixel_at(*image, shot.box(), corner);
                EXPECT_GT(c.r + c.g + c.b, 60) << corner.x << ", " << corner.y;
            }
    }
    // The big support in its tint, under the equipment, in the middle of the field's view.
    camera->position = views[0].at;
    camera->zoom = {views[0].zoom, views[0].zoom};
    SDL_Surface* image = shot.take(test_app.app().tree().root(), BACKGROUND, views[0].name);
    ASSERT_NE(image, nullptr);
    const auto& big = *ground->get_node_as<Sprite2D>("Big_support");
    // From world to view: the offset from the camera times the zoom, plus the view's centre.
    const Vector2 middle = (big.global_position() - views[0].at) * views[0].zoom + Vector2{960, 540};
    const Vector2 half = Vector2{200, 80} * views[0].zoom;
    // At zoom 0.4 half is (80, 32), so the box covers 4 * 80 * 32 = 10240 view pixels; scale
    // enters twice because this is an area. Equipment may hide part of the support, so more than
    // 40 percent is enough, 4096 at scale 1.
    const double pixels = 4 * half.x * half.y * shot.box().scale * shot.box().scale;
    EXPECT_GT(count_near(*image, shot.box(), {middle - half, half * 2}, to_sdl(big.modulate), 40),
              int(0.4 * pixels));
}

}  // namespace
