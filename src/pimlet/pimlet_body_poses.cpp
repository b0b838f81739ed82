// Pimlet_body: animations, poses, expressions and blinking.
#include <cmath>

#include "app.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "pimlet/body_effects.h"
#include "pimlet/pimlet_animations.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_skin.h"
#include "utils/debug.h"

namespace {

using Part = Pimlet_sprites::Part;
constexpr int VIEW_OFFSET = Pimlet_config::SHEET_ROW_HEIGHT;
// A mouth group holds three cells side by side, and a mood change moves a mouth from group to
// group.
constexpr int MOUTH_GROUP = 3 * Pimlet_config::SHEET_ROW_HEIGHT;
constexpr double IDLE_SPREAD = 2;  // seconds over which standing pimlets fall out of step

Random_generator& local() {
    return App::current().local_random();
}

// Asking for one of these again while it plays is ignored by play_animation; poses are not listed,
// so they start over.
bool is_movement(const std::string& name) {
    return name == "Idle" || name == "Walk" || name == "Run" || name == "Sprint" || name == "Slap";
}

// "D" needs no offset, "DS" is one cell to the right and "S" two.
int surrogate_view_offset(const std::string& position) {
    if (position == "DS") return VIEW_OFFSET;
    if (position == "S") return 2 * VIEW_OFFSET;
    return 0;
}

}  // namespace

std::string Pimlet_body::owner_name() const {
    return parent() ? parent()->name() : name();
}

void Pimlet_body::hide_current_view() {
    if (Node2D* view = get_skin_node(current_skin())) view->visible = false;
}

void Pimlet_body::stop_pose(const char* name) {
    Node2D& node = pose(name);
    node.get_node_as<AnimationPlayer>("Animation")->stop();
    node.visible = false;
}

// The main player stops first, so it no longer animates beside the pose. The pose's animation must
// bear the same name as its node. Showing the pose is left to the caller.
void Pimlet_body::start_pose(const char* name) {
    animations_->stop();
    auto* player = pose(name).get_node_as<AnimationPlayer>("Animation");
    player->stop();  // a pose played again starts over
    player->play(name);
}

// Works in two stages: first the limbs and visibility for the new animation are set, then the
// players are stopped or started. It refuses to run without a parent or while a surrogate is in
// use.
void Pimlet_body::play_animation(const std::string& name) {
    if (!debug().check(parent() != nullptr, "Playing animation on orphan")) return;
    if (!debug().check(surrogate == nullptr, owner_name(), " playing animation surrogate")) return;
    if (is_movement(name) && animations_->current_animation() == name) return;
    // An empty name stops the main player only; visible views and poses stay as they are.
    if (name.empty()) {
        animations_->stop();
        return;
    }
    // Clears limbs left in mid-stride. It also writes the feet's row, so it must run before
    // set_legs and lift_shoes, whose rows would otherwise be overwritten.
    animations_->all_down();

    const int shoes_row = skin ? skin->get_shoes_skin_index() : Pimlet_config::POSSIBLE_SHOES_SKINS[0].row;
    if (name == "Idle") {
        set_arms(Arm_state::IDLE);
        set_legs(Leg_state::IDLE);
        set_wind(false);
    } else if (name == "Run" || name == "Sprint" || name == "Walk") {
        set_arms(Arm_state::MOVE);
        set_legs(Leg_state::MOVE, shoes_row);
        set_wind(false);
    } else if (name == "Slap") {
        set_arms(Arm_state::SLAP);
        set_legs(Leg_state::IDLE);
        set_wind(true);
        // The slap eyes remain until a mood update or the end of a blink writes the column again.
        set_eyes_column(SLAP_EYES_X);
        if (Node2D* down = get_skin_node("Skin_D"))
            if (auto* arm = down->get_node_as<CanvasItem>("Hip/Torso/Arm_L")) arm->show_behind_parent = true;
    } else if (name == "Cry") {
        hide_current_view();
        lift_shoes();
        pose("Cry").visible = true;
        set_tears(true);
        play_cry_sound();
    } else if (name == "Sleep" || name == "Waiting") {
        hide_current_view();
        lift_shoes();
        pose(name).visible = true;
        if (name == "Sleep") zzzz_->emitting = true;
    } else if (name == "Celebrate" || name == "Caught") {
        hide_current_view();
        set_arms(Arm_state::IDLE);
        set_legs(Leg_state::IDLE);
        if (name == "Celebrate") {
            if (auto* eyes = get_node_as<Sprite2D>("Celebrate/Hip/Torso/Head/Eyes"))
                eyes->region_rect.position.x = CELEBRATE_EYES_X;
        }
        pose(name).visible = true;
    }

    if (name == "Cry") {
        start_pose("Cry");
    } else if (name == "Sleep") {
        for (const char* other : {"Cry", "Celebrate", "Waiting", "Caught"})
            stop_pose(other);
        start_pose("Sleep");
        set_tears(false);
    } else if (name == "Celebrate") {
        stop_pose("Cry");
        animations_->stop();
        // A random speed keeps several celebrating pimlets from moving in step.
        pose("Celebrate").get_node_as<AnimationPlayer>("Animation")->speed_scale =
            local().randf_range(1.4, 1.7);
        start_pose("Celebrate");
    } else if (name == "Waiting" || name == "Caught") {
        stop_pose("Cry");
        start_pose(name.c_str());
    } else {
        animations_->play(name);
        for (const char* other : {"Cry", "Celebrate", "Waiting", "Caught"})
            stop_pose(other);
        if (Node2D* view = get_skin_node(current_skin())) view->visible = true;
        set_tears(false);
    }

    // Has to follow play(), since it moves the position within the animation just started.
    if (name == "Idle") animations_->seek(local().randf_range(0, IDLE_SPREAD));
    // Brings the arm that a slap put behind back to the front.
    if (name != "Slap") {
        if (Node2D* down = get_skin_node("Skin_D"))
            if (auto* arm = down->get_node_as<CanvasItem>("Hip/Torso/Arm_L")) arm->show_behind_parent = false;
    }
}

// ---- Expressions ----

void Pimlet_body::set_eyes_column(int column) {
    // A one-view surrogate has a single offset for all its eyes. With cells 100 wide, column 900
    // on "DS" becomes 1000.
    if (surrogate && surrogate_position != "all") {
        const int x = column + surrogate_view_offset(surrogate_position);
        for (Sprite2D* eyes : sprites->part(Part::EYES))
            eyes->region_rect.position.x = x;
        return;
    }
    for (size_t i = 0; i < std::size(EYE_PATHS); ++i) {
        // A full surrogate is searched by the same paths as the body; eyes that are missing are
        // skipped by the cast below.
        Node* node = surrogate ? surrogate->get_node_or_null(EYE_PATHS[i]) : get_node(EYE_PATHS[i]);
        if (auto* eyes = dynamic_cast<Sprite2D*>(node))
            eyes->region_rect.position.x = column + VIEW_OFFSET * static_cast<int>(i);
    }
}

// Can be repeated with the same mood, as the rig switches do to paint a new rig. During a blink it
// opens the eyes early, and the next timeout just ends the blink as usual.
void Pimlet_body::update_mood(Mood mood) {
    stars_->emitting = mood == Pimlet_config::HAPPIEST;
    rain_->emitting = mood == Pimlet_config::SADDEST;
    cloud_->visible = mood == Pimlet_config::SADDEST;
    const int mouth = mouth_column(mood);
    for (Sprite2D* sprite : sprites->part(Part::MOUTH)) {
        // Keeps the mouth's place inside its group. With cells 100 wide, x 700 leaves 100, and
        // HAPPIEST gives 900 + 100 = 1000; repeated calls therefore do not drift.
        const double within = std::fmod(sprite->region_rect.position.x, MOUTH_GROUP);
        sprite->region_rect.position.x = mouth + within;
    }
    set_eyes_column(eyes_column(mood));
    current_mood = mood;
}

// ---- Blinking ----

void Pimlet_body::restart_blink_timer() {
    eye_blink_timer_->start(local().randf_range(BLINK_MIN_WAIT, BLINK_MAX_WAIT));
}

void Pimlet_body::on_blink_timeout() {
    // No blink starts in these states, but the timer is set again so that blinking returns
    // afterwards. A blink interrupted here keeps is_blinking set, and a later timeout finishes it.
    if (current_mood == Pimlet_config::HAPPIEST || pose("Cry").visible) {
        restart_blink_timer();
        return;
    }
    if (is_blinking) {
        set_eyes_column(eyes_column(current_mood));
        restart_blink_timer();
        is_blinking = false;
        return;
    }
    // The short second wait leads back into the branch above, which reopens the eyes.
    set_eyes_column(CLOSED_EYES_X);
    eye_blink_timer_->start(BLINK_CLOSED_TIME);
    is_blinking = true;
}
