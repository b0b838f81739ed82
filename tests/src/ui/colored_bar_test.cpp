/*
 * Checks the bar's fill colour against its limit, and its hiding and return over time. The colour
 * tests use a bar on its own, with no App, since set_limit() and update() take effect at once. The
 * hiding test needs a started App, whose steps drive the bar's timer.
 */
#include "ui/colored_bar.h"

#include <gtest/gtest.h>

#include "app.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "engine/ui/basic_controls.h"
#include "test_app.h"

namespace {

// Alpha is left out of the comparison. A NaN in one of the three channels fails, as EXPECT_NEAR
// does not accept it.
void expect_color(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-9);
    EXPECT_NEAR(actual.g, expected.g, 1e-9);
    EXPECT_NEAR(actual.b, expected.b, 1e-9);
}

TEST(Colored_bar, FillFollowsTheRampUpToTheLimitThenTurnsGold) {
    Colored_bar bar;
    struct Case {
        double limit, color_ratio;
        Color expected;
    };
    // The place on the ramp is color_ratio / limit: 0.4 of 0.8 is halfway, the same orange as 0.5
    // of 1.0. Reaching the limit exactly is still green; only going past it, as 0.9 does with 0.8,
    // gives gold.
    const Case cases[] = {
        {1.0, 0.0, Colored_bar::FIREBRICK},  {1.0, 0.5, Colored_bar::DARK_ORANGE},
        {1.0, 1.0, Colored_bar::LIME_GREEN}, {0.8, 0.4, Colored_bar::DARK_ORANGE},
        {0.8, 0.9, Colored_bar::GOLD},
    };
    for (const Case& c : cases) {
        bar.set_limit(c.limit);
        bar.update(0.3, c.color_ratio);
        EXPECT_DOUBLE_EQ(bar.get_value(), 0.3);
        expect_color(bar.fill_color(), c.expected);
    }
    EXPECT_TRUE(bar.limit_marker().visible);
    // The marker stands where the last case put the limit, at 80 % of the bar's width.
    EXPECT_DOUBLE_EQ(bar.limit_marker().position.x, bar.size.x * 0.8);
}

// Cards push the precision attribute past 2000, where the limit reaches 0: a perfect hit, never a NaN.
TEST(Colored_bar, ALimitOfZeroIsAPerfectHit) {
    Colored_bar bar;
    struct Case {
        double limit, color_ratio;
        Color expected;
    };
    // Dividing 0 by 0 would give NaN, and 0 by 1e-7 would give 0, the red end of the ramp. A tiny
    // limit therefore has to count as zero too, while a ratio clearly above it still turns gold.
    const Case cases[] = {{0.0, 0.0, Colored_bar::LIME_GREEN},
                          {1e-7, 0.0, Colored_bar::LIME_GREEN},
                          {0.0, 0.4, Colored_bar::GOLD}};
    for (const Case& c : cases) {
        bar.set_limit(c.limit);
        bar.update(0.3, c.color_ratio);
        expect_color(bar.fill_color(), c.expected);
    }
}

TEST(Colored_bar, HidesByItsTimerAndComesBackOnFadein) {
    Test_app test_app;
    test_app.start();
    auto& bar = test_app.app().tree().root().emplace_child<Colored_bar>();
    EXPECT_FALSE(bar.limit_marker().visible);
    bar.autohide();
    for (int i = 0; i < App::PHYSICS_TICKS_PER_SECOND * 2; ++i)
        test_app.app().step();
    EXPECT_FALSE(bar.visible);
    bar.autohide();
    // This has to stop the timer that was just started again, or the bar would vanish during the
    // steps below.
    bar.fadein();
    EXPECT_TRUE(bar.timer().is_stopped());
    for (int i = 0; i < App::PHYSICS_TICKS_PER_SECOND; ++i)
        test_app.app().step();
    EXPECT_TRUE(bar.visible);
    EXPECT_DOUBLE_EQ(bar.modulate.a, 1);
}

}  // namespace
