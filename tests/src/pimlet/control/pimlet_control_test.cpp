/*
 * Checks the inputs that the pimlet controls share, and how calls, events and snapshots change
 * them. An input called from outside is only pushed to the pending queue; the value changes and
 * its signal is raised when the event is applied, directly through apply or on the next active
 * frame. Restoring a snapshot sets the values without either step. The tables pair each input with
 * its signal and value, so one loop can check them all. The puppet is the exception that acts at
 * once, and a guest's timeline accepts inputs only for its own player's pimlet.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "network/control_events.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/control/pimlet_control.h"
#include "yard/yard_fixture.h"

namespace {

// One of the eight inputs: how to call it, the signal it raises and the value it changes.
struct Input_case {
    const char* method;
    Variant argument;
    bool signal_before_change;  // the handler still sees the old value
    std::function<void(Pimlet_control&)> call;
    // Returns a reference, so the lambdas spell out their return type. Left to deduction they
    // would return a copy, and connecting to that would not reach the control.
    std::function<Signal<>&(Pimlet_control&)> signal;
    // Wrapped in a Variant so that flags and directions fit in one table.
    std::function<Variant(const Pimlet_control&)> value;
    Variant before, after;
};

const Vector2 RIGHT{1, 0};

// The starts and the directions; the stops have their own table, since they need a flag that is
// already set. The two actions signal before the flag changes, while the sprint and the directions
// signal afterwards.
std::vector<Input_case> input_cases() {
    using C = Pimlet_control;
    return {
        {"start_action1",
         {},
         true,
         [](C& c) { c.start_action1(); },
         [](C& c) -> Signal<>& { return c.action1_started; },
         [](const C& c) { return Variant(c.action1); },
         false,
         true},
        {"start_action2",
         {},
         true,
         [](C& c) { c.start_action2(); },
         [](C& c) -> Signal<>& { return c.action2_started; },
         [](const C& c) { return Variant(c.action2); },
         false,
         true},
        {"start_sprint",
         {},
         false,
         [](C& c) { c.start_sprint(); },
         [](C& c) -> Signal<>& { return c.sprint_started; },
         [](const C& c) { return Variant(c.sprint); },
         false,
         true},
        {"set_walking_direction", RIGHT, false, [](C& c) { c.set_walking_direction(RIGHT); },
         [](C& c) -> Signal<>& { return c.walking_direction_changed; },
         [](const C& c) { return Variant(c.walking_direction); }, Vector2{}, RIGHT},
        {"set_action_direction", RIGHT, false, [](C& c) { c.set_action_direction(RIGHT); },
         [](C& c) -> Signal<>& { return c.action_direction_changed; },
         [](const C& c) { return Variant(c.action_direction); }, Vector2{}, RIGHT},
    };
}

// The stops, from a control whose flag is set.
struct Stop_case {
    const char* start;
    const char* stop;
    // Doubles as the flag's value inside the handler: if the signal comes first the flag is still
    // true, otherwise it is already false.
    bool signal_before_change;
    std::function<Signal<>&(Pimlet_control&)> signal;
    std::function<bool(const Pimlet_control&)> flag;
};

std::vector<Stop_case> stop_cases() {
    using C = Pimlet_control;
    return {
        {"start_action1", "stop_action1", true, [](C& c) -> Signal<>& { return c.action1_stopped; },
         [](const C& c) { return c.action1; }},
        {"start_action2", "stop_action2", true, [](C& c) -> Signal<>& { return c.action2_stopped; },
         [](const C& c) { return c.action2; }},
        {"start_sprint", "stop_sprint", false, [](C& c) -> Signal<>& { return c.sprint_stopped; },
         [](const C& c) { return c.sprint; }},
    };
}

class Control_test : public Yard_fixture {
  protected:
    void SetUp() override { start(); }
    // Looks the control up on each call, so it follows a later set_control.
    Pimlet_control& control() { return yard[0].control(); }
};

TEST_F(Control_test, AnInputCalledOutsideApplicationIsPushedAndChangesNothing) {
    for (const Input_case& c : input_cases()) {
        SCOPED_TRACE(c.method);
        int raised = 0;
        c.signal(control()).connect_free([&] { ++raised; });
        c.call(control());
        ASSERT_FALSE(pending().empty());
        // Only the newest entry is compared, as nothing is applied here and the queue grows from
        // case to case.
        EXPECT_EQ(pending().back(), (Event{yard[0].id, c.method, c.argument}));
        EXPECT_EQ(c.value(control()), c.before);
        EXPECT_EQ(raised, 0);
    }
}

TEST_F(Control_test, AnAppliedInputActsOnceInItsOrder) {
    for (const Input_case& c : input_cases()) {
        SCOPED_TRACE(c.method);
        std::vector<Variant> seen;
        c.signal(control()).connect_free([&] { seen.push_back(c.value(control())); });
        apply(0, c.method, c.argument);
        // The value is already set the second time, so the signal must not be raised again.
        // Otherwise a rewind would repeat whatever its handlers do.
        apply(0, c.method, c.argument);  // a rewind applies it again
        ASSERT_EQ(seen.size(), 1u);
        // For start_action1 the handler sees false, for start_sprint true.
        EXPECT_EQ(seen[0], c.signal_before_change ? c.before : c.after);
        EXPECT_EQ(c.value(control()), c.after);
    }
    // Relies on the loop above, which has left action1, action2 and sprint set. On a fresh control
    // the stops would have nothing to stop and would raise no signal.
    for (const Stop_case& c : stop_cases()) {
        SCOPED_TRACE(c.stop);
        std::vector<bool> seen;
        c.signal(control()).connect_free([&] { seen.push_back(c.flag(control())); });
        apply(0, c.stop);
        apply(0, c.stop);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.signal_before_change);
        EXPECT_FALSE(c.flag(control()));
        apply(0, c.stop);  // already stopped
        EXPECT_EQ(seen.size(), 1u);
    }
}

TEST_F(Control_test, PushedInputsTakeEffectOnTheNextActiveFrame) {
    int interactions = 0;
    control().action1_started.connect_free([&] { ++interactions; });
    control().start_action1();
    // Both presses are queued, but the second finds the flag already set when it is applied, so
    // there is one interaction and not two.
    control().start_action1();  // pressed twice without a release
    step_to_active_frame();
    EXPECT_TRUE(control().action1);
    EXPECT_EQ(interactions, 1);
    EXPECT_TRUE(pending().empty());
}

TEST_F(Control_test, SetDirectionsKeepsTheFacingWhenStopping) {
    control().set_directions(RIGHT);
    EXPECT_EQ(pending(), (std::vector<Event>{{yard[0].id, "set_walking_direction", RIGHT},
                                             {yard[0].id, "set_action_direction", RIGHT}}));
    // Applies and empties the queue, so the next check sees only what the second call pushes.
    step_to_active_frame();
    control().set_directions({});
    // A zero direction stops the walk but pushes no set_action_direction, which is why the pimlet
    // still faces RIGHT afterwards.
    EXPECT_EQ(pending(), (std::vector<Event>{{yard[0].id, "set_walking_direction", Vector2{}}}));
    step_to_active_frame();
    EXPECT_EQ(control().walking_direction, Vector2{});
    EXPECT_EQ(control().action_direction, RIGHT);
}

TEST_F(Control_test, EveryControlTakesEveryEventTheModesPushIt) {
    std::vector<std::string> names;
    for (const Control_event& event : control_events())
        names.emplace_back(event.method);
    // Added by hand to the names from control_events(), because each control has to accept these
    // as well.
    for (const char* hook : {"activate_endgame", "end_endgame", "enter_school"})
        names.emplace_back(hook);
    for (Control_kind kind : {Control_kind::INERT, Control_kind::PLAYER, Control_kind::PUPPET,
                              Control_kind::REMOTE, Control_kind::REMOTE_BOT}) {
        Pimlet_control& installed = yard[0].set_control(make_control(kind));
        // INERT and PUPPET share the id "control", so a failure in either shows the same trace.
        SCOPED_TRACE(installed.id());
        for (const std::string& name : names)
            EXPECT_TRUE(installed.event_methods().contains(name)) << name;
        // For these kinds the hooks must be accepted and yet leave the saved state as it was.
        const Array before = installed.save_snapshot();
        for (const char* hook : {"activate_endgame", "end_endgame", "enter_school"})
            apply(0, hook);
        EXPECT_EQ(installed.save_snapshot(), before);
    }
    // Looks at the whole output after all kinds have run, so one rejected hook in any of them
    // fails the test.
    EXPECT_EQ(test_app.output().find("Ignored event"), std::string::npos) << test_app.output();
}

TEST_F(Control_test, RestoringSetsTheInputsSilently) {
    int signals = 0;
    for (Signal<>* signal :
         {&control().action1_started, &control().action2_started, &control().sprint_started,
          &control().walking_direction_changed, &control().action_direction_changed})
        signal->connect_free([&] { ++signals; });
    // The order is action1, action2, sprint, walking direction, action direction. The two
    // directions differ, so swapping them would show.
    const Array snapshot{true, true, true, RIGHT, Vector2{0, 1}};
    control().restore_snapshot(snapshot);
    EXPECT_EQ(control().save_snapshot(), snapshot);
    EXPECT_EQ(signals, 0);
    // A bot's longer snapshot: only the base's slots are the base's.
    Array longer{false, false, false, Vector2{}, RIGHT, Array{0, 0, 1.0}, Array{0}, -1, false};
    control().restore_snapshot(longer);
    // Cuts the nine slots to the base's own, leaving three false flags, a zero walking direction
    // and RIGHT.
    longer.resize(Pimlet_control::SIZE);
    EXPECT_EQ(control().save_snapshot(), longer);
}

TEST_F(Control_test, TheIdsTellTheKinds) {
    const std::vector<std::pair<Control_kind, std::string>> kinds = {
        {Control_kind::INERT, "control"},
        {Control_kind::PLAYER, "player"},
        {Control_kind::PUPPET, "control"},
        {Control_kind::REMOTE, "remote"},
        {Control_kind::REMOTE_BOT, "remote_bot"}};
    // The id does not identify every kind: INERT and PUPPET both answer "control".
    for (const auto& [kind, id] : kinds)
        EXPECT_EQ(yard[0].set_control(make_control(kind)).id(), id);
}

TEST_F(Control_test, APuppetSteersAtOnceWithoutEvents) {
    Pimlet_control& puppet = yard[0].set_control(make_control(Control_kind::PUPPET));
    int changes = 0;
    puppet.walking_direction_changed.connect_free([&] { ++changes; });
    puppet.set_directions(RIGHT);
    puppet.set_directions(RIGHT);
    // The puppet raises its signal on each call, even when the direction is the same. An input
    // applied as an event signals only on a change.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(puppet.walking_direction, RIGHT);
    // Only the walking direction is set; the action direction keeps its initial zero.
    EXPECT_EQ(puppet.action_direction, Vector2{});
    EXPECT_TRUE(pending().empty());
}

// A guest records inputs for its own player's pimlet only.
TEST(Control_guest_test, AGuestPushesForItsOwnPlayerOnly) {
    Test_app app;
    app.start();
    Yard yard;
    Yard_setup setup;
    // Pimlet 1 is the guest's own player, and the rest get an inert control.
    setup.control_kind = [](size_t i) { return i == 1 ? Control_kind::PLAYER : Control_kind::INERT; };
    yard.build(app.app(), setup);
    // Turns the timeline into a guest's, once the yard stands.
    timeline().init_client();
    ASSERT_TRUE(timeline().is_syncing());
    yard[0].control().start_sprint();
    // The call is dropped altogether: nothing is queued, and the sprint does not start locally
    // either.
    EXPECT_TRUE(timeline().pending_events().empty());
    EXPECT_FALSE(yard[0].control().sprint);
    yard[1].control().start_sprint();
    EXPECT_EQ(timeline().pending_events().size(), 1u);
}

}  // namespace
