/*
 * Simulates a ball in two parts: a rigid body rolls over the ground, while height and vertical
 * speed are integrated by hand in step and shift the drawing alone. With a holder set, step pins
 * the ball in front of the holder and skips the flight; attach freezes the body and detach frees
 * it, so a kick has to follow the drop. Ball_state works from the pimlet's side: enter starts
 * hold, which connects the kick and drop controls once attach is through, and exit undoes both.
 */
#include "hand_objects/ball.h"

#include <cmath>
#include <limits>

#include "app.h"
#include "engine/os/clock.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/sprite2d.h"
#include "ground_objects/object_keys.h"
#include "hand_objects/toy.h"
#include "hand_objects/toy_sheet.h"
#include "network/network.h"
#include "network/restore_lock.h"
#include "network/timeline.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/control/pimlet_control_puppet.h"
#include "pimlet/fun_modifier.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_status.h"
#include "utils/collisions.h"
#include "utils/color_ramp.h"
#include "utils/debug.h"
#include "utils/prng.h"
#include "utils/state_machine.h"
#include "utils/utils.h"

namespace {

constexpr uint32_t BALL_LAYER = 1u << 4;
constexpr double SPIN_PER_SPEED = 0.02;
constexpr double SETTLE_HEIGHT = 5;
constexpr double SETTLE_SPEED = 100;
constexpr double PUSH_REACH = 50;
constexpr double FULL_PUSH_REACH = 35;

Vector2 unit_or_zero(Vector2 v) {
    return v.normalized();
}

}  // namespace

Ball::Ball() : Hand_object("Ball") {
    add_shape(Shape2d::circle(RADIUS));
    collision_layer = Pimlet::AREA_LAYER;
    collision_mask = 0;
    monitoring = false;
    const auto& colors = Color_ramp::BRIGHT_COLORS;
    color = colors[static_cast<size_t>(
        PRNG::generator(true).randi_range(0, static_cast<int64_t>(colors.size()) - 1))];

    shadow_ = &toy_sheet::add_sprite(*this, "Shadow", art::toys::ball_shadow);
    // Hung under the shadow, so that raising it leaves the shadow on the ground.
    ball_ = &shadow_->emplace_child<Node2D>("Ball");
    // The outline and shine stay upright; the tinted ball behind them turns as it rolls.
    Sprite2D& sprite =
        toy_sheet::add_sprite(*ball_, "Sprite", art::toys::ball_sprite, {0, -double(art::toys::ball_radius)});
    back_ = &toy_sheet::add_sprite(sprite, "Back", art::toys::ball_back);
    back_->show_behind_parent = true;
    back_->self_modulate = color;

    touch_area_ = &emplace_child<Area2d>("Touch_area");
    touch_area_->add_shape(Shape2d::circle(RADIUS));
    touch_area_->collision_layer = 0;
    touch_area_->collision_mask = Pimlet::AREA_LAYER;
    touch_area_->monitoring = true;

    body_ = &emplace_child<Rigid_body2d>("Body");
    body_->add_shape(Shape2d::circle(RADIUS));
    body_->collision_layer = BALL_LAYER;
    body_->collision_mask = 1;
    body_->linear_damp = GROUND_FRICTION;
    body_->bounce = 0.5;
}

double Ball::height() const {
    return -ball_->position.y;
}

void Ball::set_height(double h) {
    ball_->position.y = -h;
}

void Ball::follow_body() {
    // Read before the node moves, because the body is its child and moves along: with the node at
    // 0 and the body at 10, the move puts the body at 20, and zeroing its local position brings it
    // back to 10.
    const Vector2 at = body_->global_position();
    set_global_position(at);
    body_->position = {};
}

void Ball::init(Vector2 at) {
    body_->freeze = true;
    body_->set_global_position(at);
    follow_body();
    body_->freeze = false;
}

std::string Ball::get_state(const Pimlet& holder) const {
    return holder.control().walking_direction == Vector2{} ? "Ball_idle" : "Ball_walk";
}

void Ball::init_states(Pimlet& holder) {
    if (holder.find_shape(BALL_COLLISION) < 0) {
        const size_t shape = holder.add_shape(Shape2d::circle(RADIUS), {}, 0, BALL_COLLISION);
        holder.set_shape_disabled(shape, true);
    }
    for (bool walking : {false, true}) {
        const char* state_id = walking ? "Ball_walk" : "Ball_idle";
        if (!holder.states().get_state(state_id))
            holder.add_state(std::make_unique<Ball_state>(walking), state_id);
    }
}

void Ball::init_hud_symbol() {
    register_object_symbol("Ball");
}

bool Ball::available() const {
    return !shapes().empty() && !is_shape_disabled(0);
}

void Ball::set_available(bool on) {
    if (!shapes().empty()) set_shape_disabled(0, !on);
}

void Ball::set_ball_collision(Pimlet& holder, bool on) {
    const int shape = holder.find_shape(BALL_COLLISION);
    if (shape < 0) return;
    holder.set_shape_disabled(static_cast<size_t>(shape), !on);
    // The offset is relative to the holder, so step calls this again while the ball is held, as
    // the aim may turn.
    if (on)
        holder.set_shape_transform(static_cast<size_t>(shape),
                                   body_->global_position() - holder.global_position(), 0);
}

void Ball::place_before(const Pimlet& holder) {
    const Vector2 aim = Utils::world2screen_vector(holder.control().action_direction);
    body_->set_global_position(holder.global_position() + aim * HELD_DISTANCE);
    follow_body();
}

Task<> Ball::attach(Pimlet& holder) {
    if constexpr (Timeline::DEBUG) debug().print(full_id(), ".attach(", holder.full_id(), ")");
    co_await wait_for_unlock(locked, has_detached, [this] { return pimlet != nullptr; });
    if (!debug().check(pimlet == nullptr, full_id(), " already attached to ",
                       pimlet ? pimlet->full_id() : "")) {
        // Unlike in the base class, the ball changes hands even then: the old holder is forced out
        // and the attach goes on.
        release_stale_holder(*this);
    }
    pimlet = &holder;
    body_->freeze = true;
    body_->linear_velocity = {};
    set_ball_collision(holder, true);
    // A ball caught in the air would otherwise keep its height, as step does not integrate while
    // it is held.
    set_height(0);
    velocity_z = 0;
}

void Ball::detach() {
    if constexpr (Timeline::DEBUG) debug().print(full_id(), ".detach()");
    if (!debug().check(pimlet != nullptr, "No pimlet attached!")) return;
    // The ball starts free where the holder aims now. The holder is needed until the shape is
    // switched off, and has_detached comes last because a waiting attach tests pimlet.
    place_before(*pimlet);
    body_->freeze = false;
    set_ball_collision(*pimlet, false);
    pimlet = nullptr;
    has_detached.emit();
}

void Ball::kick(double x, double y, double z) {
    body_->linear_damp = AIR_FRICTION;
    body_->apply_impulse({x, y});
    velocity_z = z;
}

void Ball::pimlet_kick() {
    Pimlet* holder = pimlet;
    if (!holder) return;
    timeline().push_interaction(id, holder->id);
    const Vector2 aim = holder->control().action_direction.normalized();
    // Dropped before the kick, since the body is frozen while held. Holder and aim are taken
    // beforehand, as detach clears pimlet.
    holder->drop();
    // From the ground, a lift of 1000 against a gravity of 2000 rises for about 0.5 s to a height
    // of about 250.
    kick(KICK_IMPULSE * aim.x, KICK_IMPULSE * aim.y, KICK_LIFT);
    if (const Object_key* entry = find_object_key("Ball")) entry->extra_fun.of(*holder->status)->one_shot();
}

void Ball::get_kick(Pimlet& pusher, double delta) {
    Vector2 direction = body_->global_position() - pusher.global_position();
    const double distance = direction.length();
    if (distance > PUSH_REACH) return;
    // Full strength up to 35, then falling evenly to none at 50: a distance of 41 gives (50 - 41)
    // / 15 = 0.6.
    const double factor =
        distance <= FULL_PUSH_REACH ? 1 : (PUSH_REACH - distance) / (PUSH_REACH - FULL_PUSH_REACH);
    direction = direction.normalized();
    const Vector2 ball_velocity = body_->linear_velocity;
    // 1 when the ball moves along the line between the two, 0 when it moves across it or rests;
    // the absolute value makes coming and leaving count alike.
    const double ball_alignment = std::abs(unit_or_zero(ball_velocity).dot(direction));
    // At a total speed of 2500, an alignment of 1 exceeds the 2300 of CRY_POWER, while one of 0.9
    // gives 2250 and does not.
    if (height() > CRY_HEIGHT && !pusher.is_invulnerable()) {
        const double speed = std::sqrt(ball_velocity.length_squared() + velocity_z * velocity_z);
        if (ball_alignment * speed > CRY_POWER)
            pusher.change_state("Cry", static_cast<int>(Pimlet_state_cry::SLAPPED));
    }
    const double pimlet_alignment = std::abs(unit_or_zero(pusher.velocity).dot(direction));
    // 60 * delta is 1 at 60 steps a second and evens out other step rates. A pimlet running at 400
    // straight at a resting ball within 35 gives 0.5 * 400 = 200, and half of that as lift.
    const double strength =
        factor *
        (0.5 * pimlet_alignment * pusher.velocity.length() + 0.8 * ball_alignment * ball_velocity.length()) *
        (60 * delta);
    kick(strength * direction.x, strength * direction.y, 0.5 * strength);
}

// Keeps ids instead of pointers, so that the list fits into a snapshot and step can look up who
// still exists. step pushes with the list as this method or a restore last left it.
void Ball::get_collisions() {
    const std::vector<Area2d*> found = timeline().is_saving()
                                           ? touch_area_->get_overlapping_areas()
                                           : collisions().get_overlapping_areas(*touch_area_);
    pimlets_touching.clear();
    for (Area2d* area : found) {
        if (area->name() != "Feet") continue;
        if (auto* owner = dynamic_cast<Pimlet*>(area->parent())) pimlets_touching.push_back(owner->id);
    }
}

void Ball::on_game_zone_exited(const std::vector<Vector2>& target_markers) {
    const Vector2 at = body_->global_position();
    const Vector2* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const Vector2& marker : target_markers) {
        const double d = (marker - at).length_squared();
        if (d < best) {
            best = d;
            nearest = &marker;
        }
    }
    if (!nearest) return;
    body_->set_global_position(*nearest);
    follow_body();
}

void Ball::physics_process(double delta) {
    step(delta);
}

void Ball::step(double delta) {
    if (pimlet) {
        place_before(*pimlet);
        set_ball_collision(*pimlet, true);
        back_->rotation += delta * pimlet->velocity.x * SPIN_PER_SPEED;
        return;
    }
    if (height() < PUSH_HEIGHT) {
        for (int pusher_id : pimlets_touching)
            if (auto* pusher = dynamic_cast<Pimlet*>(network().object(pusher_id))) get_kick(*pusher, delta);
    }
    // Gravity is left out on the ground, so a resting ball stays at rest.
    if (height() > 0) velocity_z -= GRAVITY * delta;
    double h = height() + velocity_z * delta;
    // The depth below ground is mirrored and a quarter of the speed is lost: 4 below at -800
    // becomes 4 above at 600.
    if (h < 0) {
        h = -h;
        velocity_z = -velocity_z * (1 - GROUND_ABSORPTION);
    }
    // Both limits are needed: a ball at the top of its flight is slow but high, and one that just
    // bounced is low but fast. A light push of strength 150 lifts a lying ball at 75, which
    // reaches 1.25 in 1/60 s, so it settles at once and the ball just rolls.
    if (h < SETTLE_HEIGHT && std::abs(velocity_z) < SETTLE_SPEED) {
        h = 0;
        velocity_z = 0;
        body_->linear_damp = GROUND_FRICTION;
    }
    set_height(h);
    follow_body();
    back_->rotation += delta * body_->linear_velocity.x * SPIN_PER_SPEED;
}

Array Ball::save_snapshot() {
    get_collisions();
    Array touching;
    for (int pusher : pimlets_touching)
        touching.push_back(pusher);
    // The rolling body does not spin: its angular velocity is always 0.
    return {touching,   body_->global_position(), body_->linear_velocity, 0.0, velocity_z, height(),
            available()};
}

void Ball::restore_snapshot(const Array& snapshot) {
    if (!debug().check(snapshot.size() >= SIZE, full_id(), " got a snapshot of ", snapshot.size(), " slots"))
        return;
    pimlets_touching.clear();
    for (const Variant& pusher : snapshot[COLLISIONS].as_array())
        pimlets_touching.push_back(static_cast<int>(pusher.as_int()));
    // The body is frozen while it is moved and then gets its former freeze back, so a held ball
    // stays frozen. The holder is not part of the snapshot.
    const bool frozen = body_->freeze;
    body_->freeze = true;
    body_->set_global_position(snapshot[POSITION].as_vector2());
    follow_body();
    body_->freeze = frozen;
    body_->linear_velocity = snapshot[LINEAR_VELOCITY].as_vector2();
    velocity_z = snapshot[VELOCITY_Z].as_real();
    set_height(snapshot[HEIGHT].as_real());
    set_available(snapshot[AVAILABLE].as_bool());
}

// ---- Ball_state ----

Ball_state::Ball_state(bool walking) : Pimlet_state(walking ? "Ball_walk" : "Ball_idle"), walk(walking) {}

Variant Ball_state::argument() const {
    return ball_id_;
}

void Ball_state::enter(const Variant& argument) {
    // An argument that is no valid id leaves ball null; hold is then not started and holding_
    // stays false, so physics_step does nothing and exit detaches nothing.
    ball_id_ = argument.is_int() ? static_cast<int>(argument.as_int()) : -1;
    ball = ball_id_ >= 0 ? dynamic_cast<Ball*>(network().object(ball_id_)) : nullptr;
    if (!debug().check(ball != nullptr, pimlet->full_id(), " holds no ball with ", argument)) return;
    pimlet->status->slappable = true;
    pimlet->status->objects_used.insert("Ball");
    if (walk) {
        if (!fun_modifier)
            if (const Object_key* entry = find_object_key("Ball"))
                fun_modifier = entry->fun.of(*pimlet->status);
        pimlet->velocity = pimlet->control().walking_direction;
        set_speed(0, true);
    }
    attaching_.start(hold(*ball));
}

Task<> Ball_state::hold(Ball& held) {
    co_await held.attach(*pimlet);
    // Set after the wait, so that an exit during it neither disconnects nor detaches. The time
    // counted also starts here, without the wait.
    holding_ = true;
    if (walk) enter_time = engine_msec();
    kick_ = pimlet->control().action1_started.connect(*this, [this] { ball->pimlet_kick(); });
    drop_ = pimlet->control().action2_started.connect(*this, [this] { pimlet->drop(); });
}

void Ball_state::enable() {
    if (!walk) pimlet->body->play_animation("Idle");
}

void Ball_state::exit() {
    // Cancelled first, so that a hold still waiting cannot attach after the exit.
    attaching_.clear();
    if (walk) pimlet->status->set_sprinting(false);
    if (!holding_) return;
    holding_ = false;
    pimlet->control().action1_started.disconnect(kick_);
    pimlet->control().action2_started.disconnect(drop_);
    // A holder released by force leaves the new holder alone.
    if (ball->pimlet == pimlet) ball->detach();
    if (walk) pimlet->status->add_time_spent("Ball", static_cast<double>(engine_msec() - enter_time));
}

void Ball_state::set_speed(double delta, bool animate) {
    Pimlet_state_walk::update_speed(*pimlet, animate);
    const Pimlet_status::Speed mode = pimlet->status->speed;
    double speed = Pimlet_state_walk::RUNNING_SPEED;
    if (mode == Pimlet_status::Speed::WALKING) speed = Pimlet_state_walk::WALKING_SPEED;
    if (mode == Pimlet_status::Speed::SPRINTING) speed = Pimlet_state_walk::SPRINTING_SPEED;
    if (fun_modifier) fun_modifier->update(delta, speed / Pimlet_state_walk::RUNNING_SPEED);
}

// An empty result stays in this state; an array names the next state and its argument. Passing the
// same ball id lets exit release the ball and the twin state take it up again.
Variant Ball_state::physics_step(double delta) {
    if (!holding_) return {};
    pimlet->velocity = pimlet->control().walking_direction;
    const bool still = pimlet->velocity == Vector2{};
    if (!walk) {
        if (!still) return Array{"Ball_walk", ball_id_};
        return {};
    }
    if (still) return Array{"Ball_idle", ball_id_};
    set_speed(delta, true);
    if (!timeline().is_rewinding()) {
        const Vector2 v = pimlet->velocity;
        pimlet->body->update_position_from_angle(Utils::world2screen_angle(std::atan2(v.y, v.x)));
    }
    if (!dynamic_cast<Pimlet_control_puppet*>(&pimlet->control())) timeline().move_and_slide(*pimlet);
    return {};
}
