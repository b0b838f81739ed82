/*
 * Splits the recess into a red and a blue side. init_pimlets() first serves the players' wishes,
 * then deals the remaining places out and dresses the pimlets in their team skins. The team kept
 * in each pimlet's status is what winning_team() later adds the fun up by.
 */
#include "games/team/team_game.h"

#include <algorithm>
#include <memory>

#include "engine/resources/scene_registry.h"
#include "games/team/team_game_skin.h"
#include "games/team/team_scoreboard.h"
#include "level/playground.h"
#include "network/network.h"
#include "network/peer.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/load.h"
#include "utils/prng.h"

Team_game::Team_game() : Default_game("Team_game") {
    scoreboard = SCOREBOARD;
}

int Team_game::wish_of(const Dictionary& options, std::string_view key) {
    const Variant wish = options.get(Variant(std::string(key)));
    if (!wish.is_int()) return WISH_RANDOM;
    const int64_t value = wish.as_int();
    // The range is tested on the 64-bit value before the cast, so a huge number cannot wrap round
    // into a valid wish.
    return value >= WISH_RANDOM && value <= WISH_BLUE ? static_cast<int>(value) : WISH_RANDOM;
}

Team_game* Team_game::open(Node& root, bool splitscreen) {
    std::unique_ptr<Node> built = load().instance(SCENE);
    auto* game = dynamic_cast<Team_game*>(built.get());
    if (!game) return nullptr;
    root.add_child(std::move(built));
    game->init(splitscreen);
    return game;
}

// Red 10 against blue 12.5 gives BLUE. Pimlets without a status are skipped, and an empty list
// gives RED.
int Team_game::winning_team(const std::vector<Pimlet*>& pimlets) {
    double red = 0, blue = 0;
    for (const Pimlet* pimlet : pimlets) {
        if (pimlet->status) (pimlet->status->team == RED ? red : blue) += pimlet->status->fun;
    }
    return red < blue ? BLUE : RED;
}

void Team_game::init(bool splitscreen) {
    scoreboard = SCOREBOARD;
    Default_game::init(splitscreen);
}

int Team_game::nb_bots() const {
    // One fewer makes an odd number of places even: 15 become 14.
    return Game::nb_bots() - 1;
}

void Team_game::init_bots(Set& names_taken) {
    Default_game::init_bots(names_taken);
}

void Team_game::init_pimlets() {
    // Red's share of the places: 15 give (15 - 1) / 2 = 7.
    int red_places = (Config::NB_PIMLETS - 1) / 2;
    const std::vector<Pimlet*> all = pimlets();
    for (const std::shared_ptr<Peer>& peer : Playground::game_peers()) {
        const auto found =
            std::find_if(all.begin(), all.end(), [&](const Pimlet* p) { return p->peer_id == peer->id; });
        if (found == all.end() || !(*found)->status) continue;
        Pimlet* pimlet = *found;
        // Wishes lie one above teams: 0 becomes -1 (NO_TEAM), 1 becomes 0 (RED) and 2 becomes 1
        // (BLUE).
        int team = wish_of(peer->game_options) - 1;
        if (team == NO_TEAM) team = PRNG::random_proba(0.5, true) ? RED : BLUE;
        pimlet->status->team = team;
        if (team == RED) --red_places;
    }
    // Those still without a team fill red first, in shuffled order. With 14 pimlets and two
    // players on red, 5 more go red and the other 7 blue. Should players overdraw red,
    // `red_places` falls below zero and the rest go blue.
    for (Pimlet* pimlet : PRNG::sync_shuffle(pimlets())) {
        hide_in_school(*pimlet);
        if (!pimlet->status) continue;
        int& team = pimlet->status->team;
        if (team == NO_TEAM) {
            team = red_places > 0 ? RED : BLUE;
            if (team == RED) --red_places;
        }
        debug().print(pimlet->pimlet_name, " is on team ", team);
        // Built from the pimlet's own skin array, so its look carries over into the team skin.
        pimlet->set_skin(std::make_shared<Team_game_skin>(pimlet->skin->to_array(), team));
    }
}

void register_team_game_scenes(Scene_registry& scenes) {
    scenes.add(Team_game::SCENE, {}, [](const Loaded_files&) { return std::make_unique<Team_game>(); });
    register_team_scoreboard_scene(scenes);
}
