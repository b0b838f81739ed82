/*
 * Lets a pimlet wear a carried toy as a body. Until it is worn, a Toy_body belongs to its Toy
 * through stored_body_; attach hands it to the holder and detach pops it back, while body_ points
 * to it in both cases. Toy_state, in an idle and a walk form, starts the attach in enter, works
 * once holding_ is set, and swaps with its twin as the pimlet starts or stops. Toy_rules settles
 * how the action button, walking and fun go together.
 */
#include "hand_objects/toy.h"

#include <cmath>

#include "app.h"
#include "engine/os/clock.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/sprite2d.h"
#include "ground_objects/object_keys.h"
#include "hand_objects/toy_bodies.h"
#include "hand_objects/toy_sheet.h"
#include "network/network.h"
#include "network/restore_lock.h"
#include "network/timeline.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/control/pimlet_control_puppet.h"
#include "pimlet/fun_modifier.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "utils/color_ramp.h"
#include "utils/debug.h"
#include "utils/prng.h"
#include "utils/state_machine.h"
#include "utils/utils.h"

namespace {

constexpr double PICK_UP_RADIUS = 40;
constexpr double BUBBLE_START_HEIGHT = 100;
constexpr double BUBBLE_SPEED = 3;
constexpr double BUBBLE_WALKING_FACTOR = 3.5;

template <size_t N>
Color shared_color(const std::array<Color, N>& colors) {
    return colors[static_cast<size_t>(PRNG::generator(true).randi_range(0, static_cast<int64_t>(N) - 1))];
}

template <class Body>
std::unique_ptr<Toy_body> make_toy_body() {
    return std::make_unique<Body>();
}

int shared_variant() {
    return static_cast<int>(PRNG::generator(true).randi_range(0, 2));
}

}  // namespace

// An unknown key gets a source of zeros that is static, so the returned reference stays valid.
const Fun_source& Toy_rules::fun() const {
    static const Fun_source none{"", 0, 0, 0};
    const Object_key* entry = find_object_key(key);
    return entry ? entry->fun : none;
}

// ---- Toy ----

Toy::Toy(std::string name, const Toy_rules& toy_rules, Body_maker body_maker)
    : Hand_object(std::move(name)), rules(toy_rules), make_body_(body_maker) {
    add_shape(Shape2d::circle(PICK_UP_RADIUS));
    collision_layer = Pimlet::AREA_LAYER;
    collision_mask = 0;
    monitoring = false;
    auto& floor = emplace_child<Sprite2D>("Sprite");
    floor.texture = toy_sheet::PATH;
    floor.region_enabled = true;
}

Toy::~Toy() = default;

void Toy::show_on_floor(art::Rect cell) {
    auto* floor = get_node_as<Sprite2D>("Sprite");
    toy_sheet::show_cell(*floor, cell);
    // The console keeps its own colours.
    if (rules.key != std::string_view("Game_console")) floor->self_modulate = color;
}

void Toy::init_states(Pimlet& holder) {
    // Toys with the same key share one pair of states on a holder; which toy is meant comes with
    // the state's argument.
    for (bool walk : {false, true}) {
        const std::string state_id = std::string(rules.key) + (walk ? "_walk" : "_idle");
        if (!holder.states().get_state(state_id))
            holder.add_state(std::make_unique<Toy_state>(rules, walk), state_id);
    }
}

void Toy::init_hud_symbol() {
    register_object_symbol(rules.key);
}

Task<> Toy::attach(Pimlet& holder) {
    if constexpr (Timeline::DEBUG) debug().print(full_id(), ".attach(", holder.full_id(), ")");
    co_await wait_for_unlock(locked, has_detached, [this] { return pimlet != nullptr; });
    if (!debug().check(pimlet == nullptr, full_id(), " already attached to ",
                       pimlet ? pimlet->full_id() : ""))
        release_stale_holder(*this);
    // The body is built at the first pick-up and reused later, so it takes colour and variant as
    // they are then.
    if (!body_) {
        stored_body_ = make_body_();
        stored_body_->color = color;
        stored_body_->variant = variant;
        body_ = stored_body_.get();
    }
    pimlet = &holder;
    // A body still worn elsewhere is not taken from its wearer: the holder keeps its own.
    if (!debug().check(stored_body_ != nullptr, full_id(), "'s body is still worn")) co_return;
    // The body comes from here: the holder takes it out of the toy.
    add_child(std::move(stored_body_));
    holder.push_body(*body_);
    body_->set_arms(Pimlet_body::Arm_state::IDLE);
    body_->set_legs(Pimlet_body::Leg_state::IDLE);
    body_->set_wind(false);
}

void release_stale_holder(Hand_object& toy) {
    Pimlet* stale = toy.pimlet;
    if (!stale) return;
    if (stale->status->object == &toy) stale->status->object = nullptr;
    const std::string& state_id = stale->current_state_id();
    const std::string prefix = toy.object_id() + "_";
    // For a ball, the prefix "Ball_" fits "Ball_idle" and "Ball_walk"; the id makes sure that the
    // state holds this toy and not another of its kind.
    const bool in_its_state = state_id.starts_with(prefix) && stale->states().argument() == Variant(toy.id);
    // Its exit detaches; whatever is left is taken back here.
    if (in_its_state) stale->change_state(stale->walking_direction_is_zero() ? "Idle" : "Walk");
    // Needed when the holder was in another state, or in one whose attach had not finished, since
    // its exit then does not detach this toy.
    if (toy.pimlet) toy.detach();
}

void Toy::detach() {
    if constexpr (Timeline::DEBUG) debug().print(full_id(), ".detach()");
    if (!debug().check(pimlet != nullptr, "No pimlet attached!")) return;
    Pimlet* holder = pimlet;
    // Popped just when the toy's own body is on top, which is also what the cast relies on;
    // ownership goes back to stored_body_, ready for the next attach.
    if (holder->body == body_) stored_body_.reset(static_cast<Toy_body*>(holder->pop_body().release()));
    pimlet = nullptr;
    // Sent last, since an attach waiting on it tests pimlet.
    has_detached.emit();
}

// ---- The five toys ----

const Toy_rules Bubble_wand::RULES{"Bubble_wand", true, false, false};
const Toy_rules Cuddly_toy::RULES{"Cuddly_toy", false, true, false};
const Toy_rules Game_console::RULES{"Game_console", true, false, false};
const Toy_rules Skipping_rope::RULES{"Skipping_rope", false, false, true};
const Toy_rules Yoyo::RULES{"Yoyo", true, false, false};

Bubble_wand::Bubble_wand() : Toy("Bubble_wand", RULES, make_toy_body<Bubble_wand_body>) {
    color = shared_color(Color_ramp::BRIGHT_COLORS);
    show_on_floor(art::toys::wand_floor);
}

void Bubble_wand::emit_bubble() {
    if (!pimlet || !body()) return;
    // Bubbles are added two levels above the pimlet, so they do not move along with it.
    Node* world = pimlet->parent() ? pimlet->parent()->parent() : nullptr;
    auto* view = body()->get_skin_node(body()->current_skin());
    if (!world || !view) return;
    const auto* start = view->get_node_as<Node2D>("Hip/Bubble_init");
    const Vector2 at = start ? start->global_position() : pimlet->global_position();
    const Array facing = body()->current_direction();
    Vector2 direction;
    if (facing.size() > 1) {
        // Facing up and right gives (1, -1), scaled to about (2.12, -2.12) at speed 3 and to about
        // (7.42, -7.42) when walking.
        if (facing[0].as_text() == "U") direction.y = -1;
        if (facing[0].as_text() == "D") direction.y = 1;
        if (facing[1].as_text() == "R") direction.x = 1;
        if (facing[1].as_text() == "L") direction.x = -1;
    }
    direction = direction.normalized() * BUBBLE_SPEED;
    if (pimlet->velocity.length() >= Pimlet::APPROX_ZERO) direction *= BUBBLE_WALKING_FACTOR;
    // The ground point is set 100 below the start point and the height to 100, so that the two
    // offset each other.
    world->emplace_child<Bubble>().init({at.x, at.y + BUBBLE_START_HEIGHT, BUBBLE_START_HEIGHT},
                                        {direction.x, direction.y, 0});
}

Cuddly_toy::Cuddly_toy() : Toy("Cuddly_toy", RULES, make_toy_body<Cuddly_toy_body>) {
    // Chosen before show_on_floor, which tints the sprite with color and is given the cell of the
    // variant.
    color = shared_color(Color_ramp::LIGHT_COLORS);
    variant = shared_variant();
    show_on_floor(art::toys::cuddly_toy_floor(variant));
}

Game_console::Game_console() : Toy("Game_console", RULES, make_toy_body<Game_console_body>) {
    variant = shared_variant();
    show_on_floor(art::toys::console_floor(variant));
}

Skipping_rope::Skipping_rope() : Toy("Skipping_rope", RULES, make_toy_body<Skipping_rope_body>) {
    color = shared_color(Color_ramp::BRIGHT_COLORS);
    show_on_floor(art::toys::rope_floor);
}

Yoyo::Yoyo() : Toy("Yoyo", RULES, make_toy_body<Yoyo_body>) {
    color = shared_color(Color_ramp::BRIGHT_COLORS);
    show_on_floor(art::toys::yoyo_floor);
}

// ---- Toy_state ----

Toy_state::Toy_state(const Toy_rules& toy_rules, bool walking)
    : Pimlet_state(std::string(toy_rules.key) + (walking ? "_walk" : "_idle")),
      rules(toy_rules),
      walk(walking) {}

void Toy_state::init(Node& owner) {
    Pimlet_state::init(owner);
    if (pimlet) fun_modifier = rules.fun().of(*pimlet->status);
}

Variant Toy_state::argument() const {
    return toy_id_;
}

// Null until attach is through, so callers have to test it.
Toy_body* Toy_state::toy_body() const {
    return holding_ && toy ? toy->body() : nullptr;
}

Variant Toy_state::other_state() const {
    return Array{std::string(rules.key) + (walk ? "_idle" : "_walk"), toy_id_};
}

void Toy_state::enter(const Variant& argument) {
    // An argument that is no valid id ends in the failed check: hold is not started and holding_
    // stays false, which makes physics_step do nothing.
    toy_id_ = argument.is_int() ? static_cast<int>(argument.as_int()) : -1;
    toy = toy_id_ >= 0 ? dynamic_cast<Toy*>(network().object(toy_id_)) : nullptr;
    if (!debug().check(toy != nullptr, pimlet->full_id(), " holds no toy with ", argument)) return;
    pimlet->status->slappable = true;
    pimlet->status->objects_used.insert(rules.key);
    if (rules.used_standing && !walk) pimlet->velocity = {};
    attaching_.start(hold(*toy));
}

Task<> Toy_state::hold(Toy& held) {
    co_await held.attach(*pimlet);
    holding_ = true;
    body = pimlet->body;
    if (auto* wand_body = dynamic_cast<Bubble_wand_body*>(body))
        wand_body->wand = dynamic_cast<Bubble_wand*>(&held);
    const bool rope_walk = rules.used_standing && walk;
    // A button already down when the toy arrives counts as use from now on, except when a toy used
    // standing is carried on a walk.
    active = !rope_walk && pimlet->control().action1;
    held.body()->set_active(active);
    if (active) enter_time = engine_msec();
    drop_ = pimlet->control().action2_started.connect(*this, [this] { pimlet->drop(); });
    drop_connected_ = true;
}

void Toy_state::enable() {
    Toy_body* shown = toy_body();
    if (walk || !shown) return;
    shown->play_animation("Idle");
    if (rules.used_standing) shown->set_active(active);
}

void Toy_state::exit() {
    // Cancelled first, so that a waiting hold cannot attach after the exit. A toy not yet held
    // needs little more than this.
    attaching_.clear();
    if (drop_connected_) pimlet->control().action2_started.disconnect(drop_);
    drop_connected_ = false;
    if (!holding_) return;
    holding_ = false;
    if (auto* wand_body = dynamic_cast<Bubble_wand_body*>(toy->body())) wand_body->wand = nullptr;
    // A holder released by force no longer holds it: its exit leaves the new holder alone.
    if (toy->pimlet == pimlet) toy->detach();
    // A use cut short by the exit still counts its time.
    if (active) add_use_time();
    active = false;
    // The worn body went back to the toy, so the state must not point to it any more.
    body = &pimlet->base_body();
}

void Toy_state::add_use_time() {
    pimlet->status->add_time_spent(rules.key, static_cast<double>(engine_msec() - enter_time));
}

// active is the button of the step before, so comparing it with pressed finds the start and end of
// a use: down at 1000 ms and up at 3500 ms adds 2500. Toys without fun_while_held start their fun
// afresh at the press and update it from the next step on; the others update it in each step, with
// a factor of 0.5 while unused.
void Toy_state::follow_use(double delta, bool pressed) {
    Toy_body* shown = toy_body();
    if (!active && pressed) {
        if (shown) shown->set_active(true);
        enter_time = engine_msec();
        if (!rules.fun_while_held && fun_modifier) fun_modifier->reset();
    } else if (active && !pressed) {
        if (shown) shown->set_active(false);
        add_use_time();
    } else if (active && pressed && !rules.fun_while_held && fun_modifier) {
        fun_modifier->update(delta);
    }
    if (rules.fun_while_held && fun_modifier) fun_modifier->update(delta, pressed ? 1 : 0.5);
    active = pressed;
}

Variant Toy_state::physics_step(double delta) {
    if (!holding_) return {};
    Pimlet_control& control = pimlet->control();
    pimlet->velocity = control.walking_direction;
    const bool moving = pimlet->velocity.length() >= Pimlet::APPROX_ZERO;
    if (!walk) {
        // A toy used standing keeps the pimlet in place while in use: the walking direction then
        // just turns the body, which is why velocity is cleared after it was read.
        if (moving && !(rules.used_standing && active)) return other_state();
        if (moving && !timeline().is_rewinding()) {
            const Vector2 ground = Utils::screen2world_velocity(pimlet->velocity, 1);
            body->update_position_from_angle(Utils::world2screen_angle(std::atan2(ground.y, ground.x)));
        }
        if (rules.used_standing) pimlet->velocity = {};
        follow_use(delta, control.action1);
        return {};
    }
    if (!moving) return other_state();
    // Pressing the button ends the walk for such a toy; hold in the idle state then sees the
    // button down and starts the use.
    if (rules.used_standing && control.action1) return Array{std::string(rules.key) + "_idle", toy_id_};
    Pimlet_state_walk::update_speed(*pimlet, true, rules.slows_in_use && active);
    if (!rules.used_standing) follow_use(delta, control.action1);
    if (!timeline().is_rewinding()) {
        const Vector2 v = pimlet->velocity;
        body->update_position_from_angle(Utils::world2screen_angle(std::atan2(v.y, v.x)));
    }
    if (!dynamic_cast<Pimlet_control_puppet*>(&control)) timeline().move_and_slide(*pimlet);
    return {};
}
