#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/ui/control.h"
#include "utils/config.h"

class Default_game_options;
class Node2D;
class Pimlet_body;
class VBoxContainer;

// The game creation screen, so far only what the modes' option panels use; it grows into the full screen.
class Game_creation_menu : public Control {
  public:
    using Players = Config::Players;

    static constexpr Vector2 SIZE{1660, 700};
    static constexpr double PREVIEWS_WIDTH = 780;
    static constexpr double OPTIONS_X = 930;
    static constexpr double PREVIEW_SCALE = 1.6;
    static constexpr double SOLO_ENLARGEMENT = 1.25;

    explicit Game_creation_menu(std::string name = "Game_creation_menu");

    Players players = Players::SOLO;
    Node2D& preview;
    Node2D& preview_2;
    Pimlet_body& body;
    Pimlet_body& body_2;
    VBoxContainer& options_box;  // where the mode's panel shows
    Default_game_options* panel = nullptr;
    // What each mode's panel saved when it was last left, by mode name.
    Dictionary saved_options;

    // A skin selection was closed.
    Signal<> skin_changed;

    void init(Players chosen);
    void ready() override;

    // Player 1 or 2's preview.
    Pimlet_body& body_of(int player) const { return player == 2 ? body_2 : body; }
    // The chosen look goes into the skin record the preview already carries, so whoever kept that record
    // keeps the player's skin; the preview is painted again.
    void load_skin(int player, const Array& skin_array);
    // Both looks after a skin selection, then skin_changed.
    void reload_skins(const Array& first, const Array& second);
    // The shown panel's values are stored under its mode and the panel leaves, before the mode's panel is
    // made: a panel's leaving may dress the previews that the next one reads.
    Default_game_options* select_mode(const std::string& mode);
    // Also for leaving the screen: the values are stored under the shown mode.
    void remove_panel();

  private:
    std::string mode_;
};
