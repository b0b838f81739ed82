/*
 * Builds the extra pictures a held toy adds to a pimlet's rig, switches them between rest and use,
 * and moves the bubbles a wand blows. A body's constructor hangs named nodes under the rig's
 * views; ready() then walks the tree, take_node() sorts the nodes by name into lists, and
 * set_active() shows, hides or animates through those lists. Colour and variant are read during
 * that walk, so they have to be set before ready() runs. Looping animation players call back by
 * method name to turn the rope and spin the yoyo. A bubble stands apart from the bodies: once
 * init() is called, its own timers and physics step drive it until it frees itself.
 */
#include "hand_objects/toy_bodies.h"

#include <algorithm>
#include <cmath>

#include "app.h"
#include "engine/scene/animated_sprite2d.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/drawables2d.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "hand_objects/toy.h"
#include "hand_objects/toy_sheet.h"
#include "utils/utils.h"

namespace {

using Part = Pimlet_sprites::Part;

namespace sheet = art::toys;
namespace joint = art::pimlet_sheets::joints;
using toy_sheet::point;

// Where the rig puts a view's right (or left) arm on the torso.
Vector2 shoulder(int view, bool right) {
    // The two arms mirror each other about the torso's middle: a spread of 10 puts the right arm
    // at x = -10 and the left at x = 10, at the same height.
    const double spread = joint::arm_spread[static_cast<size_t>(view)];
    return {right ? -spread : spread, static_cast<double>(joint::arm_y)};
}

// The rig draws the profile's far arm behind the shirt.
constexpr int SIDE_VIEW = 2;
// Does nothing in the other views, so callers can pass each view's left arm without testing the
// index.
void far_arm(Sprite2D& arm, int view) {
    if (view == SIDE_VIEW) arm.show_behind_parent = true;
}

void show(const std::vector<Sprite2D*>& list, bool on) {
    for (Sprite2D* sprite : list)
        sprite->visible = on;
}

// Moves only the vertical part of the region; the column, which picks the view, stays as the
// constructor set it.
void set_row(const std::vector<Sprite2D*>& list, double y) {
    for (Sprite2D* sprite : list)
        sprite->region_rect.position.y = y;
}

// Both the name and the type must match; a node of another type with that name is passed over
// silently.
template <class T>
void take_if(Node& node, std::string_view name, std::vector<T*>& list) {
    if (node.name() != name) return;
    if (auto* item = dynamic_cast<T*>(&node)) list.push_back(item);
}

// Returns an animation without tracks; the caller adds its keys before handing it to a player.
std::shared_ptr<Animation> looping(double length) {
    auto animation = std::make_shared<Animation>();
    animation->length = length;
    animation->loop_mode = Animation::Loop_mode::LINEAR;
    return animation;
}

// A missing node yields the view's own position, so a rope end falls back to the view's origin
// instead of reading through null.
Vector2 global_of(const Node2D& view, std::string_view path) {
    const auto* node = view.get_node_as<Node2D>(path);
    return node ? node->global_position() : view.global_position();
}

// One throw of the yoyo, down the string and back up.
std::shared_ptr<Sprite_frames> yoyo_frames() {
    // Made on the first call and then shared by the yoyos of all views and bodies, so a change to
    // these frames would show in every one of them.
    static const std::shared_ptr<Sprite_frames> frames = [] {
        auto made = std::make_shared<Sprite_frames>();
        made->texture = toy_sheet::PATH;
        made->add_animation("spin", 12);
        for (int i = 0; i < sheet::yoyo_frames; ++i)
            made->add_frame("spin", art_rects::rect_of(sheet::yoyo_frame(i)));
        return made;
    }();
    return frames;
}

// Paths from a view's root. They must match the arm and handle names given in the
// Skipping_rope_body constructor, or global_of() quietly falls back to the view's position.
constexpr const char* RIGHT_HANDLE = "Hip/Torso/Arm_R_rope/Handle";
constexpr const char* LEFT_HANDLE = "Hip/Torso/Arm_L_rope/Handle";
// Length of the curve's handle at a grip: how far the rope keeps the grip's direction before it
// bends away.
constexpr double HANDLE_REACH = 20;

}  // namespace

// ---- Rope ----

Rope::Rope(std::string name) : Node2D(std::move(name)) {
    line_ = &emplace_child<Line2D>("Line");
    line_->width = WIDTH;
    line_->default_color = {0, 0, 0, 1};
}

const std::vector<Vector2>& Rope::polyline() const {
    return line_->points;
}

// Takes global points and stores them relative to this node. Only the node's position is
// subtracted, so the result fits as long as the node is neither turned nor scaled.
void Rope::update(const std::vector<Rope_point>& global_points) {
    points_.clear();
    const Vector2 origin = global_position();
    for (const Rope_point& point : global_points)
        points_.push_back({point.position - origin, point.in, point.out});
    std::vector<Vector2>& line = line_->points;
    line.clear();
    // An empty list leaves the line without points, which is how a rope is hidden.
    if (points_.empty()) return;
    line.push_back(points_.front().position);
    // Each pair of neighbours makes one cubic segment, from the first one's out handle to the
    // second one's in handle. The first point's in and the last point's out are never read. Three
    // points give 1 + 2 * 8 = 17 vertices.
    for (size_t i = 1; i < points_.size(); ++i) {
        const Vector2 p0 = points_[i - 1].position;
        const Vector2 p1 = p0 + points_[i - 1].out;
        const Vector2 p3 = points_[i].position;
        const Vector2 p2 = p3 + points_[i].in;
        // Starts at 1 because step 0 would repeat the vertex that ended the previous segment.
        for (int step = 1; step <= SEGMENT_STEPS; ++step) {
            // The four weights sum to 1. Halfway, at step 4, they are 1/8, 3/8, 3/8 and 1/8; at
            // step 8 only p3 counts, so the segment ends exactly on its point.
            const double t = static_cast<double>(step) / SEGMENT_STEPS;
            const double u = 1 - t;
            line.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
        }
    }
}

// ---- Toy_body ----

void Toy_body::ready() {
    // The order matters: the rig sets itself up first, then take_node() fills the lists, and only
    // then can the virtual set_active(false) put those lists into their resting state.
    Pimlet_body::ready();
    Utils::apply(*this, [this](Node& node) { take_node(node); });
    set_active(false);
}

// Holds just the flag. Overrides call this first, because later steps such as update_rope() read
// it.
void Toy_body::set_active(bool on) {
    active = on;
}

// The index advances even when a view is missing, so the remaining views still get their own
// column of the sheet.
void Toy_body::add_to_views(const std::function<void(Node2D& view, int index)>& build) {
    int index = 0;
    for (const char* view : VIEWS) {
        if (auto* node = get_node_as<Node2D>(view)) build(*node, index);
        ++index;
    }
}

// Joining SKIN makes the extra arm follow the pimlet's skin. ALL is checked for duplicates but
// SKIN is not, so a sprite should come here only once.
void Toy_body::add_skin(Sprite2D& sprite) {
    internal_sprites->part(Part::SKIN).push_back(&sprite);
    std::vector<Sprite2D*>& all = internal_sprites->part(Part::ALL);
    if (std::find(all.begin(), all.end(), &sprite) == all.end()) all.push_back(&sprite);
}

void Toy_body::tint(Sprite2D& sprite) {
    sprite.self_modulate = color;
    // A new skin whitens the whole rig: the toy keeps its own colour.
    std::erase(internal_sprites->part(Part::ALL), &sprite);
}

// The base call has to come first, since it is what shows the rig's arms again. With an empty
// arms_in_use there is no replacement to show, so the rig's arms are left alone.
void Toy_body::play_animation(const std::string& name) {
    Pimlet_body::play_animation(name);
    // The poses bring the usual arms back.
    if (active && !arms_in_use.empty()) show(sprites->part(Part::ARMS), false);
}

// Exactly one of the two sets is switched on, so the pimlet shows neither four arms nor none.
void Toy_body::swap_arms(bool on) {
    show(sprites->part(Part::ARMS), !on);
    show(arms_in_use, on);
}

// ---- Bubble wand ----

Bubble_wand_body::Bubble_wand_body() : Toy_body("Bubble_wand_body") {
    add_to_views([](Node2D& view, int v) {
        auto* torso = view.get_node_as<Node2D>("Hip/Torso");
        Sprite2D& right = toy_sheet::add_sprite(
            *torso, "Arm_R_wand", sheet::body_cell(sheet::wand_arm_r_row, v), shoulder(v, true));
        // In the right arm's space. The wand hangs from that arm and uses it as it is, while
        // Bubble_init hangs from the hip and so needs the torso's and the arm's offsets added.
        // With a hand at (5, 20) the ring lies at (5, -14) from the arm.
        const Vector2 hand = point(sheet::wand_hand[static_cast<size_t>(v)]);
        // Behind the hand that grips it.
        toy_sheet::add_sprite(right, "Wand", sheet::body_cell(sheet::wand_row, v), hand).show_behind_parent =
            true;
        far_arm(toy_sheet::add_sprite(*torso, "Arm_L_wand", sheet::body_cell(sheet::wand_arm_l_row, v),
                                      shoulder(v, false)),
                v);
        // Bubbles start from the wand's ring.
        view.get_node_as<Node2D>("Hip")->emplace_child<Node2D>("Bubble_init").position =
            torso->position + right.position + hand + Vector2{0, WAND_RING_Y};
    });
    // Only created and connected here; set_active() starts and stops it.
    emission_timer_ = &emplace_child<Timer>("Emission_timer");
    emission_timer_->wait_time = EMISSION_SECONDS;
    emission_timer_->timeout.connect(*this, [this] {
        // The pointer starts as null, and a body without a wand simply blows no bubbles.
        if (wand) wand->emit_bubble();
    });
}

void Bubble_wand_body::take_node(Node& node) {
    if (auto* sprite = dynamic_cast<Sprite2D*>(&node); sprite && node.name() == "Wand") {
        tint(*sprite);
        wand_sprites.push_back(sprite);
    }
    // Both names are given to sprites by the constructor, so the cast is used without a check.
    if (node.name() == "Arm_R_wand" || node.name() == "Arm_L_wand") {
        auto* sprite = dynamic_cast<Sprite2D*>(&node);
        add_skin(*sprite);
        arms_wand_sprites.push_back(sprite);
        // Being in this list also keeps the rig's arms hidden when the animation changes during
        // use.
        arms_in_use.push_back(sprite);
    }
}

void Bubble_wand_body::set_active(bool on) {
    Toy_body::set_active(on);
    swap_arms(on);
    show(sprites->part(Part::MOUTH), !on);
    // The first bubble comes at once and the timer brings the next after 0.6 seconds. Every call
    // with true blows one, even if the wand is already in use.
    if (on) {
        if (wand) wand->emit_bubble();
        emission_timer_->start();
    } else {
        emission_timer_->stop();
    }
}

// ---- Cuddly toy ----

Cuddly_toy_body::Cuddly_toy_body() : Toy_body("Cuddly_toy_body") {
    // The toy is a child of the arms, so its place is given relative to them. The cell drawn here
    // is that of variant 0, because the variant is not yet known during construction; take_node()
    // corrects the row.
    add_to_views([](Node2D& view, int v) {
        Sprite2D& arms = toy_sheet::add_sprite(*view.get_node_as<Node2D>("Hip/Torso"), "Arms_toy",
                                               sheet::body_cell(sheet::hug_arms_row, v));
        // The arms go round it; from behind the body hides both.
        toy_sheet::add_sprite(arms, "Cuddly_toy", sheet::cuddly_toy_cell(0, v),
                              point(sheet::hugged[static_cast<size_t>(v)]))
            .show_behind_parent = true;
        arms.show_behind_parent = v == BACK_VIEW;
    });
}

void Cuddly_toy_body::take_node(Node& node) {
    auto* sprite = dynamic_cast<Sprite2D*>(&node);
    if (!sprite) return;
    if (node.name() == "Arms_toy") {
        add_skin(*sprite);
        arms_cuddly_toy_sprites.push_back(sprite);
        arms_in_use.push_back(sprite);
    } else if (node.name() == "Cuddly_toy") {
        // Variants are consecutive rows: variant 2 lies two cells below the first. The column
        // stays, so each view keeps its own picture.
        sprite->region_rect.position.y = (sheet::cuddly_toy_row + variant) * sheet::cell;
        tint(*sprite);
        toy_sprites.push_back(sprite);
    }
}

void Cuddly_toy_body::set_active(bool on) {
    Toy_body::set_active(on);
    swap_arms(on);
}

// ---- Game console ----

Game_console_body::Game_console_body() : Toy_body("Game_console_body") {
    add_to_views([](Node2D& view, int v) {
        auto* torso = view.get_node_as<Node2D>("Hip/Torso");
        const auto at = static_cast<size_t>(v);
        // Hangs from the torso and not from an arm, so swapping the arms leaves it as it is.
        Sprite2D& console = toy_sheet::add_sprite(*torso, "Console", sheet::console_cell(0, v),
                                                  point(sheet::held_console[at]));
        // Held to the chest: from behind the body hides it.
        console.show_behind_parent = v == BACK_VIEW;
        toy_sheet::add_sprite(*torso, "Arm_console", sheet::body_cell(sheet::console_arm_row, v),
                              shoulder(v, true));
        far_arm(toy_sheet::add_sprite(*torso, "Back_arm", sheet::body_cell(sheet::console_back_arm_row, v),
                                      shoulder(v, false)),
                v);
    });
}

void Game_console_body::take_node(Node& node) {
    auto* sprite = dynamic_cast<Sprite2D*>(&node);
    if (!sprite) return;
    if (node.name() == "Arm_console" || node.name() == "Back_arm") {
        add_skin(*sprite);
        arms_console_sprites.push_back(sprite);
        arms_in_use.push_back(sprite);
    } else if (node.name() == "Console") {
        // Picks the variant's row as the cuddly toy does, but without a tint: the console keeps
        // the colours of its picture.
        sprite->region_rect.position.y = (sheet::console_row + variant) * sheet::cell;
        console_sprites.push_back(sprite);
    }
}

void Game_console_body::set_active(bool on) {
    Toy_body::set_active(on);
    swap_arms(on);
}

// Runs whether or not the console is in use. The remainder is carried over, so the pace stays
// even: 0.24 + 0.02 seconds steps one frame and keeps 0.01. A call steps at most one frame, so
// after a long delta the following calls catch up.
void Game_console_body::process(double delta) {
    frame_time_ += delta;
    if (frame_time_ < PRESS_SECONDS) return;
    frame_time_ -= PRESS_SECONDS;
    arms_frame = (arms_frame + 1) % sheet::console_frames;
    for (Sprite2D* arm : arms_console_sprites) {
        // Each arm has its own block of rows, one per frame, so the same frame number is added to
        // a different first row.
        const int row = arm->name() == "Back_arm" ? sheet::console_back_arm_row : sheet::console_arm_row;
        arm->region_rect.position.y = (row + arms_frame) * sheet::cell;
    }
}

// ---- Skipping rope ----

Skipping_rope_body::Skipping_rope_body() : Toy_body("Skipping_rope_body") {
    add_to_views([](Node2D& view, int v) {
        auto* hip = view.get_node_as<Node2D>("Hip");
        auto* torso = hip->get_node_as<Node2D>("Torso");
        const auto at = static_cast<size_t>(v);
        for (bool right : {true, false}) {
            Sprite2D& arm = toy_sheet::add_sprite(
                *torso, right ? "Arm_R_rope" : "Arm_L_rope",
                sheet::body_cell(right ? sheet::rope_arm_r_row : sheet::rope_arm_l_row, v),
                shoulder(v, right));
            if (!right) far_arm(arm, v);
            Sprite2D& handle =
                toy_sheet::add_sprite(arm, "Handle", sheet::body_cell(sheet::handle_row, v),
                                      point(right ? sheet::rope_hand[at] : sheet::rope_hand_l[at]));
            // The fist closes over the grip.
            handle.show_behind_parent = true;
            // The line from the handle's origin to this marker gives the direction in which the
            // rope leaves the grip; update_rope() reads both points.
            handle.emplace_child<Node2D>("Marker").position = point(sheet::handle_marker);
        }
        // Under the feet, which stand at the view's origin.
        hip->emplace_child<Node2D>("Rope_end").position = Vector2{0, ROPE_END_BELOW_FEET} - hip->position;
    });
    // Two drawers, one behind the body and one in front, let the rope pass on either side of the
    // pimlet.
    rope_back_ = &emplace_child<Rope>("Rope_back");
    rope_back_->show_behind_parent = true;
    rope_front_ = &emplace_child<Rope>("Rope_front");
    rope_animation_ = &emplace_child<AnimationPlayer>("Rope_animation");
    auto turning = looping(TURN_SECONDS);
    // The keys call methods by name, so the strings must match those in call_method(). In a turn
    // of 0.6 seconds the rope is above from 0 to 0.3 and behind from 0.3 to 0.6.
    const int track = turning->add_track(Animation::Track_type::METHOD, ".");
    turning->method_track_insert_key(track, 0, "set_rope_above");
    turning->method_track_insert_key(track, TURN_SECONDS / 2, "set_rope_behind");
    rope_animation_->add_animation("", "Turning", turning);
}

bool Skipping_rope_body::call_method(std::string_view name, const Array& args) {
    if (name == "set_rope_behind") {
        set_rope_behind();
        return true;
    }
    if (name == "set_rope_above") {
        set_rope_above();
        return true;
    }
    // Names not handled here go on to the base, so the rig's own animation calls still work.
    return Toy_body::call_method(name, args);
}

void Skipping_rope_body::take_node(Node& node) {
    auto* sprite = dynamic_cast<Sprite2D*>(&node);
    if (!sprite) return;
    if (node.name() == "Handle") {
        tint(*sprite);
        handles_sprites.push_back(sprite);
    } else if (node.name() == "Arm_R_rope" || node.name() == "Arm_L_rope") {
        add_skin(*sprite);
        arms_rope_sprites.push_back(sprite);
    }
}

void Skipping_rope_body::set_active(bool on) {
    Toy_body::set_active(on);
    if (on)
        rope_animation_->play("Turning");
    else
        rope_animation_->stop();
    show(sprites->part(Part::ARMS), !on);
    show(arms_rope_sprites, on);
    // Comes last, after the flag is set: it draws the rope at once when use starts and empties
    // both curves when it ends.
    update_rope();
}

// The handles move with the pose, so the curves are rebuilt on each frame of use. At rest they
// were already emptied by set_active().
void Skipping_rope_body::process(double) {
    if (active) update_rope();
}

void Skipping_rope_body::update_rope() {
    const std::vector<Rope_point> none;
    // At rest, or when the current skin has no node, both curves are cleared so that no old rope
    // stays on screen.
    auto* view = active ? get_skin_node(current_skin()) : nullptr;
    if (!view) {
        rope_front_->update(none);
        rope_back_->update(none);
        return;
    }
    const std::string skin_name = current_skin();
    // All five points are global, as Rope::update() expects, and are read afresh from the view
    // being shown.
    const Vector2 r = global_of(*view, RIGHT_HANDLE);
    const Vector2 l = global_of(*view, LEFT_HANDLE);
    const Vector2 rm = global_of(*view, std::string(RIGHT_HANDLE) + "/Marker");
    const Vector2 lm = global_of(*view, std::string(LEFT_HANDLE) + "/Marker");
    const Vector2 e = global_of(*view, "Hip/Rope_end");
    // Only the direction from grip to marker counts, not the distance: a marker (3, 4) away gives
    // (12, 16), which is 20 long.
    const Vector2 s_r = (rm - r).normalized() * HANDLE_REACH;
    const Vector2 s_l = (lm - l).normalized() * HANDLE_REACH;
    const Array direction = current_direction();
    // The size test guards the second entry, since the direction may have fewer than two.
    const bool mirrored = direction.size() > 1 && direction[1].as_text() == "L";
    if (skin_name == "Skin_D" || skin_name == "Skin_U") {
        const bool down = skin_name == "Skin_D";
        // The loop's bottom leans towards the left handle's side, so that it never crosses itself: the
        // rig keeps the left arm on the right of the picture from behind too.
        const Vector2 bottom{lm.x >= e.x ? 100.0 : -100.0, 0};
        // Runs from the left grip under the feet to the right grip. The two handles at the bottom
        // are opposite, so the curve passes through it without a corner.
        const std::vector<Rope_point> loop{{lm, {}, -s_r}, {e, bottom, -bottom}, {rm, s_r, {}}};
        // Facing down the rope comes over in front when not behind; facing up, the other way round.
        const bool in_front = down != rope_behind;
        // One drawer gets the whole loop and the other gets none, which clears what it drew in the
        // previous half turn. Facing up with rope_behind set, the loop goes in front.
        rope_front_->update(in_front ? loop : none);
        rope_back_->update(in_front ? none : loop);
        return;
    }
    // From here on the rope is split at the feet: the right half is drawn in front and the left
    // half behind, whatever rope_behind says. m is the curve's handle at that joint.
    Vector2 m{0, 100};
    // Keeps the slant and sets the length to 100, giving about (-89, 45).
    if (skin_name == "Skin_DS") m = Vector2{-200, 100}.normalized() * 100;
    if (skin_name == "Skin_US") m = Vector2{200, 100}.normalized() * 100;
    // m is a constant and not read from the nodes, so it has to be flipped by hand. In the side
    // view its x is 0 and nothing changes.
    if (mirrored) m.x = -m.x;
    const bool side = skin_name == "Skin_S";
    // The front half arrives at the feet with m and the back half leaves with -m, so the two
    // curves meet there without a kink. In the side view the grips get no handle of their own.
    rope_front_->update({{rm, {}, side ? Vector2{} : s_r}, {e, m, -m}});
    rope_back_->update({{e, m, -m}, {lm, side ? Vector2{} : s_l, {}}});
}

// ---- Yoyo ----

Yoyo_body::Yoyo_body() : Toy_body("Yoyo_body") {
    add_to_views([](Node2D& view, int v) {
        Sprite2D& arm =
            toy_sheet::add_sprite(*view.get_node_as<Node2D>("Hip/Torso"), "Arm_yoyo",
                                  sheet::body_cell(sheet::yoyo_arm_stopped_row, v), shoulder(v, true));
        auto& yoyo = arm.emplace_child<AnimatedSprite2D>("Yoyo");
        // The string hangs from the hand.
        yoyo.position = point(sheet::yoyo_hand[static_cast<size_t>(v)]);
        const art::Rect frame = sheet::yoyo_frame(0);
        // With the picture drawn centred, this shift puts the pivot pixel on the node's origin, at
        // the hand. A frame of 100 by 100 with its pivot at (50, 10) is moved by (0, 40).
        yoyo.offset = Vector2{frame.w / 2.0, frame.h / 2.0} - point(sheet::yoyo_pivot);
        yoyo.sprite_frames = yoyo_frames();
        // Selects the animation and holds it still, so that start_rotation() can later call play()
        // without a name.
        yoyo.play("spin");
        yoyo.pause();
    });
    yoyo_animations_ = &emplace_child<AnimationPlayer>("Yoyo_animations");
    auto spin = looping(SPIN_SECONDS);
    const int track = spin->add_track(Animation::Track_type::METHOD, ".");
    // The key fires again on every loop, every 0.8 seconds. Stopping has no key: set_active() does
    // it directly.
    spin->method_track_insert_key(track, 0, "start_rotation");
    yoyo_animations_->add_animation("", "Active", spin);
}

bool Yoyo_body::call_method(std::string_view name, const Array& args) {
    if (name == "start_rotation") {
        start_rotation();
        return true;
    }
    if (name == "stop_rotation") {
        stop_rotation();
        return true;
    }
    return Toy_body::call_method(name, args);
}

void Yoyo_body::take_node(Node& node) {
    take_if(node, "Yoyo", yoyo_sprites);
    // Coloured directly because tint() takes a Sprite2D. The reference cast throws if a node of
    // this name has another type.
    if (node.name() == "Yoyo") dynamic_cast<AnimatedSprite2D&>(node).self_modulate = color;
    auto* sprite = dynamic_cast<Sprite2D*>(&node);
    if (!sprite) return;
    if (node.name() == "Arm_yoyo") {
        add_skin(*sprite);
        arms_yoyo_sprites.push_back(sprite);
    } else if (node.name() == "Arm_R") {
        // The rig's own right arm, which the yoyo arm replaces during use; the left one stays
        // visible throughout.
        arms_r_sprites.push_back(sprite);
    }
}

void Yoyo_body::set_active(bool on) {
    Toy_body::set_active(on);
    if (on) {
        yoyo_animations_->play("Active");
    } else {
        // The player stops first, so that no further key restarts the spin after stop_rotation().
        yoyo_animations_->stop();
        stop_rotation();
    }
    show(arms_r_sprites, !on);
    show(arms_yoyo_sprites, on);
}

// Goes straight to the rig's version and then hides only the right arm, since the yoyo needs just
// that one replaced.
void Yoyo_body::play_animation(const std::string& name) {
    Pimlet_body::play_animation(name);
    if (yoyo_animations_->current_animation() == "Active") show(arms_r_sprites, false);
}

void Yoyo_body::start_rotation() {
    for (AnimatedSprite2D* yoyo : yoyo_sprites)
        yoyo->play();
    // The arm changes together with the yoyo, so the hand's pose matches the spinning or resting
    // toy.
    set_row(arms_yoyo_sprites, sheet::yoyo_arm_spinning_row * sheet::cell);
}

void Yoyo_body::stop_rotation() {
    for (AnimatedSprite2D* yoyo : yoyo_sprites)
        yoyo->pause();
    set_row(arms_yoyo_sprites, sheet::yoyo_arm_stopped_row * sheet::cell);
}

// ---- Bubble ----

namespace {

Random_generator& local() {
    return App::current().local_random();
}

Bubble::Vec3 lerp(Bubble::Vec3 from, Bubble::Vec3 to, double weight) {
    // Blends each component separately and does not clamp the weight; above 1 it would overshoot
    // the target.
    return {from.x + (to.x - from.x) * weight, from.y + (to.y - from.y) * weight,
            from.h + (to.h - from.h) * weight};
}

}  // namespace

Bubble::Bubble() : Node2D("Bubble") {
    sprite_ = &toy_sheet::add_sprite(*this, "Sprite", sheet::bubble);
    inflate_timer_ = &emplace_child<Timer>("Inflate_timer");
    // The three timers fire once per start. Only the wind timer is started again, by draw_wind()
    // itself.
    inflate_timer_->one_shot = true;
    wind_timer_ = &emplace_child<Timer>("Wind_timer");
    wind_timer_->one_shot = true;
    life_timer_ = &emplace_child<Timer>("Life_timer");
    life_timer_->one_shot = true;
    // The physics step scales only while this timer runs, so its end sets the exact final size.
    inflate_timer_->timeout.connect(*this, [this] { sprite_->scale = {target_scale, target_scale}; });
    wind_timer_->timeout.connect(*this, [this] { draw_wind(); });
    life_timer_->timeout.connect(*this, [this] { burst(); });
}

double Bubble::height() const {
    // Up is negative y on the screen, so a sprite at y = -40 is 40 pixels above the ground.
    return -sprite_->position.y;
}

// Starts the timers, so the bubble neither inflates nor ends its life by itself before this call.
// The start height goes to the sprite, while the node stays on the ground below it.
void Bubble::init(Vec3 start, Vec3 initial_speed) {
    position = {start.x, start.y};
    sprite_->position = {0, -start.h};
    speed = initial_speed;
    target_scale = local().randf_range(0.3, 1.0);
    sprite_->scale = {START_SCALE, START_SCALE};
    inflate_timer_->start(INFLATE_SECONDS);
    draw_wind();
    life_timer_->start(local().randf_range(LIFE_TIMER_MIN, LIFE_TIMER_MAX));
}

void Bubble::physics_process(double delta) {
    if (burst_) return;
    if (!inflate_timer_->is_stopped()) {
        const double s = Utils::timer_lerp(START_SCALE, target_scale, *inflate_timer_);
        sprite_->scale = {s, s};
    }
    // The weight is the step's duration, so the speed drifts towards the wind gradually: at 60
    // steps a second, by 1/60 of the difference each time.
    speed = lerp(speed, wind_direction, delta);
    // Movement along y counts half: a speed of 1 for 0.1 seconds gives 10 pixels sideways but only
    // 5 in y.
    position += Vector2{speed.x, speed.y / 2} * delta * SPEED_SCALE;
    sprite_->position.y -= speed.h * delta * SPEED_SCALE;
    // Strictly below the ground; a bubble at height 0 still floats.
    if (sprite_->position.y > 0) burst();
}

void Bubble::draw_wind() {
    Vec3 wind{local().randf_range(-1, 1), local().randf_range(-1, 1), local().randf_range(-1, 1)};
    const double length = std::sqrt(wind.x * wind.x + wind.y * wind.y + wind.h * wind.h);
    const double strength = local().randf_range(WIND_STRENGTH_MIN, WIND_STRENGTH_MAX);
    // Keeps the drawn direction and replaces its length by the strength: (0.3, 0, 0.4) has length
    // 0.5, so a strength of 1 gives k = 2 and a wind of (0.6, 0, 0.8). A zero vector gives no wind
    // instead of a division by zero.
    const double k = length > 0 ? strength / length : 0;
    wind_direction = {wind.x * k, wind.y * k, wind.h * k};
    // Restarting here keeps the wind changing, every 0.5 to 2 seconds, for as long as the bubble
    // lives.
    wind_timer_->start(local().randf_range(WIND_TIMER_MIN, WIND_TIMER_MAX));
}

void Bubble::burst() {
    // Both the life timer and the ground can end a bubble, and freeing is only queued, so the flag
    // keeps it from being done twice and stops further movement.
    if (burst_) return;
    burst_ = true;
    queue_free();
}
