/*
 * Checks the stamina rules, the counters and the snapshot of a pimlet's status. The stamina tests
 * mostly skip the yard's stepping and call set_sprinting() and then physics_process() by hand, one
 * pair per tick, so that the number of ticks is exact. A full tank lasts 90 sprinting ticks;
 * emptying it forces walking until it is full again. Stamina stays out of rewinds and snapshots,
 * while the time spent sprinting and the counters take part in them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app.h"
#include "pimlet/pimlet_status.h"
#include "yard/yard_fixture.h"

namespace {

constexpr double TICK = 1.0 / App::PHYSICS_TICKS_PER_SECOND;
using Speed = Pimlet_status::Speed;

class Status_test : public Yard_fixture {
  protected:
    void SetUp() override { start(); }
    Pimlet_status& status() { return (*yard[0].status); }
};

// The maximum is 66.5 * (1 + 2 * attribute / 1000): 250 gives 66.5 * 1.5 = 99.75 and 1000 gives
// 66.5 * 3 = 199.5. The attribute is read on each call, so changing the skin shows at once.
TEST_F(Status_test, TheMaximumStaminaFollowsTheAttribute) {
    const std::vector<std::pair<int, double>> cases = {{0, 66.5}, {250, 99.75}, {1000, 199.5}};
    for (const auto& [attribute, maximum] : cases) {
        yard[0].skin->attributes[Pimlet_skin::STAMINA] = attribute;
        EXPECT_DOUBLE_EQ(status().max_stamina(), maximum) << attribute;
    }
    yard[0].skin->attributes[Pimlet_skin::PRECISION] = 500;
    EXPECT_DOUBLE_EQ(status().precision(), 0.75);
    // Precision fits 1 - attribute / 2000, which is 0.75 at 500. At 3000 that would be -0.5, and
    // the result is held at 0.
    yard[0].skin->attributes[Pimlet_skin::PRECISION] = 3000;
    EXPECT_DOUBLE_EQ(status().precision(), 0);
}

TEST_F(Status_test, NinetySprintTicksExhaustAFullDefaultStamina) {
    ASSERT_DOUBLE_EQ(status().stamina, 99.75);
    // Sprinting must still be granted on the 90th tick and the stamina be gone after it, so a tick
    // costs at least 99.75 / 90, about 1.108, and less than 99.75 / 89, about 1.121.
    for (int tick = 1; tick <= 90; ++tick) {
        ASSERT_EQ(status().set_sprinting(true), Speed::SPRINTING) << tick;
        status().physics_process(TICK);
    }
    EXPECT_EQ(status().stamina, 0);
    EXPECT_EQ(status().speed, Speed::WALKING);
    EXPECT_NEAR(status().time_spent_sprinting, 1.5, 1e-9);
    // Exhausted: sprint does nothing but still breaks the objective.
    const int failures = yard[0].no_sprint_failures;
    EXPECT_EQ(status().set_sprinting(true), Speed::WALKING);
    EXPECT_FALSE(status().can_sprint());
    EXPECT_EQ(yard[0].no_sprint_failures, failures + 1);
    EXPECT_EQ(status().set_sprinting(false), Speed::WALKING);
    EXPECT_EQ(yard[0].no_sprint_failures, failures + 1);
}

// Recovery is all or nothing: one tick short of the maximum the pimlet still walks, even with
// sprint held throughout.
TEST_F(Status_test, AnExhaustedPimletRunsAgainOnceFull) {
    status().stamina = 0;
    status().speed = Speed::WALKING;
    const double gain = Pimlet_status::STAMINA_GAIN_PER_SECOND * TICK;
    // Rounded up, since a last partial gain still takes a whole tick. The loop runs one tick
    // fewer, and the final one is done on its own below.
    const int ticks = static_cast<int>(std::ceil(status().max_stamina() / gain));
    for (int tick = 1; tick < ticks; ++tick) {
        status().set_sprinting(true);
        status().physics_process(TICK);
        ASSERT_EQ(status().speed, Speed::WALKING) << tick;
    }
    status().set_sprinting(true);
    status().physics_process(TICK);
    EXPECT_EQ(status().speed, Speed::RUNNING);
    EXPECT_EQ(status().stamina, status().max_stamina());
    EXPECT_EQ(status().set_sprinting(true), Speed::SPRINTING);
    // Running tops it up, never past the maximum.
    status().set_sprinting(false);
    // One tick has to cover the missing 0.1 and then stop at exactly the maximum.
    status().stamina = status().max_stamina() - 0.1;
    status().physics_process(TICK);
    EXPECT_EQ(status().stamina, status().max_stamina());
}

// Stamina is not rewound, so a re-simulation must not spend it again.
TEST_F(Status_test, ReSimulatedStepsLeaveTheStaminaAlone) {
    yard[0].control().start_sprint();
    yard[0].control().set_walking_direction({1, 0});
    step_to_active_frame();
    step(10);
    const double stamina = status().stamina;
    const Vector2 position = yard[0].position;
    const double sprinted = status().time_spent_sprinting;
    // With a full tank the equality below would hold whether or not the rewind touched the
    // stamina, so some must have been spent first.
    ASSERT_LT(stamina, status().max_stamina());
    timeline().begin_rewind();
    // The argument is in milliseconds: 20 steps of rewind_delta(), divided by 1000 below to
    // compare with seconds.
    timeline().rewind_for(20 * timeline().rewind_delta());
    timeline().end_rewind();
    EXPECT_GT(yard[0].position.x, position.x);  // the body did move again
    EXPECT_EQ(status().stamina, stamina);
    EXPECT_EQ(status().speed, Speed::SPRINTING);
    // Unlike stamina, the time spent sprinting is rewound: the re-simulation counts it again.
    EXPECT_NEAR(status().time_spent_sprinting - sprinted, 20 * timeline().rewind_delta() / 1000, 1e-9);
}

// The counters count each slap, the sets hold each id once: two slaps to pimlet 2 give a count of
// 2 and one entry. A slap from -1 is counted but leaves no id behind.
TEST_F(Status_test, CountersAndSetsFollowSlaps) {
    status().add_slap_given(2);
    status().add_slap_given(2);
    status().add_slap_received(3);
    status().add_slap_received(-1);  // not from a pimlet
    status().add_scold_received();
    EXPECT_EQ(status().slaps_given, 2);
    EXPECT_EQ(status().pimlets_slapped.to_array(), (Array{2}));
    EXPECT_EQ(status().slaps_received, 2);
    EXPECT_EQ(status().pimlets_who_slapped.to_array(), (Array{3}));
    EXPECT_EQ(status().scold_received, 1);
}

TEST_F(Status_test, TheSnapshotHoldsTheTwelveRewoundValues) {
    Pimlet_status& s = status();
    // Any pimlet will do as the object here, because the snapshot stores just its id.
    s.object = &yard[1];
    s.time_spent_sprinting = 1.25;
    s.add_time_spent("Swing", 500);
    s.time_spent_close_to_teacher = 3;
    s.objects_used.insert("Swing");
    s.objects_used.insert("Ball");
    s.add_slap_given(2);
    s.add_slap_received(3);
    s.add_scold_received();
    s.cards_picked = 4;
    s.fun = 42.5;
    const Array snapshot = s.save_snapshot();
    // The order is part of the format: object id, fun, three times in a row, three sets as arrays,
    // then slaps given, slaps received, scolds and cards. The 500 is the total time on objects;
    // the split by object has no slot.
    EXPECT_EQ(snapshot, (Array{yard[1].id, 42.5, 1.25, 500.0, 3.0, Array{"Swing", "Ball"}, Array{2}, Array{3},
                               1, 1, 1, 4}));

    Pimlet_status& other = (*yard[1].status);
    other.pimlets_slapped.insert(9);  // replaced, not added to
    other.restore_snapshot(snapshot);
    EXPECT_EQ(other.save_snapshot(), snapshot);
    // The id is turned back into a pointer to the object in the yard, and -1 below stands for
    // holding nothing.
    EXPECT_EQ(other.object, &yard[1]);
    other.restore_snapshot({-1, 0, 0, 0, 0, Array{}, Array{}, Array{}, 0, 0, 0, 0});
    EXPECT_EQ(other.object, nullptr);
    EXPECT_TRUE(other.pimlets_slapped.is_empty());
}

// Numbers add up and sets merge. Fun is 10 + 20, object time 100 + 50 + 30 = 180, slaps 1 + 2 = 3,
// and pimlet 5, slapped by both, appears once.
TEST_F(Status_test, AnotherStatusAddsIn) {
    Pimlet_status& a = status();
    Pimlet_status& b = (*yard[1].status);
    a.add_time_spent("Swing", 100);
    a.add_slap_given(5);
    b.add_time_spent("Swing", 50);
    b.add_time_spent("Yoyo", 30);
    b.add_slap_given(5);
    b.add_slap_given(6);
    b.cards_picked = 2;
    a.fun = 10;
    b.fun = 20;
    a.add_other_status(b);
    EXPECT_EQ(a.fun, 30);
    EXPECT_EQ(a.time_spent_using_object, 180);
    EXPECT_EQ(a.time_spent_using, (Dictionary{{"Swing", 150.0}, {"Yoyo", 30.0}}));
    EXPECT_EQ(a.slaps_given, 3);
    EXPECT_EQ(a.pimlets_slapped.to_array(), (Array{5, 6}));
    EXPECT_EQ(a.cards_picked, 2);
    // After the sum a has 30 and b still 20, so the comparison puts the lower fun first.
    EXPECT_TRUE(Pimlet_status::compare_fun(b, a));
}

}  // namespace
