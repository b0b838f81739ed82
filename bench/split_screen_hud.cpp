// The per-frame cost of two split-screen players' heads-up displays and cameras: their physics and
// process steps and the drawing of both displays into the recording renderer, with the world around them
// held still and hidden. The tree's steps still walk the whole world, which the baseline (the displays
// and cameras held and hidden too) measures alone: the displays' and cameras' own cost is the
// difference. The budget is 1 ms of CPU a frame, walk included.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app.h"
#include "bench_app.h"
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
    Bench_app bench{"quimpa-bench-split-hud", true};
    std::unique_ptr<App>& app = bench.app;
    Playground_splitscreen* split = nullptr;
    Tree_drawer drawer;

    explicit Split_bench(bool with_displays) {
        Test_game* game = start_splitscreen_test_game(*app);
        split = game ? dynamic_cast<Playground_splitscreen*>(game->playground) : nullptr;
        if (!split || split->cameras.size() != 2 || !split->cameras[1]) {
            split = nullptr;
            return;
        }
        split->finalize_separation();
        // Play a while with both displays shown, as in a recess.
        for (int tick = 0; tick < 2 * App::PHYSICS_TICKS_PER_SECOND; ++tick)
            app->step();
        for (size_t i = 0; i < 2; ++i) {
            split->huds[i]->fadein();
            split->huds[i]->update_fun_meter(i == 0 ? 0.8 : 0.3);
            split->huds[i]->push_notification(Notification::INFO, std::string("Ready, steady..."));
        }
        for (int tick = 0; tick < App::PHYSICS_TICKS_PER_SECOND; ++tick)
            app->step();
        // Everything of the world but the first display's layer stops and hides, the season's drift over
        // the views too; the cameras run on.
        for (Node* holder : {static_cast<Node*>(split->world), static_cast<Node*>(split)}) {
            for (const auto& child : holder->children()) {
                auto* item = dynamic_cast<Node2D*>(child.get());
                if (!item) continue;
                item->process_mode = Process_mode::DISABLED;
                item->visible = false;
            }
        }
        for (size_t i = 0; i < 2; ++i) {
            // Running: the look-ahead eases every frame.
            split->players[i]->velocity = {400, 120};
            split->cameras[i]->process_mode = with_displays ? Process_mode::ALWAYS : Process_mode::DISABLED;
            split->huds[i]->process_mode = with_displays ? Process_mode::INHERIT : Process_mode::DISABLED;
            split->huds[i]->visible = with_displays;
        }
    }

    void step() {
        app->tree().physics_step(FRAME);
        app->tree().process_step(FRAME);
    }
    void draw() {
        Renderer& renderer = *app->renderer();
        renderer.begin_frame({0, 0, 0, 1});
        drawer.draw(app->tree().root(), renderer);
        renderer.end_frame();
    }
    size_t commands() const { return dynamic_cast<Recording_renderer&>(*app->renderer()).commands().size(); }
};

void run_frames(benchmark::State& state, bool with_displays) {
    Split_bench bench(with_displays);
    if (!bench.split) {
        state.SkipWithError("the split-screen game did not start");
        return;
    }
    for (auto _ : state) {
        bench.step();
        bench.draw();
    }
    state.counters["draw_commands"] = static_cast<double>(bench.commands());
}

void BM_split_screen_hud_and_cameras_frame(benchmark::State& state) {
    run_frames(state, true);
}
BENCHMARK(BM_split_screen_hud_and_cameras_frame)->Unit(benchmark::kMicrosecond);

void BM_split_screen_frozen_world_baseline(benchmark::State& state) {
    run_frames(state, false);
}
BENCHMARK(BM_split_screen_frozen_world_baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
