/*
 * Runs a host and a guest timeline against each other and records what reaches the
 * resynchronisation slot of each. Once connected, both machines register one counter and plug in a
 * recorder; starting the host then starts the guest, whose timestamps travel back to the host's
 * recorder. Code for one machine runs inside net.on(i, ...), with 0 the host and 1 the guest, so
 * that timeline() and network() mean that machine's services.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/net_harness.h"
#include "network/timeline.h"
#include "timeline_objects.h"

namespace {

// What reaches the resynchronisation slot of a timeline.
struct Recording_resync : Timeline_resync {
    struct Client_message {
        int sender, host_timestamp, offset;
        Timestamp timestamp;
    };
    std::vector<Client_message> from_guests;
    std::vector<std::vector<Timestamp>> from_host;
    int frames_taken = 0;
    int host_frames = 0;
    int starts = 0, stops = 0;
    // While this is false the recorder declines the frame, and the timeline applies the events
    // itself.
    bool take_frames = false;

    bool resynchronise(const std::vector<Event>&) override {
        ++frames_taken;
        return take_frames;
    }
    void host_frame_done() override { ++host_frames; }
    void started(bool) override { ++starts; }
    void stopped() override { ++stops; }
    void client_timestamp(int sender, int host_timestamp, int offset, Timestamp timestamp) override {
        from_guests.push_back({sender, host_timestamp, offset, std::move(timestamp)});
    }
    void server_timestamps(int, int, std::vector<Timestamp> timestamps) override {
        from_host.push_back(std::move(timestamps));
    }
};

// Both machines register the same objects, as a game does at its start.
struct Two_machines {
    Net_harness net{2};
    std::vector<Test_counter*> counters;
    Recording_resync host_resync, guest_resync;

    bool start() {
        if (!net.connect_all()) return false;
        for (size_t i = 0; i < 2; ++i) {
            net.on(i, [&] {
                // Network takes id 0 here, so the counter gets id 1 on both machines and an event
                // names the same object on either side.
                network().init_objects();
                auto& counter = net.app(i).tree().root().emplace_child<Test_counter>();
                network().register_object(counter);
                counters.push_back(&counter);
            });
        }
        net.on(0, [&] { timeline().set_resync(&host_resync); });
        net.on(1, [&] { timeline().set_resync(&guest_resync); });
        return true;
    }
    // Members are destroyed in reverse order, so the recorders go before the net and its
    // timelines. Taking them out of the slots first keeps a timeline from calling a recorder that
    // no longer exists.
    ~Two_machines() {
        for (size_t i = 0; i < 2; ++i)
            net.on(i, [&] { timeline().set_resync(nullptr); });
    }
    Timeline& line(size_t i) { return net.app(i).timeline(); }
};

TEST(Timeline_network_test, TheHostStartsTheGuestsTimelines) {
    Two_machines game;
    ASSERT_TRUE(game.start());
    game.net.on(0, [] { timeline().init_server(); });
    EXPECT_TRUE(game.line(0).is_syncing());
    EXPECT_EQ(game.host_resync.starts, 1);
    ASSERT_TRUE(game.net.run_until([&] { return game.line(1).is_syncing(); }, 60));
    EXPECT_EQ(game.guest_resync.starts, 1);
    // The call arrives in the connection's step, which comes before the timeline's: that tick is its first.
    EXPECT_EQ(game.line(1).frame_id(), 1);
    EXPECT_TRUE(game.line(1).timestamps().empty());
}

TEST(Timeline_network_test, AGuestSendsEachOfItsTimestampsToTheHost) {
    Two_machines game;
    ASSERT_TRUE(game.start());
    game.net.on(0, [] { timeline().init_server(); });
    ASSERT_TRUE(game.net.run_until([&] { return game.line(1).is_syncing(); }, 60));
    // Forced, because a guest's unforced event is accepted only for its own pimlet and this target
    // is a counter.
    game.net.on(1, [&] { timeline().push_event(game.counters[1]->id, "add", 2, true); });
    ASSERT_TRUE(game.net.run_until([&] { return game.host_resync.from_guests.size() >= 3; }, 120));

    const auto& received = game.host_resync.from_guests;
    for (size_t i = 0; i < received.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].sender, Net_harness::peer_id(1));
        EXPECT_EQ(received[i].host_timestamp, 0) << "no host answer taken yet";
        EXPECT_EQ(received[i].timestamp.id, static_cast<int>(i));
        // The milliseconds since the host timestamp it answers, which is none yet: its own clock.
        EXPECT_EQ(received[i].offset, received[i].timestamp.time);
    }
    // The event travels with the first timestamp made after the push, and the next one does not
    // repeat it.
    EXPECT_EQ(received[0].timestamp.events, (std::vector<Event>{{1, "add", 2}}));
    EXPECT_TRUE(received[1].timestamp.events.empty());
    EXPECT_EQ(game.counters[1]->count, 2) << "the guest applied its own event";
    EXPECT_EQ(game.counters[0]->count, 0) << "merging it on the host is not the core's job";
    EXPECT_GE(game.host_resync.host_frames, 3);
}

TEST(Timeline_network_test, TheSlotMayTakeOverAFrame) {
    Two_machines game;
    ASSERT_TRUE(game.start());
    game.net.on(0, [&] {
        timeline().init_server();
        game.host_resync.take_frames = true;
        timeline().push_event(game.counters[0]->id, "add", 1);
    });
    // The fourth tick is the first active frame, and the only one of these in which the slot is
    // asked.
    game.net.step(4);
    EXPECT_EQ(game.host_resync.frames_taken, 1);
    EXPECT_EQ(game.counters[0]->count, 0) << "the slot applies the events itself";
    // Taking over replaces only the applying: the timestamp still records the event and the queue
    // is still emptied.
    EXPECT_EQ(game.line(0).timestamps().back()->events.size(), 1u);
    EXPECT_TRUE(game.line(0).pending_events().empty());
}

TEST(Timeline_network_test, MalformedTimestampsFromPeersAreRefused) {
    Two_machines game;
    ASSERT_TRUE(game.start());
    game.net.on(0, [] { timeline().init_server(); });
    game.net.on(1, [] { timeline().init_client(); });
    // Id 0, time 10 and two snapshot slots, one for Network and one for the counter.
    const Array good = Timestamp(0, 10, 2).to_sent_form().as_array();
    Array wrong = good;
    wrong[2] = Array(3);  // more snapshots than the two objects
    game.net.on(0, [&] {
        timeline().push_client_events(2, 0, 5, wrong);
        // The same call with the well-formed array goes through, which shows that the content
        // alone caused the refusal.
        timeline().push_client_events(2, 0, 5, good);
    });
    ASSERT_EQ(game.host_resync.from_guests.size(), 1u);
    EXPECT_NE(game.net.output(0).find("Ignored a timestamp of peer 2"), std::string::npos);

    game.net.on(1, [&] {
        // A host answer is a list of timestamps, and it is taken whole or not at all: the good
        // first entry does not get through on its own.
        timeline().push_server_snapshots(1, 0, Array{good, wrong});
        timeline().push_server_snapshots(1, 0, Array{good, good});
    });
    ASSERT_EQ(game.guest_resync.from_host.size(), 1u) << "one bad timestamp refuses the whole answer";
    EXPECT_EQ(game.guest_resync.from_host[0].size(), 2u);
    EXPECT_NE(game.net.output(1).find("Ignored the host timestamps"), std::string::npos);

    // Nothing is taken while the timeline is not running.
    game.net.on(0, [&] { timeline().stop(); });
    game.net.on(0, [&] { timeline().push_client_events(2, 0, 5, good); });
    EXPECT_EQ(game.host_resync.from_guests.size(), 1u);
    EXPECT_EQ(game.host_resync.stops, 1);
}

}  // namespace
