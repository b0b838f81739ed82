// The whole playground as the host runs it: fifteen pimlets played by bots, the teacher, the equipment
// and the toys, in the tests' bots-only mode.
#include <benchmark/benchmark.h>

#include <memory>

#include "app.h"
#include "bench_app.h"
#include "engine/scene/scene_tree.h"
#include "games/test_mode.h"

namespace {

// A headless solo game of the test mode, its pimlets out and playing for `warm_up_ticks`.
struct Bench_game {
    Bench_app bench{"quimpa-bench-playground"};
    std::unique_ptr<App>& app = bench.app;
    Test_game* game = nullptr;

    explicit Bench_game(int warm_up_ticks) {
        game = start_solo_test_game(*app);
        for (int tick = 0; tick < warm_up_ticks; ++tick)
            app->step();
    }
    bool playing() const { return game && game->started; }
};

// The tree's steps visit every node: what a tick walks.
size_t node_count(const Node& node) {
    size_t count = 1;
    for (const auto& child : node.children())
        count += node_count(*child);
    return count;
}

void BM_playground_tick(benchmark::State& state) {
    Bench_game bench(2 * App::PHYSICS_TICKS_PER_SECOND);
    if (!bench.playing()) {
        state.SkipWithError("the test game did not start");
        return;
    }
    for (auto _ : state)
        bench.app->step();
    state.counters["nodes"] = static_cast<double>(node_count(bench.app->tree().root()));
    state.counters["pimlets"] = static_cast<double>(bench.game->pimlets().size());
    state.counters["objects"] = static_cast<double>(bench.game->object_state().size());
}
BENCHMARK(BM_playground_tick)->Unit(benchmark::kMicrosecond);

// Game seconds played per second of wall time: the speed-up over real time.
void BM_bots_only_game(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    Bench_game bench(0);
    if (!bench.playing()) {
        state.SkipWithError("the test game did not start");
        return;
    }
    for (auto _ : state) {
        for (int tick = 0; tick < seconds * App::PHYSICS_TICKS_PER_SECOND; ++tick)
            bench.app->step();
    }
    state.counters["speed_up"] = benchmark::Counter(
        static_cast<double>(seconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_bots_only_game)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
