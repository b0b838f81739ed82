/*
 * Checks the helpers that look up an animation track by its path, rewrite its first two keys and
 * give an owner a copy of an animation under a name of its own. The fixture builds a small rig
 * with a player and a looping animation of two tracks, and each test gets a new set. The lookup's
 * result names the animation and the track index, and that pair is what the rewriting helper
 * takes. Bad input shows up as an empty result or unchanged keys, plus a message in the app's
 * output.
 */
#include "utils/utils_animation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/animation_player.h"
#include "engine/scene/node2d.h"
#include "test_app.h"

namespace {

struct Utils_animation_test : testing::Test {
    Test_app test;
    Node2D rig{"Rig"};
    // This reference and the player below are initialised from rig, so rig must stay declared
    // above them: members are built in declaration order.
    Node2D& seat = rig.emplace_child<Node2D>("Seat");
    AnimationPlayer& player = rig.emplace_child<AnimationPlayer>();
    std::shared_ptr<Animation> swing = std::make_shared<Animation>();

    void SetUp() override {
        test.start();
        swing->loop_mode = Animation::Loop_mode::LINEAR;
        // Tracks are numbered in the order they are added: rotation gets 0, position 1. The tests
        // check these indices and also use a literal 0 for rotation, so another track belongs
        // after these two.
        const int rotation = swing->add_track(Animation::Track_type::VALUE, "Seat:rotation");
        swing->track_insert_key(rotation, 0, -0.5);
        swing->track_insert_key(rotation, 0.5, 0.5);
        const int position = swing->add_track(Animation::Track_type::VALUE, "Seat:position");
        swing->track_insert_key(position, 0, Vector2{0, 0});
        swing->track_insert_key(position, 0.5, Vector2{0, 10});
        player.add_animation("", "Swing", swing);
    }
};

TEST_F(Utils_animation_test, TracksAndTheirFirstTwoKeys) {
    Animation_track track = Utils_animation::get_track(swing, "Seat:position");
    EXPECT_EQ(track.animation, swing);
    EXPECT_EQ(track.index, 1);
    Animation_track_values values = Utils_animation::get_track_with_init_values(swing, "Seat:rotation");
    EXPECT_EQ(values.index, 0);
    EXPECT_EQ(values.first, Variant(-0.5));
    EXPECT_EQ(values.second, Variant(0.5));

    EXPECT_FALSE(Utils_animation::get_track(swing, "Seat:scale").valid());
    EXPECT_NE(test.output().find("ASSERTION FAILED: No value track Seat:scale"), std::string::npos);
}

TEST_F(Utils_animation_test, AmplitudeRewritesTheTwoKeys) {
    Animation_track rotation = Utils_animation::get_track(swing, "Seat:rotation");
    // Each key becomes offset + factor * value: 1 + 0.5 * -0.2 = 0.9 and 1 + 0.5 * 0.4 = 1.2. The
    // old keys, -0.5 and 0.5, play no part.
    Utils_animation::set_track_amplitude(rotation, 0.5, 1, -0.2, 0.4);
    EXPECT_EQ(swing->track_get_key_value(rotation.index, 0), Variant(0.9));
    EXPECT_EQ(swing->track_get_key_value(rotation.index, 1), Variant(1.2));

    Animation_track position = Utils_animation::get_track(swing, "Seat:position");
    // The same sum per component: y is 1 + 2 * -3 = -5 for the first key and 1 + 2 * 3 = 7 for the
    // second, while x stays at the offset.
    Utils_animation::set_track_amplitude(position, 2, Vector2{1, 1}, Vector2{0, -3}, Vector2{0, 3});
    EXPECT_EQ(swing->track_get_key_value(position.index, 0), Variant(Vector2{1, -5}));
    EXPECT_EQ(swing->track_get_key_value(position.index, 1), Variant(Vector2{1, 7}));

    Utils_animation::set_track_amplitude(position, 2, Vector2{}, 1.0, 2.0);  // mismatched: nothing written
    EXPECT_EQ(swing->track_get_key_value(position.index, 0), Variant(Vector2{1, -5}));
    EXPECT_NE(test.output().find("ASSERTION FAILED: Amplitude of mismatched values"), std::string::npos);
}

TEST_F(Utils_animation_test, UniqueCopiesPerOwnerRewriteOnlyTheirOwnKeys) {
    Node left("Left"), right("Right");
    const std::string left_name = Utils_animation::make_animation_unique(player, "Swing", left);
    const std::string right_name = Utils_animation::make_animation_unique(player, "Swing", right);
    EXPECT_NE(left_name, right_name);
    // The owner's instance id is the suffix, so two owners on one player cannot overwrite each
    // other's copy.
    EXPECT_EQ(left_name, "Swing_" + std::to_string(left.instance_id()));
    ASSERT_TRUE(player.has_animation(left_name));
    ASSERT_TRUE(player.has_animation(right_name));
    std::shared_ptr<Animation> left_copy = player.get_animation(left_name);
    std::shared_ptr<Animation> right_copy = player.get_animation(right_name);
    EXPECT_NE(left_copy, swing);
    EXPECT_NE(left_copy, right_copy);

    Utils_animation::set_track_amplitude(Utils_animation::get_track(left_copy, "Seat:rotation"), 1, 0, -1, 1);
    EXPECT_EQ(left_copy->track_get_key_value(0, 0), Variant(-1.0));
    EXPECT_EQ(right_copy->track_get_key_value(0, 0), Variant(-0.5));
    EXPECT_EQ(swing->track_get_key_value(0, 0), Variant(-0.5));

    // The copy plays like any other animation of the player.
    ASSERT_TRUE(player.play(left_name));
    // Advancing by zero applies the pose at time 0 without moving on, so the seat takes the copy's
    // first key, -1.0, and not the -0.5 of the source animation.
    player.advance(0);
    EXPECT_EQ(seat.rotation, -1.0);

    EXPECT_EQ(Utils_animation::make_animation_unique(player, "Missing", left), "");
    EXPECT_NE(test.output().find("ASSERTION FAILED: No animation Missing"), std::string::npos);
}

}  // namespace
