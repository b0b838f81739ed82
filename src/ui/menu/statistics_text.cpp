/*
 * Reads the progress record and returns plain values, translated strings and a list of cells,
 * keeping no state between calls.
 */
#include "ui/menu/statistics_text.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "app.h"
#include "pimlet/titles.h"

namespace statistics_text {

std::string heading(const Progress_record& record) {
    return tr("ACHIEVEMENTS") + " (" + std::to_string(record.achievements.size()) + "/" +
           std::to_string(NB_ACHIEVEMENT_CELLS) + ")";
}

std::string career(const Progress_record& record, size_t cards_owned, size_t cards_in_table) {
    // The fun goes through llround, to the nearest whole with halves away from zero: a total of
    // 12.5 reads 13.
    const std::pair<std::string_view, std::string> lines[] = {
        {"GAMES_COMPLETED", std::to_string(record.games_completed)},
        {"FUN", std::to_string(std::llround(record.total_fun))},
        {"SLAPS_GIVEN", std::to_string(record.slaps_given)},
        {"SLAPS_RECEIVED", std::to_string(record.slaps_received)},
        {"SCOLDS_RECEIVED", std::to_string(record.scolds_received)},
        {"WOBBLOID_CARDS", std::to_string(cards_owned) + " / " + std::to_string(cards_in_table)},
    };
    const std::string colon = tr("COLON_CHAR");
    std::string text = "[center]\n";
    bool first = true;
    for (const auto& [key, value] : lines) {
        // The break goes before each line but the first, so no empty line precedes the closing
        // tag.
        if (!first) text += "\n";
        first = false;
        text += "[b]" + tr(key) + colon + "[/b]" + value;
    }
    return text + "[/center]";
}

std::vector<Cell> cells(const Progress_record& record) {
    std::vector<Cell> all;
    all.reserve(NB_ACHIEVEMENT_CELLS);
    // Runs down to 0 inclusive, which needs a signed index. With 13 titles, cell 0 is title 12 and
    // cell 13 is achievement 0.
    for (int type = Titles::NB_TITLES - 1; type >= 0; --type) {
        const auto title = static_cast<Titles::Type>(type);
        // Held means that the record contains the name, so a renamed title would show as not
        // earned.
        all.push_back({true, type, record.achievements.has(Variant(Titles::name(title)))});
    }
    for (int type = 0; type < Titles::NB_ACHIEVEMENTS; ++type) {
        const auto achievement = static_cast<Titles::Ach_type>(type);
        all.push_back({false, type, record.achievements.has(Variant(Titles::name(achievement)))});
    }
    return all;
}

}  // namespace statistics_text
