/*
 * Shows a heading, a note and a Back button for a screen that has no content of its own, and
 * registers one such screen under the options path. The constructor arguments choose the texts and
 * the drawings, so one class can serve several screens.
 */
#include "ui/menu/placeholder_menu.h"

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "ui/menu/main_menu.h"
#include "ui/music.h"
#include "utils/load.h"

Placeholder_menu::Placeholder_menu(std::string name, const std::string& heading_key, std::string screen_id,
                                   bool right_doodle)
    : Menu(std::move(name)),
      back(add_button(add_column(right_page, "Column", 60), "Back", tr("BACK"))),
      screen_id_(std::move(screen_id)),
      right_doodle_(right_doodle) {
    // The member initialiser has already put Back into the column, so the heading and the note are
    // added after it and then moved to places 0 and 1, giving heading, note, Back.
    auto& column = *right_page.get_node_as<VBoxContainer>("Column");
    Label& heading = add_heading(column, "Title", tr(heading_key));
    column.move_child(heading, 0);
    Label& note = add_text(column, "Note", tr("MENU_NOT_READY"));
    note.custom_minimum_size.x = 600;
    note.horizontal_alignment = Horizontal_alignment::CENTER;
    column.move_child(note, 1);
    back.pressed.connect(*this, [this] { _on_back_pressed(); });
}

void Placeholder_menu::ready() {
    menu_set_up();
    init_drawing_l(screen_id_);
    if (right_doodle_) init_drawing_r(screen_id_);
    back.grab_focus();
    // Back is the only way on from here, so its target is loaded ahead.
    load().load_background(Main_menu::SCENE);
}

void Placeholder_menu::_on_back_pressed() {
    music().click();
    (void)load().switch_scene(*this, Main_menu::SCENE);
}

void register_placeholder_menus(Scene_registry& scenes) {
    scenes.add(Main_menu::OPTIONS_MENU, {}, [](const Loaded_files&) {
        return std::make_unique<Placeholder_menu>("Options_menu", "OPTIONS", "options");
    });
}
