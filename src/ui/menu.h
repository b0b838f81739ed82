#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "ui/screen.h"

class Button;
class ColorRect;
class Config;
class Label;
class Sprite2D;
class TextureRect;
class VBoxContainer;
class Theme;

// What every menu screen of a run shares: one theme, recoloured by each screen's set-up, and the page
// doodles. A screen keeps its doodles for the whole run.
struct Menu_run_data {
    struct Page_side {
        std::vector<int> pool;                                         // region offsets still to give out
        std::map<std::string, std::optional<int>, std::less<>> table;  // screen id -> offset, or none
    };
    std::shared_ptr<Theme> theme;
    Page_side left, right;
    bool pools_drawn = false;
};

// The base of every menu screen: a notebook lying tilted on a desk, its pages tinted with the run's menu
// colour, the version in a corner and a doodle on each page that a screen asks for. Screens put their
// controls in "Left_page" and "Right_page", and call the menu set-up from their own (Menu::ready does).
class Menu : public Screen {
  public:
    static constexpr double DOODLE_SKIP_PROBA = 0.33;
    static constexpr double TILT_DEGREES = -1.2;
    static constexpr int BUTTON_FONT_SIZE = 34;
    static constexpr int HEADING_FONT_SIZE = 60;
    static constexpr int TEXT_FONT_SIZE = 28;
    static constexpr Color INK{0x2b / 255.0, 0x2b / 255.0, 0x3a / 255.0, 1};

    // A colour of the Config that a state of a control takes in the menus' theme.
    struct Theme_colour {
        std::string_view type;
        std::string_view item;
        bool box_background;  // the background of that style box; else a colour item
        Color Config::*colour;
    };
    static const std::vector<Theme_colour>& theme_colours();

    explicit Menu(std::string name);

    ColorRect& desk;
    Control& tilted;
    TextureRect& background;
    Label& version;
    Sprite2D& drawing_l;
    Sprite2D& drawing_r;
    Control& left_page;
    Control& right_page;

    void ready() override;
    // Shows the pointer, applies the menu palette and shows the version.
    void menu_set_up();
    // After the host was lost and the screen's connection closed: the mouse shown, "CONNECTION_LOST", and
    // once it is dismissed the screen `scene`.
    Task<> tell_host_lost(std::string scene);
    void init_drawing_l(const std::string& screen_id);
    void init_drawing_r(const std::string& screen_id);

    // The run's menu theme with the Config's current palette.
    static std::shared_ptr<Theme> shared_theme();
    static void recolour(Theme& theme, const Config& config);

    // Controls in the menus' look, for the screens to build with.
    static Button& add_button(Control& parent, std::string name, std::string text);
    static Label& add_heading(Control& parent, std::string name, std::string text);
    static Label& add_text(Control& parent, std::string name, std::string text);
    // A column centred on a page.
    static VBoxContainer& add_column(Control& page, std::string name, double separation);

  private:
    static void init_drawing(Menu_run_data::Page_side& side, Sprite2D& sprite, const std::string& screen_id);
};

// The tile of one of the play menu's choices: a tinted square behind an upper-cased title.
class Game_item : public Control {
  public:
    explicit Game_item(std::string name, std::string text_key = {});

    ColorRect& color_rect;
    Label& label;  // "Content/Label"

    void ready() override;
};
