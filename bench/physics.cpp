// One physics tick of a full-size playground: characters sliding among static shapes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"

namespace {

constexpr double tick = 1.0 / 60;

struct Playground {
    SceneTree tree;
    Physics_world& world = tree.root().emplace_child<Physics_world>();
    std::vector<Character_body2d*> walkers;

    void wall(Vector2 from, Vector2 to, double thickness = 40) {
        auto& body = world.emplace_child<Static_body2d>();
        const Vector2 along = to - from;
        body.position = (from + to) / 2;
        body.rotation = std::atan2(along.y, along.x);
        body.add_shape(Shape2d::rectangle({along.length(), thickness}));
    }

    // 9000 x 5600 px: 4 outer walls and 96 obstacles of every kind, on a loose grid.
    void build_statics() {
        wall({0, 0}, {9000, 0});
        wall({9000, 0}, {9000, 5600});
        wall({9000, 5600}, {0, 5600});
        wall({0, 5600}, {0, 0});
        const Shape2d kinds[] = {
            Shape2d::rectangle({220, 120}),
            Shape2d::capsule(40, 200),
            Shape2d::circle(70),
            Shape2d::convex_polygon(
                std::vector<Vector2>{{-90, -60}, {80, -80}, {110, 40}, {0, 100}, {-100, 50}})
                .take(),
        };
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 12; ++column) {
                auto& body = world.emplace_child<Static_body2d>();
                body.position = {400.0 + 750 * column, 350.0 + 700 * row};
                body.rotation = 0.37 * (row * 12 + column);
                body.add_shape(kinds[(row + column) % 4]);
            }
        }
    }

    void add_walker(Vector2 at, int i) {
        auto& walker = world.emplace_child<Character_body2d>();
        walker.position = at;
        walker.add_shape(i % 2 ? Shape2d::circle(22) : Shape2d::capsule(16, 56));
        walkers.push_back(&walker);
    }

    // Each walker runs straight and turns away whenever it meets something: they cross the whole
    // playground and keep meeting obstacles, walls and one another.
    std::vector<double> headings;

    int step() {
        int contacts = 0;
        headings.resize(walkers.size(), 0);
        for (size_t i = 0; i < walkers.size(); ++i) {
            if (headings[i] == 0) headings[i] = 0.9 * static_cast<double>(i + 1);
            walkers[i]->velocity = Vector2{std::cos(headings[i]), std::sin(headings[i])} * (600.0 + 60 * i);
            if (walkers[i]->move_and_slide(tick)) {
                ++contacts;
                if (walkers[i]->real_velocity().length() < 300) headings[i] += 2.4;
            }
        }
        world.step(tick);
        return contacts;
    }
};

void run(benchmark::State& state, Playground& playground) {
    for (int i = 0; i < 120; ++i)
        playground.step();  // settle, and build the static index
    int64_t contacts = 0;
    for (auto _ : state)
        contacts += playground.step();
    state.counters["contacts_per_tick"] =
        benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations()));
}

// 15 characters spread around the obstacles.
void BM_physics_tick_15_characters_100_statics(benchmark::State& state) {
    auto playground = std::make_unique<Playground>();
    playground->build_statics();
    for (int i = 0; i < 15; ++i)
        playground->add_walker({700.0 + 560 * i, 700.0 + 320 * (i % 5)}, i);
    run(state, *playground);
}
BENCHMARK(BM_physics_tick_15_characters_100_statics);

// The same 15 crammed into one pen, pushing into its walls and one another all the time.
void BM_physics_tick_15_characters_crowded(benchmark::State& state) {
    auto playground = std::make_unique<Playground>();
    playground->build_statics();
    playground->wall({4000, 2600}, {4400, 2600}, 20);
    playground->wall({4400, 2600}, {4400, 2900}, 20);
    playground->wall({4400, 2900}, {4000, 2900}, 20);
    playground->wall({4000, 2900}, {4000, 2600}, 20);
    for (int i = 0; i < 15; ++i)
        playground->add_walker({4060.0 + 70 * (i % 5), 2660.0 + 80 * (i / 5)}, i);
    run(state, *playground);
}
BENCHMARK(BM_physics_tick_15_characters_crowded);

// Spread again, each character carrying a sensor, with a ball rolling: the step's overlap refresh too.
void BM_physics_tick_with_sensors_and_ball(benchmark::State& state) {
    auto playground = std::make_unique<Playground>();
    playground->build_statics();
    for (int i = 0; i < 15; ++i) {
        playground->add_walker({700.0 + 560 * i, 700.0 + 320 * (i % 5)}, i);
        auto& sensor = playground->walkers.back()->emplace_child<Area2d>();
        sensor.add_shape(Shape2d::circle(80));
    }
    auto& ball = playground->world.emplace_child<Rigid_body2d>();
    ball.position = {4500, 2000};
    ball.add_shape(Shape2d::circle(15));
    ball.bounce = 0.9;
    ball.apply_impulse({1300, 800});
    run(state, *playground);
}
BENCHMARK(BM_physics_tick_with_sensors_and_ball);

}  // namespace
