/*
 * Sends clicks, keys and typed text to controls through a shared fixture and checks the signals,
 * focus, layout and drawing that result. Handlers append to a local list or count, so a test sees
 * how many signals came, and often in which order, as well as what they carried. Tests that read a
 * position or size call update_layout first where the layout must already be current.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/list_controls.h"
#include "engine/ui/popup.h"
#include "engine/ui/range_controls.h"
#include "ui_test_support.h"

namespace {

// Global, since clicks are given in screen coordinates. It holds only for the moment of the call:
// ask again once a scroll or layout has moved the control.
Vector2 centre(const Control& control) {
    const Rect2 rect = control.get_global_rect();
    return rect.position + rect.size / 2;
}

TEST(Buttons, ToggleAndCheckBoxFlipOnEachPressAndSayTheirState) {
    Ui_fixture ui;
    auto& toggle = ui.gui.emplace_child<Button>("toggle", "Moving");
    toggle.toggle_mode = true;
    auto& check = ui.gui.emplace_child<CheckBox>("check", "Fullscreen");
    // Keeps the two apart, so that the click on the toggle does not land on the check box.
    check.position = {0, 100};
    std::vector<bool> toggles;
    for (BaseButton* button : {static_cast<BaseButton*>(&toggle), static_cast<BaseButton*>(&check)})
        button->toggled.connect_free([&](bool on) { toggles.push_back(on); });
    ui.click(centre(toggle));
    check.grab_focus();
    ui.key(SDLK_SPACE);
    ui.key(SDLK_SPACE);
    // Both buttons write to one list: the click turns the toggle on, then the two presses of space
    // turn the check box on and off.
    EXPECT_EQ(toggles, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(toggle.is_pressed());
    EXPECT_FALSE(check.is_pressed());
    // Changes the state silently, so the set_pressed that follows finds nothing to change and the
    // count stays at three.
    check.set_pressed_no_signal(true);
    check.set_pressed(true);  // no change, no signal
    EXPECT_EQ(toggles.size(), 3u);
}

// Tries both ways of pressing, the mouse and the accept key, since each could get past the
// disabled flag on its own.
TEST(Buttons, DisabledButtonIgnoresClicksAndAccept) {
    Ui_fixture ui;
    auto& button = ui.gui.emplace_child<Button>("b", "OK");
    int presses = 0;
    button.pressed.connect_free([&] { ++presses; });
    button.disabled = true;
    ui.click(centre(button));
    button.grab_focus();
    ui.key(SDLK_RETURN);
    EXPECT_EQ(presses, 0);
}

TEST(Slider, DragsReportTheirStartEndAndWhetherTheValueChanged) {
    Ui_fixture ui;
    auto& slider = ui.gui.emplace_child<HSlider>("volume");
    slider.max_value = 1000;
    slider.size = {1000, 30};
    slider.position = {100, 100};
    std::vector<std::string> log;
    slider.value_changed.connect_free(
        [&](double value) { log.push_back("value " + std::to_string(int(value))); });
    slider.drag_started.connect_free([&] { log.push_back("start"); });
    slider.drag_ended.connect_free(
        [&](bool changed) { log.push_back(changed ? "end changed" : "end same"); });
    // The slider is 1000 wide, starts at x = 100 and runs to 1000, so 250 pixels along it is the
    // value 250. The second click finds that value already set: it starts and ends a drag but
    // reports no value.
    ui.click({100 + 250, 115});
    ui.click({100 + 250, 115});
    EXPECT_EQ(log, (std::vector<std::string>{"start", "value 250", "end changed", "start", "end same"}));
    EXPECT_TRUE(slider.has_focus());
    log.clear();
    ui.key(SDLK_RIGHT);  // a focused slider takes left and right for itself
    EXPECT_EQ(log, std::vector<std::string>{"value 251"});
    EXPECT_EQ(ui.gui.focus_owner(), &slider);
}

TEST(Slider, ValuesAreSteppedAndClamped) {
    HSlider slider;
    slider.min_value = 10;
    slider.max_value = 50;
    slider.step = 5;
    // Values go to the nearest step and stay within the bounds: 12 is closer to 10 than to 15, 13
    // is closer to 15, 37.4 goes down to 35, and 51 is held at 50.
    const std::pair<double, double> cases[] = {{12, 10}, {13, 15}, {-100, 10}, {51, 50}, {37.4, 35}};
    for (const auto& [given, kept] : cases) {
        slider.set_value_no_signal(given);
        EXPECT_EQ(slider.get_value(), kept) << given;
    }
}

TEST(Spin_box, ArrowsAndUpDownChangeItByAStepWithinBounds) {
    Ui_fixture ui;
    auto& spin = ui.gui.emplace_child<SpinBox>("port");
    spin.min_value = 1;
    spin.max_value = 3;
    spin.set_value_no_signal(2);
    spin.suffix = " s";
    std::vector<double> values;
    spin.value_changed.connect_free([&](double value) { values.push_back(value); });
    spin.grab_focus();
    ui.key(SDLK_UP);
    ui.key(SDLK_UP);  // at the top already
    // The text shown carries the suffix, while the signal passes the bare number.
    EXPECT_EQ(spin.get_text(), "3 s");
    ui.gui.update_layout();
    const Rect2 rect = spin.get_global_rect();
    // Two pixels in from the bottom right corner, where the arrow that lowers the value lies. The
    // second press of up changed nothing and so gave no signal, which leaves 3 and then 2.
    ui.click(rect.position + Vector2{rect.size.x - 2, rect.size.y - 2});  // the lower arrow
    EXPECT_EQ(values, (std::vector<double>{3, 2}));
}

TEST(Option_button, ChoosingInTheListSelectsAndGivesTheFocusBack) {
    Ui_fixture ui;
    auto& options = ui.gui.emplace_child<OptionButton>("Language_options");
    for (const char* language : {"ENGLISH", "FRANÇAIS", "DEUTSCH"})
        options.add_item(language);
    // The first item added becomes the selection without a call to select.
    EXPECT_EQ(options.get_selected(), 0);
    std::vector<int> selected;
    options.item_selected.connect_free([&](int index) { selected.push_back(index); });
    options.grab_focus();
    // Accept opens the list and moves the focus into it; list_popup is null whenever the list is
    // closed.
    ui.key(SDLK_RETURN);
    Popup* list = options.list_popup();
    ASSERT_NE(list, nullptr);
    // The list opens on the selected item 0, so two steps down reach item 2.
    ui.key(SDLK_DOWN);
    ui.key(SDLK_DOWN);
    ui.key(SDLK_RETURN);
    EXPECT_EQ(selected, std::vector<int>{2});
    EXPECT_EQ(options.text, "DEUTSCH");
    EXPECT_EQ(options.list_popup(), nullptr);
    EXPECT_EQ(ui.gui.focus_owner(), &options);
    options.select(1);  // by code: no signal
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(options.text, "FRANÇAIS");
}

TEST(Option_button, CancelClosesTheListAndTheMenusHoverColourShowsTheFocusedItem) {
    Ui_fixture ui;
    // The cancel action gets its key here, as the test depends on Escape reaching the list.
    ui.map.add_action(Gui::UI_CANCEL);
    ui.map.action_add_event(Gui::UI_CANCEL, Input_event::key(SDLK_ESCAPE));
    auto& options = ui.gui.emplace_child<OptionButton>("Mode");
    options.add_item("RECESS");
    options.add_item("TAG");
    int selections = 0;
    options.item_selected.connect_free([&](int) { ++selections; });
    const Color hover{1, 0, 0, 1.0 / 3};
    // Marks the hover box with a colour of the test's own, so that a drawn command can be
    // recognised by it.
    ui.gui.default_theme->stylebox("PopupMenu", "hover")->bg_color = hover;
    options.grab_focus();
    ui.key(SDLK_RETURN);
    ui.key(SDLK_DOWN);
    Popup* list = options.list_popup();
    ASSERT_NE(list, nullptr);
    const Control* tag = static_cast<const Control*>(list->get_node("Items/Item1"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(ui.gui.focus_owner(), tag);
    bool hover_drawn = false;
    // The colour alone would not tell which item is lit, so the command must also start at the
    // focused item's corner.
    for (const Draw_command& command : ui.draw().commands())
        hover_drawn |= command.color == hover && command.transform.origin == tag->get_global_rect().position;
    EXPECT_TRUE(hover_drawn);
    ui.key(SDLK_ESCAPE);
    EXPECT_EQ(options.list_popup(), nullptr);
    // Moving through the list only moved the focus: without an accept the selection stays at 0 and
    // no signal is sent.
    EXPECT_EQ(options.get_selected(), 0);
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(ui.gui.focus_owner(), &options);
}

TEST(Line_edit, TypingErasingAndTheLengthLimitWorkOnWholeCharacters) {
    Ui_fixture ui;
    auto& field = ui.gui.emplace_child<LineEdit>("name");
    // Counted in characters, not bytes: "Zoëé" is four characters but six bytes in UTF-8, and
    // still has room for one more.
    field.max_length = 5;
    std::vector<std::string> changes, submitted;
    field.text_changed.connect_free([&](const std::string& text) { changes.push_back(text); });
    field.text_submitted.connect_free([&](const std::string& text) { submitted.push_back(text); });
    field.grab_focus();
    ui.gui.input_text("Zoé");
    ui.key(SDLK_LEFT);  // the caret moves inside the field; the focus stays
    ui.gui.input_text("ë");
    EXPECT_EQ(field.get_text(), "Zoëé");
    // The caret stands before the last é, so the x goes there and y and z are dropped.
    ui.gui.input_text("xyz");  // only one character fits
    EXPECT_EQ(field.get_text(), "Zoëxé");
    // Takes out the x before the caret. After End, the next backspace removes the whole é, both of
    // its bytes, and leaves "Zoë".
    ui.key(SDLK_BACKSPACE);
    ui.key(SDLK_END);
    ui.key(SDLK_BACKSPACE);
    ui.key(SDLK_SPACE);  // typed as text, not an accept
    ui.key(SDLK_RETURN);
    // Neither the space key nor Return adds an entry: characters arrive through input_text, and
    // Return only submits. The focus stays in the field afterwards.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoé", "Zoëé", "Zoëxé", "Zoëé", "Zoë"}));
    EXPECT_EQ(submitted, std::vector<std::string>{"Zoë"});
    EXPECT_EQ(ui.gui.focus_owner(), &field);
}

TEST(Item_list, KeysMoveTheSelectionAndAcceptOrASecondClickActivates) {
    Ui_fixture ui;
    auto& list = ui.gui.emplace_child<ItemList>("lobbies");
    list.auto_height = true;
    for (const char* lobby : {"Ana", "Bob", "Cid"})
        list.add_item(lobby);
    ui.gui.update_layout();
    // With auto_height the list grows until all three rows fit.
    EXPECT_GE(list.size.y, 3 * list.item_height());
    std::vector<std::string> log;
    list.item_selected.connect_free([&](int index) { log.push_back("select " + std::to_string(index)); });
    list.item_activated.connect_free([&](int index) { log.push_back("activate " + std::to_string(index)); });
    // One and a half rows down is the middle of row 1, with 4 pixels allowed above the first row.
    const Vector2 second_row = list.get_global_rect().position + Vector2{20, 4 + 1.5 * list.item_height()};
    ui.click(second_row);
    ui.click(second_row);
    ui.key(SDLK_DOWN);
    ui.key(SDLK_RETURN);
    // The first click selects and a click on the row already selected activates it. Down selects
    // the next row by itself, and accept activates that one.
    EXPECT_EQ(log, (std::vector<std::string>{"select 1", "activate 1", "select 2", "activate 2"}));
    EXPECT_EQ(list.get_selected_items(), std::vector<int>{2});
}

TEST(Tab_container, ShowsOnePageAndTurnsThemWithLeftAndRight) {
    Ui_fixture ui;
    auto& tabs = ui.gui.emplace_child<TabContainer>("tabs");
    auto& keyboard = tabs.emplace_child<Control>("KEYBOARD");
    auto& gamepad = tabs.emplace_child<Control>("GAMEPAD");
    std::vector<int> changes;
    tabs.tab_changed.connect_free([&](int tab) { changes.push_back(tab); });
    ui.gui.update_layout();
    EXPECT_TRUE(keyboard.visible);
    EXPECT_FALSE(gamepad.visible);
    tabs.grab_focus();
    ui.key(SDLK_RIGHT);
    ui.key(SDLK_RIGHT);  // the last tab: the focus may move on instead
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_TRUE(gamepad.visible);
    // The page begins right below the strip of tabs.
    EXPECT_EQ(gamepad.position.y, tabs.tab_height());
    // The page has no text of its own, so this is the tab's title, taken from the child's name.
    EXPECT_FALSE(ui.draw().with_text("GAMEPAD").empty());
}

TEST(Scroll_container, ShowsTheControlAskedForAndClicksOnlyReachWhatShows) {
    Ui_fixture ui;
    auto& scroll = ui.gui.emplace_child<ScrollContainer>("strip");
    scroll.size = {300, 100};
    auto& row = scroll.emplace_child<HBoxContainer>("row");
    std::vector<Button*> tiles;
    for (int i = 0; i < 6; ++i) {
        tiles.push_back(&row.emplace_child<Button>(std::to_string(i), "tile"));
        tiles.back()->custom_minimum_size = {100, 100};
    }
    ui.gui.update_layout();
    // Six tiles of 100 and five gaps of 4 make 620, less the 300 that show: 320.
    EXPECT_EQ(scroll.max_scroll().x, 6 * 100 + 5 * 4 - 300);
    int last_pressed = 0;
    tiles[5]->pressed.connect_free([&] { ++last_pressed; });
    // The last tile's centre is at 5 * 104 + 50 = 570, well past the view's width of 300.
    ui.click(centre(*tiles[5]));  // outside the view
    EXPECT_EQ(last_pressed, 0);
    scroll.ensure_control_visible(*tiles[5]);
    // The tile asked for is the last, so showing it whole takes the full scroll of 320; its centre
    // then lies at 570 - 320 = 250, inside the view.
    EXPECT_EQ(scroll.scroll_horizontal, scroll.max_scroll().x);
    ui.click(centre(*tiles[5]));
    EXPECT_EQ(last_pressed, 1);
}

TEST(Scroll_container, DrawsItsContentOnlyInsideItsView) {
    Ui_fixture ui;
    auto& scroll = ui.gui.emplace_child<ScrollContainer>("strip");
    scroll.position = {100, 50};
    scroll.size = {250, 100};
    auto& row = scroll.emplace_child<HBoxContainer>("row");
    row.separation = 0;
    for (const char* name : {"first", "second", "third", "fourth"})
        row.emplace_child<Button>(name, name).custom_minimum_size = {100, 100};
    ui.gui.emplace_child<Button>("outside", "outside").position = {600, 50};
    scroll.scroll_horizontal = 50;
    const Rect2 view{{100, 50}, {250, 100}}, screen{{0, 0}, {1920, 1080}};
    const auto& drawn = ui.draw();
    // The fourth button starts at 300 - 50 = 250, just at the view's right edge. It is still
    // recorded once, and it is the clip that keeps it off the screen.
    for (const char* name : {"first", "second", "third", "fourth"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(drawn.with_text(name).size(), 1u);
        EXPECT_EQ(drawn.with_text(name)[0]->clip, view);
    }
    ASSERT_EQ(drawn.with_text("outside").size(), 1u);
    // The clip must not stay in force after the container: a control outside it gets the whole
    // screen.
    EXPECT_EQ(drawn.with_text("outside")[0]->clip, screen);
}

TEST(Scroll_container, FollowsTheFocusWhenAskedTo) {
    Ui_fixture ui;
    auto& scroll = ui.gui.emplace_child<ScrollContainer>("strip");
    scroll.size = {250, 100};
    scroll.follow_focus = true;
    auto& row = scroll.emplace_child<HBoxContainer>("row");
    row.separation = 0;
    for (int i = 0; i < 5; ++i)
        row.emplace_child<Button>(std::to_string(i), "tile").custom_minimum_size = {100, 100};
    ui.gui.update_layout();
    static_cast<Control*>(row.child(0))->grab_focus();
    ui.key(SDLK_RIGHT);
    ui.key(SDLK_RIGHT);
    EXPECT_EQ(ui.gui.focus_owner(), row.child(2));
    // Tile 2 ends at 300 and the view is 250 wide, so 50 is the least scroll that shows it whole.
    EXPECT_EQ(scroll.scroll_horizontal, 50);
    ui.key(SDLK_LEFT);
    ui.key(SDLK_LEFT);
    // Tile 1, from 100 to 200, already shows at a scroll of 50; going on to tile 0 brings the
    // scroll back to the start.
    EXPECT_EQ(scroll.scroll_horizontal, 0);
}

}  // namespace
