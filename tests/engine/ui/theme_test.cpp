/*
 * Checks where controls take their look from, and that changes to it reach the next draw. Values
 * are looked up when they are needed, first among the control's own overrides, then in the nearest
 * theme above it, then in the Gui's default. Two of the tests judge by the recorded draw commands,
 * and one reads the font size straight from the labels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui_test_support.h"

namespace {

// The fill colours of the button's box as drawn (its polygon, rounded or not).
Color drawn_box_color(Ui_fixture& ui) {
    // Takes the first filled shape in drawing order, so it gives the button's box as long as
    // nothing else draws one before it. If no box is drawn it returns a default Color.
    for (const Draw_command& command : ui.draw().commands()) {
        if (command.kind == Draw_kind::POLYGON || (command.kind == Draw_kind::RECT && command.filled))
            return command.color;
    }
    return {};
}

TEST(Theme, ASharedThemeRecolouredAtRunTimeChangesEveryControlUsingIt) {
    Ui_fixture ui;
    // A theme copied from the default, so that the edits below go to this object and the Gui's own
    // look can be compared at the end.
    auto menu_theme = std::make_shared<Theme>(*Theme::make_default());
    auto& screen = ui.gui.emplace_child<Control>("screen");
    screen.theme = menu_theme;
    auto& button = screen.emplace_child<Button>("Play_game", "PLAY");
    button.toggle_mode = true;
    // Puts the button in its "pressed" look without any input, so that the style edited below is
    // the one drawn.
    button.set_pressed_no_signal(true);
    const Color red_hue{1, 0, 0, 1.0 / 3};
    menu_theme->stylebox("Button", "pressed")->bg_color = red_hue;
    EXPECT_EQ(drawn_box_color(ui), red_hue);
    const Color green_hue{0, 1, 0, 1.0 / 3};
    // The theme is not assigned again after the edit, so the new colour shows up only if the draw
    // reads the shared theme afresh.
    menu_theme->stylebox("Button", "pressed")->bg_color = green_hue;
    EXPECT_EQ(drawn_box_color(ui), green_hue);
    // The Gui's own look is not touched.
    EXPECT_NE(ui.gui.default_theme->stylebox("Button", "pressed")->bg_color, green_hue);
}

TEST(Theme, OwnOverrideBeatsTheNearestThemeWhichBeatsTheGuis) {
    Ui_fixture ui;
    auto outer = std::make_shared<Theme>(), inner = std::make_shared<Theme>();
    outer->set_font_size("Label", "font_size", 30);
    inner->set_font_size("Label", "font_size", 40);
    auto& outside = ui.gui.emplace_child<Control>("outside");
    outside.theme = outer;
    auto& inside = outside.emplace_child<Control>("inside");
    auto& label = inside.emplace_child<Label>("label", "text");
    // The label has no theme of its own and neither has inside, so the value comes from two levels
    // up.
    EXPECT_EQ(label.font_size(), 30);
    inside.theme = inner;
    EXPECT_EQ(label.font_size(), 40);
    label.add_theme_font_size_override("font_size", 38);
    EXPECT_EQ(label.font_size(), 38);
    label.remove_theme_font_size_override("font_size");
    auto& elsewhere = ui.gui.emplace_child<Label>("plain", "text");
    // Removing the override uncovers the inner theme's 40 again. The other label hangs outside
    // both themed controls and gets the default.
    EXPECT_EQ(label.font_size(), 40);
    EXPECT_EQ(elsewhere.font_size(), Theme::DEFAULT_FONT_SIZE);
}

TEST(Theme, RoundedBoxesAreDrawnAsAPolygonInsideTheirRectWithABorder) {
    Ui_fixture ui;
    auto& button = ui.gui.emplace_child<Button>("b", "OK");
    button.position = {100, 50};
    Style_box_flat box;
    box.bg_color = {0, 0, 1, 1};
    box.corner_radius = 10;
    box.border_width = 2;
    box.border_color = {1, 0, 0, 1};
    // An untouched button is drawn with its "normal" box.
    button.add_theme_stylebox_override("normal", box);
    bool filled = false, bordered = false;
    ui.gui.update_layout();
    for (const Draw_command& command : ui.draw().commands()) {
        if (command.kind == Draw_kind::POLYGON && command.color == box.bg_color) {
            filled = true;
            for (const Vector2 point : command.points) {
                // Points are relative to the button, so the rectangle starts at zero although the
                // button is at {100, 50}. The extra 0.001 admits points that rounding puts
                // slightly past the right or bottom edge.
                EXPECT_TRUE(Rect2({{}, button.size + Vector2{0.001, 0.001}}).has_point(point));
            }
        }
        bordered |=
            command.kind == Draw_kind::POLYLINE && command.closed && command.color == box.border_color;
    }
    EXPECT_TRUE(filled);
    EXPECT_TRUE(bordered);
}

}  // namespace
