/*
 * Draws a gauge that glides towards the last ratio given to update(). That call only stores the
 * target; process() moves the bar each frame and, once the shown value passes the bar's limit,
 * starts a shake and raises a "100%" label.
 */
#include "ui/success_bar.h"

#include <memory>

#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "pimlet/fun_notification.h"
#include "ui/colored_bar.h"

namespace {

constexpr double SHAKE_SECONDS = 0.4;

std::shared_ptr<Animation> make_shake() {
    auto shake = std::make_shared<Animation>();
    shake->length = SHAKE_SECONDS;
    const int track = shake->add_track(Animation::Track_type::VALUE, "Colored_bar:rotation");
    const double angles[] = {0, 0.08, -0.08, 0.05, -0.05, 0};
    // Six keys make five equal steps of 0.08 s, starting and ending at angle 0 so the bar comes to
    // rest straight.
    for (int i = 0; i < 6; ++i)
        shake->track_insert_key(track, SHAKE_SECONDS * i / 5, angles[i]);
    return shake;
}

}  // namespace

Success_bar::Success_bar(std::string name) : Node2D(std::move(name)) {
    bar_ = &emplace_child<Colored_bar>("Colored_bar");
    // Shifted left by half its width, so the bar is centred on this node's x.
    bar_->position = {-Colored_bar::DEFAULT_SIZE.x / 2, 0};
    animation_ = &emplace_child<AnimationPlayer>("Animation");
    animation_->add_animation("", "Shake", make_shake());
    notification_ = &emplace_child<Node2D>("Notification");
    notification_->position = {NOTIFICATION_X, 0};
}

void Success_bar::update(double ratio) {
    target_ratio = ratio;
}

void Success_bar::set_limit(double limit) {
    bar_->set_limit(limit);
}

void Success_bar::set_mirrored(bool on) {
    mirrored = on;
    notification_->position.x = on ? MIRRORED_NOTIFICATION_X : NOTIFICATION_X;
}

void Success_bar::process(double delta) {
    (void)delta;
    // From 0 towards 1 the bar shows 0.25, 0.4375, then about 0.58. The step is per frame and does
    // not depend on delta.
    const double shown = bar_->ratio() + (target_ratio - bar_->ratio()) * EASING;
    bar_->update(shown, shown);
    // The check on the animation allows one label per shake, rather than one each frame spent
    // above the limit.
    if (shown > bar_->limit && !animation_->is_playing()) shake();
}

void Success_bar::shake() {
    animation_->play("Shake");
    auto& label = notification_->emplace_child<Fun_notification>();
    // The negative scale undoes the flip of a mirrored parent, so the text stays readable.
    if (mirrored) label.scale.x = -1;
    label.init_100pct();
}
