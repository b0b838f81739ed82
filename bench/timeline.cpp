// The rewind timeline: what a host pays on each active frame, and what a long re-simulation costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "engine/physics/collision_object2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"
#include "network/network.h"
#include "network/synced_object.h"
#include "network/timeline.h"
#include "network/timeline_object.h"
#include "utils/utils.h"

namespace {

// Ten values of the kinds that game objects keep.
class Bench_object : public Node, public Synced_object, public Timeline_object {
  public:
    explicit Bench_object(int seed) : seed_(seed) {}
    std::string full_id() const override { return "Bench_object[" + std::to_string(id) + "]"; }
    Array save_snapshot() override {
        const double s = seed_;
        return {
            Vector2{s * 13.5, s * 7.25}, Vector2{s, -s},        "walk",  seed_ % 3, s * 0.125, seed_ % 2 == 0,
            seed_ * 1000 + 17,           Array{seed_ % 15, -1}, s * 3.5, 4};
    }
    void restore_snapshot(const Array&) override {}

  private:
    int seed_;
};

// A character walking through a field of walls, moved by the timeline in rewinds.
class Bench_mover : public Character_body2d, public Synced_object, public Timeline_object {
  public:
    std::string full_id() const override { return "Bench_mover[" + std::to_string(id) + "]"; }
    Array save_snapshot() override { return {position, velocity}; }
    void restore_snapshot(const Array& snapshot) override {
        position = snapshot[0].as_vector2();
        velocity = snapshot[1].as_vector2();
    }
    void rewind_process(double) override { timeline().move_and_slide(*this); }
};

// A headless host with a game under way.
struct Bench_game {
    std::ostringstream out;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "quimpa-bench-timeline";
    std::unique_ptr<App> app;
    std::unique_ptr<App::Scope> scope;

    Bench_game() {
        App_setup setup;
        setup.data_dir = dir;
        setup.out = &out;
        setup.system_locale = "en_US";
        app = std::make_unique<App>(setup);
        app->start();
        scope = std::make_unique<App::Scope>(*app);
        network().init_dummy_server();
        network().init_objects();
    }
    ~Bench_game() {
        scope.reset();
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    template <class T>
    T& add(Node& parent, std::unique_ptr<T> object) {
        T& added = *object;
        parent.add_child(std::move(object));
        network().register_object(added);
        return added;
    }
};

// Snapshots of 40 objects of ten values, their sent form and its compression: all a host active
// frame does, and what it sends when it answers a guest.
void BM_timeline_host_active_frame(benchmark::State& state) {
    Bench_game game;
    for (int i = 0; i < 40; ++i)
        game.add(game.app->tree().root(), std::make_unique<Bench_object>(i + 1));
    timeline().init_server();
    int index = 1;
    size_t bytes = 0;
    for (auto _ : state) {
        Timestamp taken = timeline().get_snapshot(index++);
        const Variant packed = taken.compressed(timeline().packer());
        bytes = packed.as_array()[1].as_byte_array().size();
        benchmark::DoNotOptimize(packed);
    }
    state.counters["compressed_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_timeline_host_active_frame)->Unit(benchmark::kMicrosecond);

// Four whole ticks of the App, one of them an active frame, with the same 40 objects in the tree.
void BM_timeline_host_four_ticks(benchmark::State& state) {
    Bench_game game;
    std::vector<Bench_object*> objects;
    for (int i = 0; i < 40; ++i)
        objects.push_back(&game.add(game.app->tree().root(), std::make_unique<Bench_object>(i + 1)));
    timeline().init_server();
    for (auto _ : state) {
        for (int tick = 0; tick < 4; ++tick)
            game.app->step();
        // A game keeps 199 timestamps at most: start again before the history is full, to measure that.
        if (timeline().timestamps().size() > 150) {
            state.PauseTiming();
            timeline().stop();
            network().init_objects();
            for (Bench_object* object : objects)
                network().register_object(*object);
            timeline().init_server();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_timeline_host_four_ticks)->Unit(benchmark::kMicrosecond);

// Three seconds replayed for a crowd of characters among 100 walls, as a rewind after a late guest
// does. The cost should grow with the number of characters, not with its square.
void BM_timeline_rewind_3s(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    Bench_game game;
    Physics_world& world = game.app->tree().root().emplace_child<Physics_world>();
    world.auto_step = false;
    for (int i = 0; i < 100; ++i) {
        Static_body2d& wall = world.emplace_child<Static_body2d>();
        wall.position = {static_cast<double>((i % 10) * 900 + 300),
                         static_cast<double>((i / 10) * 560 + 200)};
        wall.add_shape(i % 2 ? Shape2d::rectangle({160, 60}) : Shape2d::circle(50));
    }
    // Rows of 20 across the field, shifted a little on each row.
    for (int i = 0; i < characters; ++i) {
        auto mover = std::make_unique<Bench_mover>();
        const int row = i / 20, column = i % 20;
        mover->position = {static_cast<double>(column * 450 + 100 + (row % 4) * 110),
                           static_cast<double>((row % 8) * 700 + 100 + (row / 8) * 340)};
        mover->velocity = {800.0 * ((i % 3) - 1), 530.0 * ((i % 2) ? 1 : -1)};
        mover->add_shape(Shape2d::capsule(30, 90));
        game.add(world, std::move(mover));
    }
    timeline().init_server();
    const Timestamp start = timeline().get_snapshot(0);
    const int64_t now = timeline().current_time();
    for (auto _ : state) {
        timeline().rewind_for(3000);
        state.PauseTiming();
        timeline().restore_snapshot(start);
        timeline().set_current_time(now);
        state.ResumeTiming();
    }
    state.counters["characters"] = characters;
}
BENCHMARK(BM_timeline_rewind_3s)->Arg(20)->Arg(80)->Arg(160)->Arg(320)->Unit(benchmark::kMillisecond);

}  // namespace
