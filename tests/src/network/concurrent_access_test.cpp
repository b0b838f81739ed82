/*
 * Tests how the host decides which machine gets a contested resource. A claim is placed at a host
 * time, given by a timestamp index and an offset, and stays pending until the reports of the
 * players taking part have passed that time or a silent one has used up its allowance. An active
 * frame then settles it: a guest's answer goes over the wire into `decisions`, the host's own
 * resumes the coroutine in Waiter. The usual order is therefore claim, report for the guests, step
 * a frame, look. The last suites use a lone machine, a full guest and a late newcomer.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "convergence_harness.h"
#include "network/resync.h"

namespace {

// A node that waits for a decision the way the card code does.
struct Waiter : Node {
    // Empty until an answer comes, so that a test can tell a claim still pending from a refusal,
    // which is false.
    std::optional<bool> result;
    // The id goes by value down into the coroutine, whose frame keeps its own copy. A reference to
    // a temporary such as {"card", 1} would dangle once the caller has moved on and the task is
    // still suspended.
    void wait(Array access_id) { start_task(run(std::move(access_id))); }
    Task<> run(Array access_id) {
        result = co_await timeline().resync().concurrent_access_granted(access_id);
    }
};

// A host with two bare guests on the wire that record the decisions sent to them.
class Concurrent_access_test : public testing::Test {
  protected:
    static Net_setup fast_link() {
        Net_setup setup;
        setup.link.latency_ms = 1;
        return setup;
    }
    // Both guests are in the peer list before init_server starts the timeline, and the tests rely
    // on decisions waiting for their reports from then on. When an ASSERT fails here, gtest skips
    // the test body.
    void SetUp() override {
        ASSERT_EQ(net.host(), Error::OK);
        for (int id : {2, 3}) {
            Raw_peer& raw = net.add_raw_peer(id);
            // args[1] is the answer. The list keeps the order of arrival: {false, false} is two
            // refusals, an empty list no answer so far.
            raw.router.declare(
                "Client.solve_concurrent_access", {Rpc_caller::HOST_ONLY, false, Channel::RELIABLE, false},
                [this, id](int, const Array& args) { decisions[id].push_back(args[1].as_bool()); });
            for (const char* quiet : {"Client.init_timeline", "Client.sync_server_snapshots"}) {
                raw.router.declare(quiet, {Rpc_caller::HOST_ONLY, false, Channel::RELIABLE, false},
                                   [](int, const Array&) {});
            }
            net.step(2);
            raw.send("Server.init_peer", {Dictionary{{"version", 400}}});
        }
        // Three counts the host itself besides guests 2 and 3.
        ASSERT_TRUE(net.run_until([&] { return net.network(0).peers().size() == 3; }, 120));
        net.on(0, [&] {
            network().init_objects();
            timeline().init_server();
            waiter = &net.app(0).tree().root().emplace_child<Waiter>();
        });
        step_frames(4);
    }
    Timeline& line() { return net.app(0).timeline(); }
    Resync& resync() { return line().resync(); }
    void step_frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The step comes before the check: when the current frame is already active, checking
            // first would return without moving the clock.
            do {
                net.step();
            } while (!line().active_frame());
        }
        net.step(2);  // what was sent has arrived
    }
    // An index, not a time: claims and reports name a timestamp by its place in this list. It is
    // -1 while the list is empty.
    int newest() { return static_cast<int>(line().timestamps().size()) - 1; }
    // A guest reports up to the host's present, as its timestamp would, or up to an older timestamp.
    void report(int peer, std::optional<int> upto = std::nullopt) {
        const Timestamp empty(0, 0, 0);
        net.on(0, [&] {
            // With `upto` the last number is 0, so the report ends at that very timestamp:
            // report(3, newest() - lag) keeps peer 3 `lag` timestamps behind. Without it, 1000 is
            // added to the newest index to reach the present.
            line().push_client_events(peer, upto.value_or(newest()), upto ? 0 : 1000,
                                      empty.to_sent_form().as_array());
        });
    }
    // The host claims for itself, its waiter waiting for the answer; the host time of the claim.
    int64_t host_claim(const Array& id) {
        return net.on(0, [&] {
            // The wait begins before the claim is filed because a wait only counts notices given
            // after it began. The time is read in the same call, with no step in between, so it is
            // the time of the claim.
            waiter->wait(id);
            resync().push_concurrent_access(id);
            return line().current_time();
        });
    }
    // The active frames that span `ms`.
    static int frames_for(int64_t ms) {
        // Multiplies before dividing, to lose less to integer rounding; the result is rounded
        // down. With 60 ticks per second and an active frame every 6 ticks, 2000 ms would give 120
        // ticks and 20 frames.
        return static_cast<int>(ms * App::PHYSICS_TICKS_PER_SECOND / 1000 / Timeline::SYNC_EVERY_X_FRAMES);
    }
    // Files the claim straight on the host's timeline in the name of `peer`, with no message sent.
    // The claim's time is that of timestamp `index` plus `offset` ms, within the limits that the
    // tests below check.
    void claim(int peer, const Array& id, int index, int offset) {
        net.on(0, [&] { line().add_concurrent_access(peer, id, index, offset); });
    }

    Net_harness net{1, fast_link()};
    std::map<int, std::vector<bool>> decisions;
    Waiter* waiter = nullptr;
    const Array card{"card", 4};
};

TEST_F(Concurrent_access_test, EqualTimesGoToTheFirstFiledAndLaterClaimsAreRefusedAtOnce) {
    // Both claims fall at the same timestamp plus 10 ms, so time cannot separate them. Peer 3
    // filed first and wins, although its number is the higher one.
    const int at = newest() - 1;
    claim(3, card, at, 10);
    claim(2, card, at, 10);
    // Both reports have to be in before the frame runs; with one missing the claim would stay
    // pending.
    report(2);
    report(3);
    step_frames(1);
    EXPECT_EQ(decisions[3], std::vector<bool>{true});
    EXPECT_EQ(decisions[2], std::vector<bool>{false});
    EXPECT_TRUE(resync().access().is_decided(card));

    // A guest asking again, and the host itself, are turned down without waiting for any frame.
    claim(2, card, newest(), 0);
    net.step(2);
    EXPECT_EQ(decisions[2], (std::vector<bool>{false, false}));
    net.on(0, [&] {
        waiter->wait(card);
        resync().push_concurrent_access(card);
    });
    EXPECT_FALSE(waiter->result) << "the refusal is deferred past the claim";
    // The resource is already decided, so a plain step delivers the answer; it need not be an
    // active frame.
    net.step(1);
    ASSERT_TRUE(waiter->result);
    EXPECT_FALSE(*waiter->result);
}

TEST_F(Concurrent_access_test, TheEarliestClaimWinsWhateverTheFilingOrder) {
    // The three claims lie 50, 20 and 80 ms after the same timestamp. Peer 3's 20 is the smallest
    // and wins although filed second; peer 2 loses with both of its own.
    const int at = newest() - 2;
    claim(2, card, at, 50);
    claim(3, card, at, 20);
    claim(2, card, at, 80);
    report(2);
    report(3);
    step_frames(1);
    EXPECT_EQ(decisions[2], (std::vector<bool>{false, false})) << "a peer listed twice is told twice";
    EXPECT_EQ(decisions[3], std::vector<bool>{true});
}

TEST_F(Concurrent_access_test, ALaggingValidatedTimeDelaysTheDecision) {
    net.on(0, [&] {
        waiter->wait(card);
        resync().push_concurrent_access(card);
    });
    // The clock has to move past the claim first, or peer 2's report up to the present could not
    // cover it.
    step_frames(1);
    report(2);
    step_frames(2);
    EXPECT_FALSE(waiter->result) << "peer 3 has not reported past the claim yet";
    EXPECT_EQ(resync().access().pending().size(), 1u);
    report(3);
    step_frames(1);
    ASSERT_TRUE(waiter->result);
    EXPECT_TRUE(*waiter->result);
}

TEST_F(Concurrent_access_test, AGuestThatLeavesNoLongerHoldsUpTheDecision) {
    net.on(0, [&] {
        waiter->wait(card);
        resync().push_concurrent_access(card);
    });
    step_frames(1);
    report(2);
    step_frames(1);
    ASSERT_FALSE(waiter->result);
    // Peer 3 has not reported at all, so its departure is the one thing that can turn the empty
    // result into a grant.
    net.on(0, [&] { network().transport()->disconnect_peer(3); });
    step_frames(2);
    ASSERT_TRUE(waiter->result);
    EXPECT_TRUE(*waiter->result);
}

TEST_F(Concurrent_access_test, ASilentGuestHoldsDecisionsBackOnlyWithinTheBound) {
    const int64_t claimed = host_claim(card);
    const auto frames_reporting = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            report(2);
            step_frames(1);
        }
    };
    // Stops three frames short of the bound, then runs five more, which ends two frames beyond it.
    // The margin absorbs the rounding in frames_for and the frame in which the claim was made.
    frames_reporting(frames_for(Resync::MAX_VALIDATED_LAG_MS) - 3);
    EXPECT_FALSE(waiter->result) << "peer 3 may still report past the claim";
    frames_reporting(5);
    ASSERT_TRUE(waiter->result) << "peer 3 has been silent for longer than the bound";
    EXPECT_TRUE(*waiter->result);
    // Confirms by the clock, not by the count of frames, that the claim has become older than the
    // bound.
    EXPECT_GT(line().current_time() - Resync::MAX_VALIDATED_LAG_MS, claimed);

    // Its claim on an old timestamp comes too late to pass anyone over: it is placed at the bound.
    const Array other{"card", 5};
    // Claim and clock are read in one call, so `present` is the very time from which the bound is
    // counted back.
    const int64_t present = net.on(0, [&] {
        line().add_concurrent_access(3, other, 1, 0);
        return line().current_time();
    });
    ASSERT_EQ(resync().access().pending().size(), 1u);
    EXPECT_EQ(resync().access().pending()[0].winner().time, present - Resync::MAX_MERGE_AGE_MS);
}

TEST_F(Concurrent_access_test, AClaimNamingADroppedTimestampIsPlacedAtTheBoundAndAForgedOneIgnored) {
    // A guest cut off from answers for longer than the host keeps them still names its last one.
    step_frames(static_cast<int>(Timeline::NB_SNAPSHOTS_KEPT) + 2);
    ASSERT_EQ(line().timestamp(1), nullptr);
    const int64_t present = net.on(0, [&] {
        line().add_concurrent_access(2, card, 1, 0);
        // This index lies five past the newest. No entry appears for it, whereas the dropped index
        // above still gives one.
        line().add_concurrent_access(2, {"card", 5}, newest() + 5, 0);
        return line().current_time();
    });
    ASSERT_EQ(resync().access().pending().size(), 1u) << "only a forged claim names a timestamp not made yet";
    EXPECT_EQ(resync().access().pending()[0].access_id, card);
    EXPECT_EQ(resync().access().pending()[0].winner().time, present - Resync::MAX_MERGE_AGE_MS);
}

TEST_F(Concurrent_access_test, AClaimDatedFarBackLosesToTheHostsEarlierClaim) {
    // Peer 3 lags two seconds behind, within the bound: the host's claim waits for it.
    const int lag = frames_for(2000);
    const auto frames_lagging = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            report(2);
            report(3, newest() - lag);
            step_frames(1);
        }
    };
    // This run-up is needed because newest() - lag is negative until the timeline holds more than
    // `lag` timestamps.
    frames_lagging(lag + 2);
    host_claim(card);
    // 1500 ms is less than peer 3's lag of 2000 ms, so its reports still end before the host's
    // claim and nothing can be decided.
    frames_lagging(frames_for(1500));
    ASSERT_FALSE(waiter->result);
    // Peer 2 says it touched the card 3.5 s ago, long before the host did.
    claim(2, card, newest() - frames_for(3500), 0);
    frames_lagging(lag + 2);
    ASSERT_TRUE(waiter->result);
    EXPECT_TRUE(*waiter->result);
    EXPECT_EQ(decisions[2], std::vector<bool>{false});
}

TEST_F(Concurrent_access_test, ClaimsPastTheCapsAreRefusedAtOnceAndTheRestDecided) {
    // Peer 3 stays silent, so nothing is decided for a while: peer 2's flood piles up to the cap only.
    const size_t extra = 5;
    const auto id = [](size_t i) { return Array{"flood", static_cast<int64_t>(i)}; };
    for (size_t i = 0; i < Concurrent_access::MAX_PENDING_CLAIMS + extra; ++i)
        claim(2, id(i), newest(), 0);
    // The run of x alone is as long as the limit for a whole id, so together with "card" the id
    // exceeds it.
    claim(2, {"card", std::string(Concurrent_access::MAX_ACCESS_ID_BYTES, 'x')}, newest(), 0);
    net.step(2);
    // Six refusals: five claims past the cap and the one with the long id. Those under the cap
    // have no answer yet.
    EXPECT_EQ(decisions[2], std::vector<bool>(extra + 1, false));
    const std::string log = net.output(0);
    size_t lines = 0;
    for (size_t at = log.find("Refusing the accesses of peer 2"); at != std::string::npos;
         at = log.find("Refusing the accesses of peer 2", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << "a flood does not flood the log";
    EXPECT_EQ(resync().access().pending().size(), Concurrent_access::MAX_PENDING_CLAIMS);

    // The host's own claims have the same cap; the waiting call on one past it returns.
    for (size_t i = 0; i < Concurrent_access::MAX_PENDING_CLAIMS; ++i)
        net.on(0, [&] { resync().push_concurrent_access({"host", static_cast<int64_t>(i)}); });
    host_claim(card);
    net.step(1);
    ASSERT_TRUE(waiter->result);
    EXPECT_FALSE(*waiter->result);

    // Drops the six refusals above, so that the list compared next holds the grants alone.
    decisions.clear();
    report(2);
    report(3);
    step_frames(1);
    EXPECT_EQ(decisions[2], std::vector<bool>(Concurrent_access::MAX_PENDING_CLAIMS, true));
    EXPECT_TRUE(resync().access().pending().empty());
    // Peer 2 and the host each had a full cap of distinct ids, hence twice the cap. Claims refused
    // for the cap are not counted as decided.
    EXPECT_EQ(resync().access().decided_count(), 2 * Concurrent_access::MAX_PENDING_CLAIMS);

    // With the cap free again, a decided id is still refused at once and a new one is filed.
    decisions.clear();
    claim(3, id(0), newest(), 0);
    // This id was the first one refused past the cap in the loop above. Such a refusal records no
    // decision, so the id can be filed again as new.
    claim(3, id(Concurrent_access::MAX_PENDING_CLAIMS), newest(), 0);
    net.step(2);
    EXPECT_EQ(decisions[3], std::vector<bool>{false});
    EXPECT_EQ(resync().access().pending().size(), 1u);
}

TEST_F(Concurrent_access_test, AResourceWonByAGuestThatLeavesUnusedIsFreeAgain) {
    const Array used{"card", 1}, unused{"card", 2};
    claim(2, used, newest(), 0);
    claim(2, unused, newest(), 0);
    report(2);
    report(3);
    step_frames(1);
    ASSERT_EQ(decisions[2], (std::vector<bool>{true, true}));
    // Confirming is what separates the two wins: when peer 2 leaves, the confirmed one stays
    // decided and the other is released.
    net.on(0, [&] { resync().confirm_concurrent_access(used); });  // its pick reached the game

    net.on(0, [&] { network().transport()->disconnect_peer(2); });
    // The departure takes effect over some steps, so the peer count is awaited before the
    // decisions are looked at.
    ASSERT_TRUE(net.run_until([&] { return net.network(0).peers().size() == 2; }, 120));
    EXPECT_TRUE(resync().access().is_decided(used));
    EXPECT_FALSE(resync().access().is_decided(unused));

    claim(3, used, newest(), 0);
    claim(3, unused, newest(), 0);
    // Peer 3's report suffices now, since a peer that has left is no longer waited for.
    report(3);
    step_frames(1);
    EXPECT_EQ(decisions[3], (std::vector<bool>{false, true}));
    EXPECT_TRUE(resync().access().is_decided(unused));
}

TEST_F(Concurrent_access_test, AClaimOnATimestampNotHeldWaits) {
    // Forty past the newest index: even with both guests' reports, two frames bring neither an
    // answer nor a pending entry.
    claim(2, card, newest() + 40, 0);
    report(2);
    report(3);
    step_frames(2);
    EXPECT_TRUE(decisions[2].empty());
    EXPECT_TRUE(resync().access().pending().empty());
}

TEST_F(Concurrent_access_test, AClaimIsPlacedNoEarlierThanItsTimestampAndNoLaterThanThePresent) {
    // An offset only counts forward from the answer named, and a guest cannot claim in the future: one
    // behind would win the resource before the others, one far ahead would never be decided and would
    // pile up with every such claim.
    struct Case {
        const char* what;
        int peer3_offset;                 // filed first
        std::optional<int> peer2_offset;  // filed second, if at all
        std::vector<bool> peer2;
        std::vector<bool> peer3;
    };
    // In the first case peer 2's offset of -100000 ms is raised to 0. That ties with peer 3, which
    // filed first and wins; taken literally, peer 2 would win by 100 seconds. In the second,
    // 2000000000 ms is cut to the present, so the claim is decided within two frames.
    const std::vector<Case> cases = {
        {"a claim before its timestamp", 0, -100000, {false}, {true}},
        {"a claim far in the future", 2000000000, std::nullopt, {}, {true}},
    };
    int resource = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        decisions.clear();
        // Each case needs a resource of its own, because one decided in an earlier case would be
        // refused at once.
        const Array id{"card", ++resource};
        const int at = newest() - 1;
        claim(3, id, at, c.peer3_offset);
        if (c.peer2_offset) claim(2, id, at, *c.peer2_offset);
        // The second round reports from a later clock, so that even a claim placed at the present
        // is passed.
        for (int frame = 0; frame < 2; ++frame) {
            report(2);
            report(3);
            step_frames(1);
        }
        EXPECT_EQ(decisions[2], c.peer2);
        EXPECT_EQ(decisions[3], c.peer3);
        EXPECT_TRUE(resync().access().pending().empty());
    }
}

TEST_F(Concurrent_access_test, StopForgetsEverything) {
    claim(2, card, newest(), 0);
    report(2);
    report(3);
    step_frames(1);
    // Makes sure there is a decision to forget, without which the checks after stop() would prove
    // nothing.
    ASSERT_TRUE(resync().access().is_decided(card));
    net.on(0, [&] { timeline().stop(); });
    EXPECT_FALSE(resync().access().is_decided(card));
    EXPECT_TRUE(resync().validated_times().empty());
}

// ---- One machine alone ----

// A solo or split-screen host with a waiting node.
struct Solo_host {
    Test_app test_app;
    Waiter* waiter = nullptr;
    explicit Solo_host(bool splitscreen) {
        // The app is started before network() and timeline() are used; the rest keeps the order of
        // the fixture above, with the timeline last.
        test_app.start();
        network().init_dummy_server(splitscreen);
        network().init_objects();
        timeline().init_server();
        waiter = &test_app.app().tree().root().emplace_child<Waiter>();
    }
};

TEST(Concurrent_access_solo, ADecisionComesAtTheFirstFramePastTheClaim) {
    for (bool splitscreen : {false, true}) {
        SCOPED_TRACE(splitscreen);
        Solo_host host(splitscreen);
        EXPECT_EQ(timeline().resync().validated_times().size(), 1u) << "the second player reports nothing";
        // Halts one step short of an active frame, so that the claim is filed before it and a
        // single step brings the answer.
        while (!timeline().next_active_frame())
            host.test_app.app().step();
        host.waiter->wait({"card", 1});
        timeline().resync().push_concurrent_access({"card", 1});
        host.test_app.app().step();  // the active frame: its clock is past the claim
        ASSERT_TRUE(host.waiter->result);
        EXPECT_TRUE(*host.waiter->result);
    }
}

TEST(Concurrent_access_solo, AWaitCountsOnlyNoticesAfterItBegan) {
    Solo_host host(false);
    // Records a decision directly, with no claim filed and nobody waiting yet.
    timeline().resync().access().solve({"card", 2}, true);
    host.waiter->wait({"card", 2});
    EXPECT_FALSE(host.waiter->result);
    // The notice about card 3 wakes the wait on card 2, which then reads its own decision. The
    // result is card 2's true, not the false given here.
    timeline().resync().access().solve({"card", 3}, false);
    ASSERT_TRUE(host.waiter->result) << "the decision recorded before counts at the next notice";
    EXPECT_TRUE(*host.waiter->result);
}

// ---- A guest's claim travels against its newest host answer ----

TEST(Concurrent_access_guest, AGuestsClaimIsPlacedAtTheHostTimeItNames) {
    Net_setup setup;
    setup.link.latency_ms = 1;
    Net_harness net{2, setup};
    ASSERT_TRUE(net.connect_all());
    for (size_t i = 0; i < 2; ++i)
        net.on(i, [&] { network().init_objects(); });
    net.on(0, [&] { timeline().init_server(); });
    // A claim names the newest host answer, so the guest must have received one before it files.
    ASSERT_TRUE(net.run_until([&] { return net.app(1).timeline().server_id() > 0; }, 120));
    net.on(1, [&] { timeline().resync().push_concurrent_access({"card", 9}); });
    // Read right after the claim with no step between, so these are the values the claim was sent
    // with.
    const int named = net.app(1).timeline().server_id();
    const int64_t offset =
        net.app(1).timeline().current_time() - net.app(1).timeline().server_snapshot_time();
    net.step(3);
    const auto& pending = net.app(0).timeline().resync().access().pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].claims[0].peer, 2);
    // If the named answer had host time 5000 and the guest's clock stood 30 ms past it, the claim
    // would be placed at 5030.
    EXPECT_EQ(pending[0].claims[0].time, net.app(0).timeline().timestamp(named)->time + offset);
}

// ---- Only the game's players take part ----

TEST(Concurrent_access_roster, ANewcomerDuringTheLoadIsKeptOutAndArbitrationGoesOn) {
    Net_setup setup;
    setup.link.latency_ms = 1;
    Net_harness net{3, setup};
    ASSERT_EQ(net.host(), Error::OK);
    ASSERT_EQ(net.join(1), Error::OK);
    ASSERT_TRUE(net.run_until([&] { return net.network(1).status() == Network::Status::CONNECTED; }));
    net.report(0, Peer::Status::READY);
    net.report(1, Peer::Status::READY);
    ASSERT_TRUE(net.run_until([&] { return net.network(1).status() == Network::Status::PLAYING; }));
    for (size_t i = 0; i < 2; ++i)
        net.on(i, [&] { net.network(i).set_status(Network::Status::ABOUT_TO_PLAY); });

    // Joins after the other two have begun to load and before they report GAME_READY, which makes
    // it a newcomer to a game already under way.
    ASSERT_EQ(net.join(2), Error::OK);
    ASSERT_TRUE(net.run_until([&] { return net.network(2).status() == Network::Status::CONNECTED; }));
    net.report(0, Peer::Status::GAME_READY);
    net.report(1, Peer::Status::GAME_READY);
    // The game can start although machine 2 has reported nothing.
    ASSERT_TRUE(net.run_until([&] { return net.network(0).remote_signals.has("game_can_start"); }));

    Waiter* waiter = nullptr;
    net.on(0, [&] {
        timeline().init_server();
        waiter = &net.app(0).tree().root().emplace_child<Waiter>();
    });
    ASSERT_TRUE(net.run_until([&] { return net.app(1).timeline().is_syncing(); }, 60));
    // Leaves the newcomer ample steps in which syncing would show if it were let in.
    net.step(30);
    EXPECT_FALSE(net.app(2).timeline().is_syncing());
    Resync& resync = net.app(0).timeline().resync();
    std::vector<int> reporting;
    for (const auto& [peer, time] : resync.validated_times())
        reporting.push_back(peer);
    // Machine i is peer i + 1, so these are the host and the first guest; the newcomer would be 3.
    EXPECT_EQ(reporting, (std::vector<int>{1, 2}));

    // What the newcomer sends is not the game's; the game's own claims are decided as ever.
    net.on(0, [&] {
        const Timestamp empty(0, 0, 0);
        const int newest = static_cast<int>(timeline().timestamps().size()) - 1;
        timeline().push_client_events(3, newest, 0, empty.to_sent_form().as_array());
        timeline().add_concurrent_access(3, {"card", 7}, newest, 0);
        waiter->wait({"card", 1});
        resync.push_concurrent_access({"card", 1});
    });
    EXPECT_FALSE(resync.validated_times().contains(3));
    ASSERT_TRUE(net.run_until([&] { return waiter->result.has_value(); }, 30));
    EXPECT_TRUE(*waiter->result);
    // Being empty also shows that peer 3's claim on card 7 was not filed.
    EXPECT_TRUE(resync.access().pending().empty());
}

}  // namespace
