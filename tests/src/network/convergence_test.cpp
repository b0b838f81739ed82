/*
 * Plays scripted inputs on a host and its guests over a link with delay, jitter and loss, then
 * compares every guest's field with the host's. Both tests follow the same order: connect, build a
 * Play_field on each machine, start the host's timeline, wait until the guests are syncing, push
 * events, step, and let the line go quiet. Events are pushed inside `net.on`, which runs the call
 * as the given machine, and each guest's are also noted in a list. At the end the events filed in
 * the host's timestamps must equal that list, which shows loss, duplicates and wrong order at
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "convergence_harness.h"

namespace {

// One input of the script: at `tick` after the start, machine `machine` pushes for its own mover.
struct Input {
    // Compared with the loop counter of the test, which runs from 0 to 130, so a later tick would
    // not be played.
    int tick;
    size_t machine;
    std::string method;
    Variant argument;
};

// The test scans the whole list at each tick, so entries of different machines need no common
// order. Entries of one machine on the same tick are pushed in list order. The first entry of each
// guest must be a `set_walking_direction` with a non-zero vector, because the test takes its
// argument as the direction to be predicted.
std::vector<Input> script() {
    // Scaled to length 1, about (0.447, -0.894), so only the direction counts and not the
    // distance.
    const Vector2 to_card = Vector2{100, -200}.normalized();
    return {
        // The host fetches the toy below it and carries it to the right.
        {0, 0, "set_walking_direction", Vector2{0, 1}},
        {20, 0, "set_walking_direction", Vector2{}},
        {22, 0, "start_action1", {}},
        {23, 0, "stop_action1", {}},
        {24, 0, "set_walking_direction", Vector2{1, 0}},
        {60, 0, "set_walking_direction", Vector2{}},
        // Two guests race for the card.
        {2, 1, "set_walking_direction", to_card},
        {2, 1, "set_action_direction", to_card},
        {52, 1, "set_walking_direction", Vector2{}},
        {3, 2, "set_walking_direction", Vector2{0, -1}},
        {3, 2, "start_sprint", {}},
        {30, 2, "stop_sprint", {}},
        {40, 2, "set_walking_direction", Vector2{}},
        // The third walks through the zone and out again.
        {1, 3, "set_walking_direction", Vector2{0.2, 1}.normalized()},
        {5, 3, "start_action2", {}},
        {6, 3, "stop_action2", {}},
        {80, 3, "set_walking_direction", Vector2{0, -1}},
        {110, 3, "set_walking_direction", Vector2{}},
    };
}

// One link quality with the number of machines that play on it. `loss` is a fraction, so 0.10 is
// one in ten, and `what` ends up in the test's name, so it may hold only letters, digits and
// underscores.
struct Link_case {
    const char* what;
    double latency_ms, jitter_ms, loss;
    // Counts the host. With 3 machines the script's inputs for machine 3 are skipped, and so is
    // the check of the zone's points.
    size_t machines;
};

class Convergence_test : public testing::TestWithParam<Link_case> {};

TEST_P(Convergence_test, EveryGuestEndsWhereTheHostIs) {
    const Link_case& c = GetParam();
    Net_setup setup;
    setup.link.latency_ms = c.latency_ms;
    setup.link.jitter_ms = c.jitter_ms;
    setup.link.loss = c.loss;
    setup.link.timeout_ms = 5000;
    Net_harness net(c.machines, setup);
    ASSERT_TRUE(net.connect_all());
    // Gets its full size here and does not grow later, so references to the fields stay valid
    // through the test.
    std::vector<Play_field> fields(c.machines);
    for (size_t i = 0; i < c.machines; ++i)
        net.on(i, [&] { fields[i].build(net.app(i), c.machines, i); });
    // Comes after every machine has built its field, so the objects exist on all sides before the
    // timeline starts.
    net.on(0, [&] { timeline().init_server(); });
    ASSERT_TRUE(net.run_until(
        [&] {
            for (size_t i = 1; i < c.machines; ++i)
                if (!net.app(i).timeline().is_syncing()) return false;
            return true;
        },
        120));

    // Where a guest's mover stood when its first input was pushed, and the direction that input
    // ordered.
    struct Prediction {
        size_t machine;
        Vector2 before, direction;
    };
    std::map<size_t, std::vector<Event>> pushed;
    std::vector<Prediction> predictions;
    // Looking up a machine that has no entry yet inserts false, so each guest starts out as not
    // seen.
    std::map<size_t, bool> first_seen;
    const std::vector<Input> inputs = script();
    // Runs 20 ticks past the last input, which is at tick 110.
    for (int tick = 0; tick <= 130; ++tick) {
        for (const Input& input : inputs) {
            if (input.tick != tick || input.machine >= c.machines) continue;
            net.on(input.machine, [&] {
                const int own = fields[input.machine].movers[input.machine]->id;
                // A failed ASSERT_TRUE leaves only the lambda, so a refused event is not noted as
                // pushed.
                ASSERT_TRUE(timeline().push_event(own, input.method, input.argument));
                pushed[input.machine].push_back({own, input.method, input.argument});
            });
            if (input.machine == 0 || first_seen[input.machine]) continue;
            first_seen[input.machine] = true;
            // Read before the next step, so the position is still the one from before the input
            // took effect.
            predictions.push_back({input.machine, fields[input.machine].movers[input.machine]->position,
                                   input.argument.as_vector2()});
        }
        net.step();
        // Local prediction: a guest's own mover obeys at its next active frame, without waiting for
        // the host.
        std::erase_if(predictions, [&](const Prediction& p) {
            if (!net.app(p.machine).timeline().active_frame()) return false;
            const Play_mover& own = *fields[p.machine].movers[p.machine];
            EXPECT_EQ(own.control.walking_direction, p.direction) << "guest " << p.machine;
            EXPECT_GT((own.position - p.before).length(), 1) << "guest " << p.machine;
            return true;
        });
    }
    // A prediction left over would mean that a guest had no active frame in all 131 steps.
    EXPECT_TRUE(predictions.empty());
    // Two seconds of quiet.
    net.step(2 * App::PHYSICS_TICKS_PER_SECOND);

    // The card's pick follows the host's decision, after every scripted input of its guest.
    for (size_t i = 1; i < c.machines; ++i) {
        const Play_card& card = *fields[i].card;
        // The script does not push the pick, so it is added here. An answer that is unset and one
        // that is false both add nothing.
        if (card.granted && *card.granted) pushed[i].push_back({card.id, "pick", Net_harness::peer_id(i)});
    }
    const std::vector<Array> host = net.on(0, [&] { return fields[0].state(); });
    for (size_t i = 1; i < c.machines; ++i) {
        SCOPED_TRACE("guest " + std::to_string(i));
        const std::vector<Array> guest = net.on(i, [&] { return fields[i].state(); });
        // Stops before the loop below could index past the end of a shorter list.
        ASSERT_EQ(guest.size(), host.size());
        for (size_t id = 0; id < host.size(); ++id) {
            EXPECT_TRUE(same_state(Variant(guest[id]), Variant(host[id]), 1e-6))
                << "object " << id << ": " << Variant(guest[id]).to_text() << " on the guest, "
                << Variant(host[id]).to_text() << " on the host";
        }
    }

    // The game happened: the toy is carried, the zone scored, the card went to one guest.
    EXPECT_EQ(fields[0].toy->holder, fields[0].movers[0]->id);
    // Only machine 3 is scripted to walk through the zone, so a smaller game has no points to
    // expect.
    if (c.machines > 3) {
        EXPECT_EQ(fields[0].zone->points, 1);
    }
    // Holds a peer id, not a machine index: machines 1 and 2, the two that race, are peers 2 and
    // 3.
    const int taker = fields[0].card->taken_by;
    EXPECT_TRUE(taker == 2 || taker == 3) << taker;
    int granted = 0;
    // The guests must agree with the host: exactly one holds a grant, and it is the one the host
    // recorded as the taker.
    for (size_t i = 1; i < c.machines; ++i) {
        if (fields[i].card->granted && *fields[i].card->granted) {
            ++granted;
            EXPECT_EQ(Net_harness::peer_id(i), taker);
        }
    }
    EXPECT_EQ(granted, 1);

    // Every guest event is in exactly one host timestamp, in the order it was pushed.
    const Timeline& line = net.app(0).timeline();
    // The timestamps are read just once, at the end, so the game must be short enough that none
    // holding a guest event has been dropped by then.
    for (size_t i = 1; i < c.machines; ++i) {
        SCOPED_TRACE("guest " + std::to_string(i));
        std::vector<Event> filed;
        for (const auto& timestamp : line.timestamps()) {
            if (!timestamp) continue;
            for (const Event& event : timestamp->events) {
                const bool own = event.object_id == fields[0].movers[i]->id;
                // A pick belongs to the card and not to a mover, so the peer id in its argument
                // tells which guest it came from.
                const bool pick = event.object_id == fields[0].card->id &&
                                  event.argument == Variant(Net_harness::peer_id(i));
                if (own || pick) filed.push_back(event);
            }
        }
        EXPECT_EQ(filed, pushed[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, Convergence_test,
                         testing::Values(Link_case{"near", 50, 10, 0.10, 3},
                                         Link_case{"far", 200, 40, 0.20, 4},
                                         Link_case{"mid", 120, 60, 0.15, 4}),
                         [](const testing::TestParamInfo<Link_case>& info) {
                             return std::string(info.param.what);
                         });

// ---- A line or a host that stops for a while, and answers that outgrow their limits ----

struct Trouble_case {
    const char* what;
    // NONE leaves the link alone and relies on `blob_bytes`. STALL and CUT act on the link to the
    // guest, CUT on its unreliable traffic only. FREEZE touches no link: the host is just not
    // stepped.
    enum Kind { NONE, STALL, FREEZE, CUT } kind;
    int ticks;  // how long it lasts
    // Copied into both fields before they are built. Cases that leave it at 0 do not look for the
    // notice about cut answers.
    size_t blob_bytes = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Trouble_case. Without it a failing case would be printed as raw bytes.
void PrintTo(const Trouble_case& c, std::ostream* out) {
    *out << c.what;
}

class Trouble_test : public testing::TestWithParam<Trouble_case> {};

// The guest keeps pushing while the trouble lasts. Afterwards the host must hold all its events in
// order, both fields must match, and the guest's validated time must move on again.
TEST_P(Trouble_test, NoGuestEventIsLostAndTheGuestCatchesUp) {
    const Trouble_case& c = GetParam();
    Net_setup setup;
    setup.link.latency_ms = 50;
    setup.link.jitter_ms = 10;
    setup.link.loss = 0.05;
    // Twice the longest trouble, which lasts 15 seconds of ticks.
    setup.link.timeout_ms = 30000;
    Net_harness net(2, setup);
    ASSERT_TRUE(net.connect_all());
    std::vector<Play_field> fields(2);
    for (size_t i = 0; i < 2; ++i) {
        fields[i].blob_bytes = c.blob_bytes;
        net.on(i, [&] { fields[i].build(net.app(i), 2, i); });
    }
    net.on(0, [&] { timeline().init_server(); });
    ASSERT_TRUE(net.run_until([&] { return net.app(1).timeline().is_syncing(); }, 120));

    const Timeline& host_line = net.app(0).timeline();
    const int own = fields[1].movers[1]->id;
    // Every version of the host's timestamps seen, by index: the oldest are dropped by the end.
    std::map<int, std::vector<Event>> host_events;
    // A later look replaces the events kept under the same id, so an event that reaches an old
    // timestamp late is picked up, and one seen in several looks still counts once.
    const auto look_at_host = [&] {
        for (const auto& timestamp : host_line.timestamps()) {
            if (timestamp) host_events[timestamp->id] = timestamp->events;
        }
    };
    std::vector<Event> pushed;
    // Hands the event to the timeline first and moves the argument into the list afterwards. In
    // the other order the timeline would get a moved-from value.
    const auto push = [&](const char* method, Variant argument) {
        net.on(1, [&] { ASSERT_TRUE(timeline().push_event(own, method, argument)); });
        pushed.push_back({own, method, std::move(argument)});
    };

    // The host's own player walks too: the guest learns that from the answers only.
    const auto host_push = [&](Variant direction) {
        net.on(0,
               [&] { timeline().push_event(fields[0].movers[0]->id, "set_walking_direction", direction); });
    };
    host_push(Vector2{0, 1});
    push("set_walking_direction", Vector2{1, 0});
    net.step(30);
    const double length_ms = c.ticks * Net_harness::TICK_MS;
    if (c.kind == Trouble_case::STALL) net.link.stall(Net_harness::peer_id(1), length_ms);
    if (c.kind == Trouble_case::CUT) net.link.cut_unreliable(Net_harness::peer_id(1), length_ms);
    // The guest pushes at ticks 10 and 15 and ten ticks before the end, which is tick 80 of 90 in
    // the shortest case. A case must last longer than 25 ticks to keep that order.
    for (int tick = 0; tick < c.ticks; ++tick) {
        if (tick == 10) push("set_walking_direction", Vector2{0, 1});
        if (tick == 15) push("start_sprint", {});
        if (tick == 20) host_push(Vector2{});
        // Late in the trouble: lose it, and the host walks on where the player stopped.
        if (tick == c.ticks - 10) push("set_walking_direction", Vector2{});
        if (c.kind == Trouble_case::FREEZE) {
            net.step_all_but(0, 1);
        } else {
            net.step();
        }
        // Looks often enough to note timestamps before the host drops them.
        if (tick % 60 == 0) look_at_host();
    }
    // Taken right as the trouble ends, as the mark that the later value has to pass. `at` throws
    // if the host has no entry for the guest.
    const int64_t validated_then =
        net.app(0).timeline().resync().validated_times().at(Net_harness::peer_id(1));
    net.step(3 * App::PHYSICS_TICKS_PER_SECOND);
    look_at_host();

    std::vector<Event> filed;
    // The map is sorted by timestamp id, so the events come out in the order of the timeline.
    for (const auto& [index, events] : host_events) {
        for (const Event& event : events) {
            if (event.object_id == own) filed.push_back(event);
        }
    }
    EXPECT_EQ(filed, pushed) << "each one once, in order";
    const std::vector<Array> host = net.on(0, [&] { return fields[0].state(); });
    const std::vector<Array> guest = net.on(1, [&] { return fields[1].state(); });
    ASSERT_EQ(guest.size(), host.size());
    for (size_t id = 0; id < host.size(); ++id) {
        EXPECT_TRUE(same_state(Variant(guest[id]), Variant(host[id]), 1e-6))
            << "object " << id << ": " << Variant(guest[id]).to_text() << " on the guest, "
            << Variant(host[id]).to_text() << " on the host";
    }
    // The guest reports again, and recently.
    const int64_t validated = net.app(0).timeline().resync().validated_times().at(Net_harness::peer_id(1));
    // Three seconds were stepped since the mark, so progress of more than 2000 ms leaves a margin
    // of one second.
    EXPECT_GT(validated, validated_then + 2000);
    EXPECT_GE(validated, host_line.current_time() - Resync::MAX_MERGE_AGE_MS);

    const std::string out = net.output(0);
    const std::string cut = "Answers to peer 2 are cut";
    const size_t told = out.find(cut);
    if (c.blob_bytes > 0) {
        // Must stop the test on failure: `npos + 1` wraps to 0, and the next search would start
        // from the beginning.
        ASSERT_NE(told, std::string::npos);
        EXPECT_EQ(out.find(cut, told + 1), std::string::npos) << "told once";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Troubles, Trouble_test,
    testing::Values(
        Trouble_case{"reliable_burst_after_a_stall", Trouble_case::STALL, 2 * App::PHYSICS_TICKS_PER_SECOND},
        Trouble_case{"host_frozen", Trouble_case::FREEZE, 90},
        Trouble_case{"answers_cut_off", Trouble_case::CUT, 15 * App::PHYSICS_TICKS_PER_SECOND},
        Trouble_case{"answers_too_large", Trouble_case::NONE, 2 * App::PHYSICS_TICKS_PER_SECOND, 100 * 1024}),
    [](const testing::TestParamInfo<Trouble_case>& info) { return std::string(info.param.what); });

}  // namespace
