/*
 * Checks the countdown shown before play: its texts, their pace, its sounds and its single over
 * signal. The tests either step the app and let the animation drive the count, or call decrement
 * and display directly. SetUp connects to the signal before any test starts the counter, so overs
 * misses no emission.
 */
#include "ui/start_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/label.h"
#include "test_app.h"
#include "ui/sound_player.h"

namespace {

class Start_counter_test : public testing::Test {
  protected:
    void SetUp() override {
        test_app.start();
        counter = &test_app.app().tree().root().emplace_child<Start_counter>();
        counter->over.connect(*counter, [this] { ++overs; });
    }
    // What both labels showed, each time it changed, with the frame it changed at.
    struct Shown {
        std::string text;
        int frame;
    };
    // Keeps one entry for each change of text, not for each frame, and checks on every frame that
    // the two labels agree.
    std::vector<Shown> run(int frames) {
        std::vector<Shown> shown;
        for (int frame = 0; frame < frames; ++frame) {
            test_app.app().step();
            EXPECT_EQ(counter->label().text, counter->bright().text);
            if (shown.empty() || shown.back().text != counter->text())
                shown.push_back({counter->text(), frame});
        }
        return shown;
    }

    Test_app test_app;
    Start_counter* counter = nullptr;
    int overs = 0;
};

TEST_F(Start_counter_test, CountsDownABeatApartThenSaysGo) {
    EXPECT_FALSE(counter->visible);
    counter->start();
    EXPECT_TRUE(counter->visible);
    EXPECT_EQ(counter->sound().stream(), counter->ding);
    const int beat = App::PHYSICS_TICKS_PER_SECOND;
    // Five beats are run for four texts, which leaves time for an unwanted fifth text or a second
    // signal to appear.
    const std::vector<Shown> shown = run(5 * beat);
    // This has to stop the test on failure, since the loop below would read past the four expected
    // texts if more were shown.
    ASSERT_EQ(shown.size(), 4u);
    const char* expected[] = {"3", "2", "1", "GO!"};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i]);
        if (i > 0) {
            // Only the gaps between texts are compared, to within a frame, so the frame at which
            // the first one appears doesn't matter.
            EXPECT_NEAR(shown[i].frame - shown[i - 1].frame, beat, 1);
        }
    }
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(counter->nb, 0);
    EXPECT_EQ(counter->sound().stream(), counter->final_ding);
    EXPECT_EQ(counter->animation().assigned_animation(), "End");
}

// Once GO has been said, a late beat only stops the count.
TEST_F(Start_counter_test, AFourthDecrementOnlyStopsTheAnimation) {
    counter->start();
    // No frame is stepped here, so only these calls move the count: from 3 to 2, to 1, then to GO.
    for (int i = 0; i < 3; ++i)
        counter->decrement();
    ASSERT_EQ(overs, 1);
    ASSERT_TRUE(counter->animation().is_playing());
    counter->decrement();
    EXPECT_FALSE(counter->animation().is_playing());
    EXPECT_EQ(counter->text(), "GO!");
    EXPECT_EQ(counter->sound().stream(), counter->final_ding);
    EXPECT_EQ(overs, 1);
}

TEST_F(Start_counter_test, DisplaysATranslatedBanner) {
    EXPECT_EQ(counter->get_node("Label/Label2"), &counter->label());
    EXPECT_EQ(counter->get_node("Bright/Bright2"), &counter->bright());
    // The banner uses the same labels and the same End animation as the end of a count, but must
    // not emit the signal.
    counter->display("FINISH");
    EXPECT_TRUE(counter->visible);
    EXPECT_EQ(counter->label().text, "FINISH!");
    EXPECT_EQ(counter->bright().text, "FINISH!");
    EXPECT_TRUE(counter->animation().is_playing());
    EXPECT_EQ(counter->animation().assigned_animation(), "End");
    EXPECT_EQ(overs, 0);
}

}  // namespace
