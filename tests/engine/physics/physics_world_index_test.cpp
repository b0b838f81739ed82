/*
 * Checks that moves stay correct when the world does not reread every body before each of them.
 * Crowd runs one scripted scene in two copies, one calling refresh_movers() before each move as
 * the reference, and their final states must match bit for bit. The second test places a single
 * blocker in a runner's path by writing its position directly, in several circumstances, and
 * checks that the runner meets it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "physics_test_support.h"

namespace {

constexpr double dt = Physics_scene::tick;

// A crowded pen that keeps the index busy: characters of one or two shapes running into one another,
// some carried by a platform that code moves, bodies nudged by code, shapes switched, changed,
// bodies leaving and joining, and balls.
struct Crowd {
    Physics_scene scene;
    // Built from scene.world, so it must be declared after scene.
    Node2D& platform = scene.world.emplace_child<Node2D>("platform");
    std::vector<Character_body2d*> walkers;
    std::vector<Rigid_body2d*> balls;
    // Set this before run(); it turns a copy into the reference and must not change any result.
    bool reread_before_each_move = false;
    int contacts = 0;

    Crowd() {
        scene.wall({0, 0}, {700, 0});
        scene.wall({700, 0}, {700, 500});
        scene.wall({700, 500}, {0, 500});
        scene.wall({0, 500}, {0, 0});
        for (int i = 0; i < 40; ++i)
            add_walker(i);
        for (int i = 0; i < 4; ++i) {
            auto& ball = scene.world.emplace_child<Rigid_body2d>("ball");
            ball.position = {100.0 + 150 * i, 250};
            ball.add_shape(Shape2d::circle(8));
            ball.bounce = 0.7;
            ball.apply_impulse({900.0 - 400 * i, 300.0 * i - 500});
            balls.push_back(&ball);
        }
    }
    void add_walker(int i) {
        // Every sixth walker hangs under the platform, so its position is relative to it and it
        // shifts whenever the platform does. The cast gives both branches the type Node&.
        Node& parent = i % 6 == 0 ? static_cast<Node&>(platform) : scene.world;
        auto& walker = parent.emplace_child<Character_body2d>("walker");
        walker.position = {40.0 + 60 * (i % 10), 40.0 + 70 * (i / 10)};
        walker.add_shape(i % 2 ? Shape2d::circle(12) : Shape2d::capsule(9, 30));
        // run() changes only shape 0, so this second shape stays as it was built.
        if (i % 4 == 1) walker.add_shape(Shape2d::rectangle({10, 10}), {14, 0});
        walkers.push_back(&walker);
    }
    void run(int ticks) {
        for (int t = 0; t < ticks; ++t) {
            platform.position = {15 * std::sin(0.05 * t), 10 * std::cos(0.07 * t)};
            // Writes the position without a move call, so the world is not told through
            // move_and_slide. At t = 3 this picks walker 33.
            if (t % 7 == 3) walkers[(t * 11) % walkers.size()]->position += Vector2{30, -20};
            if (t % 9 == 4) walkers[(t * 5) % walkers.size()]->set_shape_disabled(0, t % 2 == 0);
            if (t % 13 == 5) walkers[(t * 3) % walkers.size()]->set_shape(0, Shape2d::circle(6 + t % 10));
            if (t == 100) {
                // The pointer leaves walkers before the node is destroyed, or later ticks would
                // use a dangling one. `removed` owns the old node until the block ends. The new
                // walker goes to the back of the list, so from here on a walker's place no longer
                // matches the number it was built with.
                Character_body2d* gone = walkers[17];
                walkers.erase(walkers.begin() + 17);
                std::unique_ptr<Node> removed = gone->parent()->remove_child(*gone);
                add_walker(17);
            }
            for (size_t i = 0; i < walkers.size(); ++i) {
                const double heading = 0.04 * t + 1.7 * static_cast<double>(i);
                walkers[i]->velocity = Vector2{std::cos(heading), std::sin(heading)} * (300 + 40 * (i % 9));
                // Inside the loop on purpose: each walker's move changes what the next one may run
                // into.
                if (reread_before_each_move) scene.world.refresh_movers();
                contacts += walkers[i]->move_and_slide(dt) ? 1 : 0;
            }
            scene.world.step(dt);
        }
    }
    std::vector<double> state() const {
        std::vector<double> out;
        for (const Character_body2d* walker : walkers)
            out.insert(out.end(),
                       {walker->position.x, walker->position.y, walker->velocity.x, walker->velocity.y,
                        static_cast<double>(walker->get_slide_collision_count())});
        for (const Rigid_body2d* ball : balls)
            out.insert(out.end(), {ball->position.x, ball->position.y, ball->linear_velocity.x});
        return out;
    }
};

TEST(Physics_world_index, MovesMeetTheSameAsIfEveryBodyWereReadBeforeEachMove) {
    Crowd indexed, reread;
    reread.reread_before_each_move = true;
    indexed.run(200);
    reread.run(200);
    const std::vector<double> a = indexed.state(), b = reread.state();
    ASSERT_EQ(a.size(), b.size());
    // With 40 walkers and 200 ticks there are 8000 moves; a thousand with contact shows the
    // comparison covers real collisions.
    EXPECT_GT(indexed.contacts, 1000);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(double)), 0)
            << "value " << i << ": " << a[i] << " vs " << b[i];
}

TEST(Physics_world_index, ABodyPutInTheWayByCodeIsMet) {
    struct Case {
        const char* name;
        bool crowd;    // among enough bodies for the world to read them once a round only
        Vector2 from;  // where the blocker stood before code put it in the way
        std::function<void(Physics_scene&, Character_body2d& runner)> between;
    };
    const auto nothing = [](Physics_scene&, Character_body2d&) {};
    const std::vector<Case> cases = {
        {"few bodies, put from afar", false, {5000, 5000}, nothing},
        {"put a little aside", true, {160, 50}, nothing},
        {"put from afar, then a step",
         true,
         {5000, 5000},
         [](Physics_scene& scene, Character_body2d&) { scene.world.step(dt); }},
        {"put from afar, then a refresh",
         true,
         {-5000, 300},
         [](Physics_scene& scene, Character_body2d&) { scene.world.refresh_movers(); }},
        {"put from afar, then the runner moves twice",
         true,
         {4000, -4000},
         [](Physics_scene&, Character_body2d& runner) {
             // One tick at -60 takes the runner to x -1. The 150 px move that follows would end at
             // 149, still beyond the stop near 140, so the same checks hold.
             runner.velocity = {-60, 0};
             runner.move_and_slide(dt);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Physics_scene scene;
        // These stand around y 3000, far from the runner's path, and serve only to raise the
        // number of bodies.
        for (int i = 0; test.crowd && i < 40; ++i)
            scene.character({3000.0 + 50 * i, 3000}, Shape2d::circle(10));
        Character_body2d& runner = scene.character({0, 0}, Shape2d::circle(10));
        Character_body2d& blocker = scene.character(test.from, Shape2d::circle(10));
        // Lets the world take in the blocker at its old place before code moves it.
        scene.world.step(dt);
        blocker.position = {160, 0};
        test.between(scene, runner);
        runner.velocity = {9000, 0};  // 150 px
        EXPECT_TRUE(runner.move_and_slide(dt));
        EXPECT_EQ(runner.get_slide_collision(0).collider, &blocker);
        // Two circles of radius 10 touch when their centres are 20 apart, so with the blocker at
        // 160 the runner stops at 140 less its safe margin.
        EXPECT_NEAR(runner.position.x, 140 - runner.safe_margin, 1e-9);
    }
    // Bodies put in place right after they joined the world, shapes and all, are met from the first move on.
    Physics_scene scene;
    for (int i = 0; i < 40; ++i)
        scene.character({3000.0 + 50 * i, 3000}, Shape2d::circle(10));
    Character_body2d& runner = scene.character({850, 0}, Shape2d::circle(10));
    // Joins at the origin and is moved on the next line, with no step in between, so the runner's
    // first move must find it at its new place, 160 px ahead, and not at the origin.
    Character_body2d& blocker = scene.character({}, Shape2d::circle(10));
    blocker.position = {1010, 0};
    runner.velocity = {9000, 0};
    EXPECT_TRUE(runner.move_and_slide(dt));
    EXPECT_EQ(runner.get_slide_collision(0).collider, &blocker);
}

}  // namespace
