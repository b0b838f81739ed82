// Binary encode/decode of a Variant shaped like a batch of network snapshots.
#include <benchmark/benchmark.h>

#include "bench/bench_values.h"
#include "engine/core/variant.h"
#include "tests/engine/core/variant_test_support.h"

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

// A peer's packet of keys that all share one slot under the values' own hash, against ordinary keys:
// both must cost about the same to decode.
static void BM_variant_decode_dictionary(benchmark::State& state, bool colliding) {
    const std::vector<int64_t> chosen = keys_with_one_hash_slot(10900);
    Dictionary sent;
    for (size_t i = 0; i < chosen.size(); ++i)
        sent.set(colliding ? chosen[i] : static_cast<int64_t>(i) * 7919, Variant());
    const Byte_array bytes = encode_binary(sent);
    for (auto _ : state) {
        Result<Variant> value = decode_binary(bytes);
        if (!value.ok()) state.SkipWithError(value.message().c_str());
        benchmark::DoNotOptimize(value.value());
    }
    state.counters["packet_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_CAPTURE(BM_variant_decode_dictionary, ordinary_keys, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_variant_decode_dictionary, colliding_keys, true)->Unit(benchmark::kMicrosecond);
