#pragma once

#include <string>

#include "app.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "games/default/default_game.h"
#include "ui/menu/scoreboard.h"

// The host's recess lasts that long instead of its three minutes and more; the card drops follow.
inline void shorten_recess(Default_game& game, double seconds) {
    game.step_reached.connect(game, [&game, seconds](const std::string& step) {
        if (step == "recess_timer") game.recess_timer->start(seconds);
    });
}

// The end screen the recess switched to, if it did.
inline Scoreboard* scoreboard_of(App& app) {
    for (const auto& child : app.tree().root().children()) {
        if (auto* board = dynamic_cast<Scoreboard*>(child.get())) return board;
    }
    return nullptr;
}
