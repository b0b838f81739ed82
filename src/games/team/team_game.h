#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "games/default/default_game.h"

class Scene_registry;

// The recess played by two teams, red and blue: one bot fewer, so 7 pimlets a side. Players pick a
// side or leave it to chance; bots fill red up to its places, then go blue. Whichever side has more
// fun wins.
class Team_game : public Default_game {
  public:
    static constexpr const char* SCENE = "games/team/team_game";
    static constexpr const char* SCOREBOARD = "games/team/team_scoreboard";
    static constexpr int RED = 0, BLUE = 1, NO_TEAM = -1;
    // A player's wish: 0 random, 1 red, 2 blue.
    static constexpr int WISH_RANDOM = 0, WISH_RED = 1, WISH_BLUE = 2;
    static constexpr const char* WISH_KEY = "wanna_be";

    Team_game();

    // The wish under `key`, or random when it is missing or not one of the three: options come from
    // config.cfg and from other machines.
    static int wish_of(const Dictionary& options, std::string_view key = WISH_KEY);

    static Team_game* open(Node& root, bool splitscreen = false);

    // The side with more fun in all: red's pimlets against every other one; a tie goes to red.
    static int winning_team(const std::vector<Pimlet*>& pimlets);

    std::string full_id() const override { return "Team_game[" + std::to_string(id) + "]"; }
    std::string game_name() const override { return "team"; }
    void init(bool splitscreen = false) override;

    int nb_bots() const override;
    void init_bots(Set& names_taken) override;
    void init_pimlets() override;
};

void register_team_game_scenes(Scene_registry& scenes);
