/*
 * Moves the region that sprites show of their sheet and checks the list helpers built on that. A
 * new x can keep a sprite's column within a repeating block, while a new y is taken as given and
 * needs a sprite with its region switched on. The remaining tests show, hide, play and pause whole
 * lists.
 */
#include "utils/spritesheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "test_app.h"

namespace {

// Switches the region on as well as setting it; a rectangle alone does not make a region sprite.
void cut(Sprite2D& sprite, double left, double top = 0) {
    sprite.region_enabled = true;
    sprite.region_rect = {{left, top}, {16, 16}};
}

TEST(Spritesheet, SetXKeepsTheColumnInsideABlock) {
    struct Case {
        double left;
        double x;
        int mod;
        double expected;
    };
    // The result is x plus the remainder of the rounded left edge by mod: 37 leaves 5 in blocks of
    // 32, so x = 100 gives 105. A mod of 0 means no block and must not reach the division.
    const std::vector<Case> cases = {
        {37, 100, 0, 100},   // no mod: x as given
        {37, 100, 32, 105},  // column 5 of its block, block at 100
        {36.6, 0, 32, 5},    // the edge is rounded first
        {64, 128, 32, 128},  // first column of a block
        {95, 0, 32, 31},     // last column
        {5, 64, 400, 69},    // a block wider than the edge
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.left << " " << test.x << " " << test.mod);
        Sprite2D sprite;
        cut(sprite, test.left, 7);
        Spritesheet::set_x(sprite, test.x, test.mod);
        EXPECT_EQ(sprite.region_rect.position.x, test.expected);
        EXPECT_EQ(sprite.region_rect.position.y, 7);
        EXPECT_EQ(sprite.region_rect.size, (Vector2{16, 16}));
    }
}

TEST(Spritesheet, ListsKeepEachSpritesOwnColumn) {
    Sprite2D a, b;
    cut(a, 3);
    cut(b, 40);
    // The null entry is skipped. The columns are 3 and 40 - 32 = 8, which gives 67 and 72.
    Spritesheet::set_x_for_all(std::vector<Sprite2D*>{&a, nullptr, &b}, 64, 32);
    EXPECT_EQ(a.region_rect.position.x, 67);
    EXPECT_EQ(b.region_rect.position.x, 72);

    Node2D plain;
    Spritesheet::hide_all(std::vector<Node2D*>{&a, &plain});
    EXPECT_FALSE(a.visible);
    EXPECT_FALSE(plain.visible);
    Spritesheet::show_all(std::vector<Sprite2D*>{&a});
    EXPECT_TRUE(a.visible);
    EXPECT_FALSE(plain.visible);
}

TEST(Spritesheet, SetYChecksForARegionSprite) {
    Test_app test;
    test.start();
    Sprite2D region;
    cut(region, 0, 5);
    Sprite2D whole;
    // Has a rectangle, but its region is not switched on, so set_y must leave it at 5.
    whole.region_rect = {{0, 5}, {16, 16}};
    Node2D other("Other");
    Spritesheet::set_y_for_all(std::vector<Node*>{&region, &whole, &other}, 48);
    EXPECT_EQ(region.region_rect.position.y, 48);
    EXPECT_EQ(whole.region_rect.position.y, 5);
    const std::string output = test.output();
    EXPECT_NE(output.find("Not a region sprite: Other"), std::string::npos) << output;
    // Two of the three nodes are refused, one failed check each, and neither keeps the first from
    // being moved.
    size_t failures = 0;
    for (size_t at = output.find("ASSERTION FAILED"); at != std::string::npos;
         at = output.find("ASSERTION FAILED", at + 1))
        ++failures;
    EXPECT_EQ(failures, 2u);
}

TEST(Spritesheet, PlayAndPauseAll) {
    auto frames = std::make_shared<Sprite_frames>();
    frames->add_animation("idle");
    frames->add_frame("idle", {});
    frames->add_animation("run");
    frames->add_frame("run", {});
    AnimatedSprite2D a, b;
    a.sprite_frames = b.sprite_frames = frames;
    const std::vector<AnimatedSprite2D*> both{&a, &b};
    // Both sprites share one set of frames, but each plays and pauses on its own.
    Spritesheet::play_all(both, "run");
    EXPECT_TRUE(a.is_playing() && b.is_playing());
    EXPECT_EQ(b.animation(), "run");
    Spritesheet::pause_all(both);
    EXPECT_FALSE(a.is_playing() || b.is_playing());
    Spritesheet::play_all(both);  // resumes the current one
    EXPECT_TRUE(a.is_playing());
    EXPECT_EQ(a.animation(), "run");
}

}  // namespace
