/*
 * Checks how a 1920x1080 logical frame is fitted into windows of other shapes, and how points are
 * mapped between the two. The fit yields a viewport and a scale, and both mappings are then
 * derived from that pair.
 */
#include "engine/render/letterbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The smaller of the two size ratios wins: a 960x960 window gives min(0.5, 0.89) = 0.5, a 960x540
// picture and bars of (960 - 540) / 2 = 210. A window of no size keeps scale 1.
TEST(Letterbox, FitsTheLogicalFrameInAnyWindow) {
    struct Case {
        const char* name;
        Vector2 window;
        Rect2 viewport;
        double scale;
    };
    const std::vector<Case> cases = {
        {"same size", {1920, 1080}, {{0, 0}, {1920, 1080}}, 1},
        {"smaller, same aspect", {1280, 720}, {{0, 0}, {1280, 720}}, 2.0 / 3},
        {"larger, same aspect", {3840, 2160}, {{0, 0}, {3840, 2160}}, 2},
        {"wider: bars left and right", {2560, 1080}, {{320, 0}, {1920, 1080}}, 1},
        {"taller: bars above and below", {1920, 1440}, {{0, 180}, {1920, 1080}}, 1},
        {"square", {960, 960}, {{0, 210}, {960, 540}}, 0.5},
        {"minimised", {0, 0}, {}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Letterbox box = Letterbox::fit({1920, 1080}, test.window);
        EXPECT_EQ(box.viewport, test.viewport);
        EXPECT_DOUBLE_EQ(box.scale, test.scale);
    }
}

// Points on a bar are not clamped: with a 320 px bar, window x 100 becomes 100 - 320 = -220, and
// maps back unchanged.
TEST(Letterbox, MapsWindowPointsToLogicalPointsAndBack) {
    struct Case {
        const char* name;
        Vector2 window_size, window_point, logical_point;
    };
    const std::vector<Case> cases = {
        {"corner of a same-size window", {1920, 1080}, {0, 0}, {0, 0}},
        {"middle of a half-size window", {960, 540}, {480, 270}, {960, 540}},
        {"past a left bar", {2560, 1080}, {320, 0}, {0, 0}},
        {"on the left bar: outside the frame", {2560, 1080}, {100, 50}, {-220, 50}},
        {"bottom-right under a top bar", {960, 960}, {960, 750}, {1920, 1080}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Letterbox box = Letterbox::fit({1920, 1080}, test.window_size);
        EXPECT_EQ(box.to_logical(test.window_point), test.logical_point);
        EXPECT_EQ(box.to_window(test.logical_point), test.window_point);
    }
}

}  // namespace
