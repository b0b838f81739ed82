/*
 * Feeds keyboard, mouse and gamepad events to the player control and checks which control events
 * land in the pending queue. Events enter through the app's shared input object, the installed
 * control translates them, and the tests read the queue before any frame has applied it. Where the
 * resulting state matters, a test first steps to an active frame and then reads the control's
 * fields. Held keys live in the shared input object and not in the control, so they outlast a
 * change of control.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app.h"
#include "engine/input/input.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/control/pimlet_control_player.h"
#include "utils/debug.h"
#include "utils/utils.h"
#include "yard/yard_fixture.h"

namespace {

using E = Input_event;

const Vector2 RIGHT{1, 0};

// The inputs are pressed in order and the earlier ones only set the stage. There must be at least
// one, because the test takes the last with back().
struct Mapping_case {
    const char* what;
    // 0 listens to the whole keyboard, the mouse and any pad. 1 and 2 are the split-screen
    // players, each with their own keys and pad, and index 1 gets nothing from the mouse.
    int player_index;
    std::vector<E> inputs;
    std::vector<std::pair<std::string, Variant>> events;  // pushed by the last input
};

// Works on its own copy, so the marked event can stand next to the plain press in the same list.
E echo(E event) {
    event.echo = true;
    return event;
}

std::vector<Mapping_case> mapping_cases() {
    // A new direction pushes both events, walking first. Letting go pushes only a zero walking
    // direction, so the "d released" row can't use this list.
    const auto walk = std::vector<std::pair<std::string, Variant>>{{"set_walking_direction", RIGHT},
                                                                   {"set_action_direction", RIGHT}};
    return {
        {"space", 0, {E::key(SDLK_SPACE)}, {{"start_action1", {}}}},
        {"space released", 0, {E::key(SDLK_SPACE), E::key(SDLK_SPACE, false)}, {{"stop_action1", {}}}},
        {"space repeating", 0, {E::key(SDLK_SPACE), echo(E::key(SDLK_SPACE))}, {}},
        {"pad A of any pad", 0, {E::pad_button(E::PAD_A, true, 3)}, {{"start_action1", {}}}},
        {"e", 0, {E::key(SDLK_e)}, {{"start_action2", {}}}},
        {"right mouse button", 0, {E::mouse_button(SDL_BUTTON_RIGHT)}, {{"start_action2", {}}}},
        {"e released", 0, {E::key(SDLK_e), E::key(SDLK_e, false)}, {{"stop_action2", {}}}},
        {"left shift", 0, {E::key(SDLK_LSHIFT)}, {{"start_sprint", {}}}},
        {"right trigger", 0, {E::pad_axis(E::AXIS_TRIGGER_RIGHT, 1)}, {{"start_sprint", {}}}},
        {"right trigger let go",
         0,
         {E::pad_axis(E::AXIS_TRIGGER_RIGHT, 1), E::pad_axis(E::AXIS_TRIGGER_RIGHT, 0)},
         {{"stop_sprint", {}}}},
        {"d", 0, {E::key(SDLK_d)}, walk},
        {"right arrow", 0, {E::key(SDLK_RIGHT)}, walk},
        {"left stick right", 0, {E::pad_axis(E::AXIS_LEFT_X, 1)}, walk},
        {"d repeating", 0, {E::key(SDLK_d), echo(E::key(SDLK_d))}, {}},
        {"d released", 0, {E::key(SDLK_d), E::key(SDLK_d, false)}, {{"set_walking_direction", Vector2{}}}},
        {"a key of no action", 0, {E::key(SDLK_F5)}, {}},
        {"first player's d", 1, {E::key(SDLK_d)}, walk},
        {"second player's arrow, for the first", 1, {E::key(SDLK_RIGHT)}, {}},
        {"second player's arrow", 2, {E::key(SDLK_RIGHT)}, walk},
        {"second player's right ctrl", 2, {E::key(SDLK_RCTRL)}, {{"start_action1", {}}}},
        {"first player's space, for the second", 2, {E::key(SDLK_SPACE)}, {}},
        {"first pad, first player", 1, {E::pad_button(E::PAD_A, true, 0)}, {{"start_action1", {}}}},
        {"second pad, first player", 1, {E::pad_button(E::PAD_A, true, 1)}, {}},
        {"second pad, second player", 2, {E::pad_button(E::PAD_B, true, 1)}, {{"start_action2", {}}}},
        {"mouse in split screen", 1, {E::mouse_button(SDL_BUTTON_LEFT)}, {}},
    };
}

class Player_control_test : public Yard_fixture {
  protected:
    void SetUp() override { start(); }
    // The cast is unchecked and relies on Control_kind::PLAYER yielding a Pimlet_control_player.
    Pimlet_control_player& install(int player_index) {
        return static_cast<Pimlet_control_player&>(
            yard[0].set_control(make_control(Control_kind::PLAYER, player_index)));
    }
    void press(const E& event) { App::current().input().push_event(event); }
    // Takes the tail of the queue from an index, so the queue need not be emptied between cases:
    // with from = 2 and four events pending it returns the last two. The pimlet id is dropped,
    // which lets the table leave it out.
    std::vector<std::pair<std::string, Variant>> pushed_since(size_t from) const {
        std::vector<std::pair<std::string, Variant>> out;
        for (size_t i = from; i < pending().size(); ++i)
            out.emplace_back(pending()[i].method, pending()[i].argument);
        return out;
    }
};

TEST_F(Player_control_test, InputsMapToEvents) {
    for (const Mapping_case& c : mapping_cases()) {
        SCOPED_TRACE(c.what);
        Pimlet_control_player& player = install(c.player_index);
        // Written as i + 1 < size because size() - 1 would wrap around on an empty list.
        for (size_t i = 0; i + 1 < c.inputs.size(); ++i)
            press(c.inputs[i]);
        // Read after the lead-up inputs. For "space released" the start_action1 of the press lies
        // before this index, and only stop_action1 is compared.
        const size_t from = pending().size();
        press(c.inputs.back());
        EXPECT_EQ(pushed_since(from), c.events);
        // The next case shares the input state. With d still held, the right arrow would not
        // change the direction and its row would see no events. What these releases push lies
        // before the next case's index.
        for (const E& input : c.inputs) {  // let go of everything before the next case
            E up = input;
            up.pressed = false;
            // A repeating event is ignored as an input, so the mark has to go for the release to
            // count.
            up.echo = false;
            if (up.kind == Input_kind::PAD_AXIS) up.value = 0;
            press(up);
        }
        (void)player;
    }
}

TEST_F(Player_control_test, TheActionNamesCarryTheSplitScreenPrefix) {
    // With index 0 the action names stay bare; the prefix comes with the split-screen indices.
    EXPECT_EQ(install(0).kaction1, "action1");
    Pimlet_control_player& second = install(2);
    for (const std::string* name : {&second.move_left, &second.move_right, &second.move_up, &second.move_down,
                                    &second.kaction1, &second.kaction2, &second.ksprint, &second.kobjectives})
        EXPECT_EQ(name->substr(0, 3), "p2_") << *name;
    EXPECT_EQ(second.kobjectives, "p2_objectives");
}

TEST_F(Player_control_test, TheMoveVectorIsAUnitVectorOnTheGround) {
    Pimlet_control_player& player = install(0);
    press(E::key(SDLK_w));
    press(E::key(SDLK_d));
    // The screen's y axis points down, so w and d together are (1, -1). The conversion to the
    // ground has to return unit length itself, as the two sides are compared unscaled.
    EXPECT_EQ(player.move_vector(), Utils::screen2world_vector(Vector2{1, -1}));
    EXPECT_NEAR(player.move_vector().length(), 1, 1e-12);
    // Both keys go up first, so that the next vector comes from the stick alone.
    press(E::key(SDLK_w, false));
    press(E::key(SDLK_d, false));
    // A stick half pushed still walks at full pace.
    press(E::pad_axis(E::AXIS_LEFT_Y, 0.8));
    EXPECT_EQ(player.move_vector(), (Vector2{0, 1}));
}

TEST_F(Player_control_test, AMouseActionIsAimedBeforeItStarts) {
    Pimlet_control_player& player = install(0);
    // Aim is measured from a point AIM_HEIGHT above the pimlet's position, and up is negative y.
    // Putting the pointer level with that point makes the expected direction exactly RIGHT.
    const Vector2 hand = yard[0].pimlet_position() - Vector2{0, Pimlet_control_player::AIM_HEIGHT};
    yard[0].mouse_world_position = hand + Vector2{100, 0};
    press(E::mouse_button(SDL_BUTTON_LEFT));
    // The order matters: events are applied one after another, and the action has to find its
    // direction already set when it starts.
    EXPECT_EQ(pending(), (std::vector<Event>{{yard[0].id, "set_action_direction", RIGHT},
                                             {yard[0].id, "start_action1", {}}}));
    step_to_active_frame();
    EXPECT_EQ(player.action_direction, RIGHT);
    EXPECT_TRUE(player.action1);
}

// The pointer and the stick in the same direction on screen aim the same way, on the diagonals too.
TEST_F(Player_control_test, TheMouseAimsLikeTheStick) {
    Pimlet_control_player& player = install(0);
    // Only diagonals are tried, because along an axis the screen direction and the ground
    // direction coincide, as the RIGHT cases show.
    for (const Vector2 screen : {Vector2{1, 1}, Vector2{-1, 1}, Vector2{1, -1}, Vector2{-1, -1}}) {
        SCOPED_TRACE(Variant(screen).to_text());
        press(E::pad_axis(E::AXIS_LEFT_X, screen.x));
        press(E::pad_axis(E::AXIS_LEFT_Y, screen.y));
        step_to_active_frame();
        const Vector2 by_stick = player.action_direction;
        press(E::pad_axis(E::AXIS_LEFT_X, 0));
        press(E::pad_axis(E::AXIS_LEFT_Y, 0));
        // Called outside event application, this only queues a zero direction. The apply below
        // clears the field at once, so the stick's direction can't be left over and pass for the
        // mouse's.
        player.set_action_direction({});
        apply(0, "set_action_direction", Vector2{});
        const Vector2 hand = yard[0].pimlet_position() - Vector2{0, Pimlet_control_player::AIM_HEIGHT};
        // For (1, 1) the pointer is 150 to the right of the hand and 150 below it.
        yard[0].mouse_world_position = hand + screen * 150;
        press(E::mouse_button(SDL_BUTTON_LEFT));
        // The button has to come up, or the next round would not begin with a fresh press.
        press(E::mouse_button(SDL_BUTTON_LEFT, false));
        step_to_active_frame();
        EXPECT_NEAR((player.action_direction - by_stick).length(), 0, 1e-12);
        // Rules out a conversion in the wrong direction, which would also give a plausible
        // diagonal.
        EXPECT_NE(player.action_direction, Utils::world2screen_vector(screen.normalized()));
    }
}

TEST_F(Player_control_test, KeysHeldAtTheSwitchTakeEffect) {
    // Pressed before the player control is installed, so the control can learn of it only from the
    // held state.
    press(E::key(SDLK_d));
    install(0);
    EXPECT_TRUE(pending().empty());  // a scene started by itself
    // With local_test off, installing the control counts as a switch during play, and it picks up
    // the held d without a new key press.
    debug().local_test = false;
    install(0);
    EXPECT_EQ(pending(), (std::vector<Event>{{yard[0].id, "set_walking_direction", RIGHT},
                                             {yard[0].id, "set_action_direction", RIGHT}}));
}

TEST_F(Player_control_test, BothSplitScreenPlayersHearEveryEvent) {
    yard[0].set_control(make_control(Control_kind::PLAYER, 1));
    Pimlet_control& second = yard[1].set_control(make_control(Control_kind::PLAYER, 2));
    (void)second;
    // Each key belongs to one player, yet both controls receive both events. If the first control
    // consumed what it heard, the second would miss its right ctrl.
    press(E::key(SDLK_SPACE));
    press(E::key(SDLK_RCTRL));
    EXPECT_EQ(pending(),
              (std::vector<Event>{{yard[0].id, "start_action1", {}}, {yard[1].id, "start_action1", {}}}));
}

}  // namespace
