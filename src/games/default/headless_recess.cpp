/*
 * Plays one recess without a window and sums it up in a line of text. from() turns the arguments
 * into a seed and an optional time limit, and run() starts an app with them. The game opens from
 * the all_players_ready callback, so that callback is connected before the bot player is reported
 * ready. The app is then stepped until a scoreboard hangs under the root or the tick budget is
 * spent. The ranking comes from the board if there is one, otherwise from the game while it still
 * lives.
 */
#include "games/default/headless_recess.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app.h"
#include "engine/scene/scene_tree.h"
#include "games/default/default_game.h"
#include "network/client.h"
#include "network/network.h"
#include "network/server.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/pimlet_status.h"
#include "pimlet/titles.h"
#include "ui/menu/scoreboard.h"
#include "utils/debug.h"

namespace {

// Past the longest recess with its intro and its end.
constexpr double LONGEST_RUN_SECONDS = 300;

// The whole text has to be consumed: "12x" stops at the x and fails, and so does an empty text. An
// unsigned T refuses "-1" too.
template <class T>
bool parse(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [at, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc() && at == end;
}

Scoreboard* scoreboard_under(SceneTree& tree) {
    for (const auto& child : tree.root().children()) {
        if (auto* board = dynamic_cast<Scoreboard*>(child.get())) return board;
    }
    return nullptr;
}

}  // namespace

// Without --headless the result is empty and `error` untouched. On wrong arguments a half-filled
// run comes back along with the error, so the caller has to look at `error` before using it.
std::optional<Headless_recess> Headless_recess::from(const Command_line& command_line, std::string& error) {
    if (!command_line.has("--headless")) return std::nullopt;
    Headless_recess run;
    const std::optional<std::string> mode = command_line.value_after("--mode");
    const std::optional<std::string> seed = command_line.value_after("--seed");
    if (mode != "default" || !command_line.has("--bots-only")) {
        error = "usage: --headless --mode default --seed N --bots-only [--seconds S]";
        return run;
    }
    if (!seed || !parse(*seed, run.seed)) {
        error = "--seed takes a whole number";
        return run;
    }
    if (const std::optional<std::string> seconds = command_line.value_after("--seconds")) {
        double value = 0;
        // from_chars reads "inf" and "nan" as valid doubles, and nan would slip past the `<= 0`
        // test, hence the check for a finite value.
        if (!parse(*seconds, value) || !std::isfinite(value) || value <= 0) {
            error = "--seconds takes a positive number";
            return run;
        }
        run.seconds = value;
    }
    return run;
}

std::string Headless_recess::run(App_setup setup) const {
    setup.headless = true;
    setup.seed = seed;
    setup.main_scene = "";
    setup.args.clear();
    App app(std::move(setup));
    app.start();
    App::Scope scope(app);
    debug().PLAYERS_ARE_BOTS = true;
    network().init_dummy_server();
    Default_game* game = nullptr;
    // Tells after the loop whether `game` still points to a living object, since the switch to the
    // scoreboard may have removed it.
    std::weak_ptr<const void> game_life;
    client().all_players_ready.connect_free(
        [&app, &game, &game_life] {
            network().set_status(Network::Status::ABOUT_TO_PLAY);
            game = Default_game::open(app.tree().root());
            if (game) game_life = game->life();
        },
        true);
    server().update_peer("Bot player", Pimlet_skin().to_array(), 0);
    server().update_peer_status(Peer::Status::READY);

    // Game time becomes whole ticks: at 60 ticks a second, 2.5 s would give 150.
    const int64_t max_ticks =
        std::llround(seconds.value_or(LONGEST_RUN_SECONDS) * App::PHYSICS_TICKS_PER_SECOND);
    int64_t ticks = 0;
    Scoreboard* board = nullptr;
    // The board is looked for before each step, so `ticks` counts the steps it took to appear.
    while (ticks < max_ticks && !(board = scoreboard_under(app.tree()))) {
        app.step();
        ++ticks;
    }
    std::ostringstream line;
    line << "recess seed " << seed << ": " << static_cast<double>(ticks) / App::PHYSICS_TICKS_PER_SECOND
         << " s, " << (board ? "scoreboard" : "no scoreboard") << ", ranking";
    std::vector<Pimlet*> ranked;
    std::vector<Titles::Type> titles;
    if (board) {
        ranked = board->ranking();
        titles = board->ranked_titles();
    } else if (game && !game_life.expired()) {
        ranked = game->ranking();
    }
    for (const Pimlet* pimlet : ranked)
        line << " " << pimlet->pimlet_name << "=" << std::llround(pimlet->status->fun);
    line << "; titles";
    bool any_title = false;
    // Titles pair with the ranking by index. Without a board `titles` is empty, the loop does
    // nothing and "none" is printed.
    for (size_t i = 0; i < ranked.size() && i < titles.size(); ++i) {
        if (titles[i] == Titles::NONE) continue;
        line << " " << ranked[i]->pimlet_name << "=" << Titles::name(titles[i]);
        any_title = true;
    }
    if (!any_title) line << " none";
    line << "; cards";
    bool any_card = false;
    for (const Pimlet* pimlet : ranked) {
        if (pimlet->status->cards_picked <= 0) continue;
        line << " " << pimlet->pimlet_name << "=" << pimlet->status->cards_picked;
        any_card = true;
    }
    if (!any_card) line << " none";
    return line.str();
}
