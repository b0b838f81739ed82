/*
 * Checks the helpers that write a there-and-back motion into an animation: a value track that
 * starts and ends on the same pose, and a method track that announces each change of direction.
 */
#include "ground_objects/rocking_motion.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/animation.h"
#include "test_app.h"

namespace {

TEST(Rocking_motion, ATrackGoesThereAndBackAndFollowsItsRewrite) {
    Test_app app;
    app.start();
    auto animation = std::make_shared<Animation>();
    animation->length = 2;
    // With length 2 the far pose falls at time 1 and the first returns at 2, so 0.5 and 1.5 both
    // lie midway, at 0.
    const int track = Rocking_motion::add_track(*animation, "Bar:rotation", -1.0, 1.0);
    EXPECT_EQ(animation->value_track_interpolate(track, 0.5), Variant(0.0));
    EXPECT_EQ(animation->value_track_interpolate(track, 1.5), Variant(0.0));
    // Half the amplitude: half the sweep each way, and the loop still closes on the first pose.
    Rocking_motion::set_amplitude({animation, track}, 0.5, 0.0, -2.0, 2.0);
    EXPECT_EQ(animation->value_track_interpolate(track, 0), Variant(-1.0));
    EXPECT_EQ(animation->value_track_interpolate(track, 1), Variant(1.0));
    EXPECT_EQ(animation->value_track_interpolate(track, 2), Variant(-1.0));
    // Only two poses are passed; the third key repeats the first, or the loop would jump.
    Rocking_motion::set_keys({animation, track}, Variant(Vector2{1, 0}), Variant(Vector2{0, 1}));
    EXPECT_EQ(animation->track_get_key_value(track, 2), Variant(Vector2{1, 0}));
}

TEST(Rocking_motion, TheTurningPointsCallTheTwoPhases) {
    Animation animation;
    animation.length = 1.6;
    Rocking_motion::add_turning_points(animation, ".");
    const int track = animation.find_track(".", Animation::Track_type::METHOD);
    ASSERT_GE(track, 0);
    EXPECT_EQ(animation.method_track_get_name(track, 0), "start_ascent");
    // Half of the length of 1.6, where the motion turns back.
    EXPECT_EQ(animation.track_get_key_time(track, 1), 0.8);
    EXPECT_EQ(animation.method_track_get_name(track, 1), "start_descent");
}

}  // namespace
