/*
 * Builds the swing's node tree and the looping animations that move it. One table of tracks serves
 * twice: seat_animation creates a track for each row, and the swing later scales the same rows by
 * amplitude, so node names, paths and rows must agree. build makes the frame, both beams with
 * their gauges, and the right seat's parts; the swing calls build_seat_parts for the left seat
 * during its own set-up.
 */
#include "ground_objects/swing/swing_scene.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/physics/shape2d.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/sprite2d.h"
#include "ground_objects/ground_object.h"
#include "pimlet/body_effects.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_rig_scene.h"
#include "tools/art/layouts.h"
#include "ui/success_bar.h"

namespace layout = art::swing;
namespace hints = art::equipment::hints;

namespace {

constexpr double DEG = std::numbers::pi / 180;

Vector2 at(art::equipment::Point point) {
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

// The parent owns the new sprite; the reference is for further adjustment by the caller.
Sprite2D& part(Node& parent, std::string name, std::string_view texture, const art::equipment::Part& region,
               Vector2 place) {
    auto& sprite = parent.emplace_child<Sprite2D>(std::move(name));
    sprite.texture = std::string(texture);
    sprite.region_enabled = true;
    sprite.region_rect = {{static_cast<double>(region.rect.x), static_cast<double>(region.rect.y)},
                          {static_cast<double>(region.rect.w), static_cast<double>(region.rect.h)}};
    sprite.offset = at(art::equipment::centred_offset(region));
    sprite.position = place;
    return sprite;
}

Sprite2D& swing_part(Node& parent, std::string name, const art::equipment::Part& region, Vector2 place) {
    return part(parent, std::move(name), layout::picture.path, region, place);
}

Area2d& area(Node& parent, const char* name, double radius, Vector2 offset, bool monitoring) {
    auto& zone = parent.emplace_child<Area2d>(name);
    // The offset goes to the shape and leaves the node at the origin, so the position tracks can
    // move the zone around the ground point from an idle of (0, 0).
    zone.add_shape(Shape2d::circle(radius), offset);
    // A zone either looks for others or is found by them: the danger zone has a mask but no layer,
    // the slap zone a layer but no mask.
    zone.collision_layer = monitoring ? 0 : Pimlet::AREA_LAYER;
    zone.collision_mask = monitoring ? Pimlet::AREA_LAYER : 0;
    zone.monitoring = monitoring;
    return zone;
}

// The rider's rig, seated: the three-quarter view's hip, on the saddle, and what hangs from it.
void seat_rig(Node2D& seat) {
    // The view is built under a temporary holder. Only the hip and its children are moved into the
    // seat; the rest is destroyed with the holder on return.
    auto holder = std::make_unique<Node2D>("Rig");
    Node2D& view = build_pimlet_view(*holder, "Skin_DS", pimlet_view_column("Skin_DS"));
    std::unique_ptr<Node> moved = view.remove_child(*view.get_node("Hip"));
    auto& hip = static_cast<Node2D&>(seat.add_child(std::move(moved)));
    hip.position = at(layout::saddle);
    // Stays hidden until a rider's entry is presented.
    hip.visible = false;
}

// One value track with its two extreme keys and a closing key back at the first, so that the loop
// comes back smoothly; the amplitude rewrites the three.
void add_value_track(Animation& animation, const std::string& path, const Variant& first,
                     const Variant& second) {
    // The keys land at 0, 1.2 and 2.4 s, so their indices are 0, 1 and 2; set_swing_amplitude
    // relies on index 2 being the closing one.
    const int track = animation.add_track(Animation::Track_type::VALUE, path);
    animation.track_insert_key(track, 0, first);
    animation.track_insert_key(track, Swing_scene::PERIOD / 2, second);
    animation.track_insert_key(track, Swing_scene::PERIOD, first);
}

std::shared_ptr<Animation> seat_animation(const std::string& suffix) {
    auto animation = std::make_shared<Animation>();
    animation->length = Swing_scene::PERIOD;
    animation->loop_mode = Animation::Loop_mode::LINEAR;
    for (const Swing_scene::Track_row& row : Swing_scene::tracks())
        add_value_track(*animation, row.path, row.idle, row.idle);
    // From the first extreme the seat comes back down; past the second it climbs again.
    const int phases = animation->add_track(Animation::Track_type::METHOD, "..");
    animation->method_track_insert_key(phases, 0, "start_descent_" + suffix);
    // No third key at PERIOD: it would coincide with the one at 0 of the next round.
    animation->method_track_insert_key(phases, Swing_scene::PERIOD / 2, "start_ascent_" + suffix);
    return animation;
}

}  // namespace

// Built once and shared by reference. first and second are offsets from idle at amplitude 1: the
// back rope, idle at 180 degrees, swings between 146 and 244. The zero offsets of limb positions
// are only placeholders, which take_tracks replaces with the rig's own.
const std::vector<Swing_scene::Track_row>& Swing_scene::tracks() {
    static const std::vector<Track_row> rows = {
        {"Rope_L:rotation", 0.0, -34 * DEG, 64 * DEG, false},
        {"Rope_R:rotation", 180 * DEG, -34 * DEG, 64 * DEG, false},
        // Under the back rope, which already turns: the board stays square to its ropes.
        {"Rope_R/Seat:rotation", 180 * DEG, 0.0, 0.0, false},
        {"Rope_R/Seat/Hip/Torso:position", Vector2{}, Vector2{-5.413, 0.173}, Vector2{1.827, 2.587}, false},
        {"Rope_R/Seat/Hip/Torso:rotation", 8.3 * DEG, -25.8 * DEG, 18 * DEG, false},
        {"Rope_R/Seat/Hip/Torso/Arm_L:rotation", 359.5 * DEG, 6.7 * DEG, 10.9 * DEG, false},
        {"Rope_R/Seat/Hip/Torso/Arm_L:position", Vector2{}, Vector2{6.184, 17.051}, Vector2{6.935, -3.533},
         false},
        {"Rope_R/Seat/Hip/Torso/Arm_R:rotation", 0.0, 19.2 * DEG, -31.9 * DEG, false},
        {"Rope_R/Seat/Hip/Torso/Arm_R:position", Vector2{}, Vector2{4.045, 2.52}, Vector2{1.877, 8.176},
         false},
        {"Danger_zone:position", Vector2{}, Vector2{146, 75}, Vector2{-150, -75}, true},
        {"Slap_zone:position", Vector2{}, Vector2{146, 75}, Vector2{-150, -75}, true},
    };
    return rows;
}

// To be called once per bar, since a second call would add every node again.
void Swing_scene::build_seat_parts(Node2D& bar) {
    area(bar, "Danger_zone", DANGER_RADIUS, GROUND, true);
    // The slap zone's centre lies 120 above the ground point, at (0, 240) from the bar.
    area(bar, "Slap_zone", SLAP_RADIUS, GROUND + Vector2{0, -120}, false);
    part(bar, "Arrow_L", hints::picture.path, hints::arrow_left, GROUND + Vector2{-120, -200}).visible =
        false;
    part(bar, "Arrow_R", hints::picture.path, hints::arrow_right, GROUND + Vector2{120, -200}).visible =
        false;
    auto& player = bar.emplace_child<AnimationPlayer>("Animation");
    // Each seat gets both animations, and the swing plays the one for its side; the suffix decides
    // which seat's phase the method keys turn.
    player.add_animation("", "Swing_R", seat_animation("r"));
    player.add_animation("", "Swing_L", seat_animation("l"));

    // Both ropes hang from the beam, the back one first so that the board and the front rope cover it.
    // It is turned half a turn and drawn upside down, so that it still hangs, and the board it carries
    // turns back upright.
    Sprite2D& rope_r = swing_part(bar, "Rope_R", layout::rope, at(layout::rope_r));
    rope_r.rotation = 180 * DEG;
    rope_r.flip_h = rope_r.flip_v = true;
    // Half a turn negates local coordinates, so the offset is negated too: (0, -100) under the
    // turned rope is drawn at (0, 100). The hand and the board below it have their positions
    // negated for the same reason.
    rope_r.offset = -rope_r.offset;
    rope_r.emplace_child<Node2D>("Hand_L").position = -at(layout::hand_on_rope);
    Sprite2D& seat = swing_part(rope_r, "Seat", layout::seat, -at(layout::seat_on_rope));
    // 180 degrees on top of the rope's 180 make a full turn.
    seat.rotation = 180 * DEG;
    seat_rig(seat);
    Sprite2D& rope_l = swing_part(bar, "Rope_L", layout::rope, at(layout::rope_l));
    rope_l.emplace_child<Node2D>("Hand_R").position = at(layout::hand_on_rope);
}

void Swing_scene::build(Node2D& swing) {
    // The order of the children is the drawing order, so the left holder, added last of the frame,
    // covers the bars.
    swing_part(swing, "Holder_R", layout::holder, at(layout::holder_r));
    auto& reach = swing.emplace_child<Area2d>(Ground_object::REACHABLE_AREA);
    reach.add_shape(Shape2d::rectangle({REACH_SIZE}), {0, 40});
    // The area is there to be found and detects nothing itself.
    reach.collision_layer = Pimlet::AREA_LAYER;
    reach.collision_mask = 0;
    reach.monitoring = false;
    Sprite2D& bar_r = swing_part(swing, "Bar_R", layout::bar, at(layout::bar_r));
    Sprite2D& bar_l = swing_part(swing, "Bar_L", layout::bar, at(layout::bar_l));
    swing_part(swing, "Holder_L", layout::holder, at(layout::holder_l));
    // Both gauges are made here, at (0, 30) from their bar, because build_seat_parts leaves them
    // out.
    for (Sprite2D* bar : {&bar_l, &bar_r}) {
        auto& gauge = bar->emplace_child<Success_bar>("Success_bar");
        gauge.position = GROUND + Vector2{0, -330};
        gauge.visible = false;
    }
    // The swing's constructor fetches the right bar's danger zone and player straight after build.
    build_seat_parts(bar_r);
    for (const art::equipment::Part* decoration :
         {&layout::halloween, &layout::christmas, &layout::christmas2, &layout::easter, &layout::easter2})
        swing_part(bar_r, std::string(decoration->name), *decoration, {}).visible = false;
    // One player serves both seats, so a creak from either one replaces the sound set before.
    auto& creak = swing.emplace_child<Sound_player_2d>("Creak");
    creak.position = at(layout::bar_r);
}
