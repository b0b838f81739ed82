/*
 * Drives circular rigid bodies through a small physics world and compares velocity and position
 * with closed-form results. The tests place bodies with a shared helper, set a velocity or
 * impulse, step the world at a fixed tick and then read the body back. They cover damping,
 * freezing, zero mass, bounces off a static wall and a moving character, and a character stopped
 * by a body. Characters move when their own slide call runs, not when the world steps, so the
 * order of those two calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics_test_support.h"

namespace {

constexpr double dt = Physics_scene::tick;

// The body becomes a child of the scene's world, so the returned reference must not outlive the
// scene.
Rigid_body2d& ball(Physics_scene& scene, Vector2 at, double radius = 10) {
    auto& body = scene.world.emplace_child<Rigid_body2d>("ball");
    body.position = at;
    body.add_shape(Shape2d::circle(radius));
    return body;
}

TEST(Rigid_body, ImpulseThenDampingFollowTheFormula) {
    Physics_scene scene;
    Rigid_body2d& body = ball(scene, {0, 0});
    body.mass = 2;
    body.linear_damp = 0.5;
    body.apply_impulse({300, -120});
    EXPECT_EQ(body.linear_velocity, (Vector2{150, -60}));
    const double keep = 1 - 0.5 * dt;  // kept of the velocity each tick
    // The counts are cumulative: the world is stepped up to each one, so the second case adds 29
    // ticks to the first.
    for (const int ticks : {1, 30, 90}) {
        while (scene.world.step_count() < static_cast<uint64_t>(ticks))
            scene.world.step(dt);
        SCOPED_TRACE(ticks);
        const double factor = std::pow(keep, ticks);
        EXPECT_NEAR(body.linear_velocity.x, 150 * factor, 1e-9);
        EXPECT_NEAR(body.linear_velocity.y, -60 * factor, 1e-9);
        // Each tick moves by the velocity once damped: a geometric sum.
        const double travelled = dt * keep * (1 - factor) / (1 - keep);
        EXPECT_NEAR(body.position.x, 150 * travelled, 1e-9);
        EXPECT_NEAR(body.position.y, -60 * travelled, 1e-9);
    }
}

TEST(Rigid_body, FreezeHoldsItAndMasslessBodiesIgnoreImpulses) {
    Physics_scene scene;
    Rigid_body2d& body = ball(scene, {0, 0});
    body.apply_impulse({60, 0});
    body.freeze = true;
    for (int i = 0; i < 10; ++i)
        scene.world.step(dt);
    EXPECT_EQ(body.position, (Vector2{0, 0}));
    EXPECT_EQ(body.linear_velocity, (Vector2{60, 0}));
    body.freeze = false;
    scene.world.step(dt);
    EXPECT_NEAR(body.position.x, 1, 1e-12);

    // With no mass there is nothing to divide the impulse by, so the velocity must stay exactly as
    // it was.
    body.mass = 0;
    body.apply_impulse({1000, 1000});
    EXPECT_EQ(body.linear_velocity, (Vector2{60, 0}));
}

TEST(Rigid_body, BouncesOffAWallWithItsRestitution) {
    struct Case {
        double bounce;
        Vector2 velocity;
    };
    const std::vector<Case> cases = {
        {0, {600, 0}}, {0.5, {600, 0}}, {1, {600, 0}}, {0.5, {900, 300}}, {1, {1500, -700}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "bounce " << test.bounce << " at " << test.velocity.x << ", " << test.velocity.y);
        Physics_scene scene;
        Static_body2d& wall = scene.wall({110, -5000}, {110, 5000});  // face at x = 100
        Rigid_body2d& body = ball(scene, {0, 0});
        body.bounce = test.bounce;
        body.linear_velocity = test.velocity;
        // At 600 px/s a tick covers 10 px, so the 90 px gap closes in 9 ticks and 20 leave time
        // for the rebound.
        for (int i = 0; i < 20; ++i) {
            scene.world.step(dt);
            ASSERT_GE(gap_between(body, wall), 0) << "tick " << i;
        }
        EXPECT_NEAR(body.linear_velocity.x, -test.bounce * test.velocity.x, 1e-9);
        EXPECT_NEAR(body.linear_velocity.y, test.velocity.y, 1e-9);
        // Without bounce the ball rests against the wall: face 100 minus radius 10, less the
        // margin.
        if (test.bounce == 0) {
            EXPECT_NEAR(body.position.x, 90 - body.safe_margin, 1e-9);
        }
    }
}

TEST(Rigid_body, BouncesOffAMovingCharacterRelativeToIt) {
    for (const double bounce : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(bounce);
        Physics_scene scene;
        Character_body2d& pusher = scene.character({0, 0}, Shape2d::circle(10));
        Rigid_body2d& body = ball(scene, {30, 0});
        body.collision_layer = 2;
        pusher.collision_mask = 0;  // walks into the ball, which has to get out of the way
        body.bounce = bounce;
        // The gap is 10 px and the pusher advances 5 px a tick, so contact falls within these
        // three ticks.
        for (int i = 0; i < 3; ++i) {
            pusher.velocity = {300, 0};
            pusher.move_and_slide(dt);
            scene.world.step(dt);
        }
        // Seen from the pusher the ball arrives at -300 and leaves at bounce * 300; adding the
        // pusher's own 300 gives 450 for a bounce of 0.5.
        EXPECT_NEAR(body.linear_velocity.x, (1 + bounce) * 300, 1e-9);
        EXPECT_NEAR(body.linear_velocity.y, 0, 1e-9);
        EXPECT_GE(gap_between(body, pusher), 0);
    }
}

TEST(Rigid_body, StopsCharactersThatMeetIt) {
    Physics_scene scene;
    Rigid_body2d& body = ball(scene, {100, 0});
    Character_body2d& walker = scene.character({0, 0}, Shape2d::circle(10));
    for (int i = 0; i < 30; ++i) {
        walker.velocity = {600, 0};
        walker.move_and_slide(dt);
    }
    // The centres stop 20 px apart, one radius each, less the margin. Unblocked, 30 ticks would
    // have carried the walker 300 px.
    EXPECT_NEAR(walker.position.x, 80 - walker.safe_margin, 1e-9);
    EXPECT_EQ(walker.get_slide_collision(0).collider, &body);
}

}  // namespace
