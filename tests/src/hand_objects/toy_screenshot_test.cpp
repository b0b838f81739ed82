#include <SDL.h>
#include <gtest/gtest.h>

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
#include "hand_objects/toy.h"
#include "hand_objects/toy_bodies.h"
#include "yard/yard_fixture.h"

namespace {

constexpr Color BACKGROUND{0.36, 0.37, 0.40, 1};
constexpr double SPACING = 320;

// Five pimlets in a line, each using a toy; the rope's holder skips facing down.
class Toy_screenshot : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        setup.bounds = {{0, 0}, {1920, 1080}};
        setup.starts.clear();
        for (int i = 0; i < 5; ++i)
            setup.starts.push_back({280 + SPACING * i, 600});
        start(setup);
        toys = {&add_object<Bubble_wand>(at(0)), &add_object<Cuddly_toy>(at(1)),
                &add_object<Game_console>(at(2)), &add_object<Skipping_rope>(at(3)),
                &add_object<Yoyo>(at(4))};
        step();
        for (size_t i = 0; i < toys.size(); ++i) {
            press_action1(i);
            apply(i, "start_action1");
        }
        step(20);
    }
    Vector2 at(size_t i) const { return yard[i].global_position() + Vector2{20, 0}; }

    std::vector<Toy*> toys;
};

TEST_F(Toy_screenshot, PimletsHoldingEachToy) {
    for (size_t i = 0; i < toys.size(); ++i) {
        ASSERT_EQ(toys[i]->pimlet, &yard[i]);
        ASSERT_TRUE(toys[i]->body()->is_active());
    }
    Driver_allocations_ignored ignored;
    Sdl_display display;
    if (Status opened = display.open("Toys", false); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    Resource_tree& resources = test_app.app().resources();
    std::unique_ptr<Renderer> made =
        display.create_renderer([&resources](const std::string& path) -> std::optional<Byte_array> {
            // As the game: bare names are PNG files.
            const bool bare = path.find('.') == std::string::npos;
            Result<std::string> bytes = resources.read(bare ? path + ".png" : path, MAX_RESOURCE_FILE_SIZE);
            if (!bytes) return std::nullopt;
            return Byte_array(bytes.value().begin(), bytes.value().end());
        });
    ASSERT_NE(made, nullptr);
    auto& renderer = static_cast<Sdl_renderer&>(*made);
    Tree_drawer drawer;
    Surface_ptr image =
        draw_and_save(display, renderer, drawer, test_app.app().tree().root(), BACKGROUND, "toys");
    ASSERT_NE(image, nullptr);
    const Letterbox& box = renderer.letterbox();
    const SDL_Color background{92, 94, 102, 255};
    for (size_t i = 0; i < toys.size(); ++i) {
        SCOPED_TRACE(toys[i]->full_id());
        // Somewhere over its hip the pimlet is drawn.
        int painted = 0;
        const Vector2 feet = yard[i].global_position();
        for (double y = feet.y - 150; y < feet.y; y += 10)
            for (double x = feet.x - 40; x < feet.x + 40; x += 10) {
                const SDL_Color pixel = pixel_at(*image, box, {x, y});
                if (std::abs(pixel.r - background.r) + std::abs(pixel.g - background.g) > 12) ++painted;
            }
        EXPECT_GT(painted, 10);
    }
    // The turning rope is a black line through its curve.
    auto& rope = dynamic_cast<Skipping_rope_body&>(*toys[3]->body());
    const Rope& drawn = rope.rope_front().points().empty() ? rope.rope_back() : rope.rope_front();
    ASSERT_GT(drawn.polyline().size(), 4u);
    const Vector2 middle = drawn.global_position() + drawn.polyline()[drawn.polyline().size() / 2];
    bool dark = false;
    for (double dx = -2; dx <= 2; ++dx)
        for (double dy = -2; dy <= 2; ++dy) {
            const SDL_Color pixel = pixel_at(*image, box, middle + Vector2{dx, dy});
            dark = dark || (pixel.r < 40 && pixel.g < 40 && pixel.b < 40);
        }
    EXPECT_TRUE(dark);
}

}  // namespace
