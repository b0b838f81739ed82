/*
 * Builds the node tree of a pimlet's body in code. build_pimlet_rig makes one hidden body per view
 * and one per pose, both through build_body, which hangs textured cells from each other so that
 * moving the hip moves the rest. The animations, timers and effects come after them. Sprites start
 * on the base sheet with the first row of each style table. Animation tracks and later lookups
 * find nodes by name, so a renamed node needs its paths changed with it.
 */
#include "pimlet/pimlet_rig_scene.h"

#include <array>
#include <memory>
#include <string>

#include "engine/scene/animation_player.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "pimlet/body_effects.h"
#include "pimlet/pimlet_animations.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_config.h"
#include "tools/art/layouts.h"

namespace {

// A double, so that rows and columns multiply straight into region coordinates; the view maths
// casts back to whole numbers.
constexpr double CELL = Pimlet_config::SHEET_ROW_HEIGHT;
const std::string BASE_SHEET(Pimlet_config::picture_path(Pimlet_config::PIMLET_BASE));
namespace sheet = art::pimlet_sheets;
namespace joint = art::pimlet_sheets::joints;

Vector2 placed(sheet::Offset offset) {
    return {static_cast<double>(offset.x), static_cast<double>(offset.y)};
}

// The hip's rest place, shared by build_body and add_hip_bob: the bob's keys are absolute
// positions, so a hip built elsewhere would jump when an animation starts.
const Vector2 HIP_POSITION = placed(joint::hip);
constexpr double BOOM_SECONDS = 0.4;
// Index of the profile among the views, that is column 200 divided by the 100-pixel cell.
constexpr size_t SIDE_VIEW = 2;

// Adds a sprite under `parent` that shows the 100 x 100 cell at (x, y) of the base sheet.
// `position` is relative to the parent. Boom and Cloud are larger than a cell and overwrite the
// region's size after this call.
Sprite2D& cell(Node& parent, std::string name, double x, double y, Vector2 position = {}) {
    auto& sprite = parent.emplace_child<Sprite2D>(std::move(name));
    sprite.texture = BASE_SHEET;
    sprite.region_enabled = true;
    sprite.region_rect = {{x, y}, {CELL, CELL}};
    sprite.position = position;
    return sprite;
}

// Head with hair, eyes, mouth and ears; the eyes and mouth columns start at the view's offset.
void build_head(Node& torso, double column, double face_offset, bool face_visible) {
    // Row numbers become pixels through CELL: head row 4 is cut at y 400, hair row 2 at y 200 and
    // eyes row 7 at y 700.
    const Pimlet_style head = Pimlet_config::POSSIBLE_HEAD_SKINS[0];
    Sprite2D& head_sprite = cell(torso, "Head", column, CELL * head.row, placed(joint::head));
    cell(head_sprite, "Hair", column, CELL * Pimlet_config::HAIR_SKIN_ROWS[0].row, placed(joint::hair));
    // The mood picks the column of the eyes and mouth, and the view's offset is added to it. Every
    // body is built with the happy face.
    Sprite2D& eyes = cell(head_sprite, "Eyes", Pimlet_body::eyes_column(Pimlet_config::HAPPY) + face_offset,
                          CELL * Pimlet_config::POSSIBLE_EYES_SKINS[0].row);
    Sprite2D& mouth =
        cell(head_sprite, "Mouth", Pimlet_body::mouth_column(Pimlet_config::HAPPY) + face_offset,
             CELL * sheet::mouth_row);
    eyes.visible = face_visible;
    mouth.visible = face_visible;
    // One joint places both ears: the left one mirrors x, and takes its picture left_ear_x further
    // along the strip.
    const Vector2 ear = placed(joint::ear_r);
    cell(head_sprite, "Ear_R", column, CELL * sheet::ears_row, ear);
    cell(head_sprite, "Ear_L", column + sheet::left_ear_x, CELL * sheet::ears_row, {-ear.x, ear.y});
}

// Hip, torso, head, two arms (named after `arm_suffix` in the poses) and two legs with their feet.
Node2D& build_body(Node& parent, std::string name, double column, double face_offset, bool face_visible,
                   const std::string& arm_suffix, bool with_slap) {
    auto& group = parent.emplace_child<Node2D>(std::move(name));
    // Bodies start hidden, so that the views and poses stacked in the same place do not all show
    // at once.
    group.visible = false;
    // Column 200 gives view 2. The result indexes the spread tables, so `column` must be that of
    // an existing view.
    const auto view = static_cast<size_t>(column / CELL);
    const double arm_spread = sheet::joints::arm_spread[view];
    const double leg_spread = sheet::joints::leg_spread[view];
    Sprite2D& hip =
        cell(group, "Hip", column, CELL * Pimlet_config::POSSIBLE_PANTS_SKINS[0].row, HIP_POSITION);
    Sprite2D& torso =
        cell(hip, "Torso", column, CELL * Pimlet_config::TSHIRT_SKIN_ROWS[0].row, placed(joint::torso));
    build_head(torso, column, face_offset, face_visible);
    for (const char* side : {"R", "L"}) {
        // R takes the negative x and L the positive one, at the same distance from the torso's
        // middle.
        const double x = side[0] == 'R' ? -arm_spread : arm_spread;
        Sprite2D& arm = cell(torso, std::string("Arm_") + side + arm_suffix, column, Pimlet_body::ARMS_REST_Y,
                             {x, joint::arm_y});
        cell(arm, std::string("Hand_") + side, column, CELL * sheet::hands_row, placed(joint::hand));
    }
    // The slap arm is an extra arm at Arm_R's place, hidden along with its wind. The poses are
    // built without it.
    if (with_slap) {
        Sprite2D& slap =
            cell(torso, "Arm_slap", column, CELL * sheet::arm_slap_row, {-arm_spread, joint::arm_y});
        slap.visible = false;
        // The direction in which this view's slap reaches decides which of two joints places the
        // wind.
        const bool forwards = sheet::slap_reaches_forwards(static_cast<int>(view));
        Sprite2D& wind = cell(slap, "Wind", column, CELL * sheet::wind_row,
                              placed(forwards ? joint::wind_forwards : joint::wind));
        wind.visible = false;
    }
    for (const char* side : {"R", "L"}) {
        const double x = side[0] == 'R' ? -leg_spread : leg_spread;
        Sprite2D& leg =
            cell(hip, std::string("Leg_") + side, column, Pimlet_body::LEGS_REST_Y, {x, joint::leg_y});
        cell(leg, std::string("Foot_") + side, column, Pimlet_body::SHOES_REST_Y, placed(joint::foot));
    }
    // No limb operation orders the profile's limbs: the far arm and leg go behind the shirt and pants,
    // which both would hide otherwise.
    if (view == SIDE_VIEW) {
        torso.get_node_as<CanvasItem>("Arm_L")->show_behind_parent = true;
        hip.get_node_as<CanvasItem>("Leg_L")->show_behind_parent = true;
    }
    return group;
}

// Three keys move the hip from rest to `height` higher at half time and back to rest, so a loop
// closes without a jump. Idle lasts 2.4 s with height 2: its hip is 2 pixels up at 1.2 s. The key
// times come from the animation's length, which must be set before this call.
void add_hip_bob(Animation& animation, const std::string& hip_path, double height) {
    const int track = animation.add_track(Animation::Track_type::VALUE, hip_path);
    const double half = animation.length / 2;
    animation.track_insert_key(track, 0, Variant(HIP_POSITION));
    animation.track_insert_key(track, half, Variant(HIP_POSITION - Vector2{0, height}));
    animation.track_insert_key(track, animation.length, Variant(HIP_POSITION));
}

std::shared_ptr<Animation> looping(double length) {
    auto animation = std::make_shared<Animation>();
    animation->length = length;
    animation->loop_mode = Animation::Loop_mode::LINEAR;
    return animation;
}

// Builds a pose as a front view (column 0) without a slap arm, then corrects it by name and gives
// it a player of its own. That player sits inside the pose, so its track path starts at "Hip" and
// not at a view's name.
void build_pose(Pimlet_body& body, const char* name, const std::string& arm_suffix, double bob) {
    Node2D& pose = build_body(body, name, 0, 0, true, arm_suffix, false);
    // No mood reaches the eyes of a pose: a crying or sleeping pimlet keeps them shut.
    const std::string pose_name(name);
    if (pose_name == "Cry" || pose_name == "Sleep")
        pose.get_node_as<Sprite2D>("Hip/Torso/Head/Eyes")->region_rect.position.x =
            Pimlet_body::CLOSED_EYES_X;
    // Crying, the fists rub the eyes: the left arm is the right one mirrored.
    if (pose_name == "Cry") {
        // The arms are looked up by the names build_body has just given them, suffix included, and
        // the result is dereferenced at once: both places must build the same name.
        for (const char* side : {"R", "L"}) {
            auto& arm = *pose.get_node_as<Sprite2D>(std::string("Hip/Torso/Arm_") + side + arm_suffix);
            // 1 for the right arm and -1 for the left: the sign flips the picture and also the
            // hand's x, which keeps the hand at the end of its arm.
            const double mirror = side[0] == 'R' ? 1 : -1;
            arm.region_rect.position.y = CELL * sheet::arms_cry_row;
            arm.flip_h = mirror < 0;
            arm.get_node_as<Node2D>(std::string("Hand_") + side)->position = {mirror * joint::hand_cry.x,
                                                                              double(joint::hand_cry.y)};
        }
    }
    auto& player = pose.emplace_child<AnimationPlayer>("Animation");
    // A sleeper bobs slowly, once in 2 s; the other poses take 0.6 s.
    auto animation = looping(std::string(name) == "Sleep" ? 2.0 : 0.6);
    add_hip_bob(*animation, "Hip:position", bob);
    player.add_animation("", name, animation);
}

// A stride: the legs swing on one track and the straight views' legs and arms on others, one key each.
std::shared_ptr<Animation> stride(double length, double bob) {
    auto animation = looping(length);
    for (const char* view : Pimlet_body::VIEWS)
        add_hip_bob(*animation, std::string(view) + "/Hip:position", bob);
    // A stride has four steps, one per quarter. Walk lasts 0.8 s, so its leg keys fall at 0, 0.2,
    // 0.4 and 0.6 s; Sprint, at 0.4 s, has them 0.1 s apart.
    const double q = length / 4;
    // Method tracks call functions by name on the node "Animations", the name build_pimlet_rig
    // gives the player. Neither the node's name nor the functions' names are checked here.
    const int legs = animation->add_track(Animation::Track_type::METHOD, "Animations");
    animation->method_track_insert_key(legs, 0, "walk_animation_leg_R_up");
    animation->method_track_insert_key(legs, q, "walk_animation_leg_R_down");
    animation->method_track_insert_key(legs, 2 * q, "walk_animation_leg_L_up");
    animation->method_track_insert_key(legs, 3 * q, "walk_animation_leg_L_down");
    const int face = animation->add_track(Animation::Track_type::METHOD, "Animations");
    animation->method_track_insert_key(face, 0, "walk_animation_leg_R_face_up");
    animation->method_track_insert_key(face, q, "walk_animation_leg_R_face_down");
    animation->method_track_insert_key(face, 2 * q, "walk_animation_leg_L_face_up");
    animation->method_track_insert_key(face, 3 * q, "walk_animation_leg_L_face_down");
    // The arms have two keys only, at the same moments as the legs' down steps.
    const int arms = animation->add_track(Animation::Track_type::METHOD, "Animations");
    animation->method_track_insert_key(arms, q, "walk_animation_arm_R_face_down");
    animation->method_track_insert_key(arms, 3 * q, "walk_animation_arm_L_face_down");
    return animation;
}

template <class T>
T& effect(Pimlet_body& body, std::string name) {
    return body.emplace_child<T>(std::move(name));
}

}  // namespace

// A view's place in VIEWS times 100, so the third view gives 200. The order of VIEWS must
// therefore be that of the columns on the sheets.
int pimlet_view_column(std::string_view view) {
    for (size_t i = 0; i < std::size(Pimlet_body::VIEWS); ++i)
        if (view == Pimlet_body::VIEWS[i]) return static_cast<int>(i * CELL);
    return -1;
}

Node2D& build_pimlet_view(Node& parent, std::string_view name, int column) {
    // The eyes and mouth of the two back views are never seen.
    const int view = column / static_cast<int>(CELL);
    // Columns 0 to 200 show a face. From 300 on the eyes and mouth are still built, hidden and
    // without an offset, so that lookups by name work in every view.
    const bool face_visible = view <= 2;
    return build_body(parent, std::string(name), column, face_visible ? column : 0, face_visible, "", true);
}

// Each animation has a hip track for every view, so the bob goes on unbroken when the visible view
// changes in mid-stride.
void build_pimlet_animations(Pimlet_animations& player) {
    auto idle = looping(2.4);
    for (const char* view : Pimlet_body::VIEWS)
        add_hip_bob(*idle, std::string(view) + "/Hip:position", 2);
    player.add_animation("", "Idle", idle);
    player.add_animation("", "Walk", stride(0.8, 4));
    player.add_animation("", "Run", stride(0.5, 6));
    player.add_animation("", "Sprint", stride(0.4, 8));
    // Not made with looping(), so the slap keeps the default loop mode. It has hip tracks only and
    // no limb keys.
    auto slap = std::make_shared<Animation>();
    slap->length = 0.3;
    for (const char* view : Pimlet_body::VIEWS)
        add_hip_bob(*slap, std::string(view) + "/Hip:position", 3);
    player.add_animation("", "Slap", slap);
}

void build_pimlet_rig(Pimlet_body& body) {
    for (const char* view : Pimlet_body::VIEWS)
        build_pimlet_view(body, view, pimlet_view_column(view));
    // The suffix goes into the arms' names, as in "Arm_R_cry". The last number is the height of
    // the hip's bob: 12 pixels for Celebrate, 1 for the calm poses.
    build_pose(body, "Cry", "_cry", 3);
    build_pose(body, "Sleep", "_sleep", 2);
    build_pose(body, "Celebrate", "", 12);
    build_pose(body, "Waiting", "", 1);
    build_pose(body, "Caught", "", 1);

    auto& animations = effect<Pimlet_animations>(body, "Animations");
    animations.body = &body;
    build_pimlet_animations(animations);

    auto& blink = effect<Timer>(body, "Eye_blink_timer");
    blink.one_shot = true;
    // Built as an ordinary cell first, then given its true size from the sheet's layout.
    Sprite2D& boom = cell(body, "Boom", sheet::boom.x, sheet::boom.y, {0, -80});
    boom.region_rect.size = {static_cast<double>(sheet::boom.w), static_cast<double>(sheet::boom.h)};
    boom.visible = false;
    auto& boom_timer = boom.emplace_child<Timer>("Timer");
    // One-shot: once started, it runs out after 0.4 s and does not restart by itself.
    boom_timer.one_shot = true;
    boom_timer.wait_time = BOOM_SECONDS;
    for (const char* name : {"Tears_L", "Tears_R", "Zzzz", "Stars", "Rain"})
        effect<Particle_emitter>(body, name);
    // The emitters are created at the origin by the loop above, so they must exist before they are
    // placed. The tears sit 12 pixels either side of the middle, L on the positive x as with the
    // limbs.
    body.get_node_as<Node2D>("Tears_L")->position = {12, -110};
    body.get_node_as<Node2D>("Tears_R")->position = {-12, -110};
    Sprite2D& cloud = cell(body, "Cloud", sheet::cloud.x, sheet::cloud.y, {0, -190});
    cloud.region_rect.size = {static_cast<double>(sheet::cloud.w), static_cast<double>(sheet::cloud.h)};
    cloud.visible = false;
    // Taken from the cloud, so that the rain still starts there if the cloud's place is changed
    // above.
    body.get_node_as<Node2D>("Rain")->position = cloud.position;
    effect<Sound_player_2d>(body, "Cry_sound");
    effect<Sound_player_2d>(body, "Slap_sound");
}
