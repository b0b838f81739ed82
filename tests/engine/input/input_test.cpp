/*
 * Events are pushed into Input, by hand or as SDL events, and the resulting action states are
 * checked. Just-pressed and just-released are tracked apart for physics ticks and for frames, so
 * each side sees a press once at its own pace, while is_action_pressed follows the controls
 * themselves. The fixture binds a few actions and plays out the begin and end calls of a frame in
 * order. The remaining tests cover the translation of SDL events, the numbering of fingers, and
 * how Input_map stores and erases bindings.
 */
#include "engine/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Input_test : public testing::Test {
  protected:
    // "jump" has two controls on any device. "down" and "up" share one stick axis with opposite
    // signs, and only "down" has its own dead zone, so the strength tests can tell the two zones
    // apart.
    Input_test() {
        input.map.add_action("jump");
        input.map.action_add_event("jump", Input_event::key(SDLK_SPACE));
        input.map.action_add_event("jump", Input_event::pad_button(Input_event::PAD_A));
        input.map.add_action("down", 0.25);
        input.map.action_add_event("down", Input_event::pad_axis(Input_event::AXIS_LEFT_Y, 1));
        input.map.add_action("up");
        input.map.action_add_event("up", Input_event::pad_axis(Input_event::AXIS_LEFT_Y, -1));
    }

    void press(bool down = true) { input.push_event(Input_event::key(SDLK_SPACE, down, 0)); }

    // What "jump" looks like in each of `ticks` physics ticks and then in the frame.
    std::vector<bool> frame(int ticks) {
        // Holds one entry per tick, with the frame's entry last, so frame(0) returns a single
        // value. Each query sits between its begin and end calls, because the end call uses up the
        // press for that side.
        std::vector<bool> seen;
        for (int tick = 0; tick < ticks; ++tick) {
            input.begin_physics_tick();
            seen.push_back(input.is_action_just_pressed("jump"));
            input.end_physics_tick();
        }
        input.begin_frame();
        seen.push_back(input.is_action_just_pressed("jump"));
        input.end_frame();
        return seen;
    }

    Input input;
};

TEST_F(Input_test, JustPressedHoldsForOneTickAndOneFrame) {
    press();
    // The first tick uses the press up for later ticks, but the frame still sees it.
    EXPECT_EQ(frame(3), (std::vector<bool>{true, false, false, true}));
    // Both sides have now seen the press, so neither reports it again although the key is still
    // held.
    EXPECT_EQ(frame(1), (std::vector<bool>{false, false}));
    EXPECT_TRUE(input.is_action_pressed("jump"));
}

TEST_F(Input_test, APressWaitsForTheNextTickWhenAFrameHasNone) {
    press();
    EXPECT_EQ(frame(0), (std::vector<bool>{true}));
    // The frame without ticks left the press waiting for physics; the first tick here gets it, and
    // the frame does not see it twice.
    EXPECT_EQ(frame(2), (std::vector<bool>{true, false, false}));
}

TEST_F(Input_test, ATapBetweenTwoTicksStillReachesTheNextOne) {
    press(true);
    press(false);
    input.begin_physics_tick();
    // Both edges are kept even though the key is already up, so a quick tap is not lost between
    // ticks.
    EXPECT_TRUE(input.is_action_just_pressed("jump"));
    EXPECT_TRUE(input.is_action_just_released("jump"));
    EXPECT_FALSE(input.is_action_pressed("jump"));
    input.end_physics_tick();
    input.begin_physics_tick();
    EXPECT_FALSE(input.is_action_just_pressed("jump"));
    EXPECT_FALSE(input.is_action_just_released("jump"));
    input.end_physics_tick();
}

TEST_F(Input_test, AnEventInsideATickCountsForThatTick) {
    input.begin_physics_tick();
    press();
    EXPECT_TRUE(input.is_action_just_pressed("jump"));
    input.end_physics_tick();
    // The end of the earlier tick used up the press for physics, while the frame had not seen it
    // yet.
    EXPECT_EQ(frame(1), (std::vector<bool>{false, true}));
}

TEST_F(Input_test, HeldByAnyOfItsControlsUntilAllLetGo) {
    press();
    input.push_event(Input_event::pad_button(Input_event::PAD_A, true, 2));
    // The pad button still holds the action, so letting go of the key does not release it.
    press(false);
    EXPECT_TRUE(input.is_action_pressed("jump"));
    input.push_event(Input_event::pad_button(Input_event::PAD_A, false, 2));
    EXPECT_FALSE(input.is_action_pressed("jump"));

    // A repeating key is no new press.
    frame(1);
    press();
    frame(1);
    Input_event repeat = Input_event::key(SDLK_SPACE, true, 0);
    repeat.echo = true;
    input.push_event(repeat);
    EXPECT_FALSE(input.is_action_just_pressed("jump"));
}

TEST_F(Input_test, AStickPressesOneDirectionWithItsStrength) {
    input.push_event(Input_event::pad_axis(Input_event::AXIS_LEFT_Y, 0.625, 0));
    // With the dead zone of 0.25: (0.625 - 0.25) / (1 - 0.25) = 0.5.
    EXPECT_DOUBLE_EQ(input.action_strength("down"), 0.5);
    EXPECT_FALSE(input.is_action_pressed("up"));
    // The first action counts as negative and the second as positive: 0.5 - 0 = 0.5.
    EXPECT_DOUBLE_EQ(input.get_axis("up", "down"), 0.5);

    // One event on the other side both releases "down" and presses "up". The default dead zone is
    // 0.5, so the strength is (0.75 - 0.5) / 0.5 = 0.5.
    input.push_event(Input_event::pad_axis(Input_event::AXIS_LEFT_Y, -0.75, 0));
    EXPECT_FALSE(input.is_action_pressed("down"));
    EXPECT_DOUBLE_EQ(input.action_strength("up"), 0.5);
    // Still tilted upwards, but 0.2 is inside the dead zone, which counts as let go.
    input.push_event(Input_event::pad_axis(Input_event::AXIS_LEFT_Y, -0.2, 0));
    EXPECT_FALSE(input.is_action_pressed("up"));
    // An unknown action reads as 0 rather than as an error.
    EXPECT_DOUBLE_EQ(input.action_strength("nothing"), 0);
}

TEST_F(Input_test, SdlEventsArriveAsInputEvents) {
    std::vector<Input_event> received;
    input.event_received.connect_free([&](const Input_event& event) { received.push_back(event); });

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    key.key.repeat = 1;
    input.handle_sdl_event(key);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 5;
    motion.motion.y = 6;
    motion.motion.xrel = -1;
    input.handle_sdl_event(motion);
    motion.motion.which = SDL_TOUCH_MOUSEID;  // a touch seen as the mouse: it comes as a touch
    input.handle_sdl_event(motion);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 987654321;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    input.handle_sdl_event(finger);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 1920;
    resized.window.data2 = 1080;
    int resizes = 0;
    input.window_resized.connect_free([&] { ++resizes; });
    input.handle_sdl_event(resized);

    // Five SDL events give three input events: the motion marked as coming from touch is dropped,
    // and the resize goes out through window_resized instead.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].kind, Input_kind::KEY);
    EXPECT_EQ(received[0].code, SDLK_SPACE);
    EXPECT_TRUE(received[0].pressed);
    EXPECT_TRUE(received[0].echo);
    EXPECT_EQ(received[1], Input_event::mouse_motion({5, 6}, {-1, 0}, 0));
    // SDL gives finger positions as fractions of the window. The size before the resize is 1280 by
    // 720, so 0.5 and 0.25 become 640 and 180; sent after the resize, the same finger would land
    // elsewhere.
    EXPECT_EQ(received[2], Input_event::touch(0, true, {640, 180}, 0));
    EXPECT_EQ(resizes, 1);
    EXPECT_DOUBLE_EQ(input.window_size.x, 1920);
}

TEST(Input_touch, FingersAreNumberedFromZeroAndFreedWhenLifted) {
    Input input;
    std::vector<int> fingers;
    input.event_received.connect_free([&](const Input_event& event) { fingers.push_back(event.code); });
    auto finger = [&](Uint32 type, SDL_FingerID id) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        input.handle_sdl_event(event);
    };
    // SDL finger ids can be any 64-bit value, even negative, so they are mapped to small numbers:
    // INT64_MAX gets 0 and -7 gets 1.
    finger(SDL_FINGERDOWN, INT64_MAX);
    finger(SDL_FINGERDOWN, -7);
    finger(SDL_FINGERMOTION, -7);
    finger(SDL_FINGERUP, INT64_MAX);
    finger(SDL_FINGERUP, 12345);  // never went down: ignored
    // The lifted finger freed 0, the lowest number, so the new one takes it while -7 keeps 1.
    finger(SDL_FINGERDOWN, 3);
    EXPECT_EQ(fingers, (std::vector<int>{0, 1, 1, 0, 0}));
}

TEST(Input_map, KeepsEachBindingOnceAndErasesByKind) {
    Input_map map;
    map.add_action("go");
    map.add_action("go", 0.9);  // already there: kept as it was
    EXPECT_DOUBLE_EQ(map.find("go")->deadzone, Input_map::DEFAULT_DEADZONE);
    map.action_add_event("go", Input_event::key(SDLK_g));
    // Differs from the binding above only in pressed, which is not part of a binding, so nothing
    // is added.
    map.action_add_event("go", Input_event::key(SDLK_g, false));
    map.action_add_event("go", Input_event::pad_axis(0, 1));
    // The opposite direction is a binding of its own, which makes three in all.
    map.action_add_event("go", Input_event::pad_axis(0, -1));
    // Adding to an unknown action does nothing; it does not create the action.
    map.action_add_event("missing", Input_event::key(SDLK_g));
    EXPECT_EQ(map.action_events("go").size(), 3u);
    EXPECT_TRUE(map.action_events("missing").empty());
    EXPECT_FALSE(map.has_action("missing"));

    // Erasing matches by direction, not by exact value, so -0.5 removes the binding stored with
    // -1.
    map.action_erase_event("go", Input_event::pad_axis(0, -0.5));
    EXPECT_EQ(map.action_events("go"),
              (std::vector<Input_event>{Input_event::key(SDLK_g), Input_event::pad_axis(0, 1)}));
    map.action_erase_events_if("go", [](const Input_event& event) { return event.is_pad(); });
    EXPECT_EQ(map.action_events("go"), std::vector<Input_event>{Input_event::key(SDLK_g)});
}

TEST(Input_map, TheInterfaceActionsComeFirstWithTheirDefaults) {
    const Input_map map = Input_map::with_built_in_actions();
    // Asserted, not just expected, because the loop below uses the same index on both lists.
    ASSERT_EQ(map.actions().size(), Input_map::BUILT_IN_ACTIONS.size());
    for (size_t index = 0; index < map.actions().size(); ++index)
        EXPECT_EQ(map.actions()[index].name, Input_map::BUILT_IN_ACTIONS[index]);
    EXPECT_EQ(map.action_events(Input_map::UI_UP),
              (std::vector<Input_event>{Input_event::key(SDLK_UP),
                                        Input_event::pad_button(Input_event::PAD_DPAD_UP)}));
}

}  // namespace
