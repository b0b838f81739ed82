/*
 * Checks a timer whose start and duration are kept in milliseconds and whose answers follow the
 * timeline's clock. The cases set that clock by hand instead of stepping the app, so a timer
 * stops, runs again or jumps ahead just because the clock or its start changed. The expected
 * numbers follow from a tick of 1000/60 ms and from durations that end half a tick early.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "network/rewindable_timer.h"
#include "network/timeline.h"
#include "test_app.h"

namespace {

class Rewindable_timer_test : public testing::Test {
  protected:
    // The app is started before each case because the clock is set through timeline().
    void SetUp() override { test_app.start(); }
    void at(int64_t time) { timeline().set_current_time(time); }
    Test_app test_app;
};

TEST_F(Rewindable_timer_test, DurationsAreHalfATickShortOfWholeTicks) {
    struct Row {
        double seconds;
        int64_t ms;
    };
    // A wait is rounded to whole ticks and then shortened by half a tick: 0.1 s is 6 ticks, and
    // 5.5 ticks last 91.67 ms, stored as 92. Zero is the exception and stays 0 instead of going
    // negative.
    const std::vector<Row> rows = {{0.1, 92},   {0.25, 242}, {0.5, 492}, {0.75, 742}, {1, 992},
                                   {1.5, 1492}, {2, 1992},   {3, 2992},  {5, 4992},   {0, 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(Rewindable_timer(row.seconds).duration, row.ms) << row.seconds;
        EXPECT_EQ(Rewindable_timer::duration_for(row.seconds, 1000.0 / 60), row.ms) << row.seconds;
    }
}

TEST_F(Rewindable_timer_test, RunsOnTheTimelineClock) {
    at(1000);
    auto timer = Rewindable_timer::create(1);
    timer->start();
    EXPECT_EQ(timer->start_time, 1000);
    EXPECT_FALSE(timer->is_stopped());
    EXPECT_DOUBLE_EQ(timer->ratio(), 1);
    at(1496);
    EXPECT_DOUBLE_EQ(timer->get_elapsed_time(), 0.496);
    EXPECT_DOUBLE_EQ(timer->ratio(), 0.5);
    at(1991);
    EXPECT_FALSE(timer->is_stopped());
    // Start 1000 plus duration 992 is 1992, and the timer counts as stopped on that very
    // millisecond.
    at(1992);
    EXPECT_TRUE(timer->is_stopped());
    EXPECT_DOUBLE_EQ(timer->ratio(), 0);
    // A rewind puts the clock back, and the timer runs again.
    at(1500);
    EXPECT_FALSE(timer->is_stopped());
    // What elapsed before a restore counts from the start.
    timer->start();
    // Advancing moves the start back, 1500 - 900 = 600, so the end falls at 600 + 992 = 1592.
    timer->advance(0.9);
    EXPECT_EQ(timer->start_time, 600);
    EXPECT_FALSE(timer->is_stopped());
    at(1592);
    EXPECT_TRUE(timer->is_stopped());
    EXPECT_LT(timer->ratio(), 0.0 + 1e-12);
}

TEST_F(Rewindable_timer_test, TimeLeftIsRoundedToWholeSeconds) {
    struct Row {
        int64_t left_ms;
        int64_t seconds;
    };
    // Halves round away from zero on both sides: 500 gives 1, 1500 gives 2 and -500 gives -1, so
    // an expired timer can report a negative time.
    const std::vector<Row> rows = {{400, 0},  {600, 1}, {500, 1},  {1499, 1},
                                   {1500, 2}, {0, 0},   {-400, 0}, {-500, -1}};
    Rewindable_timer timer(5);
    timer.start_time = 0;
    for (const Row& row : rows) {
        at(timer.duration - row.left_ms);
        EXPECT_EQ(timer.get_time_left(), row.seconds) << row.left_ms;
    }
}

TEST_F(Rewindable_timer_test, AZeroTimerIsAlwaysStopped) {
    at(500);
    Rewindable_timer timer(0);
    EXPECT_TRUE(timer.is_stopped());
    timer.start();
    EXPECT_EQ(timer.start_time, 0) << "start leaves it alone";
    EXPECT_TRUE(timer.is_stopped());
    EXPECT_EQ(timer.ratio(), 0);
    timer.set_wait_time(1);
    timer.start();
    EXPECT_FALSE(timer.is_stopped());
    // A wait of zero stops a running timer without another start.
    timer.set_wait_time(0);
    EXPECT_TRUE(timer.is_stopped());
}

TEST_F(Rewindable_timer_test, UnderHalfATickItStopsAtOnce) {
    at(500);
    // Each is under half of 16.67 ms and rounds to 0 ticks, which leaves about -8 ms: the end lies
    // before the start.
    for (double seconds : {0.001, 0.005, 0.008}) {
        Rewindable_timer timer(seconds);
        EXPECT_LT(timer.duration, 0) << seconds;
        timer.start();
        EXPECT_TRUE(timer.is_stopped()) << seconds;
    }
    // Half a tick and more makes one tick, less half a tick.
    Rewindable_timer one_tick(0.009);
    EXPECT_EQ(one_tick.duration, 8);
    one_tick.start();
    EXPECT_FALSE(one_tick.is_stopped());
}

TEST_F(Rewindable_timer_test, ExtremeValuesSaturate) {
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    struct Row {
        int64_t start;
        int64_t duration;
        int64_t now;
        bool stopped;
        int time_left_sign;
        int elapsed_sign;
    };
    // Results are held at the int64_t limits. A start of MAX - 10 plus 992 ms ends at MAX, which
    // at MAX - 20 leaves 20 ms and rounds to 0 s; the elapsed -10 ms is not rounded and keeps its
    // sign.
    const std::vector<Row> rows = {
        {MAX, 992, 1000, false, 1, -1},    {MIN, 992, 1000, true, -1, 1},
        {MAX, MAX, MIN, false, 1, -1},     {MIN, 992, MAX, true, -1, 1},
        {0, MAX, 1000, false, 1, 1},       {MAX - 10, 992, MAX - 20, false, 0, -1},
        {MIN + 5, 992, MIN, false, 1, -1},
    };
    const auto sign = [](double x) { return (x > 0) - (x < 0); };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.start) + " " + std::to_string(row.duration) + " " +
                     std::to_string(row.now));
        Rewindable_timer timer;
        timer.start_time = row.start;
        timer.duration = row.duration;
        at(row.now);
        EXPECT_EQ(timer.is_stopped(), row.stopped);
        EXPECT_EQ(sign(static_cast<double>(timer.get_time_left())), row.time_left_sign);
        EXPECT_EQ(sign(timer.get_elapsed_time()), row.elapsed_sign);
        EXPECT_EQ(timer.ratio() > 0, !row.stopped);
    }

    at(1000);
    Rewindable_timer timer(1e300);
    EXPECT_EQ(timer.duration, MAX);
    timer.start();
    EXPECT_FALSE(timer.is_stopped());
    EXPECT_DOUBLE_EQ(timer.ratio(), 1);
    timer.advance(1e300);
    timer.advance(1e300);
    // With the start held at MIN, a duration of MAX puts the end at -1, before the clock's 1000.
    EXPECT_EQ(timer.start_time, MIN);
    EXPECT_TRUE(timer.is_stopped());
    timer.advance(-1e300);
    timer.advance(-1e300);
    timer.advance(-1e300);
    EXPECT_EQ(timer.start_time, MAX);
    EXPECT_FALSE(timer.is_stopped());
}

}  // namespace
