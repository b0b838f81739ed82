/*
 * Tests how host and guest timelines are brought back together. The host tests run one real host
 * with two bare peers: a guest message is pushed and waits, the next frame files its events at a
 * past timestamp, simulates again from there and answers with the rewritten timestamps. The guest
 * tests run one real guest without a host: a hand-made answer is pushed and waits, and the next
 * frame applies it and replays up to the present. In both, nothing is merged or applied until a
 * frame is made, so the tests push first, then call step_frames, then look.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "convergence_harness.h"
#include "engine/core/random.h"
#include "network/control_events.h"
#include "network/resync.h"
#include "utils/utils.h"

namespace {

// ---- Where a guest's timestamp is filed ----

std::vector<std::shared_ptr<Timestamp>> history(const std::vector<int64_t>& times) {
    // Ids follow the position in the list and no object slots are reserved, since only the times
    // matter to the mapping.
    std::vector<std::shared_ptr<Timestamp>> out;
    for (size_t i = 0; i < times.size(); ++i)
        out.push_back(std::make_shared<Timestamp>(static_cast<int>(i), times[i], 0));
    return out;
}

TEST(Resync_mapping, FilesAtTheTimestampNearestInTime) {
    const auto timestamps = history({1000, 1067, 1133, 1200, 1267});
    struct Case {
        const char* what;
        int index, offset, expected;
    };
    // The target is the named timestamp's time plus the offset. Index 0 with 50 gives 1050, which
    // is 17 from 1067 and 50 from 1000, so 1. Index 1 with 33 gives 1100, which is 33 from both
    // neighbours, so the earlier one. Index 2 with -500 gives 633, yet the result stays 2: the
    // search goes forward only.
    const std::vector<Case> cases = {
        {"offset 0 stays at its index", 2, 0, 2},
        {"nearer the next", 0, 50, 1},
        {"nearer the current", 0, 20, 0},
        {"halfway goes to the earlier", 1, 33, 1},
        {"a few timestamps on", 1, 140, 3},
        {"past the newest", 3, 5000, 4},
        {"index 0 with a guest's whole clock", 0, 90000, 4},
        {"before the named one stays", 2, -500, 2},
        {"the newest stays", 4, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(map_guest_timestamp(timestamps, c.index, c.offset), c.expected);
    }
}

// ---- The host's side, with bare guests on the wire ----

struct Answer_seen {
    // One answer as it came over the link: the host's newest index, the id of the guest's own
    // timestamp being answered, and the unpacked list.
    int newest, guest_timestamp;
    std::vector<Timestamp> timestamps;
};

// The peers have a router but no game, so they only record answers, and a test decides what each
// guest says and when. Peer 2 is raws[0] and owns movers[1]; peer 3 is raws[1] and owns movers[2].
class Resync_host_test : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(net.host(), Error::OK);
        for (int id : {2, 3}) {
            Raw_peer& raw = net.add_raw_peer(id);
            // Declared before the peer introduces itself, so that a call from the host finds its
            // handler.
            raw.router.declare(
                "Client.sync_server_snapshots", {Rpc_caller::HOST_ONLY, false, Channel::UNRELIABLE, false},
                [this, id](int, const Array& args) {
                    // Unpacked under the network size limit, so an answer that is too large once
                    // decompressed fails here as well.
                    Result<Variant> list = Utils::decompress(args[2], Utils::NETWORK_VALUE_LIMIT);
                    Answer_seen seen{
                        static_cast<int>(args[0].as_int()), static_cast<int>(args[1].as_int()), {}};
                    for (const Variant& one : list.value().as_array())
                        seen.timestamps.push_back(Timestamp::from_sent_form(one, 64).take());
                    answers[id].push_back(std::move(seen));
                });
            raw.router.declare("Client.init_timeline",
                               {Rpc_caller::HOST_ONLY, false, Channel::RELIABLE, false},
                               [](int, const Array&) {});
            raws.push_back(&raw);
            net.step(2);
            raw.send("Server.init_peer", {Dictionary{{"version", 400}}});
        }
        // Three peers are the host itself and the two guests. The field and the timeline are set
        // up only then, with a mover for each of them.
        ASSERT_TRUE(net.run_until([&] { return net.network(0).peers().size() == 3; }, 120));
        net.on(0, [&] {
            field.build(net.app(0), 3, 0);
            timeline().init_server();
        });
        // Gives the tests a few timestamps to name, such as newest() - 4.
        step_frames(6);
    }
    Timeline& line() { return net.app(0).timeline(); }
    Resync& resync() { return line().resync(); }
    void step_frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Steps at least once, so a call made right after an active frame still goes on to the
            // next one. It returns just after a frame was made, which is when waiting messages
            // have been merged.
            do {
                net.step();
            } while (!line().active_frame());
        }
    }
    // A guest's own timestamp with these events, as it would send it.
    void send(int peer, int index, int offset, std::vector<Event> events, int guest_id = 7) {
        // Only the id and the events count here; the place on the host's timeline comes from index
        // and offset. The id is what the answer gives back as guest_timestamp.
        Timestamp sent(guest_id, 0, 0);
        sent.events = std::move(events);
        // Handed to the timeline directly, not over the link, so the message is waiting as soon as
        // this returns and no tick has passed.
        net.on(0, [&] { line().push_client_events(peer, index, offset, sent.to_sent_form().as_array()); });
    }
    // Dropped timestamps leave an empty slot behind, so indexes never shift and this one only
    // grows.
    int newest() { return static_cast<int>(line().timestamps().size()) - 1; }
    int mover(int peer) { return field.movers[static_cast<size_t>(peer - 1)]->id; }
    std::vector<Event> events_of(int index, int object) {
        std::vector<Event> out;
        // The timestamp must still be held; loops over the whole list test the slot for null
        // before they call this.
        for (const Event& e : line().timestamp(index)->events)
            if (e.object_id == object) out.push_back(e);
        return out;
    }

    static Net_setup fast_link() {
        Net_setup setup;
        // Low enough that an answer sent in a frame has arrived after net.step(2).
        setup.link.latency_ms = 1;
        return setup;
    }
    // Declared first and so destroyed last: raws points to peers it owns, and the field is built
    // in its app.
    Net_harness net{1, fast_link()};
    std::vector<Raw_peer*> raws;
    std::map<int, std::vector<Answer_seen>> answers;
    Play_field field;
};

TEST_F(Resync_host_test, TwoGuestsAreFiledAtTheirTimestampsAndAnsweredFromEach) {
    const int first = newest() - 4, second = newest() - 1;
    const Event walk{mover(2), "set_walking_direction", Vector2{1, 0}};
    const Event sprint{mover(3), "start_sprint", {}};
    // The message for the later timestamp is sent first, so the order of arrival differs from the
    // order in time, and the merge must still start from the earlier of the two.
    send(3, second, 0, {sprint}, 11);
    send(2, first, 0, {walk}, 9);
    const Vector2 before = line().timestamp(first + 1)->snapshot_of(mover(2))->at(0).as_vector2();
    step_frames(1);
    // Brings the answers to the peers. A frame takes four ticks, so two more do not make another
    // one, and newest() is still the index the answers were made for.
    net.step(2);

    EXPECT_EQ(events_of(first, mover(2)), std::vector<Event>{walk});
    EXPECT_EQ(events_of(second, mover(3)), std::vector<Event>{sprint});
    // The walk was re-simulated from there, and the later timestamps rewritten.
    const Vector2 after = line().timestamp(first + 1)->snapshot_of(mover(2))->at(0).as_vector2();
    EXPECT_GT(after.x, before.x + 10);
    // The live mover has walked on through the frames after first + 1, so the new simulation went
    // all the way to the present.
    EXPECT_GT(field.movers[1]->position.x, after.x);
    EXPECT_TRUE(field.movers[2]->control.sprint);

    ASSERT_EQ(answers[2].size(), 1u);
    ASSERT_EQ(answers[3].size(), 1u);
    EXPECT_EQ(answers[2][0].guest_timestamp, 9);
    EXPECT_EQ(answers[3][0].guest_timestamp, 11);
    EXPECT_EQ(answers[2][0].newest, newest());
    // Each answer starts where that guest's own message was filed, not at the earliest merge of
    // the frame, and both would run to the newest.
    EXPECT_EQ(answers[2][0].timestamps.front().id, first);
    EXPECT_EQ(answers[3][0].timestamps.front().id, second);
    EXPECT_EQ(answers[2][0].timestamps.back().id, newest());
    EXPECT_EQ(resync().waiting_messages(), 0u);
}

TEST_F(Resync_host_test, AMessageWithoutEventsIsStillAnsweredAndResimulatesNothing) {
    const int at = newest() - 2;
    // Copied by value before the frame, because a new simulation would rewrite the snapshot in
    // place.
    const Array kept = *line().timestamp(at + 1)->snapshot_of(mover(2));
    field.movers[1]->control.walking_direction = {1, 0};  // what a re-simulation would show
    send(2, at, 0, {});
    step_frames(1);
    net.step(2);
    ASSERT_EQ(answers[2].size(), 1u);
    EXPECT_EQ(answers[2][0].timestamps.front().id, at);
    EXPECT_EQ(*line().timestamp(at + 1)->snapshot_of(mover(2)), kept);
}

TEST_F(Resync_host_test, AMessageNamingATimestampNotMadeYetIsDiscarded) {
    // Only a forged message names these.
    send(2, newest() + 5, 20, {{mover(2), "start_action1", {}}});
    send(2, -1, 0, {{mover(2), "start_action1", {}}});
    // Both are turned away on arrival, before any frame is made.
    EXPECT_EQ(resync().waiting_messages(), 0u);
    EXPECT_EQ(resync().validated_times().at(2), 0) << "its sender's report does not count";
    step_frames(1);
    net.step(2);
    EXPECT_TRUE(answers[2].empty());
    EXPECT_FALSE(field.movers[1]->control.action1);
    EXPECT_NE(net.output(0).find("is not held"), std::string::npos);
}

TEST_F(Resync_host_test, AMessageNamingADroppedTimestampIsMergedAsFarBackAsAllowedAndAnswered) {
    // A guest that heard no answer for longer than the host keeps its timestamps still names the last
    // one it took: the host must answer it, or it never catches up.
    struct Case {
        const char* what;
        bool dropped_on_arrival;  // else between its arrival and the frame
        const char* method;
        bool Play_control::*flag;
    };
    // The order matters, because newest() only grows: the first case needs slot 0 still held,
    // which is no longer so once the second has run on.
    const std::vector<Case> cases = {
        {"dropped while it waited", false, "start_action1", &Play_control::action1},
        {"dropped before it came", true, "start_action2", &Play_control::action2},
    };
    const int kept = static_cast<int>(Timeline::NB_SNAPSHOTS_KEPT) - 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers[2].clear();
        while (newest() < (c.dropped_on_arrival ? kept + 10 : kept - 1))
            step_frames(1);
        // Slot 0 goes at the next frame; the other names the newest slot gone.
        const int named = c.dropped_on_arrival ? newest() - kept : 0;
        const int64_t validated = resync().validated_times().at(2);
        send(2, named, 15000, {{mover(2), c.method, {}}}, 40);
        // Taken in both cases, even when the slot it names is already gone.
        EXPECT_EQ(resync().waiting_messages(), 1u);
        step_frames(1);
        const int64_t merged_at = line().current_time();
        net.step(2);
        ASSERT_FALSE(line().timestamp(named));
        int landed = -1;
        // Finds the last slot that holds an event of this mover. Dropped slots are null and
        // skipped.
        for (int i = 0; i <= newest(); ++i) {
            if (line().timestamp(i) && !events_of(i, mover(2)).empty()) landed = i;
        }
        ASSERT_GE(landed, 0);
        // Timestamps are about 67 ms apart, so the one nearest to the oldest allowed merge time is
        // at most half of that away, 33.5 rounded up to 34.
        EXPECT_NEAR(static_cast<double>(line().timestamp(landed)->time),
                    static_cast<double>(merged_at - Resync::MAX_MERGE_AGE_MS), 34);
        EXPECT_TRUE(field.movers[1]->control.*c.flag);
        ASSERT_EQ(answers[2].size(), 1u);
        EXPECT_EQ(answers[2][0].timestamps.front().id, landed);
        EXPECT_EQ(answers[2][0].guest_timestamp, 40);
        // In the other case the slot was still held when the message came, so its time could be
        // worked out and no such rule applies.
        if (c.dropped_on_arrival) {
            EXPECT_EQ(resync().validated_times().at(2), validated) << "a time it cannot place is no report";
        }
    }
}

TEST_F(Resync_host_test, AGuestPushesOnlyControlEventsOfItsOwnPimlet) {
    const int own = mover(2);
    struct Case {
        const char* what;
        Event sent;
        // No value means that the event must be dropped, while an empty Variant means that it is
        // kept without an argument.
        std::optional<Variant> kept;  // the argument it arrives with, if it does
    };
    // The vector (3, 4) has length 5 and becomes (0.6, 0.8). Squaring 1e300 or DBL_MAX overflows
    // to infinity, so a plain division by the length would give zero; these cases need the vector
    // scaled down before its length is taken. The pick names the card and not the mover, so what
    // decides there is the argument, which must be the sender's own peer id.
    const std::vector<Case> cases = {
        {"a flag", {own, "start_action2", {}}, Variant()},
        {"a direction", {own, "set_walking_direction", Vector2{0.6, 0.8}}, Variant(Vector2{0.6, 0.8})},
        {"a long direction is normalised",
         {own, "set_action_direction", Vector2{3, 4}},
         Variant(Vector2{0.6, 0.8})},
        {"another pimlet", {mover(3), "start_action1", {}}, std::nullopt},
        {"an object that is no pimlet", {field.zone->id, "enter", own}, std::nullopt},
        {"a method outside the control", {own, "wrong_target", {}}, std::nullopt},
        {"a flag with an argument", {own, "start_sprint", 5}, std::nullopt},
        {"a direction that is not a vector", {own, "set_walking_direction", 1}, std::nullopt},
        {"a direction that is not finite",
         {own, "set_walking_direction", Vector2{std::nan(""), 0}},
         std::nullopt},
        {"an infinite direction", {own, "set_walking_direction", Vector2{INFINITY, 0}}, std::nullopt},
        {"a huge direction is normalised",
         {own, "set_walking_direction", Vector2{1e300, 0}},
         Variant(Vector2{1, 0})},
        {"the largest direction is normalised",
         {own, "set_action_direction", Vector2{-DBL_MAX, DBL_MAX}},
         Variant(Vector2{-std::sqrt(0.5), std::sqrt(0.5)})},
        {"a pick for itself", {field.card->id, "pick", 2}, Variant(2)},
        {"a pick for someone else", {field.card->id, "pick", 3}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls the filter alone, one event at a time, so no case depends on a merge or on the
        // event before it.
        const std::vector<Event> kept = net.on(0, [&] { return resync().guest_events(2, own, {c.sent}); });
        if (!c.kept) {
            EXPECT_TRUE(kept.empty());
            continue;
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].method, c.sent.method);
        // The tolerance covers the rounding of the division by the length.
        EXPECT_TRUE(same_state(kept[0].argument, *c.kept, 1e-12));
    }
    EXPECT_NE(net.output(0).find("Dropped the event start_action1 of peer 2"), std::string::npos);
}

TEST_F(Resync_host_test, AGuestsTimesAreClamped) {
    const int64_t present = line().current_time();
    // Far in the future: its merge lands at the present, and its report goes no further.
    send(2, 0, 1000000, {{mover(2), "start_action1", {}}});
    // The reported time is set on arrival, before the merge, and is held to the host's present
    // time.
    EXPECT_EQ(resync().validated_times().at(2), present);
    step_frames(1);
    const int newest_then = newest();
    EXPECT_EQ(events_of(newest_then, mover(2)).size(), 1u);
    // Then back in time: neither the merge nor the report go back.
    send(2, newest_then - 3, 0, {{mover(2), "stop_action1", {}}});
    EXPECT_EQ(resync().validated_times().at(2), present);
    step_frames(1);
    // The start and the stop share one timestamp although the stop named one three frames older.
    // Filed at its own place, the stop would have come before the start it ends.
    EXPECT_EQ(events_of(newest_then, mover(2)).size(), 2u) << "no older than its last merge";

    // A guest of another peer that names an old timestamp is not merged more than a second back.
    step_frames(30);
    send(3, 0, 0, {{mover(3), "start_action1", {}}});
    // Taken before the frame that merges. The 70 ms allowed below are about one frame of 67 ms, to
    // cover the rounding to a whole timestamp.
    const int64_t now = line().current_time();
    step_frames(1);
    int landed = -1;
    for (int i = 0; i <= newest(); ++i) {
        if (line().timestamp(i) && !events_of(i, mover(3)).empty()) landed = i;
    }
    ASSERT_GE(landed, 0);
    EXPECT_GE(line().timestamp(landed)->time, now - Resync::MAX_MERGE_AGE_MS - 70);
}

TEST_F(Resync_host_test, OneGuestsMessagesKeepTheirOrder) {
    const int at = newest() - 2;
    // All three go to the same timestamp, so only the order of arrival can tell them apart;
    // swapped, the mover would end up with an older direction.
    for (int k = 0; k < 3; ++k)
        send(2, at, 0, {{mover(2), "set_walking_direction", Vector2{0.1 * k, 0}}}, 20 + k);
    step_frames(1);
    net.step(2);
    const std::vector<Event> filed = events_of(at, mover(2));
    ASSERT_EQ(filed.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(filed[static_cast<size_t>(k)].argument, Variant(Vector2{0.1 * k, 0}));
    // Three messages merged in one frame get one answer, not three.
    ASSERT_EQ(answers[2].size(), 1u);
    EXPECT_EQ(answers[2][0].guest_timestamp, 22) << "the last one taken names the answer";
}

TEST_F(Resync_host_test, AStalledGuestsBurstLosesNoEvent) {
    // Two seconds of a guest's timestamps held back by its line, then delivered at once: each names
    // the last answer it took, its offset growing frame by frame.
    step_frames(20);
    const int at = newest() - 10;
    const int frames = 30;
    std::vector<Event> pushed;
    for (int k = 0; k < frames; ++k) {
        const Event walk{mover(2), "set_walking_direction", Vector2{0.01 * (k + 1), 0}};
        pushed.push_back(walk);
        // The offsets run from 0 to 29 * 67 = 1943 ms, while the named timestamp is only about 670
        // ms old. The later messages thus point past the present and are filed at the newest
        // timestamp.
        send(2, at, k * 67, {walk}, 100 + k);
    }
    // Those that would land on one timestamp wait as one.
    EXPECT_LE(resync().waiting_messages(), Resync::MAX_MERGE_AGE_MS / 66 + 2);
    step_frames(1);
    net.step(2);
    std::vector<Event> filed;
    // Reading the slots from oldest to newest must give the events exactly as they were pushed, so
    // a lost, doubled or swapped one breaks the comparison.
    for (int i = 0; i <= newest(); ++i) {
        for (const Event& event : events_of(i, mover(2)))
            filed.push_back(event);
    }
    EXPECT_EQ(filed, pushed);
    EXPECT_EQ(field.movers[1]->control.walking_direction, (Vector2{0.01 * frames, 0}));
    ASSERT_EQ(answers[2].size(), 1u);
    EXPECT_EQ(answers[2][0].guest_timestamp, 100 + frames - 1) << "the last one taken names the answer";
}

TEST_F(Resync_host_test, AGuestCannotFloodTheHostsTimestamps) {
    // Flags compress to almost nothing: without a bound, a few small packets a frame would fill every
    // host timestamp with events that it keeps, applies and sends to every guest.
    net.on(0, [&] { resync().allow_guest_event("note", [](int, const Event&) { return true; }); });
    const Event flag{mover(2), "start_action1", {}};
    // A control event cannot carry a large argument, so a method that accepts anything was allowed
    // above to reach the limit in bytes.
    const Event note{field.zone->id, "note", std::string(10000, 'n')};
    struct Case {
        const char* what;
        Event event;
        size_t kept;
    };
    const std::vector<Case> cases = {
        {"many events", flag, Resync::MAX_WAITING_EVENTS},
        {"large events", note, Resync::MAX_WAITING_BYTES / encode_binary(note.to_variant()).size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Event> many(100, c.event);
        const int at = newest() - 1;
        // Forty messages of a hundred events are 4000 in all. They name one timestamp and so wait
        // as a single message, and the limit must hold for the joined message, not just for each
        // one that arrives.
        for (int k = 0; k < 40; ++k)
            send(2, at, 0, many, 20 + k);
        EXPECT_EQ(resync().waiting_messages(), 1u);
        // The frame takes what waits, so the next case starts with the full allowance. The two
        // cases use different objects, so their counts do not mix.
        step_frames(1);
        EXPECT_EQ(events_of(at, c.event.object_id).size(), c.kept);
    }
    EXPECT_NE(net.output(0).find("events of peer 2: too many wait already"), std::string::npos);
}

// Answers of a host whose state has grown large.
class Resync_large_answer_test : public Resync_host_test {
  protected:
    // Set in the constructor because it must be known before SetUp builds the field.
    Resync_large_answer_test() { field.blob_bytes = 1; }
};

TEST_F(Resync_large_answer_test, AnAnswerTooLargeCarriesTheOldestTimestampsThatFit) {
    struct Case {
        const char* what;
        size_t bytes;
        bool random;  // else it packs to almost nothing
    };
    // An uncut answer would hold 14 timestamps, from newest() - 12 up to the frame made next. That
    // is about 560 KiB of zeros, which pack small but unpack too large, or about 168 KiB of random
    // bytes, which hardly pack at all.
    const std::vector<Case> cases = {
        {"past what the guest decompresses", 40 * 1024, false},
        {"past the packet size", 12 * 1024, true},
    };
    // A fixed seed gives the same bytes, and so the same cut, in each run.
    Random_generator random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sixteen frames are more than the 13 timestamps from newest() - 12 on, so each one in the
        // answer carries a blob of this case's size.
        for (int frame = 0; frame < 16; ++frame) {
            Byte_array data(c.bytes);
            if (c.random) {
                for (uint8_t& byte : data)
                    byte = static_cast<uint8_t>(random.next_u32());
            }
            field.blob->data = std::move(data);
            step_frames(1);
        }
        answers[2].clear();
        const int at = newest() - 12;
        send(2, at, 0, {}, 30);
        step_frames(1);
        net.step(2);
        ASSERT_EQ(answers[2].size(), 1u) << "it still reaches the guest";
        const Answer_seen& seen = answers[2][0];
        // The host still names its real newest timestamp, though the list stops earlier.
        EXPECT_EQ(seen.newest, newest());
        ASSERT_GE(seen.timestamps.size(), 2u);
        EXPECT_LT(seen.timestamps.size(), 10u);
        // The list is cut at its end: it starts at the named timestamp and has no gaps, so the
        // guest can replay from its own step.
        for (size_t k = 0; k < seen.timestamps.size(); ++k)
            EXPECT_EQ(seen.timestamps[k].id, at + static_cast<int>(k));
    }
    const std::string out = net.output(0);
    const size_t told = out.find("Answers to peer 2 are cut");
    ASSERT_NE(told, std::string::npos);
    // Both cases cut an answer to the same peer, yet the notice must be there only once.
    EXPECT_EQ(out.find("Answers to peer 2 are cut", told + 1), std::string::npos) << "told once";
}

TEST_F(Resync_host_test, APeerThatLeavesIsForgotten) {
    send(2, newest() - 1, 0, {{mover(2), "start_action1", {}}});
    net.on(0, [&] { resync().push_concurrent_access({"card", 0}); });
    // Gives peer 2 a claim on the access just pushed, so there is something to remove when it
    // leaves.
    net.on(0, [&] { line().add_concurrent_access(2, {"card", 0}, newest(), 0); });
    ASSERT_EQ(resync().waiting_messages(), 1u);
    raws[0]->router.close_transport();
    ASSERT_TRUE(net.run_until([&] { return net.network(0).peers().size() == 2; }, 120));
    EXPECT_EQ(resync().waiting_messages(), 0u);
    EXPECT_FALSE(resync().validated_times().count(2));
    // The access itself stays pending; only the claims of the peer that left are gone.
    ASSERT_EQ(resync().access().pending().size(), 1u);
    for (const auto& claim : resync().access().pending()[0].claims)
        EXPECT_NE(claim.peer, 2);
    EXPECT_FALSE(field.movers[1]->control.action1);
}

// ---- The guest's side: a guest alone, answered by hand ----

class Resync_guest_test : public testing::Test {
  protected:
    // There is no host and no link: the guest's own peer is entered by hand and given movers[1],
    // which makes movers[0] the other player. The pimlet id is set before init_client and can be
    // known only once the field is built.
    void SetUp() override {
        test_app.start();
        auto own = std::make_shared<Peer>(network().its_id());
        network().put_peer(own);
        field.build(test_app.app(), 2, 1);
        own->pimlet_id = field.movers[1]->id;
        timeline().init_client();
        step_frames(8);
    }
    void step_frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            do {
                test_app.app().step();
            } while (!timeline().active_frame());
        }
    }
    // What the host would send: its state as `snapshot` at each of `count` frames.
    Array host_answer(int first_host, int count, Vector2 host_mover, std::vector<Event> events = {}) {
        Array list;
        for (int k = 0; k < count; ++k) {
            // Host times start at 5000 and are 67 ms apart, with no relation to the guest's own
            // clock; an answer is matched to the guest's steps by index.
            Timestamp ts(first_host + k, 5000 + 67 * k, network().object_slots());
            // The index in world.objects is the object id, and ids start at 1. All objects get
            // their present state, whichever frame the timestamp stands for.
            for (size_t id = 1; id < field.world.objects.size(); ++id) {
                auto* object = dynamic_cast<Timeline_object*>(field.world.objects[id]);
                ts.insert_snapshot(static_cast<int>(id), object->save_snapshot());
            }
            // The array is a copy, so the changed mover has to be written back. Its entry 0 is the
            // position and its entry 1 the control state.
            Array mover = ts.snapshot[static_cast<size_t>(field.movers[0]->id)].as_array();
            mover[0] = host_mover;
            ts.snapshot[static_cast<size_t>(field.movers[0]->id)] = mover;
            if (k == 0) ts.events = events;
            list.push_back(ts.to_sent_form());
        }
        return list;
    }
    int newest() { return static_cast<int>(timeline().timestamps().size()) - 1; }

    Test_app test_app;
    Play_field field;
};

TEST_F(Resync_guest_test, ReplaysFromTheAnsweredStepAndPredictsPastTheHostsTimestamps) {
    // The other player walks on the host; this guest sees it only through the answer.
    const int from = newest() - 5;
    Array answer = host_answer(40, 2, Vector2{50, 0});
    Array walking = answer[0].as_array();
    Array walking_mover = walking[2].as_array()[static_cast<size_t>(field.movers[0]->id)].as_array();
    // The fourth entry of the control state is the walking direction.
    walking_mover[1] = Array{false, false, false, Vector2{1, 0}, Vector2{}};
    Array snapshots = walking[2].as_array();
    snapshots[static_cast<size_t>(field.movers[0]->id)] = walking_mover;
    walking[2] = snapshots;
    answer[0] = walking;
    answer[1] = walking;
    timeline().push_server_snapshots(41, from, answer);
    EXPECT_EQ(timeline().server_id(), 0) << "both change when the answer is applied";
    EXPECT_EQ(timeline().server_snapshot_time(), 0);

    step_frames(1);
    EXPECT_EQ(timeline().server_id(), 41);
    EXPECT_EQ(timeline().server_snapshot_time(), timeline().current_time());
    EXPECT_FALSE(timeline().is_rewinding());
    // Two host steps, then four more predicted for everything: six frames of walking in all, less the
    // first one, which the second host timestamp put back.
    const double frame = 4 * 1000.0 / App::PHYSICS_TICKS_PER_SECOND;
    // The two host timestamps pair with from and from + 1, and both put the mover at 50. The new
    // frame is from + 6, so five frames of walking follow the second one.
    const double walked = field.movers[0]->position.x - 50;
    // The tolerance of 0.02 s of walking covers the single tick that runs after the frame.
    EXPECT_NEAR(walked, Play_mover::SPEED * 5 * frame / 1000, Play_mover::SPEED * 0.02);
}

TEST_F(Resync_guest_test, TheLastHostStepBringsEveryObjectToThePresent) {
    // As many host timestamps as own steps: the newest pairs with this frame's step.
    const int from = newest() - 1;
    // The timestamps pair with from, from + 1 and from + 2, and the last is the frame that
    // step_frames is about to make.
    Array answer = host_answer(40, 3, Vector2{50, 0});
    for (Variant& one : answer) {
        Array ts = one.as_array();
        Array snapshots = ts[2].as_array();
        Array mover = snapshots[static_cast<size_t>(field.movers[0]->id)].as_array();
        mover[1] = Array{false, false, false, Vector2{1, 0}, Vector2{}};
        snapshots[static_cast<size_t>(field.movers[0]->id)] = mover;
        ts[2] = snapshots;
        one = ts;
    }
    timeline().push_server_snapshots(42, from, answer);
    step_frames(1);
    // The third host timestamp is this very frame: nothing left to walk but the tick that follows it.
    const double tick = Play_mover::SPEED / App::PHYSICS_TICKS_PER_SECOND;
    EXPECT_NEAR(field.movers[0]->position.x, 50 + tick, 1e-9);
    // With two, the second pairs with an older step, which must be walked for everyone, then one more
    // frame is predicted.
    step_frames(2);
    // The two host timestamps pair with from2 and from2 + 1, while the new frame is from2 + 3. Two
    // frames of walking and the tick after them are left.
    const int from2 = newest() - 2;
    timeline().push_server_snapshots(50, from2, Array{answer[0], answer[1]});
    step_frames(1);
    const double frame = 4 * tick;
    EXPECT_NEAR(field.movers[0]->position.x, 50 + 2 * frame + tick, 0.5);
}

TEST_F(Resync_guest_test, KeepsItsOwnPimletFromTheFirstStepWithEvents) {
    // Its own input, two frames ago; the host has not seen it yet.
    timeline().push_event(field.movers[1]->id, "set_walking_direction", Vector2{0, 1});
    step_frames(1);
    // The press is filed at this timestamp, so the one before it is the last without own input.
    const int pressed = newest();
    step_frames(2);
    const Vector2 predicted = field.movers[1]->position;
    EXPECT_GT(predicted.y, 10) << "moved at once, before any answer";
    // The host answers from before the press with the mover standing still where it started.
    Array answer = host_answer(30, 1, Vector2{0, 0});
    Array host = answer[0].as_array();
    Array snapshots = host[2].as_array();
    snapshots[static_cast<size_t>(field.movers[1]->id)] =
        Array{Vector2{0, 0}, Array{false, false, false, Vector2{}, Vector2{}}, -1};
    host[2] = snapshots;
    answer[0] = host;
    // The host's state goes in at pressed - 1 and the new frame is pressed + 3. The mover stands
    // until pressed and then walks three frames of four ticks, plus the tick after the frame.
    timeline().push_server_snapshots(30, pressed - 1, answer);
    step_frames(1);
    // From the host's word before the press, its own press replayed: three frames and a tick of walking.
    const double tick = Play_mover::SPEED / App::PHYSICS_TICKS_PER_SECOND;
    EXPECT_NEAR(field.movers[1]->position.y, 3 * 4 * tick + tick, 1.0);
}

// Every answer puts the other mover at a different x, and it stands still, so its position tells
// which answer was applied last.
TEST_F(Resync_guest_test, AnswersThatCannotBeUsedAreIgnored) {
    // Older than the one taken.
    timeline().push_server_snapshots(60, newest() - 1, host_answer(59, 2, Vector2{7, 0}));
    step_frames(1);
    ASSERT_EQ(timeline().server_id(), 60);
    timeline().push_server_snapshots(55, newest() - 1, host_answer(54, 2, Vector2{9, 0}));
    // An older answer is refused when pushed, so none is left waiting for the next frame.
    EXPECT_FALSE(timeline().resync().has_answer());
    // A newer one replaces the one waiting.
    timeline().push_server_snapshots(61, newest() - 1, host_answer(60, 2, Vector2{11, 0}));
    timeline().push_server_snapshots(62, newest() - 1, host_answer(61, 2, Vector2{13, 0}));
    step_frames(1);
    EXPECT_EQ(timeline().server_id(), 62);
    // At 13 and not 11: only the latest answer was applied.
    EXPECT_NEAR(field.movers[0]->position.x, 13, 1e-9);
    // One that names an own timestamp no longer held: nothing changes, not even the ids.
    const int64_t taken_at = timeline().server_snapshot_time();
    timeline().push_server_snapshots(70, newest() + 10, host_answer(69, 1, Vector2{21, 0}));
    // The frame must run to prove this, because the named timestamp is looked up when the answer
    // is applied.
    step_frames(1);
    EXPECT_EQ(timeline().server_id(), 62);
    EXPECT_EQ(timeline().server_snapshot_time(), taken_at);
    EXPECT_NEAR(field.movers[0]->position.x, 13, 1e-9);
}

TEST(Control_events, TheTableNamesTheEightControlMethods) {
    std::vector<std::string> names;
    for (const Control_event& event : control_events())
        names.emplace_back(event.method);
    // The comparison covers the order as well as the names, so adding, removing or moving an entry
    // of the table fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"start_action1", "stop_action1", "start_action2",
                                               "stop_action2", "start_sprint", "stop_sprint",
                                               "set_walking_direction", "set_action_direction"}));
    // A direction that already has length 1 comes back as it was.
    EXPECT_FALSE(fit_control_argument("set_walking_direction", Vector2{0, -1}).value() !=
                 Variant(Vector2{0, -1}));
}

}  // namespace
