/*
 * Checks how fun points are earned, weighted, batched and shown. A source yields its current
 * value, either in one shot or spread over time by update, and after each yield the value drifts a
 * step towards a target. Points that are sent are added to the pimlet's status and recorded as a
 * label on the pimlet, which is what most checks read. Sources must do nothing where fun is not
 * counted or where the game runs as a guest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app.h"
#include "engine/os/clock.h"
#include "pimlet/fun_modifier.h"
#include "pimlet/pimlet_status.h"
#include "utils/debug.h"
#include "yard/yard_fixture.h"

namespace {

// Seconds per physics tick, passed to update so that a source ages at the same rate as the clock.
constexpr double TICK = 1.0 / App::PHYSICS_TICKS_PER_SECOND;

class Fun_test : public Yard_fixture {
  protected:
    void SetUp() override { start(); }
    Pimlet_status& status() { return (*yard[0].status); }
    // Signed, so the differences between times can be compared directly.
    int64_t now() const { return static_cast<int64_t>(App::current().clock().msec()); }
};

TEST_F(Fun_test, EachSlapYieldsMoreThanTheLast) {
    yard[0].skin->attributes[Pimlet_skin::TOUGHNESS] = 500;  // a factor of 1
    for (int i = 0; i < 3; ++i)
        status().add_slap_given(2);
    ASSERT_EQ(yard[0].labels.size(), 3u);
    // After each slap the value becomes 99 % of itself plus 1.5: 15 x 0.99 + 1.5 = 16.35, then
    // 16.35 x 0.99 + 1.5 = 17.6865. The gains therefore level off towards 150.
    EXPECT_DOUBLE_EQ(yard[0].labels[0], 15);
    EXPECT_DOUBLE_EQ(yard[0].labels[1], 16.35);
    EXPECT_DOUBLE_EQ(yard[0].labels[2], 17.6865);
    EXPECT_DOUBLE_EQ(status().fun, 15 + 16.35 + 17.6865);
}

TEST_F(Fun_test, TheAttributesWeighSlaps) {
    // Default toughness 250 and strength 250: factors 1 / 0.75 and 0.75.
    status().add_slap_given(2);
    status().add_slap_received(-1);
    status().add_scold_received();
    // Toughness divides the gain, giving 20, and strength scales the loss, giving -22.5. The scold
    // is not weighted.
    EXPECT_EQ(yard[0].labels, (std::vector<double>{15 / 0.75, -30 * 0.75, -200}));
    EXPECT_EQ(status().slaps_received, 1);
    // The -1 names no pimlet, so the slap is counted but nobody is noted as the slapper.
    EXPECT_TRUE(status().pimlets_who_slapped.is_empty());
}

TEST_F(Fun_test, AFractionOfAPointIsNotSentButStillDrifts) {
    Fun_modifier source("Small", &yard[0], 0.4, 10, 0.1);
    source.one_shot();
    EXPECT_TRUE(yard[0].labels.empty());
    EXPECT_EQ(status().fun, 0);
    // The drift takes a tenth of the way from 0.4 to 10: 0.36 + 1 = 1.36.
    EXPECT_DOUBLE_EQ(source.current_fun, 0.4 * 0.9 + 1);
    source.one_shot();  // 1.36 now
    // The unsent 0.4 is lost and not carried over, or the label would read 1.76.
    EXPECT_EQ(yard[0].labels, (std::vector<double>{1.36}));
}

TEST_F(Fun_test, NothingHappensWhereFunIsNotCounted) {
    yard[0].game_flags.has_fun_points = false;
    Fun_modifier source("Ball_kick", &yard[0], 120, 0, 0.05);
    source.one_shot();
    source.update(1);
    // Neither the yield nor the drift takes place; a drift of 0.05 towards 0 would have left 114.
    EXPECT_EQ(source.current_fun, 120);
    EXPECT_EQ(source.accumulated_fun, 0);
    EXPECT_TRUE(yard[0].labels.empty());
}

TEST_F(Fun_test, TheSameKeyGivesTheSameSource) {
    auto first = status().get_fun_modifier("Swing", 30, 0, 0.02);
    // The name alone is the key. The numbers of the second call are ignored, so 30 and 0.02 stay
    // in force.
    auto second = status().get_fun_modifier("Swing", 99, 1, 0.5);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->current_fun, 30);
    EXPECT_EQ(second->variation_speed, 0.02);
}

// A running source sends its sum once more than 0.8 s have passed since the batch began.
TEST_F(Fun_test, ARunningSourceSendsInBatches) {
    auto source = status().get_fun_modifier("Swing", 30, 0, 0.02);
    source->reset();
    const int64_t start = now();
    double expected = 0, current = 30;
    std::vector<double> batches;
    std::vector<int64_t> times;
    // Long enough for three batches of at most 817 ms each, 2451 ms in all, and too short for a
    // fourth, which could not come before 3200 ms.
    while (now() - start < 2600) {
        step();
        source->update(TICK);
        // Mirrors the source: the tick is paid at the current value, and only then does the value
        // drift. The other order would miss the 1e-9 tolerance below.
        expected += current * TICK;
        current *= 1 - 0.02 * TICK;
        // A new label means that the batch has just closed, this tick included, so the expected
        // sum starts again from zero.
        if (yard[0].labels.size() > batches.size()) {
            batches.push_back(expected);
            times.push_back(now());
            expected = 0;
        }
    }
    ASSERT_EQ(yard[0].labels.size(), 3u);
    int64_t previous = start;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(yard[0].labels[i], batches[i], 1e-9) << i;
        EXPECT_GT(times[i] - previous, Fun_modifier::BATCH_MSEC) << i;
        EXPECT_LE(times[i] - previous, Fun_modifier::BATCH_MSEC + 17) << i;  // on the first tick past it
        previous = times[i];
    }
    EXPECT_NEAR(status().fun, yard[0].labels[0] + yard[0].labels[1] + yard[0].labels[2], 1e-9);
    // About the initial value times (1 - e^(-r t)) / r over the run.
    const double seconds = (times[2] - start) / 1000.0;
    // For 2.45 s this gives about 71.7, against 73.5 if the value stayed at 30.
    EXPECT_NEAR(status().fun, 30 * (1 - std::exp(-0.02 * seconds)) / 0.02, 0.5);
}

// Below half a point nothing goes, however long; the first batch goes on the tick the sum reaches it.
TEST_F(Fun_test, ASumBelowHalfAPointWaits) {
    // The start value equals the target, so the yield stays at 0.045 a second and half a point
    // takes about 11.1 s.
    auto source = status().get_fun_modifier("Cuddly_toy", 0.045, 0.045, 0.001);
    source->reset();
    int ticks = 0;
    while (yard[0].labels.empty() && ticks < 1200) {
        const double before = source->accumulated_fun;
        step();
        source->update(TICK);
        ++ticks;
        if (yard[0].labels.empty()) {
            ASSERT_LT(before + 0.045 * TICK, 0.5 - 1e-9) << ticks;
        }
    }
    ASSERT_EQ(yard[0].labels.size(), 1u);
    // The sum can pass the half point by no more than one tick's yield.
    EXPECT_NEAR(yard[0].labels[0], 0.5, 0.045 * TICK);
    EXPECT_GE(yard[0].labels[0], 0.5);
    EXPECT_EQ(source->accumulated_fun, 0);
}

TEST_F(Fun_test, TheDetailCountsUnderItsSwitch) {
    debug().DETAILED_FUN = true;
    status().add_scold_received();
    status().add_scold_received();
    // The second scold costs 204 after the first one's 200, and the detail holds their sum.
    EXPECT_DOUBLE_EQ(status().detailed_fun.find("Scolds_received")->as_real(), -200 + -204);
}

// Only the host evaluates fun: a guest's sources neither yield nor drift.
TEST(Fun_guest_test, AGuestLeavesFunToTheHost) {
    Test_app app;
    app.start();
    Yard yard;
    yard.build(app.app());
    timeline().init_client();
    Pimlet_status& status = (*yard[0].status);
    status.add_slap_given(2);
    // The slap itself is still counted on a guest. Only the fun is left out, and the source keeps
    // its initial 15.
    EXPECT_EQ(status.slaps_given, 1);
    EXPECT_EQ(status.fun, 0);
    EXPECT_EQ(status.slap_given_fun_modifier->current_fun, 15);
    status.slap_given_fun_modifier->reset();
    // On a guest, reset does not start the batch clock.
    EXPECT_EQ(status.slap_given_fun_modifier->start_time, 0);
}

}  // namespace
