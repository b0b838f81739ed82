/*
 * Keeps the program's arguments and finds a flag by exact match with a whole argument.
 */
#include "engine/os/command_line.h"

#include <algorithm>

Command_line Command_line::from_argv(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr) args.emplace_back(argv[i]);
    }
    return Command_line(std::move(args));
}

bool Command_line::has(std::string_view flag) const {
    return std::find(args_.begin(), args_.end(), flag) != args_.end();
}

std::optional<std::string> Command_line::value_after(std::string_view flag) const {
    auto it = std::find(args_.begin(), args_.end(), flag);
    // The next argument is returned even if it is itself a flag: with "--a --b",
    // value_after("--a") gives "--b".
    if (it == args_.end() || it + 1 == args_.end()) return std::nullopt;
    return *(it + 1);
}
