// Compressed values as peers exchange them every frame: one timestamp of 40 objects.
#include <benchmark/benchmark.h>

#include <string>

#include "utils/utils.h"

static Variant timestamp_of_40_objects() {
    Array snapshots;
    for (int i = 0; i < 40; ++i) {
        snapshots.push_back(Array{i, Vector2{100.5 + i * 13, 300.25 - i * 7}, Vector2{i * 0.5, -i * 0.25},
                                  i * 0.1, i % 3 == 0, i % 5, "Running", Array{i + 100, -1}, Variant()});
    }
    Array events = {Array{3, "action1", true}, Array{7, "walking_direction", Vector2{0.6, -0.8}}};
    Dictionary interactions = {{"slap", Array{2, 5}}, {"pick_up", Array{4, 11}}};
    return Array{int64_t{81234}, int64_t{1700000000123}, snapshots, events, interactions};
}

static void BM_compress(benchmark::State& state) {
    const Variant value = timestamp_of_40_objects();
    for (auto _ : state) {
        Variant compressed = Utils::compress(value);
        benchmark::DoNotOptimize(compressed);
    }
    const Variant compressed = Utils::compress(value);
    state.counters["serialised_bytes"] = static_cast<double>(compressed.as_array()[0].as_int());
    state.counters["compressed_bytes"] = static_cast<double>(compressed.as_array()[1].as_byte_array().size());
}
BENCHMARK(BM_compress);

static void BM_decompress(benchmark::State& state) {
    const Variant compressed = Utils::compress(timestamp_of_40_objects());
    for (auto _ : state) {
        Result<Variant> value = Utils::decompress(compressed, Utils::NETWORK_VALUE_LIMIT);
        if (!value.ok()) state.SkipWithError(value.message().c_str());
        benchmark::DoNotOptimize(value.value());
    }
}
BENCHMARK(BM_decompress);

static void BM_compress_and_decompress(benchmark::State& state) {
    const Variant value = timestamp_of_40_objects();
    for (auto _ : state) {
        Result<Variant> back = Utils::decompress(Utils::compress(value), Utils::NETWORK_VALUE_LIMIT);
        if (!back.ok()) state.SkipWithError(back.message().c_str());
        benchmark::DoNotOptimize(back.value());
    }
}
BENCHMARK(BM_compress_and_decompress);
