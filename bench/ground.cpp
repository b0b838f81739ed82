// The playground's ground: its set-up as a game makes it (the floor file read, the floor decorated, the
// spawner's equipment placed with its supports and plants), and one frame of the floor under a camera.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "app.h"
#include "engine/physics/physics_world.h"
#include "engine/render/recording_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/scene_tree.h"
#include "ground_objects/ground_object.h"
#include "level/ground.h"
#include "level/object_spawner.h"
#include "utils/load.h"
#include "utils/utils.h"

namespace {

// The members are destroyed in reverse order: the scope ends first, then the App goes, and last
// the stream whose address the App was given. Keep them declared in this order.
struct Bench_app {
    std::ostringstream out;
    std::unique_ptr<App> app;
    std::unique_ptr<App::Scope> scope;

    Bench_app() {
        App_setup setup;
        setup.data_dir = std::filesystem::temp_directory_path() / "quimpa-bench-ground";
        setup.out = &out;
        setup.system_locale = "en_US";
        setup.main_scene = "";
        app = std::make_unique<App>(setup);
        app->start();
        scope = std::make_unique<App::Scope>(*app);
    }
};

Physics_world& set_up_ground(App& app, uint64_t seed) {
    // Seeded before anything is built, so that set-up code drawing from the shared generator
    // starts from the same state for the same seed.
    app.shared_random().seed(seed);
    auto& world = app.tree().root().emplace_child<Physics_world>("World");
    // The cast is unchecked: it relies on the root of the "level/ground" scene being a Ground.
    auto& ground = static_cast<Ground&>(world.add_child(load().scene("level/ground").value().instantiate()));
    auto& plants = world.emplace_child<Node>("Plants");
    // Non-owning pointers. The world owns the pieces, and moving the unique_ptr into it leaves the
    // object where it is, so they stay valid.
    std::vector<Ground_object*> equipment;
    for (const Object_spawner::Entry& entry : Object_spawner::spawn(true)) {
        std::unique_ptr<Node> made = load().scene(entry.scene).value().instantiate();
        // An entry whose root is not a Ground_object is left out, and its nodes are freed at the
        // end of this pass.
        if (auto* piece = dynamic_cast<Ground_object*>(made.get())) {
            equipment.push_back(piece);
            world.add_child(std::move(made));
        }
    }
    // Called once with the whole list, after every piece has joined the world.
    ground.assign_random_positions(equipment, plants);
    return world;
}

void BM_ground_set_up(benchmark::State& state) {
    Bench_app bench;
    // Runs 1, 2, 3 and so on, so the time is averaged over many seeds, yet each run goes through
    // the same sequence.
    uint64_t seed = 1;
    for (auto _ : state) {
        Physics_world& world = set_up_ground(*bench.app, seed++);
        benchmark::DoNotOptimize(&world);
        // Taking the world out and destroying it is part of the measured time. It also leaves the
        // root without an old "World" when the next one is added.
        Utils::remove(world).reset();
    }
}
BENCHMARK(BM_ground_set_up)->Unit(benchmark::kMillisecond);

void BM_floor_frame(benchmark::State& state) {
    Bench_app bench;
    // A fixed seed, and set-up outside the loop: only the drawing is timed.
    Physics_world& world = set_up_ground(*bench.app, 1);
    auto& view = world.get_node_as<Ground>("Ground")->emplace_child<Camera2D>("Camera");
    view.position = {2780, 1200};
    view.zoom = {0.4, 0.4};
    Recording_renderer renderer;
    Tree_drawer drawer;
    size_t commands = 0;
    for (auto _ : state) {
        renderer.begin_frame({0, 0, 0, 1});
        drawer.draw(bench.app->tree().root(), renderer);
        renderer.end_frame();
        // Overwritten each frame, so the counter reports the last frame's commands, not a sum.
        commands = renderer.commands().size();
    }
    state.counters["draw_commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_floor_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
