#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/node2d.h"

// A CPU particle emitter drawn as textured quads in its own space. While emitting it launches
// `amount` particles per `lifetime`, evenly, from random points of a box centred on its origin, at a
// random speed within `spread` radians of `direction`; each then falls under `gravity` until its
// lifetime ends. No more than `amount` live at once. Stopping the emission lets the living ones finish.
class Particles2d : public Node2D {
  public:
    static constexpr int MAX_AMOUNT = 100000;
    // Steps of the pre-simulation, in seconds.
    static constexpr double PREPROCESS_STEP = 1.0 / 30.0;

    struct Particle {
        Vector2 position;
        Vector2 velocity;
        double age = 0;
        double scale = 1;
    };

    explicit Particles2d(std::string name = {});

    int amount = 8;       // clamped to [0, MAX_AMOUNT] when read
    double lifetime = 1;  // seconds; not positive: nothing is emitted
    // Seconds simulated at once when the emission starts, so that it starts as if long running.
    double preprocess = 0;
    std::string texture;
    Rect2 region;                  // of the texture; empty: the whole texture
    Vector2 emission_box_extents;  // half the box's width and height
    Vector2 direction{1, 0};
    double spread = 0;  // radians either side of `direction`
    double initial_velocity_min = 0;
    double initial_velocity_max = 0;
    Vector2 gravity;
    double scale_min = 1;
    double scale_max = 1;
    Color color{1, 1, 1, 1};
    // Seconds of fading in after birth and out before death.
    double fade_time = 0;

    void set_emitting(bool on);
    bool is_emitting() const { return emitting_; }
    // Drops every living particle; the emission goes on if it was on.
    void restart();
    void set_seed(uint64_t seed) { random_.seed(seed); }

    const std::vector<Particle>& particles() const { return particles_; }
    int clamped_amount() const;
    // Moves the particles and emits, as a process step does.
    void advance(double delta);

    void draw(Canvas& canvas) const override;

    // "emitting", "amount", "lifetime", "gravity", "color", and those of Node2D.
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;

  protected:
    void internal_process(double delta) final;

  private:
    void emit_one();

    std::vector<Particle> particles_;
    Random_generator random_;
    double emit_credit_ = 0;  // particles owed to the emission rate
    bool emitting_ = false;
};
