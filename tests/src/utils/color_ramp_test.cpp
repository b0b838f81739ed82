/*
 * Checks colour lookup on a ramp of positioned stops: exact stops, blends between them, and
 * positions that no stop covers. Ramps are built from a list of colours, which spreads them evenly
 * from 0 to 1, or stop by stop with add_node. A lookup past the last stop, or on an empty ramp,
 * gives opaque black and logs a message, so the tests read the app's output as well.
 */
#include "utils/color_ramp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_app.h"

namespace {

Color mid(const Color& a, const Color& b) {
    return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, (a.a + b.a) / 2};
}

// Blended channels carry rounding error, so they are compared within a tolerance; colours taken
// straight from a stop are compared exactly elsewhere.
void expect_near(const Color& got, const Color& want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-12) << what;
    EXPECT_NEAR(got.g, want.g, 1e-12) << what;
    EXPECT_NEAR(got.b, want.b, 1e-12) << what;
    EXPECT_NEAR(got.a, want.a, 1e-12) << what;
}

TEST(Color_ramp, ReadsTheBrightPalette) {
    Test_app test;
    test.start();
    const Color_ramp ramp(Color_ramp::BRIGHT_COLORS);
    const auto& c = Color_ramp::BRIGHT_COLORS;
    struct Case {
        double position;
        Color want;
    };
    // Eight colours leave seven gaps, so the colour at index i sits at i/7.
    const std::vector<Case> exact = {{0, c[0]}, {1.0 / 7, c[1]}, {6.0 / 7, c[6]}, {1, c[7]}};
    for (const Case& e : exact)
        EXPECT_EQ(ramp.get_color(e.position), e.want) << e.position;
    // 1/14 is half of a 1/7 gap, so the blend is the plain mean of the two neighbours. At -1/14
    // the first gap is extended half a step backwards.
    const std::vector<Case> between = {
        {1.0 / 14, mid(c[0], c[1])},
        {13.0 / 14, mid(c[6], c[7])},
        // Below the first stop the first two colours carry on.
        {-1.0 / 14,
         {c[0].r - (c[1].r - c[0].r) / 2, c[0].g - (c[1].g - c[0].g) / 2, c[0].b - (c[1].b - c[0].b) / 2, 1}},
    };
    for (const Case& b : between)
        expect_near(ramp.get_color(b.position), b.want, std::to_string(b.position));
    // Must come before the lookup at 1.01, which writes this same text to the output.
    EXPECT_EQ(test.output().find("Color out of ramp"), std::string::npos);

    EXPECT_EQ(ramp.get_color(1.01), (Color{0, 0, 0, 1}));
    EXPECT_NE(test.output().find("Color out of ramp"), std::string::npos);
}

TEST(Color_ramp, NodesAddedByHand) {
    Test_app test;
    test.start();
    Color_ramp ramp;
    EXPECT_EQ(ramp.get_color(0), (Color{0, 0, 0, 1}));
    EXPECT_NE(test.output().find("Color out of ramp"), std::string::npos);

    ramp.add_node(0.2, {1, 0, 0, 1});
    ramp.add_node(0.6, {0, 0, 1, 0});
    ramp.add_node(0.6, {0, 1, 0, 1});  // a hard edge
    ramp.add_node(1.0, {1, 1, 1, 1});
    ASSERT_EQ(ramp.nodes().size(), 4u);
    // 0.3 is a quarter of the way from 0.2 to 0.6, giving red 0.75, blue 0.25 and alpha 0.75:
    // alpha is blended like the other channels.
    expect_near(ramp.get_color(0.3), {0.75, 0, 0.25, 0.75}, "0.3");
    // Two stops share 0.6. The one added first answers at the position itself, and the second
    // starts the blend above it, so 0.8 lies halfway between green and white.
    EXPECT_EQ(ramp.get_color(0.6), (Color{0, 0, 1, 0}));
    expect_near(ramp.get_color(0.8), {0.5, 1, 0.5, 1}, "0.8");
    EXPECT_EQ(ramp.get_color(1.0), (Color{1, 1, 1, 1}));

    const Color_ramp pair(std::vector<Color>{{0, 0, 0, 1}, {1, 1, 1, 1}});
    EXPECT_EQ(pair.nodes()[1].position, 1);
    expect_near(pair.get_color(0.25), {0.25, 0.25, 0.25, 1}, "pair");
}

}  // namespace
