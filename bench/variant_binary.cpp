// Binary encode/decode of a Variant shaped like a batch of network snapshots.
#include <benchmark/benchmark.h>

#include "engine/core/variant.h"

static Variant snapshot_batch() {
    Array batch;
    for (int i = 0; i < 40; ++i) {
        batch.push_back(Array{i, 1000000 + i * 37, i * 0.25, -3.5 + i, i % 2 == 0,
                              Vector2{i * 1.5, 200.0 - i}, "player_" + std::to_string(i % 8), Variant(),
                              int64_t{1} << 40, i % 3 == 0});
    }
    return batch;
}

static void BM_variant_encode(benchmark::State& state) {
    Variant value = snapshot_batch();
    for (auto _ : state) {
        Byte_array bytes = encode_binary(value);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(encode_binary(value).size()));
}
BENCHMARK(BM_variant_encode);

// The usual case in a send loop: one buffer kept and refilled.
static void BM_variant_encode_into_reused_buffer(benchmark::State& state) {
    Variant value = snapshot_batch();
    Byte_array bytes;
    for (auto _ : state) {
        bytes.clear();
        encode_binary_into(value, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_variant_encode_into_reused_buffer);

static void BM_variant_decode(benchmark::State& state) {
    Byte_array bytes = encode_binary(snapshot_batch());
    for (auto _ : state) {
        Result<Variant> value = decode_binary(bytes);
        if (!value.ok()) state.SkipWithError(value.message().c_str());
        benchmark::DoNotOptimize(value.value());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_variant_decode);

static void BM_variant_round_trip(benchmark::State& state) {
    Variant value = snapshot_batch();
    for (auto _ : state) {
        Result<Variant> back = decode_binary(encode_binary(value));
        benchmark::DoNotOptimize(back.value());
    }
}
BENCHMARK(BM_variant_round_trip);
