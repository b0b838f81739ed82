/*
 * Assembles a pimlet from child nodes and runs it tick by tick through its state machine, control
 * and status. get_collisions fills two lists of what is in reach, reachable_object picks one
 * target from them, and interact turns that target into state changes, objective marks and slaps.
 * Snapshots carry the lists, state, motion, control, status and objectives, so that the timeline
 * can restore and re-simulate. init must run before the first step or snapshot, as both use the
 * control it installs. Most node members are borrowed pointers to children of the pimlet.
 */
#include "pimlet/pimlet.h"

#include <cmath>

#include "app.h"
#include "engine/input/input.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/drawables2d.h"
#include "ground_objects/ground_object.h"
#include "hand_objects/hand_object.h"
#include "network/client.h"
#include "network/network.h"
#include "network/peer.h"
#include "network/rewindable_timer.h"
#include "network/timeline.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/control/pimlet_control_bot.h"
#include "pimlet/control/pimlet_control_player.h"
#include "pimlet/fun_notification.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet_animations.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_config.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/pimlet_status.h"
#include "pimlet/state/pimlet_state.h"
#include "ui/camera.h"
#include "utils/collisions.h"
#include "utils/debug.h"
#include "utils/load.h"
#include "utils/prng.h"
#include "utils/profiler.h"
#include "utils/state_machine.h"

namespace {

using Type = Objectives::Type;

// The phase moves about 2.08 a tick: its parity flips about every 12 ticks, shown then hidden.
constexpr double BLINK_MS = 8;
constexpr Vector2 REACH_OFFSET{0, -40};

// With monitoring off the mask is empty and the area detects nothing itself, yet it keeps its
// layer so that others can find it: Hand and Reaching_area look, Body and Feet are there to be
// found.
Area2d& add_area(Pimlet& pimlet, const char* name, double radius, Vector2 offset, bool monitoring) {
    auto& area = pimlet.emplace_child<Area2d>(name);
    area.add_shape(Shape2d::circle(radius), offset);
    area.collision_layer = Pimlet::AREA_LAYER;
    area.collision_mask = monitoring ? ~0u : 0u;
    area.monitoring = monitoring;
    return area;
}

// Resolves an id kept in a list or snapshot. The result is null when the value is not an integer
// or the object is of another type, so callers must test it.
template <class T>
T* registered(const Variant& id) {
    if (!id.is_int()) return nullptr;
    return dynamic_cast<T*>(network().object(static_cast<int>(id.as_int())));
}

// Climbs through the parents, as a zone may sit at any depth below its equipment; the nearest
// equipment wins.
Ground_object* ground_object_above(const Node& area) {
    for (Node* node = area.parent(); node; node = node->parent()) {
        if (auto* equipment = dynamic_cast<Ground_object*>(node)) return equipment;
    }
    return nullptr;
}

// Weights of the head styles and the voice pitches by the name's gender.
constexpr PRNG::Proba BOY_HEADS[] = {PRNG::COMMON,    PRNG::RARE, PRNG::RARE,
                                     PRNG::VERY_RARE, PRNG::RARE, PRNG::VERY_RARE};
constexpr PRNG::Proba GIRL_HEADS[] = {PRNG::RARE, PRNG::COMMON,    PRNG::VERY_RARE,
                                      PRNG::RARE, PRNG::VERY_RARE, PRNG::RARE};
// The position in the table is the voice_pitch drawn: 2 dominates for boys, 0 for girls.
constexpr PRNG::Proba BOY_VOICES[] = {PRNG::RARE, PRNG::COMMON, PRNG::DOMINANT};
constexpr PRNG::Proba GIRL_VOICES[] = {PRNG::DOMINANT, PRNG::COMMON, PRNG::RARE};

template <size_t N>
int weighted_draw(const PRNG::Proba (&weights)[N]) {
    // The candidates are the indices 0 to N - 1, not the weights, because the caller stores the
    // index as the style or pitch.
    std::vector<int> indices;
    for (size_t i = 0; i < N; ++i)
        indices.push_back(static_cast<int>(i));
    return PRNG::random_index(
        indices, [&](const int& i) { return static_cast<int>(weights[i]); }, true);
}

}  // namespace

Pimlet::Pimlet(std::string name) : Character_body2d(std::move(name)) {
    build();
}

Pimlet::~Pimlet() = default;

void Pimlet::build() {
    add_shape(Shape2d::circle(GROUND_RADIUS), {}, 0, "Ground_collision");
    collision_layer = PIMLET_LAYER;
    collision_mask = 1;
    skin = std::make_shared<Pimlet_skin>();
    status = std::make_shared<Pimlet_status>();
    objectives = std::make_shared<Objectives>();
    invulnerability_timer = Rewindable_timer::create(INVULNERABILITY_SECONDS);
    // Left running, it would make the new pimlet invulnerable and blinking.
    invulnerability_timer->stop();

    body = &emplace_child<Pimlet_body>("Pimlet_body");
    // Its states play animations from init on, which may come before the tree readies the body.
    body->init_from_internal_sprites();
    canvas_layer = &emplace_child<Node2D>("CanvasLayer");
    name_label_ = &canvas_layer->emplace_child<Text2D>("Name_label");
    name_label_->centered = true;
    name_label_->position = {0, -230};
    path_to_target = &canvas_layer->emplace_child<Line2D>("Path_to_target");
    // The first point stays on the pimlet; step writes the target's offset into the second.
    path_to_target->points = {{}, {}};
    path_to_target->visible = false;

    states_ = &emplace_child<State_machine>("States");
    states_->emplace_child<Pimlet_state_idle>();
    states_->emplace_child<Pimlet_state_walk>();
    states_->emplace_child<Pimlet_state_slap>();
    states_->emplace_child<Pimlet_state_cry>();
    states_->emplace_child<Pimlet_state_sleep>();

    hand_ = &add_area(*this, "Hand", HAND_RADIUS, {}, true);
    reaching_area_ = &add_area(*this, "Reaching_area", REACH_RADIUS, REACH_OFFSET, true);
    body_area_ = &add_area(*this, "Body", BODY_RADIUS, HAND_ORIGIN, false);
    feet_ = &add_area(*this, "Feet", FEET_RADIUS, {}, false);
    // There is no control yet, so the hand goes to HAND_ORIGIN.
    place_hand();
}

// ---- Set-up ----

void Pimlet::update_name(const std::string& name, bool is_bot, const std::string& special) {
    pimlet_name = name;
    std::string text = name;
    Color tint = WHITE;
    if (!special.empty()) {
        text += " (" + tr(special) + ")";
        tint = ORANGE_RED;
    }
    // The brackets also enclose the special suffix, as in "[name (special)]", and a special bot
    // keeps the orange red instead of gold.
    if (is_bot) {
        text = "[" + text + "]";
        if (special.empty()) tint = GOLD;
    }
    name_label_->text = text;
    name_label_->color = tint;
}

void Pimlet::init(std::unique_ptr<Pimlet_control> new_control, std::shared_ptr<Pimlet_skin> new_skin) {
    update_control(std::move(new_control));
    if (new_skin) {
        set_skin(std::move(new_skin));
    } else {
        // Looks the skin up by pimlet_name, so update_name has to come before init for a
        // predefined skin to be found.
        pick_skin();
    }
    body->animations().init(skin);
    status->init(*this);
    states_->init(*this);
    // Comes after states_->init, which hands the pimlet to the states, and after the control is in
    // place.
    change_state("Idle");
    if constexpr (Timeline::SMOOTH_POSITIONS) {
        timeline().rewind_started.connect(*this, [this] { push_position(); });
        timeline().rewind_ended.connect(*this, [this] { pop_position(); });
    }
}

Pimlet_control& Pimlet::update_control(std::unique_ptr<Pimlet_control> new_control) {
    // Copied, since leaving the state may change what the machine reports. The old state is left
    // while the old control is still in place and entered again, with the same argument, under the
    // new one. On the first call there is no state, and both steps are skipped.
    const std::string state_id = states_->current_id();
    const Variant argument = states_->argument();
    if (!state_id.empty()) states_->exit_state();
    // The old control may be the one whose event led here: kept, out of the tree, until the next swap.
    if (control_ptr) retired_control_ = remove_child(*control_ptr);
    new_control->init(*this);
    // Taken before the move below empties new_control. The tree owns the control from then on, and
    // control_ptr only borrows it.
    control_ptr = new_control.get();
    add_child(std::move(new_control));
    if (!state_id.empty()) states_->change_state(state_id, argument);
    return *control_ptr;
}

State& Pimlet::add_state(std::unique_ptr<State> state, std::string state_id) {
    return states_->add_state(*this, std::move(state), std::move(state_id));
}

void Pimlet::set_skin(std::shared_ptr<Pimlet_skin> new_skin) {
    skin = std::move(new_skin);
    body->set_skin(skin);
    path_to_target->default_color = skin->get_tshirt_color();
}

// A predefined skin for the name is used whole. Otherwise everything is random at first, then a
// name from the list gets its head and voice drawn again with the weights of its gender; a name
// outside the list keeps the first draw.
void Pimlet::pick_skin() {
    auto picked = std::make_shared<Pimlet_skin>();
    const Pimlet_config& config = pimlet_config();
    if (const Variant* predefined = config.PREDEFINED_SKINS.find(pimlet_name);
        predefined && predefined->is_array()) {
        picked->from_array(predefined->as_array());
    } else {
        picked->random_init();
        const auto& names = config.POSSIBLE_NAMES;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] != pimlet_name) continue;
            // The list holds the boys' names first: indices below FIRST_GIRL_NAME are theirs.
            const bool boy = static_cast<int>(i) < Pimlet_config::FIRST_GIRL_NAME;
            picked->head_skin = boy ? weighted_draw(BOY_HEADS) : weighted_draw(GIRL_HEADS);
            picked->voice_pitch = boy ? weighted_draw(BOY_VOICES) : weighted_draw(GIRL_VOICES);
            break;
        }
    }
    set_skin(std::move(picked));
}

void Pimlet::set_peer(int peer) {
    // The link goes both ways, so the pimlet's id must be set by now. Without a record for that
    // peer, peer_id is still stored.
    if (std::shared_ptr<Peer> record = network().find_peer(peer)) record->pimlet_id = id;
    peer_id = peer;
}

void Pimlet::init_camera() {
    Result<Loaded_scene> scene = load().scene("ui/camera");
    std::unique_ptr<Node> instance = scene.ok() ? scene.value().instantiate() : make_camera_scene();
    // The typed pointer stays valid after the instance moves into the body, which then owns it. If
    // the root is not a Camera, the instance is destroyed on return and camera stays null.
    camera = dynamic_cast<Camera*>(instance.get());
    if (!debug().check(camera != nullptr, full_id(), " got no camera")) return;
    camera->init(this);
    body->add_child(std::move(instance));
    // The camera hangs from the body, so restoring and replaying the pimlet would drag the view
    // along. Its global position is saved before each such phase and put back after it.
    Timeline& line = timeline();
    line.events_application_started.connect(*this, [this] { push_camera_position(); });
    line.rewind_started.connect(*this, [this] { push_camera_position(); });
    line.events_application_ended.connect(*this, [this] { pop_camera_position(); });
    line.rewind_ended.connect(*this, [this] { pop_camera_position(); });
    App::current().input().event_received.connect(*this, [this](const Input_event& event) {
        if (event.kind != Input_kind::MOUSE_BUTTON && event.kind != Input_kind::MOUSE_MOTION) return;
        const Vector2 window = App::current().input().window_size;
        const Camera2D& view = camera->camera();
        const Vector2 center = view.screen_center(window);
        // From screen to world: with a window of 800 by 600, a zoom of 2 and the view centred on
        // (100, 50), a cursor at (600, 300) lies 200 right of the middle, which makes (200, 50).
        mouse_world_position = center + (event.position - window / 2) / view.zoom;
    });
}

// ---- Queries ----

std::string Pimlet::full_id() const {
    return pimlet_name + "[" + std::to_string(id) + "," + (control_ptr ? control_ptr->id() : "") + "]";
}

State* Pimlet::current_state() const {
    return states_->current_state();
}

const std::string& Pimlet::current_state_id() const {
    return states_->current_id();
}

void Pimlet::change_state(const std::string& state_id, const Variant& argument) {
    states_->change_state(state_id, argument);
}

bool Pimlet::is_walking() const {
    const std::string& state_id = current_state_id();
    return state_id.size() >= 4 && state_id.compare(state_id.size() - 4, 4, "walk") == 0;
}

Pimlet_body& Pimlet::base_body() const {
    // The pimlet's own body, even while push_body has put a toy's in its place.
    return saved_body ? *saved_body : *body;
}

bool Pimlet::is_player() const {
    if (dynamic_cast<const Pimlet_control_player*>(control_ptr)) return true;
    // A bot standing in for a player.
    return is_bot_player && dynamic_cast<const Pimlet_control_bot*>(control_ptr);
}

bool Pimlet::same_team(const Pimlet& other) const {
    // -1 means no team, so two pimlets without one are not teammates.
    return status->team != -1 && status->team == other.status->team;
}

bool Pimlet::is_invulnerable() const {
    return !invulnerability_timer->is_stopped() || !status->slappable;
}

bool Pimlet::can_sprint() const {
    const auto* state = dynamic_cast<const Pimlet_state*>(current_state());
    // Holding a toy does not prevent sprinting by itself, only together with an active state.
    if (held_object() && state && state->is_active()) return false;
    if (state && state->cant_sprint()) return false;
    if (ridden_object()) return false;
    return status->can_sprint();
}

bool Pimlet::is_there_pimlet_on_object(int object_id) const {
    const auto* equipment = dynamic_cast<const Ground_object*>(network().object(object_id));
    // Occupancy is read from available(). An id that does not lead to equipment gives false.
    return equipment && !equipment->available();
}

Hand_object* Pimlet::held_object() const {
    return dynamic_cast<Hand_object*>(status->object);
}

Ground_object* Pimlet::ridden_object() const {
    return dynamic_cast<Ground_object*>(status->ground_object);
}

bool Pimlet::walking_direction_is_zero() const {
    return control_ptr->walking_direction.length() < APPROX_ZERO;
}

// Preference goes to riders in a slap zone, then the nearest pimlet, then a toy, then equipment.
// At most one field of the result is filled, which interact relies on when it tests them in turn.
Reach Pimlet::reachable_object() const {
    std::vector<Pimlet*> candidates;
    for (const Variant& entry : reachable_objects_list) {
        if (entry.is_array()) {
            const Array& zone = entry.as_array();
            // A slap zone is listed as [equipment id, zone id] and a pimlet as a bare id, as
            // get_collisions writes them.
            auto* equipment = zone.size() == 2 ? registered<Ground_object>(zone[0]) : nullptr;
            if (!equipment) continue;
            // A rider is the equipment's affair: no invulnerability test.
            std::vector<Pimlet*> riders = equipment->slapped_pimlet(static_cast<int>(zone[1].as_int(-1)));
            // Returns at once, even when a pimlet on foot is closer.
            if (!riders.empty()) return {.pimlets = std::move(riders)};
        } else if (auto* other = registered<Pimlet>(entry); other && !other->is_invulnerable()) {
            candidates.push_back(other);
        }
    }
    Pimlet* nearest = nullptr;
    double nearest_distance = 0;
    const Vector2 here = global_position();
    for (Pimlet* candidate : candidates) {
        const double distance = (candidate->global_position() - here).length_squared();
        // Squared lengths sort like the lengths themselves, without the root. The strict test lets
        // the first one listed win a tie.
        if (!nearest || distance < nearest_distance) {
            nearest = candidate;
            nearest_distance = distance;
        }
    }
    if (nearest) return {.pimlets = {nearest}};
    if (Hand_object* toy = reachable_hand_object()) return {.pimlets = {}, .hand_object = toy};
    return {.pimlets = {}, .hand_object = nullptr, .ground_object = reachable_ground_object_equipment()};
}

Hand_object* Pimlet::reachable_hand_object() const {
    if (!game_flags.has_ground_object_interactions) return nullptr;
    for (const Variant& entry : reachable_ground_objects_list) {
        // Availability is tested again here, because the list may date from an earlier moment or a
        // restored snapshot, and the toy may have been taken since.
        if (auto* toy = registered<Hand_object>(entry); toy && toy->available()) return toy;
    }
    return nullptr;
}

Ground_object* Pimlet::reachable_ground_object_equipment() const {
    if (!game_flags.has_ground_object_interactions) return nullptr;
    // The last available piece in the list wins, whereas for toys the first one does.
    Ground_object* last = nullptr;
    for (const Variant& entry : reachable_ground_objects_list) {
        if (auto* equipment = registered<Ground_object>(entry); equipment && equipment->available())
            last = equipment;
    }
    return last;
}

Synced_object* Pimlet::reachable_ground_object() const {
    if (Hand_object* toy = reachable_hand_object()) return toy;
    return reachable_ground_object_equipment();
}

// ---- Actions ----

void Pimlet::interact() {
    if constexpr (Timeline::DEBUG) debug().print(full_id(), ".interact()");
    if (game_flags.has_custom_interactions) {
        has_just_interacted.emit();
        return;
    }
    const Reach target = reachable_object();
    if (ridden_object()) {
        // Whatever is in reach: the riding state's exit dismounts.
        leave_or_walk();
    } else if (target.empty()) {
        // The argument tells the Slap state whether somebody was hit: false here for a slap in the
        // air, true further down.
        change_state("Slap", false);
    } else if (Ground_object* equipment = target.ground_object) {
        equipment->unsync();
        const std::string key = equipment->object_id();
        change_state(equipment->get_state(*this), equipment->id);
        objectives->mark_as_failed(Type::NO_PLAY, key);
    } else if (Hand_object* toy = target.hand_object) {
        const std::string key = toy->object_id();
        assign_object(*toy);
        objectives->mark_as_failed(Type::NO_KEEP, key);
    } else {
        // Entered before the theft, so that steal_object finds the slapper in Slap and leaves the
        // toy's state for later.
        change_state("Slap", true);
        for (Pimlet* victim : target.pimlets) {
            timeline().push_interaction(id, victim->id);
            steal_object(*victim);
            // Must follow steal_object, which may send a robbed victim to Idle; Cry then replaces
            // it.
            victim->change_state("Cry");
            give_slap(*victim);
            victim->receive_slap(this);
        }
    }
}

void Pimlet::steal_object(Pimlet& victim) {
    Hand_object* toy = victim.held_object();
    if (!toy) return;
    if constexpr (Timeline::DEBUG)
        debug().print(full_id(), " steals ", toy->full_id(), " from ", victim.full_id());
    const std::string key = toy->object_id();
    // The toy passes straight from one status to the other. It is not made available in between,
    // so no third pimlet can pick it up.
    status->object = toy;
    victim.status->object = nullptr;
    objectives->mark_as_done(Type::STEAL, key);
    objectives->mark_as_failed(Type::NO_STEAL);
    objectives->mark_as_failed(Type::NO_KEEP, key);
    victim.objectives->mark_as_failed(Type::NO_STOLEN);
    if (victim.current_state_id() != "Cry") victim.change_state("Idle");
    // A slapper takes the toy's state when its slap ends.
    if (current_state_id() != "Slap") enter_toy_state(*toy);
    // The state changes above may have made the pimlet let go of the toy, so the theft is
    // announced only if it still holds it.
    if (held_object() == toy) has_just_stolen_object.emit(*toy);
}

void Pimlet::assign_object(Hand_object& toy) {
    status->object = &toy;
    // Marked taken before the state change, so that reachable_hand_object stops offering it to
    // others.
    toy.set_available(false);
    if constexpr (Timeline::DEBUG) debug().print(full_id(), " is assigned ", toy.full_id());
    timeline().push_interaction(id, toy.id);
    enter_toy_state(toy);
}

void Pimlet::enter_toy_state(Hand_object& toy) {
    change_state(toy.get_state(*this), toy.id);
}

void Pimlet::drop(bool update_state) {
    if constexpr (Timeline::DEBUG) debug().print(full_id(), ".drop()");
    Hand_object* toy = held_object();
    if (!toy) return;
    toy->set_available(true);
    // Emptied before any state change, so the code that runs on leaving the toy's state already
    // finds the hand empty.
    status->object = nullptr;
    // With false the toy stays where it was and the state is kept; both are left to the caller.
    if (!update_state) return;
    toy->set_global_position(global_position());
    leave_or_walk();
}

void Pimlet::leave_or_walk() {
    change_state(walking_direction_is_zero() ? "Idle" : "Walk");
}

void Pimlet::give_slap(Pimlet& victim) {
    status->add_slap_given(victim.id);
    if (camera) camera->shake(GIVEN_SHAKE, GIVEN_SHAKE_SECONDS);
}

void Pimlet::receive_slap(Pimlet* slapper) {
    // A slap without a slapper is recorded under the id -1.
    status->add_slap_received(slapper ? slapper->id : -1);
    if (camera) camera->shake(RECEIVED_SHAKE, RECEIVED_SHAKE_SECONDS);
}

void Pimlet::receive_scold() {
    status->add_scold_received();
    objectives->mark_as_failed(Type::NO_SCOLD);
}

// Puts a toy's body in place of the pimlet's own, which waits outside the tree until pop_body. The
// checks come before any node moves, so a refused call leaves both bodies where they were.
void Pimlet::push_body(Pimlet_body& toy_body) {
    if constexpr (Timeline::DEBUG) debug().print(pimlet_name, " push_body(", toy_body.name(), ")");
    if (!debug().check(saved_body == nullptr, pimlet_name, " trying to push already pushed body")) return;
    if (!debug().check(toy_body.parent() != this, "Body pushed is already child of pimlet")) return;
    if (!debug().check(toy_body.parent() != nullptr, pimlet_name, " was given a body that nobody holds"))
        return;
    std::unique_ptr<Node> worn = toy_body.parent()->remove_child(toy_body);
    // The camera is a child of the body about to be replaced. Left there, it would go out of the
    // tree with it.
    std::unique_ptr<Node> camera_node = camera ? camera->parent()->remove_child(*camera) : nullptr;
    saved_body = body;
    // Ownership moves from the tree to saved_body_owner_, which keeps the body alive while
    // saved_body points to it.
    saved_body_owner_.reset(static_cast<Pimlet_body*>(remove_child(*body).release()));
    add_child(std::move(worn));
    if (camera_node) toy_body.add_child(std::move(camera_node));
    toy_body.animations().init(skin);
    toy_body.set_skin(skin);
    // The mood is carried over to the toy's body here and back again in pop_body, so the face does
    // not change with the swap.
    toy_body.update_mood(saved_body->current_mood);
    body = &toy_body;
}

// Reverses push_body and hands the toy's body to the caller, who now owns it: ignoring the result
// destroys that body. Null means that nothing had been pushed.
std::unique_ptr<Pimlet_body> Pimlet::pop_body() {
    if constexpr (Timeline::DEBUG) debug().print(pimlet_name, " pop_body()");
    if (!debug().check(saved_body != nullptr, pimlet_name, " trying to pop body that was never pushed"))
        return nullptr;
    std::unique_ptr<Node> camera_node = camera ? camera->parent()->remove_child(*camera) : nullptr;
    std::unique_ptr<Pimlet_body> toy_body(static_cast<Pimlet_body*>(remove_child(*body).release()));
    add_child(std::move(saved_body_owner_));
    if (camera_node) saved_body->add_child(std::move(camera_node));
    saved_body->update_mood(toy_body->current_mood);
    // Switched only now, because the lines above still need body to mean the toy's.
    body = saved_body;
    saved_body = nullptr;
    return toy_body;
}

void Pimlet::update_fun(double difference) {
    if (!network().is_server()) return;
    status->fun += difference;
    client().call_function(id, "update_fun", difference);
    show_fun(difference);
}

void Pimlet::update_fun_silent(double difference) {
    push_fun(difference, false);
}

void Pimlet::push_fun(double difference, bool shown) {
    // A NaN or an infinity is dropped, as adding one would spoil the total for good.
    if (!network().is_server() || !std::isfinite(difference)) return;
    push_host_change("add_fun", difference, status->fun);
    client().call_function(id, shown ? "update_fun" : "update_fun_silent", difference);
    if (shown) show_fun(difference);
}

void Pimlet::push_time_close_to_teacher(double seconds) {
    if (!network().is_server() || !std::isfinite(seconds) || seconds <= 0) return;
    push_host_change("add_time_close_to_teacher", seconds, status->time_spent_close_to_teacher);
}

// The amount reaches the counter by one path: through an event when push_event accepts it,
// directly otherwise. The order of the tests matters, since the first true one stops the
// evaluation and no event is then pushed while others are applied or re-simulated.
void Pimlet::push_host_change(const char* method, double amount, double& counter) {
    Timeline& line = timeline();
    // Inside an event or a re-simulated step the change is made again with them: no event of its own.
    if (line.is_applying_events() || line.is_rewinding() || !line.push_event(id, method, amount))
        counter += amount;
}

void Pimlet::apply_fun_event(const Variant& difference) {
    // The amount arrives as a Variant, so its type has to be tested here as well as its value.
    if (!difference.is_number() || !std::isfinite(difference.as_real())) return;
    status->fun += difference.as_real();
}

void Pimlet::apply_time_close_to_teacher_event(const Variant& seconds) {
    if (!seconds.is_number() || !std::isfinite(seconds.as_real()) || seconds.as_real() <= 0) return;
    status->time_spent_close_to_teacher += seconds.as_real();
}

void Pimlet::update_fun_call(const Variant& difference) {
    if (network().is_server()) return;
    // A guest only shows the label here; status->fun is not touched.
    show_fun(difference.as_real());
}

// Nothing to show, but the name must be in the call table because push_fun calls it on the guests.
void Pimlet::update_fun_silent_call(const Variant&) {}

void Pimlet::show_fun(double difference) {
    // The canvas layer owns the notification, which removes itself once faded, so several can be
    // on screen together.
    canvas_layer->emplace_child<Fun_notification>().init(difference);
    fun_shown.emit(difference);
}

void Pimlet::mark_no_sprint_failed() {
    objectives->mark_as_failed(Type::NO_SPRINT);
}

const Call_table& Pimlet::callable() const {
    // Built on the first call and shared by every pimlet.
    static const Call_table table = {
        callable_method("update_fun", &Pimlet::update_fun_call),
        callable_method("update_fun_silent", &Pimlet::update_fun_silent_call),
    };
    return table;
}

// ---- Per tick ----

void Pimlet::physics_process(double delta) {
    step(delta);
}

void Pimlet::step(double seconds) {
    const bool rewinding = timeline().is_rewinding();
    // Skipped while rewinding, or one key press could toggle the line again in each re-simulated
    // step.
    if (!rewinding && App::current().input().is_action_just_pressed("debug")) {
        debug_line_shown_ = !debug_line_shown_;
        path_to_target->visible = debug_line_shown_;
    }
    if (debug_line_shown_) path_to_target->points[1] = bot_target_offset();
    // The state runs before the control, so it works with the directions left by the previous
    // step. The hand comes after the control to follow its latest aim.
    states_->physics_step(seconds);
    blink();
    control_ptr->physics_step(seconds);
    place_hand();
    place_overlay();
    status->physics_process(seconds);
}

Vector2 Pimlet::bot_target_offset() const {
    const auto* bot = dynamic_cast<const Pimlet_control_bot*>(control_ptr);
    const auto* goal = bot ? dynamic_cast<const Node2D*>(bot->target()) : nullptr;
    // Relative to the pimlet, because the line is drawn in its frame; without a bot or a placed
    // target it shrinks to a point.
    return goal ? goal->global_position() - global_position() : Vector2{};
}

void Pimlet::blink() {
    if (invulnerability_timer->is_stopped()) {
        // Set on every stopped tick, so a blink that ends on a hidden phase cannot leave the body
        // invisible.
        body->visible = true;
        return;
    }
    const double phase =
        invulnerability_timer->ratio() * static_cast<double>(invulnerability_timer->duration) / BLINK_MS;
    // A ratio of 0.5 over 800 ms gives 400 / 8 = 50, even, so the body shows; at 392 ms it is 49
    // and the body is hidden.
    body->visible = static_cast<int64_t>(std::round(phase)) % 2 == 0;
}

void Pimlet::place_hand() {
    const Vector2 aim = control_ptr ? control_ptr->action_direction : Vector2{};
    // An aim of (1, 0) puts the hand HAND_REACH to the right of its origin, and a zero aim leaves
    // it there.
    hand_->position = HAND_ORIGIN + aim * HAND_REACH;
}

void Pimlet::place_overlay() {
    // The body carries the smoothing offset; a rider's body is drawn by the equipment.
    canvas_layer->position = ridden_object() ? Vector2{} : body->position;
}

void Pimlet::push_position() {
    // A rider gets no smoothing: its offset is cleared here and again in pop_position, so none is
    // left over if it mounts or dismounts during the rewind.
    if (ridden_object()) {
        body->clear_position();
    } else {
        body->push_position();
    }
}

void Pimlet::pop_position() {
    if (ridden_object()) {
        body->clear_position();
    } else {
        body->pop_position();
    }
}

void Pimlet::push_camera_position() {
    if (camera) saved_camera_pos = camera->global_position();
}

void Pimlet::pop_camera_position() {
    // The saved position is global and the camera's own is relative to the body, so the difference
    // is added: saved at x = 100 and now at 110, it moves by -10.
    if (camera) camera->position += saved_camera_pos - camera->global_position();
}

// ---- Timeline ----

Event_target* Pimlet::event_control() {
    return control_ptr;
}

int Pimlet::ridden_object_id() const {
    return status->ground_object ? status->ground_object->id : -1;
}

int Pimlet::held_object_id() const {
    return status->object ? status->object->id : -1;
}

Character_body& Pimlet::pimlet_body() {
    // The body worn at the moment, possibly a toy's, unlike base_body.
    return *body;
}

int Pimlet::ground_collision_shape() const {
    return find_shape("Ground_collision");
}

std::vector<Area2d*> Pimlet::overlaps(const Area2d& area) const {
    // During rewinds and restores the engine's lists are stale.
    const bool regular = timeline().is_saving();
    const char* section = regular ? "Regular collisions" : "Manual collisions";
    Profiler& profiler = debug().profiler();
    profiler.start(section);
    std::vector<Area2d*> found =
        regular ? area.get_overlapping_areas() : collisions().get_overlapping_areas(area);
    profiler.stop(section);
    return found;
}

void Pimlet::get_collisions() {
    // The lists are rebuilt from nothing and hold ids instead of pointers, so they can travel in a
    // snapshot and be resolved again by registered.
    reachable_objects_list.clear();
    reachable_ground_objects_list.clear();
    for (Area2d* area : overlaps(*hand_)) {
        // The hand overlaps the pimlet's own Body area too; without this test it could slap
        // itself.
        if (area->name() == "Body" && area != body_area_) {
            if (auto* other = dynamic_cast<Pimlet*>(area->parent()))
                reachable_objects_list.push_back(other->id);
        } else if (area->name().starts_with(Ground_object::SLAP_ZONE_PREFIX)) {
            if (Ground_object* equipment = ground_object_above(*area))
                reachable_objects_list.push_back(Array{equipment->id, equipment->area_id(*area)});
        }
    }
    for (Area2d* area : overlaps(*reaching_area_)) {
        if (auto* toy = dynamic_cast<Hand_object*>(area)) {
            // Taken toys are left out already here, while equipment is listed regardless and
            // tested when the list is read.
            if (toy->available()) reachable_ground_objects_list.push_back(toy->id);
        } else if (area->name() == Ground_object::REACHABLE_AREA) {
            if (auto* equipment = dynamic_cast<Ground_object*>(area->parent()))
                reachable_ground_objects_list.push_back(equipment->id);
        }
    }
}

Array Pimlet::save_snapshot() {
    // Refreshed first, so the snapshot holds what is in reach at the moment of saving. The order
    // of the slots below must match the indices that restore_snapshot reads.
    get_collisions();
    return {Array{reachable_objects_list, reachable_ground_objects_list},
            Array{current_state_id(), states_->argument()},
            position,
            velocity,
            control_ptr->save_snapshot(),
            status->save_snapshot(),
            objectives->save_snapshot()};
}

void Pimlet::restore_snapshot(const Array& snapshot) {
    if (!debug().check(snapshot.size() >= SIZE, full_id(), " got a snapshot of ", snapshot.size(), " slots"))
        return;
    const Array& lists = snapshot[COLLISIONS].as_array();
    if (lists.size() == 2) {
        reachable_objects_list = lists[0].as_array();
        reachable_ground_objects_list = lists[1].as_array();
    }
    const Array& state = snapshot[STATE].as_array();
    // An id that the state machine does not know keeps the current state. The state is restored
    // before motion, control and status, so whatever entering or leaving a state does to them is
    // overwritten by the saved values.
    if (state.size() == 2 && state[0].is_text() && states_->get_state(state[0].as_text()))
        change_state(state[0].as_text(), state[1]);
    position = snapshot[POSITION].as_vector2();
    velocity = snapshot[VELOCITY].as_vector2();
    place_overlay();
    control_ptr->restore_snapshot(snapshot[CONTROL].as_array());
    status->restore_snapshot(snapshot[STATUS].as_array());
    objectives->restore_snapshot(snapshot[OBJECTIVES].as_array());
}

void Pimlet::restore_host_values(const Array& snapshot) {
    // Touches the status alone: state, position and control keep their local values, and a
    // snapshot that is too short is ignored.
    if (snapshot.size() >= SIZE && snapshot[STATUS].is_array())
        status->restore_host_values(snapshot[STATUS].as_array());
}

std::unique_ptr<Node> make_pimlet_scene() {
    // The pimlet has its nodes but no control yet; init still has to be called.
    return std::make_unique<Pimlet>();
}
