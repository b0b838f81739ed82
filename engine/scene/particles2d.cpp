/*
 * Keeps a pool of live particles and moves it forward in explicit time steps, driven by
 * internal_process and, when emission starts, by a pre-simulation loop. One step ages and removes,
 * then integrates, trims to the cap, and launches from an accumulated fractional credit. Drawing
 * only reads the pool and works out fades from age.
 */
#include "engine/scene/particles2d.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/canvas.h"
#include "engine/scene/property_value.h"

Particles2d::Particles2d(std::string name) : Node2D(std::move(name)) {}

int Particles2d::clamped_amount() const {
    return std::clamp(amount, 0, MAX_AMOUNT);
}

void Particles2d::set_emitting(bool on) {
    // Setting true again returns here, so the credit survives and the pre-simulation does not run
    // twice.
    if (on == emitting_) return;
    emitting_ = on;
    if (!on) return;
    emit_credit_ = 0;
    // emitting_ is already set, since advance launches nothing without it. The last step is the
    // remainder: 0.05 s runs as 1/30 and then about 0.0167.
    for (double done = 0; done < preprocess; done += PREPROCESS_STEP)
        advance(std::min(PREPROCESS_STEP, preprocess - done));
}

void Particles2d::restart() {
    particles_.clear();
    emit_credit_ = 0;
}

void Particles2d::emit_one() {
    Particle p;
    p.position = {random_.randf_range(-emission_box_extents.x, emission_box_extents.x),
                  random_.randf_range(-emission_box_extents.y, emission_box_extents.y)};
    const double base = std::atan2(direction.y, direction.x);
    const double angle = base + random_.randf_range(-spread, spread);
    const double speed = random_.randf_range(initial_velocity_min, initial_velocity_max);
    p.velocity = Vector2{std::cos(angle), std::sin(angle)} * speed;
    p.scale = random_.randf_range(scale_min, scale_max);
    particles_.push_back(p);
}

void Particles2d::advance(double delta) {
    // Written negated so that NaN is turned away along with zero and negative steps.
    if (!(delta > 0)) return;
    // Swap-and-pop: the drawing order of snow-like effects does not matter.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += delta;
        if (!(p.age < lifetime)) {
            p = particles_.back();
            particles_.pop_back();
            // The slot now holds a particle that has not been stepped yet, so i stays.
            continue;
        }
        p.velocity += gravity * delta;
        p.position += p.velocity * delta;
        ++i;
    }
    const size_t cap = static_cast<size_t>(clamped_amount());
    if (particles_.size() > cap) particles_.resize(cap);
    if (!emitting_ || !(lifetime > 0) || cap == 0) return;
    // With amount 8, lifetime 1 and steps of 1/60 s, each step adds about 0.133, so a launch comes
    // every seven or eight steps.
    emit_credit_ += delta * static_cast<double>(cap) / lifetime;
    while (emit_credit_ >= 1 && particles_.size() < cap) {
        emit_one();
        emit_credit_ -= 1;
    }
    // A full pool does not bank launches for later bursts.
    emit_credit_ = std::min(emit_credit_, 1.0);
}

void Particles2d::internal_process(double delta) {
    advance(delta);
}

void Particles2d::draw(Canvas& canvas) const {
    if (texture.empty() || particles_.empty()) return;
    const Rect2 source =
        region.size.x > 0 && region.size.y > 0 ? region : Rect2{{0, 0}, canvas.texture_size(texture)};
    if (source.size.x <= 0 || source.size.y <= 0) return;
    const Vector2 half = source.size / 2;
    for (const Particle& p : particles_) {
        Color tint = color;
        if (fade_time > 0) {
            // With lifetime 2 and fade_time 0.5, age 0.25 gives min(1, 0.5, 3.5) = 0.5. A lifetime
            // lowered since the last step can make the last term negative, hence the floor at
            // zero.
            const double fade = std::min({1.0, p.age / fade_time, (lifetime - p.age) / fade_time});
            tint.a *= std::max(0.0, fade);
        }
        const Vector2 size = source.size * p.scale;
        canvas.draw_texture_rect(texture, source, {p.position - half * p.scale, size}, false, false, tint);
    }
}

bool Particles2d::set_property(std::string_view name, const Variant& value) {
    if (name == "emitting") {
        bool on = false;
        if (!store_property(on, value)) return false;
        // Not a plain store: turning it on has to reset the credit and pre-simulate.
        set_emitting(on);
        return true;
    }
    if (name == "amount") return store_property(amount, value);
    if (name == "lifetime") return store_property(lifetime, value);
    if (name == "gravity") return store_property(gravity, value);
    if (name == "color") return store_property(color, value);
    return Node2D::set_property(name, value);
}

Variant Particles2d::get_property(std::string_view name) const {
    if (name == "emitting") return emitting_;
    if (name == "amount") return amount;
    if (name == "lifetime") return lifetime;
    if (name == "gravity") return gravity;
    if (name == "color") return color;
    return Node2D::get_property(name);
}
