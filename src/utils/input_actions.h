#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/input/input_map.h"

// The game's actions with their default bindings, on top of the interface's own.
namespace input_actions {

constexpr std::string_view OK = "ok", ESC = "esc", DEBUG = "debug", DEBUG_TEST = "DEBUG_test",
                           CONSOLE = "console";
// The ones the player can rebind; split screen has a copy of each per local player.
constexpr std::array<std::string_view, 8> REMAPPABLE = {"move_up", "move_down", "move_left", "move_right",
                                                        "action1", "action2",   "sprint",    "objectives"};

// "p1_move_up" for player 1 of a split screen.
std::string for_player(int player, std::string_view action);

// Solo play takes every keyboard key, the mouse and any pad; in split screen the first player has the left
// of the keyboard and the first pad, the second the arrows side and the second pad.
Input_map game_input_map();

}  // namespace input_actions
