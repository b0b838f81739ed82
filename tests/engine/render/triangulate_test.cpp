/*
 * Checks polygon triangulation by measuring the result instead of comparing it with a fixed list
 * of triangles, so a different but equally valid split still passes. Simple polygons must give the
 * right count and total area, degenerate ones no triangles at all, and a self-crossing one must at
 * least return with usable indices.
 */
#include "engine/render/triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Sums unsigned areas, so winding does not matter but overlap does. A fan from point 0 of the
// arrow below gives 8 + 2 = 10 instead of 6, because it covers the notch twice.
double covered_area(const std::vector<Vector2>& points, const std::vector<int>& triangles) {
    double total = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 a = points[triangles[i]], b = points[triangles[i + 1]], c = points[triangles[i + 2]];
        total += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return total;
}

TEST(Triangulate, CoversSimplePolygonsExactly) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        double area;
    };
    const std::vector<Case> cases = {
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, 6},
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
        {"square the other way round", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4},
        {"concave L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5},
        {"arrow with a notch", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}, 6},
        {"with a point on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<int> triangles = triangulate_polygon(test.points);
        // The L has 6 points, so 4 triangles and 12 indices.
        EXPECT_EQ(triangles.size(), 3 * (test.points.size() - 2));
        EXPECT_NEAR(covered_area(test.points, triangles), test.area, 1e-9);
    }
}

TEST(Triangulate, DegenerateInputGivesNoTriangles) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(triangulate_polygon(std::vector<Vector2>{}).empty());
    EXPECT_TRUE(triangulate_polygon(std::vector<Vector2>{{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(triangulate_polygon(std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(triangulate_polygon(std::vector<Vector2>{{0, 0}, {nan, 1}, {2, 0}}).empty());
}

TEST(Triangulate, ASelfCrossingPolygonEnds) {
    // The first and third edges cross at (1, 1), so no area is pinned down here, only whole
    // triangles and valid indices.
    const std::vector<Vector2> bow_tie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, 5}};
    const std::vector<int> triangles = triangulate_polygon(bow_tie);
    EXPECT_EQ(triangles.size() % 3, 0u);
    for (int index : triangles) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 5);
    }
}

}  // namespace
