/*
 * Drives a Gui with synthetic key, pad and mouse events and checks which control ends up focused,
 * hovered or pressed. The tests mostly follow one order: make a Ui_fixture, hang controls under
 * its Gui, run the layout, then send events and read focus_owner() or what signal handlers
 * recorded. Layout comes first because directions and clicks are resolved against the places it
 * gives the controls. The helper structs keep references and pointers to nodes that the tree owns,
 * so they are declared after the fixture and used no longer than it lives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/popup.h"
#include "ui_test_support.h"

namespace {

// A 3 by 3 grid of buttons "0" to "8".
struct Button_grid {
    // Button i stands in row i / 3 and column i % 3, so button 5 is in the middle row at the
    // right. The tests read their expected focus moves off this numbering.
    explicit Button_grid(Control& parent) : grid(parent.emplace_child<GridContainer>("grid", 3)) {
        for (int i = 0; i < 9; ++i) {
            auto& button = grid.emplace_child<Button>(std::to_string(i), "Button " + std::to_string(i));
            // The minimum size makes each button large enough that a point 10 by 10 from its
            // corner is well inside it. With the grid at the origin, a click at {10, 10} lands on
            // button 0.
            button.custom_minimum_size = {200, 80};
            buttons.push_back(&button);
        }
    }
    GridContainer& grid;
    // Not owned: once a button is removed from the grid and destroyed, its entry here dangles.
    std::vector<Button*> buttons;
};

// One way of sending the same move. The caller passes both a key code and a pad button, and the
// function uses the one its device has, so a single table of steps serves both devices.
struct Device {
    const char* name;
    std::function<void(Ui_fixture&, int key, int pad_button)> press;
};

class Focus_by_device : public ::testing::TestWithParam<Device> {};

TEST_P(Focus_by_device, MovesThroughAGridAndPressesTheFocusedButton) {
    Ui_fixture ui;
    Button_grid grid(ui.gui);
    ui.gui.update_layout();
    // Moves start from the focused control, so the walk needs a known first one.
    grid.buttons[0]->grab_focus();
    const auto go = [&](int key, int button) { GetParam().press(ui, key, button); };
    struct Step {
        int key, button, expected;
    };
    // Expected values are cumulative, as focus is not reset between steps: 0, 1, 4, 7, then 7
    // again because nothing lies below the bottom row, then 6, 3, 4, 5, and 5 again at the right
    // edge. Inserting a step changes what the later ones must expect.
    const Step steps[] = {
        {SDLK_RIGHT, Input_event::PAD_DPAD_RIGHT, 1}, {SDLK_DOWN, Input_event::PAD_DPAD_DOWN, 4},
        {SDLK_DOWN, Input_event::PAD_DPAD_DOWN, 7},   {SDLK_DOWN, Input_event::PAD_DPAD_DOWN, 7},
        {SDLK_LEFT, Input_event::PAD_DPAD_LEFT, 6},   {SDLK_UP, Input_event::PAD_DPAD_UP, 3},
        {SDLK_RIGHT, Input_event::PAD_DPAD_RIGHT, 4}, {SDLK_RIGHT, Input_event::PAD_DPAD_RIGHT, 5},
        {SDLK_RIGHT, Input_event::PAD_DPAD_RIGHT, 5}};
    for (const Step& step : steps) {
        go(step.key, step.button);
        EXPECT_EQ(ui.gui.focus_owner(), grid.buttons[static_cast<size_t>(step.expected)]) << step.expected;
    }
    int presses = 0;
    // Connected after the walk, which ends on button 5, so the count covers the accept key or pad
    // button alone.
    grid.buttons[5]->pressed.connect_free([&] { ++presses; });
    go(SDLK_RETURN, Input_event::PAD_A);
    EXPECT_EQ(presses, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, Focus_by_device,
    ::testing::Values(Device{"keyboard", [](Ui_fixture& ui, int key, int) { ui.key(key); }},
                      Device{"gamepad", [](Ui_fixture& ui, int, int button) { ui.pad(button); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Focus, HeldKeyMovesOnceAndItsRepeatsMoveAgain) {
    Ui_fixture ui;
    Button_grid grid(ui.gui);
    ui.gui.update_layout();
    grid.buttons[0]->grab_focus();
    // Pressed and not released, which keeps the action held for the rest of the test.
    ui.gui.input(Input_event::key(SDLK_RIGHT, true), ui.map);
    ui.gui.input(Input_event::pad_button(Input_event::PAD_DPAD_RIGHT, true, 0),
                 ui.map);  // the same action, held
    // One step from 0 to 1, not two: a second device pressing an action that is already down does
    // not count as a new press.
    EXPECT_EQ(ui.gui.focus_owner(), grid.buttons[1]);
    Input_event repeat = Input_event::key(SDLK_RIGHT, true);
    // The echo flag is what tells a repeat from a fresh press. With it the held key moves again,
    // from 1 to 2.
    repeat.echo = true;
    ui.gui.input(repeat, ui.map);
    EXPECT_EQ(ui.gui.focus_owner(), grid.buttons[2]);
}

TEST(Focus, TheGuiListensToTheInputDevicesItIsGiven) {
    Ui_fixture ui;
    Button_grid grid(ui.gui);
    ui.gui.update_layout();
    Input devices;
    devices.map = Input_map::with_built_in_actions();
    ui.gui.listen_to(devices);
    grid.buttons[0]->grab_focus();
    // The event enters through the Input object and is never handed to the Gui directly, so the
    // move from 0 to 3 shows that listen_to connected the two.
    devices.push_event(Input_event::pad_button(Input_event::PAD_DPAD_DOWN, true, 0));
    EXPECT_EQ(ui.gui.focus_owner(), grid.buttons[3]);
}

TEST(Focus, ExplicitNeighbourWinsAndHiddenOrUnfocusableControlsAreSkipped) {
    Ui_fixture ui;
    Button_grid grid(ui.gui);
    ui.gui.update_layout();
    // Button 8 is neither straight below 0 nor the nearest to it, so reaching it can come from the
    // explicit neighbour alone.
    grid.buttons[0]->set_focus_neighbor(Side::BOTTOM, grid.buttons[8]);
    grid.buttons[8]->set_focus_neighbor(Side::TOP, grid.buttons[3]);
    grid.buttons[3]->visible = false;  // a hidden neighbour gives way to the nearest control
    grid.buttons[1]->focus_mode = Focus_mode::NONE;
    grid.buttons[0]->grab_focus();
    ui.key(SDLK_DOWN);
    EXPECT_EQ(ui.gui.focus_owner(), grid.buttons[8]);
    ui.key(SDLK_UP);
    // The neighbour set above 8 is button 3, which is hidden, so the search falls back to position
    // and finds 5, directly above 8.
    EXPECT_EQ(ui.gui.focus_owner(), grid.buttons[5]);
    grid.buttons[0]->grab_focus();
    ui.key(SDLK_RIGHT);
    // Button 1 is visible but takes no focus, so the move to the right passes over it to 2.
    EXPECT_EQ(ui.gui.focus_owner(), grid.buttons[2]);
    grid.buttons[1]->grab_focus();  // refused
    EXPECT_EQ(ui.gui.focus_owner(), grid.buttons[2]);
}

TEST(Focus, SignalsTellWhenItComesAndGoesAndAFreedControlLetsGo) {
    Ui_fixture ui;
    Button_grid grid(ui.gui);
    std::vector<std::string> log;
    for (Button* button : {grid.buttons[0], grid.buttons[1]}) {
        // The button pointer is captured by value because the loop variable is gone by the time
        // the signal fires. The log is captured by reference so that both buttons write to one
        // list and their order can be compared.
        button->focus_entered.connect_free([&log, button] { log.push_back("in " + button->name()); });
        button->focus_exited.connect_free([&log, button] { log.push_back("out " + button->name()); });
    }
    grid.buttons[0]->grab_focus();
    grid.buttons[1]->grab_focus();
    // The old owner reports its exit before the new one reports its entry.
    EXPECT_EQ(log, (std::vector<std::string>{"in 0", "out 0", "in 1"}));
    // remove_child hands over ownership, so button 1 is still alive in gone when the focus is
    // read: leaving the tree is enough to lose the focus, without being destroyed. The log was
    // compared before this, so the test says nothing about a signal on removal.
    std::unique_ptr<Node> gone = grid.grid.remove_child(*grid.buttons[1]);
    EXPECT_EQ(ui.gui.focus_owner(), nullptr);
}

// A grid with a two-button popup beside it in the tree. The popup is not opened here, so a test
// can set its flags first and then show it.
struct Screen_with_popup {
    explicit Screen_with_popup(Ui_fixture& ui)
        : grid(ui.gui),
          popup(ui.gui.emplace_child<Popup>("Popup")),
          ok(popup.emplace_child<HBoxContainer>("Buttons").emplace_child<Button>("OK", "OK")),
          cancel(static_cast<Control&>(*popup.child(0)).emplace_child<Button>("Cancel", "Cancel")) {
        ui.gui.update_layout();
        // The middle button holds the focus before the popup opens; it is the one that must have
        // it again afterwards.
        grid.buttons[4]->grab_focus();
    }
    // Members are initialised in the order they are declared, and that order matters: ok creates
    // the button row inside the popup, and cancel then looks that row up as the popup's child 0.
    // Declaring cancel before ok would look up a child that does not exist yet.
    Button_grid grid;
    Popup& popup;
    Button& ok;
    Button& cancel;
};

TEST(Popup_focus, ExclusivePopupKeepsTheKeysAndGivesTheFocusBackWhenItCloses) {
    Ui_fixture ui;
    Screen_with_popup screen(ui);
    screen.popup.popup_centered({400, 200});
    // Opening an exclusive popup takes the focus from button 4 without giving it to a control of
    // its own.
    EXPECT_EQ(ui.gui.focus_owner(), nullptr);
    ui.key(SDLK_DOWN);  // nothing focused in the popup yet: its first control takes the focus
    EXPECT_EQ(ui.gui.focus_owner(), &screen.ok);
    ui.key(SDLK_RIGHT);
    EXPECT_EQ(ui.gui.focus_owner(), &screen.cancel);
    ui.key(SDLK_UP);  // the screen behind stays out of reach
    EXPECT_EQ(ui.gui.focus_owner(), &screen.cancel);
    screen.popup.hide_popup();
    EXPECT_EQ(ui.gui.focus_owner(), screen.grid.buttons[4]);
}

TEST(Popup_focus, FocusComesBackWhenThePopupIsHiddenOrTakenAway) {
    // Neither way calls hide_popup(): one clears the visible flag, the other takes the popup out
    // of the tree.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        Ui_fixture ui;
        Screen_with_popup screen(ui);
        screen.popup.popup_centered();
        screen.ok.grab_focus();
        // Keeps the removed popup alive to the end of the pass, so the references in screen stay
        // valid.
        std::unique_ptr<Node> taken;
        if (remove) {
            taken = ui.gui.remove_child(screen.popup);
        } else {
            screen.popup.visible = false;
        }
        // The focus is checked after a step of the tree, not straight after the change.
        ui.tree.process_step(1.0 / 60);
        EXPECT_EQ(ui.gui.focus_owner(), screen.grid.buttons[4]);
        EXPECT_EQ(ui.gui.modal_popup(), nullptr);
    }
}

TEST(Popup_focus, UnfocusablePopupLeavesKeysAndMouseToTheScreen) {
    Ui_fixture ui;
    Screen_with_popup screen(ui);
    // Both flags are set before the popup opens, since opening is where an exclusive popup would
    // take the focus.
    screen.popup.unfocusable = true;
    screen.popup.exclusive = false;
    screen.popup.popup_centered({400, 200});
    EXPECT_EQ(ui.gui.focus_owner(), screen.grid.buttons[4]);
    ui.key(SDLK_RIGHT);
    EXPECT_EQ(ui.gui.focus_owner(), screen.grid.buttons[5]);
    screen.ok.grab_focus();
    // A grab from inside the popup is refused too, so 5 keeps the focus.
    EXPECT_EQ(ui.gui.focus_owner(), screen.grid.buttons[5]);
    int presses = 0;
    screen.grid.buttons[0]->pressed.connect_free([&] { ++presses; });
    ui.click(screen.grid.buttons[0]->get_global_rect().position + Vector2{10, 10});
    EXPECT_EQ(presses, 1);
}

TEST(Popup_mouse, ExclusivePopupSwallowsClicksOutsideItAndANonExclusiveOneDoesNot) {
    for (const bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive);
        Ui_fixture ui;
        Screen_with_popup screen(ui);
        screen.popup.exclusive = exclusive;
        screen.popup.popup_centered({400, 200});
        int behind = 0, inside = 0;
        screen.grid.buttons[0]->pressed.connect_free([&] { ++behind; });
        screen.ok.pressed.connect_free([&] { ++inside; });
        ui.click(screen.grid.buttons[0]->get_global_rect().position + Vector2{10, 10});
        // Comes after the click outside, so the count of 1 also shows that the popup is still up
        // in both modes.
        ui.click(screen.ok.get_global_rect().position + Vector2{5, 5});
        EXPECT_EQ(behind, exclusive ? 0 : 1);
        EXPECT_EQ(inside, 1);
    }
}

TEST(Mouse, ClickThroughTheLetterboxPressesTheButtonUnderIt) {
    Ui_fixture ui;
    Button_grid grid(ui.gui);
    grid.grid.position = {600, 300};
    // The scale is 1280 / 1920 = 2/3, so the picture is 720 high and leaves bars of (900 - 720) /
    // 2 = 90. Logical (600, 300) is therefore window (400, 290), and window y = 10 falls on the
    // upper bar.
    ui.gui.letterbox = Letterbox::fit({1920, 1080}, {1280, 900});  // bars above and below
    ui.gui.update_layout();
    std::vector<int> pressed;
    for (int i = 0; i < 9; ++i)
        grid.buttons[static_cast<size_t>(i)]->pressed.connect_free([&pressed, i] { pressed.push_back(i); });
    // Leaving out the separations, the centre is logical (1100, 420). Read as a window point, that
    // would be logical (1650, 495), to the right of the grid, so the second click hits no button.
    const Rect2 target = grid.buttons[5]->get_global_rect();
    ui.click_window(ui.gui.letterbox.to_window(target.position + target.size / 2));
    EXPECT_EQ(pressed, std::vector<int>{5});
    EXPECT_EQ(ui.gui.focus_owner(), grid.buttons[5]);
    // The same window point taken as a logical one would be another place altogether.
    ui.click_window(target.position + target.size / 2);
    ui.click_window({640, 10});  // on the bar
    EXPECT_EQ(pressed, std::vector<int>{5});
}

TEST(Mouse, HoverFollowsThePointerAndAReleaseOutsideDoesNotPress) {
    Ui_fixture ui;
    Button_grid grid(ui.gui);
    ui.gui.update_layout();
    std::vector<std::string> log;
    Button& first = *grid.buttons[0];
    first.mouse_entered.connect_free([&] { log.push_back("enter"); });
    first.mouse_exited.connect_free([&] { log.push_back("exit"); });
    first.pressed.connect_free([&] { log.push_back("pressed"); });
    ui.gui.input(Input_event::mouse_motion({10, 10}), ui.map);
    EXPECT_TRUE(first.is_hovered());
    // Press and release are sent separately because they happen at different places.
    Input_event down = Input_event::mouse_button(Gui::LEFT_MOUSE_BUTTON, true, 0);
    down.position = {10, 10};
    ui.gui.input(down, ui.map);
    // The pointer leaves while the button is down, so the exit is logged before the release. The
    // release then lands outside and adds no "pressed".
    ui.gui.input(Input_event::mouse_motion({1000, 1000}), ui.map);
    Input_event up = Input_event::mouse_button(Gui::LEFT_MOUSE_BUTTON, false, 0);
    up.position = {1000, 1000};
    ui.gui.input(up, ui.map);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
}

TEST(Mouse, AButtonFreedByItsOwnHandlerLeavesTheGuiSound) {
    Ui_fixture ui;
    Button_grid grid(ui.gui);
    ui.gui.update_layout();
    std::unique_ptr<Node> taken;
    Button& doomed = *grid.buttons[0];
    doomed.toggle_mode = true;
    // The handler destroys the button while its own signal is still being emitted. From then on
    // doomed and grid.buttons[0] dangle and must not be used below.
    doomed.toggled.connect_free([&](bool) {
        taken = grid.grid.remove_child(doomed);
        taken.reset();
    });
    ui.click({10, 10});
    EXPECT_EQ(grid.grid.child_count(), 8u);
    // Neither the focus nor the hover may go on pointing at the destroyed button.
    EXPECT_EQ(ui.gui.focus_owner(), nullptr);
    EXPECT_EQ(ui.gui.hovered(), nullptr);
    ui.click({10, 10});  // what now lies there takes the click
    // With button 0 gone the grid closes up, so button 1 now covers {10, 10} and a click gives it
    // the focus.
    EXPECT_EQ(ui.gui.focus_owner(), grid.buttons[1]);
}

}  // namespace
