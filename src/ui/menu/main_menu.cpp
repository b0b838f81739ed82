/*
 * Builds the title screen: a cover on the left page and a column of six buttons on the right. The
 * constructor creates the nodes and connects the buttons. ready then does what touches the rest of
 * the program: drawings, focus, background loading and music. Five buttons go through go_to to
 * another scene, and the last asks the application to quit.
 */
#include "ui/menu/main_menu.h"

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "tools/art/layouts.h"
#include "ui/music.h"
#include "utils/debug.h"
#include "utils/load.h"

namespace {

// The column must already exist, since the lookup is dereferenced unchecked; building play_game
// creates it.
VBoxContainer& column_of(Menu& menu) {
    return *menu.right_page.get_node_as<VBoxContainer>("Buttons");
}

// The game's name over a sticker of the swing, on the left page.
void add_cover(Control& page) {
    auto& logo = page.emplace_child<TextureRect>("Logo", std::string(art::title::logo.path));
    logo.stretch = true;
    logo.set_rect({{20, 40}, {740, 222}});
    logo.mouse_filter = Mouse_filter::IGNORE;
    auto& sticker = page.emplace_child<TextureRect>("Sticker", std::string(art::title::swing.path));
    sticker.stretch = true;
    sticker.set_rect({{240, 300}, {300, 320}});
    sticker.rotation = 0.06;
    sticker.mouse_filter = Mouse_filter::IGNORE;
}

}  // namespace

// The initialisers depend on their order: play_game adds the "Buttons" column, and the five after
// it find that column by name. The order they are added in is also their order in the column.
Main_menu::Main_menu()
    : Menu("Main_menu"),
      play_game(add_button(add_column(right_page, "Buttons", 20), "Play_game", tr("PLAY_GAME"))),
      statistics(add_button(column_of(*this), "Statistics", tr("STATISTICS"))),
      wobbloid_card(add_button(column_of(*this), "Wobbloid_card", tr("WOBBLOID_CARDS"))),
      options(add_button(column_of(*this), "Options", tr("OPTIONS"))),
      credits(add_button(column_of(*this), "Credits", tr("CREDITS"))),
      exit(add_button(column_of(*this), "Exit", tr("EXIT"))) {
    add_cover(left_page);
    play_game.pressed.connect(*this, [this] { _on_play_game_pressed(); });
    statistics.pressed.connect(*this, [this] { _on_statistics_pressed(); });
    wobbloid_card.pressed.connect(*this, [this] { _on_wobbloid_card_pressed(); });
    options.pressed.connect(*this, [this] { _on_options_pressed(); });
    credits.pressed.connect(*this, [this] { _on_credits_pressed(); });
    exit.pressed.connect(*this, [this] { _on_exit_pressed(); });
}

void Main_menu::ready() {
    menu_set_up();
    init_drawing_r("main");
    play_game.grab_focus();
    add_support_button();
    // Loading starts while the player is still looking at this menu, ahead of any press.
    for (std::string_view scene : LEADS_TO)
        load().load_background(scene);
    debug().local_test = false;
    music().start_menu_track();
}

void Main_menu::add_support_button() {
    App& app = App::current();
    // The support button is optional: an unregistered scene is passed over silently, while one
    // that is registered but fails to load leaves a debug message. Either way the menu carries on.
    if (!app.scenes().find(SUPPORT_BUTTON)) return;
    Result<Loaded_scene> loaded = load().scene(SUPPORT_BUTTON);
    if (!loaded) {
        debug().print("Could not load the support button: ", loaded.message());
        return;
    }
    // The instance may be null; otherwise its ownership passes to this menu.
    if (std::unique_ptr<Node> instance = loaded.value().instantiate()) add_child(std::move(instance));
}

void Main_menu::go_to(std::string_view scene) {
    music().click();
    (void)load().switch_scene(*this, scene);
}

void Main_menu::_on_play_game_pressed() {
    go_to(PLAY_GAME_MENU);
}

void Main_menu::_on_statistics_pressed() {
    go_to(STATISTICS);
}

void Main_menu::_on_wobbloid_card_pressed() {
    go_to(WOBBLOID_MENU);
}

void Main_menu::_on_options_pressed() {
    go_to(OPTIONS_MENU);
}

void Main_menu::_on_credits_pressed() {
    go_to(CREDITS_MENU);
}

void Main_menu::_on_exit_pressed() {
    music().click();
    App::current().request_quit();
}

void register_main_menu(Scene_registry& scenes) {
    // No files are requested for this scene, and each call of the factory builds a new menu.
    scenes.add(Main_menu::SCENE, {}, [](const Loaded_files&) { return std::make_unique<Main_menu>(); });
}
