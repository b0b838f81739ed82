/*
 * Rides the ground equipment in a yard, renders the scene to an image and counts pixels near
 * expected colours to show that equipment and riders are drawn. The fixtures seat the pimlets and
 * keep them pumping tick by tick in SetUp, so a test only takes the picture and looks at it. Each
 * test asserts the seating before it draws, which separates a failed mount from a drawing fault.
 * Pixel limits are stated for an unscaled picture and scaled to the one taken. Where no display
 * opens, the tests skip.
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
#include "engine/scene/scene_tree.h"
#include "game_screenshot.h"
#include "ground_objects/merry_go_round/merry_go_round.h"
#include "ground_objects/see_saw/see_saw.h"
#include "ground_objects/spring_rider/spring_rider.h"
#include "ground_objects/swing/swing.h"
#include "ground_objects/swing/swing_scene.h"
#include "pimlet/pimlet_skin.h"
#include "yard/yard_equipment.h"
#include "yard/yard_fixture.h"

namespace {

constexpr Color BACKGROUND{0.36, 0.37, 0.40, 1};

// Two swings in the yard, one ridden on both seats and swinging, one empty; a pimlet stands by.
class Equipment_screenshot : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        setup.starts = {{500, 700}, {700, 700}, {1100, 760}};
        setup.skin = [](size_t i) {
            auto skin = std::make_shared<Pimlet_skin>();
            // Gives skin values 0.2, 0.5 and 0.8, far enough apart for the two riders' pixels to
            // be counted separately.
            skin->skin_color = 0.2 + 0.3 * double(i);
            skin->tshirt_color = 0.1 + 0.35 * double(i);
            return skin;
        };
        start(setup);
        ridden = &add_object<Swing>({600, 640});
        empty = &add_object<Swing>({1400, 640});
        for (size_t i : {0u, 1u}) {
            const bool left = i == 0;
            // The mirror factor turns the sideways offset along with the seats, so each pimlet
            // stands 70 outside its own seat and not between the two.
            yard[i].set_global_position(ridden->seat_ground(left) +
                                        Vector2{(left ? -70 : 70) * ridden->mirror_factor(), 30});
            // The pimlet was moved by hand; the tick comes before the press so that the action is
            // decided from the new place.
            step();
            press_action1(i);
        }
        // Pumping for a while, so that the seats swing out.
        for (int tick = 0; tick < 4 * 60; ++tick) {
            for (size_t i : {0u, 1u}) {
                const Vector2 press{ridden->should_go_right(yard[i]) ? 1.0 : -1.0, 0};
                // A direction is applied only when it differs from the one held, so a rider gets
                // one change per reversal of the swing and not one per tick.
                if (yard[i].control().walking_direction != press) apply(i, "set_walking_direction", press);
            }
            step();
        }
    }

    Swing* ridden = nullptr;
    Swing* empty = nullptr;
};

TEST_F(Equipment_screenshot, SwingsWithRidersAndWithout) {
    ASSERT_TRUE(ridden->is_pimlet_on(yard[0]) && ridden->is_pimlet_on(yard[1]));
    // Declared before the shot, so it is destroyed after it and covers opening, drawing and
    // closing alike.
    Driver_allocations_ignored ignored;
    Game_screenshot shot;
    if (Status opened = shot.open("Equipment", test_app.app().resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    SDL_Surface* image = shot.take(test_app.app().tree().root(), BACKGROUND, "equipment");
    ASSERT_NE(image, nullptr);
    const Letterbox& box = shot.box();
    // Areas grow with the square of the scale: at a scale of 0.5 this is 0.25, and a limit of 4000
    // becomes 1000 pixels.
    const double pixels = box.scale * box.scale;
    for (Swing* swing : {ridden, empty}) {
        SCOPED_TRACE(swing->full_id());
        // Read from the swing itself, so the test holds whatever colour the swing was given.
        const Color tint = swing->get_node_as<CanvasItem>("Holder_L")->self_modulate;
        // The frame in the swing's colour: its white parts take the tint.
        const Rect2 frame{swing->global_position() - Vector2{300, 450}, {600, 520}};
        // The searched areas span x 300 to 900 and 1100 to 1700, so neither swing's frame can
        // stand in for the other's.
        EXPECT_GT(count_near(*image, box, frame, to_sdl(tint), 12), int(4000 * pixels));
    }
    // The riders on their seats, in their own skin colour; none on the empty swing.
    for (size_t i : {0u, 1u}) {
        const Color skin = yard[i].skin->get_skin_color();
        const Rect2 seats{ridden->global_position() - Vector2{300, 400}, {600, 480}};
        EXPECT_GT(count_near(*image, box, seats, to_sdl(skin), 6), int(300 * pixels)) << i;
        const Rect2 other{empty->global_position() - Vector2{300, 400}, {600, 480}};
        // A few pixels may match by chance within the tolerance, so the limit is 50 and not zero,
        // still well below the 300 that a seated rider must exceed.
        EXPECT_LT(count_near(*image, box, other, to_sdl(skin), 6), int(50 * pixels)) << i;
    }
}

// All four pieces of equipment in one yard, each ridden and in motion, a pusher driving the merry-go-round.
class All_equipment_screenshot : public Yard_fixture {
  protected:
    static constexpr Vector2 SWING{430, 640};
    static constexpr Vector2 SEE_SAW{1580, 360};
    static constexpr Vector2 SPRING_RIDER{1640, 860};
    static constexpr Vector2 MERRY_GO_ROUND{1100, 720};

    void SetUp() override {
        Yard_setup setup;
        // Pimlets 0 and 1 are for the swing, 2 and 3 for the see-saw, 4 for the spring rider, 5
        // and 6 for the merry-go-round. Those from 2 to 4 already start where the action mounts
        // them; the swing's pair is moved to its seats first.
        setup.starts = {{250, 700},  {650, 700},  {1280, 360}, {1880, 360},
                        {1840, 860}, {1100, 500}, {1100, 1000}};
        setup.skin = [](size_t i) {
            auto skin = std::make_shared<Pimlet_skin>();
            // Seven values from 0.05 to 0.89, one per pimlet, because riders are told apart by
            // skin colour alone.
            skin->skin_color = 0.05 + 0.14 * double(i);
            skin->tshirt_color = 0.1 + 0.12 * double(i);
            return skin;
        };
        start(setup);
        swing = &add_object<Swing>(SWING);
        see_saw = &add_equipment<See_saw>(yard, "ground_objects/see_saw/see_saw", SEE_SAW);
        spring_rider =
            &add_equipment<Spring_rider>(yard, "ground_objects/spring_rider/spring_rider", SPRING_RIDER);
        mgr = &add_equipment<Merry_go_round>(yard, "ground_objects/merry_go_round/merry_go_round",
                                             MERRY_GO_ROUND);
        step();
        for (size_t i : {0u, 1u}) {
            const bool left = i == 0;
            yard[i].set_global_position(swing->seat_ground(left) +
                                        Vector2{(left ? -70 : 70) * swing->mirror_factor(), 30});
            step();
            press_action1(i);
        }
        for (size_t i : {2u, 3u, 4u})
            press_action1(i);
        // A direct state change with the equipment's id and a holder skips the search for the
        // nearest one, so the test can rely on holders 1 and 3.
        yard[5].change_state(Merry_go_round::RIDING, Array{mgr->id, 1});
        yard[6].change_state(Merry_go_round::PUSHING, Array{mgr->id, 3});
        step();
        // Everyone pumps and pushes as asked for a while, so that all of it moves.
        for (int tick = 0; tick < 4 * 60; ++tick) {
            for (size_t i : {0u, 1u})
                walk(i, {swing->should_go_right(yard[i]) ? 1.0 : -1.0, 0});
            // Screen y grows downwards, so -1 is up.
            for (size_t i : {2u, 3u})
                walk(i, {0, see_saw->should_go_up(yard[i]) ? -1.0 : 1.0});
            walk(4, {spring_rider->should_go_right(yard[4]) ? 1.0 : -1.0, 0});
            // Only pushers get a direction, and a new one each tick since it turns with the tray.
            // The rider is left alone because walking would turn it into a pusher.
            for (int h = 0; h < Merry_go_round::HOLDERS; ++h)
                if (Pimlet* p = mgr->pimlets[h]; p && mgr->pimlet_running[h])
                    p->control().walking_direction = mgr->expected_pimlet_direction(h);
            step();
        }
    }
    // Passes on changes only, so callers may ask for the same direction every tick.
    void walk(size_t i, Vector2 direction) {
        if (yard[i].control().walking_direction != direction) apply(i, "set_walking_direction", direction);
    }

    Swing* swing = nullptr;
    See_saw* see_saw = nullptr;
    Spring_rider* spring_rider = nullptr;
    Merry_go_round* mgr = nullptr;
};

TEST_F(All_equipment_screenshot, FourPiecesOfEquipmentWithRiders) {
    // Pins down who sits where, as the riders listed for each apparatus below depend on it.
    ASSERT_TRUE(swing->is_pimlet_on(yard[0]));
    ASSERT_TRUE(swing->is_pimlet_on(yard[1]));
    ASSERT_EQ(see_saw->pimlet_l, &yard[2]);
    ASSERT_EQ(see_saw->pimlet_r, &yard[3]);
    ASSERT_EQ(spring_rider->pimlet, &yard[4]);
    ASSERT_EQ(mgr->pimlets[1], &yard[5]);
    ASSERT_EQ(mgr->pimlets[3], &yard[6]);
    Driver_allocations_ignored ignored;
    Game_screenshot shot;
    if (Status opened = shot.open("Equipment", test_app.app().resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    SDL_Surface* image = shot.take(test_app.app().tree().root(), BACKGROUND, "all_equipment");
    ASSERT_NE(image, nullptr);
    const Letterbox& box = shot.box();
    const double pixels = box.scale * box.scale;
    struct Apparatus {
        const char* name;
        Node2D* object;
        // Path of a node below the object whose self_modulate is the colour to look for.
        const char* tinted;
        Rect2 area;  // around the object's position
        std::vector<size_t> riders;
    };
    const Apparatus apparatus[] = {
        {"swing", swing, "Holder_L", {{-300, -450}, {600, 520}}, {0, 1}},
        {"see-saw", see_saw, "Support/Bar", {{-350, -250}, {700, 330}}, {2, 3}},
        {"spring rider", spring_rider, "Support/Spring1", {{-200, -300}, {400, 380}}, {4}},
        {"merry-go-round", mgr, "Tray_background/Circle", {{-330, -330}, {660, 560}}, {5, 6}},
    };
    for (const Apparatus& a : apparatus) {
        SCOPED_TRACE(a.name);
        // The area moves with its object: the swing at {430, 640} is searched over x 130 to 730
        // and y 190 to 710.
        const Rect2 area{a.object->global_position() + a.area.position, a.area.size};
        const Color tint = a.object->get_node_as<CanvasItem>(a.tinted)->self_modulate;
        EXPECT_GT(count_near(*image, box, area, to_sdl(tint), 12), int(1500 * pixels));
        // Each rider is counted in its own colour, so one of a pair cannot make up for the other
        // missing.
        for (size_t i : a.riders)
            EXPECT_GT(count_near(*image, box, area, to_sdl(yard[i].skin->get_skin_color()), 6),
                      int(150 * pixels))
                << i;
    }
}

}  // namespace
