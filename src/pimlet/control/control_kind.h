#pragma once

#include <memory>

#include "pimlet/control/pimlet_control.h"

// The controls a mode can give a pimlet.
enum class Control_kind {
    INERT,       // frozen: late pimlets, end screens, menus
    PLAYER,      // a player on this machine
    PUPPET,      // a preview outside any timeline
    REMOTE,      // another machine's player
    REMOTE_BOT,  // the host's bot, seen on a guest
    BOT,         // a computer player: on the host only
};

// `player_index` is the split-screen index of a player control, or of a bot standing in for a player;
// 0 otherwise.
std::unique_ptr<Pimlet_control> make_control(Control_kind kind, int player_index = 0);
