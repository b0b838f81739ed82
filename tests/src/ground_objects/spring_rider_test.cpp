/*
 * Steps a simulated yard tick by tick to check how a spring rider is mounted, rocked, left,
 * restored and answered by a bot. The fixture builds the yard, adds one unmirrored spring rider
 * and runs a tick. Most tests then seat a pimlet with press_action1 and feed it directions through
 * pump, which asks should_go_right each tick. The outcome is read from the rider's amplitude and
 * seat, the pimlets' states, and the pending events and failures. Snapshots taken midway let the
 * later tests go back and compare.
 */
#include "ground_objects/spring_rider/spring_rider.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/scene/animation_player.h"
#include "ground_objects/spring_rider/spring_rider_state.h"
#include "pimlet/pimlet_status.h"
#include "utils/state_machine.h"
#include "yard/yard_equipment.h"

namespace {

const Vector2 LEFT{-1, 0};
const Vector2 RIGHT{1, 0};

// A spring rider in the middle of the yard, a pimlet on each side of it, a third one out of reach.
class Spring_rider_test : public Yard_equipment_fixture {
  protected:
    static constexpr Vector2 AT{1000, 600};

    void SetUp() override {
        Yard_setup setup;
        // Pimlets 0 and 1 stand 200 to either side of AT, near enough that press_action1 mounts
        // them without any walking.
        setup.starts = {{800, 600}, {1200, 600}, {1600, 1000}};
        start(setup);
        rider = &add_equipment<Spring_rider>("ground_objects/spring_rider/spring_rider", AT);
        // Whatever the draw, the tests below start unmirrored unless they mirror it.
        if (rider->mirror) {
            // The flag and the scale change together, since directions follow the one and
            // positions the other.
            rider->mirror = false;
            rider->scale.x = 1;
        }
        step();
    }
    Spring_rider_state& state(size_t i) {
        return *dynamic_cast<Spring_rider_state*>(yard[i].states().get_state("Spring_rider"));
    }
    double seconds(int ticks) const { return ticks * timeline().rewind_delta() / 1000; }
    // Rounds down to whole ticks: at 20 ms a tick, 0.41 s gives 20.
    int ticks(double s) const { return static_cast<int>(s / seconds(1)); }
    // The rider presses as the rocking asks, `late` ticks after it asks.
    void pump(size_t i, int count, int late = 0) {
        std::deque<bool> asked;
        for (int t = 0; t < count; ++t) {
            asked.push_back(rider->should_go_right(yard[i]));
            // The queue delays each answer: with late = 2, ticks 0 and 1 only store theirs and
            // tick 2 presses what was asked at tick 0. It is local, so each call starts its delay
            // afresh and gives no new direction during its first `late` ticks.
            if (static_cast<int>(asked.size()) > late) {
                walk(i, asked.front() ? RIGHT : LEFT);
                asked.pop_front();
            }
            step();
        }
    }

    Spring_rider* rider = nullptr;
};

TEST_F(Spring_rider_test, TheSceneHoldsWhatTheSpringRiderAddresses) {
    for (const char* path :
         {"Support/Spring1/Spring2/Spring3/Spring4/Spring5/Seat/Back",
          "Support/Spring1/Spring2/Spring3/Spring4/Spring5/Seat/Skin/Hip/Torso",
          "Support/Spring1/Spring2/Spring3/Spring4/Spring5/Seat/Front/Handle_L/Arm_L", "Success_bar",
          "Arrow_L", "Arrow_R", "Danger_zone", "Slap_zone", "Reachable_ground_object"})
        EXPECT_NE(rider->get_node(path), nullptr) << path;
    EXPECT_EQ(rider->tracks.size(), 7u);
    for (const auto& [path, track] : rider->tracks)
        EXPECT_TRUE(track.valid()) << path;
    EXPECT_TRUE(rider->player->is_playing());
    EXPECT_EQ(rider->full_id(), "Spring_rider[" + std::to_string(rider->id) + "]");
}

TEST_F(Spring_rider_test, ItIsMountedFromEitherSideAndLeftBesideIt) {
    const Node2D& seat = *rider->get_node_as<Node2D>("Support/Spring1/Spring2/Spring3/Spring4/Spring5/Seat");
    for (size_t i : {0u, 1u}) {
        press_action1(i);
        ASSERT_EQ(rider->pimlet, &yard[i]) << i;
        EXPECT_EQ(yard[i].states().argument(), Variant(rider->id));
        EXPECT_EQ(yard[i].global_position(), seat.global_position() + Spring_rider::SEAT_OFFSET);
        // Seated, the pimlet is no longer slappable itself; the spring rider names it through
        // slapped_pimlet instead.
        EXPECT_FALSE(yard[i].status->slappable);
        EXPECT_EQ(rider->slapped_pimlet(7), (std::vector<Pimlet*>{&yard[i]}));
        press_action1(i);
        EXPECT_EQ(yard[i].current_state_id(), "Idle");
        EXPECT_EQ(rider->pimlet, nullptr);
        EXPECT_EQ(yard[i].global_position(), seat.global_position() + Spring_rider::LEAVE_OFFSET);
        // Pimlet 0 is moved far off so that it is out of the way when pimlet 1 mounts; pimlet 1
        // just returns to its starting place.
        yard[i].set_global_position(i == 0 ? Vector2{300, 300} : Vector2{1200, 600});
    }
    EXPECT_TRUE(rider->slapped_pimlet(0).empty());
    EXPECT_TRUE(failures().empty());
}

TEST_F(Spring_rider_test, ASecondPimletIsRefusedWhileItIsRidden) {
    press_action1(0);
    yard[1].get_collisions();
    EXPECT_EQ(yard[1].reachable_ground_object_equipment(), nullptr);
    // Entering the state directly skips the reach check above, so the refusal has to come from the
    // occupied seat. It costs one recorded failure and sends the pimlet back to Idle.
    yard[1].change_state("Spring_rider", rider->id);
    step();
    EXPECT_EQ(rider->pimlet, &yard[0]);
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_NE(failures()[0].find(rider->full_id() + " is occupied by " + yard[0].full_id()),
              std::string::npos);
}

TEST_F(Spring_rider_test, PerfectLateAndMissedPressesRockItLess) {
    press_action1(0);
    // One full rocking takes 1.6 s, which is why 0.4 s and 0.8 s below are a quarter and a half of
    // it.
    pump(0, 300);
    EXPECT_NEAR(rider->amplitude, 1, 0.02);
    // A quarter of the rocking late, half the entries miss.
    pump(0, 600, ticks(0.4));
    EXPECT_GT(rider->amplitude, 0.6);
    EXPECT_LT(rider->amplitude, 0.95);
    // Half a rocking late, every entry misses.
    pump(0, 400, ticks(0.8));
    EXPECT_LT(rider->amplitude, 0.05);
    // Empty, it comes to rest four times slower than it grows.
    pump(0, 300);
    press_action1(0);
    // Read once the seat is empty, so only the decay is measured. Half a second leaves exp(-0.5),
    // about 0.61 of it: 0.98 falls to about 0.59.
    const double ridden = rider->amplitude;
    step(ticks(0.5));
    EXPECT_NEAR(rider->amplitude, ridden * std::exp(-0.5), 0.05);
}

TEST_F(Spring_rider_test, AMirroredSpringRiderIsPumpedLeftDuringTheAscent) {
    rider->set_mirrored();
    press_action1(0);
    // Forces a known phase; otherwise the answer would depend on where the rocking happened to be.
    rider->start_ascent();
    EXPECT_FALSE(rider->should_go_right(yard[0]));
    pump(0, 300);
    EXPECT_NEAR(rider->amplitude, 1, 0.02);
    press_action1(0);
    // Mirroring flips the side of leaving too, so the x offset is subtracted.
    EXPECT_EQ(yard[0].global_position().x,
              rider->get_node_as<Node2D>("Support/Spring1/Spring2/Spring3/Spring4/Spring5/Seat")
                      ->global_position()
                      .x -
                  Spring_rider::LEAVE_OFFSET.x);
}

TEST_F(Spring_rider_test, RockingWideItKnocksOverAStanderAsAHostEventOnly) {
    press_action1(0);
    pump(0, 200);
    ASSERT_GT(rider->amplitude, Spring_rider::DANGER_AMPLITUDE);
    // Someone walks into its sweep; the rider itself is never hit.
    yard[1].set_global_position(AT + Vector2{150, -20});
    // Taken after the stander is in place but before any hit, so that going back here leaves it in
    // the sweep, unhurt.
    const Timestamp before = snapshot();
    bool pushed = false;
    for (int t = 0; t < ticks(2) && yard[1].current_state_id() != "Cry"; ++t) {
        // Pumping one tick at a time keeps the amplitude up and lets the pending events be
        // searched after every tick.
        pump(0, 1);
        for (const Event& event : pending())
            pushed = pushed || (event.method == "hit_pimlet" && event.argument == Variant(yard[1].id));
    }
    EXPECT_TRUE(pushed);
    EXPECT_EQ(yard[1].current_state_id(), "Cry");
    EXPECT_EQ(yard[0].current_state_id(), "Spring_rider");
    EXPECT_TRUE(yard[1].status->fun_modifiers.count("Hit_by_object"));
    // Crying, it is not hit again.
    const size_t events = pending().size();
    pump(0, 1);
    for (size_t i = events; i < pending().size(); ++i)
        EXPECT_NE(pending()[i].method, "hit_pimlet");

    // Re-simulated from before the hit, the sweep adds no hit of its own.
    timeline().begin_rewind();
    timeline().restore_snapshot(before);
    // A second is run again with the stander still in the way; a hit made by the sweep itself
    // would show as Cry or as a pending event.
    timeline().rewind_for(ticks(1) * timeline().rewind_delta());
    timeline().end_rewind();
    EXPECT_NE(yard[1].current_state_id(), "Cry");
    for (const Event& event : pending())
        EXPECT_FALSE(event.method == "hit_pimlet" && event.argument == Variant(yard[1].id));
}

TEST_F(Spring_rider_test, AnInvulnerableStanderIsLeftStanding) {
    press_action1(0);
    pump(0, 200);
    yard[1].set_global_position(AT + Vector2{150, -20});
    yard[1].status->slappable = false;
    // -1 means nobody can be hit, although the pimlet stands where the previous test's was knocked
    // over.
    EXPECT_EQ(rider->hitable_pimlet_id(), -1);
    pump(0, ticks(2));
    EXPECT_NE(yard[1].current_state_id(), "Cry");
}

TEST_F(Spring_rider_test, TheSnapshotRoundTrips) {
    press_action1(0);
    pump(0, 100);
    const Array saved = rider->save_snapshot();
    ASSERT_EQ(saved.size(), static_cast<size_t>(Spring_rider::SIZE));
    // Moves the rocking on, so the restore has something to undo.
    pump(0, 41);
    rider->restore_snapshot(saved);
    EXPECT_EQ(rider->save_snapshot(), saved);
}

TEST_F(Spring_rider_test, ARewindAcrossAMountAndALeaveReseatsTheRiderExactly) {
    const Timestamp empty = snapshot();
    press_action1(0);
    pump(0, 60);
    const Timestamp ridden = snapshot();
    // Kept beside the timestamp, to compare the rocking itself after the restore and not just who
    // sits there.
    const Array rocking = rider->save_snapshot();
    // The first leaves and the second, restored after it, takes the seat.
    press_action1(0);
    yard[0].set_global_position({300, 300});
    press_action1(1);
    ASSERT_EQ(rider->pimlet, &yard[1]);

    // The seat changes hands here: pimlet 1 has to be out of it for pimlet 0 to be back, and no
    // lock may remain afterwards.
    restore(ridden);
    EXPECT_EQ(rider->pimlet, &yard[0]);
    EXPECT_EQ(yard[0].current_state_id(), "Spring_rider");
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
    EXPECT_EQ(yard[0].ridden_object(), rider);
    EXPECT_EQ(rider->save_snapshot(), rocking);
    EXPECT_FALSE(rider->locked);

    restore(empty);
    EXPECT_EQ(rider->pimlet, nullptr);
    EXPECT_EQ(yard[0].ridden_object(), nullptr);
    EXPECT_TRUE(failures().empty());
}

TEST_F(Spring_rider_test, ABotAnswersTheRockingAfterItsReactionTime) {
    press_action1(0);
    rider->start_ascent();
    state(0).bot_process(0);
    state(0).bot_process(0);
    // The two checks bracket the reaction time: no direction yet after 0.2 s, a right press by
    // about 0.4 s, as the ascent asks.
    step(ticks(0.2));
    step_to_active_frame();
    EXPECT_EQ(yard[0].control().walking_direction, Vector2{});
    step(ticks(0.2));
    step_to_active_frame();
    EXPECT_EQ(yard[0].control().walking_direction, RIGHT);
}

}  // namespace
