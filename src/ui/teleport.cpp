/*
 * Shows a puff and a streak that fade with one timer, then frees itself. The constructor connects
 * the timeout to queue_free() but does not start the timer; the fade and the removal both wait for
 * that start. physics_process() reads the timer each step to set the alpha.
 */
#include "ui/teleport.h"

#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "utils/utils.h"

namespace {

Sprite2D& add_sprite(Node2D& holder, const char* name, art::Rect region) {
    auto& sprite = holder.emplace_child<Sprite2D>(name);
    sprite.texture = std::string(art::teleport::picture.path);
    sprite.region_enabled = true;
    sprite.region_rect = art_rects::rect_of(region);
    return sprite;
}

}  // namespace

Teleport::Teleport(std::string name) : Node2D(std::move(name)) {
    boom_ = &add_sprite(*this, "Boom", art::teleport::boom);
    path_ = &add_sprite(*this, "Path", art::teleport::path);
    // The streak starts at the old place and runs along x.
    path_->centered = false;
    // Raised by half its height, the streak is centred on the line y = 0.
    path_->offset = {0, -art::teleport::path.h / 2.0};
    // Drawn behind the boom.
    move_child(*path_, 0);
    timer_ = &emplace_child<Timer>("Timer");
    timer_->one_shot = true;
    timer_->wait_time = DURATION;
    timer_->timeout.connect(*this, [this] { queue_free(); });
}

void Teleport::physics_process(double) {
    // Without a running timer there is no ratio to follow, so both sprites keep their alpha.
    if (timer_->is_stopped()) return;
    const double r = Utils::timer_ratio(*timer_);
    // Squared, so the alpha is not linear in time: a ratio of 0.5 gives 0.25.
    boom_->modulate.a = r * r;
    path_->modulate.a = r * r;
}

std::unique_ptr<Node> make_teleport_scene() {
    return std::make_unique<Teleport>();
}
