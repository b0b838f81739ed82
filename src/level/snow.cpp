#include "level/snow.h"

#include "engine/scene/particles2d.h"
#include "tools/art/layouts.h"
#include "utils/config.h"

Snow::Snow() : Ambient_field("Snow") {
    Particles2d& flakes = emplace_child<Particles2d>("Particles");
    flakes.texture = std::string(art::playground::ambient::snowflake.path);
    flakes.position = {WIDTH / 2, HEIGHT / 2};
    flakes.emission_box_extents = {WIDTH / 2, HEIGHT / 2};
    flakes.lifetime = FLAKE_LIFETIME;
    // A field already white with flakes when the game shows.
    flakes.preprocess = FLAKE_LIFETIME;
    flakes.direction = {0, 1};
    flakes.spread = 0.35;
    flakes.initial_velocity_min = 50;
    flakes.initial_velocity_max = 130;
    flakes.gravity = {0, 6};
    flakes.scale_min = 0.35;
    flakes.scale_max = 0.9;
    flakes.color = {1, 1, 1, 0.9};
    flakes.fade_time = 1;
    particles_ = &flakes;
}

void Snow::init() {
    particles_->amount = static_cast<int>(PRNG::generator(true).randi_range(500, 2500));
    particles_->set_seed(PRNG::generator(false).next_u32());
    // Too heavy for a phone, but the count above was drawn all the same.
    if (!config().mobile) particles_->set_emitting(true);
}

std::unique_ptr<Node> make_snow_scene() {
    return std::make_unique<Snow>();
}
