/*
 * Answers one typed console line with the lines to show. Fixed words are matched first; anything
 * else must have three parts with a whole number in the middle, and is then checked step by step
 * against the probe's object registry. Nothing changes until every check has passed.
 */
#include <charconv>
#include <cmath>

#include "utils/debug.h"

namespace {

// Console lines stay readable in the heads-up display's width.
constexpr size_t LIST_LINE_LIMIT = 106;

// Blanks next to each other yield empty parts, so "add_fun  3 5" with two blanks has four parts
// and is refused as invalid. The result holds at least one part, even for empty text.
std::vector<std::string_view> split_at_blanks(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t blank = text.find(' ', from);
        parts.push_back(
            text.substr(from, blank == std::string_view::npos ? std::string_view::npos : blank - from));
        if (blank == std::string_view::npos) return parts;
        from = blank + 1;
    }
}

bool read_real(std::string_view text, double& value) {
    // from_chars takes no plus sign, but a typed "+5" is plainly meant as a number.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this, "+-5" would be read as -5 once its plus is gone.
        if (text.starts_with('-') || text.starts_with('+')) return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, which refuses "5x"; from_chars also accepts "inf" and "nan",
    // which isfinite turns away.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

std::vector<std::string> Debug::handle_console_input(std::string_view text) {
    if (text == "help")
        return {"list_ids        - List available ids", "add_fun id diff - Adds diff to fun of pimlet"};
    if (text == "list_ids") return list_ids();

    const std::vector<std::string_view> parts = split_at_blanks(text);
    int64_t id = 0;
    if (parts.size() != 3 || !read_whole_number(parts[1], id)) return {"invalid command"};

    const std::string typed_id(parts[1]);
    // Tested while id is still 64 bits wide, so the cast to int below cannot cut off a large
    // number.
    if (id < 0 || id >= probe_->object_count()) return {"id " + typed_id + " is out of range"};
    if (parts[0] != "add_fun") return {"unknown command \"" + std::string(parts[0]) + "\""};
    const int object = static_cast<int>(id);
    if (!probe_->is_pimlet(object)) return {"id " + typed_id + " is not a pimlet"};

    double diff = 0;
    if (!read_real(parts[2], diff)) return {"diff " + std::string(parts[2]) + " is not a number"};
    probe_->add_fun(object, diff);
    return {Variant(diff).to_text() + " added to fun of pimlet " + std::to_string(object)};
}

std::vector<std::string> Debug::list_ids() const {
    std::vector<std::string> lines;
    std::string line;
    const int count = probe_->object_count();
    for (int id = 0; id < count; ++id) {
        const std::string entry = "[" + std::to_string(id) + ": " + probe_->describe_object(id) + "]";
        if (line.empty()) {
            line = entry;
        } else if (line.size() + entry.size() + 1 < LIST_LINE_LIMIT) {
            line += ' ';
            line += entry;
        } else {
            lines.push_back(std::move(line));
            line = entry;
        }
    }
    // With no objects this adds the empty line, so the answer is one blank line rather than none.
    lines.push_back(std::move(line));
    return lines;
}
