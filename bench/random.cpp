// The shared generator drawn in bulk, and the balanced pick the spawner makes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "app.h"
#include "utils/prng.h"

static void BM_shared_generator_raw_draws(benchmark::State& state) {
    App_setup setup;
    setup.headless = true;
    setup.data_dir = std::filesystem::temp_directory_path() / "quimpa-bench-random";
    App app(setup);
    Random_generator& shared = app.shared_random();
    for (auto _ : state) {
        benchmark::DoNotOptimize(shared.next_u32());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_shared_generator_raw_draws);

static void BM_shared_generator_whole_in_range(benchmark::State& state) {
    Random_generator generator(12345);
    for (auto _ : state) {
        benchmark::DoNotOptimize(generator.randi_range(0, 11));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_shared_generator_whole_in_range);

// Four pieces of equipment of weight 1 and four toys of weight 3; the weights keep moving, the total stays.
static void BM_balanced_pick_of_8(benchmark::State& state) {
    Random_generator generator(12345);
    Balanced_random balanced;
    for (const char* scene : {"swing", "see_saw", "spring_rider", "merry_go_round"}) {
        balanced.add_item(Array{scene, 2});
    }
    for (const char* scene : {"ball", "yoyo", "skipping_rope", "game_console"}) {
        balanced.add_item(Array{scene, 1}, 3);
    }
    for (auto _ : state) {
        Variant item = balanced.pick(generator);
        benchmark::DoNotOptimize(item);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_balanced_pick_of_8);
