#include "ground_objects/merry_go_round/merry_go_round.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/physics/shape2d.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/sprite2d.h"
#include "ground_objects/equipment_scene.h"
#include "ground_objects/merry_go_round/merry_go_round_art.h"
#include "ground_objects/merry_go_round/merry_go_round_state.h"
#include "network/network.h"
#include "network/restore_lock.h"
#include "network/timeline.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_animations.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_rig_scene.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/pimlet_sprites.h"
#include "pimlet/pimlet_status.h"
#include "ui/success_bar.h"
#include "utils/color_ramp.h"
#include "utils/debug.h"
#include "utils/precision_2d_buffer.h"
#include "utils/prng.h"
#include "utils/utils.h"
#include "utils/utils_animation.h"

namespace {

constexpr double TURN_SECONDS = 1;  // at speed 1
constexpr double RADIUS = merry_go_round_art::layout::radius;
constexpr double DEPTH = 0.5;  // the ground's projection flattens the tray
// Divisible by four, so a quarter-turn shift is exactly four keys and the copied holders get keys
// at the same times as the first.
constexpr int TURN_KEYS = 16;
constexpr Vector2 TRAY_AT = merry_go_round_art::at(merry_go_round_art::layout::tray_top);
constexpr double PI = Merry_go_round::PI;
constexpr double TWO_PI = 2 * PI;
constexpr int HOLDERS = Merry_go_round::HOLDERS;

std::string holder_name(int index) {
    // Node names count from 1 while the arrays count from 0: index 0 is "Holder1". The track paths
    // copied in ready() depend on this spelling.
    return "Holder" + std::to_string(index + 1);
}

using merry_go_round_art::at;
namespace layout = merry_go_round_art::layout;

Sprite2D& part(Node& parent, std::string name, const art::equipment::Part& piece, Vector2 where) {
    return Equipment_scene::part(parent, std::move(name), layout::picture, piece, where);
}

// Moves a node under ancestors that only translate, as the pimlets and the merry-go-round do.
void set_global(Node2D& node, Vector2 at) {
    node.position += at - node.global_position();
}

// Where a holder stands at that angle of its circle.
Vector2 on_circle(double angle) {
    // Y grows downwards, so PI / 2 is the front of the tray and -PI / 2 its back; angle PI is the
    // far left, where the first holder starts.
    return {RADIUS * std::cos(angle), DEPTH * RADIUS * std::sin(angle)};
}

// What each holder holds; the scene fills the first, the set-up the three others alike.
void build_holder(Node2D& holder) {
    part(holder, "Holder_out", layout::holder_out, at(layout::holder_out_place));
    part(holder, "Holder_center", layout::holder_center, at(layout::holder_center_place));
    Sprite2D& arm = part(holder, "Arm", layout::arm_front, at(layout::screw_place));
    arm.visible = false;
    // The grip is a child of the bar and turns with it, so follow_bobbing can measure the bar's
    // reach as grip minus pivot.
    arm.emplace_child<Node2D>("Grip").position = at(layout::arm_marker);
    part(holder, "Screw", layout::screw, at(layout::screw_place));
    auto& rig = holder.emplace_child<Node2D>("Pimlet");
    // The offset puts the rig's hip joint, not its origin, on the saddle.
    rig.position = at(layout::saddle) - at(art::pimlet_sheets::joints::hip);
    for (const char* view : Pimlet_body::VIEWS)
        build_pimlet_view(rig, view, pimlet_view_column(view));
    rig.visible = false;
    // Where a pusher's body is drawn, and where detach sets down whoever leaves, rider or pusher.
    holder.emplace_child<Node2D>("Running_position").position = at(layout::running_position);
}

// The tray's turn: the circle, the first holder going round and its bar, and the four quarter calls.
void build_rotation(AnimationPlayer& player) {
    auto rotation = std::make_shared<Animation>();
    rotation->length = TURN_SECONDS;
    rotation->loop_mode = Animation::Loop_mode::LINEAR;
    const int circle = rotation->add_track(Animation::Track_type::VALUE, "Tray_background/Circle:rotation");
    rotation->track_insert_key(circle, 0, 0.0);
    rotation->track_insert_key(circle, TURN_SECONDS, TWO_PI);
    const int at = rotation->add_track(Animation::Track_type::VALUE, "Tray/Holder1:position");
    const int arm = rotation->add_track(Animation::Track_type::VALUE, "Tray/Holder1/Arm:rotation");
    // Seventeen keys, both ends included, so the loop closes on the place it began. For k = 4, t
    // is 0.25 and the angle 1.5 PI, which puts the holder at the back; the bar, a quarter turn
    // further, is at 2 PI.
    for (int k = 0; k <= TURN_KEYS; ++k) {
        const double t = TURN_SECONDS * k / TURN_KEYS;
        // Half a turn ahead of the tray's angle: a pusher walks along the direction the holder goes.
        const double angle = TWO_PI * t / TURN_SECONDS + Merry_go_round::PI;
        rotation->track_insert_key(at, t, on_circle(angle));
        rotation->track_insert_key(arm, t, angle + Merry_go_round::PI / 2);
    }
    // The calls fall at 0, 0.25, 0.5 and 0.75 seconds and arrive by name in call_method, so these
    // strings must match the ones listed there.
    const int quarters = rotation->add_track(Animation::Track_type::METHOD, ".");
    const char* calls[] = {"first_quarter", "second_quarter", "third_quarter", "fourth_quarter"};
    for (int q = 0; q < 4; ++q)
        rotation->method_track_insert_key(quarters, TURN_SECONDS * q / 4, calls[q]);
    player.add_animation("", "Rotation", rotation);
}

// The keys of `from` a quarter turn per holder later, wrapped into the loop; rotations stay continuous
// across the wrap so that no key spins the bar round.
void add_shifted_track(Animation& animation, int from, const std::string& path, double shift) {
    // The type, interpolation and enabled flag are copied too, so a shifted track behaves as its
    // source. With a length of 1 and a shift of 0.25, the key at 0.5 moves to 0.75 and the key at
    // 0.75 wraps to 0.
    const int track = animation.add_track(animation.track_get_type(from), path);
    animation.track_set_interpolation(track, animation.track_get_interpolation(from));
    animation.track_set_enabled(track, animation.track_is_enabled(from));
    const double length = animation.length;
    for (int k = 0; k < animation.track_get_key_count(from); ++k) {
        const double t = animation.track_get_key_time(from, k);
        // Wrapped, the closing key would land on the same time as the shifted first key.
        if (t >= length) continue;  // the closing key, added again below
        double shifted = t + shift;
        while (shifted >= length)
            shifted -= length;
        animation.track_insert_key(track, shifted, animation.track_get_key_value(from, k));
    }
    const int count = animation.track_get_key_count(track);
    if (count == 0) return;
    // Wrapping puts late, large angles before early, small ones. For the second holder's bar the
    // key at 0.1875 holds 3.375 PI and the next one 1.5 PI; the drop exceeds half a turn, so 2 PI
    // is added and it becomes 3.5 PI. Positions are not real numbers and are skipped.
    for (int k = 1; k < count; ++k) {
        const Variant before = animation.track_get_key_value(track, k - 1);
        const Variant value = animation.track_get_key_value(track, k);
        if (!before.is_real() || !value.is_real()) continue;
        double unwrapped = value.as_real();
        while (unwrapped - before.as_real() > Merry_go_round::PI)
            unwrapped -= TWO_PI;
        while (before.as_real() - unwrapped > Merry_go_round::PI)
            unwrapped += TWO_PI;
        animation.track_set_key_value(track, k, unwrapped);
    }
    // The loop must end where it starts. A position is repeated as it is; an angle is raised by
    // whole turns until it is not below the last key: for the second holder's bar 3 PI becomes 5
    // PI, after a last key of 4.875 PI.
    Variant closing = animation.track_get_key_value(track, 0);
    const Variant last = animation.track_get_key_value(track, count - 1);
    if (closing.is_real() && last.is_real()) {
        double value = closing.as_real();
        while (value < last.as_real())
            value += TWO_PI;
        closing = value;
    }
    animation.track_insert_key(track, length, closing);
}

}  // namespace

Merry_go_round::Merry_go_round() : Animated_equipment("Merry_go_round") {}

// Fills only the first holder and leaves the other three empty and hidden; ready() completes them.
// The caller owns the returned tree.
std::unique_ptr<Node> make_merry_go_round_scene() {
    auto mgr = std::make_unique<Merry_go_round>();
    mgr->add_shape(Shape2d::rectangle({2 * RADIUS - 80, 120}), TRAY_AT);
    auto& background = mgr->emplace_child<Node2D>("Tray_background");
    background.position = TRAY_AT;
    // The squash sits on the parent and the rotation on the circle below it, so the disc turns
    // inside a fixed ellipse. on_circle uses the same DEPTH, which keeps the holders in step with
    // it.
    background.scale = {1, DEPTH};
    Sprite2D& circle = part(background, "Circle", layout::circle, {});
    part(circle, "Quarter1", layout::quarter, {});
    // Half a turn on from the first, so the two painted quarters face each other.
    part(circle, "Quarter2", layout::quarter, {}).rotation = PI;
    auto& tray = mgr->emplace_child<Node2D>("Tray");
    tray.position = TRAY_AT;
    // Back to front: the base, two holders, the centre, two holders; the quarter steps reorder them.
    part(tray, "Base", layout::base, {});
    for (int i = 0; i < HOLDERS; ++i) {
        // Puts the centre at child index 3, after the base and two holders. quarter_step counts on
        // that index when it hands the holders slots 1, 2, 4 and 5.
        if (i == 2) tray.emplace_child<Node2D>("Centre");
        auto& holder = tray.emplace_child<Node2D>(holder_name(i));
        holder.visible = i == 0;
    }
    build_holder(*tray.get_node_as<Node2D>("Holder1"));
    for (const char* name : {"Arrow_background", "Arrow"}) {
        // "Arrow" has five letters, so name[5] is its terminating zero and picks the arrow
        // picture; in "Arrow_background" that character is an underscore.
        Sprite2D& hint = Equipment_scene::part(
            *mgr, name, merry_go_round_art::hints::picture,
            name[5] == 0 ? merry_go_round_art::hints::arrow : merry_go_round_art::hints::arrow_background,
            {});
        hint.visible = false;
    }
    auto& gauge = mgr->emplace_child<Success_bar>("Success_bar");
    gauge.position = {0, -420};
    gauge.visible = false;
    Equipment_scene::zone(*mgr, "Slap_zone", Shape2d::rectangle({2 * RADIUS, 2 * DEPTH * RADIUS + 160}),
                          TRAY_AT);
    Equipment_scene::zone(*mgr, Ground_object::REACHABLE_AREA,
                          Shape2d::rectangle({2 * RADIUS + 200, 2 * DEPTH * RADIUS + 200}), TRAY_AT);
    auto& player = mgr->emplace_child<AnimationPlayer>("Animation");
    build_rotation(player);
    return mgr;
}

// ---- Set-up ----

void Merry_go_round::ready() {
    player = get_node_as<AnimationPlayer>("Animation");
    auto* tray = get_node_as<Node2D>("Tray");
    // On failure the holder pointers stay null, which quarter_step tests before it touches them.
    if (!debug().check(player && tray, full_id(), " lacks its tray or its animation")) return;

    const std::vector<Color> colors = PRNG::sync_shuffle(
        std::vector<Color>(Color_ramp::MEDIUM_COLORS.begin(), Color_ramp::MEDIUM_COLORS.end()));
    get_node_as<CanvasItem>("Tray_background/Circle")->self_modulate = colors[0];
    for (const char* quarter : {"Tray_background/Circle/Quarter1", "Tray_background/Circle/Quarter2"})
        get_node_as<CanvasItem>(quarter)->self_modulate = colors[1];

    for (int i = 0; i < HOLDERS; ++i) {
        holders[i] = tray->get_node_as<Node2D>(holder_name(i));
        // The scene has already filled the first holder; filling it again would give it a second
        // set of parts.
        if (i > 0) build_holder(*holders[i]);
        holders[i]->visible = true;
        // Picks out Holder_out and Holder_center by name. The first and third holders take the
        // circle's colour, the second and fourth that of its quarters.
        for (const auto& child : holders[i]->children())
            if (auto* item = dynamic_cast<CanvasItem*>(child.get());
                item && item->name().find("Holder") != std::string::npos)
                item->self_modulate = colors[i % 2];
        surrogates[i] = holders[i]->get_node_as<Node2D>("Pimlet");
        sprites[i] = std::make_shared<Pimlet_sprites>();
        sprites[i]->init(*surrogates[i]);
    }

    const std::string own = Utils_animation::make_animation_unique(*player, "Rotation", *this);
    animation = player->get_animation(own);
    // The count is taken before copies are added, so the loop walks the tracks of the first
    // holder's scene and not the ones it appends.
    const int tracks = animation->track_count();
    for (int track = 0; track < tracks; ++track) {
        const std::string path = animation->track_get_path(track);
        const size_t at = path.find("Holder1");
        if (at == std::string::npos) continue;
        for (int i = 1; i < HOLDERS; ++i) {
            std::string copy = path;
            copy.replace(at, 7, holder_name(i));
            // Holder i runs i quarter turns behind the first: with a length of 1 second, index 2
            // is shifted by 0.5. Its place on the circle is therefore tray angle + PI - i * PI /
            // 2, which the angle methods below rely on.
            add_shifted_track(*animation, track, copy, i * animation->length / HOLDERS);
        }
    }

    // A pusher's step turns the bars itself, from these tracks and its bobbing: played, they would undo it.
    for (int track = 0; track < animation->track_count(); ++track)
        if (animation->track_get_path(track).ends_with("/Arm:rotation"))
            animation->track_set_enabled(track, false);
    player->play(own);
    // A step changes a holder's bar picture only in quarters 1 and 3, so one step would leave two
    // holders unset. Running all four takes each holder through each quarter, and ending on 0
    // matches the start of the animation.
    for (int step : {1, 2, 3, 0})
        quarter_step(step);
    set_slap_zone(false);
    // Starts at a random phase of the turn. It comes last because it moves the holders and can
    // fire quarter calls, which need the holders filled and ordered.
    player->advance(network().prng.randf_range(0, 1));
}

bool Merry_go_round::call_method(std::string_view name, const Array& args) {
    static constexpr std::string_view QUARTERS[] = {"first_quarter", "second_quarter", "third_quarter",
                                                    "fourth_quarter"};
    for (int q = 0; q < 4; ++q)
        if (name == QUARTERS[q]) {
            quarter_step(q);
            return true;
        }
    return Animated_equipment::call_method(name, args);
}

void Merry_go_round::init_states(Pimlet& pimlet) {
    pimlet.add_state(std::make_unique<Merry_go_round_state>(false), RIDING);
    pimlet.add_state(std::make_unique<Merry_go_round_state>(true), PUSHING);
}

std::string Merry_go_round::get_state(const Pimlet& pimlet) const {
    // A pimlet that stands still sits down to ride; one that arrives moving starts to push.
    // restore_snapshot applies the same threshold.
    return pimlet.velocity.length() <= Pimlet::APPROX_ZERO ? RIDING : PUSHING;
}

// ---- Holders ----

int Merry_go_round::get_pimlet_index(const Pimlet& pimlet) const {
    for (int i = 0; i < HOLDERS; ++i)
        if (pimlets[i] == &pimlet) return i;
    return -1;
}

int Merry_go_round::number_of_pimlets() const {
    return static_cast<int>(std::count_if(pimlets.begin(), pimlets.end(), [](Pimlet* p) { return p; }));
}

Variant Merry_go_round::place_of(const Pimlet& pimlet) const {
    const int index = get_pimlet_index(pimlet);
    // Null rather than -1 says that no place is held; attach_to_place and animate_exit turn a null
    // place back into -1.
    if (index < 0) return {};
    return index;
}

Task<> Merry_go_round::attach(Pimlet& pimlet) {
    if (is_pimlet_on(pimlet)) co_return;
    if (!debug().check(available(), "No place available on merry-go-round")) co_return;
    // The mode is read from the state the pimlet is in now, so the state must be entered before
    // attaching.
    const bool running = pimlet.current_state_id() == PUSHING;
    int nearest = -1;
    double best = 0;
    // Takes the free holder nearest to the pimlet, by squared distance; on a tie the lower index
    // stays.
    for (int i = 0; i < HOLDERS; ++i) {
        if (pimlets[i]) continue;
        const double d =
            (holder_child(i, "Holder_out").global_position() - pimlet.global_position()).length_squared();
        if (nearest < 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    if (!debug().check(nearest >= 0, "No place returned on merry-go-round")) co_return;
    co_await attach_to(pimlet, nearest, running);
}

Task<> Merry_go_round::attach_to_place(Pimlet& pimlet, Variant place) {
    // Place and mode are read here, before any waiting, and passed on by value; a place that is no
    // integer becomes -1, which attach_to reports and refuses.
    const int index = static_cast<int>(place.as_int(-1));
    return attach_to(pimlet, index, pimlet.current_state_id() == PUSHING);
}

Task<> Merry_go_round::attach_to(Pimlet& pimlet, int index, bool running) {
    if (!debug().check(index >= 0 && index < HOLDERS, full_id(), " has no holder ", index)) co_return;
    // All four holders share one signal, so the condition asks about this holder alone. The pimlet
    // is held by reference and must outlive the wait.
    co_await wait_for_unlock(locked[index], has_detached,
                             [this, index, &pimlet] { return pimlets[index] && pimlets[index] != &pimlet; });
    // Asked again after the wait, since the holder may still be taken. Seating the pimlet that
    // already has this holder is allowed and merely refreshes its mode and position.
    if (!debug().check(!pimlets[index] || pimlets[index] == &pimlet, full_id(), "/", index,
                       " is occupied by ", id_or_null(pimlets[index])))
        co_return;
    pimlets[index] = &pimlet;
    pimlet_running[index] = running;
    // A pusher's own position stays at the middle of the merry-go-round while update_pusher
    // carries its body and canvas layer round; a rider sits at the saddle with its whole node.
    pimlet.set_global_position(running ? global_position() : surrogates[index]->global_position());
    if (number_of_pimlets() == HOLDERS) set_slap_zone(true);
}

void Merry_go_round::detach(Pimlet& pimlet) {
    const int index = get_pimlet_index(pimlet);
    if (!debug().check(index >= 0, pimlet.full_id(), " is not on ", full_id())) return;
    enable_ground_collision(pimlet);
    // Undoes the offsets that the updates gave body and canvas layer. Left in place, they would
    // add to the new position and draw the pimlet away from where it stands.
    if (pimlet.body) pimlet.body->position = {};
    if (pimlet.canvas_layer) pimlet.canvas_layer->position = {};
    pimlet.set_global_position(holder_child(index, "Running_position").global_position());
    pimlets[index] = nullptr;
    pimlet_running[index] = false;
    // The next pusher here must not inherit this one's push record.
    buffers[index].clear();
    set_slap_zone(false);
    // The holder is emptied and unlocked before the signal, so that an attach woken by it finds
    // the place free.
    locked[index] = false;
    has_detached.emit();
}

void Merry_go_round::check_unlock() {
    for (int i = 0; i < HOLDERS; ++i)
        debug().check(!locked[i], full_id(), "/", i, " still locked after restoring snapshots");
}

std::vector<Pimlet*> Merry_go_round::slapped_pimlet(int area) const {
    (void)area;
    // A slap works on a full tray alone, so the returned list holds four pimlets and no null.
    if (number_of_pimlets() < HOLDERS) return {};
    return {pimlets.begin(), pimlets.end()};
}

void Merry_go_round::set_slap_zone(bool on) {
    if (auto* zone = get_node_as<Area2d>("Slap_zone"); zone && !zone->shapes().empty())
        zone->set_shape_disabled(0, !on);
}

// ---- The turn ----

double Merry_go_round::max_speed() const {
    const int n = number_of_pimlets();
    // One pimlet allows 0.6, four allow 0.9; riders raise the limit as much as pushers do.
    return n == 0 ? 0 : 0.5 + 0.1 * n;
}

double Merry_go_round::get_acceleration() const {
    const int pushers = static_cast<int>(std::count(pimlet_running.begin(), pimlet_running.end(), true));
    // Each further pusher doubles the rate: 0.1 for one, 0.8 for four. With none the target speed
    // is 0 and this is the braking rate, halved by each rider: 0.4 when empty, 0.025 with four, so
    // a full tray coasts longest.
    if (pushers > 0) return 0.05 * std::pow(2.0, pushers);
    return 0.4 * std::pow(0.5, number_of_pimlets());
}

double Merry_go_round::get_target_speed() {
    double shares = 0;
    // Shares are added up, not averaged. Asking for a share also records a push sample, so this
    // must run once per step; a second call would count the same moment twice.
    for (int i = 0; i < HOLDERS; ++i)
        if (pimlets[i] && pimlet_running[i]) shares += get_success_rate(i);
    return max_speed() * shares;
}

double Merry_go_round::get_success_rate(int index) {
    Pimlet& pusher = *pimlets[index];
    const Vector2 walking = pusher.control().walking_direction;
    const double length = walking.length();
    const Vector2 unit = length > 0 ? walking / length : Vector2{};
    const Vector2 expected = expected_pimlet_direction(index);
    // Both vectors have length 1, so the sum is the cosine of the angle between walking and the
    // holder's heading. A pusher who stands still has a zero vector and gives 0.
    buffers[index].append(unit.x * expected.x + unit.y * expected.y > PUSH_COSINE);
    const double rate = buffers[index].success_rate();
    const double precision = pusher.status->precision();
    if (pusher.is_player())
        if (Success_bar* gauge = success_bar()) {
            gauge->set_limit(precision);
            gauge->update(rate);
        }
    return precision_ratio(rate, precision);
}

void Merry_go_round::set_speed(double value) {
    speed = value;
    // A negative speed is kept in the field but plays as 0, so the tray stops rather than turning
    // backwards.
    if (player) player->speed_scale = std::max(0.0, value);
}

double Merry_go_round::tray_angle() const {
    const auto* circle = get_node_as<Node2D>("Tray_background/Circle");
    return circle ? circle->rotation : 0;
}

double Merry_go_round::holder_angle(int index) const {
    // The direction the holder moves in, a quarter turn ahead of its place on the circle. At tray
    // angle 0 the first holder is at the far left, and -PI / 2 points to the back, where it is
    // heading.
    return Utils::normalize_angle(tray_angle() - (index + 1) * PI / 2);
}

Vector2 Merry_go_round::expected_pimlet_direction(int index) const {
    const double angle = Utils::screen2world_angle(tray_angle() - (index + 1) * PI / 2);
    return {std::cos(angle), std::sin(angle)};
}

Vector2 Merry_go_round::expected_pimlet_direction(const Pimlet& pimlet) const {
    const int index = get_pimlet_index(pimlet);
    return index < 0 ? Vector2{} : expected_pimlet_direction(index);
}

void Merry_go_round::quarter_step(int step) {
    // Holders back to front for the step, and each holder's quarter of the turn.
    static constexpr int BACK_TO_FRONT[4][4] = {{3, 0, 2, 1}, {0, 1, 3, 2}, {1, 2, 0, 3}, {2, 3, 1, 0}};
    // Index 0 is the base and 3 the centre, so two holders are drawn behind the centre and two in
    // front of it.
    static constexpr int SLOTS[4] = {1, 2, 4, 5};
    auto* tray = get_node_as<Node2D>("Tray");
    if (!tray || !holders[0]) return;
    for (int k = 0; k < 4; ++k)
        tray->move_child(*holders[BACK_TO_FRONT[step][k]], static_cast<size_t>(SLOTS[k]));
    for (int i = 0; i < HOLDERS; ++i) {
        // C++ keeps the sign in %, hence the added 4: holder 0 at step 1 gives -1, then 3. As the
        // steps advance a holder passes through quarters 3, 2, 1 and 0. Each case changes just
        // what differs on entering that quarter; the rest stands from earlier steps.
        const int quarter = ((i - step) % 4 + 4) % 4;
        Node2D& holder = *holders[i];
        auto& arm = *holder.get_node_as<Sprite2D>("Arm");
        Node& out = *holder.get_node("Holder_out");
        Node& center = *holder.get_node("Holder_center");
        Node& screw = *holder.get_node("Screw");
        Node& rig = *holder.get_node("Pimlet");
        Node& running = *holder.get_node("Running_position");
        switch (quarter) {
            case 0: Utils::order_nodes(out, center); break;
            case 1:
                arm.region_rect.position.x = merry_go_round_art::ARM_BACK_X;
                Utils::order_nodes(arm, screw);
                Utils::order_nodes(rig, running);
                break;
            case 2: Utils::order_nodes(center, out); break;
            default:
                arm.region_rect.position.x = merry_go_round_art::ARM_FRONT_X;
                Utils::order_nodes(screw, arm);
                Utils::order_nodes(running, rig);
                break;
        }
    }
}

// ---- Each step ----

void Merry_go_round::step(double delta) {
    // Closes a fraction of the gap to the target, capped at 1 so that a long step cannot
    // overshoot. One pusher at a delta of 0.1 closes 0.1 * 0.1, a hundredth of it.
    set_speed(std::lerp(speed, get_target_speed(), std::min(1.0, get_acceleration() * delta)));
    for (int i = 0; i < HOLDERS; ++i) {
        if (!pimlets[i]) continue;
        if (pimlet_running[i])
            update_pusher(i);
        else
            update_rider(i);
    }
}

void Merry_go_round::update_rider(int index) {
    Pimlet& rider = *pimlets[index];
    const Vector2 seat = surrogates[index]->global_position();
    rider.set_global_position(seat);
    if (rider.canvas_layer) set_global(*rider.canvas_layer, seat);
    // In a rewind the rider still follows the seat, but the body's pose is left alone.
    if (timeline().is_rewinding()) return;
    rider.base_body().update_position_from_angle(holder_angle(index));
}

void Merry_go_round::update_pusher(int index) {
    Pimlet& pusher = *pimlets[index];
    const Vector2 running = holder_child(index, "Running_position").global_position();
    if (pusher.body) set_global(*pusher.body, running);
    if (pusher.canvas_layer) set_global(*pusher.canvas_layer, running);
    if (timeline().is_rewinding()) return;
    Pimlet_body& body = pusher.base_body();
    const double angle = Utils::screen2world_angle(tray_angle() - (index + 1) * PI / 2);
    body.update_position_from_angle(angle);
    if (pusher.is_player()) {
        for (const char* name : {"Arrow_background", "Arrow"})
            if (auto* hint = get_node_as<Node2D>(name)) set_global(*hint, running + ARROW_OFFSET);
        if (auto* arrow = get_node_as<Node2D>("Arrow")) arrow->rotation = angle;
    }
    // The stride follows the tray's speed, not the pusher's walking: 0.05 walks, 0.3 runs, and 0.5
    // or more sprints.
    const double pace = std::abs(speed);
    const std::string pace_name = pace < 0.01 ? "Idle" : pace < 0.1 ? "Walk" : pace < 0.5 ? "Run" : "Sprint";
    // Asked again, the body would start its stride over.
    if (body.animations().current_animation() != pace_name) body.play_animation(pace_name);
    // The holder's bar stands for the arm that holds it.
    const bool faces_left = std::cos(angle) < 0;
    if (body.sprites) {
        for (Sprite2D* arm : body.sprites->part(Pimlet_sprites::ARM_R))
            arm->visible = faces_left;
        for (Sprite2D* arm : body.sprites->part(Pimlet_sprites::ARM_L))
            arm->visible = !faces_left;
    }
    // Comes after the animation is chosen, because the bar is fitted to the height the body
    // reports.
    follow_bobbing(index, body.get_body_height());
}

void Merry_go_round::follow_bobbing(int index, double hip_height) {
    // The bar turns with the tray, and a little more so that its grip stays in the bobbing hand.
    auto& arm = holder_child(index, "Arm");
    const int track = animation ? animation->find_track("Tray/" + holder_name(index) + "/Arm:rotation",
                                                        Animation::Track_type::VALUE)
                                : -1;
    if (track < 0) return;
    // The track is disabled for playback but can still be read, and gives the bar's plain angle at
    // this moment of the turn.
    const double turned =
        animation->value_track_interpolate(track, player->current_animation_position()).as_real();
    const Vector2 reach = arm.get_node_as<Node2D>("Grip")->global_position() - arm.global_position();
    const Vector2 bobbed = reach + Vector2{0, hip_height};
    // Adds the angle between the present reach and the reach moved by the hip height. For a reach
    // of (100, 0) and a height of -10 that is about -0.1 radians. The remainder keeps it within
    // half a turn where atan2 jumps from PI to -PI.
    arm.rotation =
        turned + std::remainder(std::atan2(bobbed.y, bobbed.x) - std::atan2(reach.y, reach.x), TWO_PI);
}

Node2D& Merry_go_round::holder_child(int index, const char* name) const {
    return *holders[index]->get_node_as<Node2D>(name);
}

Success_bar* Merry_go_round::success_bar() const {
    return get_node_as<Success_bar>("Success_bar");
}

// ---- Presentation ----

void Merry_go_round::animate_enter(Pimlet& pimlet) {
    const int index = get_pimlet_index(pimlet);
    if (index < 0) return;
    Pimlet_body& body = pimlet.base_body();
    CanvasItem& arm = holder_child(index, "Arm");
    if (pimlet_running[index]) {
        pimlet.visible = true;
        arm.visible = true;
        if (pimlet.skin) arm.self_modulate = pimlet.skin->get_skin_color();
        surrogates[index]->visible = false;
        if (pimlet.is_player()) {
            if (Success_bar* gauge = success_bar()) {
                gauge->visible = true;
                gauge->update(0);
            }
            for (const char* name : {"Arrow_background", "Arrow"})
                if (auto* hint = get_node_as<CanvasItem>(name)) hint->visible = true;
        }
        // Places the pimlet at once, so that it is not drawn at the middle of the tray until the
        // next step.
        update_pusher(index);
    } else {
        arm.visible = false;
        surrogates[index]->visible = true;
        // From here the body works on the sprites of the holder's rig, which the animation carries
        // round; animate_exit gives it its own back.
        body.init_from_surrogate(sprites[index], "all");
        // Seated, the feet show the soles of the rider's own shoes.
        if (pimlet.skin)
            for (const char* foot : {"Skin_D/Hip/Leg_R/Foot_R", "Skin_D/Hip/Leg_L/Foot_L",
                                     "Skin_DS/Hip/Leg_R/Foot_R", "Skin_DS/Hip/Leg_L/Foot_L"})
                if (auto* sprite = surrogates[index]->get_node_as<Sprite2D>(foot))
                    sprite->region_rect.position.y = 100.0 * (pimlet.skin->get_shoes_skin_index() + 1);
        body.update_mood(body.current_mood);
        update_rider(index);
    }
    body.update_position_from_angle(Utils::screen2world_angle(tray_angle() - (index + 1) * PI / 2));
}

void Merry_go_round::animate_exit(Pimlet& pimlet, const Variant& place) {
    // The place comes as an argument because detach may already have emptied the holder, and a
    // lookup by pimlet would then find nothing.
    const int index = static_cast<int>(place.as_int(-1));
    Pimlet_body& body = pimlet.base_body();
    // Done before the place is checked, so the body gets its own sprites and skin back even when
    // no valid holder is named.
    body.init_from_internal_sprites();
    body.set_skin(pimlet.skin);
    if (index < 0 || index >= HOLDERS) return;
    // In a rewind the one who left may be drawn after the one who took the holder.
    const bool pushed_now = pimlets[index] && pimlet_running[index];
    const bool ridden_now = pimlets[index] && !pimlet_running[index];
    if (!pushed_now) holder_child(index, "Arm").visible = false;
    if (pimlet.is_player()) {
        for (const char* name : {"Arrow_background", "Arrow"})
            if (auto* hint = get_node_as<CanvasItem>(name)) hint->visible = false;
        if (Success_bar* gauge = success_bar()) gauge->visible = false;
    }
    if (body.sprites) {
        // update_pusher hides one arm behind the bar; both must show again off the tray.
        for (Sprite2D* arm : body.sprites->part(Pimlet_sprites::ARMS))
            arm->visible = true;
    }
    if (!ridden_now) surrogates[index]->visible = false;
}

// ---- Timeline ----

Array Merry_go_round::save_snapshot() {
    Array records;
    Array occupants;
    for (int i = 0; i < HOLDERS; ++i) {
        records.push_back(buffers[i].entries());
        occupants.push_back(pimlets[i] ? pimlets[i]->id : -1);
    }
    // The order is the layout restore_snapshot reads through SPEED, BUFFERS, POSITION and PIMLETS.
    // Who pushes is not stored; it is worked out again from velocity.
    return {speed, records, animation_position(), occupants};
}

void Merry_go_round::restore_snapshot(const Array& snapshot) {
    if (snapshot.size() < SIZE) return;
    set_speed(snapshot[SPEED].as_real());
    // Comes before the seating below, because detach and attach_to read the global positions of
    // nodes that the animation moves.
    if (player) player->seek(snapshot[POSITION].as_real(), true);
    const Array& records = snapshot[BUFFERS].as_array();
    const Array& occupants = snapshot[PIMLETS].as_array();
    std::array<Pimlet*, HOLDERS> stored{};
    for (int i = 0; i < HOLDERS; ++i) {
        if (static_cast<size_t>(i) < records.size()) buffers[i].set_entries(records[i].as_array());
        if (static_cast<size_t>(i) >= occupants.size()) continue;
        // An empty holder is stored as -1. An object that is not a pimlet fails the cast and also
        // counts as empty.
        auto* pimlet = dynamic_cast<Pimlet*>(network().object(static_cast<int>(occupants[i].as_int(-1))));
        // A pimlet stored at two holders keeps the first: no pimlet holds two places.
        if (pimlet && std::find(stored.begin(), stored.end(), pimlet) == stored.end()) stored[i] = pimlet;
    }
    // With the same pimlets in the same holders nobody is detached or seated again, and their
    // modes stay as they are.
    if (stored == pimlets) return;
    if constexpr (Timeline::DEBUG) debug().print(full_id(), ", restore snapshot with different pimlets");
    // First every holder that changes is freed, so that seating a pimlet never finds it at another holder.
    for (int i = 0; i < HOLDERS; ++i)
        if (pimlets[i] && pimlets[i] != stored[i]) detach(*pimlets[i]);
    // Each attach runs as its own task, since it may wait for a holder and this method cannot. If
    // two pimlets have swapped holders, both were freed above, so both find their place empty.
    for (int i = 0; i < HOLDERS; ++i)
        if (stored[i] && pimlets[i] != stored[i])
            start_task(attach_to(*stored[i], i, stored[i]->velocity.length() > Pimlet::APPROX_ZERO));
}
