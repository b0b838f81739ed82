#include "ui/success_bar.h"

#include <gtest/gtest.h>

#include "app.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/scene_tree.h"
#include "pimlet/fun_notification.h"
#include "test_app.h"
#include "ui/colored_bar.h"

namespace {

class Success_bar_test : public testing::Test {
  protected:
    void SetUp() override {
        test_app.start();
        gauge = &test_app.app().tree().root().emplace_child<Success_bar>();
    }
    size_t labels() const { return gauge->notification().children().size(); }

    Test_app test_app;
    Success_bar* gauge = nullptr;
};

TEST_F(Success_bar_test, TheShownValueEasesTowardsTheRatio) {
    gauge->update(1);
    test_app.app().step();
    EXPECT_NEAR(gauge->bar().get_value(), 0.25, 1e-9);
    test_app.app().step();
    EXPECT_NEAR(gauge->bar().get_value(), 0.25 + 0.75 * 0.25, 1e-9);
}

// Past the limit it shakes with a "100%", and again after each shake while it stays there.
TEST_F(Success_bar_test, AboveTheLimitOneHundredPercentPopsOncePerShake) {
    gauge->set_limit(0.5);
    gauge->update(1);
    size_t shakes = 0, popped = 0;
    bool was_playing = false;
    for (int frame = 0; frame < 3 * App::PHYSICS_TICKS_PER_SECOND; ++frame) {
        test_app.app().step();
        const bool playing = gauge->animation().is_playing();
        if (playing && !was_playing) ++shakes;
        was_playing = playing;
        // A label counted once is renamed, so each new one is seen once.
        for (const auto& child : gauge->notification().children()) {
            if (child->name() == "Counted") continue;
            child->set_name("Counted");
            ++popped;
            EXPECT_TRUE(playing);
        }
        EXPECT_EQ(popped, shakes);
    }
    EXPECT_GE(shakes, 5u);
    EXPECT_EQ(gauge->bar().fill_color(), Colored_bar::GOLD);
    // Each shake added its own label; the older ones rise and go.
    EXPECT_GE(labels(), 1u);
    EXPECT_LE(labels(), 4u);
    gauge->update(0);
    for (int frame = 0; frame < App::PHYSICS_TICKS_PER_SECOND; ++frame)
        test_app.app().step();
    EXPECT_FALSE(gauge->animation().is_playing());
}

TEST_F(Success_bar_test, AMirroredGaugeMovesItsLabels) {
    gauge->set_mirrored(true);
    EXPECT_DOUBLE_EQ(gauge->notification().position.x, Success_bar::MIRRORED_NOTIFICATION_X);
    // Its labels are mirrored back, so they read the right way under a mirrored seat.
    gauge->set_limit(0.1);
    gauge->update(1);
    test_app.app().step();
    ASSERT_EQ(labels(), 1u);
    EXPECT_EQ(static_cast<Fun_notification&>(*gauge->notification().child(0)).scale.x, -1);
    gauge->set_mirrored(false);
    EXPECT_DOUBLE_EQ(gauge->notification().position.x, Success_bar::NOTIFICATION_X);
}

}  // namespace
