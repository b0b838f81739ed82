#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <tuple>

#include <string>
#include <vector>

#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "network/convergence_harness.h"
#include "network/network.h"
#include "network/timeline.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet_status.h"
#include "pimlet/state/pimlet_state.h"
#include "teacher/teacher.h"
#include "teacher/teacher_body.h"
#include "teacher/teacher_state.h"
#include "test_app.h"
#include "ui/teleport.h"
#include "utils/load.h"
#include "utils/state_machine.h"
#include "utils/utils.h"
#include "yard/yard_net.h"

namespace {

const Vector2 RIGHT{1, 0};
const Vector2 UP{0, -1};

// The markers of a playground's ground, by the names the teacher addresses.
std::vector<std::pair<std::string, Vector2>> teacher_markers() {
    return {{"Marker1", {300, 300}},  {"Marker2", {1700, 300}},
            {"Marker9", {1000, 900}}, {"Teacher_end_marker", {1800, 1000}},
            {"End", {1000, 150}},     {"Marker_note", {100, 100}}};
}

// The teacher after the pimlets, on the yard's ground, watching the yard's pimlets.
Teacher& add_teacher(Yard& yard, Vector2 at, Vector2 facing) {
    auto& teacher = yard.world->emplace_child<Teacher>();
    network().register_object(teacher);
    teacher.ground = yard.ground;
    teacher.pimlet_list = yard.pimlet_list;
    teacher.init();
    teacher.position = at;
    teacher.set_direction(facing);
    return teacher;
}

// One host machine with a yard and its teacher; a table test builds a fresh one per case.
class Teacher_test : public testing::Test {
  protected:
    struct Machine {
        Test_app test_app;
        Yard yard;
        Teacher* teacher = nullptr;
    };

    // Two pimlets face to face, the first within reach of the second, in front of the teacher.
    void start_yard(Vector2 teacher_at = {700, 950}, std::vector<Vector2> starts = {{620, 600}, {740, 600}}) {
        machine_.reset();
        machine_ = std::make_unique<Machine>();
        Yard_setup setup;
        setup.starts = std::move(starts);
        setup.markers = teacher_markers();
        setup.objects = [&](Yard& built) { machine_->teacher = &add_teacher(built, teacher_at, UP); };
        machine_->test_app.start();
        network().init_dummy_server();
        machine_->yard.build(machine_->test_app.app(), setup);
        timeline().init_server();
        for (size_t i = 0; i < yard().pimlets.size(); ++i)
            apply(i, "set_action_direction", RIGHT);
        step();
    }
    Teacher& teacher() { return *machine_->teacher; }
    Yard& yard() { return machine_->yard; }
    Yard_pimlet& pimlet(size_t i) { return yard()[i]; }
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i)
            machine_->test_app.app().step();
    }
    void step_to_active_frame() {
        do {
            step();
        } while (!timeline().active_frame());
    }
    void apply(size_t i, const std::string& method, const Variant& argument = {}) {
        timeline().apply_events({{pimlet(i).id, method, argument}});
    }
    void apply_teacher(const std::string& method, const Variant& argument = {}) {
        timeline().apply_events({{teacher().id, method, argument}});
    }
    std::vector<Event> pending() const { return timeline().pending_events(); }
    void slap(size_t i) {
        pimlet(i).get_collisions();
        apply(i, "start_action1");
        apply(i, "stop_action1");
    }
    // Steps until the teacher stands in that state, at most `ticks`.
    bool step_until_state(const std::string& state, int ticks = 240) {
        for (int i = 0; i < ticks && teacher().current_state_id() != state; ++i)
            step();
        return teacher().current_state_id() == state;
    }

    std::unique_ptr<Machine> machine_;
};

TEST_F(Teacher_test, TheSceneHoldsTheNodesTheTeacherIsAddressedBy) {
    start_yard();
    Result<Loaded_scene> scene = load().scene("teacher/teacher");
    ASSERT_TRUE(scene.ok());
    std::unique_ptr<Node> made = scene.value().instantiate();
    EXPECT_NE(dynamic_cast<Teacher*>(made.get()), nullptr);
    for (const char* path :
         {"Body", "Body/Animations", "Behavior_change_timer", "States/Idle", "States/Walk", "States/Chase",
          "States/Scold", "Detection_area", "CanvasLayer/Path_to_target", "Body/Skin_DS/Hip/Torso/Arm_hold",
          "Body/Skin_DS/Hip/Torso/Arm_scold", "Body/Skin_U/Hip/Foot_L", "Body/Skin_D/Hip/Torso/Arm_R"})
        EXPECT_NE(teacher().get_node(path), nullptr) << path;
    EXPECT_NE(teacher().detection_area().find_shape("Direct_vision"), -1);
    EXPECT_NE(teacher().detection_area().find_shape("Surroundings"), -1);
    EXPECT_EQ(teacher().full_id(), "Teacher[" + std::to_string(teacher().id) + "]");
    EXPECT_EQ(teacher().current_state_id(), "Idle");
    EXPECT_EQ(teacher().body->arms.size(), 10u);
}

TEST_F(Teacher_test, ASlapInSightIsChasedAndScolded) {
    start_yard({450, 950});
    slap(0);
    ASSERT_EQ(pimlet(0).current_state_id(), "Slap");
    ASSERT_TRUE(step_until_state("Chase", 3));
    EXPECT_EQ(teacher().states().argument(), Variant(pimlet(0).id));
    EXPECT_EQ(teacher().body->animations().speed_scale, 2);
    ASSERT_TRUE(step_until_state("Scold"));

    // The slapper cries for a scold, the slapped one for the slap.
    EXPECT_EQ(pimlet(0).current_state_id(), "Cry");
    auto& cry = *dynamic_cast<Pimlet_state_cry*>(pimlet(0).current_state());
    EXPECT_EQ(cry.reason, Pimlet_state_cry::SCOLDED);
    EXPECT_EQ(pimlet(0).status->scold_received, 1);
    EXPECT_EQ(pimlet(1).status->scold_received, 0);
    // Coming from below-left of it, the teacher stands at its left, a little higher, facing it.
    const Vector2 beside = teacher().global_position() - pimlet(0).global_position();
    EXPECT_NEAR(beside.x, -153, 1e-9);
    EXPECT_NEAR(beside.y, -35, 1e-9);
    EXPECT_EQ(teacher().body->current_skin(), "Skin_DS");
    EXPECT_EQ(teacher().body->leftright, "R");
    EXPECT_TRUE(teacher().body->arm_scold->visible);
    EXPECT_EQ(teacher().body->animations().speed_scale, 1);

    // Three seconds, standing there; then back to standing watch, without a target.
    const Vector2 place = teacher().global_position();
    step(3 * App::PHYSICS_TICKS_PER_SECOND - 10);
    EXPECT_EQ(teacher().current_state_id(), "Scold");
    EXPECT_EQ(teacher().global_position(), place);
    step(12);
    EXPECT_EQ(teacher().current_state_id(), "Idle");
    EXPECT_FALSE(teacher().body->arm_scold->visible);
}

TEST_F(Teacher_test, OnlyASuccessfulSlapInSightStartsAChase) {
    struct Case {
        const char* name;
        Vector2 teacher_at;
        std::vector<Vector2> starts;
    };
    const Case cases[] = {
        // Nobody in reach: the slap goes into the air.
        {"missed slap", {700, 950}, {{620, 600}, {1400, 600}}},
        // A hit behind the teacher's back and out of its surroundings.
        {"out of sight", {700, 1100}, {{620, 300}, {740, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_yard(c.teacher_at, c.starts);
        teacher().set_direction({0, 1});
        slap(0);
        step(20);
        EXPECT_EQ(teacher().current_state_id(), "Idle");
    }
}

// A control that hears of the chase, as a bot's does.
class Listening_control : public Pimlet_control, public Chase_listener {
  public:
    std::vector<std::string> heard;
    void make_chased(Teacher&) override { heard.push_back("chased"); }
    void make_unchased(Teacher&) override { heard.push_back("unchased"); }
};

TEST_F(Teacher_test, AChasedPimletsControlHearsOfTheChaseAndItsEnd) {
    start_yard({450, 950});
    auto& control =
        static_cast<Listening_control&>(pimlet(0).set_control(std::make_unique<Listening_control>()));
    apply(0, "set_action_direction", RIGHT);
    slap(0);
    ASSERT_TRUE(step_until_state("Chase", 3));
    EXPECT_EQ(control.heard, std::vector<std::string>{"chased"});
    ASSERT_TRUE(step_until_state("Scold"));
    EXPECT_EQ(control.heard, (std::vector<std::string>{"chased", "unchased"}));
    // The chase and the scold held the behaviour timer; the scold's end starts it again.
    EXPECT_TRUE(teacher().behavior_change_timer->is_stopped());
    step(3 * App::PHYSICS_TICKS_PER_SECOND + 2);
    EXPECT_FALSE(teacher().behavior_change_timer->is_stopped());
}

TEST_F(Teacher_test, TheChaseEndsWhenThePimletCriesBeforeTheTeacherArrives) {
    start_yard({700, 1150});
    slap(0);
    ASSERT_TRUE(step_until_state("Chase", 3));
    teacher().set_target(teacher().marker("Marker2"));
    pimlet(0).change_state("Cry");
    step();
    EXPECT_EQ(teacher().current_state_id(), "Walk");
    EXPECT_EQ(pimlet(0).status->scold_received, 0);
}

TEST_F(Teacher_test, ASlapperOnFootIsChasedAtTwiceTheWalkingSpeed) {
    start_yard({600, 1150});
    slap(0);
    ASSERT_TRUE(step_until_state("Chase", 3));
    step();
    const Vector2 v = teacher().velocity;
    const Vector2 towards = pimlet(0).global_position() - teacher().global_position();
    EXPECT_NEAR(v.normalized().dot(towards.normalized()), 1, 0.2);
    // The ground's depth slows it up the screen: between 60 % and all of 900 px/s.
    EXPECT_GE(v.length(), 0.6 * 900 - 1e-9);
    EXPECT_LE(v.length(), 900 + 1e-9);
    EXPECT_GT(v.length(), Teacher_state_walk::WALKING_SPEED);
}

TEST_F(Teacher_test, TimeInSightCountsForEveryPimletButNotWhileScolding) {
    // The first two around it, whichever way it looks; the third far away.
    start_yard({680, 800}, {{620, 600}, {740, 600}, {1900, 100}});
    step(60);
    step_to_active_frame();
    EXPECT_NEAR(pimlet(0).status->time_spent_close_to_teacher, 1.0, 0.02);
    EXPECT_NEAR(pimlet(1).status->time_spent_close_to_teacher, 1.0, 0.02);
    EXPECT_EQ(pimlet(2).status->time_spent_close_to_teacher, 0);
    timeline().apply_events({{teacher().id, "scold", pimlet(1).id}});
    // The scold ends the watch: what was left of it arrives with the next frames.
    step_to_active_frame();
    step_to_active_frame();
    const double before = pimlet(0).status->time_spent_close_to_teacher;
    EXPECT_GT(before, 1.0);
    step(60);
    EXPECT_EQ(teacher().current_state_id(), "Scold");
    EXPECT_EQ(pimlet(0).status->time_spent_close_to_teacher, before);
}

TEST_F(Teacher_test, TimeInSightComesBackAfterARewindAndNoGuestPushesIt) {
    start_yard({680, 800}, {{620, 600}, {740, 600}});
    // Whole seconds of sight go out as events of the pimlet, one a second.
    int pushed = 0;
    for (int tick = 0; tick < 3 * App::PHYSICS_TICKS_PER_SECOND && pushed < 2; ++tick) {
        const std::vector<Event> coming = pending();
        step();
        if (!timeline().active_frame()) continue;
        for (const Event& event : coming)
            if (event.object_id == pimlet(0).id && event.method == "add_time_close_to_teacher") {
                EXPECT_NEAR(event.argument.as_real(), 1.0, 1e-6);
                ++pushed;
            }
    }
    ASSERT_EQ(pushed, 2);
    const double counted = pimlet(0).status->time_spent_close_to_teacher;
    EXPECT_NEAR(counted, 2.0, 1e-6);
    // A re-simulation restores the snapshot taken before the frame's events, then applies them again.
    const Timestamp& frame = *timeline().timestamps().back();
    timeline().restore_snapshot(frame);
    EXPECT_NEAR(pimlet(0).status->time_spent_close_to_teacher, 1.0, 1e-6);
    timeline().apply_events(frame.events);
    EXPECT_EQ(pimlet(0).status->time_spent_close_to_teacher, counted);
    // A guest cannot push it for its own pimlet, and garbage changes nothing.
    EXPECT_TRUE(timeline()
                    .resync()
                    .guest_events(2, pimlet(0).id, {{pimlet(0).id, "add_time_close_to_teacher", 50.0}})
                    .empty());
    for (const Variant& garbage :
         {Variant("lots"), Variant(std::numeric_limits<double>::infinity()), Variant(-5.0)})
        apply(0, "add_time_close_to_teacher", garbage);
    EXPECT_EQ(pimlet(0).status->time_spent_close_to_teacher, counted);
}

TEST_F(Teacher_test, ItHeadsForTheMarkerWhereMostPimletsStand) {
    struct Case {
        const char* name;
        Vector2 teacher_at;
        std::vector<Vector2> starts;
        const char* expected;  // "" for none
    };
    const Case cases[] = {
        {"the crowd", {1000, 600}, {{350, 350}, {1650, 350}, {1600, 300}}, "Marker2"},
        {"first on a tie", {1000, 600}, {{350, 350}, {1650, 350}}, "Marker1"},
        {"not the one it stands at", {1700, 300}, {{350, 350}, {1650, 350}, {1600, 300}}, "Marker1"},
        {"nobody on foot", {1000, 600}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_yard(c.teacher_at, c.starts);
        teacher().pick_target();
        EXPECT_EQ(teacher().current_state_id(), "Walk");
        Node2D* target = teacher().target();
        EXPECT_EQ(target ? target->name() : std::string(), c.expected);
        if (!target) {
            const Vector2 at = teacher().global_position();
            step(30);
            EXPECT_EQ(teacher().global_position(), at);  // walks nowhere until the next decision
        }
    }
}

TEST_F(Teacher_test, ItDecidesAgainOnReachingItsTarget) {
    start_yard({1000, 700}, {{350, 350}, {360, 340}});
    teacher().start();
    EXPECT_EQ(teacher().target(), teacher().marker("Marker9"));
    EXPECT_FALSE(teacher().behavior_change_timer->is_stopped());
    ASSERT_TRUE(step_until_state("Walk"));
    step(40);
    // Arrived at Marker9, it stopped or went for the crowd at Marker1.
    Node2D* target = teacher().target();
    if (target) {
        EXPECT_EQ(target->name(), "Marker1");
        EXPECT_EQ(teacher().current_state_id(), "Walk");
    } else {
        EXPECT_EQ(teacher().current_state_id(), "Idle");
    }
    const double left = teacher().behavior_change_timer->time_left();
    EXPECT_GE(left, target ? 2.3 : 0.3);
    EXPECT_LE(left, target ? 10 : 5);
}

TEST_F(Teacher_test, TheSnapshotComesBackWhole) {
    start_yard();
    teacher().set_target(teacher().marker("Marker2"));
    timeline().apply_events({{teacher().id, "scold", pimlet(0).id}});
    step(10);
    const Array saved = teacher().save_snapshot();
    ASSERT_EQ(saved.size(), static_cast<size_t>(Teacher::SIZE));
    EXPECT_EQ(saved[Teacher::TARGET], Variant("Marker2"));
    EXPECT_EQ(saved[Teacher::STATE].as_array()[0], Variant("Scold"));

    step(200);
    teacher().set_target(nullptr);
    ASSERT_NE(teacher().current_state_id(), "Scold");
    teacher().restore_snapshot(saved);
    EXPECT_EQ(teacher().current_state_id(), "Scold");
    EXPECT_EQ(teacher().target(), teacher().marker("Marker2"));
    EXPECT_TRUE(same_state(Variant(teacher().save_snapshot()), Variant(saved), 1e-9));
}

TEST_F(Teacher_test, ARestoredTargetNameKeepsOrDropsTheTarget) {
    struct Case {
        const char* name;
        Variant restored;
        bool endgame;
        const char* expected;  // "" for none
    };
    const Case cases[] = {
        {"a marker", Variant("Marker1"), false, "Marker1"},
        {"empty keeps it", Variant(""), false, "Marker2"},
        {"unknown name", Variant("Marker77"), false, ""},
        {"not a name", Variant(12), false, "Marker2"},
        {"in the end walk", Variant("Marker1"), true, "Teacher_end_marker"},
    };
    start_yard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        teacher().is_endgame = false;
        teacher().set_target(teacher().marker("Marker2"));
        if (c.endgame) apply_teacher("start_endgame");
        Array snapshot = teacher().save_snapshot();
        snapshot[Teacher::TARGET] = c.restored;
        teacher().restore_snapshot(snapshot);
        Node2D* target = teacher().target();
        EXPECT_EQ(target ? target->name() : std::string(), c.expected);
    }
    // Snapshots too short or with slots of the wrong kind change nothing they cannot read.
    teacher().set_target(teacher().marker("Marker2"));
    const Array whole = teacher().save_snapshot();
    teacher().restore_snapshot(Array{Vector2{1, 1}, Vector2{}});
    EXPECT_EQ(teacher().save_snapshot(), whole);
    Array odd = whole;
    odd[Teacher::STATE] = Array{Variant("Nowhere"), Variant()};
    odd[Teacher::UNSTUCKER] = Variant("x");
    teacher().restore_snapshot(odd);
    EXPECT_EQ(teacher().current_state_id(), "Idle");
    odd[Teacher::STATE] = Variant(3);
    teacher().restore_snapshot(odd);
    EXPECT_EQ(teacher().current_state_id(), "Idle");
    EXPECT_EQ(teacher().target(), teacher().marker("Marker2"));

    // A target gone from the tree reads as none, and every state copes.
    teacher().is_endgame = false;
    teacher().set_target(teacher().marker("Marker1"));
    teacher().states().change_state("Walk");
    Node* gone = teacher().marker("Marker1");
    gone->parent()->remove_child(*gone);
    EXPECT_EQ(teacher().target(), nullptr);
    step(5);
    EXPECT_EQ(teacher().target_direction(), Vector2{});
}

TEST_F(Teacher_test, AScoldIsAppliedOnceAndOnlyToAPimletOnItsFeet) {
    start_yard();
    pimlet(1).change_state("Cry");
    timeline().apply_events({{teacher().id, "scold", pimlet(1).id},
                             {teacher().id, "scold", Variant("x")},
                             {teacher().id, "scold", 0}});
    EXPECT_EQ(teacher().current_state_id(), "Idle");
    EXPECT_EQ(pimlet(1).status->scold_received, 0);
    // Outside event application it is only recorded.
    teacher().scold(pimlet(0).id);
    EXPECT_EQ(pimlet(0).status->scold_received, 0);
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0], (Event{teacher().id, "scold", pimlet(0).id}));
    // Applied twice, as a rewind may do: one scold.
    timeline().apply_events({pending()[0], pending()[0]});
    EXPECT_EQ(pimlet(0).status->scold_received, 1);
    EXPECT_EQ(teacher().current_state_id(), "Scold");
}

TEST_F(Teacher_test, TheEndOfRecessWalk) {
    start_yard({1000, 600});
    teacher().states().change_state("Walk");
    apply_teacher("start_endgame");
    EXPECT_TRUE(teacher().is_endgame);
    EXPECT_TRUE(teacher().detection_area().is_shape_disabled(0));
    EXPECT_TRUE(teacher().detection_area().is_shape_disabled(1));
    EXPECT_TRUE(teacher().behavior_change_timer->is_stopped());
    // A slap in front of it goes unseen now.
    slap(0);
    step(3);
    EXPECT_EQ(teacher().current_state_id(), "Walk");

    const Vector2 from = teacher().global_position();
    apply_teacher("end_endgame");
    EXPECT_EQ(teacher().global_position(), (Vector2{1800, 1000}));
    // The jump leaves its trail where the teacher stood.
    auto* trail = teacher().get_node_as<Teleport>("Teleport");
    ASSERT_NE(trail, nullptr);
    EXPECT_NEAR((trail->global_position() - from).length(), 0, 1e-6);
    apply_teacher("end_endgame");
    const auto& children = teacher().children();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](const auto& child) { return dynamic_cast<Teleport*>(child.get()); }),
              1);  // at its place already: nothing

    step();
    EXPECT_EQ(teacher().current_state_id(), "Idle");
    apply_teacher("enter_school");
    EXPECT_EQ(teacher().current_state_id(), "Walk");
    EXPECT_EQ(teacher().target(), teacher().marker("End"));
    step(8 * App::PHYSICS_TICKS_PER_SECOND);
    EXPECT_EQ(teacher().current_state_id(), "Idle");
    EXPECT_EQ(teacher().global_position(), (Vector2{1000, 150}));
    EXPECT_EQ(teacher().body->current_skin(), "Skin_DS");
    EXPECT_EQ(teacher().body->leftright, "L");
}

TEST_F(Teacher_test, TheBodyShowsTheArmsOfEachAnimation) {
    start_yard();
    Teacher_body& body = *teacher().body;
    struct Case {
        const char* animation;
        bool arms_shown;
        double arms_y;
    };
    for (const Case& c : {Case{"Run", true, 700}, Case{"Scold", false, 700}, Case{"Idle", true, 600}}) {
        SCOPED_TRACE(c.animation);
        body.play_animation(c.animation);
        EXPECT_EQ(body.animations().current_animation(), c.animation);
        for (Sprite2D* arm : body.arms) {
            EXPECT_EQ(arm->visible, c.arms_shown);
            EXPECT_EQ(arm->region_rect.position.y, c.arms_y);
        }
        EXPECT_EQ(body.arm_hold->visible, !c.arms_shown);
        EXPECT_EQ(body.arm_scold->visible, !c.arms_shown);
    }
    // Standing, the feet stay down whatever the keys say; running, they lift.
    auto* foot = body.get_node_as<Sprite2D>("Skin_D/Hip/Foot_R");
    body.animations().walk_animation_leg_R_up();
    EXPECT_EQ(foot->region_rect.position.y, Teacher_animations::FOOT_DOWN_Y);
    body.play_animation("Run");
    body.animations().walk_animation_leg_R_up();
    EXPECT_EQ(foot->region_rect.position.y, Teacher_animations::FOOT_LIFTED_Y);
    EXPECT_FALSE(foot->show_behind_parent);
    body.animations().all_down();
    EXPECT_EQ(foot->region_rect.position.y, Teacher_animations::FOOT_DOWN_Y);
    EXPECT_TRUE(foot->show_behind_parent);
    // The views start hidden but the one it faces.
    int shown = 0;
    for (const char* view : {"Skin_D", "Skin_DS", "Skin_S", "Skin_US", "Skin_U"})
        shown += body.get_node_as<Node2D>(view)->visible ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

// The host's own replay of its recent timestamps, every object stepped again from the snapshots of one.
void replay_from(int first) {
    Timeline& line = timeline();
    const int newest = static_cast<int>(line.timestamps().size()) - 1;
    const int64_t present = line.current_time();
    line.begin_rewind();
    line.set_current_time(line.timestamp(first)->time);
    line.restore_snapshot(*line.timestamp(first));
    for (int i = first; i <= newest; ++i) {
        const auto timestamp = line.timestamp(i);
        line.set_current_time(timestamp->time);
        line.apply_events(timestamp->events);
        const auto next = i < newest ? line.timestamp(i + 1) : nullptr;
        line.rewind_for(static_cast<double>((next ? next->time : present) - timestamp->time));
    }
    line.end_rewind();
}

TEST_F(Teacher_test, ARewindAcrossAScoldComesToTheSameState) {
    start_yard();
    step_to_active_frame();
    const int before_slap = static_cast<int>(timeline().timestamps().size()) - 1;
    // Through the timeline, so that the replay finds the slap in its timestamp.
    timeline().push_event(pimlet(0).id, "start_action1");
    timeline().push_event(pimlet(0).id, "stop_action1");
    ASSERT_TRUE(step_until_state("Scold"));
    step(30);
    step_to_active_frame();
    const Array teacher_then = teacher().save_snapshot();
    const std::vector<Array> pimlets_then = yard().state();

    replay_from(before_slap);
    EXPECT_EQ(teacher().current_state_id(), "Scold");
    EXPECT_TRUE(same_state(Variant(teacher().save_snapshot()), Variant(teacher_then), 1e-6))
        << teacher().save_snapshot().size();
    const std::vector<Array> pimlets_now = yard().state();
    for (size_t i = 0; i < pimlets_now.size(); ++i) {
        EXPECT_EQ(pimlets_now[i][Pimlet::STATE], pimlets_then[i][Pimlet::STATE]) << i;
        // The counts, and the time in sight up to the clock's whole ms that the replay rounds to; the
        // fun is the pimlets' own affair.
        const Array &now = pimlets_now[i][Pimlet::STATUS].as_array(),
                    &then = pimlets_then[i][Pimlet::STATUS].as_array();
        for (int slot :
             {Pimlet_status::SLAPS_GIVEN, Pimlet_status::SLAPS_RECEIVED, Pimlet_status::SCOLDS_RECEIVED})
            EXPECT_EQ(now[slot], then[slot]) << i << " " << slot;
        EXPECT_NEAR(now[Pimlet_status::TIME_SPENT_CLOSE_TO_TEACHER].as_real(),
                    then[Pimlet_status::TIME_SPENT_CLOSE_TO_TEACHER].as_real(), 1e-3);
    }
    EXPECT_EQ(pimlet(0).status->scold_received, 1);
}

// The host's player slaps the guest's; the host's teacher sees it and scolds, and both machines end
// with the same teacher and pimlets.
class Teacher_network_test : public testing::TestWithParam<uint64_t> {};

TEST_P(Teacher_network_test, HostAndGuestAgreeAfterAScold) {
    Net_setup setup;
    setup.seed = GetParam();
    setup.link.latency_ms = 100;
    setup.link.loss = 0.1;
    setup.link.timeout_ms = 5000;
    Yard_net net(2, setup);
    Yard_setup layout;
    layout.starts = {{700, 600}, {1300, 600}};
    layout.markers = teacher_markers();
    std::vector<Teacher*> teachers(2, nullptr);
    layout.objects = [&](Yard& built) {
        const size_t machine = &built == &net.yards[0] ? 0 : 1;
        teachers[machine] = &add_teacher(built, {1000, 950}, UP);
    };
    ASSERT_TRUE(net.start(layout));

    using E = Input_event;
    const std::vector<std::tuple<int, size_t, E>> inputs = {
        {0, 0, E::key(SDLK_d)},         {20, 0, E::key(SDLK_d, false)}, {2, 1, E::key(SDLK_a)},
        {20, 1, E::key(SDLK_a, false)}, {40, 0, E::key(SDLK_SPACE)},    {42, 0, E::key(SDLK_SPACE, false)},
    };
    bool scolded_on_guest = false;
    for (int tick = 0; tick <= 200; ++tick) {
        for (const auto& [at, machine, event] : inputs)
            if (at == tick) net.press(machine, event);
        net.net.step();
        scolded_on_guest = scolded_on_guest || teachers[1]->current_state_id() == "Scold";
    }
    net.net.step(5 * App::PHYSICS_TICKS_PER_SECOND);

    EXPECT_TRUE(scolded_on_guest);
    const Array host = net.net.on(0, [&] { return teachers[0]->save_snapshot(); });
    const Array guest = net.net.on(1, [&] { return teachers[1]->save_snapshot(); });
    EXPECT_TRUE(same_state(Variant(host), Variant(guest), 1e-6)) << Variant(host).to_text() << "\n"
                                                                 << Variant(guest).to_text();
    const std::vector<Array> host_pimlets = net.state(0);
    const std::vector<Array> guest_pimlets = net.state(1);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(host_pimlets[i][Pimlet::STATE], guest_pimlets[i][Pimlet::STATE]) << i;
        // The host's latest second of sight may still be on its way to the guest.
        Array host_status = host_pimlets[i][Pimlet::STATUS].as_array();
        Array guest_status = guest_pimlets[i][Pimlet::STATUS].as_array();
        const size_t watched = Pimlet_status::TIME_SPENT_CLOSE_TO_TEACHER;
        EXPECT_NEAR(host_status[watched].as_real(), guest_status[watched].as_real(), 1.0 + 1e-6) << i;
        host_status[watched] = guest_status[watched] = 0.0;
        EXPECT_EQ(host_status, guest_status) << i;
    }
    EXPECT_EQ(net.yards[0][0].status->scold_received, 1);
    EXPECT_EQ(net.yards[1][0].status->scold_received, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Teacher_network_test, testing::Values(1, 2));

TEST(Teacher_sight_network_test, HostAndGuestAgreeOnTheTimeTheTeacherWatchedTheGuest) {
    Yard_net net(2, slow_lossy_link(3, 0.1));
    Yard_setup layout;
    layout.starts = {{200, 200}, {1300, 600}};
    layout.markers = teacher_markers();
    std::vector<Teacher*> teachers(2, nullptr);
    layout.objects = [&](Yard& built) {
        const size_t machine = &built == &net.yards[0] ? 0 : 1;
        // Out of everyone's sight until the watch begins.
        teachers[machine] = &add_teacher(built, {5000, 5000}, UP);
    };
    ASSERT_TRUE(net.start(layout));
    const auto watched = [&](size_t machine) {
        return net.net.on(machine, [&] { return net.yards[machine][1].status->time_spent_close_to_teacher; });
    };
    ASSERT_EQ(watched(0), 0);

    net.net.on(0, [&] { teachers[0]->position = {1300, 800}; });
    // The guest's player keeps turning, so that the host merges its inputs into the past all along.
    constexpr int WATCH_TICKS = 3 * App::PHYSICS_TICKS_PER_SECOND + 20;
    for (int tick = 0; tick < WATCH_TICKS; ++tick) {
        net.press(1, Input_event::key(tick % 4 < 2 ? SDLK_w : SDLK_s, tick % 2 == 0));
        net.net.step();
    }
    net.net.on(0, [&] { teachers[0]->start_endgame(); });
    net.net.step(3 * App::PHYSICS_TICKS_PER_SECOND);

    // The turning sight loses the pimlet now and then, but not for most of the 3.3 s; the merges
    // into the past keep every second of it.
    EXPECT_GT(watched(0), 2.5);
    EXPECT_LE(watched(0), (WATCH_TICKS + 5.0) / App::PHYSICS_TICKS_PER_SECOND);
    EXPECT_EQ(watched(1), watched(0));
}

}  // namespace
