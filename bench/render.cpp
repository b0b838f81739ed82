// Building and drawing one frame of a busy playground: 300 sprites and 30 texts, y-sorted under a
// camera with a heads-up layer, into the draw list and through SDL's software renderer. Then a
// winter's heaviest snowfall: 2500 flakes moved one tick, and drawn.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/render/image.h"
#include "engine/render/recording_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/drawables2d.h"
#include "engine/scene/particles2d.h"
#include "engine/scene/sprite2d.h"

namespace {

// Times two scenes, a crowded playground and a snowfall, each drawn by the same function into a
// recording renderer and into SDL's software renderer. The gap between the two results is
// therefore what the renderers differ by, not the scene. The playground is rebuilt for every
// frame, while the snow is built once and then either moved or drawn, never both in one benchmark.
// Both renderers get their only texture from a loader that makes it in memory, so no image file is
// needed.
constexpr int SPRITES = 300;
constexpr int TEXTS = 30;

// Answers one name with a plain light grey 800 x 400 image, encoded as PNG; any other name, or a
// failure to create or encode it, gives nullopt.
std::optional<Byte_array> sheet(const std::string& path) {
    if (path != "sheet.png") return std::nullopt;
    Surface_ptr surface(SDL_CreateRGBSurfaceWithFormat(0, 800, 400, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return std::nullopt;
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 220, 220, 220, 255));
    Result<Byte_array> png = encode_png(*surface);
    return png ? std::optional<Byte_array>(png.take()) : std::nullopt;
}

// The heads-up layer hangs beside the world, not inside it, so its texts take no part in the
// world's y-sort.
std::unique_ptr<Node> build_scene() {
    auto root = std::make_unique<Node>("root");
    auto& world = root->emplace_child<Node2D>("world");
    world.y_sort_enabled = true;
    auto& camera = world.emplace_child<Camera2D>("camera");
    camera.position = {2400, 1300};
    camera.zoom = {0.5, 0.5};
    for (int i = 0; i < SPRITES; ++i) {
        auto& sprite = world.emplace_child<Sprite2D>();
        sprite.texture = "sheet.png";
        sprite.hframes = 8;
        sprite.vframes = 4;
        // 8 x 4 frames make 32 cells, so the remainder keeps the frame within the sheet.
        sprite.frame = i % 32;
        // Twenty columns and fifteen rows: sprite 299 lands in column 19, row 14, at {4560, 2380}.
        // The camera's {2400, 1300} is near the middle of that field.
        sprite.position = {double(i % 20) * 240, double(i / 20) * 170};
        sprite.rotation = 0.01 * i;
        // Odd sprites are mirrored by a negative x scale.
        sprite.scale = {i % 2 ? -1.0 : 1.0, 1};
        sprite.modulate = {1, 0.8, 0.6, 1};
    }
    auto& hud = root->emplace_child<CanvasLayer>("hud");
    for (int i = 0; i < TEXTS; ++i) {
        auto& text = hud.emplace_child<Text2D>();
        text.text = "Player " + std::to_string(i);
        // Six columns and five rows, the last text at {1500, 240}.
        text.position = {double(i % 6) * 300, double(i / 6) * 60};
    }
    return root;
}

// The scene is built and destroyed inside the timed loop, so the result covers the tree's
// construction and teardown as well as its drawing. The drawer and the renderer live across
// frames.
void draw_frames(benchmark::State& state, Renderer& renderer) {
    Tree_drawer drawer;
    for (auto _ : state) {
        std::unique_ptr<Node> root = build_scene();
        renderer.begin_frame({0, 0, 0, 1});
        drawer.draw(*root, renderer);
        renderer.end_frame();
        benchmark::ClobberMemory();
    }
}

void BM_frame_recorded(benchmark::State& state) {
    Recording_renderer renderer(sheet);
    draw_frames(state, renderer);
}
BENCHMARK(BM_frame_recorded)->Unit(benchmark::kMicrosecond);

// A software renderer on a surface: no window, no display needed.
void on_software(benchmark::State& state, void (*draw)(benchmark::State&, Renderer&)) {
    Surface_ptr target(SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32));
    // The software renderer draws into the target's pixels, so the surface has to outlive it. If
    // either cannot be created, the benchmark is skipped with SDL's message.
    SDL_Renderer* software = target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr;
    if (!software) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        // The inner block ends this object before SDL_DestroyRenderer, so its destructor runs
        // while the SDL renderer still exists.
        Sdl_renderer renderer(software, sheet);
        draw(state, renderer);
    }
    SDL_DestroyRenderer(software);
}

void BM_frame_software(benchmark::State& state) {
    on_software(state, draw_frames);
}
BENCHMARK(BM_frame_software)->Unit(benchmark::kMicrosecond);

constexpr int FLAKES = 2500;

// A full snowfall over a 1920 x 1080 view, already running.
std::unique_ptr<Node> snowfall() {
    auto root = std::make_unique<Node>("root");
    auto& snow = root->emplace_child<Particles2d>("snow");
    snow.amount = FLAKES;
    snow.lifetime = 8;
    snow.preprocess = 8;
    snow.texture = "sheet.png";
    snow.region = {{0, 0}, {64, 64}};
    // Position minus and plus the extents spans 0 to 1920 across and 0 to 1080 down, the whole
    // view.
    snow.position = {960, 540};
    snow.emission_box_extents = {960, 540};
    snow.direction = {0, 1};
    snow.spread = 0.35;
    snow.initial_velocity_min = 50;
    snow.initial_velocity_max = 130;
    snow.scale_min = 0.35;
    snow.scale_max = 0.9;
    snow.fade_time = 1;
    // Comes after the settings, so that emission starts with all of them in place.
    snow.set_emitting(true);
    return root;
}

void BM_snow_step(benchmark::State& state) {
    std::unique_ptr<Node> root = snowfall();
    // Relies on snowfall making the particles the root's first child; with another node in front,
    // the cast would be undefined behaviour.
    auto& snow = static_cast<Particles2d&>(*root->child(0));
    for (auto _ : state) {
        snow.advance(1.0 / 60);
        benchmark::DoNotOptimize(snow.particles().data());
    }
    // Read after the loop, it shows how many flakes the timed steps really had, to be compared
    // with FLAKES.
    state.counters["flakes"] = static_cast<double>(snow.particles().size());
}
BENCHMARK(BM_snow_step)->Unit(benchmark::kMicrosecond);

// Nothing here advances the particles, so each frame draws the same flakes and the time leaves out
// their movement, which BM_snow_step measures.
void draw_snow(benchmark::State& state, Renderer& renderer) {
    std::unique_ptr<Node> root = snowfall();
    Tree_drawer drawer;
    for (auto _ : state) {
        renderer.begin_frame({0, 0, 0, 1});
        drawer.draw(*root, renderer);
        renderer.end_frame();
        benchmark::ClobberMemory();
    }
}

void BM_snow_recorded(benchmark::State& state) {
    Recording_renderer renderer(sheet);
    draw_snow(state, renderer);
}
BENCHMARK(BM_snow_recorded)->Unit(benchmark::kMicrosecond);

void BM_snow_software(benchmark::State& state) {
    on_software(state, draw_snow);
}
BENCHMARK(BM_snow_software)->Unit(benchmark::kMicrosecond);

}  // namespace
