#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "ui/menu.h"
#include "utils/config.h"

class Button;
class ConfigFile;
class Default_game_options;
class Dialog;
class Label;
class LineEdit;
class Node2D;
class OptionButton;
class Pimlet_body;
class RichTextLabel;
class Scene_registry;
class Sprite2D;
class Timer;
class VBoxContainer;

// The screen between the play menu and a game: the mode and its options, the players' names and looks
// and, online, who is connected and who is ready. Its OK marks this machine ready; the host starts the
// game once every player is.
class Game_creation_menu : public Menu {
  public:
    using Players = Config::Players;

    static constexpr const char* SCENE = "ui/menu/game_creation_menu";
    static constexpr double PREVIEW_SCALE = 1.4;
    static constexpr double SOLO_ENLARGEMENT = 1.25;
    static constexpr double OPTIONS_WIDTH = 730;
    // Names are cut to this many bytes of UTF-8, well inside what the host accepts.
    static constexpr size_t NAME_MAX_BYTES = 32;
    static constexpr int DESCRIPTION_LINES = 4;
    static constexpr double UPDATE_PERIOD = 1.0;  // update_peer sent again
    static constexpr double ABOUT_TO_START_SECONDS = 1.5;

    Game_creation_menu();
    ~Game_creation_menu() override;

    Players players = Players::SOLO;

    // One column per local player: title, name, look (its preview inside the button) and controls.
    Label& title;
    Control& column;
    Control& column_2;
    Label& name_label;
    Label& name_label_2;
    LineEdit& name_field;
    LineEdit& name_field_2;
    Button& skin_button;
    Button& skin_button_2;
    Button& controls_button;
    Button& controls_button_2;
    Node2D& preview;
    Node2D& preview_2;
    Pimlet_body& body;
    Pimlet_body& body_2;
    // Where the lobby shows, online only: the left page's own coordinates.
    Control& lobby_place;
    Label& ip_label;

    OptionButton& mode_list;
    Label& mode_label;    // on a guest, instead of the list
    Sprite2D& mode_icon;  // its region is the panel's ICON_RECT
    RichTextLabel& description;
    RichTextLabel& description_2;  // what does not fit beside the icon
    VBoxContainer& options_box;    // where the mode's panel shows
    Button& ok_button;
    Button& back_button;
    Timer& update_timer;

    Default_game_options* panel = nullptr;
    Dialog* waiting_dialog = nullptr;
    // What each mode's panel saved when it was last left, by mode name; mirrors the "Mode" section.
    Dictionary saved_options;

    // A skin selection was closed.
    Signal<> skin_changed;

    void ready() override;
    void process(double delta) override;
    void init(Players chosen);

    // The modes offered, in Config::GAME_MODES order: those whose panel exists.
    const std::vector<std::string>& modes() const { return modes_; }
    // The mode shown now, or empty.
    const std::string& mode() const { return mode_; }
    // Config::GAME_MODES index of the mode shown, -1 when none.
    int mode_index() const;

    // Player 1 or 2's preview.
    Pimlet_body& body_of(int player) const;
    // The chosen look goes into the skin record the preview already carries, so whoever kept that record
    // keeps the player's skin; the preview is painted again.
    void load_skin(int player, const Array& skin_array);
    // Both looks after a skin selection, then skin_changed.
    void reload_skins(const Array& first, const Array& second);
    // The mode handler by name; the panel shown, or null when it could not be made.
    Default_game_options* select_mode(const std::string& mode);
    // The mode handler for an entry of the mode list.
    void select_entry(int entry);
    // Also for leaving the screen: the values are stored under the shown mode.
    void remove_panel();
    // Beside the icon what takes at most DESCRIPTION_LINES lines, the rest below.
    void show_description(const std::string& text);

    void _on_ok_pressed();
    void _on_back_pressed();
    void _on_skin_pressed(int player);
    void _on_peers_changed();
    void _on_all_players_ready();
    void _on_server_disconnected();

    // The line that tells the others where to join: this machine's addresses but the loopback.
    static std::string ip_line(const std::vector<std::string>& addresses);
    // Cuts a name to NAME_MAX_BYTES without splitting a character.
    static std::string fit_name(std::string name);
    // The byte offset in `markup` of its visible character number `visible` (markup in [] is not
    // counted), or its size when there are fewer.
    static size_t markup_offset(std::string_view markup, size_t visible);

  private:
    // Where the controls stand for the players chosen.
    void lay_out();
    void set_up_players();
    static void migrate_old_players(ConfigFile& file);
    // The look stored under the player's key, or a fresh one stored under a free key.
    static Array stored_look(ConfigFile& file, int player);
    static const char* skin_key_of(int player);
    static Array random_look();
    static std::string default_name(bool second);
    void refresh_lobby();
    // A guest shows the mode of the host's record, when this machine has it.
    void follow_host_mode();
    void follow_own_status();
    void store_names_and_options();
    void store_mode_values();
    void send_peer();
    void ready_online();
    void close_waiting_dialog();
    Task<> start_game();
    // The shown mode's scene in place of this screen; false when it could not be loaded.
    bool open_game(bool splitscreen);
    Task<> on_host_lost();
    std::string player_name(int player) const;
    Array player_skin(int player) const;

    std::vector<std::string> modes_;
    std::string mode_;
    bool leaving_ = false;
    bool starting_ = false;           // the start is being announced
    Dialog* announcement_ = nullptr;  // while it is
    bool ready_sent_ = false;         // READY sent, not taken back since
    bool seen_ready_ = false;         // and the own record has shown it
};

void register_game_creation_menu(Scene_registry& scenes);
