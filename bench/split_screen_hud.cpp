// The per-frame cost of two split-screen players' heads-up displays and cameras: their process step and
// the drawing of both displays into the recording renderer, with the world around them held still and
// hidden so that only their own work is measured. The budget is 1 ms of CPU a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app.h"
#include "engine/render/recording_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"
#include "games/test_mode.h"
#include "level/playground_splitscreen.h"
#include "pimlet/pimlet.h"
#include "ui/camera.h"
#include "ui/hud.h"

namespace {

constexpr double FRAME = 1.0 / App::PHYSICS_TICKS_PER_SECOND;

struct Split_bench {
    std::ostringstream out;
    std::unique_ptr<App> app;
    std::unique_ptr<App::Scope> scope;
    Playground_splitscreen* split = nullptr;
    Tree_drawer drawer;

    Split_bench() {
        App_setup setup;
        setup.data_dir = std::filesystem::temp_directory_path() / "quimpa-bench-split-hud";
        setup.out = &out;
        setup.system_locale = "en_US";
        setup.main_scene = "";
        setup.seed = 7;
        setup.record_drawing = true;
        app = std::make_unique<App>(setup);
        app->start();
        scope = std::make_unique<App::Scope>(*app);
        Test_game* game = start_splitscreen_test_game(*app);
        split = game ? dynamic_cast<Playground_splitscreen*>(game->playground) : nullptr;
        if (!split || split->cameras.size() != 2 || !split->cameras[1]) {
            split = nullptr;
            return;
        }
        split->finalize_separation();
        // Play a while so that the displays have something to show.
        for (int tick = 0; tick < 3 * App::PHYSICS_TICKS_PER_SECOND; ++tick)
            app->step();
        // Everything of the world but the first display's layer stops and hides; the cameras run on.
        for (const auto& child : split->world->children()) {
            if (child.get() == static_cast<Node*>(split->canvas_layer)) continue;
            child->process_mode = Process_mode::DISABLED;
            if (auto* item = dynamic_cast<CanvasItem*>(child.get())) item->visible = false;
        }
        for (size_t i = 0; i < 2; ++i) {
            split->cameras[i]->process_mode = Process_mode::ALWAYS;
            // Running: the look-ahead eases every frame.
            split->players[i]->velocity = {400, 120};
            split->huds[i]->visible = true;
        }
    }
    ~Split_bench() {
        const auto dir = app->data_dir();
        scope.reset();
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void process() { app->tree().process_step(FRAME); }
    void draw() {
        Renderer& renderer = *app->renderer();
        renderer.begin_frame({0, 0, 0, 1});
        drawer.draw(app->tree().root(), renderer);
        renderer.end_frame();
    }
    size_t commands() const { return dynamic_cast<Recording_renderer&>(*app->renderer()).commands().size(); }
};

void BM_split_screen_hud_and_cameras_frame(benchmark::State& state) {
    Split_bench bench;
    if (!bench.split) {
        state.SkipWithError("the split-screen game did not start");
        return;
    }
    for (auto _ : state) {
        bench.process();
        bench.draw();
    }
    state.counters["draw_commands"] = static_cast<double>(bench.commands());
}
BENCHMARK(BM_split_screen_hud_and_cameras_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
