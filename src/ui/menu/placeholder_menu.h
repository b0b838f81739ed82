#pragma once

#include <string>

#include "ui/menu.h"

class Button;
class Scene_registry;

// A stand-in for a menu screen not written yet (the options): its heading, a note and a
// way back, so that every button of the main menu leads somewhere and back. To be replaced.
class Placeholder_menu : public Menu {
  public:
    Placeholder_menu(std::string name, const std::string& heading_key, std::string screen_id,
                     bool right_doodle = false);

    Button& back;

    void ready() override;
    void _on_back_pressed();

  private:
    std::string screen_id_;
    bool right_doodle_;
};

// Registers the stand-in of the options menu.
void register_placeholder_menus(Scene_registry& scenes);
