/*
 * Checks the helpers that restyle, resize and link UI controls, using real controls under a Gui in
 * a bare scene tree. Results are read back through the controls' own getters: the style box or
 * font size in effect, the measured text width and the focus neighbours. Theme values are shared,
 * so the tests also look at what a helper leaves alone. The last test presses buttons that report
 * themselves through a signal.
 */
#include "utils/utils_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "engine/ui/containers.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "utils/utils.h"

namespace {

class Utils_controls : public ::testing::Test {
  protected:
    // The tree owns the Gui and must be declared before the reference that is initialised from its
    // root.
    SceneTree tree;
    Gui& gui = tree.root().emplace_child<Gui>();

    Label& label(std::string text) { return gui.emplace_child<Label>("label", std::move(text)); }
};

TEST_F(Utils_controls, ChangeBgColorMakesTheControlsOwnBoxFromItsThemeAndLeavesTheThemeAlone) {
    auto& button = gui.emplace_child<Button>("skin", "Skin");
    // Taken by value, so it still holds the themed colour and border after the helper has run and
    // can be compared with both the button's box and the theme's.
    const Style_box_flat themed = *button.get_theme_stylebox("focus");
    const Color hover{1, 0, 0, 1.0 / 3};
    Utils::change_bg_color(button, "focus", hover);
    ASSERT_NE(button.stylebox_override("focus"), nullptr);
    EXPECT_EQ(button.get_theme_stylebox("focus")->bg_color, hover);
    EXPECT_EQ(button.get_theme_stylebox("focus")->border_width, themed.border_width);
    EXPECT_EQ(gui.default_theme->stylebox("Button", "focus")->bg_color, themed.bg_color);
    Utils::change_bg_color(button, "focus", {0, 1, 0, 1});  // the same box again
    EXPECT_EQ(button.stylebox_override("focus")->bg_color, (Color{0, 1, 0, 1}));
}

TEST_F(Utils_controls, LimitLabelWidthOnlyShrinksAndSetLabelWidthFitsExactly) {
    Label& name = label("Christopher the Magnificent");
    const int size = name.font_size();
    const double width = name.text_width();
    struct Case {
        double limit;
        bool set;
        int expected;
    };
    // The expected size is the current size times limit / width, rounded to the nearest integer.
    // Half the width gives about half the size. At twice the width, limiting changes nothing,
    // whereas setting doubles the size.
    const Case cases[] = {
        {width / 2, false, static_cast<int>(std::lround(size * (width / 2) / width))},
        {width * 2, false, size},  // already narrow enough
        {width * 2, true, static_cast<int>(std::lround(size * 2.0))},
        {180, true, static_cast<int>(std::lround(size * 180 / width))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        // Drops the size left by the previous case. The expectations are computed from the theme's
        // size, so without this the halved font of the first case would carry over into the
        // second.
        name.remove_theme_font_size_override("font_size");
        if (c.set) {
            Utils::set_label_width(name, c.limit);
        } else {
            Utils::limit_label_width(name, c.limit);
        }
        EXPECT_EQ(name.font_size(), c.expected);
    }
}

TEST_F(Utils_controls, LimitLabelWidthStartsFromTheLabelsOwnSize) {
    Label& name = label("Pimlet");
    name.add_theme_font_size_override("font_size", 60);
    const double width = name.text_width();
    Utils::limit_label_width(name, width / 3);
    // A third of the width needs a third of the label's own 60, hence 20; starting from the
    // theme's size would give another number. The width is checked loosely because text need not
    // scale exactly with its font size.
    EXPECT_EQ(name.font_size(), 20);
    EXPECT_NEAR(name.text_width(), width / 3, width / 10);
}

TEST_F(Utils_controls, FixGridNeighborsLinksTheRowsOfATab) {
    auto& tabs = gui.emplace_child<TabContainer>("tabs");
    tabs.emplace_child<Control>("KEYBOARD");
    auto& page = tabs.emplace_child<MarginContainer>("GAMEPAD", 10);
    // The grid sits two containers below the tab page, so the helper has to search downwards for
    // it. With three columns, a cell's index in the vector is row * 3 + column.
    auto& grid = page.emplace_child<VBoxContainer>("column").emplace_child<GridContainer>("grid", 3);
    std::vector<Control*> cells;
    for (int row = 0; row < 3; ++row) {
        cells.push_back(&grid.emplace_child<Label>("label" + std::to_string(row), "Action"));
        cells.push_back(&grid.emplace_child<Button>("button" + std::to_string(row), "Key"));
        cells.push_back(&grid.emplace_child<Button>("reset" + std::to_string(row), "Reset"));
    }
    Utils::fix_grid_neighbors(tabs, 1);
    struct Expected {
        size_t cell;
        Control *top, *bottom, *left, *right;
    };
    // Labels get no links and are skipped as targets: cell 1 has no left neighbour although label
    // 0 stands there. The top row leads up to the tab container and the bottom row has nothing
    // below. For example, cell 4 (row 1, column 1) links up to 1, down to 7 and right to 5.
    const Expected expected[] = {
        {0, nullptr, nullptr, nullptr, nullptr},    {1, &tabs, cells[4], nullptr, cells[2]},
        {2, &tabs, cells[5], cells[1], nullptr},    {3, nullptr, nullptr, nullptr, nullptr},
        {4, cells[1], cells[7], nullptr, cells[5]}, {5, cells[2], cells[8], cells[4], nullptr},
        {7, cells[4], nullptr, nullptr, cells[8]},  {8, cells[5], nullptr, cells[7], nullptr},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.cell);
        const Control& cell = *cells[e.cell];
        EXPECT_EQ(cell.get_focus_neighbor(Side::TOP), e.top);
        EXPECT_EQ(cell.get_focus_neighbor(Side::BOTTOM), e.bottom);
        EXPECT_EQ(cell.get_focus_neighbor(Side::LEFT), e.left);
        EXPECT_EQ(cell.get_focus_neighbor(Side::RIGHT), e.right);
    }
}

TEST_F(Utils_controls, ButtonWithPressedIdNamesItselfToOneSharedHandler) {
    auto& grid = gui.emplace_child<GridContainer>("grid", 2);
    std::vector<std::string> pressed;
    for (const char* name : {"jump_button", "jump_reset", "slap_button", "slap_reset"}) {
        auto& button = grid.emplace_child<Button_with_pressed_id>(name, name);
        button.pressed_info.connect_free(
            [&](Button_with_pressed_id& which) { pressed.push_back(which.name()); });
    }
    // Children keep creation order, so index 2 is slap_button and index 1 is jump_reset. Pressing
    // them out of order shows that the handler gets the button that was pressed, not the last one
    // connected.
    static_cast<Button_with_pressed_id*>(grid.child(2))->press();
    static_cast<Button_with_pressed_id*>(grid.child(1))->press();
    EXPECT_EQ(pressed, (std::vector<std::string>{"slap_button", "jump_reset"}));
}

}  // namespace
