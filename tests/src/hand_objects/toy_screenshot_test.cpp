#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
#include "engine/scene/sprite2d.h"
#include "hand_objects/ball.h"
#include "hand_objects/toy.h"
#include "hand_objects/toy_bodies.h"
#include "yard/yard_fixture.h"

namespace {

constexpr Color BACKGROUND{0.36, 0.37, 0.40, 1};
constexpr double SPACING = 320;

// How each holder faces: every view once, the profile and the up-side one mirrored.
struct Facing {
    const char* updown;
    const char* leftright;
};
constexpr Facing FACINGS[] = {{"D", ""}, {"", "L"}, {"D", "R"}, {"U", ""}, {"U", "L"}};

// Colours the art does not tint: the first console's shell and the bubbles' rim.
constexpr SDL_Color CONSOLE_BLUE{40, 140, 240, 255};
constexpr SDL_Color BUBBLE_RIM{80, 130, 220, 255};

SDL_Color to_sdl(Color c) {
    auto byte = [](double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// Pixels of about `color` in the box round `centre`, sampled every 2 pixels.
int count_near(SDL_Surface& image, const Letterbox& box, Vector2 centre, Vector2 half, SDL_Color color) {
    int found = 0;
    for (double y = centre.y - half.y; y <= centre.y + half.y; y += 2)
        for (double x = centre.x - half.x; x <= centre.x + half.x; x += 2) {
            const SDL_Color pixel = pixel_at(image, box, {x, y});
            if (std::abs(pixel.r - color.r) + std::abs(pixel.g - color.g) + std::abs(pixel.b - color.b) < 40)
                ++found;
        }
    return found;
}

// Five pimlets in a line, each using a toy in its own view; a ball lies between the first two.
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
        // Colours no pimlet wears, so that each toy can be told in the picture.
        const Color looks[] = {
            {1, 0, 1, 1}, {0, 0.9, 0.9, 1}, {1, 1, 1, 1}, {1, 0.5, 0, 1}, {0.2, 0.9, 0.1, 1}};
        for (size_t i = 0; i < toys.size(); ++i)
            toys[i]->color = looks[i];
        toys[2]->variant = 0;
        ball = &add_object<Ball>({});
        ball->init(yard[0].global_position() + Vector2{SPACING / 2, 40});
        step();
        for (size_t i = 0; i < toys.size(); ++i) {
            press_action1(i);
            apply(i, "start_action1");
        }
        step(20);
        for (size_t i = 0; i < toys.size(); ++i)
            toys[i]->body()->update_position(FACINGS[i].updown, FACINGS[i].leftright, true);
        step(2);
    }
    Vector2 at(size_t i) const { return yard[i].global_position() + Vector2{20, 0}; }

    std::vector<Toy*> toys;
    Ball* ball = nullptr;
};

TEST_F(Toy_screenshot, PimletsHoldingEachToy) {
    const char* views[] = {"Skin_D", "Skin_S", "Skin_DS", "Skin_U", "Skin_US"};
    for (size_t i = 0; i < toys.size(); ++i) {
        ASSERT_EQ(toys[i]->pimlet, &yard[i]);
        ASSERT_TRUE(toys[i]->body()->is_active());
        ASSERT_EQ(toys[i]->body()->current_skin(), views[i]);
    }
    std::vector<const Bubble*> bubbles;
    const std::function<void(const Node&)> find = [&](const Node& node) {
        if (const auto* bubble = dynamic_cast<const Bubble*>(&node)) bubbles.push_back(bubble);
        for (const auto& child : node.children())
            find(*child);
    };
    find(test_app.app().tree().root());
    ASSERT_FALSE(bubbles.empty());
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
    const SDL_Color toy_colors[] = {to_sdl(toys[0]->color), to_sdl(toys[1]->color), CONSOLE_BLUE,
                                    to_sdl(toys[3]->color), to_sdl(toys[4]->color)};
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
        // The toy in its hands, in its own colour; the yoyo drops to below the feet on its string.
        EXPECT_GT(count_near(*image, box, feet + Vector2{0, -40}, {60, 130}, toy_colors[i]), 12);
    }
    // Only the arms holding the toy are drawn; the yoyo's holder keeps its left arm.
    for (size_t i = 0; i + 1 < toys.size(); ++i)
        for (const Sprite2D* arm : toys[i]->body()->sprites->part(Pimlet_sprites::Part::ARMS))
            EXPECT_FALSE(arm->visible) << toys[i]->full_id() << " " << arm->name();
    // The ball in its colour, and a bubble's rim where it floats.
    EXPECT_GT(
        count_near(*image, box, ball->back().global_position(), {28, 28}, to_sdl(ball->back().self_modulate)),
        40);
    EXPECT_GT(count_near(*image, box, bubbles.front()->sprite().global_position(), {36, 36}, BUBBLE_RIM), 4);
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
