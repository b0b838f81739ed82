/*
 * Builds the same busy scene twice, drives both copies through 400 ticks of scripted motion and
 * requires the results to match bit for bit. The constructor lays out the scene, run() steers the
 * walkers and steps the world, and state() flattens positions and velocities into doubles for
 * comparison, next to the log written by the sensor callbacks. Checks on contacts, log and bounds
 * keep the test from passing on two scenes where nothing happened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "physics_test_support.h"

namespace {

// A busy little playground: walls, characters crossing each other, a ball, sensors.
struct Playground {
    Physics_scene scene;
    std::vector<Character_body2d*> walkers;
    Rigid_body2d* ball = nullptr;
    std::vector<std::string> log;
    int contacts = 0;
    bool stayed_inside = true;

    Playground() {
        scene.wall({0, 0}, {2000, 0});
        scene.wall({2000, 0}, {2000, 1200});
        scene.wall({2000, 1200}, {0, 1200});
        scene.wall({0, 1200}, {0, 0});
        for (int i = 0; i < 12; ++i) {
            auto& post = scene.world.emplace_child<Static_body2d>();
            post.position = {200.0 + 150 * i, 300.0 + 60 * (i % 5)};
            post.rotation = 0.3 * i;
            post.add_shape(i % 2 ? Shape2d::rectangle({60, 30}) : Shape2d::capsule(15, 70));
        }
        for (int i = 0; i < 10; ++i) {
            Character_body2d& walker =
                scene.character({150.0 + 170 * i, 600.0 + 40 * (i % 3)},
                                i % 2 ? Shape2d::circle(18) : Shape2d::capsule(12, 44));
            walkers.push_back(&walker);
            auto& sensor = walker.emplace_child<Area2d>();
            sensor.add_shape(Shape2d::circle(40));
            // The callbacks keep `this`, so a Playground must stay at one address once built. They
            // append in the order the events arrive, so a change in event order alone fails the
            // test.
            sensor.area_entered.connect_free(
                [this, i](Area2d&) { log.push_back("in " + std::to_string(i)); });
            sensor.body_exited.connect_free(
                [this, i](Physics_body2d&) { log.push_back("out " + std::to_string(i)); });
        }
        ball = &scene.world.emplace_child<Rigid_body2d>();
        ball->position = {1000, 900};
        ball->add_shape(Shape2d::circle(12));
        ball->bounce = 0.8;
        ball->linear_damp = 0.3;
        ball->apply_impulse({1400, -900});
    }

    void run(int ticks) {
        for (int t = 0; t < ticks; ++t) {
            for (size_t i = 0; i < walkers.size(); ++i) {
                // Steering depends only on the tick and the walker's index, with no clock or
                // random source, so both worlds get identical input. t starts from 0 again on each
                // call.
                const double heading = 0.05 * t + 1.3 * static_cast<double>(i);
                walkers[i]->velocity = Vector2{std::cos(heading), std::sin(heading)} * (500 + 90 * i);
                contacts += walkers[i]->move_and_slide(Physics_scene::tick) ? 1 : 0;
                const Vector2 at = walkers[i]->position;
                // Walls are 20 thick and centred on their lines, so their inner faces lie at 10
                // and 1990 or 1190. Once false, the flag stays false.
                stayed_inside = stayed_inside && at.x > 10 && at.x < 1990 && at.y > 10 && at.y < 1190;
            }
            scene.world.step(Physics_scene::tick);
        }
    }

    std::vector<double> state() const {
        std::vector<double> out;
        for (const Character_body2d* walker : walkers) {
            out.insert(out.end(), {walker->position.x, walker->position.y, walker->real_velocity().x,
                                   walker->real_velocity().y, walker->velocity.x, walker->velocity.y});
        }
        out.insert(out.end(),
                   {ball->position.x, ball->position.y, ball->linear_velocity.x, ball->linear_velocity.y});
        return out;
    }
};

TEST(Physics_world, TwoIdenticalWorldsSteppedAlikeEndBitIdentical) {
    // Built interleaved so the two worlds' objects sit at unrelated addresses.
    auto first = std::make_unique<Playground>();
    std::vector<std::unique_ptr<int>> spacer(37);
    auto second = std::make_unique<Playground>();
    first->run(400);
    second->run(400);
    const std::vector<double> a = first->state(), b = second->state();
    ASSERT_EQ(a.size(), b.size());
    // Bytes are compared because == would let 0.0 pass for -0.0 and would reject two identical
    // NaNs.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(double)), 0)
            << "value " << i << ": " << a[i] << " vs " << b[i];
    EXPECT_EQ(first->log, second->log);
    EXPECT_FALSE(first->log.empty());
    // Something happened: the walkers met the walls and each other, and none got out.
    EXPECT_GT(first->contacts, 100);
    EXPECT_TRUE(first->stayed_inside);
}

}  // namespace
