#pragma once

#include <string>
#include <string_view>

#include "ui/menu.h"
#include "utils/utils.h"

class Button;
class Label;
class RichTextLabel;
class Scene_registry;
class TextureRect;

// Who made the game and with what, with links to their pages.
class Credits_menu : public Menu {
  public:
    Credits_menu();

    Label& title;
    RichTextLabel& credits;
    TextureRect& logo;
    Button& ok;
    // Opens a link in the browser; tests stand in for it. Empty: the system's.
    Utils::Link_opener link_opener;

    void ready() override;
    void _on_meta_clicked(const std::string& link);
    void _on_ok_pressed();

  private:
    void add_mascots();
};

void register_credits_menu_scene(Scene_registry& scenes);
