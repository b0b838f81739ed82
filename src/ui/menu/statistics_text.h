#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct Progress_record;

// What the statistics screen shows of the progress record, apart from how it is laid out.
namespace statistics_text {

inline constexpr int NB_ACHIEVEMENT_CELLS = 25;

// "Achievements (n/25)".
std::string heading(const Progress_record& record);
// The career counters, one "[b]Name:[/b]value" line each, centred.
std::string career(const Progress_record& record, size_t cards_owned, size_t cards_in_table);

// One cell of the grid: a title (index in Titles::Type) or an achievement (in Titles::Ach_type), held or not.
struct Cell {
    bool is_title = true;
    int index = 0;
    bool held = false;
};
// The 13 titles from the last to the first, then the 12 achievements in order.
std::vector<Cell> cells(const Progress_record& record);

}  // namespace statistics_text
