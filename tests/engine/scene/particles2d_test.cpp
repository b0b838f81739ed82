#include "engine/scene/particles2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/canvas.h"
#include "engine/scene/scene_tree.h"

namespace {

// Keeps the quads drawn; the texture is 64 x 32.
class Quad_canvas : public Canvas {
  public:
    // Filled together, one entry in each per quad, so the same index gives a quad's place and its
    // color.
    std::vector<Rect2> dests;
    std::vector<Color> colors;

    Vector2 texture_size(const std::string&) override { return {64, 32}; }
    Vector2 text_size(const std::string&, int, std::string_view) override { return {}; }
    void draw_texture_rect(const std::string&, Rect2, Rect2 dest, bool, bool, Color color) override {
        dests.push_back(dest);
        colors.push_back(color);
    }
    void draw_text(const std::string&, int, std::string_view, Vector2, Color) override {}
    void draw_rect(Rect2, Color, bool, double) override {}
    void draw_polyline(std::span<const Vector2>, Color, double, bool) override {}
    void draw_polygon(std::span<const Vector2>, Color) override {}
};

struct Particles_fixture : testing::Test {
    SceneTree tree;
    Particles2d& particles = tree.root().emplace_child<Particles2d>("Snow");

    // 100 particles over a lifetime of 2 s make 50 births per second, the rate the expected counts
    // rest on.
    void SetUp() override {
        particles.amount = 100;
        particles.lifetime = 2;
        particles.texture = "flake";
        particles.emission_box_extents = {300, 100};
    }
    void run(double seconds) {
        // Rounds to whole steps, so 2.05 s gives 123; plain truncation could lose a step when the
        // product falls just below a whole number.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            tree.process_step(1.0 / 60);
    }
};

TEST_F(Particles_fixture, EmitsAmountPerLifetimeEvenlyAndNeverMore) {
    run(1);
    EXPECT_EQ(particles.particles().size(), 0u);  // not emitting yet
    particles.set_emitting(true);
    run(1);
    EXPECT_NEAR(static_cast<double>(particles.particles().size()), 50, 1);
    // Six seconds in, three lifetimes have passed and the pool is full. Births only replace the
    // dead, so 100 is a hard upper bound, while one place may be empty for a moment.
    run(5);
    EXPECT_LE(particles.particles().size(), 100u);
    EXPECT_GE(particles.particles().size(), 99u);
    particles.amount = 30;  // a smaller pool drops the surplus at once
    run(1.0 / 60);
    EXPECT_LE(particles.particles().size(), 30u);
    // A negative amount acts as an empty pool.
    particles.amount = -5;
    run(1.0 / 60);
    EXPECT_EQ(particles.particles().size(), 0u);
}

TEST_F(Particles_fixture, StoppingLetsTheLivingFinishTheirLifetime) {
    particles.set_emitting(true);
    run(3);
    particles.set_emitting(false);
    EXPECT_FALSE(particles.particles().empty());
    // Slightly longer than the lifetime, so even a particle born in the last emitting step has
    // died.
    run(2.05);
    EXPECT_TRUE(particles.particles().empty());
}

TEST_F(Particles_fixture, BornInTheBoxThenMovedByVelocityAndGravity) {
    particles.direction = {0, 1};
    particles.spread = 0;
    // Equal bounds and zero spread take the chance out of the launch, leaving only the birth
    // position open.
    particles.initial_velocity_min = particles.initial_velocity_max = 60;
    particles.gravity = {30, 0};
    // Gives 100 births per second, about 1.7 in the single step below, so at least one particle
    // exists to be checked.
    particles.amount = 200;
    particles.set_emitting(true);
    run(1.0 / 60);
    ASSERT_FALSE(particles.particles().empty());
    for (const Particles2d::Particle& p : particles.particles()) {
        // The margins allow for movement within the first step: 60 px/s for 1/60 s is 1 px down,
        // and far less sideways.
        EXPECT_LE(std::fabs(p.position.x), 300 + 1);
        EXPECT_LE(std::fabs(p.position.y), 100 + 2);
    }
    particles.set_emitting(false);
    // Copied, because the particle itself changes as time runs. With emission stopped and less
    // than a lifetime to go, the front one is still the same particle a second later.
    const Particles2d::Particle first = particles.particles().front();
    run(1);
    // Gravity adds 30 px/s per second sideways; the launch speed points straight down.
    const Particles2d::Particle later = particles.particles().front();
    EXPECT_NEAR(later.velocity.x, first.velocity.x + 30, 1e-6);
    EXPECT_NEAR(later.velocity.y, 60, 1e-9);
    EXPECT_NEAR(later.position.y - first.position.y, 60, 1e-6);
}

TEST_F(Particles_fixture, PreprocessStartsAsIfLongRunning) {
    // One whole lifetime is simulated inside set_emitting, so the pool is nearly full before the
    // first step.
    particles.preprocess = 2;
    particles.set_emitting(true);
    EXPECT_GE(particles.particles().size(), 95u);
}

TEST_F(Particles_fixture, DrawsOneQuadPerLivingParticleCentredAndFaded) {
    // Half of 64 x 32 gives quads of 32 x 16, so a quad's centre lies 16 right of its left edge.
    particles.scale_min = particles.scale_max = 0.5;
    particles.fade_time = 0.5;
    particles.color = {1, 1, 1, 0.8};
    particles.set_emitting(true);
    run(1);
    Quad_canvas canvas;
    particles.draw(canvas);
    ASSERT_EQ(canvas.dests.size(), particles.particles().size());
    for (size_t i = 0; i < canvas.dests.size(); ++i) {
        const Particles2d::Particle& p = particles.particles()[i];
        EXPECT_EQ(canvas.dests[i].size, (Vector2{32, 16}));
        EXPECT_NEAR(canvas.dests[i].position.x + 16, p.position.x, 1e-9);
        // The alpha rises with age over the fade time: at 0.25 s it is half of the set 0.8, so
        // 0.4, and from 0.5 s on the full 0.8.
        const double fade = std::min(1.0, p.age / 0.5);
        EXPECT_NEAR(canvas.colors[i].a, 0.8 * fade, 1e-9);
    }
    // No texture: nothing drawn.
    particles.texture.clear();
    Quad_canvas empty;
    particles.draw(empty);
    EXPECT_TRUE(empty.dests.empty());
}

TEST_F(Particles_fixture, StopsWithTheTreesPause) {
    particles.set_emitting(true);
    run(0.5);
    // No particle has reached its lifetime yet, so only births could change the count; a second of
    // running would add about 50.
    const size_t before = particles.particles().size();
    tree.set_paused(true);
    run(1);
    EXPECT_EQ(particles.particles().size(), before);
}

}  // namespace
