// The main menu as the game shows it: building and drawing one frame of it, into the draw list and through
// SDL's software renderer, and the switch to it from the title screen once it is preloaded.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "app.h"
#include "engine/render/recording_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/basic_controls.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/title_screen.h"
#include "utils/load.h"

namespace {

namespace fs = std::filesystem;

// A headless App over a data folder of its own, on the title screen or on no screen at all.
struct Bench_app {
    explicit Bench_app(bool on_title) : dir(fs::temp_directory_path() / "quimpa-bench-menus") {
        fs::remove_all(dir);
        App_setup setup;
        setup.data_dir = dir / "data";
        setup.out = &out;
        setup.system_locale = "en_US";
        setup.args = {"--date", "716"};
        setup.main_scene = on_title ? std::string(Title_screen::SCENE) : std::string();
        app = std::make_unique<App>(setup);
        scope = std::make_unique<App::Scope>(*app);
        app->start();
    }
    ~Bench_app() {
        scope.reset();
        app.reset();
        fs::remove_all(dir);
    }

    fs::path dir;
    std::ostringstream out;
    std::unique_ptr<App> app;
    std::unique_ptr<App::Scope> scope;
};

void draw(App& app, Renderer& renderer) {
    static Tree_drawer drawer;
    renderer.begin_frame({0, 0, 0, 1});
    drawer.draw(app.tree().root(), renderer);
    renderer.end_frame();
}

// Pictures and texts are loaded on their first drawing: a frame of the menu first, untimed.
void warm_up(App& app, Renderer& renderer) {
    auto& menu = app.tree().root().emplace_child<Main_menu>();
    menu.update_layout();
    draw(app, renderer);
    std::unique_ptr<Node> gone = app.tree().root().remove_child(menu);
    app.loader().wait_idle();
}

// A new main menu each iteration: built, set up, laid out and drawn.
void built_and_drawn(benchmark::State& state, Renderer& renderer, Bench_app& bench) {
    App& app = *bench.app;
    warm_up(app, renderer);
    for (auto _ : state) {
        auto& menu = app.tree().root().emplace_child<Main_menu>();
        menu.update_layout();
        draw(app, renderer);
        state.PauseTiming();
        std::unique_ptr<Node> gone = app.tree().root().remove_child(menu);
        gone.reset();
        app.loader().wait_idle();
        state.ResumeTiming();
    }
}

// The menu already on the screen: what each frame costs while it is shown.
void shown(benchmark::State& state, Renderer& renderer, Bench_app& bench) {
    App& app = *bench.app;
    warm_up(app, renderer);
    auto& menu = app.tree().root().emplace_child<Main_menu>();
    for (auto _ : state) {
        menu.update_layout();
        draw(app, renderer);
    }
}

using Frame = void (*)(benchmark::State&, Renderer&, Bench_app&);

void with_recording(benchmark::State& state, Frame frame) {
    Bench_app bench(false);
    Recording_renderer renderer(files_under(bench.app->resource_dir()));
    frame(state, renderer, bench);
    state.counters["commands"] = static_cast<double>(renderer.commands().size());
}

void with_software(benchmark::State& state, Frame frame) {
    Bench_app bench(false);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    if (!software) {
        state.SkipWithError(SDL_GetError());
        SDL_FreeSurface(target);
        return;
    }
    {
        Sdl_renderer renderer(software, files_under(bench.app->resource_dir()));
        frame(state, renderer, bench);
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
}

void BM_main_menu_built_and_drawn_recording(benchmark::State& state) {
    with_recording(state, built_and_drawn);
}
BENCHMARK(BM_main_menu_built_and_drawn_recording)->Unit(benchmark::kMillisecond);

void BM_main_menu_built_and_drawn_software(benchmark::State& state) {
    with_software(state, built_and_drawn);
}
BENCHMARK(BM_main_menu_built_and_drawn_software)->Unit(benchmark::kMillisecond);

void BM_main_menu_frame_recording(benchmark::State& state) {
    with_recording(state, shown);
}
BENCHMARK(BM_main_menu_frame_recording)->Unit(benchmark::kMillisecond);

void BM_main_menu_frame_software(benchmark::State& state) {
    with_software(state, shown);
}
BENCHMARK(BM_main_menu_frame_software)->Unit(benchmark::kMillisecond);

// From the title screen, once its preload of the main menu finished, to the main menu set up.
void BM_title_to_main_menu_preloaded(benchmark::State& state) {
    Bench_app bench(true);
    App& app = *bench.app;
    Node* current = &app.tree().root();
    for (const auto& child : app.tree().root().children()) {
        if (child->name() == "Title_screen") current = child.get();
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (current->name() != "Title_screen") {
            current = load().switch_scene(*current, Title_screen::SCENE);
            app.step();
        }
        app.loader().wait_idle();
        state.ResumeTiming();
        Node* next = load().switch_scene(*current, Main_menu::SCENE);
        benchmark::DoNotOptimize(next);
        state.PauseTiming();
        if (!next) {
            state.SkipWithError("the switch failed");
            break;
        }
        current = next;
        app.step();  // frees the title screen
        app.loader().wait_idle();
        state.ResumeTiming();
    }
}
// Each iteration also switches back and steps untimed, so the count is fixed rather than found by time.
BENCHMARK(BM_title_to_main_menu_preloaded)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
