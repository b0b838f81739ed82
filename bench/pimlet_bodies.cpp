// One frame of fifteen pimlet bodies: their animations, blinks and effects stepped, and every
// sprite of their rigs drawn into the recording renderer. Budget: well under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_config.h"
#include "pimlet/pimlet_skin.h"

namespace {

constexpr int BODIES = 15;
const char* const MOVES[] = {"Idle", "Walk", "Run", "Sprint", "Slap"};

struct Playground {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "quimpa-bench-pimlet-bodies";
    std::unique_ptr<App> app;
    std::unique_ptr<App::Scope> scope;

    Playground(bool with_bodies, bool drawn) {
        std::filesystem::remove_all(dir);
        App_setup setup;
        setup.data_dir = dir;
        setup.system_locale = "en_US";
        setup.record_drawing = drawn;
        setup.seed = 5;
        app = std::make_unique<App>(setup);
        app->start();
        scope = std::make_unique<App::Scope>(*app);
        auto& world = app->tree().root().emplace_child<Node2D>("World");
        world.y_sort_enabled = true;
        if (!with_bodies) return;
        for (int i = 0; i < BODIES; ++i) {
            auto& pimlet = world.emplace_child<Node2D>("Pimlet" + std::to_string(i));
            pimlet.position = {double(i % 5) * 200, double(i / 5) * 150};
            auto& body = pimlet.emplace_child<Pimlet_body>();
            auto skin = std::make_shared<Pimlet_skin>();
            skin->hair_skin = i % 17;
            skin->hair_color = i / double(BODIES);
            body.set_skin(skin);
            body.update_mood(static_cast<Pimlet_config::Mood>(i % 6));
            body.update_position_from_angle(i * 0.7);
            body.play_animation(i == BODIES - 1 ? "Cry" : MOVES[i % 5]);
        }
    }
    ~Playground() {
        scope.reset();
        app.reset();
        std::filesystem::remove_all(dir);
    }
};

void frames(benchmark::State& state, bool with_bodies, bool drawn = true) {
    Playground playground(with_bodies, drawn);
    // The first frame reads and decodes the sheets: a cost of loading, not of every frame.
    playground.app->step();
    for (auto _ : state) {
        playground.app->step();
        benchmark::ClobberMemory();
    }
}

// The App's own frame, without bodies: what the next one's time is to be read against.
void BM_app_frame_empty(benchmark::State& state) {
    frames(state, false);
}
BENCHMARK(BM_app_frame_empty)->Unit(benchmark::kMicrosecond);

void BM_app_frame_fifteen_bodies(benchmark::State& state) {
    frames(state, true);
}
BENCHMARK(BM_app_frame_fifteen_bodies)->Unit(benchmark::kMicrosecond);

// The same frames stepped but not drawn: the share of the animations and effects alone.
void BM_app_frame_fifteen_bodies_undrawn(benchmark::State& state) {
    frames(state, true, false);
}
BENCHMARK(BM_app_frame_fifteen_bodies_undrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
