/*
 * Lets local or online players choose names, looks and a game mode, then starts the game. ready
 * fills the lists from the config file, init sets the kind of game and picks a mode, and
 * select_mode swaps in that mode's options panel. In a duo OK fills both peers and opens the game
 * directly; otherwise it reports READY to the server and waits for all_players_ready. A timer
 * keeps sending the player's data, and peers_changed brings back the lobby, the host's mode and
 * this peer's status. Once leaving_ is set, most handlers do nothing, so the screen is left once.
 */
#include "ui/menu/game_creation_menu.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <memory>
#include <tuple>
#include <utility>

#include "app.h"
#include "engine/i18n/translation.h"
#include "engine/input/input.h"
#include "engine/net/transport.h"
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
#include "engine/ui/theme.h"
#include "games/default/default_game_options.h"
#include "games/game.h"
#include "network/client.h"
#include "network/network.h"
#include "network/server.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/titles.h"
#include "platform/platform.h"
#include "tools/art/layouts.h"
#include "ui/dialog.h"
#include "ui/menu/lobby.h"
#include "ui/menu/play_game_menu.h"
#include "ui/music.h"
#include "utils/input_actions.h"
#include "utils/input_info.h"
#include "utils/load.h"
#include "utils/utils.h"

namespace {

constexpr const char* SKINS = "Pimlet_skins";

// Left page: the title, then one column per local player (online, the player's column beside the
// lobby), and the screen's buttons at the bottom.
constexpr double PAGE_WIDTH = 780;
constexpr double PAGE_HEIGHT = 700;
constexpr double COLUMNS_TOP = 80;
constexpr double COLUMN_WIDTH = 390;
constexpr double NAME_WIDTH = 340;
constexpr double SKIN_TOP = 104;
constexpr Vector2 SKIN_BUTTON{240, 310};
constexpr double CONTROLS_TOP = 430;
constexpr double FEET_MARGIN = 20;  // from the skin button's bottom
constexpr double BUTTONS_TOP = 610;
constexpr Vector2 PAGE_BUTTON{300, 76};
// Right page: the mode list, the icon with the description beside it, then the mode's panel, which
// takes what is left of the page.
constexpr double MODE_LIST_WIDTH = 460;
constexpr double ICON_SCALE = 0.6;
// 150 * 0.6 = 90, the width the description beside the icon has to leave free.
constexpr double ICON_SIDE = 150 * ICON_SCALE;
constexpr double DESCRIPTION_TOP = 70;
constexpr int DESCRIPTION_FONT_SIZE = 22;
constexpr double DESCRIPTION_HEIGHT = 112;  // four lines
// 70 + 112 + 6 = 188 from the top of the page. show_description moves the panel further down when
// the text needs its second label.
constexpr double OPTIONS_TOP = DESCRIPTION_TOP + DESCRIPTION_HEIGHT + 6;
constexpr double DESCRIPTION_2_HEIGHT = 60;

// Each body gets a skin object of its own, because load_skin writes into it; a shared one would
// give both players the same look.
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
    // add_text switches wrapping on for paragraphs; a name label is a single line.
    label.autowrap = false;
    label.horizontal_alignment = Horizontal_alignment::CENTER;
    label.set_rect({{0, 0}, {COLUMN_WIDTH, 36}});
    return label;
}

LineEdit& add_name_field(Control& column) {
    auto& field = column.emplace_child<LineEdit>("Name");
    field.focus_mode = Focus_mode::ALL;
    field.set_rect({{(COLUMN_WIDTH - NAME_WIDTH) / 2, 40}, {NAME_WIDTH, 52}});
    return field;
}

Button& add_skin_button(Control& column) {
    auto& button = column.emplace_child<Button>("Skin");
    button.focus_mode = Focus_mode::ALL;
    return button;
}

Button& add_controls_button(Control& column) {
    Button& button = Menu::add_button(column, "Controls", Utils::to_upper(tr("CONTROLS")));
    // Drops the 440 by 86 minimum set by add_button, which would keep the button larger than the
    // rectangle given next.
    button.custom_minimum_size = {};
    button.set_rect({{(COLUMN_WIDTH - NAME_WIDTH) / 2, CONTROLS_TOP}, {NAME_WIDTH, 64}});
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
    label.add_theme_font_size_override("font_size", DESCRIPTION_FONT_SIZE);
    return label;
}

Button& add_page_button(Control& page, std::string name, std::string text, double x) {
    Button& button = Menu::add_button(page, std::move(name), std::move(text));
    // As for the controls button: the minimum size must go before the smaller rectangle can hold.
    button.custom_minimum_size = {};
    button.set_rect({{x, BUTTONS_TOP}, PAGE_BUTTON});
    return button;
}

// Every IPv4 address of this machine's interfaces.
std::vector<std::string> local_ipv4_addresses() {
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    // On failure there is no list to free, and the caller gets an empty result, which leads to an
    // empty IP line.
    if (getifaddrs(&list) != 0) return out;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before the family is
        // read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) out.emplace_back(text);
    }
    // getifaddrs allocates the list and the caller must free it. The addresses have been copied
    // into strings by now.
    freeifaddrs(list);
    return out;
}

// What a mode's panel saved, from its binary form in the file; empty when that cannot be read.
Dictionary decoded_options(const Variant& stored) {
    // A missing or hand-edited value ends up here as something other than bytes. Returning an
    // empty Dictionary makes the mode start without saved options.
    if (!stored.is_byte_array()) return {};
    Result<Variant> decoded = decode_binary(stored.as_byte_array());
    if (!decoded || !decoded.value().is_dictionary()) return {};
    return decoded.value().as_dictionary();
}

}  // namespace

// Members are built in the order the class declares them: the page boxes first, then the controls
// inside them, then the previews inside the skin buttons. What depends on the kind of game is left
// to lay_out, and what depends on the Config or the network mostly to ready.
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
      lobby_place(add_box(left_page, "Lobby", {{0, 0}, {PAGE_WIDTH, PAGE_HEIGHT}})),
      ip_label(add_text(left_page, "Ip", {})),
      mode_list(right_page.emplace_child<OptionButton>("Mode_list")),
      mode_label(add_text(right_page, "Mode_label", {})),
      mode_icon(right_page.emplace_child<Sprite2D>("Mode_icon")),
      description(add_description(
          right_page, "Description",
          {{ICON_SIDE + 16, DESCRIPTION_TOP}, {OPTIONS_WIDTH - ICON_SIDE - 16, DESCRIPTION_HEIGHT}})),
      description_2(add_description(right_page, "Description_2",
                                    {{0, OPTIONS_TOP}, {OPTIONS_WIDTH, DESCRIPTION_2_HEIGHT}})),
      options_box(right_page.emplace_child<VBoxContainer>("Mode_options")),
      ok_button(add_page_button(left_page, "Ok", tr("OK"), PAGE_WIDTH - PAGE_BUTTON.x - 40)),
      back_button(add_page_button(left_page, "Back", tr("BACK"), 40)),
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
    mode_icon.texture = std::string(art::mode_icons::picture.path);
    mode_icon.centered = false;
    mode_icon.region_enabled = true;
    mode_icon.position = {0, DESCRIPTION_TOP};
    mode_icon.scale = {ICON_SCALE, ICON_SCALE};
    mode_icon.visible = false;
    options_box.position = {0, OPTIONS_TOP};
    options_box.size = {OPTIONS_WIDTH, PAGE_HEIGHT - OPTIONS_TOP};
    options_box.custom_minimum_size.x = OPTIONS_WIDTH;
    for (Node2D* shown : {&preview, &preview_2})
        shown->scale = {PREVIEW_SCALE, PREVIEW_SCALE};

    // Keeps just the modes whose options scene is registered. Entries of mode_list are indices
    // into modes_ and can differ from the indices into Config::GAME_MODES, which is what peers
    // exchange.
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
            // Sets the text again only if it had to be cut. The result of fit_name passes through
            // it unchanged, so a further text_changed from this call finds nothing left to do.
            std::string fitted = fit_name(typed);
            if (fitted != typed) field->set_text(std::move(fitted));
        });
    update_timer.timeout.connect(*this, [this] { send_peer(); });
    // Made for both fields but hidden; ready shows these buttons and makes room for them on mobile
    // devices.
    for (LineEdit* field : {&name_field, &name_field_2}) {
        auto& clear = field->parent()->emplace_child<Button>("Clear", "\u00d7");
        clear.visible = false;
        clear.pressed.connect(*this, [field] { field->set_text({}); });
    }
    // Gives the screen a complete layout for the initial value of `players`; init calls it again
    // with the real one.
    lay_out();
}

Game_creation_menu::~Game_creation_menu() = default;

void Game_creation_menu::ready() {
    network().server_disconnected.connect(*this, [this] { _on_server_disconnected(); });
    load().load_background(Play_game_menu::SCENE);
    menu_set_up();
    // Set by menu_set_up just above, so this block can't move ahead of that call.
    if (theme) {
        if (const Style_box_flat* focus = theme->stylebox("Button", "focus")) {
            // A copy, set as an override on the two skin buttons: editing the theme's own box
            // would change the focus of buttons on other menu screens too.
            Style_box_flat filled = *focus;
            filled.bg_color = config().button_hover_color;
            for (Button* skin : {&skin_button, &skin_button_2})
                skin->add_theme_stylebox_override("focus", filled);
        }
        // OK stands out: lit at rest, pressed under the pointer.
        const Style_box_flat* hover = theme->stylebox("Button", "hover");
        const Style_box_flat* pressed = theme->stylebox("Button", "pressed");
        if (hover && pressed) {
            ok_button.add_theme_stylebox_override("normal", *hover);
            ok_button.add_theme_stylebox_override("hover", *pressed);
        }
    }
    network().peers_changed.connect(*this, [this] { _on_peers_changed(); });
    client().all_players_ready.connect(*this, [this] { _on_all_players_ready(); });
    for (Pimlet_body* preview_body : {&body, &body_2}) {
        preview_body->play_animation("Idle");
        // Stopping the timer and disabling its processing keeps the previews from blinking while
        // they play Idle.
        preview_body->eye_blink_timer().stop();
        preview_body->eye_blink_timer().process_mode = Process_mode::DISABLED;
    }
    set_up_players();
    if (config().mobile) {
        // Typing on a phone is slow: a name goes in one touch.
        for (LineEdit* field : {&name_field, &name_field_2}) {
            // With the field at x 25, 340 wide and 52 high, the text keeps 340 - 52 - 8 = 280, and
            // a 52 by 52 button stands at x 313, ending where the field used to end.
            const Rect2 whole{field->position, field->size};
            field->set_size({whole.size.x - whole.size.y - 8, whole.size.y});
            auto* clear = field->parent()->get_node_as<Button>("Clear");
            clear->set_rect({{whole.position.x + whole.size.x - whole.size.y, whole.position.y},
                             {whole.size.y, whole.size.y}});
            clear->visible = true;
        }
    }
    for (const std::string& mode : modes_) {
        // Must be read before init chooses a mode, because select_mode hands these values to the
        // new panel. Modes with nothing usable are left out and start from an empty Dictionary.
        const Dictionary stored = decoded_options(config().file.get_value("Mode", mode));
        if (!stored.empty()) saved_options.set(Variant(mode), Variant(stored));
    }
    body.update_position("D", "R", true);
    body_2.update_position("D", "L", true);
    // Added in the order of modes_, which is what makes an entry's number a valid index into it.
    for (const std::string& mode : modes_)
        mode_list.add_item(tr(Utils::to_upper(mode)));
    // The addresses are of use to others when a connection is open and the default network is in
    // use; otherwise the line stays empty.
    if (network().transport() && !network().is_offline() && config().use_default_network)
        ip_label.text = ip_line(local_ipv4_addresses());
    init_drawing_l("customization");
    init_drawing_r("customization");
    mode_list.grab_focus();
    update_timer.start();
}

void Game_creation_menu::process(double) {
    // A debugging aid: outside release builds the action redraws the lobby without waiting for a
    // change among the peers.
    if (!config().release && App::current().input().is_action_just_pressed(input_actions::DEBUG_TEST))
        refresh_lobby();
}

// The order matters: old sections are converted first, since that creates "Players"; if the
// section is still missing, both players get random looks under keys 0 and 1; then looks and names
// are read.
void Game_creation_menu::set_up_players() {
    ConfigFile& file = config().file;
    migrate_old_players(file);
    if (!file.has_section("Players")) {
        for (int player : {1, 2}) {
            file.set_value(SKINS, std::to_string(player - 1), Variant(random_look()));
            file.set_value("Players", skin_key_of(player), Variant(player - 1));
        }
    }
    for (int player : {1, 2})
        load_skin(player, stored_look(file, player));
    // A name edited into something else than text is as good as none.
    for (auto [field, key, second] :
         {std::tuple{&name_field, "first_name", false}, std::tuple{&name_field_2, "second_name", true}}) {
        // The default name replaces a missing value or one that isn't text. A name saved as empty
        // text stays empty.
        const Variant stored = file.get_value("Players", key);
        field->set_text(fit_name(stored.is_text() ? stored.as_text() : default_name(second)));
    }
}

// Converts the layout with one section per player into "Players" plus a table of looks. The
// "Pimlet" section is the sign that this is still to be done, and it is erased on the way, so
// later starts return at once.
void Game_creation_menu::migrate_old_players(ConfigFile& file) {
    if (!file.has_section("Pimlet")) return;
    struct Old {
        const char* section;
        const char* name_key;
        int player;
    };
    for (const Old& old : {Old{"Pimlet", "first_name", 1}, Old{"Pimlet2", "second_name", 2}}) {
        const std::string key = std::to_string(old.player - 1);
        if (file.has_section(old.section)) {
            // Values are copied before the old section is erased below. Player 1's look goes to
            // key 0 and player 2's to key 1.
            file.set_value("Players", old.name_key, file.get_value(old.section, "name"));
            file.set_value("Players", skin_key_of(old.player), Variant(old.player - 1));
            file.set_value(SKINS, key, file.get_value(old.section, "skin"));
            file.erase_section(old.section);
        } else {
            // An old file may lack the second player's section; that player gets a random look and
            // the default name.
            file.set_value(SKINS, key, Variant(random_look()));
            file.set_value("Players", old.name_key, Variant(default_name(old.player == 2)));
            file.set_value("Players", skin_key_of(old.player), Variant(old.player - 1));
        }
    }
}

// Follows two steps: "Players" holds the number of a look, and the skins section holds the look
// under that number. If the number isn't an integer, or the look isn't a valid array, a new one is
// made and stored. This changes the config in memory; writing the file is left to the callers.
Array Game_creation_menu::stored_look(ConfigFile& file, int player) {
    const Variant key = file.get_value("Players", skin_key_of(player));
    if (key.is_int()) {
        const Variant look = file.get_value(SKINS, std::to_string(key.as_int()));
        if (look.is_array() && Pimlet_skin::is_valid_array(look)) return look.as_array();
    }
    // Nothing usable under that key: a fresh look under a key of its own, so no other look is lost.
    int free = 0;
    // With keys 0 and 1 taken, the new look goes to 2, and the player is pointed at it below.
    while (file.has_section_key(SKINS, std::to_string(free)))
        ++free;
    Array fresh = random_look();
    file.set_value(SKINS, std::to_string(free), Variant(fresh));
    file.set_value("Players", skin_key_of(player), Variant(free));
    return fresh;
}

const char* Game_creation_menu::skin_key_of(int player) {
    return player == 2 ? "second_skin" : "first_skin";
}

Array Game_creation_menu::random_look() {
    Pimlet_skin look;
    look.random_init();
    return look.to_array();
}

std::string Game_creation_menu::default_name(bool second) {
    // Without a platform there is no name to offer, and the field is left empty.
    const Platform* platform = config().platform;
    return platform ? platform->default_name(second) : std::string();
}

// Relies on ready having filled the mode list and read the saved options. It arranges the page for
// the kind of game, decides who may choose the mode and builds the first panel. A guest sees the
// mode as a label in place of the list, because follow_host_mode sets it.
void Game_creation_menu::init(Players chosen) {
    players = chosen;
    lay_out();
    const bool online = players == Players::NETWORK;
    const bool guest = online && !network().is_server();
    mode_list.visible = !guest;
    mode_label.visible = guest;
    if (guest) {
        select_entry(mode_list.get_selected());
        // The hidden mode list must not keep the focus that keys and pads move from.
        name_field.grab_focus();
    }
    const std::string latest = config().file.get_value("Mode", "latest", Variant("default")).as_text();
    // A mode that is no longer offered falls back to the first entry.
    const auto found = std::find(modes_.begin(), modes_.end(), latest);
    const int entry = found == modes_.end() ? 0 : static_cast<int>(found - modes_.begin());
    mode_list.select(entry);
    select_entry(entry);
    title.text = tr(Config::players_name(players));
    // A guest may have the host's record already.
    if (online) _on_peers_changed();
}

// Sets what depends on the kind of game: which columns show, and the place and size of skin
// buttons, title, OK and Back. It runs more than once, so each branch must set its values in full
// and not count on those left by an earlier layout.
void Game_creation_menu::lay_out() {
    const bool duo = players == Players::DUO;
    const bool online = players == Players::NETWORK;
    column_2.visible = duo;
    controls_button.visible = duo;
    lobby_place.visible = online;
    const double scale = players == Players::SOLO ? PREVIEW_SCALE * SOLO_ENLARGEMENT : PREVIEW_SCALE;
    const Vector2 button_size = players == Players::SOLO ? SKIN_BUTTON * SOLO_ENLARGEMENT : SKIN_BUTTON;
    for (Button* button : {&skin_button, &skin_button_2})
        button->set_rect({{(COLUMN_WIDTH - button_size.x) / 2, SKIN_TOP}, button_size});
    for (Node2D* shown : {&preview, &preview_2}) {
        shown->scale = {scale, scale};
        // The preview is placed inside its button, centred and 20 above the lower edge: at the
        // normal size of 240 by 310 that is (120, 290).
        shown->position = {button_size.x / 2, button_size.y - FEET_MARGIN};
    }
    // Solo: the one column in the middle of the page; online: beside the lobby, over the buttons.
    const double first_x = duo ? 0 : online ? PAGE_WIDTH - COLUMN_WIDTH : (PAGE_WIDTH - COLUMN_WIDTH) / 2;
    // first_x is 0 for a duo, 780 - 390 = 390 online and (780 - 390) / 2 = 195 solo.
    column.position = {first_x, COLUMNS_TOP};
    title.set_rect(duo || online ? Rect2{{first_x, 0}, {COLUMN_WIDTH, 80}} : Rect2{{0, 0}, {PAGE_WIDTH, 80}});
    // Online, OK and Back are stacked under the player's column at x 390 + 45 = 435, OK at y 518
    // and Back at 610. Otherwise they share the bottom row, Back at x 40 and OK at 440.
    const double buttons_x = online ? first_x + (COLUMN_WIDTH - PAGE_BUTTON.x) / 2 : 40;
    ok_button.position = online ? Vector2{buttons_x, BUTTONS_TOP - PAGE_BUTTON.y - 16}
                                : Vector2{PAGE_WIDTH - PAGE_BUTTON.x - 40, BUTTONS_TOP};
    back_button.position = {buttons_x, BUTTONS_TOP};
    if (duo) {
        for (int player : {1, 2}) {
            // The numbered labels are needed with two columns; with one, the plain caption is
            // enough.
            Dictionary number;
            number.set(Variant("number"), Variant(player));
            (player == 2 ? name_label_2 : name_label).text = fill_placeholders(tr("QUIMPA"), number);
        }
    } else {
        name_label.text = tr("NAME");
    }
}

Pimlet_body& Game_creation_menu::body_of(int player) const {
    return player == 2 ? body_2 : body;
}

// Gives the index in Config::GAME_MODES, the number peers exchange, and not the entry in
// mode_list. It is -1 until a mode has been chosen.
int Game_creation_menu::mode_index() const {
    return mode_.empty() ? -1 : Config::game_mode_index(mode_);
}

void Game_creation_menu::load_skin(int player, const Array& skin_array) {
    Pimlet_body& shown = body_of(player);
    // Fills the body's existing skin object in place, then hands it back through set_skin so the
    // body takes up the new values.
    shown.skin->from_array(skin_array);
    shown.set_skin(shown.skin);
}

void Game_creation_menu::reload_skins(const Array& first, const Array& second) {
    load_skin(1, first);
    load_skin(2, second);
    // Emitted once both bodies are up to date, so a listener that reads the two skins doesn't see
    // one old and one new.
    skin_changed.emit();
}

// Keeps the values twice: as a Dictionary for returning to the mode while this screen lasts, and
// in binary form in the config for later, which decoded_options reads back.
void Game_creation_menu::store_mode_values() {
    if (!panel || mode_.empty()) return;
    const Dictionary values = panel->save_values();
    saved_options.set(Variant(mode_), Variant(values));
    config().file.set_value("Mode", mode_, Variant(encode_binary(Variant(values))));
}

void Game_creation_menu::remove_panel() {
    if (!panel) return;
    // Has to run while panel and mode_ still belong together; select_mode changes mode_
    // afterwards.
    store_mode_values();
    Default_game_options& leaving = *panel;
    // Cleared before leave_menu, so code reached from there finds no panel and doesn't use one
    // that is on its way out.
    panel = nullptr;
    leaving.leave_menu();
    // Freed at once, having left the tree: the mode list and the screen's buttons call this, nothing of
    // the panel runs.
    std::unique_ptr<Node> gone = Utils::remove(leaving);
}

// Stores and removes the old panel, then builds the one for the given mode and makes it current.
// If the scene can't be built or has another type, the result is null and the screen stays without
// a panel, which _on_ok_pressed and store_mode_values test for.
Default_game_options* Game_creation_menu::select_mode(const std::string& mode) {
    remove_panel();
    // A wider panel shown before must not leave the box wider.
    options_box.set_size({OPTIONS_WIDTH, PAGE_HEIGHT - OPTIONS_TOP});
    std::unique_ptr<Node> built = load().instance(Config::mode_options_path(mode));
    auto* made = dynamic_cast<Default_game_options*>(built.get());
    if (!made) return nullptr;
    // Ownership passes from the Node pointer to one of the panel's own type. It is released after
    // the cast has succeeded; on failure `built` still frees the node.
    built.release();
    std::unique_ptr<Default_game_options> owned(made);
    const Variant saved = saved_options.get(Variant(mode));
    // The panel receives its saved values before add_child puts it on the page.
    made->init(this, saved.is_dictionary() ? saved.as_dictionary() : Dictionary{});
    mode_ = mode;
    panel = made;
    options_box.add_child(std::move(owned));
    mode_icon.region_rect = made->icon_rect();
    mode_icon.visible = true;

    // Translation keys come from the mode's name: "default" gives DEFAULT for the title and
    // DEFAULT_DESCR for the description.
    const std::string key = Utils::to_upper(mode);
    mode_label.text = tr("GAME_MODE") + " " + tr(key);
    // Loads the game's scene ahead, since OK is likely to open it. The choice is also remembered,
    // and init starts from it next time.
    load().load_background(Config::mode_scene_path(mode));
    config().file.set_value("Mode", "latest", Variant(mode));
    show_description(tr(key + "_DESCR"));
    return panel;
}

// The whole text goes into the first label, because its lines can be counted only once it is laid
// out there. If it fits, the second label stays empty and the panel keeps its usual place.
void Game_creation_menu::show_description(const std::string& text) {
    description.set_text(text);
    description_2.set_text({});
    options_box.position.y = OPTIONS_TOP;
    if (description.get_line_count() <= DESCRIPTION_LINES) return;
    // Lines count from 0, so DESCRIPTION_LINES is the first line that doesn't fit. Its start is
    // given in visible characters and has to be turned into a byte offset, because the text also
    // contains tags.
    const size_t cut = markup_offset(text, description.get_line_start_character(DESCRIPTION_LINES));
    description.set_text(text.substr(0, cut));
    description_2.set_text(text.substr(cut));
    // The panel makes room for the second label: 188 + 60 = 248.
    options_box.position.y = OPTIONS_TOP + DESCRIPTION_2_HEIGHT;
}

void Game_creation_menu::select_entry(int entry) {
    // Turns away a negative entry as well as one past the end, which includes entry 0 when no mode
    // is offered.
    if (entry < 0 || entry >= static_cast<int>(modes_.size())) return;
    (void)select_mode(modes_[size_t(entry)]);
}

// Saves both names whatever the kind of game, cut to length by player_name, then the panel's
// values, and writes the file last so that it contains them.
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
    // Runs from the timer and may find the connection closed. It also goes quiet once start_game
    // has changed the status to ABOUT_TO_PLAY.
    if (network().status() != Network::Status::CONNECTED || !network().transport()) return;
    (void)server().update_peer(player_name(1), player_skin(1), std::max(0, mode_index()));
}

// Names and options are saved first, even if there is no panel and so nothing to start. A duo is
// played on this machine, so its peers are filled here; the other kinds go through the server.
void Game_creation_menu::_on_ok_pressed() {
    if (leaving_) return;
    music().click();
    store_names_and_options();
    if (!panel) return;
    if (players == Players::DUO) {
        const std::array<std::pair<int, Dictionary>, 2> locals = {std::pair{1, panel->values()},
                                                                  std::pair{2, panel->values_player2()}};
        for (const auto& [player, values] : locals) {
            // The two players of a duo are looked up as peers 1 and 2. Each gets its own options,
            // taken from a different method of the same panel.
            if (std::shared_ptr<Peer> peer = network().find_peer(player)) {
                peer->pimlet_name = player_name(player);
                peer->skin.from_array(player_skin(player));
                peer->game_options = values;
            }
        }
        // Stays false if the game's scene couldn't be opened, so OK and Back keep working.
        leaving_ = open_game(true);
        return;
    }
    ready_online();
}

void Game_creation_menu::ready_online() {
    // Sends name, look and mode ahead of the READY status instead of leaving them to the next tick
    // of the timer.
    send_peer();
    Dictionary achievements;
    // The Dictionary serves as a set: the names are its keys and the values stay empty.
    for (const Variant& name : titles().save.achievements)
        achievements.set(name, Variant());
    // Set before the call below, because signals may arrive while it runs and their handlers read
    // these flags.
    ready_sent_ = true;
    seen_ready_ = false;
    (void)server().update_peer_status(Peer::Status::READY, Variant(achievements), panel->values());
    // A solo game has started inside the call.
    if (leaving_ || waiting_dialog) return;
    Dialog& dialog = Dialog::create(*this);
    waiting_dialog = &dialog;
    dialog.add_message(tr("WAITING_PLAYERS"));
    dialog.remove_ok();
    dialog.center();
    dialog.done.connect(*this, [this, &dialog] {
        // If the screen closed the dialog itself, waiting_dialog is already null or another one,
        // and nothing must be sent.
        if (waiting_dialog != &dialog) return;
        waiting_dialog = nullptr;
        dialog.close();
        if (leaving_ || !dialog.was_canceled()) return;
        // The player canceled the wait: forget the readiness here and tell the server, so that the
        // game doesn't start without them.
        ready_sent_ = seen_ready_ = false;
        (void)server().update_peer_status(Peer::Status::NOT_READY);
    });
}

void Game_creation_menu::close_waiting_dialog() {
    if (!waiting_dialog) return;
    Dialog* closing = waiting_dialog;
    // Cleared before close, so that the dialog's `done` handler, if it runs, sees that this wasn't
    // the player canceling.
    waiting_dialog = nullptr;
    closing->close();
}

void Game_creation_menu::_on_back_pressed() {
    if (leaving_) return;
    music().click();
    // Set before the connection is closed: handlers reached through that would otherwise refresh
    // the lobby or report the host as lost.
    leaving_ = true;
    network().close_connection();
    store_names_and_options();
    (void)load().switch_scene(*this, Play_game_menu::SCENE);
}

void Game_creation_menu::_on_skin_pressed(int player) {
    // Until the skin selection exists: a new look for that player, keeping the attributes the options
    // panel shares out.
    ConfigFile& file = config().file;
    Pimlet_skin look;
    look.random_init();
    look.attributes = body_of(player).skin->attributes;
    const Variant key = file.get_value("Players", skin_key_of(player));
    // Overwrites the look the player's key points at. Without an integer key it uses the
    // first-start numbering, 0 for player 1 and 1 for player 2.
    file.set_value(SKINS, std::to_string(key.is_int() ? key.as_int() : player - 1), Variant(look.to_array()));
    // Both players are read again because their keys may point at the same look, and then both
    // previews change.
    reload_skins(stored_look(file, 1), stored_look(file, 2));
    (void)config().write_config_file();
}

// Reacts to a change among the peers in a fixed order: a guest first takes over the host's mode,
// then the lobby is redrawn, then this peer's own status is compared with what was sent.
void Game_creation_menu::_on_peers_changed() {
    if (leaving_) return;
    if (players == Players::NETWORK && !network().is_server()) follow_host_mode();
    refresh_lobby();
    follow_own_status();
    // Puts the waiting dialog back at the last index among the screen's children.
    if (waiting_dialog) move_child(*waiting_dialog, static_cast<int>(child_count()) - 1);
}

// Turns the host's number into a list entry by way of the mode's name, as the two count
// differently: if the mode with index 1 isn't offered here, the host's mode 2 is entry 1. An equal
// mode returns early, so the guest's panel isn't rebuilt at each change among the peers.
void Game_creation_menu::follow_host_mode() {
    const std::shared_ptr<Peer> host = network().find_peer(Transport::HOST_ID);
    if (!host || host->game_mode == mode_index()) return;
    const int host_mode = host->game_mode;
    // The number comes from another machine, so its range is checked before it is used as an
    // index.
    if (host_mode < 0 || host_mode >= static_cast<int>(Config::GAME_MODES.size())) return;
    const auto offered = std::find(modes_.begin(), modes_.end(), Config::GAME_MODES[size_t(host_mode)]);
    if (offered == modes_.end()) return;
    const int entry = static_cast<int>(offered - modes_.begin());
    mode_list.select(entry);
    select_entry(entry);
}

// After OK, a change among the peers may still carry the old NOT_READY. seen_ready_ notes that
// READY has come back once, and NOT_READY counts as withdrawn after that point.
void Game_creation_menu::follow_own_status() {
    const std::shared_ptr<Peer> own = network().find_peer(network().its_id());
    if (!own || !ready_sent_) return;
    if (own->status == Peer::Status::READY) {
        seen_ready_ = true;
    } else if (own->status == Peer::Status::NOT_READY && seen_ready_) {
        // The host took this peer's readiness back (a change of mode): ready again with the next OK.
        ready_sent_ = seen_ready_ = false;
        close_waiting_dialog();
    }
}

void Game_creation_menu::refresh_lobby() {
    if (players != Players::NETWORK) return;
    // Redraws the lobby from the current peers, marking this one by its id. How full the lobby is
    // also decides the wording of the Back button.
    Lobby& lobby = *lobby_place.get_node_as<Lobby>("Lobby");
    lobby.refresh(network().peers(), network().its_id());
    back_button.text = Lobby::back_text(lobby.crowded());
}

void Game_creation_menu::_on_all_players_ready() {
    if (leaving_) return;
    // Set before the task starts, so a second signal, OK or Back can't begin another way out of
    // the screen.
    leaving_ = true;
    start_task(start_game());
}

// Starts the game after an announcement if there is more than one peer, and at once for a single
// one.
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
        announcement_ = &dialog;
        // Marks the pause as one that can be broken off: _on_server_disconnected acts during it
        // although leaving_ is set, and clears this flag to stop the start.
        starting_ = true;
        co_await Utils::pause(*this, ABOUT_TO_START_SECONDS);
        // alive is tested first, because starting_ is a member and can't be read once the screen
        // is gone.
        if (alive.expired() || !starting_) co_return;
        starting_ = false;
        announcement_ = nullptr;
    }
    (void)open_game(false);
}

// Returns whether a scene was opened at all. init is called just when that scene is a Game.
bool Game_creation_menu::open_game(bool splitscreen) {
    Node* next = load().switch_scene(*this, Config::mode_scene_path(mode_));
    if (auto* game = dynamic_cast<Game*>(next)) game->init(splitscreen);
    return next != nullptr;
}

// leaving_ alone would ignore a host lost during the announcement; starting_ is the exception that
// lets it through.
void Game_creation_menu::_on_server_disconnected() {
    // During the announcement too: the game would wait for a host that is gone.
    if (leaving_ && !starting_) return;
    // With leaving_ set and starting_ cleared, a second disconnect returns above, and start_game
    // gives up when its pause ends.
    leaving_ = true;
    starting_ = false;
    start_task(on_host_lost());
}

Task<> Game_creation_menu::on_host_lost() {
    network().close_connection();
    // What was typed and chosen here is kept as on Back.
    store_names_and_options();
    close_waiting_dialog();
    // The pointer is emptied in the same step, so nothing else can close this announcement again.
    if (Dialog* shown = std::exchange(announcement_, nullptr)) shown->close();
    co_await tell_host_lost(Play_game_menu::SCENE);
}

// Leaves out the loopback address and whatever doesn't have exactly three dots. The rest are
// joined with " / " after the translated "IP"; if none is left the result is empty, without the
// prefix.
std::string Game_creation_menu::ip_line(const std::vector<std::string>& addresses) {
    std::string shown;
    for (const std::string& address : addresses) {
        if (address == "127.0.0.1" || std::count(address.begin(), address.end(), '.') != 3) continue;
        shown += (shown.empty() ? "" : " / ") + address;
    }
    return shown.empty() ? shown : tr("IP") + " " + shown;
}

// Cuts a name to NAME_MAX_BYTES without splitting a UTF-8 character. The limit counts bytes, so
// accented letters use up more of it.
std::string Game_creation_menu::fit_name(std::string name) {
    if (name.size() <= NAME_MAX_BYTES) return name;
    size_t end = NAME_MAX_BYTES;
    // Back over continuation bytes to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    name.resize(end);
    return name;
}

// Finds the byte at which the visible character with the given index starts, not counting tags. In
// "[b]ab[/b]c" index 2 gives 9, the "c": both tags are jumped over and "a" and "b" are counted. An
// index past the end gives the length of the text.
size_t Game_creation_menu::markup_offset(std::string_view markup, size_t visible) {
    size_t seen = 0;
    size_t at = 0;
    while (at < markup.size()) {
        if (markup[at] == '[') {
            const size_t close = markup.find(']', at);
            if (close != std::string_view::npos) {
                const std::string_view tag = markup.substr(at + 1, close - at - 1);
                // These two tags stand for a bracket that is shown, so they count as one
                // character. The increment takes place for them alone, thanks to the
                // short-circuit.
                const bool bracket = tag == "lb" || tag == "rb";
                if (bracket && seen++ == visible) return at;
                at = close + 1;
                continue;
            }
        }
        // Counts the first byte of each UTF-8 character and passes over the continuation bytes. A
        // "[" without a closing bracket also gets here and counts as ordinary text.
        if ((static_cast<unsigned char>(markup[at]) & 0xC0) != 0x80 && seen++ == visible) return at;
        ++at;
    }
    return markup.size();
}

void register_game_creation_menu(Scene_registry& scenes) {
    // The scene asks for no files to be loaded beforehand, so the factory ignores its argument.
    scenes.add(Game_creation_menu::SCENE, {},
               [](const Loaded_files&) { return std::make_unique<Game_creation_menu>(); });
}
