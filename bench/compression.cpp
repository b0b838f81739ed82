// Compressed values as peers exchange them every frame: one timestamp of 40 objects.
#include <benchmark/benchmark.h>

#include "bench/bench_values.h"
#include "network/timestamp.h"
#include "utils/utils.h"
#include "utils/value_packer.h"

static void BM_compress(benchmark::State& state) {
    const Variant value = timestamp_of_40_objects();
    for (auto _ : state) {
        Variant compressed = Utils::compress(value);
        benchmark::DoNotOptimize(compressed);
    }
    // Packed once more after the loop, so that reading the sizes isn't timed. The result is an
    // array: element 0 is the serialised size, element 1 the compressed bytes.
    const Variant compressed = Utils::compress(value);
    state.counters["serialised_bytes"] = static_cast<double>(compressed.as_array()[0].as_int());
    state.counters["compressed_bytes"] = static_cast<double>(compressed.as_array()[1].as_byte_array().size());
}
BENCHMARK(BM_compress);

static void BM_decompress(benchmark::State& state) {
    // Packed before the loop, so only the unpacking is timed.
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

// As the timeline does it every frame: one packer kept, its compressor and buffers reused.
static void BM_compress_and_decompress_kept_packer(benchmark::State& state) {
    // The same value and limit as in BM_compress_and_decompress, so the two times differ only by
    // what keeping the packer saves.
    const Variant value = timestamp_of_40_objects();
    Value_packer packer;
    for (auto _ : state) {
        Result<Variant> back = packer.decompress(packer.compress(value), Utils::NETWORK_VALUE_LIMIT);
        if (!back.ok()) state.SkipWithError(back.message().c_str());
        benchmark::DoNotOptimize(back.value());
    }
    state.counters["compressed_bytes"] =
        static_cast<double>(packer.compress(value).as_array()[1].as_byte_array().size());
}
BENCHMARK(BM_compress_and_decompress_kept_packer);

// The same 40 objects as the timeline holds them: a host's answer packed from the timestamp's fields,
// and a guest's reading of it.
static Timestamp timestamp_record_of_40_objects() {
    // Read by position, in the order timestamp_of_40_objects() builds it: 0 is the id, 1 the time,
    // 2 the snapshots.
    const Array form = timestamp_of_40_objects().as_array();
    Timestamp ts(static_cast<int>(form[0].as_int()), form[1].as_int(), 40);
    // Snapshot i also has i as its own first value, so index and object id agree, from 0 to 39.
    for (int i = 0; i < 40; ++i)
        ts.insert_snapshot(i, form[2].as_array()[static_cast<size_t>(i)].as_array());
    // Events and interactions are written out again rather than taken from the form, so a change
    // to them in timestamp_of_40_objects() has to be made here too, or the two kinds of benchmark
    // stop measuring the same data.
    ts.events = {{3, "action1", true}, {7, "walking_direction", Vector2{0.6, -0.8}}};
    // The pair {2, 5} under "slap" becomes key 2 with 5 in its list, and {4, 11} under "pick_up"
    // becomes key 4 with 11.
    ts.interactions[2] = {5};
    ts.interactions[4] = {11};
    return ts;
}

static void BM_timestamp_compress_and_decompress(benchmark::State& state) {
    const Timestamp ts = timestamp_record_of_40_objects();
    Value_packer packer;
    for (auto _ : state) {
        // The 40 matches the count the record was constructed with. The record is built once,
        // outside the timing, while packing and reading back are both timed.
        Result<Timestamp> back = Timestamp::from_compressed(ts.compressed(packer), 40);
        if (!back.ok()) state.SkipWithError(back.message().c_str());
        benchmark::DoNotOptimize(back.value());
    }
}
BENCHMARK(BM_timestamp_compress_and_decompress);
