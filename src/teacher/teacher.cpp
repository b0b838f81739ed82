/*
 * Moves the teacher on every machine while the host alone takes its decisions. Each tick, live or
 * re-simulated, goes through step, which runs the current state first; the host then looks for
 * slaps, may start a chase, and decides afresh once the target is near. A timer asks for the same
 * decision: stand idle, or walk to the marker with the most pimlets around it. Scolding and the
 * endgame are timeline events, so a direct call only records the event and the effect comes when
 * the timeline applies it. The constructor builds the nodes, init places the teacher and sets the
 * first state, and start comes after both.
 */
#include "teacher/teacher.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/drawables2d.h"
#include "engine/scene/timer.h"
#include "network/network.h"
#include "network/timeline.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "pimlet/state/pimlet_state.h"
#include "teacher/teacher_body.h"
#include "teacher/teacher_state.h"
#include "utils/state_machine.h"
#include "utils/unstucker.h"
#include "utils/utils.h"

namespace {

// The sight: a long box ahead, turned with the teacher, and a ring of what it notices around it.
const Vector2 VISION_SIZE{1000, 600};
constexpr double VISION_REACH = 550;
constexpr double SURROUNDINGS_RADIUS = 300;
// These are indexes into the area's shapes and follow the order of the add_shape calls in build.
// Swapping those calls would make update_sight turn the circle and leave the box where it is.
constexpr int DIRECT_VISION = 0;
constexpr int SURROUNDINGS = 1;
// Serves both as the shortest distance that still gives a direction and as the slack in seconds
// when sight time is compared with a whole batch.
constexpr double APPROX_ZERO = 1e-5;
constexpr double SIGHT_BATCH = 1.0;  // s of sight per event

// Accepts "Marker9" or "Marker12" but not "Marker", "End" or "Teacher_end_marker", so pick_target
// does not walk to the places kept for the endgame and the school.
bool is_target_marker(const std::string& name) {
    if (!name.starts_with("Marker") || name.size() == 6) return false;
    // Starts after the six letters of "Marker". The cast matters because std::isdigit is undefined
    // for a negative char.
    for (size_t i = 6; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

bool is_host() {
    return network().is_server();
}

}  // namespace

Teacher::Teacher(std::string name) : Character_body2d(std::move(name)) {
    build();
}

Teacher::~Teacher() = default;

void Teacher::build() {
    add_shape(Shape2d::circle(RADIUS), {}, 0, "Ground_collision");
    collision_layer = TEACHER_LAYER;
    collision_mask = 1;
    body = &emplace_child<Teacher_body>("Body");
    // The parts must exist before setup, which finds them by path and collects the arms.
    build_teacher_body(*body);
    body->setup();

    // start sets this going on the host, and every decision starts it again with a new random
    // period.
    behavior_change_timer =
        &Utils::add_timer(*this, FIRST_DECISION_SECONDS, true, [this] { behavior_decision(); });
    behavior_change_timer->set_name("Behavior_change_timer");

    states_ = &emplace_child<State_machine>("States");
    states_->emplace_child<Teacher_state_idle>();
    states_->emplace_child<Teacher_state_walk>();
    states_->emplace_child<Teacher_state_chase>();
    states_->emplace_child<Teacher_state_scold>();

    detection_area_ = &emplace_child<Area2d>("Detection_area");
    detection_area_->add_shape(Shape2d::rectangle(VISION_SIZE), {VISION_REACH, 0}, 0, "Direct_vision");
    detection_area_->add_shape(Shape2d::circle(SURROUNDINGS_RADIUS), {}, 0, "Surroundings");
    // The mask is what seen_areas passes to its query, so it limits what the teacher notices to
    // the pimlets' area layer.
    detection_area_->collision_layer = 0;
    detection_area_->collision_mask = Pimlet::AREA_LAYER;
    detection_area_->monitorable = false;
    detection_area_->monitoring = false;  // queried, see seen_areas

    auto& canvas = emplace_child<Node2D>("CanvasLayer");
    path_to_target = &canvas.emplace_child<Line2D>("Path_to_target");
    // Both points must exist from the start, as update_debug_line writes to index 1; the first
    // stays at the origin.
    path_to_target->points = {{}, {}};
    path_to_target->visible = false;
}

// ---- Set-up ----

void Teacher::init() {
    position = START_POSITION;
    body->init();
    states_->init(*this);
    change_state("Idle");
    // A further init puts the teacher back at the start but keeps the one Unstucker; without this
    // test each call would add another child.
    if (!unstucker) {
        unstucker = &emplace_child<Unstucker>("Unstucker");
        unstucker->init(*this, STUCK_FRAMES);
    }
}

void Teacher::start() {
    if (!is_host()) return;
    // The target is set before the direction because target_direction reads it; pick_target and
    // enter_school keep the same order.
    set_target(marker("Marker9"));
    set_direction(target_direction());
    change_state("Walk");
    behavior_change_timer->start();
}

std::string Teacher::full_id() const {
    return "Teacher[" + std::to_string(id) + "]";
}

const std::string& Teacher::current_state_id() const {
    return states_->current_id();
}

void Teacher::change_state(const std::string& state_id, const Variant& argument) {
    states_->change_state(state_id, argument);
}

// ---- Targets and direction ----

Node2D* Teacher::target() const {
    // target_ is a raw pointer that may outlive its node, so it is only handed out while the
    // node's life token exists. An empty weak_ptr also counts as expired, which covers having no
    // target.
    return target_life_.expired() ? nullptr : target_;
}

void Teacher::set_target(Node2D* new_target) {
    target_ = new_target;
    target_life_ = new_target ? new_target->life() : std::weak_ptr<const void>();
}

Node2D* Teacher::marker(const std::string& marker_name) const {
    if (!ground || marker_name.empty()) return nullptr;
    Node* markers = ground->get_node("Markers");
    return markers ? dynamic_cast<Node2D*>(markers->get_node(marker_name)) : nullptr;
}

std::vector<Node2D*> Teacher::target_markers() const {
    std::vector<Node2D*> found;
    Node* markers = ground ? ground->get_node("Markers") : nullptr;
    if (!markers) return found;
    for (const auto& child : markers->children()) {
        auto* node = dynamic_cast<Node2D*>(child.get());
        if (node && is_target_marker(node->name())) found.push_back(node);
    }
    return found;
}

void Teacher::set_direction(Vector2 direction) {
    current_direction = direction;
    body->update_position_from_angle(std::atan2(direction.y, direction.x));
}

// Gives a unit vector, bent by the unstucker once init has made one, or zero when there is no
// target or the teacher already stands on it and no direction could be worked out.
Vector2 Teacher::target_direction() {
    Node2D* to = target();
    if (!to) return {};
    const Vector2 towards = to->global_position() - global_position();
    if (towards.length() < APPROX_ZERO) return {};
    return unstucker ? unstucker->fix_direction(towards.normalized()) : towards.normalized();
}

// Each pimlet that is not riding gives one point to its nearest marker, and the highest score
// among markers farther than DECISION_DISTANCE wins. With scores 2, 5 and 3, and the second marker
// only 60 away, the third is chosen. On a tie the earlier child wins. When nothing qualifies the
// target becomes null and the direction zero, though the state is still Walk.
void Teacher::pick_target() {
    const std::vector<Node2D*> markers = target_markers();
    std::vector<int> scores(markers.size(), 0);
    if (pimlet_list && !markers.empty()) {
        for (const auto& child : pimlet_list->children()) {
            auto* pimlet = dynamic_cast<Pimlet*>(child.get());
            if (!pimlet || pimlet->ridden_object()) continue;
            size_t nearest = 0;
            double nearest_distance = 0;
            for (size_t i = 0; i < markers.size(); ++i) {
                const double d = (markers[i]->global_position() - pimlet->global_position()).length_squared();
                // The first marker seeds the comparison, and squared distances are enough to rank
                // them. The outer test for an empty marker list keeps scores[nearest] in range.
                if (i == 0 || d < nearest_distance) {
                    nearest = i;
                    nearest_distance = d;
                }
            }
            ++scores[nearest];
        }
    }
    Node2D* best = nullptr;
    int best_score = 0;
    for (size_t i = 0; i < markers.size(); ++i) {
        const double distance = (markers[i]->global_position() - global_position()).length();
        // A marker within this distance would make step ask for another decision at once. As
        // best_score starts at 0, a marker without pimlets cannot win.
        if (distance > DECISION_DISTANCE && scores[i] > best_score) {
            best = markers[i];
            best_score = scores[i];
        }
    }
    set_target(best);
    set_direction(target_direction());
    change_state("Walk");
}

void Teacher::behavior_decision() {
    if (!is_host()) return;
    Random_generator& random = App::current().local_random();
    double period = 0;
    // One decision in ten, on average, is a stop of 1 to 5 seconds; the others walk for 3 to 10
    // seconds, unless the teacher gets near its target sooner.
    if (random.randf() < STOP_CHANCE) {
        period = random.randf_range(1, 5);
        change_state("Idle");
        // Without a target step has no distance to test, so the pause is not cut short by a marker
        // close by.
        set_target(nullptr);
    } else {
        period = random.randf_range(3, 10);
        pick_target();
    }
    behavior_change_timer->start(period);
}

void Teacher::resume_behavior() {
    if (is_host()) behavior_change_timer->start();
}

// ---- Events ----

void Teacher::scold(const Variant& pimlet_id) {
    if (!timeline().is_applying_events()) {
        timeline().push_event(id, "scold", pimlet_id);
        return;
    }
    // The id is resolved when the event is applied, not when it is recorded, since the pimlet may
    // have gone or changed in between. An argument that is no integer, or an object that is no
    // pimlet, ends in null and the event does nothing.
    auto* pimlet = pimlet_id.is_int()
                       ? dynamic_cast<Pimlet*>(network().object(static_cast<int>(pimlet_id.as_int())))
                       : nullptr;
    if (!pimlet || !can_be_chased(*pimlet)) return;
    timeline().push_interaction(id, pimlet->id);
    // The state gets the id rather than a pointer, because the argument is stored in snapshots and
    // has to be usable on another machine.
    change_state("Scold", pimlet->id);
    pimlet->change_state("Cry", static_cast<int>(Pimlet_state_cry::SCOLDED));
    pimlet->receive_scold();
}

void Teacher::start_endgame(const Variant&) {
    if (!timeline().is_applying_events()) {
        timeline().push_event(id, "start_endgame");
        return;
    }
    set_target(marker("Teacher_end_marker"));
    // From here step takes no decision on nearing the target and watches for arrival instead, and
    // restore_snapshot leaves the target alone.
    is_endgame = true;
    // seen_areas skips disabled shapes, so the teacher no longer notices slaps or counts time in
    // sight.
    for (int shape : {DIRECT_VISION, SURROUNDINGS})
        detection_area_->set_shape_disabled(static_cast<size_t>(shape), true);
    behavior_change_timer->stop();
}

void Teacher::end_endgame(const Variant&) {
    if (!timeline().is_applying_events()) {
        timeline().push_event(id, "end_endgame");
        return;
    }
    Node2D* place = target();
    if (!place) return;
    const Vector2 from = global_position();
    // A teacher that has already arrived stays put; one that is 200 away, say, is moved the rest
    // of the way at once.
    if ((place->global_position() - from).length() <= ARRIVAL_DISTANCE) return;
    Utils::teleport(*this, place->global_position());
    set_global_position(place->global_position());
}

void Teacher::enter_school(const Variant&) {
    if (!timeline().is_applying_events()) {
        timeline().push_event(id, "enter_school");
        return;
    }
    // is_endgame is not touched: if it is set, step also ends this walk by placing the teacher on
    // the marker and idling.
    set_target(marker("End"));
    set_direction(target_direction());
    change_state("Walk");
}

const Event_table& Teacher::event_methods() const {
    // Built once, on the first call. The names must match the text given to push_event in the
    // methods above.
    static const Event_table table = {
        event_method("scold", &Teacher::scold),
        event_method("start_endgame", &Teacher::start_endgame),
        event_method("end_endgame", &Teacher::end_endgame),
        event_method("enter_school", &Teacher::enter_school),
    };
    return table;
}

const Call_table& Teacher::callable() const {
    // scold and enter_school are not listed, so they cannot be reached through this table.
    static const Call_table table = {
        callable_method("start_endgame", &Teacher::start_endgame),
        callable_method("end_endgame", &Teacher::end_endgame),
    };
    return table;
}

// ---- Per tick ----

void Teacher::step(double seconds) {
    // A re-simulated tick must not read the key again, or one press could toggle the line several
    // times.
    if (!timeline().is_rewinding() && App::current().input().is_action_just_pressed("debug")) {
        debug_line_shown_ = !debug_line_shown_;
        path_to_target->visible = debug_line_shown_;
    }
    if (debug_line_shown_) update_debug_line();
    // The state goes first, so that sight and the distance tests below work with where it leaves
    // the teacher.
    states_->physics_step(seconds);
    if (is_host()) {
        update_sight(seconds);
        Node2D* to = target();
        // A decision draws from the local generator and restarts a wall-clock timer: once, never again
        // in a re-simulation.
        if (to && !is_endgame && !timeline().is_rewinding() &&
            (to->global_position() - global_position()).length() < DECISION_DISTANCE)
            behavior_decision();
    }
    // Fetched again because behavior_decision may just have replaced or cleared the target. This
    // arrival test runs on guests too, not just on the host.
    Node2D* place = target();
    if (is_endgame && place && (place->global_position() - global_position()).length() < ARRIVAL_DISTANCE) {
        set_global_position(place->global_position());
        change_state("Idle");
        body->update_position("D", "L");
    }
}

void Teacher::update_debug_line() {
    // Stays zero when there is neither a chased pimlet nor a target, which shrinks the line to a
    // point. A chased pimlet takes precedence over the target.
    Vector2 end;
    auto* chase = dynamic_cast<Teacher_state_chase*>(states_->current_state());
    if (Pimlet* pimlet = chase ? chase->chased() : nullptr) {
        end = pimlet->global_position() - global_position();
    } else if (Node2D* to = target()) {
        end = to->global_position() - global_position();
    }
    path_to_target->points[1] = end;
}

std::vector<Area2d*> Teacher::seen_areas() const {
    // Queried where the shapes stand now rather than from the engine's lists, which are a physics step
    // old: a re-simulation then sees just what the first run saw.
    if (!detection_area_->world()) return {};
    std::vector<Area2d*> found;
    const auto& shapes = detection_area_->shapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (detection_area_->is_shape_disabled(i)) continue;
        for (Collision_object2d* hit :
             detection_area_->world()->intersect_shape(shapes[i].shape, detection_area_->shape_placement(i),
                                                       detection_area_->collision_mask, true, false)) {
            auto* area = dynamic_cast<Area2d*>(hit);
            // The box and the ring can both hit the same area, so each one is kept only once.
            if (area && area != detection_area_ && std::find(found.begin(), found.end(), area) == found.end())
                found.push_back(area);
        }
    }
    return found;
}

void Teacher::update_sight(double seconds) {
    if (current_state_id() == "Scold") {
        // An empty list means nobody is watched while scolding, so the time gathered so far is
        // sent and the entries are dropped.
        count_sight({}, seconds);
        return;
    }
    // A zero direction has the angle 0: it looks right, as its body shows.
    const double angle = std::atan2(current_direction.y, current_direction.x);
    // The box is moved as well as turned: for the direction (0, 1) the angle is a quarter turn and
    // the offset becomes (0, 550).
    detection_area_->set_shape_transform(DIRECT_VISION,
                                         Vector2{std::cos(angle), std::sin(angle)} * VISION_REACH, angle);
    Pimlet* candidate = nullptr;
    double candidate_distance = 0;
    std::vector<Pimlet*> watched;
    for (Area2d* area : seen_areas()) {
        auto* pimlet = dynamic_cast<Pimlet*>(area->parent());
        if (!pimlet) continue;
        // A pimlet's feet decide whether it counts as watched, its hand whether a slap is seen;
        // other areas are ignored.
        if (area->name() == "Feet") {
            if (std::find(watched.begin(), watched.end(), pimlet) == watched.end()) watched.push_back(pimlet);
        } else if (area->name() == "Hand") {
            auto* slap = dynamic_cast<Pimlet_state_slap*>(pimlet->current_state());
            // The slap must have landed. The id is checked besides the type, since the cast alone
            // would also accept a derived state.
            if (!slap || pimlet->current_state_id() != "Slap" || !slap->slap_success) continue;
            const double distance = (pimlet->global_position() - global_position()).length();
            if (!candidate || distance < candidate_distance) {
                candidate = pimlet;
                candidate_distance = distance;
            }
        }
    }
    // Of several slaps seen in one tick the nearest pimlet is chased. This is asked in any state
    // but Scold, so a chase under way may turn to another pimlet.
    if (candidate) change_state("Chase", candidate->id);
    count_sight(watched, seconds);
}

void Teacher::count_sight(const std::vector<Pimlet*>& watched, double seconds) {
    // The time already went out as events, which a re-simulation applies again.
    if (timeline().is_rewinding()) return;
    // One event a second of sight, and one with the rest when the pimlet leaves it.
    for (auto it = unsent_sight_.begin(); it != unsent_sight_.end();) {
        const int id = it->first;
        if (std::any_of(watched.begin(), watched.end(),
                        [id](const Pimlet* pimlet) { return pimlet->id == id; })) {
            ++it;
            continue;
        }
        // The pimlet may be gone by now, so it is looked up by id; its entry is erased either way.
        if (auto* pimlet = dynamic_cast<Pimlet*>(network().object(id)))
            pimlet->push_time_close_to_teacher(it->second);
        it = unsent_sight_.erase(it);
    }
    for (Pimlet* pimlet : watched) {
        // A pimlet seen for the first time gets an entry that starts at 0.
        double& unsent = unsent_sight_[pimlet->id];
        unsent += seconds;
        // At 60 ticks a second the sum reaches about 1 after 60 ticks. The slack absorbs rounding,
        // which could otherwise delay the event by a tick.
        if (unsent >= SIGHT_BATCH - APPROX_ZERO) {
            pimlet->push_time_close_to_teacher(unsent);
            unsent = 0;
        }
    }
}

// ---- Snapshots ----

Array Teacher::save_snapshot() {
    Node2D* to = target();
    // The order must follow the Snap enum, by which restore_snapshot reads it. The target travels
    // as a marker name, which each machine resolves under its own ground.
    return {position, velocity, Array{current_state_id(), states_->argument()},
            to ? to->name() : std::string(), unstucker ? unstucker->save_snapshot() : Array{}};
}

void Teacher::restore_snapshot(const Array& snapshot) {
    // Fewer than four entries and the whole snapshot is ignored; the fifth, for the unstucker, is
    // optional and tested separately below.
    if (snapshot.size() < TARGET + 1) return;
    position = snapshot[POSITION].as_vector2();
    velocity = snapshot[VELOCITY].as_vector2();
    const Array& state = snapshot[STATE].as_array();
    // A state name this machine does not have leaves the current state running.
    if (state.size() == 2 && state[0].is_text() && states_->get_state(state[0].as_text()))
        change_state(state[0].as_text(), state[1]);
    // An empty name keeps the target; a name that resolves to nothing leaves none rather than a stale one.
    if (snapshot[TARGET].is_text() && !snapshot[TARGET].as_text().empty() && !is_endgame)
        set_target(marker(snapshot[TARGET].as_text()));
    if (unstucker && snapshot.size() > UNSTUCKER && snapshot[UNSTUCKER].is_array() &&
        !snapshot[UNSTUCKER].as_array().empty())
        unstucker->restore_snapshot(snapshot[UNSTUCKER].as_array());
}

// The result has its child nodes but no starting position or state until init is called.
std::unique_ptr<Node> make_teacher_scene() {
    return std::make_unique<Teacher>();
}
