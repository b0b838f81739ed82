/*
 * Checks the rectangles that containers, presets and labels work out for themselves and their
 * children. A test builds controls under the Gui of a Ui_fixture, sets minimum sizes and flags,
 * calls update_layout() and compares positions and sizes with values worked out by hand. Child
 * rectangles are relative to the parent. Changes made after a layout show up in the rectangles
 * after the next update_layout(), while a label's lines can be read without one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/basic_controls.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "ui_test_support.h"

namespace {

// Adds a plain control whose wishes are just its minimum size and flags, so the results depend on
// the container alone. The parent owns the block. By default it fills its slot but does not ask
// for spare room, and the ratio matters only together with SIZE_EXPAND.
Control& add_block(Control& parent, Vector2 min, int h_flags = SIZE_FILL, int v_flags = SIZE_FILL,
                   double ratio = 1) {
    auto& block = parent.emplace_child<Control>();
    block.custom_minimum_size = min;
    block.size_flags_horizontal = h_flags;
    block.size_flags_vertical = v_flags;
    block.size_flags_stretch_ratio = ratio;
    return block;
}

// One row or column to lay out. The vectors main_flags, ratios and expected are read with the same
// index, so they must have equal lengths.
struct Box_case {
    const char* name;
    bool vertical;
    Vector2 box_size;
    std::vector<int> main_flags;  // per child, along the box
    std::vector<double> ratios;
    std::vector<Rect2> expected;
};

class Box_layout : public ::testing::TestWithParam<Box_case> {};

// Three children of minimum 100 by 50 (along by across), 10 apart.
TEST_P(Box_layout, PlacesChildren) {
    const Box_case& c = GetParam();
    Ui_fixture ui;
    // Both arms of the conditional need one type; casting the first to the base pointer lets the
    // second convert to it.
    BoxContainer* box = c.vertical ? static_cast<BoxContainer*>(&ui.gui.emplace_child<VBoxContainer>())
                                   : &ui.gui.emplace_child<HBoxContainer>();
    box->separation = 10;
    box->size = c.box_size;
    std::vector<Control*> blocks;
    for (size_t i = 0; i < c.main_flags.size(); ++i) {
        const Vector2 min = c.vertical ? Vector2{50, 100} : Vector2{100, 50};
        // The case's flag goes along the box and SIZE_FILL across it. This is why blocks with a
        // minimum of 50 across are expected 80 high in a row that is 80 high.
        const int h = c.vertical ? SIZE_FILL : c.main_flags[i], v = c.vertical ? c.main_flags[i] : SIZE_FILL;
        blocks.push_back(&add_block(*box, min, h, v, c.ratios[i]));
    }
    ui.gui.update_layout();
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocks[i]->get_rect(), c.expected[i]);
    }
}

// The first box asks for no size and grows to its minimum. In row_one_expands the spare 420 - 320
// = 100 goes to the middle child, making it 200. In row_ratios, 620 less two gaps of 10 and the
// fixed 100 leaves 500, split 1 to 3 into 125 and 375: the ratio divides the whole room of the
// expanding children, minimums included, not just the spare. In the column the middle slot is 500
// - 20 - 200 = 280 high, and centring 100 in it leaves 90 above.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Box_layout,
    ::testing::Values(Box_case{"row_at_minimum",
                               false,
                               {0, 0},
                               {SIZE_FILL, SIZE_FILL, SIZE_FILL},
                               {1, 1, 1},
                               {{{0, 0}, {100, 50}}, {{110, 0}, {100, 50}}, {{220, 0}, {100, 50}}}},
                      Box_case{"row_one_expands",
                               false,
                               {420, 80},
                               {SIZE_FILL, SIZE_EXPAND_FILL, SIZE_FILL},
                               {1, 1, 1},
                               {{{0, 0}, {100, 80}}, {{110, 0}, {200, 80}}, {{320, 0}, {100, 80}}}},
                      Box_case{"row_ratios",
                               false,
                               {620, 50},
                               {SIZE_EXPAND_FILL, SIZE_EXPAND_FILL, SIZE_FILL},
                               {1, 3, 1},
                               {{{0, 0}, {125, 50}}, {{135, 0}, {375, 50}}, {{520, 0}, {100, 50}}}},
                      Box_case{"column_centred_child",
                               true,
                               {60, 500},
                               {SIZE_FILL, SIZE_EXPAND | SIZE_SHRINK_CENTER, SIZE_FILL},
                               {1, 1, 1},
                               {{{0, 0}, {60, 100}}, {{0, 110 + 90}, {60, 100}}, {{0, 400}, {60, 100}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Box_layout, HiddenChildrenTakeNoRoomAndMinimumSumsTheRest) {
    Ui_fixture ui;
    auto& box = ui.gui.emplace_child<HBoxContainer>();
    box.separation = 10;
    add_block(box, {100, 20});
    add_block(box, {100, 70}).visible = false;
    Control& last = add_block(box, {30, 40});
    ui.gui.update_layout();
    // Width is 100 + 10 + 30, with one gap and not two, and height is the larger of 20 and 40. The
    // hidden block's 70 does not count.
    EXPECT_EQ(box.get_minimum_size(), (Vector2{140, 40}));
    EXPECT_EQ(box.size, (Vector2{140, 40}));
    EXPECT_EQ(last.position, (Vector2{110, 0}));
}

TEST(Grid_layout, ColumnsTakeTheirWidestAndRowsTheirTallest) {
    Ui_fixture ui;
    auto& grid = ui.gui.emplace_child<GridContainer>("grid", 3);
    grid.h_separation = 5;
    grid.v_separation = 7;
    // Filled row by row, with the last row one cell short. Column widths are max(10, 30) = 30,
    // max(40, 10) = 40 and 20; row heights are max(10, 10, 30) = 30 and max(15, 10) = 15.
    const Vector2 mins[] = {{10, 10}, {40, 10}, {20, 30}, {30, 15}, {10, 10}};
    std::vector<Control*> cells;
    for (const Vector2 min : mins)
        cells.push_back(&add_block(grid, min));
    ui.gui.update_layout();
    EXPECT_EQ(grid.size, (Vector2{30 + 40 + 20 + 10, 30 + 15 + 7}));
    EXPECT_EQ(cells[1]->get_rect(), (Rect2{{35, 0}, {40, 30}}));
    EXPECT_EQ(cells[3]->get_rect(), (Rect2{{0, 37}, {30, 15}}));
    // The cell starts at 30 + 5 across and 30 + 7 down, and is stretched from 10 by 10 to its
    // column's 40 and its row's 15.
    EXPECT_EQ(cells[4]->get_rect(), (Rect2{{35, 37}, {40, 15}}));
}

TEST(Grid_layout, ExpandingColumnTakesTheRoomLeft) {
    Ui_fixture ui;
    auto& grid = ui.gui.emplace_child<GridContainer>("grid", 2);
    grid.h_separation = 0;
    // The width leaves 300 - 50 = 250 for the expanding column. The height of 0 is below the
    // minimum and grows to 10.
    grid.size = {300, 0};
    add_block(grid, {50, 10});
    Control& wide = add_block(grid, {50, 10}, SIZE_EXPAND_FILL);
    ui.gui.update_layout();
    EXPECT_EQ(wide.get_rect(), (Rect2{{50, 0}, {250, 10}}));
}

TEST(Margin_layout, ChildFillsInsideTheMarginsAndMinimumAddsThem) {
    Ui_fixture ui;
    auto& margins = ui.gui.emplace_child<MarginContainer>("margins", 8);
    // Overrides one side of the common 8, so the minimum is 20 + 100 + 8 = 128 by 8 + 40 + 8 = 56.
    margins.margin_left = 20;
    Control& inner = add_block(margins, {100, 40});
    ui.gui.update_layout();
    EXPECT_EQ(margins.size, (Vector2{128, 56}));
    EXPECT_EQ(inner.get_rect(), (Rect2{{20, 8}, {100, 40}}));
}

TEST(Margin_layout, KeepsItsSizeWhenTheContentShrinksUntilReset) {
    Ui_fixture ui;
    auto& holder = ui.gui.emplace_child<MarginContainer>("holder", 10);
    Control& content = add_block(holder, {300, 100});
    ui.gui.update_layout();
    // The layout raises a size to the minimum but does not lower it again, so the holder stays at
    // 320 by 120 although it now needs only 120 by 70.
    content.custom_minimum_size = {100, 50};
    ui.gui.update_layout();
    EXPECT_EQ(holder.size, (Vector2{320, 120}));  // kept until told
    // Drops the kept size; the layout after it then settles on the current minimum.
    holder.reset_size();
    ui.gui.update_layout();
    EXPECT_EQ(holder.size, (Vector2{120, 70}));
    EXPECT_EQ(content.get_rect(), (Rect2{{10, 10}, {100, 50}}));
}

TEST(Preset_layout, FullRectAndCentre) {
    Ui_fixture ui;
    auto& full = ui.gui.emplace_child<ColorRect>();
    full.layout_preset = Layout_preset::FULL_RECT;
    auto& centred = ui.gui.emplace_child<Control>();
    centred.custom_minimum_size = {200, 100};
    centred.layout_preset = Layout_preset::CENTER;
    ui.gui.update_layout();
    EXPECT_EQ(full.get_rect(), (Rect2{{0, 0}, {1920, 1080}}));
    // Centred in 1920 by 1080: (1920 - 200) / 2 = 860 and (1080 - 100) / 2 = 490.
    EXPECT_EQ(centred.get_rect(), (Rect2{{860, 490}, {200, 100}}));
}

TEST(Label_layout, MeasuresItsTextWithTheFontItDrawsWith) {
    Ui_fixture ui;
    auto& label = ui.gui.emplace_child<Label>("label", "Quimpa");
    const Vector2 measured = ui.gui.measure(Theme::DEFAULT_FONT, Theme::DEFAULT_FONT_SIZE, "Quimpa");
    ui.gui.update_layout();
    EXPECT_GT(measured.x, 0);
    EXPECT_EQ(label.size, measured);
    label.add_theme_font_size_override("font_size", 46);
    // A lower bound, not an exact ratio, as glyph widths need not grow strictly in step with the
    // font size.
    EXPECT_GT(label.text_width(), 1.8 * measured.x);
    const auto& drawn = ui.draw().with_text("Quimpa");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->font_size, 46);
}

TEST(Label_layout, AutowrapBreaksBetweenWordsToFitTheWidth) {
    Ui_fixture ui;
    auto& column = ui.gui.emplace_child<VBoxContainer>();
    column.size = {0, 0};
    // The label gets its width from the column, and this minimum holds the column at 200.
    column.custom_minimum_size = {200, 0};
    auto& label = column.emplace_child<Label>("label", "the quick brown fox jumps over the lazy dog");
    label.autowrap = true;
    ui.gui.update_layout();
    const std::vector<std::string> lines = label.lines();
    // With a single line the checks in the loop would say nothing about wrapping, so the test
    // stops here.
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(ui.gui.measure(Theme::DEFAULT_FONT, label.font_size(), line).x, 200) << line;
        EXPECT_NE(line.front(), ' ');
        // Joining the lines with one space must give back the text, which shows that a break uses
        // up just the space it falls on and loses no word.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, label.text);
    // The label grew downwards to hold its lines, and its box with it.
    EXPECT_EQ(label.size.x, 200);
    EXPECT_DOUBLE_EQ(label.size.y, label.line_height() * static_cast<double>(lines.size()));
    EXPECT_EQ(column.size.y, label.size.y);
}

TEST(Label_layout, WordWiderThanTheLineKeepsALineOfItsOwnAndNewlinesBreak) {
    Ui_fixture ui;
    auto& label = ui.gui.emplace_child<Label>("label", "a Pneumonoultramicroscopic b\nc");
    label.autowrap = true;
    label.size = {60, 0};
    // The long word is wider than 60 but is not cut. It starts a new line and pushes "b" to the
    // next, while the newline breaks the text with or without autowrap.
    EXPECT_EQ(label.lines(), (std::vector<std::string>{"a", "Pneumonoultramicroscopic", "b", "c"}));
    label.autowrap = false;
    EXPECT_EQ(label.lines(), (std::vector<std::string>{"a Pneumonoultramicroscopic b", "c"}));
}

}  // namespace
