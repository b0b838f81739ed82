// What the equipment costs a rewind: the host restores 300 ms back and re-simulates fifteen pimlets with
// the swing, the see-saw, the spring rider and the merry-go-round, two of them ridden and pumped.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_yard.h"
#include "engine/resources/scene_registry.h"
#include "ground_objects/merry_go_round/merry_go_round.h"
#include "ground_objects/see_saw/see_saw.h"
#include "ground_objects/spring_rider/spring_rider.h"
#include "ground_objects/swing/swing.h"
#include "network/timestamp.h"
#include "utils/load.h"

namespace {

template <class T>
T& add_equipment(Bench_yard& yard, const std::string& scene, Vector2 at) {
    std::unique_ptr<Node> made = load().scene(scene).value().instantiate();
    auto& object = *dynamic_cast<T*>(made.get());
    object.position = at;
    yard.app->tree().root().get_node("Yard/World")->add_child(std::move(made));
    network().register_object(object);
    for (Pimlet* pimlet : yard.pimlets)
        object.init_states(*pimlet);
    return object;
}

void BM_rewind_300ms_with_equipment(benchmark::State& state) {
    Bench_yard yard(15, 40, Control_kind::REMOTE);
    auto& see_saw = add_equipment<See_saw>(yard, "ground_objects/see_saw/see_saw", {1200, 1400});
    auto& spring =
        add_equipment<Spring_rider>(yard, "ground_objects/spring_rider/spring_rider", {2400, 1400});
    add_equipment<Merry_go_round>(yard, "ground_objects/merry_go_round/merry_go_round", {3000, 600});
    add_equipment<Swing>(yard, "ground_objects/swing/swing", {800, 600});
    timeline().init_server();  // again, so that the equipment is in the first timestamp
    yard.pimlets[1]->change_state("See_saw", see_saw.id);
    yard.pimlets[2]->change_state("Spring_rider", spring.id);
    Timeline& line = timeline();
    for (int tick = 0; tick < 120; ++tick) {
        // The two riders pump in time, the others walk about.
        if (line.next_active_frame()) {
            yard.steer(tick);
            line.push_event(yard.pimlets[1]->id, "set_walking_direction",
                            Vector2{0, see_saw.should_go_up(*yard.pimlets[1]) ? -1.0 : 1.0});
            line.push_event(yard.pimlets[2]->id, "set_walking_direction",
                            Vector2{spring.should_go_right(*yard.pimlets[2]) ? 1.0 : -1.0, 0});
        }
        yard.app->step();
    }
    // Five timestamps back: 300 ms.
    const std::shared_ptr<Timestamp> back = line.timestamp(static_cast<int>(line.timestamps().size()) - 6);
    if (!back) {
        state.SkipWithError("no timestamp 300 ms back");
        return;
    }
    const double span = static_cast<double>(line.current_time() - back->time);
    for (auto _ : state) {
        line.begin_rewind();
        line.restore_snapshot(*back);
        line.rewind_for(span);
        line.end_rewind();
    }
    state.counters["ms_rewound"] = span;
    if (see_saw.pimlet_l != yard.pimlets[1] && see_saw.pimlet_r != yard.pimlets[1])
        state.SkipWithError("the see-saw lost its rider");
}
BENCHMARK(BM_rewind_300ms_with_equipment)->Unit(benchmark::kMicrosecond);

}  // namespace
