/*
 * Checks the arithmetic shared by pumped equipment: presses are recorded as hits or misses, their
 * rate becomes a ratio, and the ratio over the rider's precision becomes a target between 0 and 1.
 * It also covers the array form of a record and the animation tracks that rock a part to and fro.
 */
#include "ground_objects/pumping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/animation.h"
#include "test_app.h"
#include "utils/precision_2d_buffer.h"

namespace {

// The gauge's limit for a PRECISION attribute, which cards raise without bound.
double precision_of(double attribute) {
    // Attribute 0 gives 1, 1000 gives 0.5, and from 2000 on the result is 0.
    return std::clamp(1 - attribute / 2000, 0.0, 1.0);
}

TEST(Pumping, TheTargetNeverDividesByAZeroPrecision) {
    struct Case {
        double attribute;
        double ratio;
        double target;
    };
    // The target is the ratio divided by the precision, at most 1: 0.25 / 0.5 gives 0.5 and 0.0004
    // / 0.0005 gives 0.8. At precision 0 it is 1 even for a ratio of 0, where dividing would give
    // NaN.
    const Case cases[] = {
        {0, 0.5, 0.5},  {0, 1, 1},      {1000, 0.25, 0.5}, {1000, 0.5, 1}, {1000, 0, 0}, {1999, 0.0004, 0.8},
        {1999, 0.5, 1}, {2000, 0.5, 1}, {2000, 0, 1},      {5000, 0.3, 1}, {5000, 0, 1},
    };
    for (const Case& c : cases) {
        const double target = Pumping::target(c.ratio, precision_of(c.attribute));
        EXPECT_FALSE(std::isnan(target)) << c.attribute << " " << c.ratio;
        EXPECT_NEAR(target, c.target, 1e-9) << c.attribute << " " << c.ratio;
    }
    EXPECT_EQ(Pumping::target(0.5, 1e-7), 1);
    EXPECT_EQ(Pumping::target(0.5, std::nan("")), 1);
}

TEST(Pumping, AscentsSucceedForwardsAndDescentsBackwards) {
    Precision_2d_buffer buffer;
    Pumping::record(buffer, Pumping::ASCENT, 1);
    Pumping::record(buffer, Pumping::DESCENT, -1);
    EXPECT_EQ(buffer.success_rate(), 1);
    Pumping::record(buffer, Pumping::ASCENT, -1);
    // Standing still is a miss, like pressing the wrong way, so two of four entries now count.
    Pumping::record(buffer, Pumping::DESCENT, 0);
    EXPECT_NEAR(buffer.success_rate(), 0.5, 1e-12);
    // A rate the apparatus asks no more than reaches the full ratio.
    EXPECT_EQ(Pumping::ratio(0.9, 0.85), 1);
    EXPECT_NEAR(Pumping::ratio(0.425, 0.85), 0.5, 1e-12);
}

TEST(Pumping, ARecordSurvivesItsArrayFormAndBadEntriesAreSkipped) {
    Precision_2d_buffer buffer(4);
    for (bool success : {true, false, true})
        buffer.append_x(success);
    buffer.append_y(true);
    Precision_2d_buffer copy(4);
    Pumping::set_entries(copy, Pumping::entries(buffer));
    EXPECT_EQ(Pumping::entries(copy), Pumping::entries(buffer));
    // A peer's list longer than the record keeps its newest entries only; strangers are dropped.
    Pumping::set_entries(copy, Array{3, 3, 3, 0, "x", 9, -1, 2, 1});
    // Entries other than the integers 0 to 3 are dropped first, leaving 3, 3, 3, 0, 2, 1; the last
    // four of these fit the record.
    EXPECT_EQ(Pumping::entries(copy), (Array{3, 0, 2, 1}));
}

TEST(Pumping, ARockingTrackGoesThereAndBackAndFollowsItsRewrite) {
    Test_app app;
    app.start();
    auto animation = std::make_shared<Animation>();
    animation->length = 2;
    const int track = Pumping::add_rocking_track(*animation, "Bar:rotation", -1.0, 1.0);
    EXPECT_EQ(animation->value_track_interpolate(track, 0.5), Variant(0.0));
    EXPECT_EQ(animation->value_track_interpolate(track, 1.5), Variant(0.0));
    // Amplitude 0.5 between the extremes -2 and 2 gives keys at -1 and 1.
    Pumping::set_rocking_amplitude({animation, track}, 0.5, 0.0, -2.0, 2.0);
    EXPECT_EQ(animation->value_track_interpolate(track, 0), Variant(-1.0));
    EXPECT_EQ(animation->value_track_interpolate(track, 1), Variant(1.0));
    EXPECT_EQ(animation->value_track_interpolate(track, 2), Variant(-1.0));
}

}  // namespace
