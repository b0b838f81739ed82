/*
 * Checks which keys and pad controls the game's actions are bound to, first in the map that
 * game_input_map() builds, then in the map of a started app. Starting the app changes the map: a
 * release build loses its development bindings and a phone loses the lot, and the defaults kept in
 * input_info() are compared with that result. Later tests change bindings, push key events and
 * check what the interface actions and the nodes of the scene see of them.
 */
#include "utils/input_actions.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "test_app.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/input_info.h"

namespace {

using Event = Input_event;

App_setup release_setup(bool release) {
    App_setup setup;
    setup.release = release;
    return setup;
}

// With keys true this picks the keyboard events, otherwise those of the pad; mouse events are in
// neither. The order of the map is kept, which matters because the results are compared as whole
// lists.
std::vector<Event> events_of(const Input_map& map, std::string_view action, bool keys) {
    std::vector<Event> events;
    for (const auto& event : map.action_events(action)) {
        if (keys ? event.is_key() : event.is_pad()) events.push_back(event);
    }
    return events;
}

TEST(Input_actions, EveryNamedActionIsInTheMap) {
    const Input_map map = input_actions::game_input_map();
    // These must have a binding, while the built-in actions below need only exist.
    for (std::string_view name : {input_actions::OK, input_actions::ESC, input_actions::DEBUG,
                                  input_actions::DEBUG_TEST, input_actions::CONSOLE})
        EXPECT_FALSE(map.action_events(name).empty()) << name;
    for (std::string_view name : Input_map::BUILT_IN_ACTIONS)
        EXPECT_TRUE(map.has_action(name)) << name;
    EXPECT_EQ(input_actions::for_player(2, "sprint"), "p2_sprint");
}

TEST(Input_actions, EachLocalPlayerHasACopyOnHisOwnKeysAndPad) {
    const Input_map map = input_actions::game_input_map();
    // Collected over all remappable actions, so a key that one player uses for moving may not
    // serve the other for something else either.
    std::set<int> first_keys, second_keys;
    for (std::string_view action : input_actions::REMAPPABLE) {
        const std::vector<Event> solo_pad = events_of(map, action, false);
        ASSERT_FALSE(solo_pad.empty()) << action;
        ASSERT_FALSE(events_of(map, action, true).empty()) << action;
        for (const auto& event : solo_pad)
            EXPECT_EQ(event.device, Event::ALL_DEVICES) << action;

        for (int player : {1, 2}) {
            const std::string name = input_actions::for_player(player, action);
            ASSERT_TRUE(map.has_action(name)) << name;
            // The same pad controls as solo play, on the player's own pad only.
            std::vector<Event> expected = solo_pad;
            // Players count from 1 and devices from 0: player 2 listens to device 1. Solo play
            // accepts any pad.
            for (auto& event : expected)
                event.device = player - 1;
            EXPECT_EQ(events_of(map, name, false), expected) << name;
            const std::vector<Event> keys = events_of(map, name, true);
            EXPECT_FALSE(keys.empty()) << name;
            for (const auto& key : keys)
                (player == 1 ? first_keys : second_keys).insert(key.code);
        }
    }
    for (int key : first_keys)
        EXPECT_FALSE(second_keys.contains(key)) << "both players on key " << key;
}

TEST(Input_actions, ReleaseBuildsEraseOnlyTheDevelopmentBindings) {
    for (bool release : {true, false}) {
        Test_app test(release_setup(release));
        App& app = test.start();
        const Input_map& map = app.input().map;
        // One line for both builds: the list must be empty exactly when release is true.
        EXPECT_EQ(map.action_events(input_actions::DEBUG_TEST).empty(), release);
        EXPECT_EQ(map.action_events(input_actions::CONSOLE).empty(), release);
        // The action itself stays without its bindings, so looking it up by name still works.
        EXPECT_TRUE(map.has_action(input_actions::CONSOLE));
        EXPECT_FALSE(map.action_events(input_actions::DEBUG).empty());
        EXPECT_FALSE(map.action_events(input_actions::OK).empty());
        // The defaults kept for the reset buttons are taken after the erasure.
        EXPECT_EQ(input_info().default_buttons.at({std::string(input_actions::CONSOLE), true}).empty(),
                  release);
    }
}

// The key is the action and a flag, true for the keyboard and false for the pad. The order within
// a list counts: W comes before the arrow key.
TEST(Input_actions, DefaultsAreFiledByDeviceWithoutTheMouse) {
    Test_app test;
    test.start();
    const auto& defaults = input_info().default_buttons;
    EXPECT_EQ(defaults.at({"move_up", true}), (std::vector<Event>{Event::key(SDLK_w), Event::key(SDLK_UP)}));
    EXPECT_EQ(defaults.at({"move_up", false}), (std::vector<Event>{Event::pad_axis(Event::AXIS_LEFT_Y, -1),
                                                                   Event::pad_button(Event::PAD_DPAD_UP)}));
    EXPECT_EQ(defaults.at({"action1", true}), std::vector<Event>{Event::key(SDLK_SPACE)});
    EXPECT_EQ(defaults.at({"action1", false}), std::vector<Event>{Event::pad_button(Event::PAD_A)});
    EXPECT_EQ(defaults.at({"p2_action1", false}),
              std::vector<Event>{Event::pad_button(Event::PAD_A, true, 1)});
}

TEST(Input_actions, InterfaceActionsFollowTheGameActions) {
    Test_app test;
    App& app = test.start();
    Input_map& map = app.input().map;
    EXPECT_EQ(map.action_events(Input_map::UI_UP), map.action_events("move_up"));
    EXPECT_EQ(map.action_events(Input_map::UI_RIGHT), map.action_events("move_right"));
    // Accepting takes the bindings of OK first and then those of action1. Pad button A belongs to
    // both and must not appear twice.
    std::vector<Event> accept = map.action_events(input_actions::OK);
    for (const auto& event : map.action_events("action1")) {
        if (!event.same_binding(Event::pad_button(Event::PAD_A))) accept.push_back(event);  // once only
    }
    EXPECT_EQ(map.action_events(Input_map::UI_ACCEPT), accept);

    // Clears the keyboard half alone. The map equals its own pad events afterwards, so no key is
    // left and no pad control was lost.
    input_info().clear_actions("move_up", true);
    EXPECT_EQ(map.action_events("move_up"), events_of(map, "move_up", false));
    input_info().clear_actions("move_down", false);
    EXPECT_EQ(map.action_events("move_down"), events_of(map, "move_down", true));
    // Brings the interface actions in line with the changed bindings: UI_UP is left with pad
    // controls, UI_DOWN with S and the arrow key.
    input_info().update_built_in_events();
    EXPECT_EQ(map.action_events(Input_map::UI_UP), events_of(map, "move_up", false));
    EXPECT_EQ(map.action_events(Input_map::UI_DOWN),
              (std::vector<Event>{Event::key(SDLK_s), Event::key(SDLK_DOWN)}));

    // A key of the game's now moves the menu focus.
    app.input().push_event(Event::key(SDLK_s, true, 0));
    EXPECT_TRUE(app.input().is_action_pressed(Input_map::UI_DOWN));
}

// Notes what the game's physics and frame callbacks see of one action.
class Action_watcher : public Node {
  public:
    explicit Action_watcher(std::string action) : action_(std::move(action)) {}
    // One entry for each call, so the length also tells how often the callbacks ran.
    std::vector<bool> ticks, frames;
    void physics_process(double) override {
        ticks.push_back(App::current().input().is_action_just_pressed(action_));
    }
    void process(double) override {
        frames.push_back(App::current().input().is_action_just_pressed(action_));
    }

  private:
    std::string action_;
};

TEST(Input_actions, TheGameSeesAPressInOneTickAndOneFrame) {
    Test_app test;
    App& app = test.start();
    // The cast holds because add_child() returns the node it was given. The tree owns the watcher
    // from here on.
    auto& watcher = static_cast<Action_watcher&>(
        app.tree().root().add_child(std::make_unique<Action_watcher>("action1")));
    app.step();
    // Pushed between the first and the second step, so the second one has to report it. The key is
    // never released, yet the third step must not see a new press.
    app.input().push_event(Event::key(SDLK_SPACE, true, 0));
    app.step();
    app.step();
    // Three entries for three steps: one physics tick in each frame.
    EXPECT_EQ(watcher.ticks, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(watcher.frames, (std::vector<bool>{false, true, false}));
}

TEST(Input_actions, OnAPhoneNothingIsBound) {
    // A development build, whose debug bindings would otherwise be kept, so the phone has to clear
    // those too.
    Test_app test(release_setup(false));
    // The callback sets the flag on the built app before start() returns, in time for the bindings
    // to be left out.
    App& app = test.start([](App& built) { built.debug().FORCE_MOBILE = true; });
    // If the flag had not taken effect, the checks below would be about a desktop.
    ASSERT_TRUE(config().mobile);
    // The actions still exist by name and merely have no events.
    for (const auto& action : app.input().map.actions())
        EXPECT_TRUE(action.events.empty()) << action.name;
    // No entries whatever, unlike the release build, which keeps an entry with an empty list for
    // an erased action.
    EXPECT_TRUE(input_info().default_buttons.empty());
}

}  // namespace
