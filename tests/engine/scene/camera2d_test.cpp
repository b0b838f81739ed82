/*
 * Checks which world point a 2D camera puts at the middle of the screen, how world points map to
 * pixels, and how the camera handles a vanished viewport and properties set by name. No scene tree
 * is needed: the cameras stand alone or under a bare Node2D, and results are read right after the
 * fields are set. The screen size is passed in with each query, and half the visible extent is
 * that size divided by twice the zoom.
 */
#include "engine/scene/camera2d.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <vector>

#include "engine/scene/sub_viewport.h"

namespace {

void expect_near(Vector2 got, Vector2 expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-9);
    EXPECT_NEAR(got.y, expected.y, 1e-9);
}

TEST(Camera2D, ScreenCenterFollowsLimitsThenOffset) {
    struct Case {
        const char* name;
        Vector2 position, zoom, offset;
        int left, top, right, bottom;
        Vector2 center;
    };
    // An open side takes this value, negated for left and top.
    constexpr int none = Camera2D::NO_LIMIT;
    // At zoom 1 half the screen is 960 x 540, so a left limit of 0 pushes x from 100 to 960 and a
    // bottom limit of 1080 pushes y from 1000 to 540. Zoom 0.5 doubles these halves, zoom 2 halves
    // them. If the limits are narrower than the view, the left one wins. The offset is added after
    // the limits: 960 - 70 = 890.
    const std::vector<Case> cases = {
        {"free", {100, 50}, {1, 1}, {}, -none, -none, none, none, {100, 50}},
        {"offset", {100, 50}, {1, 1}, {10, -20}, -none, -none, none, none, {110, 30}},
        {"pushed right of the left limit", {100, 50}, {1, 1}, {}, 0, -none, none, none, {960, 50}},
        {"pushed up from the bottom limit", {0, 1000}, {1, 1}, {}, -none, -none, none, 1080, {0, 540}},
        {"zoomed out sees more, pushed further", {100, 50}, {0.5, 0.5}, {}, 0, 0, none, none, {1920, 1080}},
        {"zoomed in sees less", {100, 50}, {2, 2}, {}, 0, 0, none, none, {480, 270}},
        {"wider than the limits: aligned left", {500, 50}, {1, 1}, {}, 0, -none, 1000, none, {960, 50}},
        {"offset applies past the limits", {100, 50}, {1, 1}, {-70, 0}, 0, -none, none, none, {890, 50}},
        {"a zero zoom counts as one", {100, 50}, {0, 0}, {}, 0, -none, none, none, {960, 50}},
        {"a NaN zoom counts as one",
         {100, 50},
         {std::numeric_limits<double>::quiet_NaN(), 1},
         {},
         0,
         -none,
         none,
         none,
         {960, 50}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Camera2D camera;
        camera.position = test.position;
        camera.zoom = test.zoom;
        camera.offset = test.offset;
        camera.limit_left = test.left;
        camera.limit_top = test.top;
        camera.limit_right = test.right;
        camera.limit_bottom = test.bottom;
        expect_near(camera.screen_center({1920, 1080}), test.center);
    }
}

TEST(Camera2D, ViewTransformPutsTheCenterMiddleAndTurnsOnlyWhenAsked) {
    Node2D holder;
    holder.position = {1000, 1000};
    holder.rotation = std::numbers::pi / 2;
    auto& camera = holder.emplace_child<Camera2D>();
    camera.zoom = {2, 2};
    // The camera sits at its holder's origin, so (1000, 1000) lands on the middle, (480, 540).
    // Zoom 2 turns 10 world units into 20 pixels.
    const Transform2D view = camera.view_transform({960, 1080});
    expect_near(view.xform({1000, 1000}), {480, 540});
    expect_near(view.xform({1010, 1000}), {500, 540});  // turning ignored

    // The view now turns against the camera's quarter turn, so a point 10 units along world x
    // appears 20 pixels above the middle: 540 - 20 = 520.
    camera.ignore_rotation = false;
    const Transform2D turned = camera.view_transform({960, 1080});
    expect_near(turned.xform({1000, 1000}), {480, 540});
    expect_near(turned.xform({1010, 1000}), {480, 520});
    expect_near(turned.xform({1000, 1010}), {500, 540});  // along the camera's own x: to the right
}

TEST(Camera2D, ForgetsACustomViewportThatIsGone) {
    Camera2D camera;
    {
        // Destroyed at the end of the block while the camera lives on, which must then return null
        // and not a dangling pointer.
        SubViewport viewport;
        camera.set_custom_viewport(&viewport);
        EXPECT_EQ(camera.custom_viewport(), &viewport);
    }
    EXPECT_EQ(camera.custom_viewport(), nullptr);
    SubViewport alone;
    // Sharing with itself is ignored, leaving no source.
    alone.share_world_of(&alone);
    EXPECT_EQ(alone.world_source(), nullptr);
}

TEST(Camera2D, PropertiesByName) {
    Camera2D camera;
    EXPECT_TRUE(camera.set_property("zoom", Vector2{0.4, 0.4}));
    EXPECT_TRUE(camera.set_property("limit_left", 370));
    // A fractional value is refused for an integer property, and the 370 set before stays.
    EXPECT_FALSE(camera.set_property("limit_left", 3.5));
    EXPECT_TRUE(camera.set_property("offset", Vector2{5, 6}));
    EXPECT_EQ(camera.get_property("zoom"), Variant(Vector2{0.4, 0.4}));
    EXPECT_EQ(camera.limit_left, 370);
    EXPECT_EQ(camera.get_property("offset"), Variant(Vector2{5, 6}));
    EXPECT_TRUE(camera.set_property("self_modulate", Color{1, 0, 0, 1}));  // through its bases
    EXPECT_TRUE(camera.call_method("hide", {}));
    EXPECT_FALSE(camera.visible);
}

}  // namespace
