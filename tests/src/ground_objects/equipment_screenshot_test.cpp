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
#include "ground_objects/swing/swing.h"
#include "ground_objects/swing/swing_scene.h"
#include "pimlet/pimlet_skin.h"
#include "yard/yard_fixture.h"

namespace {

constexpr Color BACKGROUND{0.36, 0.37, 0.40, 1};

SDL_Color to_sdl(Color c) {
    auto channel = [](double v) { return Uint8(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// Pixels of a logical area within `tolerance` of a colour.
int count_near(SDL_Surface& image, const Letterbox& box, Rect2 area, SDL_Color colour, int tolerance) {
    const Vector2 low = box.to_window(area.position), high = box.to_window(area.position + area.size);
    int count = 0;
    for (int y = std::max(0, int(low.y)); y < std::min(image.h, int(high.y)); ++y)
        for (int x = std::max(0, int(low.x)); x < std::min(image.w, int(high.x)); ++x) {
            const SDL_Color pixel = pixel_at(image, Letterbox{}, {double(x), double(y)});
            if (std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
                std::abs(pixel.b - colour.b) <= tolerance)
                ++count;
        }
    return count;
}

// Two swings in the yard, one ridden on both seats and swinging, one empty; a pimlet stands by.
class Equipment_screenshot : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        setup.starts = {{500, 700}, {700, 700}, {1100, 760}};
        setup.skin = [](size_t i) {
            auto skin = std::make_shared<Pimlet_skin>();
            skin->skin_color = 0.2 + 0.3 * double(i);
            skin->tshirt_color = 0.1 + 0.35 * double(i);
            return skin;
        };
        start(setup);
        ridden = &add_object<Swing>({600, 640});
        empty = &add_object<Swing>({1400, 640});
        for (size_t i : {0u, 1u}) {
            const bool left = i == 0;
            yard[i].set_global_position(ridden->seat_ground(left) +
                                        Vector2{(left ? -70 : 70) * ridden->mirror_factor(), 30});
            step();
            press_action1(i);
        }
        // Pumping for a while, so that the seats swing out.
        for (int tick = 0; tick < 4 * 60; ++tick) {
            for (size_t i : {0u, 1u}) {
                const Vector2 press{ridden->should_go_right(yard[i]) ? 1.0 : -1.0, 0};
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
    Driver_allocations_ignored ignored;
    Game_screenshot shot;
    if (Status opened = shot.open("Equipment", test_app.app().resources()); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    SDL_Surface* image = shot.take(test_app.app().tree().root(), BACKGROUND, "equipment");
    ASSERT_NE(image, nullptr);
    const Letterbox& box = shot.box();
    const double pixels = box.scale * box.scale;
    for (Swing* swing : {ridden, empty}) {
        SCOPED_TRACE(swing->full_id());
        const Color tint = swing->get_node_as<CanvasItem>("Holder_L")->self_modulate;
        // The frame in the swing's colour: its white parts take the tint.
        const Rect2 frame{swing->global_position() - Vector2{300, 450}, {600, 520}};
        EXPECT_GT(count_near(*image, box, frame, to_sdl(tint), 12), int(4000 * pixels));
    }
    // The riders on their seats, in their own skin colour; none on the empty swing.
    for (size_t i : {0u, 1u}) {
        const Color skin = yard[i].skin->get_skin_color();
        const Rect2 seats{ridden->global_position() - Vector2{300, 400}, {600, 480}};
        EXPECT_GT(count_near(*image, box, seats, to_sdl(skin), 6), int(300 * pixels)) << i;
        const Rect2 other{empty->global_position() - Vector2{300, 400}, {600, 480}};
        EXPECT_LT(count_near(*image, box, other, to_sdl(skin), 6), int(50 * pixels)) << i;
    }
}

}  // namespace
