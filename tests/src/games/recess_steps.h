#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app.h"
#include "engine/core/config_file.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "games/default/default_game.h"
#include "pimlet/titles.h"
#include "ui/menu/scoreboard.h"
#include "utils/config.h"
#include "utils/utils.h"
#include "wobbloid/wobbloid.h"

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

// The recess shown now, if it is.
inline Default_game* recess_of(App& app) {
    for (const auto& child : app.tree().root().children()) {
        if (auto* game = dynamic_cast<Default_game*>(child.get()); game && !game->is_queued_for_deletion())
            return game;
    }
    return nullptr;
}

// What the save file of the machine in scope holds after a game: the card numbers owned, the record.
struct Saved_game {
    std::optional<std::set<int>> cards;
    std::optional<Progress_record> record;
};

inline Saved_game saved_game() {
    ConfigFile file;
    file.load(config().data_dir() / Config::SAVE_FILE_NAME, 0);
    Saved_game saved;
    if (Result<std::map<int, bool>> owned = Wobbloid::read_collection(file.get_value("Wobbloid", "owned"))) {
        saved.cards.emplace();
        for (const auto& [number, special] : owned.value())
            saved.cards->insert(number);
    }
    if (Result<Variant> record =
            Utils::decompress(file.get_value("Progress", "value"), Titles::RECORD_VALUE_LIMIT)) {
        std::vector<std::string> problems;
        saved.record = Progress_record::from_variant(record.value(), problems);
    }
    return saved;
}
