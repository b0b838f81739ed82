/*
 * Feeds fun changes to the first pimlet of a started yard and reads the labels back from its
 * canvas layer. A helper collects the labels by type, and the tests compare their text, colour and
 * position, follow one label through its rise and removal, and fill one by hand for the full
 * gauge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/timer.h"
#include "pimlet/fun_notification.h"
#include "yard/yard_fixture.h"

namespace {

class Fun_notification_test : public Yard_fixture {
  protected:
    void SetUp() override { start(); }
    std::vector<Fun_notification*> shown() const {
        std::vector<Fun_notification*> out;
        for (const auto& child : yard[0].canvas_layer->children()) {
            if (auto* label = dynamic_cast<Fun_notification*>(child.get())) out.push_back(label);
        }
        return out;
    }
};

TEST_F(Fun_notification_test, GainsAndLossesShowInTheirColours) {
    struct Case {
        double fun;
        std::string text;
        Color color;
    };
    // Fun is shown as a signed whole number, so 12.6 reads +13, and a half goes away from zero:
    // -29.5 reads -30.
    const std::vector<Case> cases = {{200, "+200", Fun_notification::LIME_GREEN},
                                     {12.6, "+13", Fun_notification::LIME_GREEN},
                                     {-100, "-100", Fun_notification::ORANGE_RED},
                                     {-29.5, "-30", Fun_notification::ORANGE_RED}};
    // No tick passes between the updates, so the labels still stand at INIT_POS and none has gone
    // when they are counted.
    for (const Case& c : cases)
        yard[0].update_fun(c.fun);
    const std::vector<Fun_notification*> labels = shown();
    ASSERT_EQ(labels.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(labels[i]->text, cases[i].text);
        EXPECT_EQ(labels[i]->color, cases[i].color);
        EXPECT_EQ(labels[i]->position, Fun_notification::INIT_POS);
    }
}

TEST_F(Fun_notification_test, ALabelRisesThenGoes) {
    yard[0].update_fun(15);
    Fun_notification& label = *shown().at(0);
    // Half of DURATION in ticks, when the label should be midway between INIT_POS and FINAL_POS.
    const int ticks = static_cast<int>(Fun_notification::DURATION * App::PHYSICS_TICKS_PER_SECOND / 2);
    step(ticks);
    EXPECT_EQ(label.position.x, Fun_notification::INIT_POS.x);
    EXPECT_NEAR(label.position.y, (Fun_notification::INIT_POS.y + Fun_notification::FINAL_POS.y) / 2, 2);
    // Another full DURATION and the fade, with three ticks to spare for rounding.
    step(2 * ticks + static_cast<int>(Fun_notification::FADE_OUT * App::PHYSICS_TICKS_PER_SECOND) + 3);
    EXPECT_TRUE(shown().empty());
}

TEST_F(Fun_notification_test, AFullGaugeShowsInGold) {
    Fun_notification& label = yard[0].canvas_layer->emplace_child<Fun_notification>();
    label.init_100pct();
    EXPECT_EQ(label.text, "100%");
    EXPECT_EQ(label.color, Fun_notification::GOLD);
    EXPECT_FALSE(label.timer().is_stopped());
}

}  // namespace
