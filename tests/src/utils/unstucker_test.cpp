#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collision_object2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "network/network.h"
#include "network/rewindable_timer.h"
#include "network/synced_object.h"
#include "network/timeline.h"
#include "network/timeline_object.h"
#include "test_app.h"
#include "utils/unstucker.h"

namespace {

// A body that moves through the timeline and then asks its unstucker where to go, in ticks and in
// re-simulation steps alike.
class Steered_body : public Character_body2d, public Synced_object, public Timeline_object {
  public:
    explicit Steered_body(std::string name) : Character_body2d(std::move(name)) {
        unstucker = &emplace_child<Unstucker>();
    }
    std::string full_id() const override { return "Steered_body[" + std::to_string(id) + "]"; }
    void rewind_process(double) override { tick(); }

    Vector2 tick() {
        if (!steer_first) timeline().move_and_slide(*this);
        steered.push_back(unstucker->fix_direction(wanted));
        if (steer_first) timeline().move_and_slide(*this);
        return steered.back();
    }

    Unstucker* unstucker;
    Vector2 wanted{1, 0};
    bool steer_first = false;  // steers from the slide of the step before
    std::vector<Vector2> steered;
};

const Vector2 AHEAD{1, 0};
const Vector2 TURNED{0, 1};  // a quarter turn clockwise on screen

class Unstucker_test : public testing::Test {
  protected:
    void SetUp() override {
        test_app.start();
        network().init_dummy_server();
        network().init_objects();
        world = &test_app.app().tree().root().emplace_child<Physics_world>();
        world->auto_step = false;
        Static_body2d& wall = world->emplace_child<Static_body2d>("Wall");
        wall.position = {100, 0};
        wall.add_shape(Shape2d::rectangle({20, 400}));
        body = &world->emplace_child<Steered_body>("Body");
        body->add_shape(Shape2d::circle(10));
        network().register_object(*body);
        body->unstucker->init(*body, 4);
        at(1000);
    }
    void at(int64_t time) { timeline().set_current_time(time); }
    // Pressed against the wall, pushing into it.
    void against_the_wall() {
        body->position = {100 - 10 - 10 - 0.08, 0};
        body->velocity = {600, 0};
    }
    void in_the_open() {
        body->position = {0, 0};
        body->velocity = {600, 0};
    }
    Unstucker& unstucker() { return *body->unstucker; }
    void stop() {
        body->velocity = {};
        body->tick();
    }
    void move_freely() {
        in_the_open();
        body->tick();
    }

    Test_app test_app;
    Physics_world* world = nullptr;
    Steered_body* body = nullptr;
};

TEST_F(Unstucker_test, TheFourthStuckCallStartsADetour) {
    against_the_wall();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(body->tick(), AHEAD) << i;
        EXPECT_EQ(unstucker().stuck_frame_count(), i);
    }
    EXPECT_EQ(body->tick(), TURNED);
    EXPECT_TRUE(unstucker().is_detouring());
    EXPECT_EQ(unstucker().timer()->start_time, 1000);

    // The detour turns every direction for its 0.75 s, whatever the motion.
    body->velocity = {};
    for (int64_t t : {1000, 1200, 1741}) {
        at(t);
        EXPECT_EQ(unstucker().fix_direction({0, -2}), (Vector2{2, 0})) << t;
    }
    // Over: a character still stuck starts the next detour at once.
    at(1742);
    EXPECT_FALSE(unstucker().is_detouring());
    body->velocity = {600, 0};
    EXPECT_EQ(body->tick(), TURNED);
    EXPECT_EQ(unstucker().timer()->start_time, 1742);
}

TEST_F(Unstucker_test, StoppingOrMovingFreelyResetsTheCount) {
    struct Row {
        const char* what;
        std::function<void()> between;
    };
    const std::vector<Row> rows = {
        {"stopped in front of the wall", [this] { stop(); }},
        {"moved freely", [this] { move_freely(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        body->unstucker->init(*body, 4);
        against_the_wall();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(body->tick(), AHEAD);
        row.between();
        EXPECT_EQ(unstucker().stuck_frame_count(), 0);
        against_the_wall();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(body->tick(), AHEAD);
        EXPECT_FALSE(unstucker().is_detouring());
    }
}

TEST_F(Unstucker_test, ACharacterThatStopsAtAWallNeverDetours) {
    against_the_wall();
    body->velocity = {};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(body->tick(), AHEAD);
    EXPECT_EQ(unstucker().stuck_frame_count(), 0);
}

TEST_F(Unstucker_test, TheSnapshotCarriesADetourAcrossARestore) {
    against_the_wall();
    for (int i = 0; i < 4; ++i)
        body->tick();
    at(1300);
    const Array snapshot = unstucker().save_snapshot();
    EXPECT_EQ(snapshot, (Array{4, 1000, 1.0}));

    Unstucker& other = body->emplace_child<Unstucker>("Other");
    other.init(*body, 4);
    EXPECT_EQ(other.save_snapshot()[0], Variant(0));
    EXPECT_FALSE(other.is_detouring()) << "a fresh unstucker is not detouring at any time";
    other.restore_snapshot(snapshot);
    EXPECT_EQ(other.save_snapshot(), snapshot);
    EXPECT_TRUE(other.is_detouring());
    body->velocity = {};
    EXPECT_EQ(other.fix_direction(AHEAD), TURNED);
    at(1742);
    EXPECT_EQ(other.fix_direction(AHEAD), AHEAD);

    // Taken before the detour, the snapshot puts it back out of one.
    other.restore_snapshot({2, Unstucker::NEVER_STARTED, 1.0});
    at(1300);
    EXPECT_FALSE(other.is_detouring());
    EXPECT_EQ(other.stuck_frame_count(), 2);

    for (const Array& bad :
         {Array{}, Array{1}, Array{"x", 5, 1.0}, Array{1, 2.5, 1.0}, Array{1, 2}, Array{1, 2, "x"}}) {
        other.restore_snapshot(bad);
        EXPECT_EQ(other.save_snapshot(), (Array{2, Unstucker::NEVER_STARTED, 1.0})) << Variant(bad).to_text();
    }
}

TEST_F(Unstucker_test, ARunReplayedFromASnapshotCountsAsTheFirstOne) {
    // Sliding along the wall: a fifteenth of the speed asked, stuck at a whole step, not at half a one.
    against_the_wall();
    body->velocity = {600, 40};
    body->tick();
    body->tick();
    const Array snapshot = unstucker().save_snapshot();
    const Vector2 position = body->position;
    body->steered.clear();
    body->tick();
    body->tick();
    const std::vector<Vector2> first = body->steered;
    ASSERT_EQ(first, (std::vector<Vector2>{AHEAD, TURNED}));

    // The end of a re-simulation was a half step; then the snapshot is restored and the run replayed.
    body->unstucker->init(*body, 4);
    timeline().rewind_for(timeline().rewind_delta() * 0.5);
    unstucker().restore_snapshot(snapshot);
    body->position = position;
    body->velocity = {600, 40};
    body->steered.clear();
    body->tick();
    body->tick();
    EXPECT_EQ(body->steered, first);
}

TEST_F(Unstucker_test, APartialReSimulationStepIsNotStuck) {
    const double tick = timeline().rewind_delta();
    for (bool steer_first : {false, true}) {
        SCOPED_TRACE(steer_first ? "steering before moving" : "moving before steering");
        body->steer_first = steer_first;
        body->unstucker->init(*body, 4);
        body->steered.clear();
        in_the_open();
        // Each rewind is one step of a twentieth of a tick: the body moves a twentieth of its velocity.
        for (int i = 0; i < 6; ++i) {
            timeline().rewind_for(tick * 0.05);
            body->tick();  // the ordinary tick that follows
        }
        ASSERT_EQ(body->steered.size(), 12u);
        for (const Vector2& steered : body->steered)
            EXPECT_EQ(steered, AHEAD);
        EXPECT_EQ(unstucker().stuck_frame_count(), 0);
        EXPECT_FALSE(unstucker().is_detouring());

        // Against the wall, partial steps still count.
        against_the_wall();
        for (int i = 0; i < 5; ++i)
            timeline().rewind_for(tick * 0.05);
        EXPECT_EQ(body->steered.back(), TURNED);
    }
}

}  // namespace

TEST_F(Unstucker_test, AHugeRestoredCountKeepsCountingWithoutOverflow) {
    // A snapshot from elsewhere may hold any count; a stuck call on top of the largest must not wrap.
    unstucker().restore_snapshot({int64_t{1} << 40, Unstucker::NEVER_STARTED, 1.0});
    against_the_wall();
    EXPECT_EQ(body->tick(), TURNED);
    EXPECT_GE(unstucker().stuck_frame_count(), unstucker().max_stuck_frames());
}
