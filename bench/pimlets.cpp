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
#include "hand_objects/ball.h"
#include "hand_objects/toy.h"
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

// The same tick with six toys, the first six pimlets holding one each and using it half the time, and a
// ball rolling among the others: set against the plain tick, what the toys add.
void BM_pimlets_physics_tick_with_toys(benchmark::State& state) {
    Bench_yard yard(15, 100);
    std::vector<std::unique_ptr<Toy>> made;
    made.push_back(std::make_unique<Bubble_wand>());
    made.push_back(std::make_unique<Cuddly_toy>());
    made.push_back(std::make_unique<Game_console>());
    made.push_back(std::make_unique<Skipping_rope>());
    made.push_back(std::make_unique<Yoyo>());
    made.push_back(std::make_unique<Yoyo>());
    Node& world = *yard.pimlets[0]->parent();
    std::vector<Toy*> toys;
    for (auto& toy : made) {
        toys.push_back(toy.get());
        world.add_child(std::move(toy));
        network().register_object(*toys.back());
        for (Pimlet* pimlet : yard.pimlets)
            toys.back()->init_states(*pimlet);
    }
    for (size_t i = 0; i < toys.size(); ++i)
        yard.pimlets[i]->assign_object(*toys[i]);
    Ball& ball = world.emplace_child<Ball>();
    network().register_object(ball);
    for (Pimlet* pimlet : yard.pimlets)
        ball.init_states(*pimlet);
    ball.init(yard.pimlets[10]->global_position() + Vector2{40, 0});
    ball.kick(900, 300, 800);
    int tick = 0;
    for (int i = 0; i < 60; ++i)
        yard.app->step();
    for (auto _ : state) {
        if (timeline().next_active_frame()) {
            state.PauseTiming();
            yard.steer(tick);
            for (size_t i = 0; i < toys.size(); ++i)
                timeline().push_event(yard.pimlets[i]->id,
                                      (tick / 30 + i) % 2 ? "start_action1" : "stop_action1");
            state.ResumeTiming();
        }
        yard.app->step();
        ++tick;
    }
    for (size_t i = 0; i < toys.size(); ++i)
        if (toys[i]->pimlet != yard.pimlets[i]) state.SkipWithError("a toy was let go");
}
BENCHMARK(BM_pimlets_physics_tick_with_toys)->Unit(benchmark::kMicrosecond);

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
