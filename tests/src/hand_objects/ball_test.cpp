/*
 * Checks the ball by driving it through a yard with two pimlets and reading back its height, body
 * and holder. Some tests call rewind_process directly, which advances the ball by one tick without
 * stepping the yard; others go through press_action1, apply and step, so that the pimlets' states
 * pick it up, kick it, drop it or steal it. Holding is recorded on both sides, in ball.pimlet and
 * in the pimlet's held_object, and the hand-over tests look at both. The rest covers snapshots, a
 * timeline rewind and the return into the game zone.
 */
#include "hand_objects/ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app.h"
#include "engine/physics/collision_object2d.h"
#include "network/network.h"
#include "network/rewindable_timer.h"
#include "network/timeline.h"
#include "pimlet/pimlet_status.h"
#include "utils/state_machine.h"
#include "yard/yard_fixture.h"

namespace {

const Vector2 RIGHT{1, 0};
// Seconds in one physics tick, the step given to rewind_process when a test advances the ball by
// hand.
constexpr double TICK = 1.0 / App::PHYSICS_TICKS_PER_SECOND;

// The pimlets start 1000 pixels apart, so a ball at x 1560 lies 60 pixels ahead of the second and
// far from the first; a test that needs both near it moves the first.
class Ball_test : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        setup.starts = {{500, 600}, {1500, 600}};
        start(setup);
        // No test below sets the aim again, so the expected ball positions and kick directions
        // rest on it pointing right.
        for (size_t i = 0; i < 2; ++i)
            apply(i, "set_action_direction", RIGHT);
        step();
    }
};

// Dropped from rest, each bounce keeps 75 % of the vertical speed, so each peak is 0.5625 of the last,
// until it lies still with ground damping.
TEST_F(Ball_test, ADroppedBallBouncesLowerAndSettles) {
    Ball& ball = add_object<Ball>({1000, 900});
    ball.set_height(300);
    std::vector<double> peaks;
    double last = ball.height();
    bool rising = false;
    int ticks = 0;
    // Zero height alone may be the moment of a bounce and zero speed alone a peak, so rest needs
    // both. The tick limit ends the loop for a ball that never settles, and the check after it
    // then fails.
    for (; ticks < 2000 && !(ball.height() == 0 && ball.velocity_z == 0); ++ticks) {
        ball.rewind_process(TICK);
        // A peak is the tick on which the upward speed runs out; its height is taken from the tick
        // before, because last is refreshed afterwards. The starting height of 300 is not
        // recorded, as rising begins false.
        if (rising && ball.velocity_z <= 0) peaks.push_back(last);
        rising = ball.velocity_z > 0;
        last = ball.height();
    }
    EXPECT_LT(ticks, 2000);
    EXPECT_EQ(ball.height(), 0);
    EXPECT_EQ(ball.body().linear_damp, Ball::GROUND_FRICTION);
    ASSERT_GE(peaks.size(), 3u);
    EXPECT_NEAR(peaks[0], 300 * 0.5625, 12);
    // From 300 the ideal peaks are 168.8, 94.9, 53.4, 30.0 and 16.9. Ratios are checked while the
    // earlier peak is above 20; below that, the error of reading heights once a tick weighs too
    // much.
    for (size_t i = 1; i < peaks.size() && peaks[i - 1] > 20; ++i)
        EXPECT_NEAR(peaks[i] / peaks[i - 1], 0.5625, 0.08) << i;
}

TEST_F(Ball_test, PickedUpItIsDribbledInFrontOfTheFeetAndKickedAlongTheAim) {
    Ball& ball = add_object<Ball>({1560, 600});
    step();
    press_action1(1);
    ASSERT_EQ(yard[1].current_state_id(), "Ball_idle");
    EXPECT_EQ(ball.pimlet, &yard[1]);
    EXPECT_FALSE(ball.available());
    EXPECT_TRUE(ball.body().freeze);
    // Walking against the aim tells the two directions apart: a ball that followed the walk would
    // end up on the left.
    apply(1, "set_walking_direction", Vector2{-1, 0});
    step(20);
    EXPECT_EQ(yard[1].current_state_id(), "Ball_walk");
    EXPECT_LT(yard[1].global_position().x, 1500);
    // The aim still points right: the ball stays 90 pixels that way, whatever the walk.
    EXPECT_EQ(ball.body().global_position(), (yard[1].global_position() + Vector2{Ball::HELD_DISTANCE, 0}));
    EXPECT_EQ(ball.global_position(), ball.body().global_position());
    const int collision = yard[1].find_shape(Ball::BALL_COLLISION);
    // A negative index would turn into a huge one in the casts to size_t below, so the test stops
    // here.
    ASSERT_GE(collision, 0);
    EXPECT_FALSE(yard[1].is_shape_disabled(static_cast<size_t>(collision)));

    // Kicked: empty-handed, the ball 90 pixels ahead with the kick's speed.
    apply(1, "start_action1");
    // The walking direction set earlier still holds, so the holder goes on to Walk and not to
    // Idle.
    EXPECT_EQ(yard[1].current_state_id(), "Walk");
    EXPECT_EQ(yard[1].held_object(), nullptr);
    EXPECT_EQ(ball.pimlet, nullptr);
    EXPECT_TRUE(ball.available());
    EXPECT_FALSE(ball.body().freeze);
    EXPECT_EQ(ball.body().global_position(), (yard[1].global_position() + Vector2{Ball::HELD_DISTANCE, 0}));
    // Impulse over mass is the speed the kick alone gives, so equality leaves no room for speed
    // carried over from the holder's walk.
    EXPECT_DOUBLE_EQ(ball.body().linear_velocity.x, Ball::KICK_IMPULSE / ball.body().mass);
    EXPECT_EQ(ball.velocity_z, Ball::KICK_LIFT);
    EXPECT_EQ(ball.body().linear_damp, Ball::AIR_FRICTION);
    EXPECT_TRUE(yard[1].is_shape_disabled(static_cast<size_t>(collision)));
    apply(1, "stop_action1");
    step(10);
    EXPECT_GT(ball.height(), 0);
    EXPECT_GT(ball.body().global_position().x, yard[1].global_position().x + Ball::HELD_DISTANCE + 100);
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Ball_test, DroppedStolenAndLetGoByACryingHolder) {
    Ball& ball = add_object<Ball>({1560, 600});
    // Puts the first pimlet 120 pixels behind the second, aiming at it, so that its slap lands.
    yard[0].set_global_position({1380, 600});
    step();
    press_action1(1);
    ASSERT_EQ(ball.pimlet, &yard[1]);
    // Dropped with the second action: free, in front of where it was held.
    apply(1, "start_action2");
    apply(1, "stop_action2");
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
    EXPECT_EQ(ball.pimlet, nullptr);
    EXPECT_TRUE(ball.available());
    EXPECT_TRUE(ball.global_position() == ball.body().global_position());
    EXPECT_TRUE(yard[1].status->objects_used.has("Ball"));

    // Stolen by a slap: the victim cries, letting go; the slapper takes it when its slap ends.
    step();
    press_action1(1);
    ASSERT_EQ(ball.pimlet, &yard[1]);
    press_action1(0);
    EXPECT_EQ(yard[1].current_state_id(), "Cry");
    // The slapper's hand has the ball at once, but ball.pimlet is checked only after the steps
    // below, once the slap has given way to Ball_idle.
    EXPECT_EQ(yard[0].held_object(), &ball);
    step(40);
    EXPECT_EQ(yard[0].current_state_id(), "Ball_idle");
    EXPECT_EQ(ball.pimlet, &yard[0]);
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Ball_test, AStaleHolderLetsGoBeforeANewOneTakesIt) {
    Ball& ball = add_object<Ball>({1560, 600});
    step();
    press_action1(1);
    ASSERT_EQ(ball.pimlet, &yard[1]);
    // Forces a second holder into the ball's state while the first still has it. The object is set
    // before the state change, and the ball's id goes along as the state's argument.
    yard[0].status->object = &ball;
    yard[0].change_state("Ball_idle", ball.id);
    EXPECT_NE(test_app.output().find(" already attached to "), std::string::npos);
    EXPECT_EQ(ball.pimlet, &yard[0]);
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
    EXPECT_EQ(yard[1].held_object(), nullptr);
    EXPECT_TRUE(yard[1].is_shape_disabled(static_cast<size_t>(yard[1].find_shape(Ball::BALL_COLLISION))));
    // The old holder's next state change must not detach the ball from the new one.
    yard[1].change_state("Walk");
    EXPECT_EQ(ball.pimlet, &yard[0]);
}

TEST_F(Ball_test, ARewindReplaysTheFlightButNotTheRoll) {
    Ball& ball = add_object<Ball>({});
    ball.init({1000, 900});
    step();
    ball.kick(0, 0, 600);
    const Timestamp thrown = timeline().get_snapshot(1);
    step(10);
    // Read before the restore, which puts the ball back to the moment after the kick.
    const double height = ball.height(), velocity_z = ball.velocity_z;
    timeline().restore_snapshot(thrown);
    timeline().begin_rewind();
    // rewind_for takes milliseconds: ten ticks at 60 a second would be 166.7. Replaying as many
    // ticks as were stepped must give the same height and vertical speed.
    timeline().rewind_for(10 * 1000.0 / App::PHYSICS_TICKS_PER_SECOND);
    timeline().end_rewind();
    EXPECT_NEAR(ball.height(), height, 1e-9);
    EXPECT_NEAR(ball.velocity_z, velocity_z, 1e-9);
    EXPECT_TRUE(no_failed_check());
}

// A ball flying into a pimlet: fast enough and low enough it makes it cry; it is pushed back either way
// while below 180.
TEST_F(Ball_test, AFastLowBallMakesAPimletCry) {
    struct Case {
        double height, speed;
        bool invulnerable, cries;
    };
    // Each later row changes one thing from the first, which cries: too slow, too low,
    // invulnerable, too high. Height thus has a lower bound as well, somewhere between 30 and 100.
    const Case cases[] = {
        {100, 3000, false, true}, {100, 2000, false, false}, {30, 3000, false, false},
        {100, 3000, true, false}, {200, 3000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.speed));
        Ball& ball = add_object<Ball>({});
        ball.init(yard[0].global_position() + Vector2{30, 0});
        ball.set_height(c.height);
        ball.body().linear_velocity = {-c.speed, 0};
        // Filled in by hand, since rewind_process is called without a yard step to find the
        // contact.
        ball.pimlets_touching = {yard[0].id};
        if (c.invulnerable) yard[0].invulnerability_timer->start();
        ball.rewind_process(TICK);
        EXPECT_EQ(yard[0].current_state_id() == "Cry", c.cries);
        // The ball flies left from the pimlet's right side, so a push away from it raises the x
        // speed above -speed.
        if (c.height < Ball::PUSH_HEIGHT) {
            EXPECT_GT(ball.body().linear_velocity.x, -c.speed);
        } else {
            EXPECT_EQ(ball.body().linear_velocity.x, -c.speed);
        }
        // The cases share one pimlet: left crying or invulnerable, it would spoil the next row's
        // result.
        yard[0].change_state("Idle");
        yard[0].invulnerability_timer->stop();
        ball.pimlets_touching.clear();
        ball.set_available(false);
        ball.init({100, 100});
    }
}

// The contact is like that of the test above but the ball has no speed, and the push must not set
// it moving.
TEST_F(Ball_test, APimletStandingByARestingBallLeavesItBe) {
    Ball& ball = add_object<Ball>({});
    ball.init(yard[0].global_position() + Vector2{20, 0});
    ball.pimlets_touching = {yard[0].id};
    ball.rewind_process(TICK);
    EXPECT_EQ(ball.body().linear_velocity, Vector2{});
    EXPECT_EQ(ball.height(), 0);
}

TEST_F(Ball_test, SnapshotsRoundTrip) {
    Ball& ball = add_object<Ball>({});
    ball.init({1200, 800});
    ball.body().linear_velocity = {120, -40};
    ball.velocity_z = 250;
    ball.set_height(60);
    const Array saved = ball.save_snapshot();
    ASSERT_EQ(saved.size(), static_cast<size_t>(Ball::SIZE));
    EXPECT_EQ(saved[Ball::POSITION], Variant(Vector2{1200, 800}));
    // Overwrites position, speeds, height and availability, so that a saved value the restore
    // skipped would show up in the comparison.
    ball.init({10, 10});
    ball.body().linear_velocity = {};
    ball.velocity_z = 0;
    ball.set_height(0);
    ball.set_available(false);
    ball.restore_snapshot(saved);
    EXPECT_EQ(ball.save_snapshot(), saved);
    EXPECT_EQ(ball.global_position(), (Vector2{1200, 800}));
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Ball_test, OutOfTheGameZoneItComesBackOnTheNearestMarker) {
    Ball& ball = add_object<Ball>({});
    ball.init({1900, 1100});
    ball.body().linear_velocity = {300, 0};
    // From (1900, 1100) the markers are about 2059, 283 and 250 pixels away, so the last one wins.
    // The speed is kept.
    ball.on_game_zone_exited({{100, 100}, {1700, 900}, {1700, 950}});
    EXPECT_EQ(ball.body().global_position(), (Vector2{1700, 950}));
    EXPECT_EQ(ball.body().linear_velocity, (Vector2{300, 0}));
}

}  // namespace
