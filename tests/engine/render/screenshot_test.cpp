/*
 * Draws a whole scene through a real SDL window, saves the frame to a picture and checks colours
 * at chosen points. The scene is a split screen: two views side by side show one world through two
 * cameras. The tree is built first, drawn and saved once, then drawn again to look at the text
 * cache. The probe points are logical coordinates, mapped through the renderer's letterbox to
 * pixels of the saved picture.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "engine/render/display.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/drawables2d.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/sub_viewport.h"
#include "generated_textures.h"
#include "screenshot_support.h"

namespace {

// A blue of 0.25 comes out as 64 of 255, the value the pixel checks expect.
constexpr Color BACKGROUND{0, 0, 0.25, 1};

// A sheet whose left half is blue and right half yellow, and a plain white square.
std::optional<Byte_array> test_texture(const std::string& path) {
    Surface_ptr surface;
    // A path that matches neither name leaves the surface null and so gives no texture.
    if (path == "halves.png") {
        surface = filled_surface(64, 32, {0, 0, 255, 255});
        const SDL_Rect right{32, 0, 32, 32};
        SDL_FillRect(surface.get(), &right, SDL_MapRGBA(surface->format, 255, 255, 0, 255));
    } else if (path == "white.png") {
        surface = filled_surface(100, 100, {255, 255, 255, 255});
    }
    if (!surface) return std::nullopt;
    Result<Byte_array> png = encode_png(*surface);
    return png ? std::optional<Byte_array>(png.take()) : std::nullopt;
}

Polygon2D& add_square(Node& parent, Rect2 area, Color color) {
    auto& square = parent.emplace_child<Polygon2D>();
    const Vector2 a = area.position, b = area.position + area.size;
    square.polygon = {a, {b.x, a.y}, b, {a.x, b.y}};
    square.color = color;
    return square;
}

// The root owns the nodes; the two pointers are borrowed from the tree and filled in by
// build_scene.
struct Scene {
    Node root{"root"};
    SubViewport* left = nullptr;
    Text2D* text = nullptr;
};

// Left view: a camera showing world coordinates as they are. Right view: the same world through a
// camera 1000 px further right.
void build_scene(Scene& scene) {
    auto& left = scene.root.emplace_child<SubViewport>("left");
    left.size = {960, 1080};
    auto& right = scene.root.emplace_child<SubViewport>("right");
    right.size = {960, 1080};
    right.position = {960, 0};
    right.share_world_of(&left);
    scene.left = &left;

    auto& world = left.emplace_child<Node2D>("world");
    // This is the middle of a 960x1080 view, so world and screen coordinates coincide on the left.
    world.emplace_child<Camera2D>("left camera").position = {480, 540};
    auto& right_camera = world.emplace_child<Camera2D>("right camera");
    right_camera.position = {1480, 540};
    // The camera sits in the left view's world but steers the right one; without this both cameras
    // would belong to the left view.
    right_camera.set_custom_viewport(&right);

    add_square(world, {{100, 100}, {200, 200}}, {1, 0, 0, 1});
    // Beyond the left view's 960 px. The right view starts at world x 1000, so it shows this
    // square from 960 + 100 = 1060 to 1260.
    add_square(world, {{1100, 100}, {200, 200}}, {0, 1, 1, 1});

    auto& region = world.emplace_child<Sprite2D>("region");
    region.texture = "halves.png";
    region.region_enabled = true;
    // Picks the yellow half alone; any blue in the result would mean the region was ignored.
    // Scaled by 4 it covers 128 px around its centre.
    region.region_rect = {{32, 0}, {32, 32}};
    region.position = {500, 200};
    region.scale = {4, 4};

    auto& turned = world.emplace_child<Sprite2D>("turned");
    turned.texture = "white.png";
    turned.position = {300, 800};
    turned.rotation = std::numbers::pi / 4;
    turned.modulate = {1, 0, 1, 1};

    auto& line = world.emplace_child<Line2D>("line");
    line.points = {{100, 1000}, {800, 1000}, {800, 900}};
    line.width = 10;
    line.default_color = {0, 1, 0, 1};

    auto& text = world.emplace_child<Text2D>("text");
    text.text = "Quimpa";
    text.font_size = 64;
    text.position = {100, 450};
    scene.text = &text;
}

TEST(Screenshot, DrawsASceneIntoAWindowAndSavesIt) {
    // Declared first and so destroyed last, which keeps it in force while the renderer and the
    // display shut down.
    Driver_allocations_ignored ignored;
    Sdl_display display;
    // A machine with no usable video driver skips the test instead of failing it.
    if (Status opened = display.open("Screenshot", false); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    std::unique_ptr<Renderer> made = display.create_renderer(test_texture);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(display.window_size(), (Vector2{Sdl_display::DEFAULT_WIDTH, Sdl_display::DEFAULT_HEIGHT}));
    // The cast relies on an Sdl_display making an Sdl_renderer; the text cache count and the
    // letterbox are read through that type.
    auto& renderer = static_cast<Sdl_renderer&>(*made);

    Scene scene;
    build_scene(scene);
    Tree_drawer drawer;
    Surface_ptr image = draw_and_save(display, renderer, drawer, scene.root, BACKGROUND, "scene");
    ASSERT_NE(image, nullptr);
    // The same text in the next frame is drawn from the cache.
    EXPECT_EQ(renderer.cached_texts(), 1u);
    // The colour changes while the count stays at one, so a cached text is reused whatever its
    // colour.
    scene.text->color = {1, 0, 0, 1};
    renderer.begin_frame(BACKGROUND);
    drawer.draw(scene.root, renderer);
    renderer.end_frame();
    EXPECT_EQ(renderer.cached_texts(), 1u);

    const Letterbox& box = renderer.letterbox();
    const SDL_Color background{0, 0, 64, 255};
    expect_color(pixel_at(*image, box, {200, 200}), {255, 0, 0, 255}, "red square");
    expect_color(pixel_at(*image, box, {400, 200}), background, "beside it");
    expect_color(pixel_at(*image, box, {500, 200}), {255, 255, 0, 255}, "the yellow half of the sheet");
    expect_color(pixel_at(*image, box, {500 - 60, 200 - 60}), {255, 255, 0, 255}, "its scaled corner");
    expect_color(pixel_at(*image, box, {300, 800}), {255, 0, 255, 255}, "the turned, tinted square");
    // Turned by 45 degrees, the 100 px square reaches about 70.7 px straight up, so 65 is inside.
    // Along the old diagonal it reaches just 50, so the unturned corner, some 64 px out, shows
    // background.
    expect_color(pixel_at(*image, box, {300, 800 - 65}), {255, 0, 255, 255}, "its upper tip, turned");
    expect_color(pixel_at(*image, box, {300 - 45, 800 - 45}), background, "its unturned corner");
    expect_color(pixel_at(*image, box, {400, 1000}), {0, 255, 0, 255}, "the line");
    expect_color(pixel_at(*image, box, {800, 950}), {0, 255, 0, 255}, "its turn upwards");
    expect_color(pixel_at(*image, box, {400, 1012}), background, "under the line");
    expect_color(pixel_at(*image, box, {960 + 200, 200}), {0, 255, 255, 255}, "cyan through the right view");
    // In the right view the cyan square ends at 1260. Unclipped, the left view would paint it from
    // 1100 to 1300 and cover this point.
    expect_color(pixel_at(*image, box, {960 + 320, 200}), background, "the left view cut at its edge");

    // Some pixels of the text's box are lit, and not all.
    const Vector2 size = renderer.text_size("DejaVuSans", 64, "Quimpa");
    int lit = 0, total = 0;
    for (double y = 450; y < 450 + size.y; y += 4) {
        for (double x = 100; x < 100 + size.x; x += 4) {
            ++total;
            // The background has no red, so the red channel alone tells glyphs from background.
            // The saved frame dates from before the text was recoloured.
            if (pixel_at(*image, box, {x, y}).r > 128) ++lit;
        }
    }
    // Loose bounds: under a twentieth lit would suggest missing glyphs, over half a filled box.
    EXPECT_GT(lit, total / 20);
    EXPECT_LT(lit, total / 2);
}

}  // namespace
