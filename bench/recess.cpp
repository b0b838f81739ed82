// The recess as a headless run plays it: fifteen pimlets played by bots, from the intro to the
// scoreboard, and the host's ticks while they line up at the school door.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "games/default/default_game.h"
#include "games/default/headless_recess.h"
#include "network/client.h"
#include "network/network.h"
#include "network/server.h"
#include "pimlet/pimlet_skin.h"
#include "utils/debug.h"

namespace {

using Clock = std::chrono::steady_clock;

App_setup bench_setup(std::ostringstream& out, const char* folder) {
    App_setup setup;
    setup.data_dir = std::filesystem::temp_directory_path() / folder;
    setup.out = &out;
    setup.system_locale = "en_US";
    return setup;
}

// "recess seed 7: 203.5 s, ..." gives 203.5.
double seconds_played(const std::string& line) {
    const size_t colon = line.find(": ");
    return colon == std::string::npos ? 0 : std::stod(line.substr(colon + 2));
}

// A whole bots-only recess, intro to scoreboard; speed_up is game seconds per wall second.
void BM_headless_recess(benchmark::State& state) {
    std::ostringstream out;
    const App_setup setup = bench_setup(out, "quimpa-bench-recess");
    double seconds = 0, wall = 0;
    std::string line;
    for (auto _ : state) {
        Headless_recess run;
        run.seed = 7;
        const auto start = Clock::now();
        line = run.run(setup);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        seconds += seconds_played(line);
    }
    std::error_code ignored;
    std::filesystem::remove_all(setup.data_dir, ignored);
    if (line.find("no scoreboard") != std::string::npos) state.SkipWithError("the recess did not end");
    state.SetLabel(line);
    state.counters["game_s"] = seconds / static_cast<double>(state.iterations());
    state.counters["speed_up"] = seconds / wall;
}
BENCHMARK(BM_headless_recess)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

// A solo recess that rings its end bell soon after the pimlets are out, as headless runs start it.
struct Lineup_game {
    std::ostringstream out;
    std::unique_ptr<App> app;
    std::unique_ptr<App::Scope> scope;
    Default_game* game = nullptr;
    bool bell = false, closing = false;

    Lineup_game() {
        App_setup setup = bench_setup(out, "quimpa-bench-lineup");
        setup.headless = true;
        setup.seed = 7;
        setup.main_scene = "";
        app = std::make_unique<App>(setup);
        app->start();
        scope = std::make_unique<App::Scope>(*app);
        debug().PLAYERS_ARE_BOTS = true;
        network().init_dummy_server();
        client().all_players_ready.connect_free(
            [this] {
                network().set_status(Network::Status::ABOUT_TO_PLAY);
                game = Default_game::open(app->tree().root());
                if (!game) return;
                game->step_reached.connect(*game, [this](const std::string& step) {
                    if (step == "recess_timer") game->recess_timer->start(RECESS_SECONDS);
                    bell = bell || step == "end_bell";
                    closing = closing || step == "closing";
                });
            },
            true);
        server().update_peer("Bot player", Pimlet_skin().to_array(), 0);
        server().update_peer_status(Peer::Status::READY);
        for (int tick = 0; tick < MAX_TICKS && !bell; ++tick)
            app->step();
    }
    ~Lineup_game() {
        const auto dir = app->data_dir();
        scope.reset();
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // The pimlets are out and playing by then.
    static constexpr double RECESS_SECONDS = 20;
    static constexpr int MAX_TICKS = 120 * App::PHYSICS_TICKS_PER_SECOND;
};

// The host's ticks from the end bell until the door closes on the line-up.
void BM_lineup_tick(benchmark::State& state) {
    double ticks = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Lineup_game>();
        if (!bench->bell) {
            state.SkipWithError("the end bell did not ring");
            break;
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        for (int tick = 0; tick < Lineup_game::MAX_TICKS && !bench->closing; ++tick) {
            bench->app->step();
            ++ticks;
        }
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["ticks"] = ticks / static_cast<double>(state.iterations());
    state.counters["ms_per_tick"] = ticks > 0 ? wall * 1000 / ticks : 0;
}
BENCHMARK(BM_lineup_tick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
