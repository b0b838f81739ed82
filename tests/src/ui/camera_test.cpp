/*
 * Checks how the camera trails a pimlet, looks ahead, shakes and limits its view, by stepping a
 * headless App frame by frame. The fixture puts an instance of the camera scene into the App's
 * tree and gives it a bare pimlet to follow. The tests set that pimlet's velocity and speed mode
 * by hand, run some frames, and compare the camera's position, offset and rotation with values
 * worked out from the same numbers.
 */
#include "ui/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "test_app.h"
#include "utils/debug.h"
#include "utils/load.h"

namespace {

class Camera_test : public testing::Test {
  protected:
    void SetUp() override {
        // start() creates the App, and app() dereferences a null pointer until it has run, so this
        // comes before the rest.
        test_app.start();
        Result<Loaded_scene> scene = load().scene("ui/camera");
        ASSERT_TRUE(scene.ok());
        std::unique_ptr<Node> instance = scene.value().instantiate();
        // The raw pointer is taken before the move below hands ownership to the tree. The cast
        // gives null if the scene's root is another type, and the assertion then ends the set-up
        // before init() is called.
        camera = dynamic_cast<Camera*>(instance.get());
        ASSERT_NE(camera, nullptr);
        test_app.app().tree().root().add_child(std::move(instance));
        followed = std::make_unique<Pimlet>("Followed");
        camera->init(followed.get());
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            test_app.app().step();
    }

    // Members are destroyed in reverse order, so the App still exists when the followed pimlet is
    // freed.
    Test_app test_app;
    std::unique_ptr<Pimlet> followed;  // outside the tree: its velocity stays as set
    Camera* camera = nullptr;
};

TEST_F(Camera_test, SceneHoldsTheEngineCameraAndTheShakeTimer) {
    EXPECT_EQ(camera->get_node("Camera"), &camera->camera());
    EXPECT_EQ(camera->get_node("Timer"), &camera->timer());
    EXPECT_EQ(camera->previous_pos, Camera::FREE_CAMERA_START);
    camera->set_zoom(0.7);
    EXPECT_DOUBLE_EQ(camera->zoom(), 0.7);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(camera->camera().zoom, (Vector2{0.7, 0.7}));
}

TEST_F(Camera_test, LooksAheadByTheSpeedMode) {
    using Speed = Pimlet_status::Speed;
    struct Case {
        Vector2 velocity;
        Speed speed;
        Vector2 wanted;
    };
    // Only direction and speed mode count, not how fast the pimlet moves: {-3, 4} has the
    // direction (-0.6, 0.8), so x is -0.6 x 525 = -315 and y is 0.8 x 300 - 100 = 140.
    const Case cases[] = {
        {{0, 0}, Speed::RUNNING, {0, 0}},           // standing: no upward shift either
        {{530, 0}, Speed::WALKING, {262.5, -100}},  // exhausted: half as far
        {{800, 0}, Speed::RUNNING, {525, -100}},
        {{0, 1230}, Speed::SPRINTING, {0, 350}},  // 1.5 x 300 - 100
        {{-3, 4}, Speed::RUNNING, {-315, 140}},
    };
    for (const Case& c : cases) {
        followed->velocity = c.velocity;
        followed->status->speed = c.speed;
        const Vector2 wanted = camera->wanted_offset();
        EXPECT_NEAR(wanted.x, c.wanted.x, 1e-9);
        EXPECT_NEAR(wanted.y, c.wanted.y, 1e-9);
    }
    // Each frame closes 5 % of the gap.
    followed->velocity = {800, 0};
    followed->status->speed = Speed::RUNNING;
    frames(1);
    EXPECT_NEAR(camera->position.x, 525 * 0.05, 1e-9);
    // After 301 frames the gap left is 525 x 0.95^301, about 0.0001, which is within the
    // tolerance.
    frames(300);
    EXPECT_NEAR(camera->position.x, 525, 1e-3);
    EXPECT_NEAR(camera->position.y, -100, 1e-3);
    // Stopping settles back on the pimlet.
    followed->velocity = {};
    frames(300);
    EXPECT_NEAR(camera->position.length(), 0, 1e-3);
}

TEST_F(Camera_test, SplitScreenLooksLessFarAndMovesTheLimits) {
    camera->set_viewport();
    EXPECT_EQ(camera->x_shift, 300);
    EXPECT_EQ(camera->y_shift, 340);
    EXPECT_EQ(camera->y_fix, 114);
    // Both limits of an axis move by the same amount, so the allowed area slides without changing
    // its size.
    EXPECT_EQ(camera->camera().limit_left, Camera::LIMIT_LEFT + 370);
    EXPECT_EQ(camera->camera().limit_right, Camera::LIMIT_RIGHT + 370);
    EXPECT_EQ(camera->camera().limit_top, Camera::LIMIT_TOP - 27);
    EXPECT_EQ(camera->camera().limit_bottom, Camera::LIMIT_BOTTOM - 27);
}

TEST_F(Camera_test, ShakeDecaysAndResets) {
    // The camera reads the timer before it counts the frame down: one frame of slack.
    const double frame = 1.0 / App::PHYSICS_TICKS_PER_SECOND;
    camera->shake(0.2, 0.5);
    frames(1);
    // Starts near 140 px and 4 degrees, both scaled by the time left.
    double r = camera->shake_ratio();
    EXPECT_GT(r, 0.9);
    // Being one frame late shifts the ratio by frame / 0.5, hence a tolerance of that fraction of
    // 140 px.
    EXPECT_NEAR(camera->camera().offset.length(), r * 140, 140 * frame / 0.5 + 1e-9);
    EXPECT_LE(std::abs(camera->rotation), 4 * std::numbers::pi / 180);
    frames(15);
    r = camera->shake_ratio();
    EXPECT_LT(r, 0.55);
    EXPECT_NEAR(camera->camera().offset.length(), r * 140, 140 * frame / 0.5 + 1e-9);
    EXPECT_LE(std::abs(camera->rotation), (r + frame / 0.5) * 4 * std::numbers::pi / 180);

    // A second shake replaces the strength and starts over.
    camera->shake(0.1, 0.3);
    frames(1);
    EXPECT_GT(camera->shake_ratio(), 0.9);
    // Half the strength gives half the reach, 70 px; if shakes added up, this would be far larger.
    EXPECT_NEAR(camera->camera().offset.length(), camera->shake_ratio() * 70, 70 * frame / 0.3 + 1e-9);
    frames(20);
    EXPECT_TRUE(camera->timer().is_stopped());
    EXPECT_EQ(camera->camera().offset, (Vector2{}));
    EXPECT_EQ(camera->rotation, 0);
}

TEST_F(Camera_test, FreeCameraIgnoresShakesWhileFollowing) {
    // The switch is turned on after init(), so it has to take effect on a camera already set up. A
    // failed EXPECT does not end the test, so the last line still turns it off again.
    debug().FREE_CAMERA = true;
    camera->shake(0.2, 0.5);
    EXPECT_TRUE(camera->timer().is_stopped());
    frames(1);
    EXPECT_EQ(camera->global_position(), Camera::FREE_CAMERA_START);
    debug().FREE_CAMERA = false;
}

}  // namespace
