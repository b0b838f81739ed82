/*
 * Drives one headless machine through the timeline's cycle. While syncing, ticks advance a frame
 * counter, and each fourth tick saves a timestamp, applies the queued events and stores the links
 * between objects; a restore and a rewind can then replay from such a state. Snapshots and
 * interaction lists are indexed by object id, and Network holds id 0, so the first object a test
 * adds gets id 1 and the literal ids below depend on the order of the add calls. Tests that call
 * neither init_server nor init_client use the operations directly, without any frames being made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/shape2d.h"
#include "network/network.h"
#include "network/timeline.h"
#include "timeline_objects.h"
#include "utils/config.h"
#include "utils/debug.h"

namespace {

using Timeline_service_test = Timeline_fixture;
using Timeline_clock_test = Timeline_fixture;
using Timeline_frame_test = Timeline_fixture;
using Timeline_event_test = Timeline_fixture;
using Timeline_interaction_test = Timeline_fixture;
using Timeline_restore_test = Timeline_fixture;
using Timeline_rewind_test = Timeline_fixture;
using Timeline_lifecycle_test = Timeline_fixture;

// Counts the timestamps still present. A dropped one leaves an empty slot behind instead of
// shortening the list, so the size of the list alone does not tell how many are held.
size_t held_count(const Timeline& line) {
    size_t held = 0;
    for (const auto& slot : line.timestamps())
        held += slot != nullptr;
    return held;
}

// ---- The service ----

TEST_F(Timeline_service_test, StartsAfterTheConnectionAndIsItsLink) {
    start_host();
    const auto& started = app().started_services();
    // A name that is not in the list gives its size, so the assertion below fails first if the
    // timeline never started, and a missing "Server" fails the comparison after it.
    const auto at = [&](const char* name) {
        return std::find(started.begin(), started.end(), name) - started.begin();
    };
    ASSERT_LT(at("Timeline"), static_cast<long>(started.size()));
    EXPECT_LT(at("Server"), at("Timeline"));
    // The cast matters for the comparison: a base part may lie at another address than the whole
    // object, so both sides must point at the Timeline_link part.
    EXPECT_EQ(&network().timeline_link(), static_cast<Timeline_link*>(&timeline()));
}

TEST_F(Timeline_service_test, ItsStepRunsBeforeTheObjectsOfTheScene) {
    start_host();
    Test_counter& counter = add<Test_counter>();
    // Children are stepped in their order under the root, so a lower index means the timeline has
    // already handled the tick when the counter's physics_process runs.
    EXPECT_LT(timeline().index_in_parent(), counter.index_in_parent());
    timeline().init_server();
    step(8);
    // On each tick the object already sees that tick's frame and, on active frames, its timestamp.
    EXPECT_EQ(counter.seen_frames, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The count begins at 1 because init_server takes timestamp 0 at once. Ticks 4 and 8 then add
    // one each, and the counter sees them within the same tick.
    EXPECT_EQ(counter.seen_timestamps, (std::vector<size_t>{1, 1, 1, 2, 2, 2, 2, 3}));
}

// ---- The clock ----

TEST_F(Timeline_clock_test, FollowsTheEngineClockLessThePausedTime) {
    start_host();
    step(3);
    EXPECT_EQ(timeline().current_time(), static_cast<int64_t>(app().clock().msec()));
    // Kept from the engine clock, which goes on running during the pause while the timeline's
    // clock does not.
    const int64_t paused_at = static_cast<int64_t>(app().clock().msec());
    config().pause_game();
    step(30);
    EXPECT_EQ(timeline().current_time(), paused_at) << "the clock stands still while paused";
    const int64_t resumed_at = static_cast<int64_t>(app().clock().msec());
    config().resume_game();
    // The paused time is settled by the resume itself, before another tick runs. The current time
    // is only compared after the next step.
    EXPECT_EQ(timeline().paused_time(), resumed_at - paused_at);
    step(1);
    EXPECT_EQ(timeline().current_time(),
              static_cast<int64_t>(app().clock().msec()) - (resumed_at - paused_at));
    // A second pause and resume add up.
    config().pause_game();
    step(6);
    config().resume_game();
    step(1);
    // Six ticks at 60 per second are 100 ms, added to the first pause and not replacing it.
    EXPECT_EQ(timeline().paused_time(), resumed_at - paused_at + 100);
}

// ---- Active frames ----

TEST_F(Timeline_frame_test, EveryFourthTickIsActive) {
    struct Row {
        bool host;
        std::vector<size_t> timestamps;  // after each of ticks 1 to 12
    };
    // Both sides add a timestamp on ticks 4, 8 and 12. The host is one ahead throughout, since
    // init_server has already made timestamp 0 while a guest starts with none.
    const std::vector<Row> rows = {
        {true, {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4}},
        {false, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host ? "host" : "guest");
        // Each row has an app of its own, so the frame counter and the list start from nothing.
        // The fixture's app is not started in this test.
        Test_app game;
        game.start();
        if (row.host) {
            network().init_dummy_server();
            timeline().init_server();
        } else {
            timeline().init_client();
        }
        for (int tick = 1; tick <= 12; ++tick) {
            game.app().step();
            EXPECT_EQ(timeline().frame_id(), tick);
            EXPECT_EQ(timeline().active_frame(), tick % 4 == 0) << tick;
            EXPECT_EQ(timeline().next_active_frame(), (tick + 1) % 4 == 0) << tick;
            ASSERT_EQ(timeline().timestamps().size(), row.timestamps[static_cast<size_t>(tick - 1)]) << tick;
        }
        // Each timestamp knows its index and the clock of its frame.
        for (size_t i = 0; i < timeline().timestamps().size(); ++i)
            EXPECT_EQ(timeline().timestamp(static_cast<int>(i))->id, static_cast<int>(i));
        // This holds because the loop ended on tick 12, an active frame. After an ordinary tick
        // the clock would be ahead of the newest timestamp.
        EXPECT_EQ(timeline().timestamps().back()->time, timeline().current_time());
    }
}

TEST_F(Timeline_frame_test, NothingHappensWhileNotSyncing) {
    start_host();
    // Twelve ticks would hold three active frames if the timeline were running.
    step(12);
    EXPECT_EQ(timeline().frame_id(), 0);
    EXPECT_TRUE(timeline().timestamps().empty());
}

TEST_F(Timeline_frame_test, TheHostSnapshotIsTheStateBeforeTheFrameEvents) {
    start_host();
    Test_counter& counter = add<Test_counter>();
    counter.count = 3;
    timeline().init_server();
    ASSERT_EQ(timeline().timestamps().size(), 1u);
    // Slot 1 is the counter's, and its saved state is an array of one number, as save_snapshot
    // returns it.
    EXPECT_EQ(timeline().timestamp(0)->snapshot.at(1), Variant(Array{3}));

    std::vector<std::string> phases;
    // Both handlers write to one list, so the check at the end covers their order as well as how
    // often each was called.
    timeline().events_application_started.connect_free([&] { phases.push_back("started"); });
    timeline().events_application_ended.connect_free([&] { phases.push_back("ended"); });

    timeline().push_event(counter.id, "add", 5);
    step(1);
    EXPECT_EQ(counter.count, 3) << "events wait for the active frame";
    step_to_active_frame();
    const auto first = timeline().timestamps().back();
    // The snapshot still says 3 although the event of the same frame has made the count 8.
    // Replaying a frame therefore means restoring its snapshot and then applying its events;
    // saving after the events would add the 5 twice.
    EXPECT_EQ(first->snapshot.at(1), Variant(Array{3}));
    EXPECT_EQ(first->events, (std::vector<Event>{{counter.id, "add", 5}}));
    EXPECT_EQ(counter.count, 8);
    EXPECT_TRUE(timeline().pending_events().empty());

    timeline().push_event(counter.id, "add", 2);
    step_to_active_frame();
    // The next snapshot holds 8, the result of the previous frame, and not the 10 that its own
    // event leads to.
    EXPECT_EQ(timeline().timestamps().back()->snapshot.at(1), Variant(Array{8}));
    EXPECT_EQ(counter.count, 10);

    // Timestamp 0 is not taken as part of a frame; the others are.
    EXPECT_EQ(counter.saved_while_saving, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(counter.applied_while_applying, (std::vector<bool>{true, true}));
    EXPECT_EQ(phases, (std::vector<std::string>{"started", "ended", "started", "ended"}));
    EXPECT_FALSE(timeline().is_applying_events());
}

TEST_F(Timeline_frame_test, AGuestRecordsItsEventsWithoutSnapshots) {
    start_guest();
    Test_pimlet& own = add<Test_pimlet>("Own", true);
    timeline().init_client();
    timeline().push_event(own.id, "start_action1", true);
    step_to_active_frame();
    // A guest has no timestamp from its start, so the one made on tick 4 has index 0.
    const auto newest = timeline().timestamps().back();
    EXPECT_EQ(newest->id, 0);
    // The snapshot has one slot for each registered object, but none is filled in. Its size still
    // has to match the registry, since slots are found by id.
    EXPECT_EQ(newest->snapshot, Array(network().object_slots()));
    EXPECT_EQ(newest->events, (std::vector<Event>{{own.id, "start_action1", true}}));
    // The guest applies its own event in the frame that records it and does not wait for the host.
    EXPECT_EQ(own.control.received, (Array{true}));
}

TEST_F(Timeline_frame_test, KeepsTheNewest199Timestamps) {
    start_host();
    add<Test_counter>();
    timeline().init_server();
    struct Row {
        int newest;      // index of the timestamp just made
        int first_held;  // every slot below is empty, every one from it held
    };
    // Timestamp 198 is the 199th and nothing has been dropped yet. From then on each new one
    // empties one slot: with 249 as the newest, 249 - 51 + 1 = 199 are held.
    const std::vector<Row> rows = {{198, 0}, {199, 1}, {200, 2}, {249, 51}};
    for (const Row& row : rows) {
        // A tick adds at most one timestamp, so the loop stops exactly when the wanted one is the
        // newest. Number 249 is made on tick 249 * 4 = 996.
        while (static_cast<int>(timeline().timestamps().size()) < row.newest + 1)
            step();
        SCOPED_TRACE(row.newest);
        ASSERT_EQ(timeline().timestamps().size(), static_cast<size_t>(row.newest + 1));
        for (int i = 0; i <= row.newest; ++i) {
            const auto slot = timeline().timestamp(i);
            ASSERT_EQ(slot != nullptr, i >= row.first_held) << i;
            if (slot) {
                EXPECT_EQ(slot->id, i);
            }
        }
        // A second count over the whole list, which would also notice a slot that timestamp(i)
        // reports differently.
        EXPECT_EQ(held_count(timeline()), static_cast<size_t>(row.newest + 1 - row.first_held));
    }
}

// ---- Events ----

TEST_F(Timeline_event_test, PushRules) {
    enum class Target { COUNTER, OWN_PIMLET, OTHER_PIMLET, UNREGISTERED };
    struct Row {
        const char* name;
        bool host;
        bool syncing;
        Target target;
        bool force;
        bool recorded;
    };
    // Three rules show in these rows: nothing is recorded while not syncing, forced or not; a host
    // takes events for its counter and its bot alike; a guest takes them only for its own pimlet,
    // unless forced.
    const std::vector<Row> rows = {
        {"host, not syncing", true, false, Target::COUNTER, false, false},
        {"host, not syncing, forced", true, false, Target::OWN_PIMLET, true, false},
        {"host, any object", true, true, Target::COUNTER, false, true},
        {"host, a bot", true, true, Target::OTHER_PIMLET, false, true},
        {"guest, not syncing", false, false, Target::OWN_PIMLET, false, false},
        {"guest, not syncing, forced", false, false, Target::COUNTER, true, false},
        {"guest, its own pimlet", false, true, Target::OWN_PIMLET, false, true},
        {"guest, another pimlet", false, true, Target::OTHER_PIMLET, false, false},
        {"guest, another pimlet, forced", false, true, Target::OTHER_PIMLET, true, true},
        {"guest, not a pimlet", false, true, Target::COUNTER, false, false},
        {"guest, not a pimlet, forced", false, true, Target::COUNTER, true, true},
        {"guest, no object", false, true, Target::UNREGISTERED, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Test_app game;
        App& app = game.start();
        if (row.host) network().init_dummy_server();
        network().init_objects();
        const auto add_object = [&](Node& node) {
            // Node and Synced_object are separate bases of the test objects, so getting from one
            // to the other needs a dynamic_cast. For a node that is not a Synced_object the
            // reference form throws.
            auto& object = dynamic_cast<Synced_object&>(node);
            network().register_object(object);
            return object.id;
        };
        const int counter = add_object(app.tree().root().emplace_child<Test_counter>());
        // The `true` is what is_player returns, and it marks the pimlet as the guest's own; the
        // one named "Bot" returns false.
        const int own = add_object(app.tree().root().emplace_child<Test_pimlet>("Own", true));
        const int other = add_object(app.tree().root().emplace_child<Test_pimlet>("Bot", false));
        // The registry holds ids 0 to 3 here, so 42 names no object.
        const int target = row.target == Target::COUNTER        ? counter
                           : row.target == Target::OWN_PIMLET   ? own
                           : row.target == Target::OTHER_PIMLET ? other
                                                                : 42;
        if (row.syncing) {
            if (row.host) {
                timeline().init_server();
            } else {
                timeline().init_client();
            }
        }
        // The return value tells whether the event was queued, and the queue must agree with it.
        // The name is not checked at this point: the counter has no "start_action1", yet its
        // events are recorded.
        EXPECT_EQ(timeline().push_event(target, "start_action1", 1, row.force), row.recorded);
        EXPECT_EQ(timeline().pending_events().size(), row.recorded ? 1u : 0u);
    }
}

TEST_F(Timeline_event_test, NoneIsNoArgumentWhileFalseAndZeroAreArguments) {
    start_host();
    Test_counter& counter = add<Test_counter>();
    timeline().init_server();
    // All six go to one object under one name, and each arrives separately and in order. The
    // values are easily confused when converted to a bool, so the type of each is checked.
    for (const Variant& argument : Array{Variant(), false, 0, 0.0, "", Array{}})
        timeline().push_event(counter.id, "note", argument);
    step_to_active_frame();
    ASSERT_EQ(counter.notes.size(), 6u);
    EXPECT_TRUE(counter.notes[0].is_null());
    EXPECT_TRUE(counter.notes[1].is_bool());
    EXPECT_TRUE(counter.notes[2].is_int());
    EXPECT_TRUE(counter.notes[3].is_real());
    EXPECT_TRUE(counter.notes[4].is_text());
    EXPECT_TRUE(counter.notes[5].is_array());
    // And "add" tells the two apart: nothing adds one, 0 adds nothing.
    timeline().apply_events({{counter.id, "add", {}}, {counter.id, "add", 0}});
    // A null argument adds 1 and an explicit 0 adds 0, so the count is 1. Treating 0 as missing
    // would make it 2.
    EXPECT_EQ(counter.count, 1);
}

TEST_F(Timeline_event_test, APimletsEventsGoToItsControl) {
    start_host();
    Test_pimlet& pimlet = add<Test_pimlet>("Pim", true);
    // Events can be applied directly, without a running timeline or an active frame.
    timeline().apply_events({{pimlet.id, "start_action1", true}, {pimlet.id, "start_action1", {}}});
    EXPECT_EQ(pimlet.control.received, (Array{true, Variant()}));
    // The pimlet's own table lists the same name, so this would be filled if the event were looked
    // up there first.
    EXPECT_TRUE(pimlet.received_itself.empty());
}

TEST_F(Timeline_event_test, WhatNamesNothingIsLoggedAndSkipped) {
    start_host();
    Test_counter& counter = add<Test_counter>();
    Test_counter& gone = add<Test_counter>("Gone");
    Test_pimlet& uncontrolled = add<Test_pimlet>("Uncontrolled");
    // event_control now returns null, which makes this pimlet a target that takes no events
    // although it is registered.
    uncontrolled.has_control = false;
    network().unregister_object(gone.id);
    struct Row {
        Event event;
        const char* logged;
    };
    // Each failing step of the lookup has its own message: no object with the id, an object that
    // takes no events, or a table without the name. In the last row the line break and the escape
    // byte are left out of the logged name, so the entry stays on one line.
    const std::vector<Row> rows = {
        {{counter.id, "nope", 1}, "which does not list it"},
        {{counter.id, "", 1}, "which does not list it"},
        {{42, "add", 1}, "which is not registered"},
        {{-1, "add", 1}, "which is not registered"},
        {{gone.id, "add", 1}, "which is not registered"},
        {{uncontrolled.id, "start_action1", 1}, "which takes no events"},
        {{0, "add", 1}, "which takes no events"},  // Network is registered but takes no events
        {{counter.id, "x\n[t=0]: FORGED\x1b[2J", 1}, "Ignored event x[t=0]: FORGED[2J of"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logged);
        const int64_t before = counter.count;
        // Only what is logged after this position is searched, because several rows expect the
        // same words and would otherwise find an earlier row's message.
        const size_t log_size = test_app.output().size();
        // The bad event comes first, so the count shows that skipping it does not end the list.
        timeline().apply_events({row.event, {counter.id, "add", 1}});
        EXPECT_EQ(counter.count, before + 1) << "the next event still applies";
        EXPECT_NE(test_app.output().substr(log_size).find(row.logged), std::string::npos);
    }
    EXPECT_EQ(gone.count, 0);
    // The flag must also be cleared when events were skipped.
    EXPECT_FALSE(timeline().is_applying_events());
}

// ---- Interactions ----

TEST_F(Timeline_interaction_test, AFrameSavesWhatItsEventsAndThePimletsLinked) {
    start_host();
    Test_pimlet& pimlet = add<Test_pimlet>();            // 1
    Test_counter& ridden = add<Test_counter>("Ridden");  // 2
    Test_counter& held = add<Test_counter>("Held");      // 3
    Test_counter& other = add<Test_counter>("Other");    // 4
    pimlet.ridden = ridden.id;
    pimlet.held = held.id;
    timeline().init_server();
    step(1);
    timeline().push_interaction(pimlet.id, other.id);  // an ordinary tick's contact: not saved
    // Applied on the active frame, where "touch" pushes the link between 4 and 2 while the frame
    // is being made.
    timeline().push_event(other.id, "touch", ridden.id);
    step_to_active_frame();
    const auto& lists = timeline().timestamps().back()->interactions;
    ASSERT_EQ(lists.size(), 5u);
    // Riding and holding give the pimlet its links to 2 and 3. Object 4 is absent, although that
    // pair was pushed after tick 1.
    EXPECT_EQ(lists[1], (std::vector<int>{2, 3}));
    // Each link is listed on both sides. The 4 stands before the 1, so the link pushed by the
    // event was entered before the one read from the pimlet.
    EXPECT_EQ(lists[2], (std::vector<int>{4, 1}));
    EXPECT_EQ(lists[3], (std::vector<int>{1}));
    EXPECT_EQ(lists[4], (std::vector<int>{2}));
    EXPECT_TRUE(lists[0].empty());
}

TEST_F(Timeline_interaction_test, PairsAreOrderedAndKeptOnce) {
    start_host();
    timeline().push_interaction(3, 1);
    timeline().push_interaction(1, 3);
    timeline().push_interaction(2, 2);
    // The smaller id comes first, so 3-1 and 1-3 are the same pair and are kept once. An object
    // paired with itself is dropped.
    EXPECT_EQ(timeline().interacting_objects().to_array(), (Array{Array{1, 3}}));
}

TEST_F(Timeline_interaction_test, TheClosureReachesEveryLinkedObject) {
    start_host();
    add<Test_counter>("1");
    add<Test_counter>("2");
    add<Test_counter>("3");
    add<Test_counter>("4");
    Test_pimlet& rider = add<Test_pimlet>("5");
    add<Test_counter>("6");
    add<Test_counter>("7");
    // This link is never pushed below: update_interactions reads it from the pimlet each time.
    rider.ridden = 6;
    // Before: 1-2 interacted and 5 rode 6. Now: 3-4 interact and 5 still rides 6.
    const auto old_lists = [] {
        // Eight slots cover Network and the objects 1 to 7.
        Timestamp ts(0, 0, 8);
        ts.interactions[1] = {2};
        ts.interactions[2] = {1};
        ts.interactions[5] = {6};
        ts.interactions[6] = {5};
        return ts;
    };
    struct Row {
        std::vector<int> unsynced, expected;
    };
    // Objects whose links changed join the set: 1 and 2 lost theirs, 3 and 4 gained one. Whatever
    // is linked to a member follows, so 6 brings in 5, while 7 has no links and brings in nobody.
    // The expected order is the order of insertion, with the starting ids first.
    const std::vector<Row> rows = {
        {{1}, {1, 4, 3, 2}},
        {{6}, {6, 4, 3, 2, 1, 5}},
        {{7}, {7, 4, 3, 2, 1}},
        {{}, {4, 3, 2, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.unsynced));
        Timestamp ts = old_lists();
        Set unsynced;
        for (int id : row.unsynced)
            unsynced.insert(id);
        // Pushed pairs stay until they are cleared, so every row begins from an empty set and
        // pushes its own.
        timeline().clear_interactions();
        timeline().push_interaction(3, 4);
        timeline().update_interactions(ts, unsynced);
        EXPECT_EQ(ids_of(unsynced), row.expected);
        // The timestamp's lists are rewritten as well: the old 1-2 link is gone, 3-4 is entered
        // and 5-6 remains.
        EXPECT_EQ(ts.interactions_of(1), std::vector<int>{});
        EXPECT_EQ(ts.interactions_of(3), std::vector<int>{4});
        EXPECT_EQ(ts.interactions_of(5), std::vector<int>{6});
    }
    // Nothing changed: only what is linked to the unsynced set joins it.
    Timestamp same = old_lists();
    // These lists equal what the loop below produces, 3-4 from the push and 5-6 from the riding,
    // so no object joins because of a change.
    same.interactions[1] = {};
    same.interactions[2] = {};
    same.interactions[3] = {4};
    same.interactions[4] = {3};
    for (const auto& [start, expected] :
         std::vector<std::pair<std::vector<int>, std::vector<int>>>{{{}, {}}, {{5}, {5, 6}}, {{7}, {7}}}) {
        Timestamp ts = same;
        Set unsynced;
        for (int id : start)
            unsynced.insert(id);
        timeline().clear_interactions();
        timeline().push_interaction(3, 4);
        timeline().update_interactions(ts, unsynced);
        // An empty set stays empty, 5 brings in the 6 it rides, and 7 stays alone.
        EXPECT_EQ(ids_of(unsynced), expected);
    }
}

TEST_F(Timeline_interaction_test, CollisionsAreRefreshedInSetOrderForPimletsOnly) {
    start_host();
    add<Test_pimlet>("A", false, &journal);
    add<Test_counter>("B", &journal);
    add<Test_pimlet>("C", false, &journal);
    // Here 2 is a counter and 9 is not registered, and both are passed over. The others are called
    // as the set lists them, C before A, and not by id.
    timeline().update_collisions_unsynced(ids({3, 2, 1, 9}));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"collisions C", "collisions A"}));
}

// ---- Restores ----

// Each overrides one operation and declares nothing else.
class Only_snapshotted : public Node, public Synced_object, public Timeline_object {
  public:
    Only_snapshotted() : Node("Only_snapshotted") {}
    std::string full_id() const override { return "Only_snapshotted[" + std::to_string(id) + "]"; }
    // An empty array means that there is nothing to keep, and the timeline stores it as null.
    Array save_snapshot() override { return kept ? Array{value} : Array{}; }
    void restore_snapshot(const Array& snapshot) override { value = snapshot.at(0).as_int(); }
    bool kept = true;
    int64_t value = 0;
};

class Only_stepped : public Node, public Synced_object, public Timeline_object {
  public:
    Only_stepped() : Node("Only_stepped") {}
    std::string full_id() const override { return "Only_stepped[" + std::to_string(id) + "]"; }
    // Adds up the seconds it is given, so a test can tell how much time was replayed over several
    // calls.
    void rewind_process(double seconds) override { stepped += seconds; }
    double stepped = 0;
};

TEST_F(Timeline_restore_test, OverridingAnOperationIsAllItTakes) {
    start_host();
    Only_snapshotted& kept = add<Only_snapshotted>();
    Only_stepped& stepped = add<Only_stepped>();
    Only_snapshotted& empty = add<Only_snapshotted>();
    empty.kept = false;
    kept.value = 5;
    // The argument becomes the id of the timestamp, and the time is the current one. Nothing is
    // added to the timeline's list.
    const Timestamp taken = timeline().get_snapshot(1);
    EXPECT_EQ(taken.snapshot.at(static_cast<size_t>(kept.id)), Variant(Array{5}));
    EXPECT_TRUE(taken.snapshot.at(static_cast<size_t>(stepped.id)).is_null());
    EXPECT_TRUE(taken.snapshot.at(static_cast<size_t>(empty.id)).is_null()) << "nothing kept is none";
    kept.value = 0;
    // The stepped object and the empty one have null slots and are left out. Only_snapshotted
    // reads element 0 when restored, which an empty state does not have.
    timeline().restore_snapshot(taken);
    EXPECT_EQ(kept.value, 5);

    timeline().rewind_for(timeline().rewind_delta());
    // rewind_delta is in milliseconds, while rewind_process receives seconds. A rewind of exactly
    // one delta is one whole step.
    EXPECT_DOUBLE_EQ(stepped.stepped, timeline().rewind_delta() / 1000);
    timeline().rewind_unsynced_for(ids({stepped.id}), timeline().rewind_delta());
    // The variant for a set steps the same object once more, hence twice the delta in total.
    EXPECT_DOUBLE_EQ(stepped.stepped, 2 * timeline().rewind_delta() / 1000);
}

TEST_F(Timeline_restore_test, RestoresInIdOrderSkippingWhatIsSetAside) {
    start_host();
    Test_counter& a = add<Test_counter>("A", &journal);
    Test_counter& b = add<Test_counter>("B", &journal);
    Test_counter& c = add<Test_counter>("C", &journal);
    a.count = 1;
    b.count = 2;
    c.count = 3;
    const Timestamp taken = timeline().get_snapshot(7);
    EXPECT_EQ(taken.id, 7);
    EXPECT_EQ(taken.time, timeline().current_time());
    EXPECT_TRUE(taken.snapshot.at(0).is_null()) << "Network keeps nothing";
    int ended = 0;
    timeline().restore_ended.connect_free([&] {
        // The flag is already cleared when the signal goes out, so a handler sees the restore as
        // finished.
        EXPECT_FALSE(timeline().is_restoring());
        ++ended;
    });

    a.count = b.count = c.count = 0;
    timeline().restore_snapshot(taken);
    EXPECT_EQ((std::vector<int64_t>{a.count, b.count, c.count}), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"restore A", "restore B", "restore C"}));
    EXPECT_EQ(a.restored_while_restoring, std::vector<bool>{true});
    EXPECT_EQ(ended, 1);

    a.count = b.count = c.count = 0;
    // The ids given here are the ones left alone, not the ones restored: B keeps its 0 while A and
    // C get their values back. The signal is sent for this form too.
    timeline().restore_snapshot_synced(taken, ids({b.id}));
    EXPECT_EQ((std::vector<int64_t>{a.count, b.count, c.count}), (std::vector<int64_t>{1, 0, 3}));
    EXPECT_EQ(ended, 2);

    // An empty snapshot is nothing to restore, and an emptied slot is skipped.
    Timestamp partial = taken;
    // Slot 1 belongs to A, and emptying it must leave A as it is.
    partial.snapshot[1] = Array{};
    // The snapshot still holds C's state in slot 3, but there is no longer an object to give it
    // to.
    network().unregister_object(c.id);
    a.count = c.count = 0;
    timeline().restore_snapshot(partial);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(c.count, 0);
}

TEST_F(Timeline_restore_test, ARewindPutsTheClockBackToThePresent) {
    start_host();
    step(5);
    const int64_t present = timeline().current_time();
    std::vector<std::string> seen;
    timeline().rewind_started.connect_free(
        [&] { seen.push_back(timeline().is_rewinding() ? "started" : "?"); });
    timeline().rewind_ended.connect_free([&] {
        // The clock must be back before the signal is sent, because a handler may read it. A wrong
        // state is written as "?", so the single comparison at the end covers it.
        seen.push_back(!timeline().is_rewinding() && timeline().current_time() == present ? "ended" : "?");
    });
    timeline().begin_rewind();
    timeline().set_current_time(present - 500);
    // Log lines carry the replayed time and the phase.
    EXPECT_EQ(debug().probe().timeline_time(), present - 500);
    EXPECT_TRUE(debug().probe().is_rewinding());
    // Leaves the clock at the start of its last step, 83 ms after the time set above. Only
    // end_rewind brings back the present.
    timeline().rewind_for(100);
    timeline().end_rewind();
    EXPECT_EQ(timeline().current_time(), present);
    EXPECT_FALSE(debug().probe().is_rewinding());
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "ended"}));
}

// ---- Re-simulation ----

TEST_F(Timeline_rewind_test, WholeTicksThenAPartialStep) {
    struct Step {
        int64_t clock_offset;
        double ratio;
    };
    struct Row {
        double ms;
        std::vector<Step> steps;
        int64_t end_offset;
    };
    const double tick = 1000.0 / 60;
    // With ticks of 16.67 ms, 40 ms make two whole steps and 6.67 ms more, a ratio of 0.4. Clock
    // offsets are rounded from the running sum, 16.67 to 17 and 33.33 to 33, so rounding errors do
    // not pile up. Zero and negative times still make one step, of ratio 0, while an exact tick
    // gets no such extra step.
    const std::vector<Row> rows = {
        {40, {{0, 1}, {17, 1}, {33, 0.4}}, 33},
        {0, {{0, 0}}, 0},
        {-5, {{0, 0}}, 0},
        {tick, {{0, 1}}, 0},
        {20, {{0, 1}, {17, 0.2}}, 17},
        {100, {{0, 1}, {17, 1}, {33, 1}, {50, 1}, {67, 1}, {83, 1}}, 83},
    };
    start_host();
    Test_mover& mover = add<Test_mover>("Mover", &journal);
    Test_counter& still = add<Test_counter>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ms);
        journal.rewind_steps.clear();
        mover.position = {};
        mover.velocity = {60, 0};  // one pixel per tick
        const int64_t t = 1000;
        timeline().set_current_time(t);
        timeline().rewind_for(row.ms);
        ASSERT_EQ(journal.rewind_steps.size(), row.steps.size());
        double ticks = 0;
        for (size_t i = 0; i < row.steps.size(); ++i) {
            const auto& seen = journal.rewind_steps[i];
            EXPECT_EQ(seen.clock, t + row.steps[i].clock_offset) << i;
            EXPECT_NEAR(seen.ratio, row.steps[i].ratio, 1e-9) << i;
            EXPECT_NEAR(seen.seconds, row.steps[i].ratio / 60, 1e-12) << i;
            ticks += row.steps[i].ratio;
        }
        // The clock stays at the start of the last step: after 40 ms it stands at 33, not at 40.
        EXPECT_EQ(timeline().current_time(), t + row.end_offset);
        // At one pixel per tick the distance equals the sum of the ratios, 2.4 for 40 ms.
        EXPECT_NEAR(mover.position.x, ticks, 1e-9) << "a partial step moves its fraction of a tick";
        EXPECT_EQ(mover.velocity, (Vector2{60, 0}));
        // The ratio must return to 1 after a partial step, or the following ordinary ticks would
        // move bodies by a fraction only.
        EXPECT_EQ(timeline().physics_delta_ratio(), 1);
    }
    EXPECT_EQ(still.count, 0);
}

TEST_F(Timeline_rewind_test, NoRewindReachesFurtherBackThanTheHistoryKept) {
    start_host();
    add<Test_pimlet>("A", false, &journal);
    // Far more than the history covers. The cut leaves 200 * 4 = 800 ticks, about 13.3 s, and is
    // logged.
    timeline().rewind_for(1e12);
    // 200 timestamps of 4 ticks each; what the subtractions leave over may make one tiny last step.
    const size_t most = Timeline::NB_SNAPSHOTS_KEPT * Timeline::SYNC_EVERY_X_FRAMES;
    EXPECT_GE(journal.rewind_steps.size(), most);
    EXPECT_LE(journal.rewind_steps.size(), most + 1);
    EXPECT_NE(test_app.output().find("cut to"), std::string::npos);
    journal.rewind_steps.clear();
    // NaN is handled like zero, with a single step of ratio 0. Comparisons with NaN are false, so
    // a plain limit check would let it through.
    timeline().rewind_for(std::nan(""));
    ASSERT_EQ(journal.rewind_steps.size(), 1u);
    EXPECT_EQ(journal.rewind_steps[0].ratio, 0);
}

TEST_F(Timeline_rewind_test, EveryObjectInIdOrderOrTheSetInItsOrder) {
    start_host();
    add<Test_pimlet>("A", false, &journal);
    add<Test_pimlet>("B", false, &journal);
    add<Test_pimlet>("C", false, &journal);
    add<Test_counter>();  // nothing to step
    const auto order = [&] {
        std::string who;
        for (const auto& step : journal.rewind_steps)
            who += step.who;
        journal.rewind_steps.clear();
        return who;
    };
    // 20 ms are one whole step and one of ratio 0.2. Every object takes a step before any object
    // takes the next, which gives ABCABC and not AABBCC.
    timeline().rewind_for(20);
    EXPECT_EQ(order(), "ABCABC");
    // 40 ms are three steps, each in the order of the set.
    timeline().rewind_unsynced_for(ids({3, 1}), 40);
    EXPECT_EQ(order(), "CACACA");
    // Less than a tick, so one partial step. Object 4 is the counter, which leaves no trace in the
    // journal, and 9 does not exist.
    timeline().rewind_unsynced_for(ids({2, 4, 9}), 10);
    EXPECT_EQ(order(), "B");
}

TEST_F(Timeline_rewind_test, MoveAndSlideLeavesTheVelocityAsItWas) {
    start_host();
    Physics_world& world = app().tree().root().emplace_child<Physics_world>();
    Static_body2d& wall = world.emplace_child<Static_body2d>("Wall");
    wall.position = {100, 0};
    wall.add_shape(Shape2d::rectangle({20, 400}));
    auto mover_node = std::make_unique<Test_mover>("Mover", &journal);
    // The reference is taken before the pointer is moved. The body stays at its address when the
    // world takes ownership, so the reference remains valid.
    Test_mover& mover = *mover_node;
    mover.add_shape(Shape2d::circle(10));
    world.add_child(std::move(mover_node));
    network().register_object(mover);
    mover.velocity = {600, 0};  // ten pixels per tick, into the wall
    step(1);
    EXPECT_NEAR(mover.position.x, 10, 1e-9);
    step(20);
    // The wall's near face is at 100 - 10 = 90, and a circle of radius 10 touches it at 80. The
    // body rests just short of that; without the wall, 21 ticks would have taken it to 210.
    EXPECT_LT(mover.position.x, 80);
    EXPECT_GT(mover.position.x, 79);
    // The velocity is part of the saved state, so the wall must not alter it. What the body really
    // did is read from real_velocity.
    EXPECT_EQ(mover.velocity, (Vector2{600, 0}));
    EXPECT_NEAR(mover.real_velocity().x, 0, 1e-9) << "the slide itself was stopped";

    // A step of ratio 0 moves nothing at all, even away from the wall.
    mover.velocity = {-600, 0};
    const Vector2 before = mover.position;
    timeline().rewind_for(0);
    EXPECT_EQ(mover.position, before);
    timeline().rewind_for(1000.0 / 60 * 0.5);
    // 600 pixels per second are 10 per tick, and half a tick moves 5.
    EXPECT_NEAR(mover.position.x, before.x - 5, 1e-9);
}

TEST_F(Timeline_rewind_test, TheFirstMoveOfARewindMeetsWhatARestorePutInItsWay) {
    start_host();
    Physics_world& world = app().tree().root().emplace_child<Physics_world>();
    // The world is stepped by hand here, so the test decides when it sees where the bodies stand.
    world.auto_step = false;
    auto add_mover = [&](const char* name, Vector2 at) -> Test_mover& {
        auto node = std::make_unique<Test_mover>(name, &journal);
        Test_mover& mover = *node;
        mover.position = at;
        mover.add_shape(Shape2d::circle(10));
        world.add_child(std::move(node));
        network().register_object(mover);
        return mover;
    };
    // Enough bodies for the world to read them once a round only.
    for (int i = 0; i < 40; ++i) {
        // The crowd stands far to the left of the runner's path and only adds to the number of
        // bodies.
        auto& crowd = world.emplace_child<Character_body2d>();
        crowd.add_shape(Shape2d::circle(10));
        crowd.position = {-3000.0 - 50 * i, 0};
    }
    Test_mover& runner = add_mover("Runner", {0, 0});
    Test_mover& blocker = add_mover("Blocker", {3000, 3000});
    // The world now knows the blocker at its far place. The restore below moves it without another
    // world step, so the rewind has to make the world read the positions again.
    world.step(1.0 / 60);  // every body seen where it stands
    Timestamp back = timeline().get_snapshot(1);
    // The values come in the order of Test_mover's save_snapshot, position and then velocity.
    back.insert_snapshot(blocker.id, {Vector2{40, 0}, Vector2{}});
    back.insert_snapshot(runner.id, {Vector2{0, 0}, Vector2{1800, 0}});  // 30 px a tick
    timeline().restore_snapshot(back);
    timeline().rewind_for(1000.0 / 60);
    // Two circles of radius 10 touch at a distance of 20, so the runner stops just before x = 20.
    // With the blocker still seen at its old place it would reach 30.
    EXPECT_LT(runner.position.x, 20) << "went through the blocker put back right in front of it";
    EXPECT_GT(runner.position.x, 19);
    EXPECT_TRUE(runner.is_on_wall());
}

// ---- Starting and stopping ----

TEST_F(Timeline_lifecycle_test, InitServerTakesEverySnapshotAtTheCurrentTime) {
    start_host();
    Test_counter& counter = add<Test_counter>();
    counter.count = 4;
    step(7);
    timeline().init_server();
    EXPECT_TRUE(timeline().is_syncing());
    // The seven ticks before the start are not counted: frames begin with init_server.
    EXPECT_EQ(timeline().frame_id(), 0);
    ASSERT_EQ(timeline().timestamps().size(), 1u);
    const auto first = timeline().timestamp(0);
    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(first->time, timeline().current_time());
    // The Network slot stays null and the counter's holds its state at this moment.
    EXPECT_EQ(first->snapshot, (Array{Variant(), Array{4}}));
    EXPECT_FALSE(timeline().is_saving());
}

TEST_F(Timeline_lifecycle_test, InitClientStartsEmpty) {
    start_guest();
    // Left over from an earlier game, as it were: init_client has to set it back to 0.
    timeline().set_server_id(12);
    timeline().init_client();
    EXPECT_TRUE(timeline().is_syncing());
    EXPECT_EQ(timeline().frame_id(), 0);
    EXPECT_EQ(timeline().server_id(), 0);
    EXPECT_TRUE(timeline().timestamps().empty());
}

TEST_F(Timeline_lifecycle_test, StopForgetsTheGameAndEmptiesTheRegistry) {
    struct Row {
        const char* name;
        bool through_connection;  // the connection closes rather than the game ending
    };
    // Both ways of ending must leave the same state, so they share the checks below.
    for (const Row& row : {Row{"stop", false}, Row{"close_connection", true}}) {
        SCOPED_TRACE(row.name);
        Test_app game;
        App& app = game.start();
        network().init_dummy_server();
        network().init_objects();
        auto& counter = app.tree().root().emplace_child<Test_counter>();
        network().register_object(counter);
        timeline().init_server();
        for (int i = 0; i < 6; ++i)
            app.step();
        // Tick 4 has passed and tick 8 is not reached, so the event is still waiting when the game
        // ends, and the checks below can tell whether the queue was emptied.
        timeline().push_event(counter.id, "add");
        timeline().push_interaction(0, 1);
        timeline().set_server_id(3);
        timeline().set_server_snapshot_time(99);
        if (row.through_connection) {
            network().close_connection();
        } else {
            timeline().stop();
        }
        EXPECT_FALSE(timeline().is_syncing());
        EXPECT_FALSE(timeline().is_rewinding() || timeline().is_restoring() ||
                     timeline().is_applying_events());
        EXPECT_EQ(timeline().frame_id(), 0);
        EXPECT_EQ(timeline().server_id(), 0);
        EXPECT_EQ(timeline().server_snapshot_time(), 0);
        EXPECT_TRUE(timeline().timestamps().empty());
        EXPECT_TRUE(timeline().pending_events().empty());
        EXPECT_TRUE(timeline().interacting_objects().is_empty());
        // Even the slot of Network is gone, so init_objects has to run again before a new game
        // registers anything.
        EXPECT_EQ(network().object_slots(), 0u);
        EXPECT_FALSE(timeline().push_event(counter.id, "add"));
        // Eight ticks would hold two active frames if the timeline were still running. The count
        // of 0 shows that the waiting event was dropped and not applied late.
        for (int i = 0; i < 8; ++i)
            app.step();
        EXPECT_TRUE(timeline().timestamps().empty());
        EXPECT_EQ(counter.count, 0);
    }
}

TEST_F(Timeline_lifecycle_test, AnEventThatEndsTheGameStopsTheFrame) {
    start_host();
    Test_counter& counter = add<Test_counter>();
    timeline().init_server();
    // The timeline is stopped in the middle of a frame, after the events were announced and before
    // any is applied. The frame has to notice this when the signal returns, since stop has emptied
    // the lists it was working on.
    timeline().events_application_started.connect_free([&] { timeline().stop(); });
    timeline().push_event(counter.id, "add");
    step_to_active_frame();
    EXPECT_EQ(counter.count, 0);
    EXPECT_FALSE(timeline().is_syncing());
    // The flag is cleared although the frame did not run to its normal end.
    EXPECT_FALSE(timeline().is_applying_events());
}

}  // namespace
