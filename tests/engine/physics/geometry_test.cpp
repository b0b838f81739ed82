/*
 * Checks collision geometry against cases worked out by hand: the signed separation of two shapes,
 * the yes-or-no overlap test, the swept move and the building of convex polygons. Shapes go
 * through place_shape first, since the queries take the placed form. separation is held to a table
 * of distances and normals, and then serves as the reference that shapes_overlap must agree with.
 */
#include "engine/physics/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double quarter = std::numbers::pi / 2;

TEST(Physics_geometry, SeparationOfEveryKindOfPair) {
    struct Case {
        const char* name;
        Shape2d a;
        Placement at_a;
        Shape2d b;
        Placement at_b;
        // Negative when the shapes overlap, and then it is the depth: two circles of radius 5 with
        // centres 8 apart give 8 - 10 = -2.
        double distance;
        // A zero vector means the direction is not checked. The crossed capsules need it, because
        // several ways out are equally short.
        Vector2 normal;  // from b towards a
    };
    const Shape2d slab = Shape2d::rectangle({20, 10});
    const Shape2d upright = Shape2d::capsule(5, 30);  // core from y -10 to 10
    const Shape2d triangle =
        Shape2d::convex_polygon(std::vector<Vector2>{{0, -10}, {10, 10}, {-10, 10}}).take();
    // Y grows downward, so a circle at y -20 is above the slab. For the corner case, (13, 9) lies
    // (3, 4) from the corner (10, 5): length 5 less radius 1 gives 4, along (0.6, 0.8). For the
    // centre inside the slab, (3, 1) is 4 from the face at y 5, and radius 2 makes the depth 6.
    const std::vector<Case> cases = {
        {"circles apart", Shape2d::circle(5), {{0, 0}}, Shape2d::circle(5), {{20, 0}}, 10, {-1, 0}},
        {"circles overlapping", Shape2d::circle(5), {{0, 0}}, Shape2d::circle(5), {{8, 0}}, -2, {-1, 0}},
        {"circle above a rectangle", Shape2d::circle(5), {{0, -20}}, slab, {{0, 0}}, 10, {0, -1}},
        {"circle beside a rectangle's corner", Shape2d::circle(1), {{13, 9}}, slab, {{0, 0}}, 4, {0.6, 0.8}},
        {"circle centre inside a rectangle", Shape2d::circle(2), {{3, 1}}, slab, {{0, 0}}, -6, {0, 1}},
        {"turned square's corner to a face",
         Shape2d::rectangle({10, 10}),
         {{0, 0}, quarter / 2},
         Shape2d::rectangle({10, 10}),
         {{20, 0}},
         15 - 5 * std::numbers::sqrt2,
         {-1, 0}},
        {"capsule end to a circle", upright, {{0, 0}}, Shape2d::circle(5), {{0, 30}}, 10, {0, -1}},
        {"lying capsule's side to a circle",
         upright,
         {{0, 0}, quarter},
         Shape2d::circle(5),
         {{3, 20}},
         10,
         {0, -1}},
        {"circle in line with a capsule, past its end",
         Shape2d::circle(1),
         {{0, 25}},
         upright,
         {{0, 0}},
         9,
         {0, 1}},
        {"crossed capsules", upright, {{0, 0}}, upright, {{0, 0}, quarter}, -20, {0, 0}},
        {"triangle's tip to a rectangle", triangle, {{0, 25}}, slab, {{0, 0}}, 10, {0, 1}},
        {"rectangle sunk into a triangle's base", slab, {{0, 13}}, triangle, {{0, 0}}, -2, {0, 1}},
        // Rectangles of no width or no size at all: a segment and a point.
        {"flat rectangle beside a circle",
         Shape2d::rectangle({0, 20}),
         {{0, 0}},
         Shape2d::circle(1),
         {{3, 0}},
         2,
         {-1, 0}},
        {"flat rectangle's end to a circle",
         Shape2d::rectangle({0, 20}),
         {{0, 0}},
         Shape2d::circle(1),
         {{0, 15}},
         4,
         {0, -1}},
        {"lying flat rectangle's end to a circle",
         Shape2d::rectangle({20, 0}),
         {{0, 0}},
         Shape2d::circle(1),
         {{15, 0}},
         4,
         {-1, 0}},
        {"empty rectangle to a circle",
         Shape2d::rectangle({0, 0}),
         {{0, 0}},
         Shape2d::circle(1),
         {{3, 4}},
         4,
         {-0.6, -0.8}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Placed_shape a = place_shape(test.a, test.at_a);
        const Placed_shape b = place_shape(test.b, test.at_b);
        const Separation s = separation(a, {}, b);
        EXPECT_NEAR(s.distance, test.distance, 1e-9);
        if (test.normal.length_squared() > 0) {
            EXPECT_NEAR(s.normal.x, test.normal.x, 1e-9);
            EXPECT_NEAR(s.normal.y, test.normal.y, 1e-9);
        }
        // Holds for the crossed capsules too: whichever way out is chosen, the normal must have
        // unit length.
        EXPECT_NEAR(s.normal.length(), 1, 1e-12);
        // The same pair seen from the other side.
        const Separation back = separation(b, {}, a);
        EXPECT_NEAR(back.distance, s.distance, 1e-9);
        // Moving a by the shift given is the same as placing it there.
        const Placed_shape moved =
            place_shape(test.a, {test.at_a.origin + Vector2{3, -4}, test.at_a.rotation});
        EXPECT_NEAR(separation(a, {3, -4}, b).distance, separation(moved, {}, b).distance, 1e-9);
    }
}

TEST(Physics_geometry, OverlapTestAgreesWithSeparation) {
    // Circles at and around touching, including far from the origin, against every other kind.
    const Shape2d shapes[] = {Shape2d::circle(10), Shape2d::circle(0), Shape2d::circle(0.1),
                              Shape2d::capsule(5, 30), Shape2d::rectangle({20, 8})};
    // Distances between the two origins, not between surfaces. Circles of radius 10 and 0 touch at
    // 10, so 10 - 1e-9 and 10 + 1e-9 fall on either side of contact; two circles of radius 10
    // touch at 20.
    const double near_touch[] = {0, 1e-12, 10, 10 - 1e-9, 10 + 1e-9, 20, 20.1, 35};
    // Near 1e6 neighbouring doubles are about 1.2e-10 apart, so a gap of 1e-12 vanishes there and
    // rounding settles the close cases.
    const Vector2 origins[] = {{0, 0}, {1e6 + 0.3, -7e5}};
    for (const Shape2d& a : shapes) {
        for (const Shape2d& b : shapes) {
            for (const double gap : near_touch) {
                for (const Vector2 origin : origins) {
                    // The angle is used twice, for the direction in which b is shifted and for b's
                    // own rotation.
                    for (const double turn : {0.0, 0.7}) {
                        const Placed_shape pa = place_shape(a, {origin});
                        const Placed_shape pb =
                            place_shape(b, {origin + Vector2{std::cos(turn), std::sin(turn)} * gap, turn});
                        // Bare touching is not overlap, hence the strict comparison. Where
                        // rounding decides, either answer passes as long as both functions give
                        // the same one.
                        EXPECT_EQ(shapes_overlap(pa, pb), separation(pa, {}, pb).distance < 0)
                            << gap << " apart at " << origin.x << ", turned " << turn;
                    }
                }
            }
        }
    }
    // With an infinite coordinate no particular answer is expected, only the same one from both
    // functions.
    const Placed_shape far = place_shape(Shape2d::circle(1), {{std::numeric_limits<double>::infinity(), 0}});
    const Placed_shape here = place_shape(Shape2d::circle(1), {});
    EXPECT_EQ(shapes_overlap(far, here), separation(far, {}, here).distance < 0);
}

TEST(Physics_geometry, SweepStopsAtTheMarginOrMisses) {
    const Placed_shape ball = place_shape(Shape2d::circle(5), {{0, 0}});
    const Placed_shape block = place_shape(Shape2d::rectangle({10, 100}), {{50, 0}});  // face at x = 45
    struct Case {
        const char* name;
        Vector2 start;
        Vector2 motion;
        bool hit;
        // Share of the motion covered before the stop. It is compared only for hits, so the 1 in
        // the rows that miss is not checked.
        double fraction;
    };
    // The ball's edge starts at x 5 and the face is at 45, a gap of 40, and the sweep stops 0.5
    // short: 39.5 / 80 = 0.49375. The slanted row has the same fraction because only the x part
    // closes the gap. Starting at x 39.5 puts the ball exactly at the margin, where direction
    // decides: heading in hits at 0, leaving does not hit. The fast row would jump clean over the
    // block if only its end point were tested.
    const std::vector<Case> cases = {
        {"head on", {0, 0}, {80, 0}, true, (40 - 0.5) / 80},
        {"slanted", {0, 0}, {80, 40}, true, (40 - 0.5) / 80},
        {"stops short", {0, 0}, {30, 0}, false, 1},
        {"parallel to the face", {0, 0}, {0, 80}, false, 1},
        {"touching and heading in", {39.5, 0}, {10, 0}, true, 0},
        {"touching and leaving", {39.5, 0}, {-10, 0}, false, 1},
        {"passing the end", {0, -80}, {100, 0}, false, 1},
        {"a thin wall at high speed", {0, 0}, {1000, 0}, true, (40 - 0.5) / 1000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Sweep_hit h = sweep(ball, test.start, test.motion, block, 0.5);
        EXPECT_EQ(h.hit, test.hit);
        if (test.hit) {
            EXPECT_NEAR(h.fraction, test.fraction, 1e-9);
            // The normal points from the block back towards the ball, the same sense as in
            // separation(a, {}, b).
            EXPECT_NEAR(h.contact.normal.x, -1, 1e-9);
        }
    }
}

TEST(Physics_shape, PolygonIsTheHullOfItsPoints) {
    // (5, 5) lies inside the square and must be dropped, leaving four corners.
    const auto square =
        Shape2d::convex_polygon(std::vector<Vector2>{{0, 0}, {10, 10}, {10, 0}, {5, 5}, {0, 10}});
    ASSERT_TRUE(square.ok());
    EXPECT_EQ(square.value().points().size(), 4u);
    // Equality must not depend on the order in which the points were given, so the hull has to
    // come out in one settled order.
    const auto reordered = Shape2d::convex_polygon(std::vector<Vector2>{{0, 10}, {10, 0}, {0, 0}, {10, 10}});
    ASSERT_TRUE(reordered.ok());
    EXPECT_EQ(square.value(), reordered.value());

    std::vector<Vector2> many;
    // Points on a circle are all corners of their hull, so none can be dropped and the refusal has
    // to come from their number.
    for (int i = 0; i < 17; ++i)
        many.push_back({std::cos(i * 2 * std::numbers::pi / 17), std::sin(i * 2 * std::numbers::pi / 17)});
    struct Bad {
        const char* name;
        std::vector<Vector2> points;
    };
    // The line has four points, so counting them is not enough: the hull must also enclose some
    // area.
    const std::vector<Bad> refused = {
        {"two points", {{0, 0}, {1, 1}}},
        {"one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"a repeated point", {{1, 1}, {1, 1}, {1, 1}}},
        {"not finite", {{0, 0}, {1, 0}, {0, std::numeric_limits<double>::quiet_NaN()}}},
        {"too many corners", many},
    };
    for (const Bad& bad : refused) {
        SCOPED_TRACE(bad.name);
        EXPECT_EQ(Shape2d::convex_polygon(bad.points).error(), Error::ERR_INVALID_PARAMETER);
    }
}

}  // namespace
