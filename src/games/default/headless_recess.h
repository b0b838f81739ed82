#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/os/command_line.h"

struct App_setup;

// A development run with no window: `--headless --mode default --seed N --bots-only [--seconds S]`.
// A solo recess played by bots alone up to the switch to the scoreboard, or for S seconds of game time.
struct Headless_recess {
    uint64_t seed = 1;
    std::optional<double> seconds;

    // None unless the arguments ask for such a run; an error text when they do but are wrong.
    static std::optional<Headless_recess> from(const Command_line& command_line, std::string& error);

    // One line: the seed, the game time played, whether the scoreboard came, the ranking by fun, the
    // titles and who picked cards.
    std::string run(App_setup setup) const;
};
