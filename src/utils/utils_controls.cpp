/*
 * Helpers for interface controls. The button forwards its press as a signal that carries the
 * button itself, the colour helper works through a style override on one control, and the two
 * label helpers share a scaling function that changes the font size, not the text. The last helper
 * links the cells of a tab's grid for focus movement.
 */
#include "utils/utils_controls.h"

#include <cmath>
#include <vector>

#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "utils/utils.h"

Button_with_pressed_id::Button_with_pressed_id(std::string name, std::string text)
    : Button(std::move(name), std::move(text)) {
    pressed.connect(*this, [this] { pressed_info.emit(*this); });
}

void Utils::change_bg_color(Control& control, std::string_view id, Color color) {
    if (!control.stylebox_override(id)) {
        // The override starts as a copy of the themed box, so the colour set below stays on this
        // control and the rest of its look is kept.
        const Style_box_flat* themed = control.get_theme_stylebox(id);
        control.add_theme_stylebox_override(id, themed ? *themed : Style_box_flat{});
    }
    control.stylebox_override(id)->bg_color = color;
}

namespace {

void scale_label_to(Label& label, double limit, bool only_shrink) {
    const double width = label.text_width();
    if (width <= 0 || (only_shrink && width <= limit)) return;
    const int size = label.font_size();
    // Takes the width as proportional to the font size: size 30 and width 405 with a limit of 270
    // give 30 * 270 / 405 = 20.
    label.add_theme_font_size_override("font_size", static_cast<int>(std::lround(size * limit / width)));
}

}  // namespace

void Utils::limit_label_width(Label& label, double limit) {
    scale_label_to(label, limit, true);
}

void Utils::set_label_width(Label& label, double limit) {
    scale_label_to(label, limit, false);
}

void Utils::fix_grid_neighbors(TabContainer& tabs, int tab_index) {
    Node* at = tabs.get_tab_control(tab_index);
    while (at && !dynamic_cast<GridContainer*>(at))
        at = at->child(0);
    if (!at) return;
    std::vector<Control*> cells;
    for_each_child_control(*at, [&](Control& cell) { cells.push_back(&cell); });
    const auto cell = [&](size_t index) { return index < cells.size() ? cells[index] : nullptr; };
    for (size_t i = 0; i < cells.size(); ++i) {
        Control& here = *cells[i];
        // The arithmetic assumes three cells to a row and links only the second and third columns.
        // Cells 1 and 2 are in the top row, so up leads to the tabs; cell 4 goes up to 1, down to
        // 7 and right to 5.
        if (i == 1 || i == 2) {
            here.set_focus_neighbor(Side::TOP, &tabs);
            here.set_focus_neighbor(Side::BOTTOM, cell(i + 3));
        } else if (i % 3 != 0) {
            here.set_focus_neighbor(Side::TOP, cell(i - 3));
            if (Control* below = cell(i + 3)) here.set_focus_neighbor(Side::BOTTOM, below);
        }
        if (i % 3 == 1 && cell(i + 1)) here.set_focus_neighbor(Side::RIGHT, cell(i + 1));
        if (i % 3 == 2) here.set_focus_neighbor(Side::LEFT, cell(i - 1));
    }
}
