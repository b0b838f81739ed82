/*
 * Compares two ways of finding overlaps, a world query and an area's overlap lists, with a
 * brute-force answer computed shape by shape. An area and a character, each turned and carrying a
 * shape far from its origin, are probed over a grid of points around both origins. At each point
 * the query runs first, then a sensor of the same shape is moved there and the world stepped
 * before its lists are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "physics_test_support.h"

namespace {

// Shapes far off their owner's origin and turned with it: queries and area lists must find them
// exactly where placing them says, however far they reach.
struct Far_shape {
    Shape2d shape;
    Vector2 offset;
    double shape_rotation;
};

const Far_shape far_shapes[] = {
    {Shape2d::capsule(10, 60), {200, 0}, 0.3},
    {Shape2d::rectangle({80, 20}), {-150, 40}, 1.1},
    {Shape2d::circle(25), {0, -300}, 0},
};

// The reference answer: tests the probe against each shape of the object with no broad search in
// between. Distance must be below zero, so shapes that just touch do not count.
bool overlaps_placed(const Collision_object2d& object, const Shape2d& probe, Vector2 at) {
    const Placed_shape mine = place_shape(probe, {at});
    for (size_t i = 0; i < object.shapes().size(); ++i) {
        if (separation(mine, {}, place_shape(object.shapes()[i].shape, object.shape_placement(i))).distance <
            0)
            return true;
    }
    return false;
}

TEST(Shape_reach, QueriesAndAreaListsFindFarShapesWherePlacingPutsThem) {
    const Shape2d probe = Shape2d::circle(3);
    for (const Far_shape& far : far_shapes) {
        Physics_scene scene;
        Area2d& area = scene.area({400, 300}, Shape2d::circle(1));
        // The two owners get different rotations, so a reach computed without the owner's turn
        // would miss shapes.
        area.rotation = 2.0;
        area.add_shape(far.shape, far.offset, far.shape_rotation);
        Character_body2d& body = scene.character({-400, -300}, Shape2d::circle(1));
        body.rotation = -0.7;
        body.add_shape(far.shape, far.offset, far.shape_rotation);
        Area2d& sensor = scene.area({0, 0}, probe);
        int hits = 0;
        // The farthest shape reaches 300 + 25 px from its owner, 328 with the probe's radius, so a
        // grid to 360 contains it at whatever angle the owner has.
        for (double x = -360; x <= 360; x += 8) {
            for (double y = -360; y <= 360; y += 8) {
                for (const Vector2 origin : {area.global_position(), body.global_position()}) {
                    const Vector2 at = origin + Vector2{x, y};
                    SCOPED_TRACE(testing::Message() << "probe at " << at.x << ", " << at.y);
                    const auto found = scene.world.intersect_shape(probe, {at}, ~0u, true, true);
                    auto has = [&](const Collision_object2d& o) {
                        return std::find(found.begin(), found.end(), &o) != found.end();
                    };
                    EXPECT_EQ(has(area), overlaps_placed(area, probe, at));
                    EXPECT_EQ(has(body), overlaps_placed(body, probe, at));
                    // The sensor's lists are read after a step, which brings them up to date with
                    // its new position.
                    sensor.position = at;
                    scene.world.step(Physics_scene::tick);
                    const auto& areas = sensor.get_overlapping_areas();
                    const auto& bodies = sensor.get_overlapping_bodies();
                    EXPECT_EQ(std::find(areas.begin(), areas.end(), &area) != areas.end(),
                              overlaps_placed(area, probe, at));
                    EXPECT_EQ(std::find(bodies.begin(), bodies.end(), &body) != bodies.end(),
                              overlaps_placed(body, probe, at));
                    // The small circle at the area's origin accounts for one hit at most, as its
                    // neighbours on the grid are 8 px away; passing 10 takes the far shape.
                    hits += overlaps_placed(area, probe, at);
                }
            }
        }
        EXPECT_GT(hits, 10);  // the grid did reach the far shapes
    }
}

}  // namespace
