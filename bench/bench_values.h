// The values the serialisation benchmarks share, so that every program measures the same data.
#pragma once

#include <string>

#include "engine/core/variant.h"

// A batch of 40 snapshots of ten values of the kinds game objects keep.
inline Variant snapshot_batch() {
    Array batch;
    for (int i = 0; i < 40; ++i) {
        batch.push_back(Array{i, 1000000 + i * 37, i * 0.25, -3.5 + i, i % 2 == 0,
                              Vector2{i * 1.5, 200.0 - i}, "player_" + std::to_string(i % 8), Variant(),
                              int64_t{1} << 40, i % 3 == 0});
    }
    return batch;
}

// One timeline slot as peers exchange it every frame: id, time, snapshots of 40 objects, events,
// interactions.
inline Variant timestamp_of_40_objects() {
    Array snapshots;
    for (int i = 0; i < 40; ++i) {
        snapshots.push_back(Array{i, Vector2{100.5 + i * 13, 300.25 - i * 7}, Vector2{i * 0.5, -i * 0.25},
                                  i * 0.1, i % 3 == 0, i % 5, "Running", Array{i + 100, -1}, Variant()});
    }
    Array events = {Array{3, "action1", true}, Array{7, "walking_direction", Vector2{0.6, -0.8}}};
    Dictionary interactions = {{"slap", Array{2, 5}}, {"pick_up", Array{4, 11}}};
    return Array{int64_t{81234}, int64_t{1700000000123}, snapshots, events, interactions};
}
