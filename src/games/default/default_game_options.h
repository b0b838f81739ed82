#pragma once

#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/ui/containers.h"
#include "pimlet/pimlet_skin.h"

class Button_with_pressed_id;
class Game_creation_menu;
class HBoxContainer;
class HSlider;
class Label;
class Scene_registry;

// The recess's panel in the game creation menu: each local player shares out the four attributes of
// the look shown in the menu. Its options travel inside the players' skins, so its dictionaries stay
// empty.
class Default_game_options : public GridContainer {
  public:
    static constexpr const char* SCENE = "games/default/default_game_options";
    static constexpr Rect2 ICON_RECT{{1200, 0}, {150, 150}};
    // The rows, in the order of Pimlet_skin::Attribute.
    static constexpr const char* ROWS[] = {"Strength", "Toughness", "Stamina", "Precision"};
    static constexpr int NB_ROWS = static_cast<int>(Pimlet_skin::NB_ATTRIBUTES);
    // Title and explanation of each attribute; the strength title has its own key.
    static constexpr const char* TITLE_KEYS[] = {"SRENGTH", "TOUGHNESS", "STAMINA", "PRECISION"};
    static constexpr const char* INFO_KEYS[] = {"STRENGTH_INFO", "TOUGHNESS_INFO", "STAMINA_INFO",
                                                "PRECISION_INFO"};
    static constexpr double SLIDER_WIDTH = 300;
    static constexpr double DUO_SLIDER_WIDTH = 200;  // two beside the info button fit a page

    explicit Default_game_options(std::string name = "Default_game_options");

    virtual Rect2 icon_rect() const { return ICON_RECT; }
    // Before the panel enters the tree; `saved` is what save_values gave last time for this mode.
    virtual void init(Game_creation_menu* menu, const Dictionary& saved);
    virtual Dictionary save_values() const { return {}; }
    virtual Dictionary values() const { return {}; }
    virtual Dictionary values_player2() const { return {}; }
    void ready() override;
    // The menu is about to take the panel away while it stays itself.
    virtual void leave_menu() {}

    // The skin whose attributes player 1 or 2's sliders edit.
    virtual std::shared_ptr<Pimlet_skin> attribute_skin(int player) const;
    // Player 1 or 2's sliders, the second ones only in a two-player game.
    HSlider* slider(int player, int row) const;
    Button_with_pressed_id& info_button(int row) const;

    void _on_attribute_changed(int player, Pimlet_skin::Attribute attribute, double value);
    void _on_info_pressed(const Button_with_pressed_id& button);

    Game_creation_menu* creation_menu = nullptr;
    std::shared_ptr<Pimlet_skin> skin;
    std::shared_ptr<Pimlet_skin> skin_2;

  protected:
    bool is_duo() const;
    // The header over the two players' columns, a single column, and a second slider in each row.
    void set_up_two_players();
    // From the skin's raw values.
    void set_sliders(int player);
    // Player 1's control moves first into `box` and player 2's is appended; both expand.
    static void place_side_by_side(Control& first, HBoxContainer& box, std::unique_ptr<Control> second);
    // What a copy of a control takes over besides its own kind's values.
    static void copy_layout(const Control& from, Control& to);
};

// The header (hidden until a two-player game shows it) and the four attribute rows; the team panel
// builds on them.
void build_attribute_rows(Default_game_options& panel);
void register_default_game_options_scene(Scene_registry& scenes);
