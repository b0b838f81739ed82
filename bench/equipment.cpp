// What a rewind costs with the equipment in the playground: fifteen pimlets and the swings, two
// pimlets riding and pumping, restored 300 ms back and re-simulated to the present.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_yard.h"
#include "ground_objects/swing/swing.h"
#include "network/timestamp.h"
#include "utils/state_machine.h"

namespace {

void BM_rewind_300ms_with_equipment(benchmark::State& state) {
    Bench_yard yard(15, 100);
    std::vector<Swing*> swings;
    for (Vector2 at : {Vector2{1000, 1200}, Vector2{3000, 1200}}) {
        auto& swing = yard.world->emplace_child<Swing>();
        swing.position = at;
        network().register_object(swing);
        for (Pimlet* pimlet : yard.pimlets)
            swing.init_states(*pimlet);
        swings.push_back(&swing);
    }
    // One rider on each swing, pumping in time.
    for (size_t i = 0; i < swings.size(); ++i) {
        Pimlet& rider = *yard.pimlets[i + 1];
        rider.set_global_position(swings[i]->global_position());
        rider.change_state("Swing", swings[i]->id);
    }
    Timeline& line = timeline();
    const auto pump = [&] {
        for (size_t i = 0; i < swings.size(); ++i) {
            Pimlet& rider = *yard.pimlets[i + 1];
            line.push_event(rider.id, "set_walking_direction",
                            Vector2{swings[i]->should_go_right(rider) ? 1.0 : -1.0, 0});
        }
    };
    for (int i = 0; i < 120; ++i) {
        if (line.next_active_frame()) pump();
        yard.app->step();
    }
    constexpr double REWIND_MS = 300;
    for (auto _ : state) {
        state.PauseTiming();
        do {
            if (line.next_active_frame()) pump();
            yard.app->step();
        } while (!line.active_frame());
        const auto& kept = line.timestamps();
        std::shared_ptr<Timestamp> from;
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            if (*it && line.current_time() - (*it)->time >= REWIND_MS) {
                from = *it;
                break;
            }
        const int64_t present = line.current_time();
        state.ResumeTiming();
        line.begin_rewind();
        line.set_current_time(from->time);
        line.restore_snapshot(*from);
        line.rewind_for(static_cast<double>(present - from->time));
        line.end_rewind();
    }
    for (size_t i = 0; i < swings.size(); ++i)
        if (!swings[i]->is_pimlet_on(*yard.pimlets[i + 1])) state.SkipWithError("a rider fell off");
}
BENCHMARK(BM_rewind_300ms_with_equipment)->Unit(benchmark::kMillisecond);

}  // namespace
