/*
 * Runs the butterflies, leaves and snow inside a test App and checks what they draw at set-up and
 * how their sprites move afterwards. Each effect is loaded from its scene, checked for its class,
 * initialised and handed to the tree root, which then owns it while the tests keep a reference.
 * The first test builds a separate App for each run, so desktop and phone can be compared from
 * equal shared seeds. The others share a fixture that starts one App per test and advances it tick
 * by tick. Several tests write positions, velocities or turns directly into a sprite instead of
 * waiting for chance to produce them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app.h"
#include "engine/scene/particles2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "level/butterflies.h"
#include "level/fall_leaves.h"
#include "level/snow.h"
#include "test_app.h"
#include "utils/color_ramp.h"
#include "utils/config.h"
#include "utils/load.h"

namespace {

template <class Effect>
std::unique_ptr<Effect> made(const char* scene) {
    Result<Loaded_scene> loaded = load().scene(scene);
    if (!loaded.ok()) {
        ADD_FAILURE() << scene;
        return nullptr;
    }
    std::unique_ptr<Node> node = loaded.value().instantiate();
    // The cast is tried on a borrowed pointer, so on a mismatch `node` still owns the scene and
    // frees it on return. Ownership moves only once the class is known.
    if (!dynamic_cast<Effect*>(node.get())) {
        ADD_FAILURE() << scene << " is not of its class";
        return nullptr;
    }
    return std::unique_ptr<Effect>(static_cast<Effect*>(node.release()));
}

// Made, initialised and added as the playground does it.
template <class Effect>
Effect& added(const char* scene) {
    std::unique_ptr<Effect> effect = made<Effect>(scene);
    effect->init();
    return static_cast<Effect&>(App::current().tree().root().add_child(std::move(effect)));
}

struct Set_up {
    int butterflies = 0, leaves = 0, flakes = 0;
    // The shared generator's next number after set-up. If it matches between two runs, both took
    // the same draws from the generator, not just the same counts.
    uint32_t next_shared = 0;
    bool snowing = false;
    size_t flakes_alive = 0;
};

// One machine's set-up of the three effects after the shared generator was seeded with `shared_seed`.
Set_up set_up_effects(uint64_t shared_seed, uint64_t local_seed, bool mobile) {
    App_setup setup;
    setup.seed = local_seed;
    Test_app test(setup);
    App& app = test.start();
    app.config().mobile = mobile;
    // Seeded after the App has started and just before the effects are made, so nothing drawn
    // during start-up can shift their counts.
    app.shared_random().seed(shared_seed);
    Butterflies& butterflies = added<Butterflies>("level/butterflies");
    Fall_leaves& leaves = added<Fall_leaves>("level/fall_leaves");
    Snow& snow = added<Snow>("level/snow");
    // Braced initialisers run left to right and before the tick below, so the shared draw comes
    // after all three set-ups and before anything a tick might draw. The two snow fields keep
    // their defaults until the tick has run.
    Set_up got{butterflies.nb_butterflies, leaves.nb_leaves, snow.particles().amount,
               app.shared_random().next_u32()};
    app.step();
    EXPECT_EQ(butterflies.butterflies.size(), static_cast<size_t>(butterflies.nb_butterflies));
    EXPECT_EQ(leaves.leaves.size(), static_cast<size_t>(leaves.nb_leaves));
    got.snowing = snow.particles().is_emitting();
    got.flakes_alive = snow.particles().particles().size();
    return got;
}

TEST(Ambient_effects_test, CountsComeFromTheSharedGeneratorOnDesktopAndPhoneAlike) {
    std::set<int> butterfly_counts;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        const Set_up desktop = set_up_effects(seed, 11, false);
        // The local seeds are 13 to 20 here against 11 on the desktop, so equal counts can't come
        // from equal local generators.
        const Set_up phone = set_up_effects(seed, 12 + seed, true);
        EXPECT_GE(desktop.butterflies, 15);
        EXPECT_LE(desktop.butterflies, 40);
        EXPECT_GE(desktop.leaves, 50);
        EXPECT_LE(desktop.leaves, 150);
        EXPECT_GE(desktop.flakes, 500);
        EXPECT_LE(desktop.flakes, 2500);
        EXPECT_EQ(phone.butterflies, desktop.butterflies);
        EXPECT_EQ(phone.leaves, desktop.leaves);
        EXPECT_EQ(phone.flakes, desktop.flakes);
        EXPECT_EQ(phone.next_shared, desktop.next_shared);
        // The phone draws the count but never snows.
        EXPECT_TRUE(desktop.snowing);
        // Multiplied before dividing to keep the integer arithmetic exact: with 500 flakes the
        // bound is 450, so at least 451 must be alive after a single tick.
        EXPECT_GT(desktop.flakes_alive, static_cast<size_t>(desktop.flakes) * 9 / 10);
        EXPECT_LE(desktop.flakes_alive, static_cast<size_t>(desktop.flakes));
        EXPECT_FALSE(phone.snowing);
        EXPECT_EQ(phone.flakes_alive, 0u);
        butterfly_counts.insert(desktop.butterflies);
    }
    EXPECT_GT(butterfly_counts.size(), 1u);
}

// `test` must stay declared before `app`, because members are initialised in order and `app` comes
// from `test.start()`.
struct Effects_test : testing::Test {
    Test_app test;
    App& app = test.start();

    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i)
            app.step();
    }
};

TEST_F(Effects_test, SpritesCrossingAnEdgeComeBackOnTheOppositeOne) {
    constexpr double W = Ambient_field::WIDTH, H = Ambient_field::HEIGHT;
    // Each start lies one unit outside an edge; the other coordinate stays at 300 and must survive
    // the wrap.
    const struct {
        Vector2 from, to;
    } cases[] = {
        {{-1, 300}, {W, 300}},
        {{W + 1, 300}, {0, 300}},
        {{300, -1}, {300, H}},
        {{300, H + 1}, {300, 0}},
    };
    Butterflies& butterflies = added<Butterflies>("level/butterflies");
    Fall_leaves& leaves = added<Fall_leaves>("level/fall_leaves");
    for (Node2D* sprite : std::vector<Node2D*>{butterflies.butterflies.back(), leaves.leaves.back()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(sprite->name() + " at " + std::to_string(c.from.x) + ", " +
                         std::to_string(c.from.y));
            sprite->position = c.from;
            step();
            // Wrapped at the start of the tick, then moved by at most one tick of flight.
            EXPECT_NEAR(sprite->position.x, c.to.x, 10);
            EXPECT_NEAR(sprite->position.y, c.to.y, 10);
        }
    }
}

TEST_F(Effects_test, EachSpriteTakesItsOwnLookInTheField) {
    const Butterflies& butterflies = added<Butterflies>("level/butterflies");
    const Fall_leaves& leaves = added<Fall_leaves>("level/fall_leaves");
    EXPECT_EQ(butterflies.get_node("Butterfly"), butterflies.butterflies.front());
    EXPECT_EQ(leaves.get_node("Leaf"), leaves.leaves.front());
    std::set<double> rates;
    for (const Butterfly* b : butterflies.butterflies) {
        EXPECT_EQ(b->parent(), &butterflies);
        EXPECT_GE(b->position.x, 0);
        EXPECT_LE(b->position.x, Ambient_field::WIDTH);
        EXPECT_EQ(b->position.y, std::round(b->position.y));
        EXPECT_GE(b->scale.y, 0.75);
        EXPECT_LE(b->scale.y, 1.0);
        // The sign of scale.x only mirrors the sprite, so sizes are compared without it.
        EXPECT_EQ(std::fabs(b->scale.x), b->scale.y);
        EXPECT_NE(std::find(Color_ramp::BRIGHT_COLORS.begin(), Color_ramp::BRIGHT_COLORS.end(), b->modulate),
                  Color_ramp::BRIGHT_COLORS.end());
        EXPECT_TRUE(b->is_playing());
        // Read through the sprite's own frames: if all butterflies shared one frames resource,
        // they would show a single rate and the set below would hold one entry.
        const double rate = b->sprite_frames->speed("default");
        EXPECT_GE(rate, 18);
        EXPECT_LE(rate, 25);
        rates.insert(rate);
        EXPECT_NEAR(b->direction.length(), 1, 1e-9);
    }
    EXPECT_GT(rates.size(), 1u);  // each flaps at its own rate
    for (const Leaf* leaf : leaves.leaves) {
        const double x = leaf->region_rect.position.x;
        // The region starts on a multiple of 100: 300 passes, while 350 leaves 50 and fails.
        EXPECT_EQ(std::fmod(x, 100), 0);
        EXPECT_LE(x, 400);
        EXPECT_GE(leaf->scale.x, 0.5);
        EXPECT_LE(leaf->scale.x, 1.0);
        EXPECT_GE(leaf->duration, 0);
        EXPECT_LT(leaf->duration, 3);
    }
}

TEST_F(Effects_test, ALeafNeverFallsFasterThan400) {
    Fall_leaves& leaves = added<Fall_leaves>("level/fall_leaves");
    Leaf& leaf = *leaves.leaves.front();
    // About 2828 long, far over the limit, so the next tick has to cut it to exactly MAX_SPEED.
    leaf.velocity = {2000, -2000};
    step();
    EXPECT_NEAR(leaf.velocity.length(), Leaf::MAX_SPEED, 1e-9);
    double fastest = 0;
    // 1200 ticks, or 20 seconds at 60 a second. At rotation 0 the check inside expects no sideways
    // speed, as cos(pi/2) is 0.
    for (int tick = 0; tick < 60 * 20; ++tick) {
        step();
        fastest = std::max(fastest, leaf.velocity.length());
        // Turned along its fall.
        EXPECT_NEAR(std::cos(leaf.rotation + std::numbers::pi / 2) * leaf.velocity.length(), leaf.velocity.x,
                    1e-6);
    }
    EXPECT_LE(fastest, Leaf::MAX_SPEED + 1e-9);
}

TEST_F(Effects_test, AButterflyTurnsWithinAQuarterTurnAndFacesItsWay) {
    Butterflies& butterflies = added<Butterflies>("level/butterflies");
    Butterfly& b = *butterflies.butterflies.front();
    const double size = std::fabs(b.scale.x);
    int left = 0, right = 0;
    for (int turn = 0; turn < 60; ++turn) {
        const Vector2 before = b.direction;
        b.turn();
        // Both directions have length 1, so their dot product is the cosine of the turn, which is
        // negative beyond 90 degrees.
        EXPECT_GE(before.dot(b.direction), -1e-9);  // at most a quarter turn either way
        EXPECT_NEAR(b.direction.length(), 1, 1e-9);
        EXPECT_EQ(b.scale.x, b.direction.x < 0 ? -size : size);
        // Each turn also leaves the timer with 4 to 10 seconds to run.
        EXPECT_GE(b.timer().time_left(), 4);
        EXPECT_LE(b.timer().time_left(), 10);
        (b.direction.x < 0 ? left : right)++;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    // The timer's end turns it again.
    const Vector2 heading = b.direction;
    // With 4.5 seconds left this is 270 + 1 = 271 ticks. The extra tick covers rounding, and as a
    // new wait lasts at least 4 seconds, a second turn can't fall within it.
    step(static_cast<int>(std::ceil(b.timer().time_left() * 60)) + 1);
    EXPECT_NE(b.direction, heading);
}

}  // namespace
