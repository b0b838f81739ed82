#pragma once

#include <memory>
#include <string>

#include "games/default/default_game_options.h"

class OptionButton;
class Pimlet_body;

// The recess panel with each player's wish of a side (0 random, 1 red, 2 blue): the preview wears the
// side's shirt while the panel shows, and the player's own clothes again once it is gone.
class Team_game_options : public Default_game_options {
  public:
    static constexpr const char* SCENE = "games/team/team_game_options";
    static constexpr Rect2 ICON_RECT{{500, 1000}, {150, 150}};
    static constexpr const char* WISH_2_KEY = "wanna_be_2";

    explicit Team_game_options(std::string name = "Team_game_options");

    Rect2 icon_rect() const override { return ICON_RECT; }
    // A saved wish that is not one of the three items is random: config.cfg may hold anything.
    void init(Game_creation_menu* menu, const Dictionary& saved) override;
    void ready() override;
    // The previews get the players' own clothes back.
    void leave_menu() override;
    Dictionary save_values() const override;
    Dictionary values() const override;
    Dictionary values_player2() const override;
    // The dressed look and the plain one keep the same four values: the sliders edit what the body wears.
    std::shared_ptr<Pimlet_skin> attribute_skin(int player) const override;

    // Player 1 or 2's preview in the shirt of that item.
    void dress(int player, int item);

    OptionButton* wanna_be = nullptr;
    OptionButton* wanna_be_2 = nullptr;  // two-player games only
    Pimlet_body* body = nullptr;
    Pimlet_body* body_2 = nullptr;
    int select = 0;
    int select_2 = 0;

  private:
    Pimlet_body* body_of(int player) const { return player == 2 ? body_2 : body; }
    int wish_1() const;
    int wish_2() const;
    void add_second_selector();
};

void register_team_game_options_scene(Scene_registry& scenes);
