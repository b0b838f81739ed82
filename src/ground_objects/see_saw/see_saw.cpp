/*
 * Builds a see-saw and drives its rocking from the riders' presses. Each step scores both seats,
 * eases the amplitude and the balance point towards their targets and rewrites the keys of the
 * looping animation, whose method keys in turn flip the phase that later presses are scored
 * against. The phase is told from the left end, so the right seat reads it reversed. Attaching and
 * detaching fill and free the two rider pointers, while animate_enter and animate_exit switch the
 * drawing between the pimlet's own sprites and the rig built into the seat.
 */
#include "ground_objects/see_saw/see_saw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/shape2d.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/sprite2d.h"
#include "ground_objects/equipment_scene.h"
#include "ground_objects/rocking_motion.h"
#include "ground_objects/see_saw/see_saw_art.h"
#include "ground_objects/see_saw/see_saw_state.h"
#include "network/network.h"
#include "network/restore_lock.h"
#include "network/timeline.h"
#include "pimlet/body_effects.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_config.h"
#include "pimlet/pimlet_rig_scene.h"
#include "pimlet/pimlet_sprites.h"
#include "pimlet/pimlet_status.h"
#include "ui/success_bar.h"
#include "utils/color_ramp.h"
#include "utils/debug.h"
#include "utils/prng.h"

namespace {

constexpr double DEG = 3.14159265358979323846 / 180;
constexpr double SWING_SECONDS = 2.4;
// The left seat's x, negated to a positive distance; gauges, arrows and zones are set out from it
// on both sides.
constexpr double HALF_BAR = -see_saw_art::layout::seat_l.x;

const char* side_name(bool use_left) {
    return use_left ? "L" : "R";
}

Vector2 at(art::equipment::Point point) {
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

Sprite2D& part(Node& parent, std::string name, const art::equipment::Part& piece, Vector2 where) {
    return Equipment_scene::part(parent, std::move(name), see_saw_art::layout::picture, piece, where);
}

// The seat, its handle with the rider's arm, and the rider's rig drawn in profile; drawn for the left
// end, the right seat mirrors it.
void build_seat(Node& bar, bool use_left) {
    namespace layout = see_saw_art::layout;
    Sprite2D& seat = part(bar, std::string("Seat_") + side_name(use_left), see_saw_art::SEAT,
                          at(use_left ? layout::seat_l : layout::seat_r));
    if (!use_left) seat.scale = {-1, 1};
    Node2D& skin = build_pimlet_view(seat, "Skin", pimlet_view_column("Skin_S"));
    // Shifts the rig so that its hip joint, not its origin, lies on the saddle: a saddle at (10,
    // -20) and a hip at (50, 60) would put it at (-40, -80).
    skin.position = at(layout::saddle) - at(art::pimlet_sheets::joints::hip);
    Sprite2D& holder = part(seat, "Holder", see_saw_art::HOLDER, at(layout::holder_on_seat));
    // The arm hangs on the holder rather than on the rig, and the grip minus the hand joint brings
    // the hand onto the handle. It stays hidden until a rider is shown.
    Sprite2D& arm = Equipment_scene::piece(
        holder, "Arm_L", Pimlet_config::picture_path(Pimlet_config::PIMLET_BASE),
        {{static_cast<double>(pimlet_view_column("Skin_S")), Pimlet_body::ARMS_REST_Y}, {100, 100}},
        at(layout::grip) - at(art::pimlet_sheets::joints::hand));
    arm.visible = false;
}

// The bar's tilt, the riders' heads and legs; first key: the left end down. Each rider's rig is in its
// seat's own (mirrored on the right) space, so the right rider takes the left one's poses swapped.
void build_motion(Node& see_saw, AnimationPlayer& player) {
    auto swing = std::make_shared<Animation>();
    swing->length = SWING_SECONDS;
    swing->loop_mode = Animation::Loop_mode::LINEAR;
    Rocking_motion::add_track(*swing, "Support/Bar:rotation", -see_saw_art::layout::tilt_on_tire,
                              see_saw_art::layout::tilt_on_tire);
    for (bool left : {true, false}) {
        const std::string hip = std::string("Support/Bar/Seat_") + side_name(left) + "/Skin/Hip/";
        // Going down a rider bends its legs and nods; going up it stretches them.
        const auto rock = [&](const std::string& path, const Variant& down, const Variant& up) {
            Rocking_motion::add_track(*swing, hip + path, left ? down : up, left ? up : down);
        };
        // The leg keys start from the positions found in the built scene, so the seats must exist
        // before the motion is made. A missing limb counts as (0, 0).
        const auto rest = [&](const std::string& node) {
            const auto* limb = see_saw.get_node_as<Node2D>(hip + node);
            return limb ? limb->position : Vector2{};
        };
        rock("Torso/Head:rotation", 8 * DEG, -8 * DEG);
        for (const char* leg : {"Leg_L", "Leg_R"}) {
            // Index 4 is the side letter, so "Leg_L" leads to "Leg_L/Foot_L".
            const std::string foot = std::string(leg) + "/Foot_" + (leg[4] == 'L' ? "L" : "R");
            rock(std::string(leg) + ":position", rest(leg), rest(leg) + Vector2{0, 6});
            rock(std::string(leg) + ":rotation", -40 * DEG, 10 * DEG);
            rock(foot + ":position", rest(foot), rest(foot) + Vector2{0, 6});
            rock(foot + ":rotation", 20 * DEG, -5 * DEG);
        }
    }
    // The ascent starts at 0, with the left end down, and the descent at 1.2 seconds, with it up,
    // so phase and tilt run on one clock.
    Rocking_motion::add_turning_points(*swing, ".");
    player.add_animation("", "Swing", swing);
}

}  // namespace

See_saw::See_saw() : Animated_equipment("See_saw") {}

std::unique_ptr<Node> make_see_saw_scene() {
    auto see_saw = std::make_unique<See_saw>();
    // The support stops walkers; the bar's ends do not.
    see_saw->add_shape(Shape2d::rectangle({160, 50}), {0, -20});
    auto& support = see_saw->emplace_child<Node2D>("Support");
    namespace layout = see_saw_art::layout;
    for (bool left : {true, false})
        part(support, std::string("Tire_") + side_name(left), see_saw_art::TIRE,
             at(left ? layout::tire_l : layout::tire_r));
    part(support, "Triangle_back", see_saw_art::TRIANGLE_BACK, at(layout::axle));
    Sprite2D& bar = part(support, "Bar", see_saw_art::BAR, at(layout::axle));
    for (bool left : {true, false})
        build_seat(bar, left);
    part(support, "Triangle_front", see_saw_art::TRIANGLE_FRONT, at(layout::axle));
    for (bool left : {true, false}) {
        const double side = left ? -1 : 1;
        const std::string s = side_name(left);
        auto& gauge = support.emplace_child<Success_bar>("Success_bar_" + s);
        gauge.position = {side * HALF_BAR, -330};
        gauge.visible = false;
        for (const char* kind : {"Up_arrow_", "Down_arrow_"}) {
            const bool up = kind[0] == 'U';
            Sprite2D& arrow = Equipment_scene::part(support, kind + s, see_saw_art::hints::picture,
                                                    up ? see_saw_art::UP_ARROW : see_saw_art::DOWN_ARROW,
                                                    {side * (HALF_BAR + 130), up ? -260.0 : -160.0});
            arrow.visible = false;
        }
        Equipment_scene::zone(*see_saw, "Slap_zone_" + s, Shape2d::circle(90), {side * HALF_BAR, -110});
    }
    Equipment_scene::zone(*see_saw, Ground_object::REACHABLE_AREA,
                          Shape2d::rectangle({2 * HALF_BAR + 200, 200}), {0, -60});
    see_saw->emplace_child<Sound_player_2d>("Creak").position = {0, -100};
    auto& player = see_saw->emplace_child<AnimationPlayer>("Animation");
    build_motion(*see_saw, player);
    return see_saw;
}

// ---- Set-up ----

void See_saw::ready() {
    seat_l = get_node_as<Sprite2D>("Support/Bar/Seat_L");
    seat_r = get_node_as<Sprite2D>("Support/Bar/Seat_R");
    player = get_node_as<AnimationPlayer>("Animation");
    if (!debug().check(seat_l && seat_r && player, full_id(), " lacks its seats or its animation")) return;

    const std::vector<Color> colors = PRNG::sync_shuffle(
        std::vector<Color>(Color_ramp::BRIGHT_COLORS.begin(), Color_ramp::BRIGHT_COLORS.end()));
    get_node_as<CanvasItem>("Support/Bar")->self_modulate = colors[0];
    for (const char* tinted : {"Support/Triangle_back", "Support/Triangle_front", "Support/Bar/Seat_L/Holder",
                               "Support/Bar/Seat_R/Holder"})
        get_node_as<CanvasItem>(tinted)->self_modulate = colors[1];

    for (bool left : {false, true}) {
        Sprite2D& seat = left ? *seat_l : *seat_r;
        auto rig = std::make_shared<Pimlet_sprites>();
        rig->init(*seat.get_node("Skin"));
        // The arm on the handle belongs to the rider too.
        auto* arm = seat.get_node_as<Sprite2D>("Holder/Arm_L");
        // The arm lies outside Skin, so it is added by hand to the lists of these three parts;
        // what is applied to them then reaches it too.
        for (Pimlet_sprites::Part part : {Pimlet_sprites::SKIN, Pimlet_sprites::ARMS, Pimlet_sprites::ARM_L})
            rig->part(part).push_back(arm);
        (left ? sprites_l : sprites_r) = std::move(rig);
        show_rider_sprites(left, false);
    }

    // set_amplitude rewrites keys in place, so this see-saw needs an animation of its own; a
    // shared one would change for every see-saw that plays it.
    const std::string own_swing = Utils_animation::make_animation_unique(*player, "Swing", *this);
    animation = player->get_animation(own_swing);
    // Stores the two extreme poses of each track before the first rewriting. set_amplitude works
    // from these and not from the current keys, so repeated calls do not shrink the motion bit by
    // bit.
    tracks.clear();
    for (const char* prefix : {"Seat_L", "Seat_R"})
        for (const char* section : SECTIONS)
            tracks[std::string(prefix) + "/" + section] = Utils_animation::get_track_with_init_values(
                animation, std::string("Support/Bar/") + prefix + "/Skin/Hip/" + section);
    tracks["Bar:rotation"] = Utils_animation::get_track_with_init_values(animation, "Support/Bar:rotation");
    set_amplitude();

    player->play(own_swing);
    // Starts between 0 and 2 seconds into the 2.4 second loop, so that several see-saws can rock
    // out of step.
    player->advance(network().prng.randf_range(0, 2));
}

void See_saw::init_states(Pimlet& pimlet) {
    pimlet.add_state(std::make_unique<See_saw_state>(), KEY);
}

// ---- Mounting ----

Task<> See_saw::attach(Pimlet& pimlet) {
    if (is_pimlet_on(pimlet)) co_return;
    if (!debug().check(available(), "No place available on ", full_id(), " (", riders(), ")")) co_return;
    // With one seat taken this picks the other: left free gives true, left taken gives false.
    // Distance decides only when both are free, and a tie goes to the right because the comparison
    // is strict.
    bool use_left = !pimlet_l;
    if (!pimlet_l && !pimlet_r) {
        const Vector2 at = pimlet.global_position();
        use_left = (seat_l->global_position() - at).length_squared() <
                   (seat_r->global_position() - at).length_squared();
    }
    co_await attach_to(pimlet, use_left);
}

// The seat is checked once more after the wait, and on failure neither it nor the pimlet changes.
// A pimlet that already holds the seat passes, so a repeated call just sets the arrows and the
// position again. The pimlet is held by reference and must outlive the task.
Task<> See_saw::attach_to(Pimlet& pimlet, bool use_left) {
    Pimlet** place = use_left ? &pimlet_l : &pimlet_r;
    co_await wait_for_unlock(use_left ? left_locked : right_locked,
                             use_left ? left_has_detached : right_has_detached,
                             [place, &pimlet] { return *place && *place != &pimlet; });
    if (!debug().check(*place == nullptr || *place == &pimlet, use_left ? "Left" : "Right",
                       " is occupied by ", id_or_null(*place)))
        co_return;
    *place = &pimlet;
    // So that a player's arrows match the phase at once.
    if (pos == Pumping::ASCENT)
        start_ascent();
    else
        start_descent();
    // The tire is not a child of the tilting bar, so this position does not depend on how far the
    // bar is tilted at that moment.
    pimlet.set_global_position(tire(use_left).global_position() + SEAT_OFFSET);
}

Task<> See_saw::attach_to_place(Pimlet& pimlet, Variant place) {
    return attach_to(pimlet, place.as_bool());
}

Variant See_saw::place_of(const Pimlet& pimlet) const {
    if (!is_pimlet_on(pimlet)) return {};
    // True stands for the left seat and false for the right, as attach_to_place and animate_exit
    // read it back. A pimlet without a seat gives an empty Variant instead.
    return rides_left(pimlet);
}

void See_saw::detach(Pimlet& pimlet) {
    if (!debug().check(is_pimlet_on(pimlet), pimlet.full_id(), " is not on ", full_id(), " (", riders(), ")"))
        return;
    // The side is read first, because the pointer that tells it is cleared below. Clearing the
    // buffer keeps the next rider from being scored on this one's presses. The signal comes last:
    // an attach_to waiting for it must find the seat already empty.
    const bool use_left = rides_left(pimlet);
    enable_ground_collision(pimlet);
    (use_left ? buffer_l : buffer_r).clear();
    (use_left ? pimlet_l : pimlet_r) = nullptr;
    const Sprite2D& seat = use_left ? *seat_l : *seat_r;
    pimlet.set_global_position(seat.global_position() + LEAVE_OFFSET);
    (use_left ? left_has_detached : right_has_detached).emit();
}

void See_saw::check_unlock() {
    debug().check(!left_locked, full_id(), " Left place still locked after restoring snapshots");
    debug().check(!right_locked, full_id(), " Right place still locked after restoring snapshots");
}

// The zone of an empty seat gives -1, just like an unknown area. 0 and 1 are the codes that
// slapped_pimlet turns back into the left and right rider.
int See_saw::area_id(const Area2d& area) const {
    if (area.name() == "Slap_zone_L") return pimlet_l ? 0 : -1;
    if (area.name() == "Slap_zone_R") return pimlet_r ? 1 : -1;
    return -1;
}

std::vector<Pimlet*> See_saw::slapped_pimlet(int area) const {
    Pimlet* victim = area == 0 ? pimlet_l : area == 1 ? pimlet_r : nullptr;
    if (!victim) return {};
    return {victim};
}

std::string See_saw::riders() const {
    return id_or_null(pimlet_l) + ", " + id_or_null(pimlet_r);
}

// ---- Presentation ----

void See_saw::animate_enter(Pimlet& pimlet) {
    if (!is_pimlet_on(pimlet)) return;
    const bool use_left = rides_left(pimlet);
    if (pimlet.is_player()) {
        if (Success_bar* gauge = success_bar(use_left)) {
            gauge->visible = true;
            gauge->update(0);
        }
    }
    Pimlet_body& body = pimlet.base_body();
    body.init_from_surrogate(use_left ? sprites_l : sprites_r, "S");
    show_rider_sprites(use_left, true);
    // The mood is applied again after the switch, so that it goes to the seat's sprites.
    body.update_mood(body.current_mood);
}

// The side comes as an argument because detach clears the pointer that would tell it.
void See_saw::animate_exit(Pimlet& pimlet, const Variant& place) {
    const bool use_left = place.as_bool();
    if (pimlet.is_player()) {
        if (Success_bar* gauge = success_bar(use_left)) gauge->visible = false;
        hide_arrows(use_left);
    }
    Pimlet_body& body = pimlet.base_body();
    body.init_from_internal_sprites();
    body.set_skin(pimlet.skin);
    // In a rewind the one who left may be drawn after the one who took the seat.
    if (!(use_left ? pimlet_l : pimlet_r)) show_rider_sprites(use_left, false);
}

// Only hides arrows; showing them is left to the phase changes, which attach_to also triggers.
void See_saw::update_hud() {
    for (bool left : {true, false}) {
        Pimlet* rider = left ? pimlet_l : pimlet_r;
        if (!rider || !rider->is_player()) hide_arrows(left);
    }
}

void See_saw::show_rider_sprites(bool use_left, bool on) {
    Sprite2D* seat = use_left ? seat_l : seat_r;
    if (!seat) return;
    for (const char* path : {"Holder/Arm_L", "Skin"})
        if (auto* item = seat->get_node_as<CanvasItem>(path)) item->visible = on;
}

// Sets both arrows of the pair, one to the opposite of the other, so a phase flip needs no
// separate hiding.
void See_saw::show_arrows(bool use_left, bool up) {
    const std::string s = side_name(use_left);
    if (auto* arrow = get_node_as<CanvasItem>("Support/Up_arrow_" + s)) arrow->visible = up;
    if (auto* arrow = get_node_as<CanvasItem>("Support/Down_arrow_" + s)) arrow->visible = !up;
}

void See_saw::hide_arrows(bool use_left) {
    const std::string s = side_name(use_left);
    for (const char* kind : {"Support/Up_arrow_", "Support/Down_arrow_"})
        if (auto* arrow = get_node_as<CanvasItem>(kind + s)) arrow->visible = false;
}

Node2D& See_saw::tire(bool use_left) const {
    return *get_node_as<Node2D>(std::string("Support/Tire_") + side_name(use_left));
}

Success_bar* See_saw::success_bar(bool use_left) const {
    return get_node_as<Success_bar>(std::string("Support/Success_bar_") + side_name(use_left));
}

// ---- The motion ----

bool See_saw::should_go_up(const Pimlet& pimlet) const {
    // The phase is the left end's, so the right rider goes up while it says DESCENT.
    if (pimlet_l == &pimlet) return pos == Pumping::ASCENT;
    if (pimlet_r == &pimlet) return pos == Pumping::DESCENT;
    return false;
}

void See_saw::start_ascent() {
    pos = Pumping::ASCENT;
    if (pimlet_l && pimlet_l->is_player()) show_arrows(true, true);
    if (pimlet_r && pimlet_r->is_player()) show_arrows(false, false);
}

void See_saw::start_descent() {
    pos = Pumping::DESCENT;
    if (pimlet_l && pimlet_l->is_player()) show_arrows(true, false);
    if (pimlet_r && pimlet_r->is_player()) show_arrows(false, true);
}

// 0 is the pose with the left end down, 1 the one with the right end down and 0.5 lies midway. An
// empty see-saw gives 0 as well, so it settles on the left.
double See_saw::equilibrium_target(bool left_ridden, bool right_ridden) {
    if (left_ridden && right_ridden) return 0.5;
    return right_ridden ? 1.0 : 0.0;
}

Variant See_saw::neutral(const Variant& first, const Variant& second, double equilibrium) {
    return Animation::interpolate(first, second, equilibrium);
}

// Gives a positive value for the right press during ASCENT, whichever the seat. Screen y grows
// downwards: the left rider, going up, presses (0, -1) and gets 1; the right rider, going down,
// presses (0, 1) and also gets 1.
double See_saw::axis(Vector2 walking_direction, bool use_left) {
    return use_left ? -walking_direction.y : walking_direction.y;
}

// Amplitude 0 puts both keys on the resting pose, and 1 gives the full poses. For poses -10 and 10
// at amplitude 0.4, an equilibrium of 0.5 rests at 0 and gives -4 and 4; an equilibrium of 0 rests
// at -10 and gives -10 and -2.
void See_saw::set_amplitude() {
    for (const auto& [key, track] : tracks) {
        const Variant rest = neutral(track.first, track.second, equilibrium);
        Rocking_motion::set_keys(track, Animation::interpolate(rest, track.first, amplitude),
                                 Animation::interpolate(rest, track.second, amplitude));
    }
}

// Each call for a ridden seat also records one press in its buffer, so calling it twice in a step
// would count that press double. An empty seat gives 0 and records nothing.
double See_saw::seat_target(Pimlet* rider, bool use_left, Precision_2d_buffer& buffer) {
    if (!rider) return 0;
    return Pumping::target(buffer, pos, axis(rider->control().walking_direction, use_left), K, *rider,
                           success_bar(use_left));
}

void See_saw::step(double delta) {
    const double left = seat_target(pimlet_l, true, buffer_l);
    const double right = seat_target(pimlet_r, false, buffer_r);
    // Targets of 1 and 0.6 aim at 0.8, while a perfect lone rider gets no further than 0.5.
    // Capping the weight at 1 stops a long delta from overshooting.
    amplitude = std::lerp(amplitude, 0.5 * (left + right), std::min(1.0, ACCELERATION * delta));
    equilibrium =
        std::lerp(equilibrium, equilibrium_target(pimlet_l, pimlet_r), std::min(1.0, EQUIL_ACCEL * delta));
    // During a rewind the two values still move, but the keys stay as they are until a step
    // outside it.
    if (!timeline().is_rewinding()) set_amplitude();
}

// ---- Timeline ----

Array See_saw::save_snapshot() {
    // The order must match the indices that restore_snapshot reads by. An empty seat is stored as
    // -1.
    return {pimlet_l ? pimlet_l->id : -1,
            pimlet_r ? pimlet_r->id : -1,
            amplitude,
            equilibrium,
            buffer_l.entries(),
            buffer_r.entries(),
            animation_position(),
            static_cast<int>(pos)};
}

void See_saw::restore_snapshot(const Array& snapshot) {
    // A snapshot that is too short is ignored as a whole, so nothing is half restored.
    if (snapshot.size() < SIZE) return;
    // Amplitude and equilibrium serve as interpolation weights; outside 0 to 1 they would push the
    // poses past the two extremes.
    amplitude = std::clamp(snapshot[AMPLITUDE].as_real(), 0.0, 1.0);
    equilibrium = std::clamp(snapshot[EQUILIBRIUM].as_real(), 0.0, 1.0);
    buffer_l.set_entries(snapshot[BUFFER_L].as_array());
    buffer_r.set_entries(snapshot[BUFFER_R].as_array());
    if (player) player->seek(snapshot[POSITION].as_real(), true);
    // Set after the seek, so the stored phase has the last word. Any number other than ASCENT
    // counts as DESCENT.
    pos = snapshot[POS].as_int() == Pumping::ASCENT ? Pumping::ASCENT : Pumping::DESCENT;
}
