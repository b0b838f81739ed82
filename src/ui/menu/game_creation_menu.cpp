#include "ui/menu/game_creation_menu.h"

#include <memory>
#include <utility>

#include "app.h"
#include "engine/i18n/translation.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/node2d.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/list_controls.h"
#include "engine/ui/rich_text.h"
#include "games/default/default_game_options.h"
#include "games/game.h"
#include "network/client.h"
#include "network/network.h"
#include "network/server.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/titles.h"
#include "platform/platform.h"
#include "ui/dialog.h"
#include "ui/menu/lobby.h"
#include "ui/music.h"
#include "utils/input_info.h"
#include "utils/load.h"
#include "utils/utils.h"

namespace {

// Left page: the title, then one column per local player (or the player's column beside the lobby).
constexpr double PAGE_WIDTH = 780;
constexpr double COLUMNS_TOP = 90;
constexpr double COLUMN_WIDTH = 390;
constexpr double NAME_WIDTH = 340;
constexpr Vector2 SKIN_BUTTON{260, 330};
constexpr double FEET_MARGIN = 24;  // from the skin button's bottom
// Right page.
constexpr double MODE_LIST_WIDTH = 460;
constexpr double ICON_SIDE = 150;
constexpr double DESCRIPTION_TOP = 80;
constexpr double OPTIONS_TOP = 320;
constexpr double BUTTONS_TOP = 620;
constexpr Vector2 PAGE_BUTTON{300, 76};

Pimlet_body& add_preview_body(Node2D& preview, std::string name) {
    auto& body = preview.emplace_child<Pimlet_body>(std::move(name));
    body.set_skin(std::make_shared<Pimlet_skin>());
    return body;
}

Control& add_box(Control& parent, std::string name, Rect2 rect) {
    auto& box = parent.emplace_child<Control>(std::move(name));
    box.set_rect(rect);
    box.mouse_filter = Mouse_filter::IGNORE;
    return box;
}

Label& add_name_label(Control& column) {
    Label& label = Menu::add_text(column, "Name_label", tr("NAME"));
    label.autowrap = false;
    label.horizontal_alignment = Horizontal_alignment::CENTER;
    label.set_rect({{0, 0}, {COLUMN_WIDTH, 40}});
    return label;
}

LineEdit& add_name_field(Control& column) {
    auto& field = column.emplace_child<LineEdit>("Name");
    field.focus_mode = Focus_mode::ALL;
    field.set_rect({{(COLUMN_WIDTH - NAME_WIDTH) / 2, 48}, {NAME_WIDTH, 56}});
    return field;
}

Button& add_skin_button(Control& column) {
    auto& button = column.emplace_child<Button>("Skin");
    button.focus_mode = Focus_mode::ALL;
    return button;
}

Button& add_controls_button(Control& column) {
    Button& button = Menu::add_button(column, "Controls", Utils::to_upper(tr("CONTROLS")));
    button.custom_minimum_size = {};
    button.set_rect({{(COLUMN_WIDTH - NAME_WIDTH) / 2, 540}, {NAME_WIDTH, 70}});
    return button;
}

Node2D& add_preview(Button& skin_button, std::string name) {
    auto& preview = skin_button.emplace_child<Node2D>(std::move(name));
    return preview;
}

RichTextLabel& add_description(Control& page, std::string name, Rect2 rect) {
    auto& label = page.emplace_child<RichTextLabel>(std::move(name));
    label.set_rect(rect);
    label.mouse_filter = Mouse_filter::IGNORE;
    return label;
}

Button& add_page_button(Control& page, std::string name, std::string text, double x) {
    Button& button = Menu::add_button(page, std::move(name), std::move(text));
    button.custom_minimum_size = {};
    button.set_rect({{x, BUTTONS_TOP}, PAGE_BUTTON});
    return button;
}

Dictionary decoded_options(const Variant& stored) {
    if (stored.is_dictionary()) return stored.as_dictionary();
    if (!stored.is_byte_array()) return {};
    Result<Variant> decoded = decode_binary(stored.as_byte_array());
    if (!decoded || !decoded.value().is_dictionary()) return {};
    return decoded.value().as_dictionary();
}

}  // namespace

Game_creation_menu::Game_creation_menu()
    : Menu("Game_creation_menu"),
      title(add_heading(left_page, "Title", {})),
      column(add_box(left_page, "Player_1", {{0, COLUMNS_TOP}, {COLUMN_WIDTH, 620}})),
      column_2(add_box(left_page, "Player_2", {{COLUMN_WIDTH, COLUMNS_TOP}, {COLUMN_WIDTH, 620}})),
      name_label(add_name_label(column)),
      name_label_2(add_name_label(column_2)),
      name_field(add_name_field(column)),
      name_field_2(add_name_field(column_2)),
      skin_button(add_skin_button(column)),
      skin_button_2(add_skin_button(column_2)),
      controls_button(add_controls_button(column)),
      controls_button_2(add_controls_button(column_2)),
      preview(add_preview(skin_button, "Preview")),
      preview_2(add_preview(skin_button_2, "Preview_2")),
      body(add_preview_body(preview, "Body")),
      body_2(add_preview_body(preview_2, "Body_2")),
      lobby_place(add_box(left_page, "Lobby", {{0, 0}, {PAGE_WIDTH, 700}})),
      ip_label(add_text(left_page, "Ip", {})),
      mode_list(right_page.emplace_child<OptionButton>("Mode_list")),
      mode_label(add_text(right_page, "Mode_label", {})),
      mode_icon(right_page.emplace_child<Sprite2D>("Mode_icon")),
      description(
          add_description(right_page, "Description",
                          {{ICON_SIDE + 20, DESCRIPTION_TOP}, {OPTIONS_WIDTH - ICON_SIDE - 20, 160}})),
      description_2(add_description(right_page, "Description_2",
                                    {{0, DESCRIPTION_TOP + ICON_SIDE + 10}, {OPTIONS_WIDTH, 80}})),
      options_box(right_page.emplace_child<VBoxContainer>("Mode_options")),
      ok_button(add_page_button(right_page, "Ok", tr("OK"), OPTIONS_WIDTH - PAGE_BUTTON.x)),
      back_button(add_page_button(right_page, "Back", tr("BACK"), 0)),
      update_timer(Utils::add_timer(*this, UPDATE_PERIOD, false)) {
    title.set_rect({{0, 0}, {PAGE_WIDTH, 80}});
    lobby_place.visible = false;
    lobby_place.emplace_child<Lobby>();
    ip_label.autowrap = false;
    ip_label.set_rect({{0, 660}, {PAGE_WIDTH, 40}});
    ip_label.horizontal_alignment = Horizontal_alignment::CENTER;
    mode_list.focus_mode = Focus_mode::ALL;
    mode_list.set_rect({{0, 0}, {MODE_LIST_WIDTH, 64}});
    mode_label.autowrap = false;
    mode_label.set_rect({{0, 10}, {OPTIONS_WIDTH, 50}});
    mode_label.visible = false;
    mode_icon.centered = false;
    mode_icon.region_enabled = true;
    mode_icon.position = {0, DESCRIPTION_TOP};
    mode_icon.visible = false;
    options_box.position = {0, OPTIONS_TOP};
    options_box.size = {OPTIONS_WIDTH, BUTTONS_TOP - OPTIONS_TOP};
    options_box.custom_minimum_size.x = OPTIONS_WIDTH;
    for (Node2D* shown : {&preview, &preview_2})
        shown->scale = {PREVIEW_SCALE, PREVIEW_SCALE};

    for (std::string_view mode : Config::GAME_MODES) {
        if (!App::current().scenes().find(Config::mode_options_path(mode))) continue;
        modes_.emplace_back(mode);
    }

    mode_list.item_selected.connect(*this, [this](int entry) { select_entry(entry); });
    ok_button.pressed.connect(*this, [this] { _on_ok_pressed(); });
    back_button.pressed.connect(*this, [this] { _on_back_pressed(); });
    skin_button.pressed.connect(*this, [this] { _on_skin_pressed(1); });
    skin_button_2.pressed.connect(*this, [this] { _on_skin_pressed(2); });
    for (LineEdit* field : {&name_field, &name_field_2})
        field->text_changed.connect(*this, [field](const std::string& typed) {
            std::string fitted = fit_name(typed);
            if (fitted != typed) field->set_text(std::move(fitted));
        });
    update_timer.timeout.connect(*this, [this] { send_peer(); });
    init(Players::SOLO);
}

Game_creation_menu::~Game_creation_menu() = default;

void Game_creation_menu::ready() {
    network().server_disconnected.connect(*this, [this] { _on_server_disconnected(); });
    load().load_background(PLAY_GAME_MENU);
    menu_set_up();
    network().peers_changed.connect(*this, [this] { _on_peers_changed(); });
    client().all_players_ready.connect(*this, [this] { _on_all_players_ready(); });
    for (Pimlet_body* preview_body : {&body, &body_2}) {
        preview_body->play_animation("Idle");
        preview_body->eye_blink_timer().stop();
        preview_body->eye_blink_timer().process_mode = Process_mode::DISABLED;
    }
    set_up_players();
    for (const std::string& mode : modes_) {
        const Dictionary stored = decoded_options(config().file.get_value("Mode", mode));
        if (!stored.empty()) saved_options.set(Variant(mode), Variant(stored));
    }
    body.update_position("D", "R", true);
    body_2.update_position("D", "L", true);
    for (const std::string& mode : modes_)
        mode_list.add_item(tr(Utils::to_upper(mode)));
    init_drawing_l("customization");
    init_drawing_r("customization");
    mode_list.grab_focus();
    update_timer.start();
}

void Game_creation_menu::set_up_players() {
    ConfigFile& file = config().file;
    const Platform* platform = config().platform;
    auto default_name = [platform](bool second) {
        return platform ? platform->default_name(second) : std::string();
    };
    name_field.set_text(
        fit_name(file.get_value("Players", "first_name", Variant(default_name(false))).as_text()));
    name_field_2.set_text(
        fit_name(file.get_value("Players", "second_name", Variant(default_name(true))).as_text()));
}

void Game_creation_menu::init(Players chosen) {
    players = chosen;
    const bool duo = players == Players::DUO;
    const bool online = players == Players::NETWORK;
    column_2.visible = duo;
    controls_button.visible = duo;
    lobby_place.visible = online;
    if (online) _on_peers_changed();
    const double scale = players == Players::SOLO ? PREVIEW_SCALE * SOLO_ENLARGEMENT : PREVIEW_SCALE;
    const Vector2 button_size = players == Players::SOLO ? SKIN_BUTTON * SOLO_ENLARGEMENT : SKIN_BUTTON;
    for (Button* button : {&skin_button, &skin_button_2}) {
        button->set_rect({{(COLUMN_WIDTH - button_size.x) / 2, 116}, button_size});
    }
    for (Node2D* shown : {&preview, &preview_2}) {
        shown->scale = {scale, scale};
        shown->position = {button_size.x / 2, button_size.y - FEET_MARGIN};
    }
    // Solo: the one column in the middle of the page; online: beside the lobby.
    const double first_x = duo ? 0 : online ? PAGE_WIDTH - COLUMN_WIDTH : (PAGE_WIDTH - COLUMN_WIDTH) / 2;
    column.position = {first_x, COLUMNS_TOP};
    title.set_rect(duo || online ? Rect2{{first_x, 0}, {COLUMN_WIDTH, 80}} : Rect2{{0, 0}, {PAGE_WIDTH, 80}});
    if (duo) {
        for (int player : {1, 2}) {
            Dictionary number;
            number.set(Variant("number"), Variant(player));
            (player == 2 ? name_label_2 : name_label).text = fill_placeholders(tr("QUIMPA"), number);
        }
    } else {
        name_label.text = tr("NAME");
    }
    title.text = tr(Config::players_name(players));
}

Pimlet_body& Game_creation_menu::body_of(int player) const {
    return player == 2 ? body_2 : body;
}

int Game_creation_menu::mode_index() const {
    return mode_.empty() ? -1 : Config::game_mode_index(mode_);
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

void Game_creation_menu::store_mode_values() {
    if (!panel || mode_.empty()) return;
    const Dictionary values = panel->save_values();
    saved_options.set(Variant(mode_), Variant(values));
    config().file.set_value("Mode", mode_, Variant(encode_binary(Variant(values))));
}

void Game_creation_menu::remove_panel() {
    if (!panel) return;
    store_mode_values();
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
    options_box.set_size({OPTIONS_WIDTH, BUTTONS_TOP - OPTIONS_TOP});
    std::unique_ptr<Node> built = load().instance(Config::mode_options_path(mode));
    auto* made = dynamic_cast<Default_game_options*>(built.get());
    if (!made) return nullptr;
    built.release();
    std::unique_ptr<Default_game_options> owned(made);
    made->init(this, decoded_options(saved_options.get(Variant(mode))));
    mode_ = mode;
    last_index_ = Config::game_mode_index(mode);
    panel = made;
    options_box.add_child(std::move(owned));
    return panel;
}

void Game_creation_menu::select_entry(int entry) {
    if (entry < 0 || entry >= static_cast<int>(modes_.size())) return;
    (void)select_mode(modes_[size_t(entry)]);
}

void Game_creation_menu::store_names_and_options() {
    ConfigFile& file = config().file;
    file.set_value("Players", "first_name", Variant(player_name(1)));
    file.set_value("Players", "second_name", Variant(player_name(2)));
    store_mode_values();
    (void)config().write_config_file();
}

std::string Game_creation_menu::player_name(int player) const {
    return fit_name((player == 2 ? name_field_2 : name_field).get_text());
}

Array Game_creation_menu::player_skin(int player) const {
    return body_of(player).skin->to_array();
}

void Game_creation_menu::send_peer() {
    if (network().status() != Network::Status::CONNECTED || !network().transport()) return;
    (void)server().update_peer(player_name(1), player_skin(1), std::max(0, mode_index()));
}

void Game_creation_menu::_on_ok_pressed() {
    if (leaving_) return;
    music().click();
    store_names_and_options();
    if (!panel) return;
    if (players == Players::DUO) {
        const std::array<std::pair<int, Dictionary>, 2> locals = {std::pair{1, panel->values()},
                                                                  std::pair{2, panel->values_player2()}};
        for (const auto& [player, values] : locals) {
            if (std::shared_ptr<Peer> peer = network().find_peer(player)) {
                peer->pimlet_name = player_name(player);
                peer->skin.from_array(player_skin(player));
                peer->game_options = values;
            }
        }
        leaving_ = true;
        if (Node* next = load().switch_scene(*this, Config::mode_scene_path(mode_))) {
            if (auto* game = dynamic_cast<Game*>(next)) game->init(true);
        } else {
            leaving_ = false;
        }
        return;
    }
    ready_online();
}

void Game_creation_menu::ready_online() {
    send_peer();
    Dictionary achievements;
    for (const Variant& name : titles().save.achievements)
        achievements.set(name, Variant());
    (void)server().update_peer_status(Peer::Status::READY, Variant(achievements), panel->values());
    ready_sent_ = true;
    // A solo game has started inside the call.
    if (leaving_ || waiting_dialog) return;
    start_task(wait_for_others());
}

Task<> Game_creation_menu::wait_for_others() {
    const std::weak_ptr<const void> alive = life();
    Dialog& dialog = Dialog::create(*this);
    waiting_dialog = &dialog;
    dialog.add_message(tr("WAITING_PLAYERS"));
    dialog.remove_ok();
    const bool ok = co_await dialog.ok();
    if (alive.expired()) co_return;
    if (waiting_dialog == &dialog) waiting_dialog = nullptr;
    // Closed by the start or by a reset of this peer: nothing to report.
    if (ok || leaving_ || !ready_sent_) co_return;
    ready_sent_ = false;
    (void)server().update_peer_status(Peer::Status::NOT_READY);
}

void Game_creation_menu::close_waiting_dialog() {
    if (!waiting_dialog) return;
    Dialog* closing = waiting_dialog;
    waiting_dialog = nullptr;
    closing->close();
}

void Game_creation_menu::_on_back_pressed() {
    if (leaving_) return;
    music().click();
    leaving_ = true;
    network().close_connection();
    store_names_and_options();
    (void)load().switch_scene(*this, PLAY_GAME_MENU);
}

void Game_creation_menu::_on_skin_pressed(int player) {
    Pimlet_skin look;
    look.random_init();
    load_skin(player, look.to_array());
    skin_changed.emit();
}

void Game_creation_menu::_on_peers_changed() {
    Lobby& lobby = *lobby_place.get_node_as<Lobby>("Lobby");
    lobby.refresh(network().peers(), network().its_id());
    back_button.text = Lobby::back_text(lobby.crowded());
}

void Game_creation_menu::_on_all_players_ready() {
    if (leaving_) return;
    leaving_ = true;
    start_task(start_game());
}

Task<> Game_creation_menu::start_game() {
    const std::weak_ptr<const void> alive = life();
    network().set_status(Network::Status::ABOUT_TO_PLAY);
    close_waiting_dialog();
    if (network().peers().size() > 1) {
        Dialog& dialog = Dialog::create(*this);
        dialog.add_message(tr("GAME_ABOUT_TO_START"));
        dialog.remove_ok();
        dialog.remove_cancel();
        dialog.center();
        co_await Utils::pause(*this, ABOUT_TO_START_SECONDS);
        if (alive.expired()) co_return;
    }
    if (Node* next = load().switch_scene(*this, Config::mode_scene_path(mode_))) {
        if (auto* game = dynamic_cast<Game*>(next)) game->init(false);
    }
}

void Game_creation_menu::_on_server_disconnected() {
    if (leaving_) return;
    leaving_ = true;
    start_task(on_host_lost());
}

Task<> Game_creation_menu::on_host_lost() {
    const std::weak_ptr<const void> alive = life();
    network().close_connection();
    close_waiting_dialog();
    input_info().set_mouse_mode(Input_info::Mouse_mode::SHOWN);
    co_await Dialog::create_message(*this, tr("CONNECTION_LOST"));
    if (alive.expired()) co_return;
    (void)load().switch_scene(*this, PLAY_GAME_MENU);
}

std::string Game_creation_menu::fit_name(std::string name) {
    if (name.size() <= NAME_MAX_BYTES) return name;
    size_t end = NAME_MAX_BYTES;
    // Back over continuation bytes to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    name.resize(end);
    return name;
}

size_t Game_creation_menu::markup_offset(std::string_view markup, size_t visible) {
    size_t seen = 0;
    size_t at = 0;
    while (at < markup.size()) {
        if (markup[at] == '[') {
            const size_t close = markup.find(']', at);
            if (close != std::string_view::npos) {
                const std::string_view tag = markup.substr(at + 1, close - at - 1);
                const bool bracket = tag == "lb" || tag == "rb";
                if (bracket && seen++ == visible) return at;
                at = close + 1;
                continue;
            }
        }
        if ((static_cast<unsigned char>(markup[at]) & 0xC0) != 0x80 && seen++ == visible) return at;
        ++at;
    }
    return markup.size();
}

void register_game_creation_menu(Scene_registry& scenes) {
    scenes.add(Game_creation_menu::SCENE, {},
               [](const Loaded_files&) { return std::make_unique<Game_creation_menu>(); });
}
