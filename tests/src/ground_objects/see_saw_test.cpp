#include "ground_objects/see_saw/see_saw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "engine/scene/animation_player.h"
#include "engine/scene/sprite2d.h"
#include "ground_objects/see_saw/see_saw_state.h"
#include "pimlet/body_effects.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_config.h"
#include "pimlet/pimlet_status.h"
#include "utils/state_machine.h"
#include "yard/yard_equipment.h"

namespace {

const Vector2 UP{0, -1};
const Vector2 DOWN{0, 1};

// A see-saw in the middle of the yard with a pimlet at each end of it and a third one behind the left.
class See_saw_test : public Yard_equipment_fixture {
  protected:
    static constexpr Vector2 AT{1000, 600};

    void SetUp() override {
        Yard_setup setup;
        setup.starts = {{700, 600}, {1300, 600}, {600, 720}};
        start(setup);
        see_saw = &add_equipment<See_saw>("ground_objects/see_saw/see_saw", AT);
        step();
    }
    See_saw_state& state(size_t i) {
        return *dynamic_cast<See_saw_state*>(yard[i].states().get_state("See_saw"));
    }
    double seconds(int ticks) const { return ticks * timeline().rewind_delta() / 1000; }
    // Pimlet i presses up or down as the bar asks, `late` ticks after it asks.
    void pump(size_t i, int ticks, int late = 0) {
        std::deque<bool> asked;
        for (int t = 0; t < ticks; ++t) {
            asked.push_back(see_saw->should_go_up(yard[i]));
            if (static_cast<int>(asked.size()) > late) {
                walk(i, asked.front() ? UP : DOWN);
                asked.pop_front();
            }
            step();
        }
    }

    See_saw* see_saw = nullptr;
};

TEST_F(See_saw_test, TheSceneHoldsWhatTheSeeSawAddresses) {
    for (const char* path :
         {"Support/Bar/Seat_L/Holder/Arm_L", "Support/Bar/Seat_R/Skin/Hip/Torso/Head", "Support/Tire_L",
          "Support/Success_bar_R", "Support/Up_arrow_L", "Support/Down_arrow_R", "Slap_zone_L", "Slap_zone_R",
          "Reachable_ground_object", "Support/Triangle_back", "Support/Triangle_front"})
        EXPECT_NE(see_saw->get_node(path), nullptr) << path;
    EXPECT_EQ(see_saw->tracks.size(), 19u);
    for (const auto& [key, track] : see_saw->tracks)
        EXPECT_TRUE(track.valid()) << key;
    EXPECT_EQ(see_saw->full_id(), "See_saw[" + std::to_string(see_saw->id) + "]");
    // Its own copy of the motion, playing: rewriting it touches no other see-saw.
    EXPECT_TRUE(see_saw->player->is_playing());
    EXPECT_NE(see_saw->player->assigned_animation(), "Swing");
}

TEST_F(See_saw_test, EachSideMountsItsNearerSeatAndLeavesBelowIt) {
    press_action1(0);
    press_action1(1);
    EXPECT_EQ(see_saw->pimlet_l, &yard[0]);
    EXPECT_EQ(see_saw->pimlet_r, &yard[1]);
    EXPECT_EQ(yard[0].states().argument(), (Variant(Array{see_saw->id, true})));
    EXPECT_EQ(yard[1].states().argument(), (Variant(Array{see_saw->id, false})));
    EXPECT_EQ(yard[0].global_position(),
              see_saw->get_node_as<Node2D>("Support/Tire_L")->global_position() + See_saw::SEAT_OFFSET);
    EXPECT_FALSE(yard[0].status->slappable);
    EXPECT_TRUE(yard[1].is_shape_disabled(static_cast<size_t>(yard[1].ground_collision_shape())));
    EXPECT_TRUE(yard[0].status->objects_used.has(Variant("See_saw")));
    EXPECT_FALSE(see_saw->available());

    press_action1(1);
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
    EXPECT_EQ(see_saw->pimlet_r, nullptr);
    EXPECT_EQ(yard[1].ridden_object(), nullptr);
    EXPECT_FALSE(yard[1].is_shape_disabled(static_cast<size_t>(yard[1].ground_collision_shape())));
    EXPECT_EQ(yard[1].global_position(), see_saw->seat_r->global_position() + See_saw::LEAVE_OFFSET);
    EXPECT_TRUE(failures().empty());
}

TEST_F(See_saw_test, AFullSeeSawIsOutOfReachAndALoneRiderLeavesTheOtherSeat) {
    press_action1(0);
    // The third one stands nearer the left seat, which is taken: it gets the right one.
    press_action1(2);
    EXPECT_EQ(see_saw->pimlet_r, &yard[2]);
    // Full, it is no longer offered to the second one, who slaps the air instead.
    yard[1].get_collisions();
    EXPECT_EQ(yard[1].reachable_ground_object_equipment(), nullptr);
    // Asked anyway, the see-saw refuses, and the pimlet does not stay on its way.
    yard[1].change_state("See_saw", see_saw->id);
    step();
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
    EXPECT_FALSE(see_saw->is_pimlet_on(yard[1]));
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_NE(failures()[0].find("No place available on " + see_saw->full_id()), std::string::npos);
}

TEST_F(See_saw_test, ARiderIsDrawnOnItsSeatsRigUntilItLeaves) {
    press_action1(1);
    const auto& skin = *see_saw->seat_r->get_node_as<CanvasItem>("Skin");
    EXPECT_TRUE(skin.visible);
    EXPECT_TRUE(see_saw->seat_r->get_node_as<CanvasItem>("Holder/Arm_L")->visible);
    EXPECT_EQ(yard[1].base_body().surrogate, see_saw->sprites_r);
    EXPECT_EQ(yard[1].base_body().surrogate_position, "S");
    EXPECT_FALSE(see_saw->seat_l->get_node_as<CanvasItem>("Skin")->visible);
    press_action1(1);
    EXPECT_FALSE(skin.visible);
    EXPECT_EQ(yard[1].base_body().surrogate, nullptr);
}

TEST_F(See_saw_test, RidersAreSlappedOnlyThroughTheirOwnSeatsZone) {
    press_action1(0);
    const auto* left_zone = see_saw->get_node_as<Area2d>("Slap_zone_L");
    const auto* right_zone = see_saw->get_node_as<Area2d>("Slap_zone_R");
    EXPECT_EQ(see_saw->area_id(*left_zone), 0);
    EXPECT_EQ(see_saw->area_id(*right_zone), -1);
    EXPECT_EQ(see_saw->slapped_pimlet(0), (std::vector<Pimlet*>{&yard[0]}));
    EXPECT_TRUE(see_saw->slapped_pimlet(1).empty());
}

TEST_F(See_saw_test, ALonePerfectRiderGetsHalfTheSwingAndTwoTheWholeOfIt) {
    press_action1(0);
    pump(0, 400);
    EXPECT_NEAR(see_saw->amplitude, 0.5, 0.02);
    press_action1(1);
    for (int t = 0; t < 400; ++t) {
        walk(0, see_saw->should_go_up(yard[0]) ? UP : DOWN);
        walk(1, see_saw->should_go_up(yard[1]) ? UP : DOWN);
        step();
    }
    EXPECT_NEAR(see_saw->amplitude, 1, 0.02);
}

TEST_F(See_saw_test, LateAndMissedPressesSwingLess) {
    press_action1(0);
    // A quarter of the motion late: half the entries miss.
    const int quarter = static_cast<int>(0.6 / seconds(1));
    pump(0, 500, quarter);
    const double late = see_saw->amplitude;
    EXPECT_GT(late, 0.2);
    EXPECT_LT(late, 0.45);
    // Standing still on the seat fails every entry: the bar comes to rest.
    walk(0, {});
    step(400);
    EXPECT_LT(see_saw->amplitude, 0.05);
    // Pressing against the bar fails every entry too.
    pump(0, 300, 2 * quarter);
    EXPECT_LT(see_saw->amplitude, 0.05);
}

TEST_F(See_saw_test, DuringTheAscentTheLeftPressesUpAndTheRightDown) {
    press_action1(0);
    press_action1(1);
    see_saw->start_ascent();
    EXPECT_TRUE(see_saw->should_go_up(yard[0]));
    EXPECT_FALSE(see_saw->should_go_up(yard[1]));
    EXPECT_EQ(See_saw::axis(UP, true), 1);
    EXPECT_EQ(See_saw::axis(DOWN, false), 1);
    see_saw->start_descent();
    EXPECT_FALSE(see_saw->should_go_up(yard[0]));
    EXPECT_FALSE(see_saw->should_go_up(yard[2]));
}

TEST_F(See_saw_test, TheBarRestsOnTheSideOfWhoeverRidesAlone) {
    EXPECT_EQ(See_saw::equilibrium_target(false, false), 0);
    EXPECT_EQ(See_saw::equilibrium_target(true, false), 0);
    EXPECT_EQ(See_saw::equilibrium_target(false, true), 1);
    EXPECT_EQ(See_saw::equilibrium_target(true, true), 0.5);
    press_action1(1);
    step(120);
    EXPECT_NEAR(see_saw->equilibrium, 1, 1e-3);
    // At rest the bar stands at the second key's pose.
    const auto& bar = see_saw->tracks.at("Bar:rotation");
    walk(1, {});
    step(240);
    EXPECT_NEAR(bar.animation->track_get_key_value(bar.index, 0).as_real(), bar.second.as_real(), 0.01);
    press_action1(0);
    step(120);
    EXPECT_NEAR(see_saw->equilibrium, 0.5, 1e-3);
}

TEST_F(See_saw_test, TheSnapshotRoundTrips) {
    press_action1(0);
    pump(0, 100);
    const Array saved = see_saw->save_snapshot();
    ASSERT_EQ(saved.size(), static_cast<size_t>(See_saw::SIZE));
    EXPECT_EQ(saved[See_saw::PIMLET_L], Variant(yard[0].id));
    EXPECT_EQ(saved[See_saw::PIMLET_R], Variant(-1));
    pump(0, 37);
    see_saw->restore_snapshot(saved);
    EXPECT_EQ(see_saw->save_snapshot(), saved);
}

TEST_F(See_saw_test, ARewindAcrossAMountAndALeaveReseatsTheRidersExactly) {
    press_action1(0);
    step(5);
    const Timestamp before = snapshot();
    press_action1(1);
    pump(0, 60);
    const Timestamp riding = snapshot();
    const Array both = see_saw->save_snapshot();
    // Both leave; the second comes back on the left seat.
    press_action1(0);
    press_action1(1);
    step(3);
    yard[0].set_global_position({300, 300});
    yard[1].set_global_position({700, 600});
    press_action1(1);
    ASSERT_EQ(see_saw->pimlet_l, &yard[1]);

    // The first one's restore reaches the left seat while the second still holds it.
    restore(riding);
    EXPECT_EQ(see_saw->pimlet_l, &yard[0]);
    EXPECT_EQ(see_saw->pimlet_r, &yard[1]);
    EXPECT_EQ(yard[0].states().argument(), (Variant(Array{see_saw->id, true})));
    EXPECT_EQ(see_saw->save_snapshot(), both);
    EXPECT_FALSE(see_saw->left_locked || see_saw->right_locked);
    EXPECT_EQ(yard[0].global_position(), riding.snapshot_of(yard[0].id)->at(Pimlet::POSITION).as_vector2());

    // Back across the mount: the second one stands again, the first rides alone.
    restore(before);
    EXPECT_EQ(see_saw->pimlet_l, &yard[0]);
    EXPECT_EQ(see_saw->pimlet_r, nullptr);
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
    EXPECT_EQ(yard[1].ridden_object(), nullptr);
    EXPECT_TRUE(failures().empty());
}

TEST_F(See_saw_test, ABotAnswersTheBarAfterItsReactionTime) {
    press_action1(0);
    see_saw->start_ascent();
    state(0).bot_process(1);
    // Its press is an event, as a player's: it takes effect on the next active frame.
    step_to_active_frame();
    EXPECT_EQ(yard[0].control().walking_direction, UP);
    see_saw->start_descent();
    state(0).bot_process(0);
    state(0).bot_process(0);  // no second press while the first waits
    step(static_cast<int>(0.2 / seconds(1)));
    step_to_active_frame();
    EXPECT_EQ(yard[0].control().walking_direction, UP);
    step(static_cast<int>(0.2 / seconds(1)));
    step_to_active_frame();
    EXPECT_EQ(yard[0].control().walking_direction, DOWN);
}

TEST_F(See_saw_test, AWideMotionCreaksAtItsTurningPointsButNotInRewinds) {
    auto& creak = *see_saw->get_node_as<Sound_player_2d>("Creak");
    step(static_cast<int>(2.5 / seconds(1)));
    EXPECT_EQ(creak.sound(), "");  // at rest it is silent
    press_action1(0);
    press_action1(1);
    for (int t = 0; t < 200; ++t) {
        walk(0, see_saw->should_go_up(yard[0]) ? UP : DOWN);
        walk(1, see_saw->should_go_up(yard[1]) ? UP : DOWN);
        step();
    }
    const std::vector<std::string>& bank = pimlet_config().SWING_SOUNDS;
    EXPECT_NE(std::find(bank.begin(), bank.end(), creak.sound()), bank.end());
    creak.set_sound("");
    const Timestamp moment = snapshot();
    timeline().begin_rewind();
    timeline().restore_snapshot(moment);
    timeline().rewind_for(2500);
    timeline().end_rewind();
    EXPECT_EQ(creak.sound(), "");
}

}  // namespace
