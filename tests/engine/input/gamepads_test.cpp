/*
 * Virtual controllers are attached through SDL, and the tests check what reaches the Input object:
 * device numbers, pad ids, button and stick events. The fixture's signal handlers gather
 * connection changes and events in two vectors. Each change to a virtual pad is followed by
 * Virtual_pads::pump before anything is checked.
 */
#include "engine/input/gamepads.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/virtual_pads.h"

namespace {

class Gamepads_test : public testing::Test {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without
        // virtual controllers reports a skip instead of failures.
        if (!pads.available()) GTEST_SKIP() << "no SDL game controllers here: " << SDL_GetError();
        input.joy_connection_changed.connect_free(
            [this](int device, bool connected) { changes.emplace_back(device, connected); });
        input.event_received.connect_free([this](const Input_event& event) { events.push_back(event); });
    }

    Virtual_pads pads;
    Input input;
    std::vector<std::pair<int, bool>> changes;
    std::vector<Input_event> events;
};

TEST_F(Gamepads_test, PadsAreNumberedFromZeroAndKnownByVendorAndProduct) {
    // With this hint at "0" SDL reports face buttons by position, not by printed label, so PAD_A
    // is the same place on every pad.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS), "0");
    const SDL_JoystickID first = pads.attach("Nintendo Switch Pro Controller", 0x057e, 0x2009);
    const SDL_JoystickID second = pads.attach("Xbox 360 Controller", 0x045e, 0x028e);
    Virtual_pads::pump(input);
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));
    ASSERT_NE(input.gamepads.find(0), nullptr);
    EXPECT_EQ(input.gamepads.find(0)->name, "Nintendo Switch Pro Controller");
    // The id is vendor:product in decimal: 0x057e is 1406 and 0x2009 is 8201.
    EXPECT_EQ(input.gamepads.find(0)->pad_id(), "1406:8201");
    EXPECT_EQ(input.gamepads.find(1)->pad_id(), "1118:654");

    // A number freed by an unplugged pad goes to the next one.
    pads.detach(first);
    // Pumped before the next attach, so that number 0 is already free when the new pad asks for
    // one.
    Virtual_pads::pump(input);
    EXPECT_EQ(changes.back(), std::make_pair(0, false));
    EXPECT_EQ(input.gamepads.connected(), std::vector<int>{1});
    pads.attach("PS4 Controller", 0x054c, 0x09cc);
    Virtual_pads::pump(input);
    EXPECT_EQ(changes.back(), std::make_pair(0, true));
    // The list is in order of connection, not of number: pad 1 stayed, and the new 0 comes after
    // it.
    EXPECT_EQ(input.gamepads.connected(), (std::vector<int>{1, 0}));
    (void)second;
}

TEST_F(Gamepads_test, ButtonsAndSticksArriveFromTheirDevice) {
    input.map.add_action("act");
    input.map.action_add_event("act", Input_event::pad_button(Input_event::PAD_A, true, 0));
    const SDL_JoystickID pad = pads.attach("Xbox 360 Controller", 0x045e, 0x028e);
    Virtual_pads::pump(input);
    pads.rest_triggers(pad);
    Virtual_pads::pump(input);
    // Drops whatever connecting and resting the triggers sent, since the match below allows
    // exactly two events.
    events.clear();

    pads.press(pad, SDL_CONTROLLER_BUTTON_A);
    pads.tilt(pad, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
    Virtual_pads::pump(input);
    EXPECT_TRUE(input.is_action_pressed("act"));
    // Either order is accepted. The axis minimum must arrive as exactly -1.
    EXPECT_THAT(events,
                testing::UnorderedElementsAre(Input_event::pad_button(Input_event::PAD_A, true, 0),
                                              Input_event::pad_axis(Input_event::AXIS_LEFT_Y, -1, 0)));

    pads.press(pad, SDL_CONTROLLER_BUTTON_A, false);
    Virtual_pads::pump(input);
    EXPECT_FALSE(input.is_action_pressed("act"));
}

}  // namespace
