/*
 * Checks how a guest turns answered pings into one latency figure. The first test feeds samples
 * straight into a lone Network; the others run a host and a guest over the in-memory link and step
 * ticks until enough answers are in. Those two wait for the connection to be granted before they
 * look at the heartbeat.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/scene_tree.h"
#include "network/net_harness.h"

namespace {

// Both references are used after the await, so the Network and the optional must outlive the task.
// An empty optional means no answer yet, which a plain bool could not tell from a refusal.
Task<> record_grant(Network& network, std::optional<bool>& granted) {
    granted = co_await network.connection_granted();
}

}  // namespace

TEST(Heartbeat, LatencyIsTheMedianOfNineThenOfEachEightMore) {
    struct Row {
        const char* name;
        std::vector<int> samples;
        int latency;
        std::vector<int> kept;
    };
    // The first nine samples sort to 10, 20, 30, 40, 55, 60, 70, 80, 90, so the fifth, 55, is the
    // median. It is also the newest and stays as the first of the next nine: 55 and 1 to 8 have
    // the median 5, and 8 is kept.
    const std::vector<Row> rows = {
        {"none", {}, 0, {}},
        {"eight are not enough", {10, 20, 30, 40, 50, 60, 70, 80}, 0, {10, 20, 30, 40, 50, 60, 70, 80}},
        {"the ninth gives the median", {90, 10, 80, 20, 70, 30, 60, 40, 55}, 55, {55}},
        {"seven more keep it",
         {90, 10, 80, 20, 70, 30, 60, 40, 55, 1, 2, 3, 4, 5, 6, 7},
         55,
         {55, 1, 2, 3, 4, 5, 6, 7}},
        // The newest of the first nine counts again among the next eight.
        {"the eighth more gives a new one",
         {90, 10, 80, 20, 70, 30, 60, 40, 55, 1, 2, 3, 4, 5, 6, 7, 8},
         5,
         {8}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Net_harness net(1);
        Network& network = net.network(0);
        for (int sample : row.samples)
            network.add_latency_sample(sample);
        EXPECT_EQ(network.latency(), row.latency);
        EXPECT_EQ(network.latest_latencies(), row.kept);
    }
}

TEST(Heartbeat, GuestMeasuresItsDelayToTheHostAndTheHostStaysAtZero) {
    Net_setup setup;
    setup.link.latency_ms = 40;
    Net_harness net(2, setup);
    ASSERT_EQ(net.host(), Error::OK);
    ASSERT_EQ(net.join(1), Error::OK);
    std::optional<bool> granted;
    net.on(1, [&] { net.app(1).tree().root().start_task(record_grant(net.network(1), granted)); });
    ASSERT_TRUE(net.run_until([&] { return granted.has_value(); }));
    ASSERT_TRUE(*granted);
    EXPECT_TRUE(net.network(1).heartbeat_running());
    EXPECT_FALSE(net.network(0).heartbeat_running());

    // Eight answered pings take about four seconds; the latency waits for the ninth.
    ASSERT_TRUE(net.run_until([&] { return net.network(1).latest_latencies().size() == 8; }, 60 * 10));
    EXPECT_EQ(net.network(1).latency(), 0);
    ASSERT_TRUE(net.run_until([&] { return net.network(1).latency() != 0; }, 60 * 2));
    const int latency = net.network(1).latency();
    // One way is 40 ms; each end reads its calls once per tick.
    EXPECT_GE(latency, 40);
    // At 60 ticks per second a tick is 16.67 ms; adding 1 and truncating gives 17, so the bound is
    // 40 + 2 * 17 = 74.
    EXPECT_LE(latency, 40 + 2 * static_cast<int>(Net_harness::TICK_MS + 1));
    EXPECT_EQ(net.network(0).latency(), 0);

    net.on(1, [&] { net.network(1).close_connection(); });
    // No tick runs after the close, so the reset has to happen within close_connection itself.
    EXPECT_FALSE(net.network(1).heartbeat_running());
    EXPECT_EQ(net.network(1).latency(), 0);
    EXPECT_TRUE(net.network(1).latest_latencies().empty());
}

TEST(Heartbeat, LostPingsAreMissingSamplesOnly) {
    Net_setup setup;
    setup.link.latency_ms = 10;
    setup.link.loss = 0.5;
    setup.seed = 3;
    Net_harness net(2, setup);
    ASSERT_EQ(net.host(), Error::OK);
    ASSERT_EQ(net.join(1), Error::OK);
    std::optional<bool> granted;
    net.on(1, [&] { net.app(1).tree().root().start_task(record_grant(net.network(1), granted)); });
    // Comparing with a filled optional makes a refusal time out here instead of passing as an
    // answer.
    ASSERT_TRUE(net.run_until([&] { return granted == std::optional<bool>(true); }));
    // With half the pings or pongs lost, nine answers take well over the 4.5 s of nine pings.
    net.step(60 * 5);
    EXPECT_EQ(net.network(1).latency(), 0);
    ASSERT_TRUE(net.run_until([&] { return net.network(1).latency() != 0; }, 60 * 60));
    EXPECT_LE(net.network(1).latency(), 10 + 2 * static_cast<int>(Net_harness::TICK_MS + 1));
}
