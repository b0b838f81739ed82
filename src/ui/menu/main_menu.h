/*
 * Declares the main menu and the scene paths it leads to. The same path constants serve for
 * registering scenes, loading them in the background and switching to them, so other menus use
 * them too, for instance to come back here.
 */
#pragma once

#include <array>
#include <string_view>

#include "ui/menu.h"

class Button;
class Scene_registry;

// The hub of the menus: play, statistics, the card album, options, credits, or quit.
class Main_menu : public Menu {
  public:
    static constexpr const char* SCENE = "ui/menu/main_menu";
    static constexpr const char* PLAY_GAME_MENU = "ui/menu/play_game_menu";
    static constexpr const char* STATISTICS = "ui/menu/statistics";
    static constexpr const char* WOBBLOID_MENU = "ui/menu/wobbloid_menu";
    static constexpr const char* OPTIONS_MENU = "ui/menu/options_menu";
    static constexpr const char* CREDITS_MENU = "ui/menu/credits_menu";
    // Kept out of LEADS_TO because it is added to this menu as a child and is not a screen to
    // switch to.
    static constexpr const char* SUPPORT_BUTTON = "ui/support_button";
    // Preloaded in this order.
    static constexpr std::array<std::string_view, 5> LEADS_TO = {PLAY_GAME_MENU, STATISTICS, WOBBLOID_MENU,
                                                                 OPTIONS_MENU, CREDITS_MENU};

    Main_menu();

    // Keep play_game first: members are initialised in declaration order, and its initialiser
    // creates the column that the other buttons look up.
    Button& play_game;
    Button& statistics;
    Button& wobbloid_card;
    Button& options;
    Button& credits;
    Button& exit;

    void ready() override;

    void _on_play_game_pressed();
    void _on_statistics_pressed();
    void _on_wobbloid_card_pressed();
    void _on_options_pressed();
    void _on_credits_pressed();
    void _on_exit_pressed();

  private:
    void go_to(std::string_view scene);
    void add_support_button();
};

void register_main_menu(Scene_registry& scenes);
