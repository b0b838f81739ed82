/*
 * Runs fades on a live scene tree, one app step for each frame, and watches the item's modulate
 * and visible. A Fader is a child node of the item it fades and leaves the tree when done, so
 * counting such children tells whether a fade is still running. Fading in and out changes opacity
 * and visibility, the black fades change the tint, and the overlap table fixes what remains of a
 * fade that a later one interrupts. Tests in which the item itself is freed watch its life()
 * through a weak pointer, because item_ then dangles.
 */
#include "utils/fader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "test_app.h"
#include "utils/config.h"

namespace {

class Fader_test : public ::testing::Test {
  protected:
    void SetUp() override {
        app_ = &test_.start();
        item_ = &app_->tree().root().emplace_child<Node2D>("item");
    }

    // Looks at direct children and dereferences item_, so it must not be called once the item is
    // freed.
    size_t fader_count() const {
        size_t count = 0;
        for (const auto& child : item_->children())
            count += dynamic_cast<Fader*>(child.get()) != nullptr;
        return count;
    }

    // Steps until no fader is left on the item; the number of frames that took.
    int run_to_end(int limit = 100) {
        // The limit turns a fade that never ends into a failed expectation instead of an endless
        // loop.
        int frames = 0;
        while (fader_count() > 0 && frames < limit) {
            app_->step();
            ++frames;
        }
        return frames;
    }

    // Owns the app, and with it the tree that holds the item; the two pointers below only refer
    // into it.
    Test_app test_;
    App* app_ = nullptr;
    Node2D* item_ = nullptr;
};

// 0.2 s at 60 frames a second: 12 frames, one more when the sum of ticks lands a hair above zero.
constexpr int FADE_FRAMES_MIN = 12;
constexpr int FADE_FRAMES_MAX = 13;

TEST_F(Fader_test, FadeoutStepsTheOpacityDownThenHidesTheItem) {
    item_->modulate = {0.2, 0.4, 0.6, 1};
    Fader& fader = Fader::fadeout(*item_);
    EXPECT_EQ(fader.parent(), item_);
    EXPECT_TRUE(item_->visible);
    double last = 1;
    int frames = 0;
    while (fader_count() > 0 && frames < 100) {
        app_->step();
        ++frames;
        // In its last frame the fade hides the item and puts the opacity back to 1, which would
        // break the falling sequence checked below.
        if (fader_count() == 0) break;
        EXPECT_LE(item_->modulate.a, last) << frames;
        EXPECT_TRUE(item_->visible) << frames;
        last = item_->modulate.a;
    }
    EXPECT_LT(last, 0.2);
    EXPECT_GE(frames, FADE_FRAMES_MIN);
    EXPECT_LE(frames, FADE_FRAMES_MAX);
    EXPECT_FALSE(item_->visible);
    EXPECT_EQ(item_->modulate, (Color{0.2, 0.4, 0.6, 1}));  // the tint is left alone

    Fader::fadein(*item_);
    EXPECT_TRUE(item_->visible);
    // The opacity drops to 0 within the call, so the item does not flash up in full before the
    // first frame.
    EXPECT_EQ(item_->modulate.a, 0);
    app_->step();
    EXPECT_LT(item_->modulate.a, 0.2);
    last = item_->modulate.a;
    // Counts the step made just above.
    frames = 1;
    while (fader_count() > 0 && frames < 100) {
        app_->step();
        ++frames;
        if (fader_count() > 0) {
            EXPECT_GE(item_->modulate.a, last);
        }
        last = item_->modulate.a;
    }
    EXPECT_LE(frames, FADE_FRAMES_MAX);
    EXPECT_TRUE(item_->visible);
    EXPECT_EQ(item_->modulate.a, 1);
}

TEST_F(Fader_test, TintFadesGoThroughGreysAtFullOpacity) {
    // The tint fade has to override this: it sets the opacity to 1 along with the black.
    item_->modulate.a = 0.5;
    Fader::fade_from_black(*item_, 0.5);
    EXPECT_EQ(item_->modulate, (Color{0, 0, 0, 1}));
    for (int i = 0; i < 16; ++i)
        app_->step();
    // The frame shows the time left before that frame's tick: 15 ticks of 30 gone.
    EXPECT_NEAR(item_->modulate.r, 0.5, 1e-9);
    EXPECT_EQ(item_->modulate.r, item_->modulate.b);
    EXPECT_EQ(item_->modulate.a, 1);
    run_to_end();
    EXPECT_EQ(item_->modulate, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(item_->visible);

    Fader::fade_to_black(*item_);
    app_->step();
    // The first frame still shows the starting tint, because its tick counts from the second frame
    // on.
    EXPECT_EQ(item_->modulate, (Color{1, 1, 1, 1}));
    app_->step();
    EXPECT_LT(item_->modulate.g, 1);
    run_to_end();
    EXPECT_EQ(item_->modulate, (Color{0, 0, 0, 1}));
    EXPECT_TRUE(item_->visible);
}

TEST_F(Fader_test, StopsWhileTheGameIsPaused) {
    Fader::fadeout(*item_);
    for (int i = 0; i < 4; ++i)
        app_->step();
    const double reached = item_->modulate.a;
    config().pause_game();
    // Five times the length of the fade, so one that ran on during the pause would be long over.
    for (int i = 0; i < 60; ++i)
        app_->step();
    EXPECT_EQ(item_->modulate.a, reached);
    EXPECT_EQ(fader_count(), 1u);
    config().resume_game();
    const int frames = run_to_end();
    // Four of the 12 frames were used before the pause, which leaves 8, or 9 with the extra one.
    EXPECT_GE(frames, FADE_FRAMES_MIN - 4);
    EXPECT_LE(frames, FADE_FRAMES_MAX - 4);
    EXPECT_FALSE(item_->visible);
}

TEST_F(Fader_test, FadeoutAndRemoveFreesTheItem) {
    std::weak_ptr<const void> item_life = item_->life();
    Fader::fadeout_and_remove(*item_);
    // One frame more than the longest fade may take.
    for (int i = 0; i < FADE_FRAMES_MAX + 1; ++i)
        app_->step();
    EXPECT_TRUE(item_life.expired());
    EXPECT_EQ(app_->tree().root().get_node("item"), nullptr);
}

// The item goes in the middle of the fade, taking the fader along. The steps run past the time the
// fade would have ended, so a late access to the item would happen within the test.
TEST_F(Fader_test, TheItemMayBeFreedDuringTheFade) {
    Fader::fadeout_and_remove(*item_);
    std::weak_ptr<const void> item_life = item_->life();
    app_->step();
    item_->queue_free();
    for (int i = 0; i < 20; ++i)
        app_->step();
    EXPECT_TRUE(item_life.expired());
}

TEST_F(Fader_test, ALaterFadeReplacesARunningOne) {
    Fader::fadeout(*item_);
    for (int i = 0; i < 3; ++i)
        app_->step();
    Fader::fadein(*item_);
    // Long enough for both fades to have run out, had the first one survived.
    for (int i = 0; i < 30; ++i)
        app_->step();
    EXPECT_EQ(fader_count(), 0u);
    EXPECT_TRUE(item_->visible);  // the fade out never got to hide it
    EXPECT_EQ(item_->modulate.a, 1);
}

// An interrupted tint fade still leaves its final tint: to black, then in, ends black. Opacity and
// visibility follow the last fade, so an interrupted fade out no longer hides the item. A removal
// stays in force whatever comes after it, and the item is freed in the end.
TEST_F(Fader_test, OverlappingFadesEndAsTheLastOneSays) {
    enum Maker { FROM_BLACK, TO_BLACK, IN, OUT, OUT_AND_REMOVE };
    struct Fade {
        Maker maker;
        // Four frames of about 12 leave the fade running when the next one starts.
        int frames = 4;  // run before the next fade starts
        double duration = 0.2;
    };
    struct Row {
        const char* what;
        std::vector<Fade> fades;
        Color tint;
        bool visible;
        // When set, the item is gone at the end, and the tint and visible of the row are not
        // compared.
        bool freed;
    };
    const Color white{1, 1, 1, 1};
    const Color black{0, 0, 0, 1};
    const std::vector<Row> rows = {
        {"to black, then in", {{TO_BLACK}, {IN}}, black, true, false},
        {"from black, then out", {{FROM_BLACK}, {OUT}}, white, false, false},
        {"to black, then from black", {{TO_BLACK}, {FROM_BLACK}}, white, true, false},
        {"out, then to black", {{OUT}, {TO_BLACK}}, black, true, false},
        {"out, then in", {{OUT}, {IN}}, white, true, false},
        {"in, then out", {{IN}, {OUT}}, white, false, false},
        {"to black, then out at once", {{TO_BLACK}, {OUT, 4, 0}}, black, false, false},
        {"removal, then in", {{OUT_AND_REMOVE}, {IN}}, white, true, true},
        {"removal, then out", {{OUT_AND_REMOVE}, {OUT}}, white, false, true},
        {"removal, then from black", {{OUT_AND_REMOVE}, {FROM_BLACK}}, white, true, true},
        {"removal, then to black, then in", {{OUT_AND_REMOVE}, {TO_BLACK}, {IN}}, black, true, true},
        {"removal, then out at once", {{OUT_AND_REMOVE}, {OUT, 4, 0}}, white, false, true},
        {"two in the same frame", {{TO_BLACK, 0}, {IN, 0}, {OUT}}, black, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Node2D& item = app_->tree().root().emplace_child<Node2D>("faded");
        // fader_count() works on item_, so it has to point to the item of this row.
        item_ = &item;
        const std::weak_ptr<const void> life = item.life();
        // The calls take the item without looking at life, so a row must not let it be freed
        // before its last fade has started.
        for (const Fade& fade : row.fades) {
            switch (fade.maker) {
                case FROM_BLACK: Fader::fade_from_black(item, fade.duration); break;
                case TO_BLACK: Fader::fade_to_black(item, fade.duration); break;
                case IN: Fader::fadein(item, fade.duration); break;
                case OUT: Fader::fadeout(item, fade.duration); break;
                case OUT_AND_REMOVE: Fader::fadeout_and_remove(item, fade.duration); break;
            }
            for (int i = 0; i < fade.frames && !life.expired(); ++i)
                app_->step();
        }
        for (int i = 0; i < 30 && !life.expired(); ++i)
            app_->step();
        EXPECT_EQ(life.expired(), row.freed);
        // item dangles from here on if it was freed.
        if (life.expired()) continue;
        EXPECT_EQ(fader_count(), 0u);
        EXPECT_EQ(item.modulate, row.tint);
        EXPECT_EQ(item.visible, row.visible);
        app_->tree().root().remove_child(item);
    }
}

TEST_F(Fader_test, NoDurationFinishesAtOnce) {
    Fader& fader = Fader::fadeout(*item_, 0);
    // The fade is complete within the call, with the item hidden and its opacity back at 1, but
    // the node stays until the next step. That keeps the returned reference usable here.
    EXPECT_TRUE(fader.is_finished());
    EXPECT_FALSE(item_->visible);
    EXPECT_EQ(item_->modulate.a, 1);
    app_->step();
    EXPECT_EQ(fader_count(), 0u);
}

TEST_F(Fader_test, ControlsFadeLikeSpritesAndCanBeRemoved) {
    auto& gui = app_->tree().root().emplace_child<Gui>();
    auto& panel = gui.emplace_child<Panel>("Objective_list");
    auto& button = gui.emplace_child<Button>("Objective_button");
    Fader::fadeout(panel);
    Fader::fadeout_and_remove(button);
    app_->step();
    // The first frame still shows full opacity, so it takes a second one to see a value between 0
    // and 1.
    app_->step();
    EXPECT_GT(panel.modulate.a, 0);
    EXPECT_LT(panel.modulate.a, 1);
    for (int frame = 0; frame < 2 * FADE_FRAMES_MAX; ++frame)
        app_->step();
    EXPECT_FALSE(panel.visible);
    EXPECT_EQ(panel.modulate.a, 1);
    EXPECT_EQ(gui.get_node("Objective_button"), nullptr);
    Fader::fadein(panel);
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(panel.modulate.a, 0);
}

}  // namespace
