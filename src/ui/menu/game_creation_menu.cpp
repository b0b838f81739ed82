#include "ui/menu/game_creation_menu.h"

#include <memory>
#include <utility>

#include "engine/scene/node2d.h"
#include "engine/scene/timer.h"
#include "engine/ui/containers.h"
#include "games/default/default_game_options.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_skin.h"
#include "utils/load.h"
#include "utils/utils.h"

namespace {

constexpr double FEET_Y = 600;

Pimlet_body& add_preview_body(Node2D& preview, std::string name) {
    auto& body = preview.emplace_child<Pimlet_body>(std::move(name));
    body.set_skin(std::make_shared<Pimlet_skin>());
    return body;
}

}  // namespace

Game_creation_menu::Game_creation_menu(std::string name)
    : Control(std::move(name)),
      preview(emplace_child<Node2D>("Preview")),
      preview_2(emplace_child<Node2D>("Preview_2")),
      body(add_preview_body(preview, "Body")),
      body_2(add_preview_body(preview_2, "Body_2")),
      options_box(emplace_child<VBoxContainer>("Mode_options")) {
    size = SIZE;
    mouse_filter = Mouse_filter::IGNORE;
    options_box.position = {OPTIONS_X, 0};
    options_box.size = {SIZE.x - OPTIONS_X, SIZE.y};
    options_box.custom_minimum_size.x = SIZE.x - OPTIONS_X;
    init(Players::SOLO);
}

void Game_creation_menu::init(Players chosen) {
    players = chosen;
    const bool duo = players == Players::DUO;
    preview_2.visible = duo;
    const double scale = duo ? PREVIEW_SCALE : PREVIEW_SCALE * SOLO_ENLARGEMENT;
    preview.scale = preview_2.scale = {scale, scale};
    preview.position = {duo ? PREVIEWS_WIDTH / 4 : PREVIEWS_WIDTH / 2, FEET_Y};
    preview_2.position = {PREVIEWS_WIDTH * 3 / 4, FEET_Y};
}

void Game_creation_menu::ready() {
    for (Pimlet_body* preview_body : {&body, &body_2}) {
        preview_body->play_animation("Idle");
        preview_body->eye_blink_timer().stop();
        preview_body->eye_blink_timer().process_mode = Process_mode::DISABLED;
    }
    body.update_position("D", "R", true);
    body_2.update_position("D", "L", true);
}

void Game_creation_menu::load_skin(int player, const Array& skin_array) {
    Pimlet_body& shown = body_of(player);
    shown.skin->from_array(skin_array);
    shown.set_skin(shown.skin);
}

void Game_creation_menu::reload_skins(const Array& first, const Array& second) {
    load_skin(1, first);
    load_skin(2, second);
    skin_changed.emit();
}

void Game_creation_menu::remove_panel() {
    if (!panel) return;
    saved_options.set(Variant(mode_), Variant(panel->save_values()));
    Default_game_options& leaving = *panel;
    panel = nullptr;
    leaving.leave_menu();
    // Freed at once, having left the tree: the mode list and the screen's buttons call this, nothing of
    // the panel runs.
    std::unique_ptr<Node> gone = Utils::remove(leaving);
}

Default_game_options* Game_creation_menu::select_mode(const std::string& mode) {
    remove_panel();
    // A wider panel shown before must not leave the box wider.
    options_box.set_size({SIZE.x - OPTIONS_X, SIZE.y});
    std::unique_ptr<Node> built = load().instance(Config::mode_options_path(mode));
    auto* made = dynamic_cast<Default_game_options*>(built.get());
    if (!made) return nullptr;
    built.release();
    std::unique_ptr<Default_game_options> owned(made);
    const Variant saved = saved_options.get(Variant(mode));
    made->init(this, saved.is_dictionary() ? saved.as_dictionary() : Dictionary{});
    mode_ = mode;
    panel = made;
    options_box.add_child(std::move(owned));
    return panel;
}
