/*
 * Changes which limbs are drawn in front of the body and which sheet row the feet show, one named
 * operation at a time. A constant table says which limbs and arms each operation touches, and
 * run_operation applies the matching entry to the views the body hands out. The named methods,
 * all_down and call_method all end there, so a change to the table reaches direct calls and calls
 * by name alike. Limb operations do nothing while `body` is null. The shoes row is read again on
 * each call, so a changed skin shows from the next operation on.
 */
#include "pimlet/pimlet_animations.h"

#include <vector>

#include "engine/scene/sprite2d.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_config.h"
#include "pimlet/pimlet_skin.h"

namespace {

// One limb of one view: its foot, and with `leg_too` the leg above it.
struct Limb {
    const char* view;
    const char* side;  // "R" or "L"
    // Covers only the leg's draw order; the foot gets its new order and row either way.
    bool leg_too;
};

struct Arm {
    const char* name;  // an arm of the down view
    // Applied as it stands, whatever the operation's `up` says: walk_animation_leg_R_up sends
    // Arm_R behind, and walk_animation_arm_R_face_down brings it back to the front.
    bool front;
};

// An "up" operation draws its limbs in front and lifts the feet; a "down" one puts them behind and
// lowers them.
struct Operation {
    std::string_view name;
    bool up;
    std::vector<Limb> limbs;
    std::vector<Arm> arms;
};

const std::vector<Operation>& operations() {
    // Built on the first call and kept for the whole run. Names must be unique, because lookups
    // stop at the first match.
    static const std::vector<Operation> table = {
        {"walk_animation_leg_R_up",
         true,
         {{"Skin_DS", "R", true}, {"Skin_US", "L", false}, {"Skin_U", "L", true}},
         {{"Arm_R", false}}},
        {"walk_animation_leg_R_down",
         false,
         {{"Skin_DS", "R", true}, {"Skin_US", "L", false}, {"Skin_U", "L", true}},
         {}},
        {"walk_animation_leg_L_up",
         true,
         {{"Skin_DS", "L", false}, {"Skin_US", "R", true}, {"Skin_U", "R", true}},
         {}},
        {"walk_animation_leg_L_down",
         false,
         {{"Skin_DS", "L", false}, {"Skin_US", "R", true}, {"Skin_U", "R", true}},
         {}},
        {"walk_animation_leg_R_face_up", true, {{"Skin_U", "L", true}, {"Skin_D", "R", true}}, {}},
        {"walk_animation_leg_R_face_down", false, {{"Skin_U", "L", true}, {"Skin_D", "R", true}}, {}},
        {"walk_animation_leg_L_face_up",
         true,
         {{"Skin_U", "R", true}, {"Skin_D", "L", true}},
         {{"Arm_L", false}}},
        {"walk_animation_leg_L_face_down", false, {{"Skin_U", "R", true}, {"Skin_D", "L", true}}, {}},
        {"walk_animation_arm_R_face_down", false, {}, {{"Arm_R", true}}},
        {"walk_animation_arm_L_face_down", false, {}, {{"Arm_L", true}}},
    };
    return table;
}

// Each name must match a table entry exactly, since run_operation ignores an unknown name without
// a word. The two arm entries undo the arm changes of walk_animation_leg_R_up and
// walk_animation_leg_L_face_up.
constexpr std::string_view ALL_DOWN[] = {"walk_animation_leg_R_down",      "walk_animation_leg_R_face_down",
                                         "walk_animation_leg_L_down",      "walk_animation_leg_L_face_down",
                                         "walk_animation_arm_R_face_down", "walk_animation_arm_L_face_down"};

}  // namespace

void Pimlet_animations::init(std::shared_ptr<const Pimlet_skin> skin) {
    skin_ = std::move(skin);
}

// The skin given to init wins over the body's own, so the feet can follow a different skin from
// the one painted on the body. With neither, the first possible shoes row is used.
int Pimlet_animations::shoes_row() const {
    if (skin_) return skin_->get_shoes_skin_index();
    if (body && body->skin) return body->skin->get_shoes_skin_index();
    return Pimlet_config::POSSIBLE_SHOES_SKINS[0].row;
}

bool Pimlet_animations::feet_stay_down() const {
    const std::string playing = current_animation();
    return playing == "Idle" || playing == "Walk";
}

void Pimlet_animations::run_operation(std::string_view name) {
    if (!body) return;
    for (const Operation& operation : operations()) {
        if (operation.name != name) continue;
        // Leaves before any limb is touched, so draw order stays as it was too. "Down" operations
        // pass in every animation, which lets all_down reset the limbs even during "Idle".
        if (operation.up && feet_stay_down()) return;
        // The lifted foot is pictured one row below the normal one on the sheet: shoes row 5 gives
        // row 6 for "up" and 5 for "down".
        const int row = shoes_row() + (operation.up ? 1 : 0);
        for (const Limb& limb : operation.limbs) {
            Node2D* view = body->get_skin_node(limb.view);
            // A rig may lack this view; the operation then goes on with the others.
            if (!view) continue;
            const std::string side = limb.side;
            auto* leg = view->get_node_as<Sprite2D>("Hip/Leg_" + side);
            auto* foot = view->get_node_as<Sprite2D>("Hip/Leg_" + side + "/Foot_" + side);
            if (leg && limb.leg_too) leg->show_behind_parent = !operation.up;
            if (foot) {
                foot->show_behind_parent = !operation.up;
                foot->region_rect.position.y = Pimlet_config::SHEET_ROW_HEIGHT * row;
            }
        }
        if (!operation.arms.empty()) {
            Node2D* down = body->get_skin_node("Skin_D");
            for (const Arm& arm : operation.arms) {
                auto* sprite =
                    down ? down->get_node_as<Sprite2D>(std::string("Hip/Torso/") + arm.name) : nullptr;
                if (sprite) sprite->show_behind_parent = !arm.front;
            }
        }
        return;
    }
}

void Pimlet_animations::walk_animation_leg_R_up() {
    run_operation("walk_animation_leg_R_up");
}
void Pimlet_animations::walk_animation_leg_R_down() {
    run_operation("walk_animation_leg_R_down");
}
void Pimlet_animations::walk_animation_leg_L_up() {
    run_operation("walk_animation_leg_L_up");
}
void Pimlet_animations::walk_animation_leg_L_down() {
    run_operation("walk_animation_leg_L_down");
}
void Pimlet_animations::walk_animation_leg_R_face_up() {
    run_operation("walk_animation_leg_R_face_up");
}
void Pimlet_animations::walk_animation_leg_R_face_down() {
    run_operation("walk_animation_leg_R_face_down");
}
void Pimlet_animations::walk_animation_leg_L_face_up() {
    run_operation("walk_animation_leg_L_face_up");
}
void Pimlet_animations::walk_animation_leg_L_face_down() {
    run_operation("walk_animation_leg_L_face_down");
}
void Pimlet_animations::walk_animation_arm_R_face_down() {
    run_operation("walk_animation_arm_R_face_down");
}
void Pimlet_animations::walk_animation_arm_L_face_down() {
    run_operation("walk_animation_arm_L_face_down");
}

// Each operation writes fixed values rather than toggling, so the order does not matter and
// calling this twice changes nothing more.
void Pimlet_animations::all_down() {
    for (std::string_view name : ALL_DOWN)
        run_operation(name);
}

// Arguments given to a limb operation make the call fail here, without asking the base class. True
// means the name was found, even if run_operation then did nothing because the feet must stay
// down.
bool Pimlet_animations::call_method(std::string_view name, const Array& args) {
    if (name == "all_down") {
        if (!args.empty()) return false;
        all_down();
        return true;
    }
    for (const Operation& operation : operations()) {
        if (operation.name != name) continue;
        if (!args.empty()) return false;
        run_operation(name);
        return true;
    }
    return AnimationPlayer::call_method(name, args);
}
