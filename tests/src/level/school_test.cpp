/*
 * Puts a school into a physics world and checks its bell, its door, the music that follows the
 * door, its game zone and its wall. SetUp starts the app first, then hangs the world under the
 * tree's root and the school under the world. The tests call the school, let ticks pass with
 * step(), and read the outcome from child nodes found by path. Because time moves only through
 * step(), delays can be checked to within a few ticks.
 */
#include "level/school.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/collision_object2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/animated_sprite2d.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "hand_objects/ball.h"
#include "level/game_zone_listener.h"
#include "level/ground.h"
#include "pimlet/body_effects.h"
#include "tools/art/layouts.h"
#include "ui/music_fixture.h"
#include "utils/config.h"

namespace {

// Something whose body the game zone may see leave.
class Zone_probe : public Node2D, public Game_zone_listener {
  public:
    // The listener is the body's parent, not the body itself, so a notice must find its way from
    // the body that left to its owner.
    Zone_probe() : Node2D("Probe") {
        body = &emplace_child<Character_body2d>("Body");
        body->add_shape(Shape2d::circle(20));
    }
    // Keeps one entry per call, so that a test sees how often it was told as well as what.
    void on_game_zone_exited(const std::vector<Vector2>& target_markers) override {
        told.push_back(target_markers);
    }

    Character_body2d* body = nullptr;
    std::vector<std::vector<Vector2>> told;
};

// The tree owns the world and the school; the pointers here are good for as long as the app lives.
struct School_test : testing::Test {
    Music_app app;
    Physics_world* world = nullptr;
    School* school = nullptr;

    void SetUp() override {
        app.start();
        world = &app.test().app().tree().root().emplace_child<Physics_world>();
        school = static_cast<School*>(&world->add_child(make_school()));
    }
    void step(int ticks) { app.step(ticks); }
    Node* node(const char* path) const { return school->get_node(path); }
    // The path must lead to a CanvasItem, as nothing is checked here. It reads the node's own
    // flag, not whether a parent hides it.
    bool visible(const char* path) const { return static_cast<CanvasItem*>(node(path))->visible; }
};

TEST_F(School_test, TheBellRingsForItsTimerThenFallsQuiet) {
    auto& bell_sound = *school->get_node_as<Sound_player_2d>("Bell_sound");
    EXPECT_EQ(bell_sound.player().stream(), app.sounds().get(Music::sound_path("bell")));
    auto& ding = *school->get_node_as<AnimatedSprite2D>("Bell_support/Ding");
    auto& ring = *school->get_node_as<AnimationPlayer>("Bell_support/Animation");
    auto& bell = *school->get_node_as<Sprite2D>("Bell_support/Bell");
    EXPECT_FALSE(ding.visible);

    school->ring_bell();
    EXPECT_TRUE(ding.visible);
    EXPECT_TRUE(ding.is_playing());
    EXPECT_EQ(ring.current_animation(), "Ring");
    EXPECT_TRUE(bell_sound.is_playing());
    EXPECT_FALSE(school->get_node_as<Timer>("Bell_sound/Timer")->is_stopped());
    step(15);
    EXPECT_NE(bell.rotation, 0);  // swinging

    const int ring_ticks = static_cast<int>(School::BELL_SECONDS * TICKS_PER_SECOND);
    // With the 15 ticks above this makes ring_ticks - 2, so the bell must still ring; the 3 ticks
    // after it make ring_ticks + 1, when it must be over.
    step(ring_ticks - 17);
    EXPECT_TRUE(ding.visible);
    step(3);
    EXPECT_FALSE(ding.visible);
    EXPECT_FALSE(ding.is_playing());
    EXPECT_FALSE(ring.is_playing());
    // Stopping has to put the bell back upright, not leave it wherever the swing had got to.
    EXPECT_EQ(bell.rotation, 0);
}

TEST_F(School_test, TheDoorLayersFollowOpeningAndClosing) {
    const int door = school->wall().find_shape("Door");
    ASSERT_GE(door, 0);
    // The door's state carries over from row to row. "start" does nothing and so checks the
    // initial state, and the last row opens a door that is already open.
    const struct {
        const char* action;
        bool open;
    } rows[] = {{"start", false}, {"open", true}, {"close", false}, {"open", true}, {"open", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        // No tick passes before the checks, so without the recess the task must do all its work as
        // soon as it is started.
        if (std::string(row.action) == "open") school->start_task(school->open_door(false));
        if (std::string(row.action) == "close") school->close_door();
        EXPECT_EQ(visible("Closed_door"), !row.open);
        EXPECT_EQ(visible("Open_door"), row.open);
        EXPECT_EQ(school->is_door_open(), row.open);
        // The doorway lets pimlets in only while open.
        EXPECT_EQ(school->wall().is_shape_disabled(static_cast<size_t>(door)), row.open);
    }
    // A plain opening leaves no task waiting for the music, even after three of them.
    EXPECT_EQ(school->running_task_count(), 0u);
    EXPECT_FALSE(school->get_node_as<Sound_player_2d>("Door_cheers_sound")->is_playing());
}

TEST_F(School_test, OpeningForTheRecessCheersThenStartsTheMusicAfterTwoSecondsOfGameTime) {
    Music& music = app.music();
    music.load_track("marbles");
    school->start_task(school->open_door(true));
    EXPECT_TRUE(school->is_door_open());
    EXPECT_TRUE(school->get_node_as<Sound_player_2d>("Door_cheers_sound")->is_playing());
    step(TICKS_PER_SECOND);
    EXPECT_FALSE(music.music_player().is_playing());

    // Paused: the wait stands still.
    config().pause_game();
    // Five seconds is longer than what is left of the wait, so a wait that ran on during the pause
    // would show here.
    step(5 * TICKS_PER_SECOND);
    EXPECT_FALSE(music.music_player().is_playing());
    config().resume_game();
    // Two seconds give or take a few ticks of rounding.
    step(TICKS_PER_SECOND - 6);
    // One second before the pause and one less 6 ticks after it: still short of two seconds. The
    // next 10 ticks bring it to 4 past.
    EXPECT_FALSE(music.music_player().is_playing());
    step(10);
    EXPECT_TRUE(music.music_player().is_playing());
    EXPECT_EQ(music.music_player().sub_stream(0), app.sounds().music("marbles"));
}

TEST_F(School_test, ABodyLeavingTheGameZoneTellsItsOwnerTheTargetMarkers) {
    auto ground = std::make_unique<Ground>();
    Node2D& markers = ground->emplace_child<Node2D>("Markers");
    for (const Vector2 at : {Vector2{900, 2000}, Vector2{300, 4000}})
        markers.emplace_child<Node2D>("Marker" + std::to_string(markers.child_count() + 1)).position = at;
    // The shift tells global from local places: a marker at 900 must be reported at 950, and the
    // one at 300 at 350.
    ground->position = {50, 0};
    world->add_child(std::move(ground));
    school->position = {1000, 0};

    auto& probe = world->emplace_child<Zone_probe>();
    // Its parent is no Game_zone_listener, so the zone must cope with a body that has nobody to
    // tell.
    auto& stranger = world->emplace_child<Node2D>("Stranger").emplace_child<Character_body2d>("Body");
    stranger.add_shape(Shape2d::circle(20));
    for (Character_body2d* body : {probe.body, &stranger})
        body->set_global_position({1900, 3000});
    // The zone must first notice the bodies inside, since only then can they leave it.
    step(2);
    EXPECT_TRUE(probe.told.empty());
    for (Character_body2d* body : {probe.body, &stranger})
        body->set_global_position({1900, 9000});  // past the field's bottom edge
    step(2);
    ASSERT_EQ(probe.told.size(), 1u);
    EXPECT_EQ(probe.told[0], (std::vector<Vector2>{{950, 2000}, {350, 4000}}));

    // The ball rolling out comes back on the nearest marker.
    Ball& ball = static_cast<Ball&>(world->add_child(std::make_unique<Ball>()));
    // From about {1900, 7000} the marker at {350, 4000} is some 3400 away and the one at {950,
    // 2000} some 5100, so the second marker in the list wins.
    ball.init({1900, 6600});
    ball.body().linear_velocity = {0, 3000};
    step(10);
    // The ball moves straight down, so x is exact. For y there is slack, as the ball may roll on
    // from the marker: 3000 a second is 50 a tick, or 500 in ten ticks of a sixtieth.
    EXPECT_EQ(ball.body().global_position().x, 350);
    EXPECT_NEAR(ball.body().global_position().y, 4000, 500);
}

TEST_F(School_test, TheWallStopsWalkersExceptThroughTheOpenDoor) {
    const art::Rect door = art::playground::school::door_place;
    // The school stands at the origin in this test, so layout coordinates serve as world
    // coordinates. The walker starts 200 below the wall's foot, in line with the middle of the
    // door.
    const Vector2 below_door{door.x + door.w / 2.0, art::playground::school::ground_line + 200.0};
    auto& walker = world->emplace_child<Character_body2d>("Walker");
    walker.add_shape(Shape2d::circle(30));
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open) school->start_task(school->open_door(false));
        walker.set_global_position(below_door);
        step(1);
        // Sixty ticks at this speed cover 600 units if nothing is in the way, three times the
        // distance to the wall's foot.
        walker.velocity = {0, -600};
        for (int tick = 0; tick < 60; ++tick)
            walker.move_and_slide(1.0 / 60);
        const double wall_foot = art::playground::school::ground_line;
        if (open) {
            EXPECT_LT(walker.position.y, wall_foot - School::WALL_THICKNESS);
        } else {
            // A circle of radius 30 comes to rest with its centre 30 below the foot; 29 allows one
            // unit for the contact margin.
            EXPECT_GE(walker.position.y, wall_foot + 29);
        }
    }
}

}  // namespace
