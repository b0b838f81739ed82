/*
 * Builds the results table piece by piece: a column of names beside a grid, with helpers that turn
 * a pimlet's counters into cell texts. A caller starts with add_table(), adds the heading gap and
 * the headers, then for each pimlet one name line and one full row of cells, and ends with fit(),
 * which measures what has been added. Names and grid are separate containers that know nothing of
 * each other; their rows stay level because both use the same row height, header height and
 * separation.
 */
#include "ui/menu/results_table.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "pimlet/pimlet_status.h"
#include "utils/utils.h"

namespace results_table {

namespace {

constexpr Color HIGHLIGHT{1.0, 0.93, 0.35, 0.85};

// No fill and no margin: a name line takes the same room with this box as with name_highlight(),
// whose margin is also 0.
Style_box_flat plain_box() {
    Style_box_flat box;
    box.draw_center = false;
    box.content_margin = 0;
    return box;
}

Label& centred_label(Control& parent, std::string name, std::string text, int font_size) {
    auto& label = parent.emplace_child<Label>(std::move(name), std::move(text));
    label.horizontal_alignment = Horizontal_alignment::CENTER;
    label.vertical_center = true;
    label.add_theme_font_size_override("font_size", font_size);
    label.mouse_filter = Mouse_filter::IGNORE;
    return label;
}

}  // namespace

Table add_table(Control& parent, std::string name) {
    auto& box = parent.emplace_child<HBoxContainer>(std::move(name));
    box.separation = 12;
    box.mouse_filter = Mouse_filter::IGNORE;
    auto& names = box.emplace_child<VBoxContainer>("Names");
    // The same gap as the grid's v_separation below. If the two differed, names would drift
    // further from their rows with each line.
    names.separation = SEPARATION;
    names.mouse_filter = Mouse_filter::IGNORE;
    auto& grid = box.emplace_child<GridContainer>("Grid", static_cast<int>(HEADER_KEYS.size()));
    grid.h_separation = 6;
    grid.v_separation = SEPARATION;
    grid.mouse_filter = Mouse_filter::IGNORE;
    return {box, names, grid};
}

// Built on the first call and kept until the program ends, so the reference can be held.
const Style_box_flat& name_highlight() {
    static const Style_box_flat box = [] {
        Style_box_flat made;
        made.bg_color = HIGHLIGHT;
        made.corner_radius = 6;
        made.content_margin = 0;
        return made;
    }();
    return box;
}

// Halves round away from zero: 2.5 gives "3". Infinity and NaN give "0", as llround has no defined
// result for them.
std::string rounded(double value) {
    return std::isfinite(value) ? std::to_string(std::llround(value)) : "0";
}

std::string ratio(size_t count, int of) {
    return std::to_string(count) + "/" + std::to_string(of);
}

// The order must follow HEADER_KEYS from "SLAPS_GIVEN" on, since cells are placed by order alone.
// The time spent using objects is divided by 1000 before rounding, so 12600 gives "13"; the other
// two times are rounded as they are.
std::vector<std::string> counter_texts(const Pimlet_status& status, int nb_others, int nb_object_types) {
    return {std::to_string(status.slaps_given),
            std::to_string(status.slaps_received),
            ratio(status.pimlets_slapped.size(), nb_others),
            std::to_string(status.scold_received),
            ratio(status.objects_used.size(), nb_object_types),
            rounded(status.time_spent_sprinting),
            rounded(status.time_spent_using_object / 1000),
            rounded(status.time_spent_close_to_teacher)};
}

void add_headers(GridContainer& grid) {
    grid.columns = static_cast<int>(HEADER_KEYS.size());
    for (const std::string_view key : HEADER_KEYS) {
        Label& header = centred_label(grid, "Header", " " + tr(std::string(key)) + " ", HEADER_FONT_SIZE);
        header.autowrap = true;
        // Wide enough for the longest word of the header, so that only spaces break it.
        double widest = 0;
        std::string word;
        for (const char c : header.text + " ") {
            if (c != ' ') {
                word += c;
                continue;
            }
            // Two spaces in a row, or the one at the start, leave an empty word, which is not
            // measured.
            if (!word.empty())
                widest = std::max(widest, header.text_size("DejaVuSans", HEADER_FONT_SIZE, word).x);
            word.clear();
        }
        // A longest word 60 wide gives a column of 66; one 30 wide gives the minimum of 44.
        header.custom_minimum_size = {std::max(widest + 6, 44.0), HEADER_HEIGHT};
        // The title column ignores the measured width and takes 30 + 100 = 130, the width that
        // add_title_cell() asks for.
        if (key == "TITLE") header.custom_minimum_size.x = TITLE_ICON_SIDE + TITLE_LABEL_WIDTH;
    }
}

void add_names_heading(VBoxContainer& names) {
    auto& gap = names.emplace_child<Control>("Heading");
    gap.custom_minimum_size.y = HEADER_HEIGHT;
    gap.mouse_filter = Mouse_filter::IGNORE;
}

// The grid fills from left to right in the order of the calls, so a row needs exactly one cell per
// header before the next row starts.
Label& add_cell(GridContainer& grid, std::string text) {
    Label& cell = centred_label(grid, "Cell", std::move(text), FONT_SIZE);
    cell.custom_minimum_size.y = ROW_HEIGHT;
    return cell;
}

Control& add_title_cell(GridContainer& grid, Titles::Type title) {
    auto& cell = grid.emplace_child<HBoxContainer>("Title");
    cell.separation = 4;
    cell.custom_minimum_size = {TITLE_ICON_SIDE + TITLE_LABEL_WIDTH, ROW_HEIGHT};
    cell.mouse_filter = Mouse_filter::IGNORE;
    // The empty box still takes its place in the grid; without it the rest of the row would move
    // one column to the left.
    if (title == Titles::NONE) return cell;
    // The icon's cell is drawn large: shown small, in a box of the row's height.
    auto& frame = cell.emplace_child<Control>("Icon_frame");
    frame.custom_minimum_size = {TITLE_ICON_SIDE, ROW_HEIGHT};
    frame.mouse_filter = Mouse_filter::IGNORE;
    Control& icon = static_cast<Control&>(frame.add_child(Titles::make_icon(title)));
    // At least 1, so that an icon with no minimum width does not cause a division by zero. An icon
    // 120 wide is scaled by 30 / 120 = 0.25.
    const double side = std::max(icon.get_minimum_size().x, 1.0);
    icon.scale = {TITLE_ICON_SIDE / side, TITLE_ICON_SIDE / side};
    // Centres the icon in the row: (34 - 30) / 2 leaves 2 above it.
    icon.position = {0, (ROW_HEIGHT - TITLE_ICON_SIDE) / 2};
    icon.mouse_filter = Mouse_filter::IGNORE;
    Label& label = static_cast<Label&>(cell.add_child(Titles::make_label(title, true)));
    label.add_theme_font_size_override("font_size", FONT_SIZE);
    label.vertical_center = true;
    label.mouse_filter = Mouse_filter::IGNORE;
    label.size_flags_vertical = SIZE_FILL;
    Utils::limit_label_width(label, TITLE_LABEL_WIDTH);
    return cell;
}

// The label must stay a direct child of a Panel: add_name_line() casts its parent to restyle the
// line.
Label& add_name_text(VBoxContainer& names, std::string text) {
    auto& line = names.emplace_child<Panel>("Line");
    line.fit_children = true;
    line.add_theme_stylebox_override("panel", plain_box());
    line.custom_minimum_size.y = ROW_HEIGHT;
    line.mouse_filter = Mouse_filter::IGNORE;
    Label& label = line.emplace_child<Label>("Name", std::move(text));
    label.add_theme_font_size_override("font_size", FONT_SIZE);
    label.vertical_center = true;
    label.mouse_filter = Mouse_filter::IGNORE;
    return label;
}

Label& add_name_line(VBoxContainer& names, size_t place, const std::string& name, bool highlighted) {
    Label& label = add_name_text(names, std::to_string(place) + ". " + name);
    if (highlighted) {
        auto& line = *static_cast<Panel*>(label.parent());
        line.add_theme_stylebox_override("panel", name_highlight());
    }
    return label;
}

void fit(HBoxContainer& box, Vector2 area, Vector2 top_centre) {
    box.reset_size();
    box.update_layout();
    const Vector2 natural = box.get_minimum_size();
    // The width is fitted first, then the height as already reduced. A table of 1000 by 700 in an
    // area of 800 by 500 gets 0.8 from its width; 700 * 0.8 = 560 is still too high, so the factor
    // becomes 500 / 700, about 0.71. An empty table passes both tests and keeps the factor 1.
    double factor = 1;
    if (natural.x > area.x) factor = area.x / natural.x;
    if (natural.y * factor > area.y) factor = area.y / natural.y;
    box.scale = {factor, factor};
    box.position = {top_centre.x - natural.x * factor / 2, top_centre.y};
}

}  // namespace results_table
