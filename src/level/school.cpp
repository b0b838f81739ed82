/*
 * Assembles the building, door, bell, wall and game zone in the constructor; the other methods
 * mostly switch what stands there. Opening or closing the door changes its pictures and its
 * collision shape together. A ring runs from `ring_bell` until the one-shot timer calls
 * `end_ring`. A body that leaves the zone has its parent told, along with the places of the
 * ground's target markers. The sound streams are loaded in `ready`, so ringing and cheering belong
 * after it.
 */
#include "level/school.h"

#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/physics/collision_object2d.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/animated_sprite2d.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/awaitables.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "level/game_zone_listener.h"
#include "level/ground.h"
#include "pimlet/body_effects.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "ui/music.h"

namespace layout = art::playground::school;

namespace {

Vector2 at(art::pimlet_sheets::Offset offset) {
    return {static_cast<double>(offset.x), static_cast<double>(offset.y)};
}

// Cuts one region out of the shared parts picture. Centring is off, so `place` is where the
// region's top-left corner goes, unless the caller sets an offset afterwards, as the bell and its
// support do.
Sprite2D& part(Node& parent, std::string name, art::Rect region, Vector2 place) {
    auto& sprite = parent.emplace_child<Sprite2D>(std::move(name));
    sprite.texture = std::string(layout::parts.path);
    sprite.region_enabled = true;
    sprite.region_rect = art_rects::rect_of(region);
    sprite.centered = false;
    sprite.position = place;
    return sprite;
}

Sound_player_2d& sound(Node& parent, const char* name) {
    return parent.emplace_child<Sound_player_2d>(name);
}

constexpr double GROUND_LINE = layout::ground_line;
// The field stretches before the building, centred on it.
constexpr Rect2 FIELD{{layout::picture.width / 2.0 - 4500, GROUND_LINE}, {9000, 5600}};

}  // namespace

School::School() : Node2D("School") {
    auto& building = emplace_child<Sprite2D>("Building");
    building.texture = std::string(layout::picture.path);
    building.centered = false;
    const Vector2 door = art_rects::corner_of(layout::door_place);
    closed_door_ = &part(*this, "Closed_door", layout::closed_door, door);
    open_door_ = &part(*this, "Open_door", layout::open_door, door);
    build_bell();

    bell_sound_ = &sound(*this, "Bell_sound");
    bell_sound_->position = at(layout::bell_pivot);
    bell_timer_ = &bell_sound_->emplace_child<Timer>("Timer");
    // One-shot, so every ring has to start the timer again.
    bell_timer_->one_shot = true;
    bell_timer_->wait_time = BELL_SECONDS;
    bell_timer_->timeout.connect(*this, [this] { end_ring(); });
    cheers_ = &sound(*this, "Door_cheers_sound");
    cheers_->position = door + Vector2{layout::door_place.w / 2.0, layout::door_place.h / 2.0};

    build_wall();
    game_zone_ = &emplace_child<Area2d>("Game_zone");
    // The zone sits on no layer and cannot be monitored, so it only watches; the mask has every
    // bit set, so a body counts whichever layer it is on.
    game_zone_->collision_layer = 0;
    game_zone_->collision_mask = ~0u;
    game_zone_->monitorable = false;
    set_game_zone(FIELD);
    game_zone_->body_exited.connect(*this, [this](Physics_body2d& body) { on_body_exited(body); });
    // Comes last because it needs both door pictures and the door shape that `build_wall` adds.
    set_door_open(false);
}

School::~School() = default;

void School::build_bell() {
    // The bracket's bar runs at this height of its picture, from the wall plate.
    constexpr double BAR_Y = 47;
    Sprite2D& support = part(*this, "Bell_support", layout::bell_support, at(layout::bell_support_place));
    // Lifting the picture by the bar's height puts the node's origin on the bar, so the position
    // above places the bar rather than the picture's corner.
    support.offset = {0, -BAR_Y};
    // The bell is a child of the support, so its pivot is turned from school coordinates into the
    // support's.
    const Vector2 pivot = at(layout::bell_pivot) - support.position;
    // The bell swings about its top.
    bell_ = &part(support, "Bell", layout::bell, pivot);
    // Moving the picture left by half its width puts the origin at the middle of the top edge, the
    // point that the rotation turns about.
    bell_->offset = {-layout::bell.w / 2.0, 0};

    ding_ = &support.emplace_child<AnimatedSprite2D>("Ding");
    auto frames = std::make_shared<Sprite_frames>();
    frames->texture = std::string(layout::parts.path);
    frames->add_animation("default", 6, true);
    frames->add_frame("default", art_rects::rect_of(layout::ding_0));
    frames->add_frame("default", art_rects::rect_of(layout::ding_1));
    ding_->sprite_frames = std::move(frames);
    // Half a bell's height below the pivot. It is a sibling of the bell, not a child, so it stays
    // still while the bell swings.
    ding_->position = pivot + Vector2{0, layout::bell.h / 2.0};
    ding_->visible = false;

    bell_animation_ = &support.emplace_child<AnimationPlayer>("Animation");
    auto ring = std::make_shared<Animation>();
    ring->length = 1;
    ring->loop_mode = Animation::Loop_mode::LINEAR;
    // The track finds the bell by node name, so the path must match the name given to `part`
    // above.
    const int track = ring->add_track(Animation::Track_type::VALUE, "Bell:rotation");
    constexpr double SWING = 0.45;  // radians either side
    // The first and last keys are equal, so the loop joins without a jump. One swing lasts a
    // second, which fits three swings into the 3 s of a ring.
    ring->track_insert_key(track, 0, 0.0);
    ring->track_insert_key(track, 0.25, SWING);
    ring->track_insert_key(track, 0.75, -SWING);
    ring->track_insert_key(track, 1, 0.0);
    bell_animation_->add_animation("", "Ring", std::move(ring));
}

void School::build_wall() {
    // Along the foot of the front wall, with the doorway as a shape of its own that the door opens.
    wall_ = &emplace_child<Static_body2d>("Wall");
    // Shapes are placed by their centre: half the thickness above the ground line makes the wall
    // end exactly on that line and reach 100 up from it.
    const double y = GROUND_LINE - WALL_THICKNESS / 2;
    const double door_left = layout::door_place.x;
    const double door_right = layout::door_place.x + layout::door_place.w;
    const double right = layout::picture.width;
    wall_->add_shape(Shape2d::rectangle({door_left, WALL_THICKNESS}), {door_left / 2, y}, 0, "Wall_L");
    wall_->add_shape(Shape2d::rectangle({right - door_right, WALL_THICKNESS}), {(door_right + right) / 2, y},
                     0, "Wall_R");
    // The index is kept because `set_door_open` disables this shape alone; the walls on both sides
    // stay solid.
    door_shape_ =
        static_cast<int>(wall_->add_shape(Shape2d::rectangle({door_right - door_left, WALL_THICKNESS}),
                                          {(door_left + door_right) / 2, y}, 0, "Door"));
}

// Replaces the earlier zone instead of adding to it. The rectangle is given by its corner but the
// shape by its centre: the default field, 9000 by 5600, is centred at half the picture's width and
// 2800 below the ground line.
void School::set_game_zone(Rect2 zone) {
    game_zone_->clear_shapes();
    game_zone_->add_shape(Shape2d::rectangle(zone.size), zone.position + zone.size / 2);
}

void School::ready() {
    for (Sound_player_2d* player : {bell_sound_, cheers_})
        player->player().set_max_distance(SOUND_RANGE);
    bell_sound_->player().set_stream(music().load_sound("bell"));
    cheers_->player().set_stream(music().load_sound("cheers"));
}

// Starts the picture, the swing, the sound and the timer together and returns at once. `end_ring`
// later resets the picture and the swing but does not touch the sound.
void School::ring_bell() {
    ding_->visible = true;
    ding_->play("default");
    bell_animation_->play("Ring");
    bell_sound_->play();
    bell_timer_->start();
}

void School::end_ring() {
    ding_->visible = false;
    ding_->stop();
    bell_animation_->stop();
    bell_->rotation = 0;  // hangs straight again
}

void School::set_door_open(bool open) {
    closed_door_->visible = !open;
    open_door_->visible = open;
    wall_->set_shape_disabled(static_cast<size_t>(door_shape_), open);
}

// No separate flag is kept: the open picture's visibility is the state, so it should change only
// through `set_door_open`, together with the collision shape.
bool School::is_door_open() const {
    return open_door_->visible;
}

Task<> School::open_door(bool beginning) {
    set_door_open(true);
    // Any later opening ends here, without cheers, wait or music.
    if (!beginning) co_return;
    cheers_->play();
    co_await wait(*this, CHEERS_BEFORE_MUSIC);
    music().play();
}

void School::close_door() {
    set_door_open(false);
}

void School::on_body_exited(Physics_body2d& body) {
    // The listener is the body's parent, not the body itself; bodies whose parent does not listen
    // are ignored.
    auto* listener = dynamic_cast<Game_zone_listener*>(body.parent());
    if (!listener) return;
    // Looked up at the first exit that needs it and then kept; a ground set beforehand is used as
    // it is. With no ground at all the listener still hears of the exit, with an empty list.
    if (!ground && parent()) ground = parent()->get_node_as<Ground>("Ground");
    std::vector<Vector2> markers;
    if (ground) {
        for (const Node2D* marker : ground->target_markers)
            markers.push_back(marker->global_position());
    }
    listener->on_game_zone_exited(markers);
}

std::unique_ptr<School> make_school() {
    return std::make_unique<School>();
}
