#pragma once

#include <string>

#include "engine/core/variant.h"
#include "engine/ui/containers.h"

class Game_creation_menu;
class Scene_registry;

// The recess's panel in the game creation menu: the mode's icon and the players' attribute rows. Its
// options travel inside the players' skins, so its dictionaries stay empty.
class Default_game_options : public GridContainer {
  public:
    static constexpr const char* SCENE = "games/default/default_game_options";
    static constexpr Rect2 ICON_RECT{{1200, 0}, {150, 150}};
    static constexpr const char* ROWS[] = {"Strength", "Toughness", "Stamina", "Precision"};

    explicit Default_game_options(std::string name = "Default_game_options");

    virtual Rect2 icon_rect() const { return ICON_RECT; }
    // Before the panel enters the tree; `saved` is what save_values gave last time for this mode.
    virtual void init(Game_creation_menu* menu, const Dictionary& saved);
    virtual Dictionary save_values() const { return {}; }
    virtual Dictionary values() const { return {}; }
    virtual Dictionary values_player2() const { return {}; }

    Game_creation_menu* creation_menu = nullptr;
};

void register_default_game_options_scene(Scene_registry& scenes);
