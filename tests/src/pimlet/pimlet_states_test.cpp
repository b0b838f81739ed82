/*
 * Drives the states of a pimlet in a small yard and checks the speed, timers, animation and flags
 * they leave behind. Inputs go in through apply() and play out over step(), one physics tick at a
 * time, while change_state() enters a state directly, with the same kind of argument a restore
 * passes. gtest builds a new fixture for each test, so no state carries over between them.
 * Durations are counted in ticks, 60 to the second: 90 steps are 1.5 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/rewindable_timer.h"
#include "pimlet/body_effects.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_animations.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/state/pimlet_state.h"
#include "utils/state_machine.h"
#include "yard/yard_fixture.h"

namespace {

constexpr double TICK = 1.0 / App::PHYSICS_TICKS_PER_SECOND;
const Vector2 RIGHT{1, 0};

class Pimlet_states_test : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        // The two stand 1200 px apart, so a slap by the first one hits nobody.
        setup.starts = {{400, 600}, {1600, 600}};
        start(setup);
    }
    Yard_pimlet& pimlet() { return yard[0]; }
    template <class T>
    T& state(const char* name) {
        // T must be the class of the state registered under this name: the cast result is
        // dereferenced without a check.
        return *dynamic_cast<T*>(pimlet().states().get_state(name));
    }
    // A zero direction stops the walk but leaves the action direction as it was, so a standing
    // pimlet keeps facing the way it last went.
    void walk(Vector2 direction) {
        apply(0, "set_walking_direction", direction);
        if (direction != Vector2{}) apply(0, "set_action_direction", direction);
    }
    // The release matters: an action that is still held does not trigger again on the next press.
    void slap_the_air() {
        apply(0, "start_action1");
        apply(0, "stop_action1");
    }
};

TEST_F(Pimlet_states_test, WalkRunAndSprintSpeeds) {
    struct Case {
        Vector2 direction;
        Pimlet_status::Speed speed;
        bool sprint;
        Vector2 velocity;
        const char* animation;
    };
    const Vector2 up_right = Vector2{1, -1}.normalized();
    // Vertical speed shrinks by |y| / 2.5. Straight up that leaves (2.5 - 1) / 2.5 = 0.6, hence
    // 480 of 800 px/s; on the diagonal |y| is 0.707 and about 0.717 is left, giving roughly (566,
    // -406).
    const double slow = (2.5 - std::sqrt(0.5)) / 2.5;
    const std::vector<Case> cases = {
        {RIGHT, Pimlet_status::Speed::RUNNING, false, {800, 0}, "Run"},
        {RIGHT, Pimlet_status::Speed::RUNNING, true, {1230, 0}, "Sprint"},
        {RIGHT, Pimlet_status::Speed::WALKING, true, {530, 0}, "Walk"},     // exhausted: sprint does nothing
        {{0, -1}, Pimlet_status::Speed::RUNNING, false, {0, -480}, "Run"},  // 60 % straight up
        {up_right, Pimlet_status::Speed::RUNNING, false, up_right * 800 * Vector2{1, slow}, "Run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        // One tick without a direction returns it to Idle, so each case starts its walk anew
        // instead of inheriting the last one's.
        walk({});
        step();
        pimlet().status->speed = c.speed;
        // With no stamina left the sprint request below is refused, and the case must stay at
        // walking speed.
        if (c.speed == Pimlet_status::Speed::WALKING) pimlet().status->stamina = 0;
        apply(0, c.sprint ? "start_sprint" : "stop_sprint");
        walk(c.direction);
        // Taken after the inputs and just before the step, so the difference is one tick's
        // movement: 800 px/s gives about 13.3 px.
        const Vector2 from = pimlet().position;
        step();
        EXPECT_EQ(pimlet().current_state_id(), "Walk");
        EXPECT_NEAR((pimlet().velocity - c.velocity).length(), 0, 1e-9);
        EXPECT_NEAR((pimlet().position - from - c.velocity * TICK).length(), 0, 1e-6);
        EXPECT_EQ(pimlet().body->animations().current_animation(), c.animation);
    }
    // Stopping stands it still, and the walk's end ends the sprint.
    apply(0, "start_sprint");
    // Set by hand after the sprint input, so the SPRINTING expected below has to come from walking
    // with sprint still held.
    pimlet().status->speed = Pimlet_status::Speed::RUNNING;
    walk(RIGHT);
    step();
    EXPECT_EQ(pimlet().status->speed, Pimlet_status::Speed::SPRINTING);
    walk({});
    step();
    EXPECT_EQ(pimlet().current_state_id(), "Idle");
    EXPECT_EQ(pimlet().velocity, Vector2{});
    EXPECT_EQ(pimlet().status->speed, Pimlet_status::Speed::RUNNING);
}

// A puppet has the state, and the animation, of a walker, but its position must stay exactly
// equal, not just near.
TEST_F(Pimlet_states_test, APuppetWalksOnTheSpot) {
    pimlet().set_control(make_control(Control_kind::PUPPET));
    const Vector2 from = pimlet().position;
    pimlet().control().set_directions(RIGHT);
    step(10);
    EXPECT_EQ(pimlet().current_state_id(), "Walk");
    EXPECT_EQ(pimlet().position, from);
    EXPECT_EQ(pimlet().body->animations().current_animation(), "Run");
}

// The argument is either nothing (taken as SLAPPED), a bare reason, or an array of reason and
// seconds already elapsed, the form a restore uses. Durations sit 8 ms under the round figure so
// that the timer runs out within the intended tick: 89 ticks are 1483 ms and 90 are 1500, so 1492
// ends on the 90th.
TEST_F(Pimlet_states_test, CriesLastByTheirReason) {
    struct Case {
        Variant argument;
        Pimlet_state_cry::Reason reason;
        int64_t duration_ms;
    };
    const std::vector<Case> cases = {
        {Variant(), Pimlet_state_cry::SLAPPED, 1492},
        {Pimlet_state_cry::SLAPPED, Pimlet_state_cry::SLAPPED, 1492},
        {Pimlet_state_cry::SCOLDED, Pimlet_state_cry::SCOLDED, 2992},
        {Pimlet_state_cry::LATE, Pimlet_state_cry::LATE, 99992},
        {Array{Pimlet_state_cry::SCOLDED, 0.0}, Pimlet_state_cry::SCOLDED, 2992},
    };
    auto& cry = state<Pimlet_state_cry>("Cry");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.to_text());
        // Passing through Idle makes every cry a fresh entry, with its reason and timer set again.
        pimlet().change_state("Idle");
        pimlet().change_state("Cry", c.argument);
        EXPECT_EQ(cry.reason, c.reason);
        EXPECT_EQ(cry.timer->duration, c.duration_ms);
        EXPECT_FALSE(pimlet().status->slappable);
    }
    // A slapped pimlet cries its 1.5 s, to the tick, then stands up.
    pimlet().change_state("Idle");
    pimlet().change_state("Cry");
    int ticks = 0;
    // The bound of 200 turns a cry that never ends into a failed count instead of a hang.
    while (pimlet().current_state_id() == "Cry" && ticks < 200) {
        step();
        ++ticks;
    }
    EXPECT_EQ(ticks, 90);
    EXPECT_EQ(pimlet().current_state_id(), "Idle");
}

// Invulnerability is granted when the cry runs its full 90 ticks. Leaving after 45 must not even
// start the timer.
TEST_F(Pimlet_states_test, AFullCryProtectsAndOneCutShortDoesNot) {
    pimlet().change_state("Cry");
    step(45);
    pimlet().change_state("Idle");
    EXPECT_TRUE(pimlet().invulnerability_timer->is_stopped());
    EXPECT_FALSE(pimlet().is_invulnerable());

    pimlet().change_state("Cry");
    step(90);
    EXPECT_EQ(pimlet().current_state_id(), "Idle");
    EXPECT_TRUE(pimlet().is_invulnerable());
    // The body blinks while it lasts: shown and hidden in turns of about 12 ticks.
    int switches = 0;
    bool shown = pimlet().body->visible;
    // At about 12 ticks a turn, 110 ticks hold 110 / 12, or about 9 switches; the bounds allow one
    // either way.
    for (int i = 0; i < 110; ++i) {
        step();
        if (pimlet().body->visible != shown) ++switches;
        shown = pimlet().body->visible;
    }
    EXPECT_GE(switches, 8);
    EXPECT_LE(switches, 10);
    // Brings the count to 130 ticks, about 2.2 s, by which time the protection has to be over and
    // the body left showing.
    step(20);
    EXPECT_FALSE(pimlet().is_invulnerable());
    EXPECT_TRUE(pimlet().body->visible);
}

// The second sob starts between tick 80 (1.33 s) and tick 90 (1.5 s), halfway through a 3 s cry.
TEST_F(Pimlet_states_test, AScoldedPimletSobsTwice) {
    auto& cry = state<Pimlet_state_cry>("Cry");
    pimlet().change_state("Cry", Pimlet_state_cry::SCOLDED);
    step(80);
    EXPECT_FALSE(cry.second_cry);
    step(10);
    EXPECT_TRUE(cry.second_cry);
    // Entered from a restore with 2 s gone: the first step marks the second sob as done.
    pimlet().change_state("Idle");
    pimlet().change_state("Cry", Array{Pimlet_state_cry::SCOLDED, 2.0});
    EXPECT_NEAR(cry.timer->get_elapsed_time(), 2.0, 1e-9);
    step();
    EXPECT_TRUE(cry.second_cry);
    // Starts at 1 because the step above already counts. Of 2992 ms, 2000 are gone, and the 992
    // left take 60 ticks.
    int ticks = 1;
    while (pimlet().current_state_id() == "Cry" && ticks < 200) {
        step();
        ++ticks;
    }
    EXPECT_NEAR(ticks, 60, 1);
}

TEST_F(Pimlet_states_test, ASlapInTheAirGlidesToAStop) {
    walk(RIGHT);
    step(5);
    // An assertion, since the glide figures below only hold if the slap begins at full running
    // speed.
    ASSERT_NEAR(pimlet().velocity.x, 800, 1e-9);
    slap_the_air();
    auto& slap = state<Pimlet_state_slap>("Slap");
    ASSERT_EQ(pimlet().current_state_id(), "Slap");
    EXPECT_FALSE(slap.slap_success);
    EXPECT_EQ(slap.init_velocity, (Vector2{800, 0}));
    EXPECT_FALSE(pimlet().status->slappable);
    const double from = pimlet().position.x;
    double last_speed = 800;
    int ticks = 0;
    while (pimlet().current_state_id() == "Slap" && ticks < 100) {
        step();
        ++ticks;
        // The tick that ends the slap already walks at full speed again, which would break the
        // check that the speed keeps falling.
        if (pimlet().current_state_id() != "Slap") break;
        EXPECT_LT(pimlet().velocity.x, last_speed);
        last_speed = pimlet().velocity.x;
    }
    EXPECT_EQ(ticks, 30);  // 0.5 s after a miss
    // About the area under a line falling from 800 px/s to 0 over 0.5 s, the last partial tick left out.
    EXPECT_NEAR(pimlet().position.x - from, 200, 20);
    EXPECT_EQ(pimlet().current_state_id(), "Walk");  // the direction is still held
}

// The argument holds whether it hit, the seconds elapsed and the entry velocity. The speed is the
// entry velocity times the share of time left, so a restore needs the original 800, not the speed
// at the moment of the snapshot.
TEST_F(Pimlet_states_test, ARestoredSlapGlidesOnFromItsEntrySpeed) {
    pimlet().change_state("Slap", Array{false, 0.25, Vector2{800, 0}});
    auto& slap = state<Pimlet_state_slap>("Slap");
    EXPECT_EQ(slap.init_velocity, (Vector2{800, 0}));
    step();
    EXPECT_NEAR(pimlet().velocity.x, 800 * slap.timer->ratio(), 1e-9);
    // 0.25 s into about 0.5 s leaves half, and the one step takes roughly 0.03 more.
    EXPECT_NEAR(slap.timer->ratio(), 0.5, 0.05);
    // The argument carries all three, and a hit lasts half as long.
    const Array argument = pimlet().states().argument().as_array();
    ASSERT_EQ(argument.size(), 3u);
    EXPECT_EQ(argument[2], Variant(Vector2{800, 0}));
    const Vector2 gliding = pimlet().velocity;
    // A bare bool carries no entry velocity, so the current one is taken. The 242 ms are 0.25 s
    // less the usual 8 ms.
    pimlet().change_state("Slap", true);
    EXPECT_EQ(slap.timer->duration, 242);
    EXPECT_EQ(slap.init_velocity, gliding);  // a fresh slap starts from the speed it has
}

// Sleeping disables the ground shape and leaving the state enables it again; a held walking
// direction does not wake the pimlet.
TEST_F(Pimlet_states_test, SleepLeavesTheGroundUntilWoken) {
    const size_t shape = static_cast<size_t>(pimlet().ground_collision_shape());
    timeline().begin_rewind();
    pimlet().change_state("Sleep");
    timeline().end_rewind();
    EXPECT_TRUE(pimlet().is_shape_disabled(shape));
    EXPECT_TRUE(pimlet().body->pose("Sleep").visible);  // shown even when entered in a rewind
    EXPECT_FALSE(pimlet().status->slappable);
    walk(RIGHT);
    step(30);
    EXPECT_EQ(pimlet().current_state_id(), "Sleep");
    pimlet().change_state("Idle");
    EXPECT_FALSE(pimlet().is_shape_disabled(shape));
}

// Stamina is each machine's own and not rewound: re-simulated steps leave it alone.
TEST_F(Pimlet_states_test, StaminaIsNotSteppedAgainInRewinds) {
    Pimlet_status& status = *pimlet().status;
    apply(0, "start_sprint");
    walk(RIGHT);
    step(10);
    ASSERT_EQ(status.speed, Pimlet_status::Speed::SPRINTING);
    const double stamina = status.stamina;
    const double sprinted = status.time_spent_sprinting;
    // The pimlet really is stepped through these 500 ms, so the sprinting time grows by nearly 0.5
    // s while the stamina stays bit for bit the same.
    timeline().begin_rewind();
    timeline().rewind_for(500);
    timeline().end_rewind();
    EXPECT_EQ(status.stamina, stamina);
    EXPECT_GT(status.time_spent_sprinting, sprinted + 0.4);
}

}  // namespace
