/*
 * Checks the trail that Utils::teleport leaves when a node jumps. The trail is a child of the
 * jumping node, yet must stay at the old place, so the tests call teleport first and move the node
 * afterwards. The second test lets the trail's timer run out, to follow the fade and the removal.
 */
#include "ui/teleport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "test_app.h"
#include "utils/utils.h"

namespace {

class Teleport_test : public testing::Test {
  protected:
    void SetUp() override { test_app.start(); }
    Node2D& add_node(Vector2 at) {
        auto& node = test_app.app().tree().root().emplace_child<Node2D>("Jumper");
        node.position = at;
        return node;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            test_app.app().step();
    }

    Test_app test_app;
};

void expect_near(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

// Once the node has jumped, the trail stands at the old place and its streak ends on the new one, however
// the node is turned or mirrored.
TEST_F(Teleport_test, TheTrailStaysBehindAndReachesTheNewPlace) {
    struct Case {
        double rotation;
        Vector2 scale;
    };
    // A plain node, one turned by 60 degrees, and one both turned and mirrored: a child inherits
    // all of this from its parent, and the trail has to undo it.
    for (const Case& c : {Case{0, {1, 1}}, Case{std::numbers::pi / 3, {1, 1}}, Case{2.0, {-1, 1}}}) {
        SCOPED_TRACE(c.rotation);
        Node2D& node = add_node({100, 50});
        node.rotation = c.rotation;
        node.scale = c.scale;
        const Vector2 from = node.global_position(), to{500, 350};
        Teleport& trail = Utils::teleport(node, to);
        EXPECT_EQ(trail.parent(), &node);
        EXPECT_FALSE(trail.timer().is_stopped());
        // The jump is 400 across and 300 down, so 500 long, and the streak is stretched to that
        // length along x only.
        EXPECT_DOUBLE_EQ(trail.path().scale.x, 500.0 / Teleport::PATH_LENGTH);
        EXPECT_DOUBLE_EQ(trail.path().scale.y, 1);
        // The move comes after the call, as the trail takes its starting place from where the node
        // stands at that time.
        node.position += to - from;
        expect_near(trail.global_position(), from);
        expect_near(trail.path().to_global({Teleport::PATH_LENGTH, 0}), to);
        trail.queue_free();
        node.queue_free();
        frames(1);
    }
}

TEST_F(Teleport_test, FadesByTheSquareOfTheTimeLeftThenGoes) {
    Node2D& node = add_node({0, 0});
    Teleport& trail = Utils::teleport(node, {300, 0});
    const int ticks = static_cast<int>(Teleport::DURATION * App::PHYSICS_TICKS_PER_SECOND);
    frames(ticks / 2);
    // The fade reads the timer before the frame counts it down.
    const double r = Utils::timer_ratio(trail.timer());
    // The share of the timer that one frame uses up. The alpha may date from just before the last
    // countdown, so it lies between the square of r and the square of r plus this share; with r at
    // 0.5 the lower bound is 0.25.
    const double frame = 1.0 / (Teleport::DURATION * App::PHYSICS_TICKS_PER_SECOND);
    for (const Sprite2D* sprite : {&trail.boom(), &trail.path()}) {
        EXPECT_GE(sprite->modulate.a, r * r - 1e-9);
        EXPECT_LE(sprite->modulate.a, (r + frame) * (r + frame) + 1e-9);
    }
    // Half the duration has already passed, so a further full one goes well beyond the end. The
    // trail must then have removed itself from the node.
    frames(ticks);
    EXPECT_EQ(node.child_count(), 0u);
}

}  // namespace
