/*
 * Moves a holder node ahead of the followed pimlet and shakes the engine camera inside it. Each
 * display frame eases the holder towards an offset computed from the pimlet's velocity and speed
 * mode, then applies a random jolt while the shake timer runs. The follow uses the holder's
 * position, the shake the camera's offset and the holder's rotation, so neither overwrites the
 * other. In the debug free-camera mode the input actions move the view instead, and both are
 * skipped.
 */
#include "ui/camera.h"

#include <cmath>
#include <numbers>

#include "app.h"
#include "engine/input/input.h"
#include "engine/physics/collision_object2d.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/timer.h"
#include "pimlet/pimlet_owner.h"
#include "pimlet/pimlet_status.h"
#include "utils/debug.h"
#include "utils/utils.h"

namespace {

// Speeds below this count as standing, which keeps a zero velocity from being normalised.
constexpr double APPROX_ZERO = 1e-5;

double pace_factor(Pimlet_status::Speed speed) {
    switch (speed) {
        case Pimlet_status::Speed::WALKING: return 0.5;
        case Pimlet_status::Speed::SPRINTING: return 1.5;
        case Pimlet_status::Speed::RUNNING: break;
    }
    return 1;
}

}  // namespace

Camera::Camera(std::string name) : Node2D(std::move(name)) {
    camera_ = &emplace_child<Camera2D>("Camera");
    camera_->limit_left = LIMIT_LEFT;
    camera_->limit_top = LIMIT_TOP;
    camera_->limit_right = LIMIT_RIGHT;
    camera_->limit_bottom = LIMIT_BOTTOM;
    timer_ = &emplace_child<Timer>("Timer");
    // One-shot, so that the timer reads as stopped after a shake and process leaves the camera
    // alone.
    timer_->one_shot = true;
    timer_->timeout.connect(*this, [this] { end_shake(); });
}

void Camera::init(Pimlet_owner* followed) {
    pimlet = followed;
    position = {};
    previous_pos = FREE_CAMERA_START;
}

void Camera::set_viewport(const SubViewport* viewport) {
    if (viewport) camera_->set_custom_viewport(viewport);
    x_shift = SPLIT_X_SHIFT;
    y_shift = SPLIT_Y_SHIFT;
    y_fix = SPLIT_Y_FIX;
    // The shifts add to the present limits, so set_limits has to come first, and a repeated call
    // shifts them again.
    camera_->limit_left += SPLIT_LIMIT_X_SHIFT;
    camera_->limit_right += SPLIT_LIMIT_X_SHIFT;
    camera_->limit_top += SPLIT_LIMIT_Y_SHIFT;
    camera_->limit_bottom += SPLIT_LIMIT_Y_SHIFT;
}

void Camera::set_limits(const Rect2& area) {
    // Rounds outwards so that the whole area can be seen: a left edge of 10.4 becomes 10 and a
    // right edge of 99.2 becomes 100.
    camera_->limit_left = static_cast<int>(std::floor(area.position.x));
    camera_->limit_top = static_cast<int>(std::floor(area.position.y));
    camera_->limit_right = static_cast<int>(std::ceil(area.position.x + area.size.x));
    camera_->limit_bottom = static_cast<int>(std::ceil(area.position.y + area.size.y));
}

void Camera::set_zoom(double zoom) {
    camera_->zoom = {zoom, zoom};
}

double Camera::zoom() const {
    return camera_->zoom.x;
}

void Camera::shake(double strength, double seconds) {
    if (debug().FREE_CAMERA && pimlet) return;
    shake_strength = strength;
    timer_->start(seconds);
}

Vector2 Camera::wanted_offset() const {
    if (!pimlet) return {};
    const Vector2 velocity = pimlet->pimlet_physics_body().velocity;
    if (velocity.length() < APPROX_ZERO) return {};
    const Vector2 ahead = velocity.normalized() * pace_factor(pimlet->pimlet_status().speed);
    // Sprinting straight right with the default shifts gives (1.5 * 525, -100) = (787.5, -100). A
    // standing pimlet gets a zero offset, without y_fix.
    return {ahead.x * x_shift, ahead.y * y_shift - y_fix};
}

double Camera::shake_ratio() const {
    return timer_->is_stopped() ? 0 : Utils::timer_ratio(*timer_);
}

void Camera::process(double) {
    if (debug().FREE_CAMERA && pimlet) {
        move_free_camera();
        return;
    }
    // Closes a twentieth of the gap each frame: from 0 towards 525 it moves 26.25, then about
    // 24.9.
    if (pimlet) position += (wanted_offset() - position) * FOLLOW_WEIGHT;
    if (timer_->is_stopped()) return;
    const double r = shake_ratio();
    Random_generator& random = App::current().local_random();
    const double direction = random.randf_range(0, Utils::TAU);
    // A random direction with a fading length: strength 0.5 at ratio 0.5 gives 0.5 * 0.5 * 700 =
    // 175 px.
    camera_->offset =
        Vector2{std::cos(direction), std::sin(direction)} * (r * shake_strength * SHAKE_DISTANCE);
    const double degrees =
        random.randf_range(-SHAKE_DEGREES * shake_strength, SHAKE_DEGREES * shake_strength);
    rotation = r * degrees * std::numbers::pi / 180;
}

void Camera::move_free_camera() {
    const Input& input = App::current().input();
    const double vertical = free_camera_speed, horizontal = free_camera_speed * 1.5;
    if (input.is_action_pressed("move_down")) previous_pos.y += vertical;
    if (input.is_action_pressed("move_up")) previous_pos.y -= vertical;
    if (input.is_action_pressed("move_left")) previous_pos.x -= horizontal;
    if (input.is_action_pressed("move_right")) previous_pos.x += horizontal;
    // The holder's parents only ever move it.
    position += previous_pos - global_position();
}

void Camera::end_shake() {
    // Process no longer writes these once the timer has stopped, so the last jolt would stay
    // without this reset.
    camera_->offset = {};
    rotation = 0;
}

std::unique_ptr<Node> make_camera_scene() {
    return std::make_unique<Camera>("Camera");
}
