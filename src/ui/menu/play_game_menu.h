#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/error.h"
#include "engine/core/task.h"
#include "ui/menu.h"
#include "utils/config.h"

class Button;
class Dialog;
class LineEdit;
class Scene_registry;

// How to play: solo, split screen, or a game over IP or the store's lobbies. It opens the connection and
// hands over to the game creation menu.
class Play_game_menu : public Menu {
  public:
    static constexpr const char* SCENE = "ui/menu/play_game_menu";
    static constexpr const char* SERVER_SECTION = "Server";
    static constexpr int DEFAULT_PORT = 27000;
    static constexpr const char* DEFAULT_ADDRESS = "127.0.0.1";
    static constexpr Vector2 TILE_SIZE{330, 490};

    Play_game_menu();

    Game_item& solo_tile;
    Game_item& splitscreen_tile;
    Game_item& host_tile;
    Game_item& join_tile;
    LineEdit& host_port;
    LineEdit& join_address;
    Button& clear_address;  // phones only
    LineEdit& join_port;
    Button& solo;
    Button& splitscreen;
    Button& host_ip;
    Button& join_ip;
    Button& host_store;
    Button& join_store;
    Button& back;
    // The join's wait, while it is shown.
    Dialog* connecting = nullptr;

    void ready() override;

    void _on_solo_pressed();
    void _on_splitscreen_pressed();
    void _on_host_ip_pressed();
    void _on_join_ip_pressed();
    void _on_host_store_pressed();
    void _on_join_store_pressed();
    void _on_back_pressed();

    // What a player may type: a host's IPv4 address in dotted decimal, neither "any" nor broadcast, and a
    // port from 1 to 65535 in plain digits.
    static bool is_valid_address(std::string_view text);
    static std::optional<int> parse_port(std::string_view text);

  private:
    Task<> host_over_ip();
    Task<> join_over_ip();
    Task<> host_in_store();
    Task<> join_in_store();
    // The wait for the host's answer; true when granted. A refusal is told, the player's own cancel is not.
    Task<bool> wait_for_grant();
    // "CANT_HOST" or "CANT_JOIN" with the error's text.
    Task<> tell_failure(const char* key, Error error);
    void open_game_creation(Config::Players players);
    void fill_fields();
    bool cancelled_ = false;
};

void register_play_game_menu(Scene_registry& scenes);
