/*
 * Checks the grid that finds boxes by the cells they cover. One test applies thousands of random
 * changes both to the grid and to a plain array, then compares each query with a search through
 * the whole array. The other uses boxes chosen to lie on cell borders. Sides that merely touch
 * count as overlapping here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "engine/physics/box_grid.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

std::vector<uint32_t> sorted_query(Box_grid& grid, const Aabb& box) {
    std::vector<uint32_t> found;
    grid.query(box, found);
    // The grid promises no order, so results are sorted. Duplicates are kept: a box spanning
    // several cells that was reported twice would fail the comparison.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Box_grid, FindsExactlyTheOverlappingBoxesThroughSetsMovesAndRemovals) {
    // Small and large boxes, some far out, some over many cells or not finite, checked against every box.
    std::mt19937 draw(7);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(draw); };
    auto random_box = [&]() -> Aabb {
        const double pick = real(0, 1);
        const Vector2 at{real(-3000, 3000), real(-3000, 3000)};
        if (pick < 0.03) return {{NAN, 0}, {NAN, 1}};
        if (pick < 0.06) return {{-inf, at.y}, {at.x, at.y + 10}};
        if (pick < 0.1) return {at, at + Vector2{real(1000, 5000), real(1000, 5000)}};
        // At this scale adding 1 is normally lost to rounding, so the box has no size and lies far
        // outside any sensible cell number.
        if (pick < 0.12) return {at * 1e300, at * 1e300 + Vector2{1, 1}};
        return {at, at + Vector2{real(0, 300), real(0, 300)}};
    };
    Box_grid grid(100);
    std::vector<std::optional<Aabb>> boxes(60);
    for (int round = 0; round < 3000; ++round) {
        const auto id = static_cast<uint32_t>(draw() % boxes.size());
        if (draw() % 5 == 0) {
            // The id may have no box at this point; removing it must then do nothing.
            grid.remove(id);
            boxes[id].reset();
        } else if (boxes[id] && draw() % 2 == 0) {
            // A short move, most often within the cells it covers.
            const Vector2 by{real(-20, 20), real(-20, 20)};
            boxes[id] = boxes[id]->shifted(by);
            grid.set(id, *boxes[id]);
        } else {
            boxes[id] = random_box();
            grid.set(id, *boxes[id]);
        }
        const Aabb query = draw() % 20 == 0 ? Aabb{{-inf, -inf}, {inf, inf}} : random_box();
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i] && boxes[i]->overlaps(query)) expected.push_back(i);
        }
        ASSERT_EQ(sorted_query(grid, query), expected) << "round " << round;
        ASSERT_EQ(grid.box(id) != nullptr, boxes[id].has_value());
    }
}

TEST(Box_grid, BoxesTouchingAcrossACellBorderMeet) {
    Box_grid grid(100);
    grid.set(0, {{50, 50}, {100, 60}});   // its right side on the border
    grid.set(1, {{-100, -100}, {0, 0}});  // below zero, corner at the origin
    grid.set(2, {{200, 0}, {200, 300}});  // no width
    EXPECT_EQ(sorted_query(grid, {{100, 60}, {150, 80}}), (std::vector<uint32_t>{0}));
    EXPECT_EQ(sorted_query(grid, {{0, 0}, {0, 0}}), (std::vector<uint32_t>{1}));
    // Just below zero: -0.5 / 100 has to round down to cell -1. Rounding towards zero would look
    // in cell 0.
    EXPECT_EQ(sorted_query(grid, {{-0.5, -0.5}, {-0.25, -0.25}}), (std::vector<uint32_t>{1}));
    // Meets the box of no width along x = 200, between y = 299 and y = 300.
    EXPECT_EQ(sorted_query(grid, {{150, 299}, {200, 400}}), (std::vector<uint32_t>{2}));
    grid.clear();
    EXPECT_TRUE(sorted_query(grid, {{-inf, -inf}, {inf, inf}}).empty());
    EXPECT_EQ(grid.box(0), nullptr);
}

}  // namespace
