/*
 * Drives an animated sprite through a scene tree with exact time steps and checks its frame,
 * progress and signals. The fixture gives the sprite a looping "walk" and a non-looping "fall",
 * and its signal handlers count endings and record each new frame. Tests call play, then advance
 * time with process_step, and some change the speed, pause, or switch animation from inside a
 * handler.
 */
#include "engine/scene/animated_sprite2d.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/scene_tree.h"

namespace {

struct Animated_fixture : testing::Test {
    SceneTree tree;
    // The sprite is created inside the tree, so the tree must be declared first; this is a
    // reference to a node the tree holds.
    AnimatedSprite2D& sprite = tree.root().emplace_child<AnimatedSprite2D>("Sprite");
    int finished = 0;
    int looped = 0;
    std::vector<int> frames_seen;

    void SetUp() override {
        auto frames = std::make_shared<Sprite_frames>();
        frames->texture = "sheet.png";
        // A frame period of 0.25 s; walk's second frame lasts two periods.
        frames->add_animation("walk", 4, true);
        frames->add_frame("walk", {{0, 0}, {16, 16}});
        frames->add_frame("walk", {{16, 0}, {16, 16}}, 2);
        frames->add_frame("walk", {{32, 0}, {16, 16}});
        frames->add_animation("fall", 4, false);
        frames->add_frame("fall", {{0, 16}, {16, 16}});
        frames->add_frame("fall", {{16, 16}, {16, 16}});
        sprite.sprite_frames = frames;
        sprite.animation_finished.connect(tree, [this] { ++finished; });
        sprite.animation_looped.connect(tree, [this] { ++looped; });
        sprite.frame_changed.connect(tree, [this] { frames_seen.push_back(sprite.frame()); });
    }
};

TEST_F(Animated_fixture, FramesAdvanceWithTheirDurations) {
    struct Step {
        double delta;
        int frame;
        double progress;
    };
    // Progress is a fraction of the current frame's own duration. Frame 1 lasts 0.5 s, so 0.25 s
    // into it gives 0.5. The next 0.375 s spends 0.25 on the rest of frame 1 and 0.125 in frame 2,
    // which lasts 0.25 s, giving 0.5 again.
    const std::vector<Step> steps = {
        {0.125, 0, 0.5}, {0.125, 1, 0}, {0.25, 1, 0.5}, {0.375, 2, 0.5}, {0.125, 0, 0}, {0.0, 0, 0},
    };
    ASSERT_TRUE(sprite.play("walk"));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        tree.process_step(steps[i].delta);
        EXPECT_EQ(sprite.frame(), steps[i].frame);
        EXPECT_DOUBLE_EQ(sprite.frame_progress(), steps[i].progress);
    }
    // Starting on frame 0 is not reported as a change; the 0 here comes from the wrap.
    EXPECT_EQ(frames_seen, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(looped, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(sprite.current_region(), (Rect2{{0, 0}, {16, 16}}));
}

TEST_F(Animated_fixture, ANonLoopingAnimationFinishesOnItsLastFrame) {
    ASSERT_TRUE(sprite.play("fall"));
    tree.process_step(0.25);
    EXPECT_EQ(sprite.frame(), 1);
    EXPECT_EQ(finished, 0);
    tree.process_step(0.25);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(sprite.is_playing());
    EXPECT_EQ(sprite.frame(), 1);
    // Time after the end has no effect: the signal is not repeated and the last frame stays shown.
    tree.process_step(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(sprite.current_region(), (Rect2{{16, 16}, {16, 16}}));

    ASSERT_TRUE(sprite.play("fall"));  // finished: starts over
    EXPECT_EQ(sprite.frame(), 0);
    tree.process_step(5);  // a long step still finishes once
    EXPECT_EQ(finished, 2);
}

TEST_F(Animated_fixture, PauseStopSpeedAndALongLoopStep) {
    sprite.play("walk", 2);  // twice the speed: a period of 0.125 s
    tree.process_step(0.125);
    EXPECT_EQ(sprite.frame(), 1);
    sprite.pause();
    tree.process_step(1);
    EXPECT_EQ(sprite.frame(), 1);
    sprite.play();             // the play speed is back to 1
    sprite.speed_scale = 0.5;  // a period of 0.5 s
    // Playback resumes at the start of frame 1, which lasts two periods, here 1 s, so this step
    // lands exactly on frame 2.
    tree.process_step(1);
    EXPECT_EQ(sprite.frame(), 2);
    // Ten whole loops (2 s each) and the rest of frame 2: the whole loops are skipped.
    looped = 0;
    tree.process_step(20.5);
    EXPECT_EQ(sprite.frame(), 0);
    // The skipped loops emit nothing of their own, so a handler hears of one wrap however long the
    // step was.
    EXPECT_EQ(looped, 1);
    sprite.stop();
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_FALSE(sprite.is_playing());
    // A refused play leaves the assigned animation as it was.
    EXPECT_FALSE(sprite.play("run"));
    EXPECT_EQ(sprite.animation(), "walk");
}

TEST_F(Animated_fixture, AHandlerSwitchingAnimationWins) {
    sprite.frame_changed.connect(tree, [this] {
        if (sprite.animation() == "walk" && sprite.frame() == 1) sprite.play("fall");
    });
    sprite.play("walk");
    // Frame 1 is reached after 0.25 s and the handler plays "fall". The remaining 0.5 s is
    // dropped; spent on "fall", it would have run that animation to its end.
    tree.process_step(0.75);  // would reach walk's frame 2 without the switch
    EXPECT_EQ(sprite.animation(), "fall");
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_EQ(sprite.frame_progress(), 0);
}

TEST_F(Animated_fixture, AutoplayStartsWhenReady) {
    auto& other = tree.root().emplace_child<AnimatedSprite2D>();
    EXPECT_FALSE(other.is_playing());
    // The frames and the autoplay name are set before the node is added, because joining the
    // running tree is what starts playback.
    auto fresh = std::make_unique<AnimatedSprite2D>();
    fresh->sprite_frames = sprite.sprite_frames;
    fresh->autoplay = "walk";
    AnimatedSprite2D& added = static_cast<AnimatedSprite2D&>(tree.root().add_child(std::move(fresh)));
    EXPECT_TRUE(added.is_playing());
    EXPECT_EQ(added.animation(), "walk");
}

}  // namespace
