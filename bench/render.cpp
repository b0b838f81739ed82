// Building and drawing one frame of a busy playground: 300 sprites and 30 texts, y-sorted under a
// camera with a heads-up layer, into the draw list and through SDL's software renderer.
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
#include "engine/scene/sprite2d.h"

namespace {

constexpr int SPRITES = 300;
constexpr int TEXTS = 30;

std::optional<Byte_array> sheet(const std::string& path) {
    if (path != "sheet.png") return std::nullopt;
    Surface_ptr surface(SDL_CreateRGBSurfaceWithFormat(0, 800, 400, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return std::nullopt;
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 220, 220, 220, 255));
    Result<Byte_array> png = encode_png(*surface);
    return png ? std::optional<Byte_array>(png.take()) : std::nullopt;
}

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
        sprite.frame = i % 32;
        sprite.position = {double(i % 20) * 240, double(i / 20) * 170};
        sprite.rotation = 0.01 * i;
        sprite.scale = {i % 2 ? -1.0 : 1.0, 1};
        sprite.modulate = {1, 0.8, 0.6, 1};
    }
    auto& hud = root->emplace_child<CanvasLayer>("hud");
    for (int i = 0; i < TEXTS; ++i) {
        auto& text = hud.emplace_child<Text2D>();
        text.text = "Player " + std::to_string(i);
        text.position = {double(i % 6) * 300, double(i / 6) * 60};
    }
    return root;
}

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
void BM_frame_software(benchmark::State& state) {
    Surface_ptr target(SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Renderer* software = target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr;
    if (!software) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        Sdl_renderer renderer(software, sheet);
        draw_frames(state, renderer);
    }
    SDL_DestroyRenderer(software);
}
BENCHMARK(BM_frame_software)->Unit(benchmark::kMicrosecond);

}  // namespace
