/*
 * Flies spring's butterflies across the ambient field. The shared generator settles how many there
 * are, while looks, headings and places come from the local one, so peers agree on the count
 * alone. Each butterfly draws its looks once, on first entering the tree; after that a one-shot
 * timer, restarted by turn(), drives its changes of heading. Movement runs in process(), and the
 * field wraps strays in physics_process().
 */
#include "level/butterflies.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/scene/timer.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "utils/color_ramp.h"

namespace layout = art::playground::ambient;

Butterfly::Butterfly() : AnimatedSprite2D("Butterfly") {
    sprite_frames = std::make_shared<Sprite_frames>();
    sprite_frames->texture = std::string(layout::butterfly.path);
    sprite_frames->add_animation("default", 20, true);
    for (int frame = 0; frame < layout::butterfly_frames; ++frame)
        sprite_frames->add_frame("default", art_rects::rect_of(layout::butterfly_frame(frame)));
    timer_ = &emplace_child<Timer>("Timer");
    timer_->one_shot = true;
    timer_->timeout.connect(*this, [this] { turn(); });
}

// The copy builds its own timer and frames, and its set-up is still to come: on entering the tree
// it redraws direction, tint and scale, so only speed and noise_strength last.
std::unique_ptr<Butterfly> Butterfly::duplicate() const {
    auto copy = std::make_unique<Butterfly>();
    copy->speed = speed;
    copy->noise_strength = noise_strength;
    copy->direction = direction;
    copy->modulate = modulate;
    copy->scale = scale;
    return copy;
}

void Butterfly::enter_tree() {
    if (set_up_) return;
    set_up_ = true;
    set_up();
}

void Butterfly::set_up() {
    Random_generator& local = PRNG::generator(false);
    noise.seed = static_cast<uint32_t>(local.next_u32());
    noise.frequency = 1;
    modulate = Color_ramp::BRIGHT_COLORS[static_cast<size_t>(local.randi_range(0, 7))];
    // Each its own frames, so that each flaps at its own rate.
    sprite_frames = std::make_shared<Sprite_frames>(*sprite_frames);
    sprite_frames->set_speed("default", local.randf_range(18, 25));
    const double size = local.randf_range(0.75, 1.0);
    scale = {size, size};
    const double a = local.randf_range(-1, 1);
    const double b = local.randf_range(-1, 1);
    direction = Vector2{a, b}.normalized();
    // A zero heading would stay zero through each later rotation, leaving only the waver.
    if (direction == Vector2{}) direction = {1, 0};
    turn();
    play("default");
}

void Butterfly::turn() {
    const double angle = PRNG::generator(false).randf_range(-std::numbers::pi / 2, std::numbers::pi / 2);
    const double c = std::cos(angle), s = std::sin(angle);
    direction = {direction.x * c - direction.y * s, direction.x * s + direction.y * c};
    // Only the sign of scale.x changes, so the drawn size survives each flip.
    scale.x = direction.x < 0 ? -std::fabs(scale.x) : std::fabs(scale.x);
    timer_->start(PRNG::generator(false).randf_range(4, 10));
}

void Butterfly::process(double delta) {
    const double t = timer_->time_left();
    // The time left, at most 10 s, is the noise coordinate: x samples 0 to 50 and y 100 to 150, so
    // the two never share a stretch.
    const Vector2 waver{noise.get_noise_1d(5 * t), noise.get_noise_1d(5 * t + 100)};
    position += direction * speed * delta + waver * noise_strength * delta;
}

Butterflies::Butterflies() : Ambient_field("Butterflies") {
    butterflies.push_back(&emplace_child<Butterfly>());
}

void Butterflies::init() {
    nb_butterflies = static_cast<int>(PRNG::generator(true).randi_range(15, 40));
    spread(butterflies, nb_butterflies);
}

void Butterflies::physics_process(double) {
    wrap_all(butterflies);
}

std::unique_ptr<Node> make_butterflies_scene() {
    return std::make_unique<Butterflies>();
}
