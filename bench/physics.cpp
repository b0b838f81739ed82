// One physics tick of a full-size playground: characters sliding among static shapes.
#include <benchmark/benchmark.h>

#include <memory>

#include "physics_playground.h"

namespace {

void run(benchmark::State& state, playground::World& world) {
    for (int i = 0; i < 120; ++i)
        world.step();  // settle, and build the static index
    int64_t contacts = 0;
    for (auto _ : state)
        contacts += world.step();
    state.counters["contacts_per_tick"] =
        benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations()));
}

void add_static(playground::World& world, const playground::Static_piece& piece) {
    auto& body = world.physics.emplace_child<Static_body2d>();
    body.position = piece.position;
    body.rotation = piece.rotation;
    body.add_shape(piece.shape);
}

// 15 characters spread around the obstacles.
void BM_physics_tick_15_characters_100_statics(benchmark::State& state) {
    auto world = std::make_unique<playground::World>();
    for (int i = 0; i < 15; ++i)
        world->add_walker({700.0 + 560 * i, 700.0 + 320 * (i % 5)}, i);
    run(state, *world);
}
BENCHMARK(BM_physics_tick_15_characters_100_statics);

// Ever more characters in the same playground, more and more in each gap between the obstacles: the
// cost of a tick should grow with their number, not with its square.
void BM_physics_tick_characters_100_statics(benchmark::State& state) {
    auto world = std::make_unique<playground::World>();
    const int characters = static_cast<int>(state.range(0));
    for (int i = 0; i < characters; ++i)
        world->add_walker(playground::spread_position(i), i);
    run(state, *world);
    state.SetComplexityN(characters);
}
BENCHMARK(BM_physics_tick_characters_100_statics)->Arg(15)->Arg(60)->Arg(240)->Arg(960)->Complexity();

// The same 15 crammed into one pen, pushing into its walls and one another all the time.
void BM_physics_tick_15_characters_crowded(benchmark::State& state) {
    auto world = std::make_unique<playground::World>();
    for (const auto& side :
         {playground::wall({4000, 2600}, {4400, 2600}, 20), playground::wall({4400, 2600}, {4400, 2900}, 20),
          playground::wall({4400, 2900}, {4000, 2900}, 20), playground::wall({4000, 2900}, {4000, 2600}, 20)})
        add_static(*world, side);
    for (int i = 0; i < 15; ++i)
        world->add_walker({4060.0 + 70 * (i % 5), 2660.0 + 80 * (i / 5)}, i);
    run(state, *world);
}
BENCHMARK(BM_physics_tick_15_characters_crowded);

// Spread again, each character carrying a sensor, with a ball rolling: the step's overlap refresh too.
void BM_physics_tick_with_sensors_and_ball(benchmark::State& state) {
    auto world = std::make_unique<playground::World>();
    const int characters = static_cast<int>(state.range(0));
    for (int i = 0; i < characters; ++i) {
        auto& sensor = world->add_walker(playground::spread_position(i), i).emplace_child<Area2d>();
        sensor.add_shape(Shape2d::circle(80));
    }
    auto& ball = world->physics.emplace_child<Rigid_body2d>();
    ball.position = {4500, 2000};
    ball.add_shape(Shape2d::circle(15));
    ball.bounce = 0.9;
    ball.apply_impulse({1300, 800});
    run(state, *world);
}
BENCHMARK(BM_physics_tick_with_sensors_and_ball)->Arg(15)->Arg(240);

}  // namespace
