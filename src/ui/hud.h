#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "ui/screen.h"

class Colored_bar;
class Game;
class Pimlet;

// The overlay of one local player during a game. For now: the symbols of the three action buttons,
// chosen from what the player's pimlet reaches, rides and holds, and the stamina bar over the pimlet;
// the fun meter, the objective list, the notifications and the card reveal come with the modes.
// A screen of its own, so that the game's dialogs open over it and take the player's input.
class Hud : public Screen {
  public:
    static constexpr int SYMBOL_SIZE = 200;  // px of a symbol's square in the atlas

    explicit Hud(std::string name = "Hud");

    // Every Hud shares the table: each object class puts its type key there.
    static void register_symbol(const std::string& key, int x, int y);
    static std::optional<Rect2> symbol_rect(std::string_view key);

    Game* game = nullptr;
    Pimlet* pimlet = nullptr;
    bool pimlet_was_running = false;
    bool faded_out = false;
    // What the three buttons show: a symbol key, or empty for a hidden button.
    std::string first_action;
    std::string second_action;
    bool sprint_shown = false;
    // What the player was told, in order: [type name, argument].
    std::vector<Array> notifications;

    // Moves the stamina bar over the pimlet; the playground calls it before the pimlet's own init.
    void init(Pimlet& shown);
    Colored_bar& stamina_bar() const { return *stamina_bar_; }

    void physics_process(double delta) override;

  private:
    void refresh_stamina();
    void refresh_symbols();

    Colored_bar* stamina_bar_ = nullptr;
};

// The display of one half of a split screen.
class Hud_splitscreen : public Hud {
  public:
    static constexpr const char* SCENE = "ui/hud_splitscreen";

    explicit Hud_splitscreen(std::string name = "HUD_splitscreen") : Hud(std::move(name)) {}
};
