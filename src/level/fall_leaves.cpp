/*
 * Drops fall's leaves through the ambient field under gravity and changing gusts. The shared
 * generator gives the count; each leaf then draws its picture, size and motion locally when it
 * first enters the tree. From there physics_process() moves it step by step, and the field wraps
 * the leaves that leave.
 */
#include "level/fall_leaves.h"

#include <cmath>
#include <numbers>

#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "utils/spritesheet.h"

namespace layout = art::playground::ambient;

namespace {

// Seconds in [0, 3).
double gust_duration(Random_generator& local) {
    return 3 * Random_generator::unit_half_open(local.next_u32());
}

}  // namespace

Leaf::Leaf() : Sprite2D("Leaf") {
    texture = std::string(layout::leaves.path);
    region_enabled = true;
    region_rect = art_rects::rect_of(layout::leaf(0));
}

// Gravity and tint carry over; enter_tree() later draws the copy's own scale and picture column.
std::unique_ptr<Leaf> Leaf::duplicate() const {
    auto copy = std::make_unique<Leaf>();
    copy->region_rect = region_rect;
    copy->gravity = gravity;
    copy->scale = scale;
    copy->modulate = modulate;
    return copy;
}

void Leaf::enter_tree() {
    if (set_up_) return;
    set_up_ = true;
    Random_generator& local = PRNG::generator(false);
    const double vx = local.randf_range(-100, 100);
    velocity = {vx, local.randf_range(0, 30)};
    duration = gust_duration(local);
    const auto leaf = static_cast<int>(local.randi_range(0, layout::leaf_count - 1));
    Spritesheet::set_x(*this, layout::leaf(leaf).x);
    const double size = local.randf_range(0.5, 1.0);
    scale = {size, size};
    // There is no wind until the first duration, under 3 s, has run out.
    wind_force = {};
}

void Leaf::physics_process(double delta) {
    wind_timer += delta;
    if (wind_timer > duration) {
        Random_generator& local = PRNG::generator(false);
        const double wx = local.randf_range(-600, 600);
        wind_force = {wx, local.randf_range(-10, 20)};
        wind_timer = 0;
        duration = gust_duration(local);
    }
    velocity += (gravity + wind_force) * delta;
    // Scaling the whole vector keeps the heading: (300, 400) is 500 long and becomes (240, 320).
    if (velocity.length() > MAX_SPEED) velocity = velocity.normalized() * MAX_SPEED;
    // An unturned picture means falling straight down: (0, 1) gives pi/2 - pi/2 = 0.
    rotation = std::atan2(velocity.y, velocity.x) - std::numbers::pi / 2;
    position += velocity * delta;
}

Fall_leaves::Fall_leaves() : Ambient_field("Fall_leaves") {
    leaves.push_back(&emplace_child<Leaf>());
}

void Fall_leaves::init() {
    nb_leaves = static_cast<int>(PRNG::generator(true).randi_range(50, 150));
    spread(leaves, nb_leaves);
}

void Fall_leaves::physics_process(double) {
    wrap_all(leaves);
}

std::unique_ptr<Node> make_fall_leaves_scene() {
    return std::make_unique<Fall_leaves>();
}
