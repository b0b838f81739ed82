// A switch of screens to a preloaded menu: taking its background load and instantiating its nodes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "utils/load.h"

namespace {

namespace fs = std::filesystem;

// The one key under which the scene is registered, preloaded and switched to.
const std::string MENU = "ui/menu/bench_menu";
constexpr int ROWS = 20;
constexpr int ITEMS_PER_ROW = 9;  // with the rows and the root: 200 nodes
constexpr int IMAGES = 8;

// Relative to the resource folder: write_images() puts it under that folder, and the scene's image
// list uses it as it is.
std::string image_path(int index) {
    return "ui/menu/bench/image" + std::to_string(index) + ".bmp";
}

void write_images(const fs::path& resources) {
    // SDL_SaveBMP doesn't create folders, so they must exist first.
    fs::create_directories(resources / "ui/menu/bench");
    for (int i = 0; i < IMAGES; ++i) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
        // Multiplying by i + 1 gives each image its own colour. The largest, 8 times 0x10203040,
        // is 0x81018200 and still fits in 32 bits.
        SDL_FillRect(surface, nullptr, 0x10203040u * static_cast<Uint32>(i + 1));
        SDL_SaveBMP(surface, (resources / image_path(i)).c_str());
        SDL_FreeSurface(surface);
    }
}

// The loaded files are not used: the nodes show no pictures, so the images add to the load but not
// to the building of the tree.
std::unique_ptr<Node> build_menu(const Loaded_files&) {
    auto root = std::make_unique<Node2D>("Bench_menu");
    for (int row = 0; row < ROWS; ++row) {
        auto& line = root->emplace_child<Node2D>("Row" + std::to_string(row));
        for (int item = 0; item < ITEMS_PER_ROW; ++item)
            line.emplace_child<Node2D>("Item" + std::to_string(item));
    }
    return root;
}

void BM_load_switch_to_preloaded_menu(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "quimpa-bench-load";
    // Clears what an interrupted earlier run may have left.
    fs::remove_all(dir);
    write_images(dir / "resources");
    std::ostringstream out;
    App_setup setup;
    setup.data_dir = dir / "data";
    setup.resource_dir = dir / "resources";
    setup.out = &out;
    setup.system_locale = "en_US";
    {
        // The App lives in an inner block, so that it is destroyed before its data and resource
        // folders are removed below.
        App app(setup);
        App::Scope scope(app);
        std::vector<std::string> images;
        for (int i = 0; i < IMAGES; ++i)
            images.push_back(image_path(i));
        app.scenes().add(MENU, images, build_menu);
        app.start();
        Node* current = &app.tree().root().emplace_child<Node>("current");
        for (auto _ : state) {
            state.PauseTiming();
            load().load_background(MENU);
            // Waits for the background load to finish while the clock is stopped. Without it the
            // switch could be timed with the load still running.
            app.loader().wait_idle();
            state.ResumeTiming();
            // The only timed work: the switch from the current screen to the preloaded one.
            Node* next = load().switch_scene(*current, MENU);
            benchmark::DoNotOptimize(next);
            state.PauseTiming();
            if (next == nullptr) {
                state.SkipWithError("the switch failed");
                break;
            }
            // The next pass must leave from the new screen, since the step below frees the old
            // one.
            current = next;
            app.step();  // frees the screen left behind
            state.ResumeTiming();
        }
    }
    // 1 + 20 * (1 + 9) = 201: the root, then each row with its nine items.
    state.counters["nodes"] = 1 + ROWS * (1 + ITEMS_PER_ROW);
    fs::remove_all(dir);
}
// Each iteration also preloads and steps untimed, so the count is fixed rather than found by time.
BENCHMARK(BM_load_switch_to_preloaded_menu)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
