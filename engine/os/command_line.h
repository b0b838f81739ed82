#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Command_line {
  public:
    Command_line() = default;
    explicit Command_line(std::vector<std::string> args) : args_(std::move(args)) {}
    static Command_line from_argv(int argc, char** argv);  // argv[0] (the program) is left out

    const std::vector<std::string>& args() const { return args_; }
    bool has(std::string_view flag) const;
    // The argument following the first occurrence of flag; nullopt when flag is absent or last.
    std::optional<std::string> value_after(std::string_view flag) const;

  private:
    std::vector<std::string> args_;
};
