/*
 * Builds the rocking toy's node tree and runs its ride. One looping animation plays from ready on,
 * and amplitude decides how far it reaches: step eases amplitude towards what the rider's presses
 * earn, or towards 0 when the seat is empty, and update_amplitude carries it into the tracks. The
 * phase in pos says which way to press, for the arrows, the bots and the pumping alike. Presses
 * are judged in the toy's own frame, so mirroring enters as a factor of -1. The tracks and sprites
 * exist only once ready has run.
 */
#include "ground_objects/spring_rider/spring_rider.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/physics/shape2d.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/sprite2d.h"
#include "ground_objects/equipment_scene.h"
#include "ground_objects/rocking_motion.h"
#include "ground_objects/spring_rider/spring_rider_art.h"
#include "ground_objects/spring_rider/spring_rider_state.h"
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

constexpr double ROCK_SECONDS = 1.6;
constexpr const char* SEAT = "Support/Spring1/Spring2/Spring3/Spring4/Spring5/Seat";

using spring_rider_art::at;
namespace layout = spring_rider_art::layout;

Sprite2D& part(Node& parent, std::string name, const art::equipment::Part& piece, Vector2 where) {
    return Equipment_scene::part(parent, std::move(name), layout::picture, piece, where);
}

// The design's back, the rider between it and its front, and the handle the rider's hand holds.
void build_seat(Node& top) {
    auto& seat = top.emplace_child<Node2D>("Seat");
    seat.position = at(layout::seat);
    const auto design = [&](const char* name, art::Rect cell) -> Sprite2D& {
        Sprite2D& sprite =
            Equipment_scene::piece(seat, name, layout::picture.path, art_rects::rect_of(cell), {});
        sprite.offset = spring_rider_art::DESIGN_OFFSET;
        return sprite;
    };
    design("Back", layout::back(0));
    Node2D& skin = build_pimlet_view(seat, "Skin", pimlet_view_column("Skin_S"));
    // Saddle minus hip puts the rig's hip joint, not its origin, on the saddle.
    skin.position = at(layout::saddle) - at(art::pimlet_sheets::joints::hip);
    Sprite2D& front = design("Front", layout::front(0));
    auto& handle = front.emplace_child<Node2D>("Handle_L");
    handle.position = at(layout::handle_l);
    // The arm hangs from the handle, shifted back by its hand joint, so the hand stays on the grip
    // as the seat tilts.
    Sprite2D& arm = Equipment_scene::piece(
        handle, "Arm_L", Pimlet_config::picture_path(Pimlet_config::PIMLET_BASE),
        {{static_cast<double>(pimlet_view_column("Skin_S")), Pimlet_body::ARMS_REST_Y}, {100, 100}},
        Vector2{} - at(art::pimlet_sheets::joints::hand));
    skin.visible = false;
    arm.visible = false;
}

// The springs and the seat tilt one way then the other, the danger zone slides with them.
void build_motion(AnimationPlayer& player) {
    auto swing = std::make_shared<Animation>();
    swing->length = ROCK_SECONDS;
    swing->loop_mode = Animation::Loop_mode::LINEAR;
    // Each joint sits inside the one before, so the tilts add up: as built, the seat leans 6 * 10
    // = 60 degrees at the end of a swing. ready looks the tracks up by these same names.
    for (const char* path : Spring_rider::ROCKING)
        Rocking_motion::add_track(*swing, std::string(path) + ":rotation", -Spring_rider::TILT,
                                  Spring_rider::TILT);
    Rocking_motion::add_track(*swing, "Danger_zone:position", Vector2{-Spring_rider::DANGER_REACH, 0},
                              Vector2{Spring_rider::DANGER_REACH, 0});
    Rocking_motion::add_turning_points(*swing, ".");
    player.add_animation("", "Swing", swing);
}

}  // namespace

Spring_rider::Spring_rider() : Animated_equipment("Spring_rider") {}

std::unique_ptr<Node> make_spring_rider_scene() {
    auto rider = std::make_unique<Spring_rider>();
    rider->add_shape(Shape2d::rectangle({120, 40}), {0, -10});
    Sprite2D& support = part(*rider, "Support", layout::support, {});
    Node* below = &support;
    // Each spring becomes the parent of the next, which is why only the first needs its own place
    // and the rest share one step. SEAT, ROCKING and init spell out five springs, so a change of
    // layout::springs must be made there too.
    for (int i = 1; i <= layout::springs; ++i) {
        Sprite2D& spring = part(*below, "Spring" + std::to_string(i), layout::spring,
                                at(i == 1 ? layout::spring1 : layout::spring_step));
        below = &spring;
    }
    build_seat(*below);
    auto& gauge = rider->emplace_child<Success_bar>("Success_bar");
    gauge.position = {0, -430};
    gauge.visible = false;
    for (const char* side : {"L", "R"}) {
        const bool left = side[0] == 'L';
        Sprite2D& arrow = Equipment_scene::part(
            *rider, std::string("Arrow_") + side, spring_rider_art::hints::picture,
            left ? spring_rider_art::hints::arrow_left : spring_rider_art::hints::arrow_right,
            {left ? -200.0 : 200.0, -250});
        arrow.visible = false;
    }
    auto& danger = rider->emplace_child<Area2d>("Danger_zone");
    danger.add_shape(Shape2d::circle(80), {0, -20});
    // The zone is on no layer itself; it only looks for what lies on the pimlets' area layer.
    danger.collision_layer = 0;
    danger.collision_mask = Pimlet::AREA_LAYER;
    danger.monitoring = true;
    Equipment_scene::zone(*rider, "Slap_zone", Shape2d::circle(100), {0, -250});
    Equipment_scene::zone(*rider, Ground_object::REACHABLE_AREA, Shape2d::rectangle({360, 240}), {0, -80});
    rider->emplace_child<Sound_player_2d>("Creak").position = {0, -100};
    auto& player = rider->emplace_child<AnimationPlayer>("Animation");
    build_motion(player);
    return rider;
}

// ---- Set-up ----

void Spring_rider::ready() {
    player = get_node_as<AnimationPlayer>("Animation");
    // The code below dereferences both, so set-up stops here if either is missing.
    if (!debug().check(player && get_node(SEAT), full_id(), " lacks its seat or its animation")) return;

    // Every peer draws the same looks, in this order.
    Random_generator& shared = network().prng;
    const auto color = Color_ramp::BRIGHT_COLORS[static_cast<size_t>(shared.randi_range(0, 7))];
    const Vector2 design = POSSIBLE_SKINS[static_cast<size_t>(shared.randi_range(0, 3))];
    const bool odd = shared.randi_range(0, 1) == 1;
    init(odd, color, design);

    sprites = std::make_shared<Pimlet_sprites>();
    sprites->init(*get_node(std::string(SEAT) + "/Skin"));
    // The gripping arm lies outside the Skin node handed to init, so it is entered by hand in the
    // lists it belongs to.
    auto* arm = get_node_as<Sprite2D>(std::string(SEAT) + "/Front/Handle_L/Arm_L");
    for (Pimlet_sprites::Part part : {Pimlet_sprites::SKIN, Pimlet_sprites::ARMS, Pimlet_sprites::ARM_L})
        sprites->part(part).push_back(arm);

    // update_amplitude changes the reach of the tracks with this toy's own amplitude, so they must
    // come from an animation it shares with no other toy. The same name has to be used for play
    // below.
    const std::string own_swing = Utils_animation::make_animation_unique(*player, "Swing", *this);
    animation = player->get_animation(own_swing);
    tracks.clear();
    for (const char* path : ROCKING) {
        const std::string track = std::string(path) + ":rotation";
        tracks[track] = Utils_animation::get_track(animation, track);
    }
    tracks["Danger_zone:position"] = Utils_animation::get_track(animation, "Danger_zone:position");
    // Amplitude is still at its initial 0 here, so the swing is brought to rest before it starts
    // to play.
    update_amplitude();

    player->play(own_swing);
    // This draw also comes from the shared generator: peers start the swing at the same phase, and
    // its place after the three draws above matters as much as theirs.
    player->advance(shared.randf_range(0, 1));
}

void Spring_rider::init(bool mirrored, Color color, Vector2 seat_design) {
    if (mirrored) set_mirrored();
    Node* spring = get_node("Support");
    for (int i = 1; i <= 5 && spring; ++i) {
        spring = spring->get_node("Spring" + std::to_string(i));
        // self_modulate colours this spring alone. modulate would be passed down the nest,
        // multiplying from spring to spring and tinting the seat and its rider.
        if (auto* item = dynamic_cast<CanvasItem*>(spring)) item->self_modulate = color;
    }
    if (auto* back = get_node_as<Sprite2D>(std::string(SEAT) + "/Back"))
        back->region_rect.position = seat_design;
    // The front's cell lies one design width to the right of its back on the sheet, so one
    // position picks both.
    if (auto* front = get_node_as<Sprite2D>(std::string(SEAT) + "/Front"))
        front->region_rect.position = seat_design + Vector2{spring_rider_art::SEAT_SIZE.x, 0};
}

void Spring_rider::set_mirrored() {
    mirror = true;
    // The flip takes the children along: Arrow_R, built at x = 200, shows at -200 and points left.
    scale.x = -1;
    if (Success_bar* gauge = success_bar()) gauge->set_mirrored(true);
}

void Spring_rider::init_states(Pimlet& rider) {
    rider.add_state(std::make_unique<Spring_rider_state>(), KEY);
}

// ---- Mounting ----

Task<> Spring_rider::attach(Pimlet& rider) {
    // The rider is held by reference across this wait, so it must outlive it. The condition names
    // another rider, so one already seated does not wait for itself.
    co_await wait_for_unlock(locked, has_detached, [this, &rider] { return pimlet && pimlet != &rider; });
    if (!debug().check(pimlet == nullptr || pimlet == &rider, full_id(), " is occupied by ",
                       id_or_null(pimlet)))
        co_return;
    if (pimlet == &rider) co_return;
    // Set before the calls below, which show an arrow only if the seated pimlet is a player.
    pimlet = &rider;
    // So that a player's arrows match the phase at once.
    if (pos == Pumping::ASCENT)
        start_ascent();
    else
        start_descent();
    rider.set_global_position(seat().global_position() + SEAT_OFFSET);
}

void Spring_rider::detach(Pimlet& rider) {
    if (!debug().check(pimlet == &rider, rider.full_id(), " is not on ", full_id(), " (", id_or_null(pimlet),
                       ")"))
        return;
    enable_ground_collision(rider);
    pimlet = nullptr;
    // The next rider must not be credited with this one's presses. Amplitude is kept, so the toy
    // rocks on and dies down in step.
    buffer.clear();
    rider.set_global_position(seat().global_position() +
                              Vector2{LEAVE_OFFSET.x * mirror_factor(), LEAVE_OFFSET.y});
    // Comes last, so that an attach waiting for it finds the seat empty and the old rider moved
    // away.
    has_detached.emit();
}

void Spring_rider::check_unlock() {
    debug().check(!locked, full_id(), " still locked after restoring snapshots");
}

std::vector<Pimlet*> Spring_rider::slapped_pimlet(int area) const {
    (void)area;
    if (!pimlet) return {};
    return {pimlet};
}

// ---- Looks ----

void Spring_rider::animate_enter(Pimlet& rider) {
    if (!is_pimlet_on(rider)) return;
    if (rider.is_player()) {
        if (Success_bar* gauge = success_bar()) {
            gauge->visible = true;
            gauge->update(0);
        }
    }
    Pimlet_body& body = rider.base_body();
    // From here the toy's own sprites stand in for the body, so they ride along with the seat; the
    // mood is then applied again to reach them.
    body.init_from_surrogate(sprites, "S");
    body.update_mood(body.current_mood);
    show_rider_sprites(true);
}

void Spring_rider::animate_exit(Pimlet& rider, const Variant& place) {
    (void)place;
    Pimlet_body& body = rider.base_body();
    body.init_from_internal_sprites();
    body.set_skin(rider.skin);
    if (rider.is_player()) {
        if (Success_bar* gauge = success_bar()) gauge->visible = false;
        hide_arrows();
    }
    if (mirror) body.update_position("D", "L");
    // In a rewind the one who left may be drawn after the one who took the seat.
    if (!pimlet) show_rider_sprites(false);
}

void Spring_rider::update_hud() {
    // This only hides. The arrows come up in start_ascent and start_descent, which attach also
    // calls.
    if (!pimlet || !pimlet->is_player()) hide_arrows();
}

void Spring_rider::show_rider_sprites(bool on) {
    // The rider is drawn by two separate nodes, the rig behind the front and the arm on the
    // handle, so both must be switched together.
    for (const char* part : {"/Skin", "/Front/Handle_L/Arm_L"})
        if (auto* item = get_node_as<CanvasItem>(std::string(SEAT) + part)) item->visible = on;
}

void Spring_rider::show_arrow(bool right) {
    if (auto* arrow = get_node_as<CanvasItem>("Arrow_R")) arrow->visible = right;
    if (auto* arrow = get_node_as<CanvasItem>("Arrow_L")) arrow->visible = !right;
}

void Spring_rider::hide_arrows() {
    for (const char* name : {"Arrow_L", "Arrow_R"})
        if (auto* arrow = get_node_as<CanvasItem>(name)) arrow->visible = false;
}

Success_bar* Spring_rider::success_bar() const {
    return get_node_as<Success_bar>("Success_bar");
}

Node2D& Spring_rider::seat() const {
    return *get_node_as<Node2D>(SEAT);
}

// ---- The motion ----

bool Spring_rider::should_go_right(const Pimlet& rider) const {
    (void)rider;
    // Gives the direction in the world, not in the toy's frame. Mirrored and ascending, it answers
    // left: the bot walks at x = -1, and step turns that into -1 * -1 = 1, the same as a press to
    // the right on an unmirrored toy.
    return (pos == Pumping::ASCENT) != mirror;
}

void Spring_rider::start_ascent() {
    // The phase is recorded with an empty seat too, so attach can show the right arrow to a player
    // who mounts halfway through a swing.
    pos = Pumping::ASCENT;
    // Right is meant in the toy's frame; the mirror's flip puts this arrow on the left, in
    // agreement with should_go_right.
    if (pimlet && pimlet->is_player()) show_arrow(true);
}

void Spring_rider::start_descent() {
    pos = Pumping::DESCENT;
    if (pimlet && pimlet->is_player()) show_arrow(false);
}

void Spring_rider::update_amplitude() {
    // Only the zone's slide matters to later steps; the tilts only draw.
    if (!timeline().is_rewinding())
        for (const char* path : ROCKING)
            Rocking_motion::set_amplitude(tracks[std::string(path) + ":rotation"], amplitude, 0.0, -TILT,
                                          TILT);
    Rocking_motion::set_amplitude(tracks["Danger_zone:position"], amplitude, Vector2{},
                                  Vector2{-DANGER_REACH, 0}, Vector2{DANGER_REACH, 0});
}

void Spring_rider::step(double delta) {
    if (pimlet) {
        const double d = pimlet->control().walking_direction.x * mirror_factor();
        const double target = Pumping::target(buffer, pos, d, K, *pimlet, success_bar());
        // With a delta of 1/60 the factor is 4/60, so amplitude goes from 0 towards a target of
        // 0.6 by 0.04 in the first step. The cap at 1 keeps a delta above 0.25 from overshooting
        // the target.
        amplitude = std::lerp(amplitude, target, std::min(1.0, ACCELERATION * delta));
        // Checked only while someone rides: an abandoned toy still rocking wide does not set off
        // its zone.
        if (amplitude > DANGER_AMPLITUDE)
            if (const auto* zone = get_node_as<Area2d>("Danger_zone")) activate_danger_zone(*zone, pimlet);
    } else {
        // Dies down at a quarter of the ridden rate: with a delta of 1/60, 0.6 falls to 0.59 in
        // one step.
        amplitude = std::lerp(amplitude, 0.0, std::min(1.0, DECELERATION * delta));
    }
    update_amplitude();
}

// ---- The danger zone ----

int Spring_rider::hitable_pimlet_id() const {
    const auto* zone = get_node_as<Area2d>("Danger_zone");
    // The base's function must be named in full, since this one hides it. Amplitude is not
    // considered here; step does that before it activates the zone.
    return zone ? Ground_object::hitable_pimlet_id(*zone, pimlet) : -1;
}

// ---- Timeline ----

Array Spring_rider::save_snapshot() {
    // The order must match the Snap enum, by which restore_snapshot reads it. Who rides is not
    // part of it.
    return {amplitude, buffer.entries(), animation_position(), static_cast<int>(pos)};
}

void Spring_rider::restore_snapshot(const Array& snapshot) {
    // A snapshot that is too short leaves the present state as it is.
    if (snapshot.size() < SIZE) return;
    amplitude = std::clamp(snapshot[AMPLITUDE].as_real(), 0.0, 1.0);
    buffer.set_entries(snapshot[BUFFER].as_array());
    if (player) player->seek(snapshot[POSITION].as_real(), true);
    // Set after the seek, so that the saved phase has the last word. A value other than ASCENT
    // counts as DESCENT.
    pos = snapshot[POS].as_int() == Pumping::ASCENT ? Pumping::ASCENT : Pumping::DESCENT;
}
