/*
 * Steps a Timer by hand through its tree and counts the timeouts, for one-shot, repeating, paused,
 * stopped and autostarted timers. The deltas and periods are sums of binary fractions, so the
 * remaining times can be compared exactly.
 */
#include "engine/scene/timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene_tree.h"

namespace {

struct Timer_fixture : testing::Test {
    SceneTree tree;
    // Owned by the tree, which must therefore be declared first.
    Timer& timer = tree.root().emplace_child<Timer>();
    int fired = 0;

    void SetUp() override {
        timer.timeout.connect(tree, [this] { ++fired; });
    }
};

TEST_F(Timer_fixture, OneShotFiresOnceThenStops) {
    timer.one_shot = true;
    timer.start(1.0);
    tree.process_step(0.5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timer.time_left(), 0.5);
    tree.process_step(0.5);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timer.is_stopped());
    tree.process_step(5.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(Timer_fixture, RepeatingFiresAtMostOncePerStepAndKeepsItsPhase) {
    struct Case {
        std::vector<double> deltas;
        int fired;
        double left;
    };
    // In the last case 0.375 leaves 0.125, and the step of 1.75 then overshoots by 1.625. That is
    // three periods of 0.5 and 0.125 more, so one timeout is reported and 0.5 - 0.125 = 0.375 is
    // left.
    const std::vector<Case> cases = {
        {{0.25}, 0, 0.25},
        {{0.25, 0.25}, 1, 0.5},
        {{0.5, 0.5, 0.5}, 3, 0.5},
        {{0.75}, 1, 0.25},
        {{1.75}, 1, 0.25},  // three periods overshot: one timeout, same phase as
                            // 0.5, 1.0, 1.5, 2.0
        {{2.0}, 1, 0.5},
        {{0.375, 1.75}, 1, 0.375},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "first delta " << test.deltas[0] << " of " << test.deltas.size());
        fired = 0;
        timer.start(0.5);
        for (double delta : test.deltas)
            tree.process_step(delta);
        EXPECT_EQ(fired, test.fired);
        EXPECT_EQ(timer.time_left(), test.left);
        EXPECT_FALSE(timer.is_stopped());
    }
}

TEST_F(Timer_fixture, StopsWhilePausedUnlessItsModeRunsThen) {
    timer.start(1.0);
    tree.set_paused(true);
    tree.process_step(2.0);
    EXPECT_EQ(fired, 0);
    // The paused step took nothing off the time left.
    EXPECT_EQ(timer.time_left(), 1.0);
    timer.process_mode = Process_mode::ALWAYS;
    // The tree is still paused, so it is the mode alone that lets the timer run out.
    tree.process_step(1.0);
    EXPECT_EQ(fired, 1);
}

// The timer repeats, so without the stop the second step would fire again. A stop made inside the
// handler must not be undone when the timer sets up its next period.
TEST_F(Timer_fixture, HandlerMayStopARepeatingTimer) {
    timer.timeout.connect(tree, [this] { timer.stop(); });
    timer.start(0.5);
    tree.process_step(0.5);
    tree.process_step(0.5);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timer.is_stopped());
}

TEST(Timer, AutostartBeginsWhenReadyAndZeroTimeDoesNotStart) {
    SceneTree tree;
    auto made = std::make_unique<Timer>();
    made->autostart = true;
    made->wait_time = 0.5;
    EXPECT_TRUE(made->is_stopped());
    // Autostart takes effect when the timer enters the tree, not when the flag is set: it was
    // still stopped just before.
    Timer& timer = static_cast<Timer&>(tree.root().add_child(std::move(made)));
    EXPECT_FALSE(timer.is_stopped());

    Timer& idle = tree.root().emplace_child<Timer>();
    idle.wait_time = 0;
    // Without an argument, start takes wait_time, and a zero time leaves the timer stopped.
    idle.start();
    EXPECT_TRUE(idle.is_stopped());
}

}  // namespace
