#include "ground_objects/swing/swing_scene.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/physics/shape2d.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/sprite2d.h"
#include "ground_objects/equipment_art.h"
#include "ground_objects/ground_object.h"
#include "pimlet/body_effects.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_rig_scene.h"
#include "ui/success_bar.h"

namespace art = equipment_art::swing;

namespace {

constexpr double DEG = std::numbers::pi / 180;
constexpr double ROPE_SPREAD = 40;

Sprite2D& picture(Node& parent, std::string name, Rect2 region, Vector2 at, Vector2 offset = {}) {
    auto& sprite = parent.emplace_child<Sprite2D>(std::move(name));
    sprite.texture = art::SHEET;
    sprite.region_enabled = true;
    sprite.region_rect = region;
    sprite.position = at;
    sprite.offset = offset;
    return sprite;
}

Area2d& area(Node& parent, const char* name, double radius, Vector2 offset, bool monitoring) {
    auto& zone = parent.emplace_child<Area2d>(name);
    zone.add_shape(Shape2d::circle(radius), offset);
    zone.collision_layer = monitoring ? 0 : Pimlet::AREA_LAYER;
    zone.collision_mask = monitoring ? Pimlet::AREA_LAYER : 0;
    zone.monitoring = monitoring;
    return zone;
}

// The rider's rig, seated: the three-quarter view's hip and what hangs from it.
void seat_rig(Node2D& seat) {
    auto holder = std::make_unique<Node2D>("Rig");
    Node2D& view = build_pimlet_view(*holder, "Skin_DS", pimlet_view_column("Skin_DS"));
    Node* hip = view.get_node("Hip");
    std::unique_ptr<Node> moved = view.remove_child(*hip);
    auto& placed = seat.add_child(std::move(moved));
    auto& hip_node = static_cast<Node2D&>(placed);
    hip_node.position = {0, -12};
    hip_node.visible = false;
}

// One value track with its two extreme keys and a closing key back at the first, so that the loop
// comes back smoothly; the amplitude rewrites the three.
void add_value_track(Animation& animation, const std::string& path, const Variant& first,
                     const Variant& second) {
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
    animation->method_track_insert_key(phases, Swing_scene::PERIOD / 2, "start_ascent_" + suffix);
    return animation;
}

}  // namespace

const std::vector<Swing_scene::Track_row>& Swing_scene::tracks() {
    static const std::vector<Track_row> rows = {
        {"Rope_L:rotation", 0.0, -34 * DEG, 64 * DEG, false},
        {"Rope_R:rotation", 180 * DEG, -34 * DEG, 64 * DEG, false},
        {"Rope_R/Seat:rotation", 180 * DEG, -34 * DEG, 64 * DEG, false},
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

void Swing_scene::build_seat_parts(Node2D& bar) {
    const double rope = BEAM_HEIGHT - SEAT_HEIGHT;
    area(bar, "Danger_zone", DANGER_RADIUS, {0, -20}, true);
    area(bar, "Slap_zone", SLAP_RADIUS, {0, -110}, false);
    Sprite2D& arrow_l = picture(bar, "Arrow_L", art::ARROW, {-110, -200});
    arrow_l.flip_h = true;
    arrow_l.visible = false;
    picture(bar, "Arrow_R", art::ARROW, {110, -200}).visible = false;
    auto& player = bar.emplace_child<AnimationPlayer>("Animation");
    player.add_animation("", "Swing_R", seat_animation("r"));
    player.add_animation("", "Swing_L", seat_animation("l"));

    // The ropes hang from the beam; the right one is drawn pointing up and turned half a turn, so
    // that the seat under it turns back upright.
    Sprite2D& rope_l = picture(bar, "Rope_L", art::ROPE, {-ROPE_SPREAD, -BEAM_HEIGHT}, {0, rope / 2});
    rope_l.region_rect.size.y = rope;
    Sprite2D& hand_r = picture(rope_l, "Hand_R", art::HAND, {0, rope - 110});
    hand_r.visible = false;
    Sprite2D& rope_r = picture(bar, "Rope_R", art::ROPE, {ROPE_SPREAD, -BEAM_HEIGHT}, {0, -rope / 2});
    rope_r.region_rect.size.y = rope;
    rope_r.rotation = 180 * DEG;
    Sprite2D& hand_l = picture(rope_r, "Hand_L", art::HAND, {0, -(rope - 110)});
    hand_l.visible = false;
    Sprite2D& seat = picture(rope_r, "Seat", art::SEAT, {ROPE_SPREAD, -rope});
    seat.rotation = 180 * DEG;
    seat_rig(seat);
}

void Swing_scene::build(Node2D& swing) {
    picture(swing, "Holder_L", art::POST, {-FRAME_HALF_WIDTH, -art::POST.size.y / 2});
    Sprite2D& right_post = picture(swing, "Holder_R", art::POST, {FRAME_HALF_WIDTH, -art::POST.size.y / 2});
    right_post.flip_h = true;
    picture(swing, "Beam", art::BEAM, {0, -BEAM_HEIGHT});
    auto& reach = swing.emplace_child<Area2d>(Ground_object::REACHABLE_AREA);
    reach.add_shape(Shape2d::rectangle({2 * FRAME_HALF_WIDTH - 80, 160}), {0, -40});
    reach.collision_layer = Pimlet::AREA_LAYER;
    reach.collision_mask = 0;
    reach.monitoring = false;

    auto& bar_l = swing.emplace_child<Node2D>("Bar_L");
    bar_l.position = {-SEAT_X, 0};
    auto& bar_r = swing.emplace_child<Node2D>("Bar_R");
    bar_r.position = {SEAT_X, 0};
    for (Node2D* bar : {&bar_l, &bar_r}) {
        auto& gauge = bar->emplace_child<Success_bar>("Success_bar");
        gauge.position = {0, -BEAM_HEIGHT + 40};
        gauge.visible = false;
    }
    build_seat_parts(bar_r);
    const struct {
        const char* name;
        Rect2 region;
        Vector2 at;
    } decorations[] = {{"Halloween", art::HALLOWEEN, {-60, -BEAM_HEIGHT - 40}},
                       {"Christmas", art::CHRISTMAS, {-60, -BEAM_HEIGHT - 40}},
                       {"Christmas2", art::CHRISTMAS2, {60, -BEAM_HEIGHT - 40}},
                       {"Easter", art::EASTER, {-60, -BEAM_HEIGHT - 40}},
                       {"Easter2", art::EASTER2, {60, -BEAM_HEIGHT - 40}}};
    for (const auto& decoration : decorations)
        picture(bar_r, decoration.name, decoration.region, decoration.at).visible = false;
    auto& creak = swing.emplace_child<Sound_player_2d>("Creak");
    creak.position = {0, -BEAM_HEIGHT};
}
