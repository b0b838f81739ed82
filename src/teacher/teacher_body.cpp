/*
 * Builds the teacher's sprites and animations in code and switches its arms and feet as they play.
 * build_teacher_body makes one group of nested sprites for each view, then a player whose tracks
 * bob the hips and call the foot and arm methods by name. setup must follow, since it collects the
 * arms and hides the views; after that play_animation picks the arms and starts the animation.
 * Node names tie the parts together: the tracks, the foot methods and setup all find sprites by
 * the names given in build_view.
 */
#include "teacher/teacher_body.h"

#include <memory>
#include <typeinfo>

#include "engine/scene/sprite2d.h"
#include "tools/art/layouts.h"
#include "utils/utils.h"

namespace {

namespace sheet = art::teacher_sheet;
namespace joint = art::teacher_sheet::joints;

constexpr double CELL = sheet::cell;
// Each name is used as a node name and its index as a column of the sheet, so the order must match
// the picture.
constexpr const char* VIEWS[] = {"Skin_D", "Skin_DS", "Skin_S", "Skin_US", "Skin_U"};
// Textures are named without the file's extension.
const std::string TEXTURE = [] {
    std::string path(sheet::picture.path);
    if (path.ends_with(".png")) path.resize(path.size() - 4);
    return path;
}();

Vector2 placed(art::pimlet_sheets::Offset offset) {
    return {static_cast<double>(offset.x), static_cast<double>(offset.y)};
}

// Shows one square of the sheet and returns the sprite so that others can be nested in it. Later
// changes of pose move only the region's y, so a sprite stays in the column of its view.
Sprite2D& cell(Node& parent, std::string name, double x, double y, Vector2 position = {}) {
    auto& sprite = parent.emplace_child<Sprite2D>(std::move(name));
    sprite.texture = TEXTURE;
    sprite.region_enabled = true;
    sprite.region_rect = {{x, y}, {CELL, CELL}};
    sprite.position = position;
    return sprite;
}

void build_view(Teacher_body& body, const char* name, int view) {
    const double x = view * CELL;
    auto& group = body.emplace_child<Node2D>(name);
    // Everything else in the view hangs from the hip, directly or through the torso, so moving the
    // hip in add_bob carries the whole figure.
    Sprite2D& hip = cell(group, "Hip", x, CELL * sheet::hip_row, placed(joint::hip));
    cell(hip, "Legs", x, CELL * sheet::legs_row, placed(joint::legs)).show_behind_parent = true;
    Sprite2D& torso = cell(hip, "Torso", x, CELL * sheet::torso_row, placed(joint::torso));
    Sprite2D& head = cell(torso, "Head", x, CELL * sheet::head_row, placed(joint::head));
    cell(head, "Hair", x, CELL * sheet::hair_row);
    cell(head, "Face", x, CELL * sheet::face_row);
    const Vector2 arm = placed(joint::arm_r);
    cell(torso, "Arm_R", x, Teacher_body::ARMS_IDLE_Y, arm);
    // The left arm is the right one's picture, mirrored both in place and in drawing.
    cell(torso, "Arm_L", x, Teacher_body::ARMS_IDLE_Y, {-arm.x, arm.y}).flip_h = true;
    const Vector2 foot = placed(joint::foot_r);
    cell(hip, "Foot_R", x, Teacher_animations::FOOT_DOWN_Y, foot).show_behind_parent = true;
    cell(hip, "Foot_L", x, Teacher_animations::FOOT_DOWN_Y, {-foot.x, foot.y}).show_behind_parent = true;
    // Wrapping the name in a string_view compares the text; two plain char pointers would compare
    // addresses. Only this view has the two scolding arms.
    if (std::string_view(name) == "Skin_DS") {
        Sprite2D& hold = cell(torso, "Arm_hold", sheet::arm_hold.x, sheet::arm_hold.y, arm);
        hold.visible = false;
        Sprite2D& scold = cell(torso, "Arm_scold", sheet::arm_scold.x, sheet::arm_scold.y, {-arm.x, arm.y});
        scold.visible = false;
    }
}

std::shared_ptr<Animation> looping(double length) {
    auto animation = std::make_shared<Animation>();
    animation->length = length;
    animation->loop_mode = Animation::Loop_mode::LINEAR;
    return animation;
}

void add_bob(Animation& animation, double height) {
    // All views bob, the hidden ones too, so a change of view in mid-animation does not break the
    // movement.
    for (const char* view : VIEWS) {
        const int track =
            animation.add_track(Animation::Track_type::VALUE, std::string(view) + "/Hip:position");
        const Vector2 hip = placed(joint::hip);
        // The keys are absolute positions, so they start from the joint's offset. The first and
        // last are equal, which lets the loop close without a jump: Idle rests at 0 and 2.4 s and
        // is 2 units off at 1.2 s.
        animation.track_insert_key(track, 0, Variant(hip));
        animation.track_insert_key(track, animation.length / 2, Variant(hip - Vector2{0, height}));
        animation.track_insert_key(track, animation.length, Variant(hip));
    }
}

void build_animations(Teacher_animations& player) {
    auto idle = looping(2.4);
    add_bob(*idle, 2);
    const int down = idle->add_track(Animation::Track_type::METHOD, "Animations");
    // Method names are plain text here and must appear in the table of call_method.
    idle->method_track_insert_key(down, 0, "all_down");
    player.add_animation("", "Idle", idle);

    auto run = looping(0.6);
    add_bob(*run, 6);
    // A quarter of 0.6 s is 0.15 s: the right foot lifts at 0 and lands at 0.15, the left lifts at
    // 0.3 and lands at 0.45. The arms change over at each landing.
    const double q = run->length / 4;
    const int legs = run->add_track(Animation::Track_type::METHOD, "Animations");
    run->method_track_insert_key(legs, 0, "walk_animation_leg_R_up");
    run->method_track_insert_key(legs, q, "walk_animation_leg_R_down");
    run->method_track_insert_key(legs, 2 * q, "walk_animation_leg_L_up");
    run->method_track_insert_key(legs, 3 * q, "walk_animation_leg_L_down");
    const int arms = run->add_track(Animation::Track_type::METHOD, "Animations");
    run->method_track_insert_key(arms, q, "walk_animation_arm_R_face_down");
    run->method_track_insert_key(arms, 3 * q, "walk_animation_arm_L_face_down");
    player.add_animation("", "Run", run);

    auto scold = looping(0.8);
    add_bob(*scold, 3);
    const int still = scold->add_track(Animation::Track_type::METHOD, "Animations");
    scold->method_track_insert_key(still, 0, "all_down");
    player.add_animation("", "Scold", scold);
}

}  // namespace

// ---- Teacher_animations ----

void Teacher_animations::foot(const char* path, bool in_front, double row_y, bool set_order) {
    if (!body) return;
    auto* sprite = body->get_node_as<Sprite2D>(path);
    if (!sprite) return;
    // With set_order false only the picture changes, and the foot keeps the drawing order it
    // already has.
    if (set_order) sprite->show_behind_parent = !in_front;
    sprite->region_rect.position.y = row_y;
}

void Teacher_animations::all_down() {
    walk_animation_leg_R_down();
    walk_animation_leg_L_down();
}

void Teacher_animations::walk_animation_leg_R_up() {
    // A lift is ignored while Idle is the current animation, whereas the matching down methods
    // have no such test, so feet can be lowered at any time.
    if (current_animation() == "Idle") return;
    foot("Skin_D/Hip/Foot_R", true, FOOT_LIFTED_Y);
    foot("Skin_DS/Hip/Foot_R", true, FOOT_LIFTED_Y);
    // Skin_US and Skin_U move Foot_L where the other two views move Foot_R.
    // walk_animation_leg_R_down has to name the same nodes, or a foot would stay lifted.
    foot("Skin_US/Hip/Foot_L", false, FOOT_LIFTED_Y, false);
    foot("Skin_U/Hip/Foot_L", true, FOOT_LIFTED_Y);
}

void Teacher_animations::walk_animation_leg_R_down() {
    foot("Skin_D/Hip/Foot_R", false, FOOT_DOWN_Y);
    foot("Skin_DS/Hip/Foot_R", false, FOOT_DOWN_Y);
    foot("Skin_US/Hip/Foot_L", false, FOOT_DOWN_Y, false);
    foot("Skin_U/Hip/Foot_L", false, FOOT_DOWN_Y);
}

void Teacher_animations::walk_animation_leg_L_up() {
    if (current_animation() == "Idle") return;
    foot("Skin_D/Hip/Foot_L", true, FOOT_LIFTED_Y);
    foot("Skin_DS/Hip/Foot_L", false, FOOT_LIFTED_Y, false);
    foot("Skin_US/Hip/Foot_R", true, FOOT_LIFTED_Y);
    foot("Skin_U/Hip/Foot_R", true, FOOT_LIFTED_Y);
}

void Teacher_animations::walk_animation_leg_L_down() {
    foot("Skin_D/Hip/Foot_L", false, FOOT_DOWN_Y);
    foot("Skin_DS/Hip/Foot_L", false, FOOT_DOWN_Y, false);
    foot("Skin_US/Hip/Foot_R", false, FOOT_DOWN_Y);
    foot("Skin_U/Hip/Foot_R", false, FOOT_DOWN_Y);
}

void Teacher_animations::walk_animation_arm_R_face_down() {
    if (!body) return;
    // Only Skin_D swaps its arms, one going behind the torso as the other comes forward;
    // walk_animation_arm_L_face_down does the reverse.
    if (auto* right = body->get_node_as<CanvasItem>("Skin_D/Hip/Torso/Arm_R"))
        right->show_behind_parent = true;
    if (auto* left = body->get_node_as<CanvasItem>("Skin_D/Hip/Torso/Arm_L"))
        left->show_behind_parent = false;
}

void Teacher_animations::walk_animation_arm_L_face_down() {
    if (!body) return;
    if (auto* right = body->get_node_as<CanvasItem>("Skin_D/Hip/Torso/Arm_R"))
        right->show_behind_parent = false;
    if (auto* left = body->get_node_as<CanvasItem>("Skin_D/Hip/Torso/Arm_L")) left->show_behind_parent = true;
}

bool Teacher_animations::call_method(std::string_view name, const Array& args) {
    // Maps the names used in the method tracks to members. The arguments are not used for these,
    // and a name not listed goes on to AnimationPlayer.
    static const std::pair<std::string_view, void (Teacher_animations::*)()> operations[] = {
        {"all_down", &Teacher_animations::all_down},
        {"walk_animation_leg_R_up", &Teacher_animations::walk_animation_leg_R_up},
        {"walk_animation_leg_R_down", &Teacher_animations::walk_animation_leg_R_down},
        {"walk_animation_leg_L_up", &Teacher_animations::walk_animation_leg_L_up},
        {"walk_animation_leg_L_down", &Teacher_animations::walk_animation_leg_L_down},
        {"walk_animation_arm_R_face_down", &Teacher_animations::walk_animation_arm_R_face_down},
        {"walk_animation_arm_L_face_down", &Teacher_animations::walk_animation_arm_L_face_down},
    };
    for (const auto& [key, operation] : operations) {
        if (name != key) continue;
        (this->*operation)();
        return true;
    }
    return AnimationPlayer::call_method(name, args);
}

// ---- Teacher_body ----

void Teacher_body::setup() {
    arm_hold = get_node_as<Sprite2D>("Skin_DS/Hip/Torso/Arm_hold");
    arm_scold = get_node_as<Sprite2D>("Skin_DS/Hip/Torso/Arm_scold");
    // Emptied first so that a second setup does not list the arms twice.
    arms.clear();
    Utils::apply(*this, [this](Node& node) {
        auto* sprite = dynamic_cast<Sprite2D*>(&node);
        // The exact names leave out Arm_hold and Arm_scold, which are shown and hidden the
        // opposite way. Five views give ten arms.
        if (sprite && (node.name() == "Arm_R" || node.name() == "Arm_L")) arms.push_back(sprite);
    });
    for (const auto& child : children()) {
        auto* node = dynamic_cast<Node2D*>(child.get());
        // The views only: sprites and players are not plain 2D nodes.
        if (node && typeid(*node) == typeid(Node2D)) node->visible = false;
    }
    for (Sprite2D* arm : {arm_hold, arm_scold})
        if (arm) arm->visible = false;
}

Teacher_animations& Teacher_body::animations() const {
    // Dereferenced without a test, so build_teacher_body must have added the player before this is
    // called.
    return *get_node_as<Teacher_animations>("Animations");
}

void Teacher_body::play_animation(const std::string& name) {
    const bool scolding = name == "Scold";
    for (Sprite2D* arm : arms) {
        // Scolding swaps the ordinary arms of all views for the special pair, which exists in
        // Skin_DS alone; any other animation swaps them back.
        arm->visible = !scolding;
        // Names other than Idle and Run leave the arms on the row they had.
        if (name == "Idle") arm->region_rect.position.y = ARMS_IDLE_Y;
        if (name == "Run") arm->region_rect.position.y = ARMS_RUN_Y;
    }
    for (Sprite2D* arm : {arm_hold, arm_scold})
        if (arm) arm->visible = scolding;
    // Lowers the feet at once, in case Run left one lifted, rather than waiting for the track's
    // first key.
    if (name == "Idle") animations().all_down();
    animations().play(name);
}

void build_teacher_body(Teacher_body& body) {
    for (int view = 0; view < static_cast<int>(std::size(VIEWS)); ++view)
        build_view(body, VIEWS[view], view);
    auto& animations = body.emplace_child<Teacher_animations>("Animations");
    // The foot and arm methods return without doing anything while this pointer is null.
    animations.body = &body;
    build_animations(animations);
}
