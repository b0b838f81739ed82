/*
 * Drives Character_body2d through move_and_slide() and checks where it ends, what velocity it
 * keeps and which contacts it records. Most tests set the velocity again before each move, because
 * a slide changes it, and then measure the gap to the obstacle, which must not become negative.
 * Several geometries are repeated with each shape from body_shapes(), since round and angular
 * shapes touch a wall differently. The later tests cover when changes to obstacles become visible,
 * the order of equal hits, and extreme positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "physics_test_support.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double dt = Physics_scene::tick;

struct Body_case {
    const char* name;
    Shape2d shape;
};

// The shapes are centred on the origin, and the hexagon goes through convex_polygon(), whose
// result has to be unwrapped with take().
std::vector<Body_case> body_shapes() {
    return {
        {"circle", Shape2d::circle(16)},
        {"capsule", Shape2d::capsule(10, 40)},
        {"rectangle", Shape2d::rectangle({30, 24})},
        {"hexagon", Shape2d::convex_polygon(
                        std::vector<Vector2>{{-8, -14}, {8, -14}, {16, 0}, {8, 14}, {-8, 14}, {-16, 0}})
                        .take()},
    };
}

TEST(Character_body, SlidesAlongAWallKeepingOnlyTheTangentialPart) {
    // The angles are 0, 30, -50 and 90 degrees, so both axis-aligned and slanted walls are met.
    for (const double angle : {0.0, pi / 6, -5 * pi / 18, pi / 2}) {
        for (const Body_case& body_case : body_shapes()) {
            SCOPED_TRACE(std::string(body_case.name) + " on a wall turned " + std::to_string(angle));
            Physics_scene scene;
            const Vector2 along{std::cos(angle), std::sin(angle)};
            const Vector2 normal{along.y, -along.x};  // the wall's side facing the body
            Static_body2d& wall = scene.wall(along * -1000, along * 1000);
            Character_body2d& body = scene.character(normal * 60, body_case.shape);
            // At 60 ticks a second this is 15 px into the wall and 5 px along it per tick. The
            // body starts 60 px from the wall's centre line, so it arrives within the first four
            // ticks and the sixth is a pure slide.
            const Vector2 velocity = along * 300 - normal * 900;
            // The first ticks reach the wall, the last runs along it.
            for (int tick = 0; tick < 6; ++tick) {
                body.velocity = velocity;
                body.move_and_slide(dt);
                EXPECT_GE(gap_between(body, wall), 0);
            }
            const Vector2 tangential = along * 300;
            // Both the distance really covered and the velocity left for the next move must have
            // lost the part that points into the wall.
            EXPECT_NEAR(body.real_velocity().x, tangential.x, 1e-6);
            EXPECT_NEAR(body.real_velocity().y, tangential.y, 1e-6);
            EXPECT_NEAR(body.velocity.x, tangential.x, 1e-6);
            EXPECT_NEAR(body.velocity.y, tangential.y, 1e-6);
            // The body rests at its safe margin from the wall, not in contact with it.
            EXPECT_NEAR(gap_between(body, wall), body.safe_margin, 1e-6);
            ASSERT_TRUE(body.is_on_wall());
            ASSERT_EQ(body.get_slide_collision_count(), 1u);
            const Slide_collision hit = body.get_slide_collision(0);
            EXPECT_EQ(hit.collider, &wall);
            EXPECT_EQ(hit.collider_id, wall.instance_id());
            EXPECT_NEAR(hit.normal.x, normal.x, 1e-9);
            EXPECT_NEAR(hit.normal.y, normal.y, 1e-9);
        }
    }
}

TEST(Character_body, StopsInACorner) {
    struct Case {
        const char* name;
        double half_opening;  // angle between each wall and the corner's bisector
        double heading;       // of the velocity, off the bisector
    };
    // The heading plus half the opening stays below a right angle in each row, so sliding along
    // the wall that is met first still leads into the corner: 45 + 22.5 degrees leaves cos 67.5,
    // about 0.38 of the speed.
    const std::vector<Case> cases = {
        {"square corner, straight in", pi / 4, 0},
        {"square corner, slanted in", pi / 4, pi / 8},
        {"narrow wedge", pi / 8, 0},
        {"narrow wedge, slanted in", pi / 8, pi / 12},
    };
    for (const Case& test : cases) {
        for (const Body_case& body_case : body_shapes()) {
            SCOPED_TRACE(std::string(test.name) + ", " + body_case.name);
            Physics_scene scene;
            // The corner points down the +x axis, at the origin.
            const Vector2 upper{-std::cos(test.half_opening), -std::sin(test.half_opening)};
            const Vector2 lower{-std::cos(test.half_opening), std::sin(test.half_opening)};
            const Vector2 out_upper{-upper.y, upper.x}, out_lower{lower.y, -lower.x};
            Static_body2d& a = scene.wall(upper * 600 + out_upper * -10, out_upper * -10);
            Static_body2d& b = scene.wall(lower * 600 + out_lower * -10, out_lower * -10);
            Character_body2d& body = scene.character({-300, 0}, body_case.shape);
            const Vector2 velocity = Vector2{std::cos(test.heading), std::sin(test.heading)} * 1200;
            Vector2 before;
            for (int tick = 0; tick < 60; ++tick) {
                // At 20 px a tick the body has long reached the corner by now. The last five moves
                // must leave it where it is, without jitter between the walls.
                if (tick == 55) before = body.position;
                body.velocity = velocity;
                body.move_and_slide(dt);
                EXPECT_GE(gap_between(body, a), 0);
                EXPECT_GE(gap_between(body, b), 0);
            }
            EXPECT_NEAR((body.position - before).length(), 0, 1e-6);
            EXPECT_NEAR(body.real_velocity().length(), 0, 1e-6);
            EXPECT_TRUE(body.is_on_wall());
            // Both walls have to appear in the record of the last move, even though the body no
            // longer gets anywhere.
            bool met_a = false, met_b = false;
            for (const Slide_collision& hit : body.slide_collisions()) {
                met_a = met_a || hit.collider == &a;
                met_b = met_b || hit.collider == &b;
            }
            EXPECT_TRUE(met_a && met_b);
        }
    }
}

TEST(Character_body, NeverTunnelsThroughAThinWall) {
    struct Case {
        const char* name;
        Shape2d shape;
        double wall_angle;
        double speed;
    };
    // At 1500 the body covers 25 px a tick against a wall 2 px thick, and at 60000 it covers 1000
    // px. A check of the end position alone would miss the wall.
    const std::vector<Case> cases = {
        {"small circle", Shape2d::circle(3), 0, 1500},
        {"small square", Shape2d::rectangle({4, 4}), 0, 1500},
        {"small capsule", Shape2d::capsule(2, 10), pi / 4, 1500},
        {"small triangle", Shape2d::convex_polygon(std::vector<Vector2>{{0, -3}, {3, 3}, {-3, 3}}).take(),
         pi / 3, 1500},
        {"small circle, far too fast", Shape2d::circle(1), pi / 5, 60000},
    };
    for (const Case& test : cases) {
        // In radians, about 0, 40 and -69 degrees off the straight line into the wall. The
        // flattest still moves about 9 px a tick towards it at the lower speed, enough to cross
        // the 40 px in 30 ticks.
        for (const double heading : {0.0, 0.7, -1.2}) {
            SCOPED_TRACE(std::string(test.name) + " heading " + std::to_string(heading));
            Physics_scene scene;
            // A 2 px wall across the x axis at x = 100, turned about that point.
            const Vector2 along{-std::sin(test.wall_angle), std::cos(test.wall_angle)};
            const Vector2 facing{-along.y, along.x};  // towards the start
            Static_body2d& wall =
                scene.wall(Vector2{100, 0} + along * -50000, Vector2{100, 0} + along * 50000, 2);
            Character_body2d& body = scene.character(Vector2{100, 0} + facing * 40, test.shape);
            const Vector2 into = Vector2{-facing.x, -facing.y};
            const Vector2 side{-into.y, into.x};
            for (int tick = 0; tick < 30; ++tick) {
                body.velocity = (into * std::cos(heading) + side * std::sin(heading)) * test.speed;
                body.move_and_slide(dt);
                // The gap alone would also be positive behind the wall. This asks that the centre
                // stays in front of the near face, 1 px from the wall's middle.
                ASSERT_GT((body.position - Vector2{100, 0}).dot(facing), 1) << "tick " << tick;
                ASSERT_GE(gap_between(body, wall), 0) << "tick " << tick;
            }
        }
    }
}

TEST(Character_body, LayersAndMasksDecideWhatBlocksAndWhatIsSeen) {
    struct Case {
        uint32_t mover_layer, mover_mask, wall_layer, wall_mask;
        bool meets;
    };
    // The rule is mover_mask & wall_layer: 0b1010 & 0b0110 is 0b0010, so they meet, whatever the
    // mover's layer or the wall's mask.
    const std::vector<Case> cases = {
        {1, 1, 1, 1, true},           {1, 2, 1, 1, false},  // the mover does not look at the wall's layer
        {1, 2, 2, 0, true},                                 // only the mover's mask counts
        {0, 1, 1, 0, true},   // a mover on no layer still meets what it looks for
        {4, 1, 2, 4, false},  // the wall looking at the mover changes nothing
        {1, 0b1010, 0b0110, 0, true}, {1, 0, ~0u, ~0u, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.mover_layer << "/" << test.mover_mask << " against "
                                          << test.wall_layer << "/" << test.wall_mask);
        Physics_scene scene;
        Static_body2d& wall = scene.wall({100, -500}, {100, 500});
        wall.collision_layer = test.wall_layer;
        wall.collision_mask = test.wall_mask;
        Character_body2d& body = scene.character({0, 0}, Shape2d::circle(10));
        body.collision_layer = test.mover_layer;
        body.collision_mask = test.mover_mask;
        // The sensor gets the mover's layer and mask, to show that areas pick bodies by the same
        // rule. It sits on the wall but 300 px away from the mover's path.
        Area2d& sensor = scene.area({100, 300}, Shape2d::circle(30));
        sensor.collision_layer = test.mover_layer;
        sensor.collision_mask = test.mover_mask;
        for (int tick = 0; tick < 30; ++tick) {
            body.velocity = {600, 0};
            body.move_and_slide(dt);
        }
        scene.world.step(dt);
        // Unhindered, 30 ticks of 10 px would end at x = 300, so stopping short of 100 means that
        // the wall was met.
        EXPECT_EQ(body.position.x < 100, test.meets);
        EXPECT_EQ(sensor.overlaps_body(wall), test.meets);
    }
}

TEST(Character_body, ShapeSwitchedOffAndOnWithinATickIsSeenAtOnce) {
    for (const bool moving_obstacle : {false, true}) {
        SCOPED_TRACE(moving_obstacle ? "a character in the way" : "a wall in the way");
        Physics_scene scene;
        Collision_object2d* door = nullptr;
        if (moving_obstacle)
            door = &scene.character({100, 0}, Shape2d::rectangle({20, 400}));
        else
            door = &scene.wall({100, -200}, {100, 200});
        Character_body2d& first = scene.character({60, -100}, Shape2d::circle(10));
        Character_body2d& second = scene.character({60, 100}, Shape2d::circle(10));
        // The door is known to the world before it is switched. No further step follows, so each
        // change below has to take effect without one.
        scene.world.step(dt);
        // One tick: open, the first goes through, closed, the second is stopped.
        door->set_shape_disabled(0, true);
        first.velocity = {3000, 0};
        first.move_and_slide(dt);
        EXPECT_FALSE(first.is_on_wall());
        // The full 50 px, from 60 to 110. The character now stands partly in the doorway, which
        // does not matter because it does not move again. The second runs 200 px further down, so
        // the two cannot block each other.
        EXPECT_NEAR(first.position.x, 110, 1e-9);
        door->set_shape_disabled(0, false);
        second.velocity = {3000, 0};
        second.move_and_slide(dt);
        EXPECT_TRUE(second.is_on_wall());
        // The door's face is at x = 90 and the radius is 10, so the centre has to stay below 80.
        EXPECT_LT(second.position.x, 80);
        // An immediate query sees the same.
        const Shape2d probe = Shape2d::circle(5);
        EXPECT_EQ(scene.world.intersect_shape(probe, {{100, 0}}, ~0u, false, true),
                  std::vector<Collision_object2d*>{door});
        door->set_shape_disabled(0, true);
        EXPECT_TRUE(scene.world.intersect_shape(probe, {{100, 0}}, ~0u, false, true).empty());
    }
}

TEST(Character_body, MovedStaticBodyCountsFromTheNextStep) {
    Physics_scene scene;
    auto& holder = scene.world.emplace_child<Node2D>("holder");
    auto& wall = holder.emplace_child<Static_body2d>("wall");
    wall.add_shape(Shape2d::rectangle({20, 400}));
    wall.position = {100, 0};
    Character_body2d& body = scene.character({0, 0}, Shape2d::circle(10));
    scene.world.step(dt);  // indexed where it first stood
    // Moving the wall's parent moves the wall: to x = 400, turned a quarter.
    holder.position = {300, 0};
    // The turn is about the holder, so the wall's local offset (100, 0) becomes (0, 100) and its
    // centre goes to (300, 100).
    holder.rotation = pi / 2;
    // Needed for the move to count: static bodies are looked up where the last step found them,
    // unlike a shape being switched, which counts at once.
    scene.world.step(dt);
    for (int tick = 0; tick < 60; ++tick) {
        body.velocity = {900, 0};
        body.move_and_slide(dt);
    }
    // Turned, the wall lies along x, from 100 to 500, at y = 100: no longer in the way.
    EXPECT_NEAR(body.position.x, 900, 1e-6);
    body.position = {300, 0};
    for (int tick = 0; tick < 30; ++tick) {
        body.velocity = {0, 900};
        body.move_and_slide(dt);
    }
    // Above the turned wall: its centre at 100, less half its thickness, less the radius of 10,
    // less the margin.
    EXPECT_NEAR(body.position.y, 100 - 10 - 10 - body.safe_margin, 1e-6);
}

TEST(Character_body, PushesOtherCharactersNeverAndMovesFreelyOutsideAWorld) {
    Physics_scene scene;
    Character_body2d& mover = scene.character({0, 0}, Shape2d::circle(10));
    Character_body2d& standing = scene.character({100, 0}, Shape2d::circle(10));
    for (int tick = 0; tick < 30; ++tick) {
        mover.velocity = {600, 0};
        mover.move_and_slide(dt);
    }
    // Two radii of 10 keep the centres 20 px apart, plus the margin.
    EXPECT_NEAR(mover.position.x, 80 - mover.safe_margin, 1e-6);
    EXPECT_EQ(standing.position, (Vector2{100, 0}));
    EXPECT_EQ(mover.get_slide_collision(0).collider, &standing);
    // An index past the last contact gives an empty record instead of reading out of range.
    EXPECT_EQ(mover.get_slide_collision(5).collider, nullptr);
    // Its record of the contact forgets a collider that leaves.
    std::unique_ptr<Node> gone = scene.world.remove_child(standing);
    EXPECT_EQ(mover.get_slide_collision(0).collider, nullptr);

    Character_body2d loose;
    loose.add_shape(Shape2d::circle(10));
    loose.velocity = {60, -30};
    // Without a world there is nothing to meet, so the body simply moves by velocity times time:
    // 60 * 0.5 = 30 and -30 * 0.5 = -15. The result is false because nothing was hit.
    EXPECT_FALSE(loose.move_and_slide(0.5));
    EXPECT_EQ(loose.position, (Vector2{30, -15}));
    EXPECT_EQ(loose.real_velocity(), (Vector2{60, -30}));
}

TEST(Character_body, TwoObstaclesMetAtTheSamePointReportTheFirstRegistered) {
    enum class Kind { STATIC, CHARACTER, RIGID };
    struct Case {
        const char* name;
        Kind first, second;
        bool first_above;
    };
    // Mixing the kinds and swapping which one lies above shows that neither the type nor the
    // position decides a tie, only the order of registration.
    const std::vector<Case> cases = {
        {"two statics", Kind::STATIC, Kind::STATIC, true},
        {"two statics, the first below", Kind::STATIC, Kind::STATIC, false},
        {"two characters", Kind::CHARACTER, Kind::CHARACTER, false},
        {"a character, then a static", Kind::CHARACTER, Kind::STATIC, true},
        {"a static, then a character", Kind::STATIC, Kind::CHARACTER, false},
        {"a ball, then a static", Kind::RIGID, Kind::STATIC, false},
        {"a static, then a ball", Kind::STATIC, Kind::RIGID, true},
    };
    auto add = [](Physics_scene& scene, Kind kind, Vector2 at) -> Collision_object2d& {
        Collision_object2d* object = nullptr;
        if (kind == Kind::STATIC) object = &scene.world.emplace_child<Static_body2d>();
        if (kind == Kind::CHARACTER) object = &scene.world.emplace_child<Character_body2d>();
        if (kind == Kind::RIGID) object = &scene.world.emplace_child<Rigid_body2d>();
        // The place is set before the shape is added, so the object does not take part with a
        // shape at the origin first.
        object->position = at;
        object->add_shape(Shape2d::rectangle({20, 40}));
        return *object;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Physics_scene scene;
        // Their faces in line at x = 90: the mover's front meets both at once.
        Collision_object2d& first = add(scene, test.first, {100, test.first_above ? -30.0 : 30.0});
        add(scene, test.second, {100, test.first_above ? 30.0 : -30.0});
        Character_body2d& mover = scene.character({0, 0}, Shape2d::rectangle({40, 100}));
        // 100 px in one tick, so a single move reaches the faces at x = 90. The mover is 40 wide,
        // which puts its centre at 70 less the margin. It is 100 tall and so spans both obstacles,
        // which lie between 10 and 50 px from the axis on either side.
        mover.velocity = {6000, 0};
        ASSERT_TRUE(mover.move_and_slide(dt));
        EXPECT_EQ(mover.get_slide_collision(0).collider, &first);
        EXPECT_NEAR(mover.position.x, 70 - mover.safe_margin, 1e-9);
    }
    // Two shapes of one body: the first added.
    Physics_scene scene;
    Static_body2d& wall = scene.world.emplace_child<Static_body2d>();
    wall.position = {100, 0};
    wall.add_shape(Shape2d::rectangle({20, 40}), {0, 30});
    wall.add_shape(Shape2d::rectangle({20, 40}), {0, -30});
    Character_body2d& mover = scene.character({0, 0}, Shape2d::rectangle({40, 100}));
    mover.velocity = {6000, 0};
    ASSERT_TRUE(mover.move_and_slide(dt));
    // Shape 0 is the one at y = 30, so the tie goes by index and not by the lower coordinate.
    EXPECT_EQ(mover.get_slide_collision(0).collider_shape, 0);
}

TEST(Character_body, GetsOutOfAnOverlapItWasPutIn) {
    Physics_scene scene;
    // The block is 40 thick, so its lower face is at y = 20. The circle's top is at y = 5, which
    // makes the 15 px of overlap.
    Static_body2d& block = scene.wall({-100, 0}, {100, 0}, 40);
    Character_body2d& body = scene.character({30, 15}, Shape2d::circle(10));  // sunk 15 px into the block
    body.velocity = {60, 0};
    body.move_and_slide(dt);
    EXPECT_GE(gap_between(body, block), 0);
    // Pushed out through the nearest face: 20 plus the radius of 10 plus the margin.
    EXPECT_NEAR(body.position.y, 30 + body.safe_margin, 1e-6);
    // Freeing the body does not use up the tick's own motion: 60 / 60 = 1 px along x is still
    // made.
    EXPECT_NEAR(body.position.x, 31, 1e-6);
}

}  // namespace

TEST(Character_body, StaticsSpreadAcrossTheWholeDoubleRangeStillBlock) {
    // The spread between the outermost statics overflows a double: the index must still be sized sanely.
    Physics_scene scene;
    auto& far_left = scene.world.emplace_child<Static_body2d>("far_left");
    // The distance between the two is 2e308, above the largest double of about 1.8e308, so a plain
    // subtraction gives infinity. A cell size or count derived from it would be useless.
    far_left.position = {-1e308, 0};
    far_left.add_shape(Shape2d::rectangle({10, 10}));
    auto& far_right = scene.world.emplace_child<Static_body2d>("far_right");
    far_right.position = {1e308, 0};
    far_right.add_shape(Shape2d::rectangle({10, 10}));
    Static_body2d& wall = scene.wall({-100, 40}, {100, 40});
    Character_body2d& body = scene.character({0, 0}, Shape2d::circle(10));
    // 50 px downwards in one tick, enough to reach the wall at y = 40, which must still be found
    // among the two distant bodies.
    body.velocity = {0, 3000};
    EXPECT_TRUE(body.move_and_slide(dt));
    EXPECT_GE(gap_between(body, wall), 0);
    EXPECT_EQ(body.get_slide_collision(0).collider, &wall);
}
