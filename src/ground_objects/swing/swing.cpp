/*
 * Runs two seats that swing independently. On each step a rider's left or right input becomes a
 * target amplitude, the seat's amplitude eases towards it, and the keys of the seat's looping
 * animation are rescaled to match. The animation in turn calls the start_ and descent or ascent
 * methods by name, which flip the phase that the next input is judged against. Riders come and go
 * through attach_to and detach, which cooperate through a lock and a signal per seat. Snapshots
 * carry amplitudes, input buffers, animation positions and phases, so that a rewind can replay the
 * same steps.
 */
#include "ground_objects/swing/swing.h"

#include <cmath>
#include <limits>

#include "engine/scene/animation_player.h"
#include "engine/scene/sprite2d.h"
#include "ground_objects/swing/swing_scene.h"
#include "ground_objects/swing/swing_state.h"
#include "network/network.h"
#include "network/restore_lock.h"
#include "network/timeline.h"
#include "pimlet/body_effects.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_config.h"
#include "pimlet/pimlet_sprites.h"
#include "ui/success_bar.h"
#include "utils/color_ramp.h"
#include "utils/debug.h"
#include "utils/prng.h"

namespace {

constexpr double MAX_START_ADVANCE = 2;  // s: the seats start apart
constexpr double CREAK_AMPLITUDE = 0.2;  // below it a turning seat makes no sound

Vector2 place_offset(const Vector2& offset, double mirror) {
    return {offset.x * mirror, offset.y};
}

}  // namespace

Swing::Swing() : Ground_object("Swing") {
    // Only the right seat is whole after this call; player_l and danger_l_ stay null until set_up
    // builds the left seat's parts.
    Swing_scene::build(*this);
    bar_l_ = get_node_as<Node2D>("Bar_L");
    bar_r_ = get_node_as<Node2D>("Bar_R");
    danger_r_ = bar_r_->get_node_as<Area2d>("Danger_zone");
    player_r = bar_r_->get_node_as<AnimationPlayer>("Animation");
    collision_layer = 0;  // pimlets walk through the frame
}

Swing::~Swing() = default;

// The result holds references, so writing through it changes the swing's own members, and a copy
// kept across a wait still reads their current values.
Swing::Seat Swing::seat(bool left) {
    if (left)
        return {pimlet_l,          pos_l,    buffer_l,  amplitude_l, left_locked,
                left_has_detached, player_l, sprites_l, bar_l_};
    return {pimlet_r,           pos_r,    buffer_r,  amplitude_r, right_locked,
            right_has_detached, player_r, sprites_r, bar_r_};
}

// ---- Set-up ----

void Swing::enter_tree() {
    Ground_object::enter_tree();
    // Entering the tree again must not repeat the set-up, which would add a second set of nodes to
    // the left seat and draw new random values.
    if (set_up_) return;
    set_up_ = true;
    set_up();
}

void Swing::set_up() {
    // Tint, mirroring and both start offsets are drawn from this one generator in this order, so a
    // draw added or moved here changes those after it.
    Random_generator& shared = PRNG::generator(true);
    Swing_scene::build_seat_parts(*bar_l_);
    danger_l_ = bar_l_->get_node_as<Area2d>("Danger_zone");
    player_l = bar_l_->get_node_as<AnimationPlayer>("Animation");

    const Color tint = Color_ramp::BRIGHT_COLORS[static_cast<size_t>(shared.randi_range(0, 7))];
    for (const char* path : {"Bar_R", "Bar_L", "Holder_R", "Holder_L"})
        get_node_as<CanvasItem>(path)->self_modulate = tint;
    if (shared.randi_range(0, std::numeric_limits<int32_t>::max()) % 2 == 1) set_mirrored();

    for (bool left : {false, true}) {
        auto rig = std::make_shared<Pimlet_sprites>();
        rig->init(*bar(left).get_node("Rope_R/Seat/Hip"));
        (left ? sprites_l : sprites_r) = std::move(rig);
    }
    // set_swing_amplitude writes into the animation itself, hence a separate one for each seat.
    // The names must be known before take_tracks, which looks the animations up by them.
    animation_r = Utils_animation::make_animation_unique(*player_r, "Swing_R", *this);
    animation_l = Utils_animation::make_animation_unique(*player_l, "Swing_L", *this);
    take_tracks(false);
    take_tracks(true);
    // The scene's keys hold the idle values of the table, while take_tracks may have put the rig's
    // own positions in their place. Writing amplitude 0 brings the keys to those before anything
    // plays.
    set_swing_amplitude(false, 0);
    set_swing_amplitude(true, 0);
    player_r->play(animation_r);
    player_r->advance(shared.randf_range(0, MAX_START_ADVANCE));
    player_l->play(animation_l);
    player_l->advance(shared.randf_range(0, MAX_START_ADVANCE));

    if constexpr (Timeline::DEBUG) {
        timeline().rewind_started.connect(*this, [this] { debug_rewind_started(); });
        timeline().rewind_ended.connect(*this, [this] { debug_rewind_ended(); });
    }
}

// Pairs each row of the scene's table with its track in the seat's animation, once, so that
// set_swing_amplitude needs no lookup by path on every step.
void Swing::take_tracks(bool left) {
    std::vector<Track>& taken = tracks_[left ? 1 : 0];
    AnimationPlayer& player = left ? *player_l : *player_r;
    const auto animation = player.get_animation(left ? animation_l : animation_r);
    for (const Swing_scene::Track_row& row : Swing_scene::tracks()) {
        Track track{Utils_animation::get_track(animation, row.path), row.idle, row.first, row.second,
                    row.zone};
        // Our rig's limbs rest where the rig puts them: that is their idle position.
        if (!row.zone && row.idle.is_vector2()) {
            // "Rope_R/Seat/Hip/Torso:position" gives the node "Rope_R/Seat/Hip/Torso". Its
            // position is read while nothing has moved it yet, so this has to run before the
            // animations play.
            const std::string node = row.path.substr(0, row.path.find(':'));
            if (const auto* limb = bar(left).get_node_as<Node2D>(node)) track.idle = limb->position;
        }
        taken.push_back(std::move(track));
    }
}

// ---- Places ----

bool Swing::is_pimlet_on(const Pimlet& pimlet) const {
    return pimlet_l == &pimlet || pimlet_r == &pimlet;
}

bool Swing::available() const {
    return !pimlet_l || !pimlet_r;
}

std::string Swing::get_state(const Pimlet&) const {
    return "Swing";
}

// True means left, false right, and an empty value neither. attach_to_place and animate_exit read
// the same encoding back.
Variant Swing::place_of(const Pimlet& pimlet) const {
    if (pimlet_l == &pimlet) return true;
    if (pimlet_r == &pimlet) return false;
    return {};
}

Task<> Swing::attach(Pimlet& pimlet) {
    if (is_pimlet_on(pimlet)) co_return;
    if (!debug().check(available(), "No place available on ", full_id(), " (", id_or_null(pimlet_l), ", ",
                       id_or_null(pimlet_r), ")"))
        co_return;
    // With one seat taken this already picks the other one; distance decides only when both are
    // free.
    bool use_left = !pimlet_l;
    if (!pimlet_l && !pimlet_r) {
        const Vector2 at = pimlet.global_position();
        use_left = (seat_ground(true) - at).length_squared() < (seat_ground(false) - at).length_squared();
    }
    co_await attach_to(pimlet, use_left);
}

Task<> Swing::attach_to_place(Pimlet& pimlet, Variant place) {
    co_await attach_to(pimlet, place.as_bool());
}

Task<> Swing::attach_to(Pimlet& pimlet, bool use_left) {
    Seat place = seat(use_left);
    // The predicate refers to place, which lives in the coroutine's frame and so outlasts the
    // suspension.
    co_await wait_for_unlock(place.locked, place.detached, [&place] { return place.rider != nullptr; });
    // Looked at again after the wait, since the seat's rider may have changed meanwhile.
    if (!debug().check(place.rider == nullptr, use_left ? "Left is occupied by " : "Right is occupied by ",
                       id_or_null(place.rider)))
        co_return;
    place.rider = &pimlet;
    // The phase stays as it is, so nothing creaks; the call only refreshes the arrows, and for
    // that the rider must already be set.
    set_phase(use_left, place.pos);
    pimlet.set_global_position(seat_ground(use_left) + SEAT_OFFSET);
}

void Swing::detach(Pimlet& pimlet) {
    if (!debug().check(is_pimlet_on(pimlet), pimlet.full_id(), " is not on ", full_id(), " (",
                       id_or_null(pimlet_l), ", ", id_or_null(pimlet_r), ")"))
        return;
    // The side has to be read before the rider pointer is cleared, because the rest of the method
    // depends on it.
    const bool left = pimlet_l == &pimlet;
    Seat place = seat(left);
    enable_ground_collision(pimlet);
    // The next rider starts without this one's presses. The amplitude is kept, so the empty seat
    // swings on and step_seat lets it die down.
    place.buffer.clear();
    place.rider = nullptr;
    // The offset is added in global coordinates, which the swing's flipped scale does not reach:
    // (150, 75) becomes (-150, 75) by hand when mirrored.
    pimlet.set_global_position(seat_ground(left) + place_offset(LEAVE_OFFSET, mirror_factor()));
    // Comes last, so that whoever waits in attach_to finds the seat already empty.
    place.detached.emit();
}

// 0 stands for the right seat and 1 for the left, as slapped_pimlet reads them; an empty seat or a
// foreign area gives -1.
int Swing::area_id(const Area2d& area) const {
    if (&area == bar_r_->get_node("Slap_zone")) return pimlet_r ? 0 : -1;
    if (&area == bar_l_->get_node("Slap_zone")) return pimlet_l ? 1 : -1;
    return -1;
}

std::vector<Pimlet*> Swing::slapped_pimlet(int area) const {
    Pimlet* victim = area == 0 ? pimlet_r : area == 1 ? pimlet_l : nullptr;
    if (!victim) return {};
    return {victim};
}

void Swing::init_states(Pimlet& pimlet) {
    pimlet.add_state(std::make_unique<Swing_state>(), "Swing");
}

void Swing::check_unlock() {
    debug().check(!left_locked, full_id(), " Left swing still locked after restoring snapshots");
    debug().check(!right_locked, full_id(), " Right swing still locked after restoring snapshots");
}

// ---- Rhythm ----

double Swing::get_amplitude(const Pimlet& pimlet) const {
    return pimlet_l == &pimlet ? amplitude_l : amplitude_r;
}

// Agrees with the sign flip in step_seat: in the ascent of a mirrored swing the bot presses left,
// and -1 times -1 counts as 1, just as a press to the right does on an unmirrored one.
bool Swing::should_go_right(const Pimlet& pimlet) const {
    if (!is_pimlet_on(pimlet)) return false;
    const bool ascent = (pimlet_l == &pimlet ? pos_l : pos_r) == Pumping::ASCENT;
    return mirror ? !ascent : ascent;
}

void Swing::set_mirrored() {
    scale.x = -1;
    mirror = true;
    for (bool left : {false, true})
        if (Success_bar* gauge = success_bar(left)) gauge->set_mirrored(true);
}

// GROUND is added in global axes; its x is 0, so a mirrored scale makes no difference to it.
Vector2 Swing::seat_ground(bool left) const {
    return bar(left).global_position() + Swing_scene::GROUND;
}

Success_bar* Swing::success_bar(bool left) const {
    return bar(left).get_node_as<Success_bar>("Success_bar");
}

void Swing::set_swing_amplitude(bool use_left, double amplitude) {
    const bool rewinding = timeline().is_rewinding();
    for (const Track& track : tracks_[use_left ? 1 : 0]) {
        if (rewinding && !track.zone) continue;
        Utils_animation::set_track_amplitude(track.track, amplitude, track.idle, track.first, track.second);
        // The closing key brings the loop back to where it started.
        if (track.track.valid())
            track.track.animation->track_set_key_value(
                track.track.index, 2, track.track.animation->track_get_key_value(track.track.index, 0));
    }
}

void Swing::physics_process(double delta) {
    step(delta);
}

// The keys are rewritten before the players advance, so the zones are placed by this step's
// amplitude and not by the previous one's.
void Swing::rewind_process(double delta) {
    step(delta);
    // The players do not run by themselves during a rewind.
    player_l->advance(delta);
    player_r->advance(delta);
}

void Swing::step(double delta) {
    step_seat(true, delta);
    step_seat(false, delta);
    set_swing_amplitude(true, amplitude_l);
    set_swing_amplitude(false, amplitude_r);
}

void Swing::step_seat(bool left, double delta) {
    Seat place = seat(left);
    // An empty seat closes a share of 0.8 * delta of its distance to 0 on each step: with delta
    // 1/60, 0.5 drops to about 0.493. It returns before the danger check, so it does not activate
    // its zone however high it still swings.
    if (!place.rider) {
        place.amplitude = std::lerp(place.amplitude, 0.0, DECELERATION * delta);
        return;
    }
    // Turns the input into the swing's own left and right, since the phases know nothing of
    // mirroring.
    const double d = place.rider->control().walking_direction.x * mirror_factor();
    const double target = Pumping::target(place.buffer, place.pos, d, K, *place.rider, success_bar(left));
    // The same easing at half the rate: with delta 1/60, a target of 1 lifts a resting seat to
    // about 0.0067 in one step.
    place.amplitude = std::lerp(place.amplitude, target, ACCELERATION * delta);
    if (place.amplitude > DANGER_AMPLITUDE) activate_danger_zone(danger_zone(left), place.rider);
}

void Swing::set_phase(bool left, Position phase) {
    // Compared before the write, because the creak belongs to a real turn, while the arrows are
    // refreshed even when the phase stays the same.
    const bool turned = seat(left).pos != phase;
    seat(left).pos = phase;
    show_arrows(left);
    if (turned) play_creak(left);
}

void Swing::start_ascent_l() {
    set_phase(true, Pumping::ASCENT);
}
void Swing::start_descent_l() {
    set_phase(true, Pumping::DESCENT);
}
void Swing::start_ascent_r() {
    set_phase(false, Pumping::ASCENT);
}
void Swing::start_descent_r() {
    set_phase(false, Pumping::DESCENT);
}

// The method tracks built in seat_animation call these names as strings, so renaming one here
// without the other breaks the phases without a compile error. The comma expressions run the
// method and report the call as handled.
bool Swing::call_method(std::string_view name, const Array& args) {
    if (args.empty()) {
        if (name == "start_ascent_l") return start_ascent_l(), true;
        if (name == "start_descent_l") return start_descent_l(), true;
        if (name == "start_ascent_r") return start_ascent_r(), true;
        if (name == "start_descent_r") return start_descent_r(), true;
    }
    return Ground_object::call_method(name, args);
}

// ---- Presentation ----

void Swing::show_arrows(bool left) {
    const Pimlet* rider = left ? pimlet_l : pimlet_r;
    if (!rider || !rider->is_player()) return;
    const bool ascent = (left ? pos_l : pos_r) == Pumping::ASCENT;
    // The arrows are children of the swing, so on a mirrored one Arrow_R appears on the left,
    // which is the side to press there.
    bar(left).get_node_as<CanvasItem>("Arrow_R")->visible = ascent;
    bar(left).get_node_as<CanvasItem>("Arrow_L")->visible = !ascent;
}

void Swing::play_creak(bool left) {
    // A rewind passes through the turns again, and their creaks would be heard a second time.
    if (timeline().is_rewinding() || (left ? amplitude_l : amplitude_r) < CREAK_AMPLITUDE) return;
    const std::vector<std::string>& bank = pimlet_config().SWING_SOUNDS;
    if (bank.empty()) return;
    auto* creak = get_node_as<Sound_player_2d>("Creak");
    // Draws from the other generator than set_up does: whether a creak plays depends on rewinds
    // and amplitude, and must not shift the set-up's sequence.
    const auto index = PRNG::generator(false).randi_range(0, static_cast<int64_t>(bank.size()) - 1);
    creak->set_sound(bank[static_cast<size_t>(index)]);
    creak->play();
}

// The seated rider is spread over three branches of the seat, the body on the board and a hand on
// each rope, so all of them are switched together.
void Swing::show_rider_sprites(bool left, bool on) {
    for (const char* path : {"Rope_R/Seat/Hip", "Rope_R/Hand_L", "Rope_L/Hand_R"})
        bar(left).get_node_as<CanvasItem>(path)->visible = on;
}

void Swing::animate_enter(Pimlet& pimlet) {
    // The pimlet may have left the seat before its entry is presented.
    if (!is_pimlet_on(pimlet)) return;
    const bool left = pimlet_l == &pimlet;
    if (pimlet.is_player()) {
        Success_bar* gauge = success_bar(left);
        gauge->visible = true;
        // Clears what the gauge still shows from an earlier ride.
        gauge->update(0);
        show_arrows(left);
    }
    pimlet.base_body().init_from_surrogate(seat(left).sprites, "DS");
    show_rider_sprites(left, true);
}

void Swing::animate_exit(Pimlet& pimlet, const Variant& place) {
    animate_exit(pimlet, place.as_bool());
}

// The seat comes as an argument because detach clears the rider pointer, after which place_of can
// no longer tell the side.
void Swing::animate_exit(Pimlet& pimlet, bool use_left) {
    if (pimlet.is_player()) {
        success_bar(use_left)->visible = false;
        for (const char* arrow : {"Arrow_L", "Arrow_R"})
            bar(use_left).get_node_as<CanvasItem>(arrow)->visible = false;
    }
    Pimlet_body& body = pimlet.base_body();
    body.init_from_internal_sprites();
    body.set_skin(pimlet.skin);
    if (mirror) body.update_position("D", "L");
    // During a rewind the presentation of who left may come after that of who took the seat.
    for (bool left : {false, true})
        if (!(left ? pimlet_l : pimlet_r)) show_rider_sprites(left, false);
}

// show_arrows leaves the arrows untouched when the rider is not the player, so those left over
// from before are hidden here.
void Swing::update_hud() {
    for (bool left : {false, true}) {
        const Pimlet* rider = left ? pimlet_l : pimlet_r;
        if (rider && rider->is_player()) continue;
        for (const char* arrow : {"Arrow_L", "Arrow_R"})
            bar(left).get_node_as<CanvasItem>(arrow)->visible = false;
    }
}

// ---- Timeline ----

Array Swing::save_snapshot() {
    Array snapshot(SIZE);
    // An empty seat is stored as -1. restore_snapshot does not read the two pimlet slots: in this
    // class the riders change through attach_to and detach.
    snapshot[PIMLET_L] = pimlet_l ? pimlet_l->id : -1;
    snapshot[PIMLET_R] = pimlet_r ? pimlet_r->id : -1;
    snapshot[AMPLITUDE_L] = amplitude_l;
    snapshot[AMPLITUDE_R] = amplitude_r;
    snapshot[BUFFER_L] = buffer_l.entries();
    snapshot[BUFFER_R] = buffer_r.entries();
    snapshot[POSITION_L] = player_l->current_animation_position();
    snapshot[POSITION_R] = player_r->current_animation_position();
    snapshot[POS_L] = static_cast<int64_t>(pos_l);
    snapshot[POS_R] = static_cast<int64_t>(pos_r);
    return snapshot;
}

void Swing::restore_snapshot(const Array& snapshot) {
    if (!debug().check(snapshot.size() >= SIZE, full_id(), " got a snapshot of ", snapshot.size(), " slots"))
        return;
    auto amplitude = [](const Variant& value) {
        const double a = value.as_real();
        // The finite check has to come first, since clamp lets NaN through. NaN becomes 0, and 1.7
        // becomes 1.
        return std::isfinite(a) ? std::clamp(a, 0.0, 1.0) : 0.0;
    };
    auto phase = [](const Variant& value) {
        // A value that is not ASCENT counts as DESCENT, so the phase is a valid one whatever
        // number arrives.
        return value.as_int() == Pumping::ASCENT ? Pumping::ASCENT : Pumping::DESCENT;
    };
    amplitude_l = amplitude(snapshot[AMPLITUDE_L]);
    amplitude_r = amplitude(snapshot[AMPLITUDE_R]);
    buffer_l.set_entries(snapshot[BUFFER_L].as_array());
    buffer_r.set_entries(snapshot[BUFFER_R].as_array());
    player_l->seek(snapshot[POSITION_L].as_real(), true);
    player_r->seek(snapshot[POSITION_R].as_real(), true);
    // Set after the seeks, so the saved phase stands even if seeking runs a phase method, and
    // written directly, so that no creak sounds.
    pos_l = phase(snapshot[POS_L]);
    pos_r = phase(snapshot[POS_R]);
}

void Swing::debug_rewind_started() {
    saved_amplitude_l = amplitude_l;
    saved_amplitude_r = amplitude_r;
    saved_position_l = player_l->current_animation_position();
    saved_position_r = player_r->current_animation_position();
}

// Compares the state after a rewind with what debug_rewind_started kept. One threshold serves
// amplitudes and positions in seconds: a kept 0.5 that comes back as 0.5004 stays quiet, while
// 0.502 is printed.
void Swing::debug_rewind_ended() {
    const struct {
        const char* label;
        double kept, now;
    } values[] = {{"Amplitude L error = ", saved_amplitude_l, amplitude_l},
                  {"Amplitude R error = ", saved_amplitude_r, amplitude_r},
                  {"Position L error = ", saved_position_l, player_l->current_animation_position()},
                  {"Position R error = ", saved_position_r, player_r->current_animation_position()}};
    for (const auto& value : values)
        if (std::fabs(value.now - value.kept) > AMPLITUDE_NOISE)
            debug().print(value.label, value.now - value.kept, " from ", value.kept, " to ", value.now);
}

std::unique_ptr<Node> make_swing_scene() {
    return std::make_unique<Swing>();
}
