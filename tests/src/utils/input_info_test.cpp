/*
 * These tests run a whole game instance through Test_app, feed it virtual SDL game controllers or
 * pushed events, and check how input_info() picks a pad's layout, names its buttons, and decides
 * between keyboard and gamepad mode. The fixture first makes sure pads can be attached. A test
 * then calls start(), which begins recording mode changes, and uses plug(), unplug() and push() to
 * send input one game step at a time. The later tests need no pads and cover the mouse pointer:
 * its picture and hotspot for a window size, and when it is visible.
 */
#include "utils/input_info.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/config_file.h"
#include "engine/i18n/translation.h"
#include "engine/input/input.h"
#include "engine/input/virtual_pads.h"
#include "test_app.h"
#include "utils/config.h"
#include "utils/debug.h"

namespace {

using Type = Input_info::Gamepad_type;
using Event = Input_event;

// The id is vendor and product in decimal joined by a colon: 0x045e is 1118 and 0x028e is 654.
constexpr uint16_t XBOX_VENDOR = 0x045e, XBOX_PRODUCT = 0x028e;  // pad id "1118:654"

class Input_info_test : public testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so machines without controller support
        // report a skip and not a failure.
        if (!pads.available()) GTEST_SKIP() << "no SDL game controllers here: " << SDL_GetError();
    }

    // The callback goes on to Test_app::start. One step passes before the listener is connected,
    // so mode changes during start-up never end up in modes.
    App& start(const std::function<void(App&)>& before = {}) {
        App& app = test.start(before);
        app.step();
        input_info().input_mode_changed.connect_free(
            [this] { modes.push_back(input_info().gamepad_used()); });
        return app;
    }

    // Plugs a pad in and lets the game see it.
    SDL_JoystickID plug(const char* name, uint16_t vendor = XBOX_VENDOR, uint16_t product = XBOX_PRODUCT) {
        // The new pad is pumped into the game first. Its triggers are then put at rest and pumped
        // again, so that change has also arrived before the test sends input of its own.
        const SDL_JoystickID pad = pads.attach(name, vendor, product);
        pump();
        pads.rest_triggers(pad);
        pump();
        return pad;
    }
    void unplug(SDL_JoystickID pad) {
        pads.detach(pad);
        pump();
    }
    // The game advances one step before the pad events are delivered. push() does the same, so two
    // inputs sent in a row are always a step apart.
    void pump() {
        test.app().step();
        Virtual_pads::pump(test.app().input());
    }
    void push(const Event& event) {
        test.app().step();
        test.app().input().push_event(event);
    }

    // Declared before test, so the pads are constructed first and destroyed after the app that
    // reads them.
    Virtual_pads pads;
    Test_app test;
    std::vector<bool> modes;  // gamepad_used as each input_mode_changed listener saw it
};

TEST_F(Input_info_test, PadLayoutBySavedIdElseByNameWithExactCase) {
    ConfigFile file;
    // The file has to exist before start(), which reads it. Of the three entries only 0, the
    // Nintendo layout, is a usable value: 7 is out of range and "XBOX" is text where a number is
    // needed.
    file.set_value("Gamepad_input", "types", Dictionary{{"1406:8201", 0}, {"1:2", 7}, {"3:4", "XBOX"}});
    ASSERT_TRUE(file.save(test.data_dir() / Config::CONFIG_FILE_NAME).ok());
    start();
    EXPECT_EQ(input_info().saved_gamepads, (Dictionary{{"1406:8201", 0}}));  // the unreadable ones dropped

    struct Case {
        const char* pad_id;
        const char* name;
        Type type;
    };
    // The id "9:9" has no saved entry, so the name decides. Matching is case sensitive: "nintendo
    // switch" and "PLAYSTATION" match nothing and fall back to Xbox, as the empty name does.
    const std::vector<Case> cases = {
        {"9:9", "Nintendo Switch Pro Controller", Type::NINTENDO},
        {"9:9", "Joy-Con Switch", Type::NINTENDO},
        {"9:9", "nintendo switch", Type::XBOX},
        {"9:9", "Wireless PS4", Type::PLAYSTATION},
        {"9:9", "PS5 Controller", Type::PLAYSTATION},
        {"9:9", "PS2 adapter", Type::PLAYSTATION},
        {"9:9", "Playstation pad", Type::PLAYSTATION},
        {"9:9", "Sony PLAYSTATION(R)3 Controller", Type::XBOX},
        {"9:9", "Xbox 360 Controller", Type::XBOX},
        {"9:9", "", Type::XBOX},
        {"1406:8201", "PS4 Controller", Type::NINTENDO},  // saved wins over the name
        {"1:2", "PS4 Controller", Type::PLAYSTATION},     // a bad saved value counts for nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(input_info().gamepad_type(c.pad_id, c.name), c.type) << c.pad_id << " " << c.name;
}

TEST_F(Input_info_test, EventNamesFollowTheLayoutOfTheirPad) {
    App& app = start();
    // This entry supplies the text that the space key case below expects.
    app.translations().load_text("en", "SPACE = Space bar\n", "test");
    // With no pad at all everything reads as Xbox.
    EXPECT_EQ(input_info().event_name(Event::pad_button(Event::PAD_A)), "A");
    EXPECT_EQ(input_info().event_name(Event::pad_button(Event::PAD_A, true, 4)), "A");

    // The order of these two calls gives the device numbers the cases rely on. The ids 0x057e and
    // 0x2009 make "1406:8201" in decimal, but nothing is saved here, so the layout comes from the
    // name.
    plug("Nintendo Switch Pro Controller", 0x057e, 0x2009);  // device 0
    plug("PS4 Controller", 0x054c, 0x09cc);                  // device 1
    struct Case {
        Event event;
        std::string name;
    };
    // PAD_A names a position, not a label: it reads "B" on device 0, a cross on device 1, and "A"
    // on device 7, where the Xbox names are the fallback. On an axis the sign gives the direction,
    // with -1 meaning left or up. Button 15 has no name in the layout, so its number is shown.
    const std::vector<Case> cases = {
        {Event::pad_button(Event::PAD_A, true, 0), "B"},
        {Event::pad_button(Event::PAD_A), "B"},  // any pad: the first one's layout
        {Event::pad_button(Event::PAD_A, true, 1), "PS_CROSS"},
        {Event::pad_button(Event::PAD_A, true, 7), "A"},  // not connected
        {Event::pad_button(Event::PAD_Y, true, 0), "X"},
        {Event::pad_button(Event::PAD_START, true, 0), "+"},
        {Event::pad_button(Event::PAD_BACK, true, 1), "Select"},
        {Event::pad_button(Event::PAD_GUIDE, true, 1), "PS"},
        {Event::pad_button(Event::PAD_LEFT_STICK, true, 0), "L-stick"},
        {Event::pad_button(Event::PAD_RIGHT_SHOULDER, true, 1), "R1"},
        {Event::pad_axis(Event::AXIS_TRIGGER_LEFT, 1, 1), "L2"},
        {Event::pad_axis(Event::AXIS_TRIGGER_RIGHT, 1, 0), "ZR"},
        {Event::pad_axis(Event::AXIS_TRIGGER_RIGHT, 1, 7), "RT"},
        {Event::pad_axis(Event::AXIS_RIGHT_X, -1, 1), "Right stick left"},
        {Event::pad_axis(Event::AXIS_RIGHT_Y, -1), "Right stick up"},
        {Event::pad_axis(Event::AXIS_LEFT_Y, 1), "Left stick down"},
        {Event::pad_axis(Event::AXIS_LEFT_X, 1), "Left stick right"},
        {Event::pad_button(Event::PAD_DPAD_UP, true, 0), "D-pad up"},
        {Event::pad_button(15, true, 0), "Gamepad Button 15"},
        {Event::key(SDLK_SPACE), "Space bar"},
        {Event::key(SDLK_a), "A"},
        {Event::key(SDLK_LSHIFT), "Left Shift"},
        {Event::mouse_button(SDL_BUTTON_LEFT), "Left Mouse Button"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(input_info().event_name(c.event), c.name) << c.event.to_text();
}

TEST_F(Input_info_test, PluggingAPadInSwitchesToItOnceAndRemembersItsLayout) {
    start();
    int connected = 0;
    input_info().gamepad_connected.connect_free([&] { ++connected; });
    // A key press makes sure the game is in keyboard mode, so the plug below is a real change. It
    // causes no signal itself, or modes would hold more than one entry afterwards.
    push(Event::key(SDLK_w, true, 0));
    ASSERT_FALSE(input_info().gamepad_used());

    plug("Xbox 360 Controller");
    // The plug delivers several events over two pumps, yet the listener must have run exactly
    // once.
    EXPECT_EQ(modes, std::vector<bool>{true});
    EXPECT_EQ(connected, 1);
    EXPECT_NE(test.output().find("New gamepad Xbox 360 Controller"), std::string::npos) << test.output();
    ASSERT_EQ(input_info().gamepads.size(), 1u);
    EXPECT_EQ(input_info().gamepads[0].pad_id, "1118:654");

    // The file is read back from disk to show that the layout was saved at once. Layouts are
    // stored as numbers: 1 is the Xbox layout guessed from the name, and 2 the PlayStation one
    // chosen further down.
    ConfigFile written;
    ASSERT_EQ(written.load(test.data_dir() / Config::CONFIG_FILE_NAME, 0).outcome,
              ConfigFile::Load_outcome::LOADED);
    EXPECT_EQ(written.get_value("Gamepad_input", "types"), Variant(Dictionary{{"1118:654", 1}}));

    // The player's choice of layout replaces the guessed one, and is stored.
    input_info().update_gamepad(0, Type::PLAYSTATION);
    // The pad is still plugged in, so the new layout applies to its names without reconnecting.
    EXPECT_EQ(input_info().event_name(Event::pad_button(Event::PAD_B, true, 0)), "PS_CIRCLE");
    ASSERT_EQ(written.load(test.data_dir() / Config::CONFIG_FILE_NAME, 0).outcome,
              ConfigFile::Load_outcome::LOADED);
    EXPECT_EQ(written.get_value("Gamepad_input", "types"), Variant(Dictionary{{"1118:654", 2}}));
}

TEST_F(Input_info_test, ARestingStickNeverTakesTheModeFromTheKeyboard) {
    start();
    plug("Xbox 360 Controller");
    // Plugging in switched the mode to gamepad and this key takes it back. Both signals are
    // cleared below so that only later ones count.
    push(Event::key(SDLK_w, true, 0));
    modes.clear();
    // Kept to show that drift leaves the time of the last pad input alone, not just the mode.
    const uint64_t pad_time = input_info().latest_gamepad_input;

    // Deflections up to and including 0.5 in either direction are ignored, while the -0.8 further
    // down counts. The stick threshold therefore lies at or above 0.5 and below 0.8.
    for (double drift : {0.05, -0.2, 0.35, -0.5, 0.5, 0.0}) {
        push(Event::pad_axis(Event::AXIS_LEFT_X, drift, 0));
        push(Event::pad_axis(Event::AXIS_RIGHT_Y, drift, 0));
    }
    EXPECT_TRUE(modes.empty());
    EXPECT_FALSE(input_info().gamepad_used());
    EXPECT_EQ(input_info().latest_gamepad_input, pad_time);

    push(Event::pad_axis(Event::AXIS_LEFT_X, -0.8, 0));
    push(Event::pad_button(Event::PAD_A, true, 0));
    push(Event::key(SDLK_w, false, 0));
    push(Event::mouse_button(SDL_BUTTON_LEFT));  // stamps nothing
    // Four inputs give two signals. The stick switches to the gamepad and the button adds nothing,
    // then the key switches back, although it is only a release, and the mouse button adds
    // nothing.
    EXPECT_EQ(modes, (std::vector<bool>{true, false}));
}

TEST_F(Input_info_test, UnpluggingTheLastPadAlwaysSignals) {
    start();
    int disconnected = 0;
    input_info().gamepad_disconnected.connect_free([&] { ++disconnected; });
    const SDL_JoystickID first = plug("Xbox 360 Controller");
    const SDL_JoystickID second = plug("PS4 Controller", 0x054c, 0x09cc);
    // The mode is already keyboard when the pads go, so a signal on the last unplug can't be
    // explained by a change of mode.
    push(Event::key(SDLK_w, true, 0));
    modes.clear();

    unplug(first);
    EXPECT_TRUE(modes.empty());
    EXPECT_EQ(disconnected, 1);
    ASSERT_EQ(input_info().gamepads.size(), 1u);
    // The remaining pad moves to the front of the list but keeps device number 1, so a list index
    // must not be used as a device number.
    EXPECT_EQ(input_info().gamepads[0].device, 1);

    // Losing the last pad signals even though gamepad_used() was false before, and it resets the
    // time of the last pad input to zero.
    unplug(second);
    EXPECT_EQ(modes, std::vector<bool>{false});
    EXPECT_EQ(disconnected, 2);
    EXPECT_EQ(input_info().latest_gamepad_input, 0u);
    EXPECT_TRUE(input_info().gamepads.empty());
}

TEST(Input_info_pointer, SizeFollowsTheWindow) {
    struct Case {
        Vector2 window;
        const char* image;
        double steps;  // how many times the hotspot was divided by 1.5
    };
    // The width can hold the size down: 1920x2160 gets the same pointer as 1920x1080 despite its
    // full height. Shrinking stops after four steps, so even a 1x1 window has a picture.
    const std::vector<Case> cases = {
        {{3840, 2160}, "cursor_huge", 0}, {{2400, 1350}, "cursor_big", 1},   {{1920, 1080}, "cursor_big", 1},
        {{1920, 2160}, "cursor_big", 1},  {{1280, 720}, "cursor_normal", 2}, {{800, 600}, "cursor_small", 3},
        {{640, 360}, "cursor_tiny", 4},   {{1, 1}, "cursor_tiny", 4},
    };
    for (const auto& c : cases) {
        const Input_info::Pointer_choice choice = Input_info::pointer_for(c.window);
        EXPECT_EQ(choice.image, c.image) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(choice.hotspot.x, 2.4 / std::pow(1.5, c.steps), 1e-9) << c.image;
        EXPECT_NEAR(choice.hotspot.y, 3.0 / std::pow(1.5, c.steps), 1e-9) << c.image;
    }
    // One step down from the largest hotspot: 2.4 / 1.5 = 1.6 and 3.0 / 1.5 = 2.0.
    EXPECT_NEAR(Input_info::pointer_for({1920, 1080}).hotspot.x, 1.6, 1e-9);
    EXPECT_NEAR(Input_info::pointer_for({1920, 1080}).hotspot.y, 2.0, 1e-9);
}

TEST(Input_info_pointer, ResizingTheWindowResizesThePointer) {
    Test_app test;
    App& app = test.start();
    EXPECT_EQ(app.input().pointer.arrow_image(), "cursor_normal");
    // A hand-made event stands in for a real resize. It is zeroed first so that the fields not set
    // here hold no garbage.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 3840;
    resized.window.data2 = 2160;
    app.input().handle_sdl_event(resized);
    EXPECT_EQ(app.input().pointer.arrow_image(), "cursor_huge");
}

TEST(Input_info_pointer, AutoModeHidesAnIdlePointer) {
    Test_app test;
    App& app = test.start();
    Pointer& pointer = app.input().pointer;
    input_info().set_mouse_mode(Input_info::Mouse_mode::HIDDEN);
    EXPECT_FALSE(pointer.is_visible());
    input_info().set_mouse_mode(Input_info::Mouse_mode::SHOWN);
    EXPECT_TRUE(pointer.is_visible());

    input_info().set_mouse_mode(Input_info::Mouse_mode::AUTO);
    app.step();
    app.input().push_event(Event::mouse_motion({10, 10}));
    // The idle time in milliseconds turned into game steps, rounded down. The pointer must still
    // show after idle_ticks - 2 steps and be gone after three more, at idle_ticks + 1, so the
    // exact step of the change is left open.
    const int idle_ticks =
        static_cast<int>(Input_info::MOUSE_IDLE_MSEC * App::PHYSICS_TICKS_PER_SECOND / 1000);
    for (int tick = 0; tick < idle_ticks - 2; ++tick)
        app.step();
    EXPECT_TRUE(pointer.is_visible());
    app.step();
    app.step();
    app.step();
    EXPECT_FALSE(pointer.is_visible());
    // Paused, as under the exit prompt, the rule still holds.
    config().pause_game();
    // The position differs from the last one by a single pixel, which is enough to bring the
    // pointer back.
    app.input().push_event(Event::mouse_motion({11, 10}));
    app.step();
    EXPECT_TRUE(pointer.is_visible());
}

}  // namespace
