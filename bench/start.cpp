// The start of a solo game: from the release of OK on the game creation screen to the end of the recess's
// first frame, stepped and drawn. OK comes once the screen's preloads are through, as after a moment of
// reading it (argument 1), or in the screen's first frame (argument 0).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_app.h"
#include "engine/input/input.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "games/default/default_game.h"
#include "network/network.h"
#include "ui/menu/game_creation_menu.h"
#include "utils/load.h"

namespace {

Default_game* recess_under(Node& root) {
    for (const auto& child : root.children()) {
        if (auto* game = dynamic_cast<Default_game*>(child.get()); game && !game->is_queued_for_deletion())
            return game;
    }
    return nullptr;
}

void BM_solo_start(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench_app>("quimpa-bench-start", true);
        App& app = *bench->app;
        network().init_dummy_server();
        auto* creation = dynamic_cast<Game_creation_menu*>(load().open_main_scene(Game_creation_menu::SCENE));
        if (!creation) {
            state.SkipWithError("no game creation screen");
            break;
        }
        creation->init(Config::Players::SOLO);
        if (state.range(0) == 1) {
            for (int frame = 0; frame < 30; ++frame)
                app.step();
            app.loader().wait_idle();
            app.step();
        }
        // The button is pressed in one frame and acts on its release, in the next.
        const Vector2 at = creation->ok_button.get_global_transform().xform(creation->ok_button.size / 2);
        Input_event click = Input_event::mouse_button(SDL_BUTTON_LEFT, true);
        click.position = at;
        app.input().push_event(Input_event::mouse_motion(at));
        app.input().push_event(click);
        app.step();
        click.pressed = false;
        app.input().push_event(click);
        state.ResumeTiming();

        app.step();  // OK: the switch to the recess
        app.step();  // its first frame

        state.PauseTiming();
        const bool started = recess_under(app.tree().root()) != nullptr;
        bench.reset();
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("OK did not open the recess");
            break;
        }
    }
}
BENCHMARK(BM_solo_start)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
