/*
 * Lets the player choose how to play: alone, on a split screen, or over a network by address or
 * through the store. Local games set up a dummy server and open the creation screen at once.
 * Network games run as coroutines that check the input, start the connection, wait for it and only
 * then open that screen. The menu may be destroyed during any wait, so each coroutine takes a weak
 * pointer from life() and tests it before touching the menu again. The routes end in
 * open_game_creation, which closes the connection if the screen cannot open.
 */
#include "ui/menu/play_game_menu.h"

#include <memory>
#include <numbers>
#include <utility>

#include "app.h"
#include "engine/i18n/translation.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/theme.h"
#include "network/network.h"
#include "platform/platform.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "ui/dialog.h"
#include "ui/menu/game_creation_menu.h"
#include "ui/menu/main_menu.h"
#include "ui/music.h"
#include "utils/load.h"

namespace {

constexpr double TILES_Y = 95;
constexpr double TILE_GAP = 30;
constexpr double TILE_MARGIN = 18;
constexpr double TILE_TITLE_HEIGHT = 70;
constexpr double TILE_FONT_SIZE = 32;
constexpr double ICON_SIZE = 100;
constexpr Vector2 SHADOW_OFFSET{8, 10};
constexpr double FIELD_HEIGHT = 52;
constexpr double ACTION_HEIGHT = 76;
constexpr size_t ADDRESS_LENGTH = 15;  // "255.255.255.255"
// Enough for the highest port number, 65535.
constexpr size_t PORT_LENGTH = 5;
constexpr double BOTTOM_ROW_Y = 604;

// Centres a pair of tiles and the gap between them on the page; column is 0 or 1. For example,
// tiles 300 wide on a page of 700 take 630, so they start at 35 and 365.
double tile_x(const Control& page, int column) {
    const double both = 2 * Play_game_menu::TILE_SIZE.x + TILE_GAP;
    return (page.size.x - both) / 2 + column * (Play_game_menu::TILE_SIZE.x + TILE_GAP);
}

Panel& add_card_edge(Control& tile, const char* name, Style_box_flat look) {
    auto& edge = tile.emplace_child<Panel>(name);
    edge.set_rect({{}, tile.size});
    edge.mouse_filter = Mouse_filter::IGNORE;
    edge.add_theme_stylebox_override("panel", look);
    return edge;
}

// A card lying on the page, a little askew: its title on top, its picture, and a column below for its
// fields and, at the bottom, its button.
Game_item& add_tile(Control& page, std::string name, std::string title_key, int column, art::Rect icon,
                    double tilt_degrees) {
    auto& tile = page.emplace_child<Game_item>(std::move(name), std::move(title_key));
    const Vector2 size = Play_game_menu::TILE_SIZE;
    tile.set_rect({{tile_x(page, column), TILES_Y}, size});
    tile.rotation = tilt_degrees * std::numbers::pi / 180;
    tile.mouse_filter = Mouse_filter::IGNORE;

    Style_box_flat shadow;
    shadow.bg_color = {0, 0, 0, 0.22};
    shadow.corner_radius = 6;
    Panel& under = add_card_edge(tile, "Shadow", shadow);
    // Moves the panel without changing its size, so the shadow shows past the right and bottom
    // edges of the card.
    under.position = SHADOW_OFFSET;
    // Children are drawn in order, so the shadow goes first to lie under the rest.
    tile.move_child(under, 0);
    Style_box_flat frame;
    frame.draw_center = false;
    frame.border_color = Menu::INK;
    frame.border_width = 4;
    frame.corner_radius = 6;
    add_card_edge(tile, "Frame", frame);

    // The preset is cleared so that the rectangle set next is the one that counts.
    tile.label.layout_preset = Layout_preset::NONE;
    tile.label.set_rect({{0, 4}, {size.x, TILE_TITLE_HEIGHT}});
    tile.label.vertical_center = true;
    tile.label.mouse_filter = Mouse_filter::IGNORE;
    tile.label.add_theme_font_size_override("font_size", TILE_FONT_SIZE);
    auto& content = *tile.get_node_as<Control>("Content");
    // Moved to the end so that the picture and the fields are drawn over the shadow and frame just
    // added.
    tile.move_child(content, static_cast<int>(tile.children().size()) - 1);

    auto& picture = content.emplace_child<Sprite2D>("Icon");
    picture.texture = std::string(art::play_icons::picture.path);
    picture.region_enabled = true;
    picture.region_rect = art_rects::rect_of(icon);
    picture.centered = true;
    // Scales one cell of the icon sheet to 100 units, whatever the size of the cell.
    picture.scale = Vector2{1, 1} * (ICON_SIZE / art::play_icons::cell);
    picture.position = {size.x / 2, TILE_TITLE_HEIGHT + ICON_SIZE / 2};

    auto& body = content.emplace_child<VBoxContainer>("Body");
    // 70 + 100 + 8 = 178, just below the title and the icon. The height set next leaves the same
    // margin at the bottom as at the sides.
    const double body_y = TILE_TITLE_HEIGHT + ICON_SIZE + 8;
    body.set_rect({{TILE_MARGIN, body_y}, {size.x - 2 * TILE_MARGIN, size.y - body_y - TILE_MARGIN}});
    body.separation = 6;
    body.mouse_filter = Mouse_filter::IGNORE;
    return tile;
}

// Works only on tiles made by add_tile, which creates the "Body" node; the result is not checked
// for null.
VBoxContainer& body_of(Game_item& tile) {
    return *tile.get_node_as<VBoxContainer>("Content/Body");
}

// Returns the tile so that the call can wrap add_tile inside a member initialiser.
Game_item& with_hint(Game_item& tile, const std::string& key) {
    Label& hint = Menu::add_text(body_of(tile), "Hint", tr(key));
    hint.horizontal_alignment = Horizontal_alignment::CENTER;
    return tile;
}

// A caption in the tile's column, and a row under it for the field.
HBoxContainer& labelled(Game_item& tile, const std::string& name, const std::string& caption_key) {
    VBoxContainer& body = body_of(tile);
    Label& caption = body.emplace_child<Label>(name + "_caption", tr(caption_key));
    caption.mouse_filter = Mouse_filter::IGNORE;
    auto& row = body.emplace_child<HBoxContainer>(name + "_row");
    row.separation = 8;
    row.mouse_filter = Mouse_filter::IGNORE;
    return row;
}

LineEdit& add_field(HBoxContainer& row, std::string name, size_t length) {
    auto& field = row.emplace_child<LineEdit>(std::move(name));
    field.max_length = length;
    field.focus_mode = Focus_mode::ALL;
    field.custom_minimum_size = {0, FIELD_HEIGHT};
    field.size_flags_horizontal = SIZE_EXPAND_FILL;
    return field;
}

// Beside the field, for phones, where erasing a whole address key by key is tedious.
Button& add_clear_button(LineEdit& field) {
    // The cast is unchecked: the field must come from add_field, which puts it straight into an
    // HBoxContainer.
    auto& row = *static_cast<HBoxContainer*>(field.parent());
    auto& clear = row.emplace_child<Button>("Clear", "×");
    // Cannot take the focus, so moving between fields with the keyboard skips it.
    clear.focus_mode = Focus_mode::NONE;
    clear.custom_minimum_size = {FIELD_HEIGHT, FIELD_HEIGHT};
    clear.add_theme_font_size_override("font_size", 28);
    clear.visible = false;
    return clear;
}

// The tile's button, pushed to its bottom.
Button& add_action(Game_item& tile, std::string name, const std::string& text_key) {
    VBoxContainer& body = body_of(tile);
    auto& spacer = body.emplace_child<Control>("Spacer");
    spacer.size_flags_vertical = SIZE_EXPAND_FILL;
    spacer.mouse_filter = Mouse_filter::IGNORE;
    Button& button = Menu::add_button(body, std::move(name), tr(text_key));
    button.custom_minimum_size = {Play_game_menu::TILE_SIZE.x - 2 * TILE_MARGIN, ACTION_HEIGHT};
    return button;
}

Label& add_page_heading(Control& page, const std::string& key) {
    Label& heading = Menu::add_heading(page, "Title", tr(key));
    heading.set_rect({{0, 0}, {page.size.x, 90}});
    return heading;
}

HBoxContainer& add_bottom_row(Control& page, std::string name) {
    auto& row = page.emplace_child<HBoxContainer>(std::move(name));
    row.separation = TILE_GAP;
    row.mouse_filter = Mouse_filter::IGNORE;
    row.set_rect({{0, BOTTOM_ROW_Y}, {page.size.x, ACTION_HEIGHT}});
    return row;
}

Button& add_row_button(HBoxContainer& row, std::string name, const std::string& text_key) {
    Button& button = Menu::add_button(row, std::move(name), tr(text_key));
    button.custom_minimum_size = {Play_game_menu::TILE_SIZE.x, ACTION_HEIGHT};
    // Each button is centred in its share of the row instead of being stretched across it.
    button.size_flags_horizontal = SIZE_EXPAND | SIZE_SHRINK_CENTER;
    return button;
}

std::string with_reason(const char* key, const std::string& reason) {
    return App::current().translations().tr(key, Dictionary{{"reason", reason}});
}

// A setting of the file that a player could have edited: the fallback unless it has the expected kind.
std::string stored_text(std::string_view key, const std::string& fallback) {
    const Variant value = config().file.get_value(Play_game_menu::SERVER_SECTION, key);
    if (value.is_text()) return value.as_text();
    return fallback;
}

std::string stored_port(std::string_view key) {
    // A missing or non-integer setting gives the default port. The range is not checked here:
    // parse_port does that when the player hosts or joins.
    const Variant value = config().file.get_value(Play_game_menu::SERVER_SECTION, key);
    return std::to_string(value.is_int() ? value.as_int() : Play_game_menu::DEFAULT_PORT);
}

}  // namespace

// Members are initialised in the order the class declares them, and these depend on it: tiles come
// before their fields, and fields before the action button, whose spacer has to follow them in the
// column. In the join tile this gives address, port, spacer, button. Likewise host_store creates
// the "Store" row that join_store then looks up by name.
Play_game_menu::Play_game_menu()
    : Menu("Play_game_menu"),
      solo_tile(
          with_hint(add_tile(left_page, "Solo_tile", "SOLO", 0, art::play_icons::solo, -1.5), "SOLO_HINT")),
      splitscreen_tile(with_hint(add_tile(left_page, "Splitscreen_tile", "DUO", 1, art::play_icons::duo, 1.0),
                                 "DUO_HINT")),
      host_tile(add_tile(right_page, "Host_tile", "HOST_IP", 0, art::play_icons::host, 1.2)),
      join_tile(add_tile(right_page, "Join_tile", "JOIN_IP", 1, art::play_icons::join, -0.8)),
      host_port(add_field(labelled(host_tile, "Port", "PORT"), "Port", PORT_LENGTH)),
      join_address(add_field(labelled(join_tile, "Address", "ADDRESS"), "Address", ADDRESS_LENGTH)),
      clear_address(add_clear_button(join_address)),
      join_port(add_field(labelled(join_tile, "Port", "PORT"), "Port", PORT_LENGTH)),
      solo(add_action(solo_tile, "Solo", "PLAY_GAME")),
      splitscreen(add_action(splitscreen_tile, "Splitscreen", "PLAY_GAME")),
      host_ip(add_action(host_tile, "Host_ip", "HOST")),
      join_ip(add_action(join_tile, "Join_ip", "JOIN")),
      host_store(add_row_button(add_bottom_row(left_page, "Store"), "Host_store", "HOST_STORE")),
      join_store(add_row_button(*left_page.get_node_as<HBoxContainer>("Store"), "Join_store", "JOIN_STORE")),
      back(add_row_button(add_bottom_row(right_page, "Leave"), "Back", "BACK")) {
    add_page_heading(left_page, "PLAY_GAME");
    add_page_heading(right_page, "NETWORK");
    // Hidden until ready finds out whether the store is there.
    host_store.visible = join_store.visible = false;

    solo.pressed.connect(*this, [this] { _on_solo_pressed(); });
    splitscreen.pressed.connect(*this, [this] { _on_splitscreen_pressed(); });
    host_ip.pressed.connect(*this, [this] { _on_host_ip_pressed(); });
    join_ip.pressed.connect(*this, [this] { _on_join_ip_pressed(); });
    host_store.pressed.connect(*this, [this] { _on_host_store_pressed(); });
    join_store.pressed.connect(*this, [this] { _on_join_store_pressed(); });
    back.pressed.connect(*this, [this] { _on_back_pressed(); });
    clear_address.pressed.connect(*this, [this] { join_address.set_text({}); });
}

void Play_game_menu::ready() {
    menu_set_up();
    init_drawing_l("play_game");
    init_drawing_r("play_game");
    load().load_background(Game_creation_menu::SCENE);
    load().load_background(Main_menu::SCENE);
    fill_fields();
    // The platform pointer may be null, so it is tested before its id is read.
    const bool store = config().platform && config().platform->id() == "steam";
    host_store.visible = join_store.visible = store;
    if (config().mobile) {
        splitscreen_tile.visible = false;
        clear_address.visible = true;
    }
    // Solo is a safe first focus because its tile stays visible on every device, unlike the split
    // screen one.
    solo.grab_focus();
}

void Play_game_menu::fill_fields() {
    host_port.set_text(stored_port("latest_hosted_port"));
    join_port.set_text(stored_port("latest_joined_port"));
    join_address.set_text(stored_text("latest_joined_address", DEFAULT_ADDRESS));
}

// ---- Checking what was typed ----

bool Play_game_menu::is_valid_address(std::string_view text) {
    int parts = 0;
    bool any = false, broadcast = true;
    size_t at = 0;
    while (true) {
        size_t digits = 0;
        int value = 0;
        // Stopping at four digits is enough to tell that a number is too long, and keeps value at
        // 9999 or less however many digits were typed.
        while (at + digits < text.size() && digits < 4 && text[at + digits] >= '0' &&
               text[at + digits] <= '9') {
            value = value * 10 + (text[at + digits] - '0');
            ++digits;
        }
        // One to three digits, no leading zero that some would read as octal.
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text[at] == '0')) return false;
        any = any || value != 0;
        broadcast = broadcast && value == 255;
        ++parts;
        at += digits;
        if (at == text.size()) break;
        // A dot after the fourth number is refused here, so "1.2.3.4.5" never reaches a fifth
        // turn.
        if (text[at] != '.' || parts == 4) return false;
        ++at;
    }
    return parts == 4 && any && !broadcast;
}

std::optional<int> Play_game_menu::parse_port(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long run of digits is refused as soon as it passes the
        // maximum. The minimum can only be judged on the complete number: the first digit of a
        // valid port is often below it.
        if (value > Platform::MAX_PORT) return std::nullopt;
    }
    if (value < Platform::MIN_PORT) return std::nullopt;
    return value;
}

// ---- Buttons ----

void Play_game_menu::_on_solo_pressed() {
    music().click();
    // The dummy server is set up before the creation screen opens, the same order as in the
    // network games, where the connection comes first.
    network().init_dummy_server();
    open_game_creation(Config::Players::SOLO);
}

void Play_game_menu::_on_splitscreen_pressed() {
    music().click();
    network().init_dummy_server(true);
    open_game_creation(Config::Players::DUO);
}

void Play_game_menu::_on_host_ip_pressed() {
    music().click();
    start_task(host_over_ip());
}

void Play_game_menu::_on_join_ip_pressed() {
    music().click();
    start_task(join_over_ip());
}

void Play_game_menu::_on_host_store_pressed() {
    music().click();
    start_task(host_in_store());
}

void Play_game_menu::_on_join_store_pressed() {
    start_task(join_in_store());
}

void Play_game_menu::_on_back_pressed() {
    music().click();
    (void)load().switch_scene(*this, Main_menu::SCENE);
}

// ---- Hosting and joining ----

Task<> Play_game_menu::host_over_ip() {
    // Input is checked before the network is touched, so a bad port changes no setting.
    const std::optional<int> port = parse_port(host_port.get_text());
    if (!port) {
        co_await tell_failure("CANT_HOST", Error::ERR_INVALID_PARAMETER);
        co_return;
    }
    config().use_default_network = true;
    const Error error = network().init_server(Dictionary{{"port", *port}});
    if (error != Error::OK) {
        co_await tell_failure("CANT_HOST", error);
        co_return;
    }
    // Saved once the server has started, so a port that could not be opened does not replace the
    // last good one.
    config().file.set_value(SERVER_SECTION, "latest_hosted_port", *port);
    (void)config().write_config_file();
    // The player may leave this menu during the wait. The coroutine then resumes without its menu
    // and must stop before using any member.
    const std::weak_ptr<const void> alive = life();
    co_await network().status_is(Network::Status::CONNECTED);
    if (alive.expired()) co_return;
    open_game_creation(Config::Players::NETWORK);
}

Task<> Play_game_menu::join_over_ip() {
    // A copy, so that the address saved after the wait is the one that was used to connect, even
    // if the field has changed or gone.
    const std::string address = join_address.get_text();
    const std::optional<int> port = parse_port(join_port.get_text());
    if (!port || !is_valid_address(address)) {
        co_await tell_failure("CANT_JOIN", Error::ERR_INVALID_PARAMETER);
        co_return;
    }
    config().use_default_network = true;
    const Error error = network().init_client(Dictionary{{"address", address}, {"port", *port}});
    if (error != Error::OK) {
        co_await tell_failure("CANT_JOIN", error);
        co_return;
    }
    const std::weak_ptr<const void> alive = life();
    const bool granted = co_await wait_for_grant();
    if (alive.expired() || !granted) co_return;
    // Saved only when the host has let the player in, so a failed or cancelled attempt leaves the
    // previous address and port in place.
    config().file.set_value(SERVER_SECTION, "latest_joined_address", address);
    config().file.set_value(SERVER_SECTION, "latest_joined_port", *port);
    (void)config().write_config_file();
    open_game_creation(Config::Players::NETWORK);
}

Task<> Play_game_menu::host_in_store() {
    config().use_default_network = false;
    // Taken before the first wait and tested after each of the two, since the menu can go during
    // either.
    const std::weak_ptr<const void> alive = life();
    // The store tells the player itself when it could not make its lobby.
    const bool made = co_await config().platform->host(*this);
    if (alive.expired() || !made) co_return;
    const Error error = network().init_server(Dictionary{});
    if (error != Error::OK) {
        co_await tell_failure("CANT_HOST", error);
        co_return;
    }
    co_await network().status_is(Network::Status::CONNECTED);
    if (alive.expired()) co_return;
    open_game_creation(Config::Players::NETWORK);
}

Task<> Play_game_menu::join_in_store() {
    config().use_default_network = false;
    const std::weak_ptr<const void> alive = life();
    const Dictionary chosen = co_await config().platform->join_dialog(*this);
    if (alive.expired()) co_return;
    // Closing the dialog without a choice is no failure, so anything but a true "ok" ends the
    // attempt without a message. Otherwise the whole dictionary goes on to init_client as the
    // connection's settings.
    const Variant ok = chosen.get("ok");
    if (!ok.is_bool() || !ok.as_bool()) co_return;
    const Error error = network().init_client(chosen);
    if (error != Error::OK) {
        co_await tell_failure("CANT_JOIN", error);
        co_return;
    }
    const bool granted = co_await wait_for_grant();
    if (alive.expired() || !granted) co_return;
    open_game_creation(Config::Players::NETWORK);
}

// Shows a dialog that can only be cancelled while the connection is pending, and returns true only
// if it was granted. A refusal is reported here, so callers simply stop on false. False also
// covers a menu that has gone, which is why callers test their own weak pointer before using
// members.
Task<bool> Play_game_menu::wait_for_grant() {
    const std::weak_ptr<const void> alive = life();
    cancelled_ = false;
    Dialog& dialog = Dialog::create(*this);
    connecting = &dialog;
    dialog.remove_ok();
    dialog.add_message(tr("CONNECTING"));
    // Cancel and "esc" alike: the player gave up, which is no failure to report.
    dialog.done.connect(*this, [this] {
        // The dialog may also finish because the code below closes it; only a cancel by the player
        // should drop the connection.
        if (!connecting || !connecting->was_canceled()) return;
        // Set before the connection is closed, so the flag is already right if closing it resumes
        // the waiting coroutine.
        cancelled_ = true;
        network().close_connection();
    });
    dialog.center();
    dialog.cancel_button.grab_focus();
    const bool granted = co_await network().connection_granted();
    // This test comes before connecting is read, because that pointer is a member and goes with
    // the menu.
    if (alive.expired()) co_return false;
    if (connecting) connecting->close();
    // Cleared so that no later code follows a pointer to a closed dialog.
    connecting = nullptr;
    if (granted) co_return true;
    if (cancelled_) co_return false;
    co_await Dialog::create_message(*this, with_reason("CONNECTION_FAIL", network().error));
    co_return false;
}

Task<> Play_game_menu::tell_failure(const char* key, Error error) {
    co_await Dialog::create_message(*this, with_reason(key, error_text(error)));
}

void Play_game_menu::open_game_creation(Config::Players players) {
    // The switch returns the new screen, or null on failure. The mode is handed over after the
    // switch because the screen is built by its factory without arguments.
    Node* next = load().switch_scene(*this, Game_creation_menu::SCENE);
    if (!next) {
        // Nowhere to go: the connection would only hold a place on the host.
        network().close_connection();
        return;
    }
    if (auto* creation = dynamic_cast<Game_creation_menu*>(next)) creation->init(players);
}

void register_play_game_menu(Scene_registry& scenes) {
    // Asks for no files; the menu builds its nodes in its constructor.
    scenes.add(Play_game_menu::SCENE, {},
               [](const Loaded_files&) { return std::make_unique<Play_game_menu>(); });
}
