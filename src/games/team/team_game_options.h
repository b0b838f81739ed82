#pragma once

#include <string>

#include "games/default/default_game_options.h"

class OptionButton;

// The recess panel with each player's wish of a side: 0 random, 1 red, 2 blue.
class Team_game_options : public Default_game_options {
  public:
    static constexpr const char* SCENE = "games/team/team_game_options";
    static constexpr Rect2 ICON_RECT{{500, 1000}, {150, 150}};
    static constexpr const char* WISH_2_KEY = "wanna_be_2";

    explicit Team_game_options(std::string name = "Team_game_options");

    Rect2 icon_rect() const override { return ICON_RECT; }
    // A saved wish that is not one of the three items is random: config.cfg may hold anything.
    void init(Game_creation_menu* menu, const Dictionary& saved) override;
    void enter_tree() override;
    Dictionary save_values() const override;
    Dictionary values() const override;
    Dictionary values_player2() const override;

    OptionButton* wanna_be = nullptr;
    OptionButton* wanna_be_2 = nullptr;  // two-player games only
    int select = 0;
    int select_2 = 0;

  private:
    int wish_1() const;
    int wish_2() const;
};

void register_team_game_options_scene(Scene_registry& scenes);
