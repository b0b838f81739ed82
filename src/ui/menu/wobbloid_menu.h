#pragma once

#include <string_view>
#include <vector>

#include "ui/menu.h"

class Button;
class Label;
class Node2D;
class Scene_registry;
class Wobbloid_card;

// The album of collectible cards: the table page by page, eight cards a page, each card shown by its back
// until it is collected.
class Wobbloid_menu : public Menu {
  public:
    static constexpr double CARD_SCALE = 0.56;

    Wobbloid_menu();

    Label& title;
    Node2D& cards_node;                 // "Cards"
    std::vector<Wobbloid_card*> cards;  // the eight views, in child order
    Button& turn_left;
    Button& turn_right;
    Button& ok;
    int nb_pages = 0;
    int page = 0;

    void ready() override;
    void init_page(int n);
    void _on_turn_left_pressed();
    void _on_turn_right_pressed();
    void _on_ok_pressed();

  private:
    // On a page where it leads nowhere a turn button is out of sight and out of the focus's way.
    void set_turn_button(Button& button, bool usable);
};

void register_wobbloid_menu_scene(Scene_registry& scenes);
