// What the pimlets cost the physics tick: fifteen walking among a hundred walls with their controls,
// state machines and status, and the host's merge of a late guest timestamp that re-simulates two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "bench_yard.h"
#include "engine/net/memory_link.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/scene_tree.h"
#include "network/network.h"
#include "network/peer.h"
#include "network/timeline.h"
#include "network/timestamp.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_skin.h"
#include "platform/platform.h"
#include "utils/config.h"

namespace {

using bench::Bench_yard;

void BM_pimlets_physics_tick(benchmark::State& state) {
    Bench_yard yard(static_cast<int>(state.range(0)), 100);
    int tick = 0;
    for (int i = 0; i < 60; ++i)
        yard.app->step();
    for (auto _ : state) {
        if (timeline().next_active_frame()) {
            state.PauseTiming();
            yard.steer(tick);
            state.ResumeTiming();
        }
        yard.app->step();
        ++tick;
    }
}
BENCHMARK(BM_pimlets_physics_tick)->Arg(15)->Unit(benchmark::kMicrosecond);

// The host gets one timestamp of a guest 300 ms late (five timestamps back) and re-simulates its two
// pimlets from there at the next active frame.
void BM_host_merge_two_pimlets(benchmark::State& state) {
    Bench_yard yard(2, 100, Control_kind::REMOTE);
    auto guest = std::make_shared<Peer>(2);
    guest->pimlet_id = yard.pimlets[1]->id;
    network().put_peer(guest);
    Timeline& line = timeline();
    line.init_server();  // again, so that the guest is one of the game's players
    for (int i = 0; i < 60; ++i)
        yard.app->step();
    Timestamp sent(3, 0, 0);
    const int pimlet = yard.pimlets[1]->id;
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The host's own player steers; the guest's pimlet follows the guest's events alone.
        yard.steer(turn, 1);
        do {
            yard.app->step();
        } while (!line.next_active_frame());
        const int index = static_cast<int>(line.timestamps().size()) - 5;
        ++turn;
        sent.events = {
            {pimlet, "set_walking_direction", Vector2{std::cos(turn * 0.3), std::sin(turn * 0.3)}}};
        state.ResumeTiming();
        line.push_client_events(2, index, 0, sent.to_sent_form().as_array());
        yard.app->step();  // the active frame and its merge
    }
    const Vector2 last{std::cos(turn * 0.3), std::sin(turn * 0.3)};
    if (yard.pimlets[1]->control().walking_direction != last) state.SkipWithError("the merge did not take");
}
BENCHMARK(BM_host_merge_two_pimlets)->Unit(benchmark::kMicrosecond);

}  // namespace
