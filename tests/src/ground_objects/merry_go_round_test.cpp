/*
 * Puts pimlets on a merry-go-round as riders or pushers and checks seating, speed, drawing,
 * snapshots and bots. A state change carries the equipment's id and a holder; the merry-go-round
 * then lists the pimlet at that holder and marks whether it is running. On each tick a pusher's
 * walking direction is compared with the one its holder expects, and the record of hits sets the
 * target speed that the real speed approaches. That speed in turn drives the animation that moves
 * the holders. Holders count from 0 in code, while their nodes are named from 1.
 */
#include "ground_objects/merry_go_round/merry_go_round.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/sprite2d.h"
#include "ground_objects/merry_go_round/merry_go_round_state.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/pimlet_status.h"
#include "utils/state_machine.h"
#include "yard/yard_equipment.h"

namespace {

// A merry-go-round in the middle of the yard and five pimlets around it.
class Merry_go_round_test : public Yard_equipment_fixture {
  protected:
    static constexpr Vector2 AT{1000, 600};

    void SetUp() override {
        Yard_setup setup;
        // The first two stand 360 to the left and right, near enough to get on by the action. The
        // fifth is far off and reaches the merry-go-round only through a state change.
        setup.starts = {{640, 560}, {1360, 560}, {1000, 380}, {1000, 760}, {1700, 1000}};
        start(setup);
        mgr = &add_equipment<Merry_go_round>("ground_objects/merry_go_round/merry_go_round", AT);
        step();
    }
    // Asks for one particular holder without any check of reach. Passing the id alone, as the
    // full-tray test does, names no holder.
    void ride(size_t i, int holder) { yard[i].change_state(Merry_go_round::RIDING, Array{mgr->id, holder}); }
    void push(size_t i, int holder) { yard[i].change_state(Merry_go_round::PUSHING, Array{mgr->id, holder}); }
    // Every pusher walks the way its holder goes, as a perfect pusher does.
    void push_perfectly(int ticks) {
        // The expected direction changes as the tray turns, so it is fetched anew before every
        // step; one fetched once would soon count as a miss. It is written straight to the
        // control, without an input event.
        for (int t = 0; t < ticks; ++t) {
            for (int h = 0; h < Merry_go_round::HOLDERS; ++h)
                if (Pimlet* p = mgr->pimlets[h]; p && mgr->pimlet_running[h])
                    p->control().walking_direction = mgr->expected_pimlet_direction(h);
            step();
        }
    }
    // Returns 0 for a pimlet that is off and 2 or more for one seated twice, which a plain search
    // for its holder would not reveal.
    int seats_of(const Pimlet& pimlet) const {
        return static_cast<int>(std::count(mgr->pimlets.begin(), mgr->pimlets.end(), &pimlet));
    }
    // The timeline's delta is in milliseconds per tick. Dividing a duration by seconds(1)
    // therefore gives its number of ticks.
    double seconds(int ticks) const { return ticks * timeline().rewind_delta() / 1000; }

    Merry_go_round* mgr = nullptr;
};

TEST_F(Merry_go_round_test, EachHolderTurnsAsTheFirstAQuarterTurnLater) {
    for (int i = 0; i < Merry_go_round::HOLDERS; ++i) {
        const std::string holder = "Tray/Holder" + std::to_string(i + 1);
        for (const char* child : {"/Holder_out", "/Holder_center", "/Arm/Grip", "/Screw",
                                  "/Pimlet/Skin_DS/Hip", "/Running_position"})
            EXPECT_NE(mgr->get_node(holder + child), nullptr) << holder << child;
        EXPECT_TRUE(mgr->holders[i]->visible);
    }
    const Animation& turn = *mgr->animation;
    const int first = turn.find_track("Tray/Holder1:position", Animation::Track_type::VALUE);
    const int third = turn.find_track("Tray/Holder3:position", Animation::Track_type::VALUE);
    // Angles are in radians: a sixteenth of a turn is about 0.39, under the limit of 0.5 below,
    // while a key that wrapped past a full turn would jump by about 6.28.
    const int bar = turn.find_track("Tray/Holder4/Arm:rotation", Animation::Track_type::VALUE);
    ASSERT_GE(first, 0);
    ASSERT_GE(third, 0);
    ASSERT_GE(bar, 0);
    // The third holder is two quarter turns from the first, half of a loop of length 1. At 0.9 the
    // sum is 1.4, which wraps to 0.4.
    for (double t : {0.0, 0.1, 0.3, 0.55, 0.9}) {
        const Vector2 a = turn.value_track_interpolate(first, t).as_vector2();
        const Vector2 b = turn.value_track_interpolate(third, std::fmod(t + 0.5, 1.0)).as_vector2();
        EXPECT_NEAR(a.x, b.x, 1e-6) << t;
        EXPECT_NEAR(a.y, b.y, 1e-6) << t;
    }
    // No key spins the bar round: it turns by a sixteenth of a turn at most between keys.
    for (int k = 1; k < turn.track_get_key_count(bar); ++k)
        EXPECT_LT(std::abs(turn.track_get_key_value(bar, k).as_real() -
                           turn.track_get_key_value(bar, k - 1).as_real()),
                  0.5);
}

TEST_F(Merry_go_round_test, AStandingPimletRidesAndAWalkingOnePushesAtTheNearestHolder) {
    press_action1(0);
    ASSERT_EQ(yard[0].current_state_id(), Merry_go_round::RIDING);
    const int sat = mgr->get_pimlet_index(yard[0]);
    ASSERT_GE(sat, 0);
    // Measured from the pimlet's starting place, since that is where it chose its holder. Squared
    // lengths are enough for comparing.
    const auto distance = [this](int h) {
        return (mgr->holders[h]->get_node_as<Node2D>("Holder_out")->global_position() - Vector2{640, 560})
            .length_squared();
    };
    for (int h = 0; h < Merry_go_round::HOLDERS; ++h) {
        EXPECT_LE(distance(sat), distance(h)) << h;
    }
    // The action names no holder, yet the state's argument ends up with the one chosen, so the
    // argument alone tells where the pimlet sits.
    EXPECT_EQ(yard[0].states().argument(), (Variant(Array{mgr->id, sat})));

    // Walking when the action comes is what makes this pimlet a pusher and not a rider.
    walk(1, {-1, 0});
    step(2);
    press_action1(1);
    EXPECT_EQ(yard[1].current_state_id(), Merry_go_round::PUSHING);
    EXPECT_TRUE(mgr->pimlet_running[mgr->get_pimlet_index(yard[1])]);
    // A pusher's own position is the centre of the merry-go-round, not the place where it is seen
    // running.
    EXPECT_EQ(yard[1].global_position(), mgr->global_position());

    // The first action leaves, beside the holder.
    const int pushed = mgr->get_pimlet_index(yard[1]);
    // Taken before the action, while the pimlet still holds the place.
    const Vector2 beside = mgr->holders[pushed]->get_node_as<Node2D>("Running_position")->global_position();
    press_action1(1);
    EXPECT_EQ(mgr->get_pimlet_index(yard[1]), -1);
    EXPECT_EQ(yard[1].global_position(), beside);
    EXPECT_TRUE(failures().empty());
}

TEST_F(Merry_go_round_test, ARiderWhoWalksPushesAtTheSameHolderAndBack) {
    ride(0, 2);
    ASSERT_EQ(mgr->pimlets[2], &yard[0]);
    walk(0, mgr->expected_pimlet_direction(2));
    EXPECT_EQ(yard[0].current_state_id(), Merry_go_round::PUSHING);
    EXPECT_EQ(mgr->pimlets[2], &yard[0]);
    EXPECT_TRUE(mgr->pimlet_running[2]);
    // A zero direction means standing still, which turns the pusher back into a rider at the same
    // holder.
    walk(0, {});
    EXPECT_EQ(yard[0].current_state_id(), Merry_go_round::RIDING);
    EXPECT_FALSE(mgr->pimlet_running[2]);
    EXPECT_EQ(seats_of(yard[0]), 1);
}

TEST_F(Merry_go_round_test, OnePerfectPusherDrivesItToSixTenthsAtATenthPerSecond) {
    push(0, 0);
    push_perfectly(5);
    EXPECT_NEAR(mgr->get_target_speed() / 1.0, 0.6, 1e-9);  // one more perfect sample
    EXPECT_NEAR(mgr->get_acceleration(), 0.1, 1e-12);
    // Ten seconds at an acceleration of 0.1 per second make one time constant: the speed closes
    // the gap to its target exponentially, so from rest it reaches 0.6 * (1 - 1/e), about 0.38.
    push_perfectly(static_cast<int>(10 / seconds(1)));
    EXPECT_NEAR(mgr->speed, 0.6 * (1 - std::exp(-1)), 0.03);
}

TEST_F(Merry_go_round_test, TwoPerfectPushersAndTwoRidersAimAtOnePointEight) {
    push(0, 0);
    push(1, 1);
    ride(2, 2);
    ride(3, 3);
    push_perfectly(3);
    // The target is twice max_speed() here, so max_speed() is no upper limit for it. The
    // acceleration is 0.1 for each of the two pushers.
    EXPECT_NEAR(mgr->max_speed(), 0.9, 1e-12);
    EXPECT_NEAR(mgr->get_target_speed(), 1.8, 1e-9);
    EXPECT_NEAR(mgr->get_acceleration(), 0.2, 1e-12);
}

TEST_F(Merry_go_round_test, UnpushedItSlowsDownTheSlowerTheMoreRideIt) {
    for (size_t i : {0u, 1u, 2u})
        ride(i, static_cast<int>(i));
    EXPECT_NEAR(mgr->get_acceleration(), 0.05, 1e-12);
    // With no pusher the target is 0 and the speed decays: after two seconds at 0.05 it is
    // exp(-0.1), about 0.905.
    mgr->set_speed(1);
    step(static_cast<int>(2 / seconds(1)));
    EXPECT_NEAR(mgr->speed, std::exp(-0.1), 0.01);
    EXPECT_NEAR(mgr->player->speed_scale, mgr->speed, 1e-12);
}

TEST_F(Merry_go_round_test, PushingAgainstTheTurnAddsNothing) {
    push(0, 1);
    for (int t = 0; t < 80; ++t) {
        // Set anew on each tick, because a fixed direction would match the turning holder now and
        // then and score hits.
        yard[0].control().walking_direction = mgr->expected_pimlet_direction(1) * -1;
        step();
    }
    EXPECT_EQ(mgr->buffers[1].success_rate(), 0);
    EXPECT_EQ(mgr->get_target_speed(), 0);
}

TEST_F(Merry_go_round_test, OnlyAFullTrayIsSlappedAndThenAllFourCry) {
    const auto* zone = mgr->get_node_as<Area2d>("Slap_zone");
    for (size_t i : {0u, 1u, 2u})
        ride(i, static_cast<int>(i));
    EXPECT_TRUE(mgr->slapped_pimlet(0).empty());
    EXPECT_TRUE(zone->is_shape_disabled(0));
    // A pusher fills a holder as a rider does, so this fourth pimlet closes the merry-go-round and
    // opens its slap zone.
    push(3, 3);
    EXPECT_FALSE(mgr->available());
    EXPECT_FALSE(zone->is_shape_disabled(0));
    const std::vector<Pimlet*> victims = mgr->slapped_pimlet(0);
    EXPECT_EQ(victims.size(), 4u);
    for (size_t i : {0u, 1u, 2u, 3u})
        EXPECT_NE(std::find(victims.begin(), victims.end(), &yard[i]), victims.end());
    // A fifth pimlet is refused and stands again.
    yard[4].change_state(Merry_go_round::RIDING, mgr->id);
    // The refused pimlet goes back to Idle in the course of this step.
    step();
    EXPECT_EQ(yard[4].current_state_id(), "Idle");
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_NE(failures()[0].find("No place available on merry-go-round"), std::string::npos);
}

TEST_F(Merry_go_round_test, ARiderIsDrawnOnItsHoldersRigWithTheSolesOfItsShoes) {
    ride(0, 1);
    Node2D& rig = *mgr->surrogates[1];
    EXPECT_TRUE(rig.visible);
    EXPECT_EQ(yard[0].base_body().surrogate, mgr->sprites[1]);
    // The rows of the shoe picture are 100 high and the first is skipped: shoe index 0 reads from
    // y 100, index 2 from y 300.
    const double soles = 100.0 * (yard[0].skin->get_shoes_skin_index() + 1);
    for (const char* foot : {"Skin_D/Hip/Leg_R/Foot_R", "Skin_DS/Hip/Leg_L/Foot_L"})
        EXPECT_EQ(rig.get_node_as<Sprite2D>(foot)->region_rect.position.y, soles) << foot;
    yard[0].change_state("Idle");
    EXPECT_FALSE(rig.visible);
    EXPECT_EQ(yard[0].base_body().surrogate, nullptr);
}

TEST_F(Merry_go_round_test, APushersBarFollowsTheTurnAndItsHand) {
    push(0, 2);
    auto& bar = *mgr->holders[2]->get_node_as<Node2D>("Arm");
    // A pusher shows the holder's bar and leaves the rig hidden; a rider has the rig drawn.
    EXPECT_TRUE(bar.visible);
    EXPECT_FALSE(mgr->surrogates[2]->visible);
    const int track = mgr->animation->find_track("Tray/Holder3/Arm:rotation", Animation::Track_type::VALUE);
    bool bobbed = false;
    for (int t = 0; t < 120; ++t) {
        push_perfectly(1);
        // The animation's own angle at the present moment. What the bar differs from it by is the
        // movement of the hand.
        const double turned =
            mgr->animation->value_track_interpolate(track, mgr->player->current_animation_position())
                .as_real();
        // Without this a bar that merely copied the animation would pass, as the limit below only
        // bounds the difference.
        bobbed = bobbed || std::abs(bar.rotation - turned) > 1e-6;
        EXPECT_LT(std::abs(bar.rotation - turned), 0.2);
    }
    EXPECT_TRUE(bobbed);
    EXPECT_TRUE(failures().empty());
}

TEST_F(Merry_go_round_test, AHolderThatIsNotThereSeatsNobody) {
    // Valid holders run from 0 to 3. The refusal must leave no trace: no seat taken, the pimlet
    // slappable again, and one failure reported.
    ride(0, 7);
    step();
    EXPECT_EQ(yard[0].current_state_id(), "Idle");
    EXPECT_EQ(mgr->number_of_pimlets(), 0);
    EXPECT_TRUE(yard[0].status->slappable);
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_NE(failures()[0].find(mgr->full_id() + " has no holder 7"), std::string::npos);
}

TEST_F(Merry_go_round_test, TheHolderRepairNeverSeatsAPimletTwice) {
    ride(0, 0);
    ride(1, 1);
    Array stored = mgr->save_snapshot();
    // The snapshot has them the other way round.
    stored[Merry_go_round::PIMLETS] = Array{yard[1].id, yard[0].id, -1, -1};
    // Each pimlet's new holder is still taken by the other one, so the restore has to clear the
    // old places as it fills the new.
    mgr->restore_snapshot(stored);
    EXPECT_EQ(mgr->pimlets[0], &yard[1]);
    EXPECT_EQ(mgr->pimlets[1], &yard[0]);
    EXPECT_EQ(seats_of(yard[0]), 1);
    EXPECT_EQ(seats_of(yard[1]), 1);
    // A snapshot naming one pimlet at two holders seats it once.
    stored[Merry_go_round::PIMLETS] = Array{yard[2].id, yard[2].id, -1, yard[0].id};
    // Pimlet 2 is named at holders 0 and 1 and keeps the first. Pimlet 1 is no longer named and
    // loses its seat; pimlet 0 moves to holder 3.
    mgr->restore_snapshot(stored);
    EXPECT_EQ(seats_of(yard[2]), 1);
    EXPECT_EQ(seats_of(yard[0]), 1);
    EXPECT_EQ(seats_of(yard[1]), 0);
    EXPECT_EQ(mgr->pimlets[0], &yard[2]);
    EXPECT_EQ(mgr->pimlets[3], &yard[0]);
    EXPECT_TRUE(failures().empty());
}

TEST_F(Merry_go_round_test, TheSnapshotRoundTrips) {
    push(0, 0);
    ride(1, 2);
    push_perfectly(50);
    const Array saved = mgr->save_snapshot();
    ASSERT_EQ(saved.size(), static_cast<size_t>(Merry_go_round::SIZE));
    EXPECT_EQ(saved[Merry_go_round::PIMLETS], (Variant(Array{yard[0].id, -1, yard[1].id, -1})));
    // Moves the state away from the saved one, so that the comparison after the restore proves
    // something.
    push_perfectly(23);
    mgr->restore_snapshot(saved);
    EXPECT_EQ(mgr->save_snapshot(), saved);
}

TEST_F(Merry_go_round_test, ARewindAcrossAMountAndALeaveReseatsTheRidersExactly) {
    const Timestamp empty = snapshot();
    ride(1, 0);
    ride(0, 1);
    step(10);
    const Timestamp both = snapshot();
    // They leave; the second takes the first's holder.
    yard[0].change_state("Idle");
    yard[1].change_state("Idle");
    ride(1, 1);
    step(10);
    // Pimlet 1 now sits at holder 1, where the snapshot has pimlet 0, so it must return to holder
    // 0 for both to fit.
    restore(both);
    EXPECT_EQ(mgr->pimlets[0], &yard[1]);
    EXPECT_EQ(mgr->pimlets[1], &yard[0]);
    EXPECT_EQ(seats_of(yard[0]), 1);
    EXPECT_EQ(seats_of(yard[1]), 1);
    EXPECT_EQ(yard[0].states().argument(), (Variant(Array{mgr->id, 1})));
    restore(empty);
    EXPECT_EQ(mgr->number_of_pimlets(), 0);
    EXPECT_EQ(yard[0].current_state_id(), "Idle");
    EXPECT_TRUE(failures().empty());
}

TEST_F(Merry_go_round_test, BotsPushWhenItSlowsAndHopOnWhenItIsFast) {
    ride(0, 0);
    auto& riding = *dynamic_cast<Merry_go_round_state*>(yard[0].states().get_state(Merry_go_round::RIDING));
    EXPECT_GE(riding.speed_tolerance, 0.16);
    EXPECT_LE(riding.speed_tolerance, 0.24);
    // Nobody has pushed yet, so the bot finds the tray slow and decides to push. The change shows
    // only on the next active frame, hence the step before the check.
    riding.bot_process();
    step_to_active_frame();
    EXPECT_EQ(yard[0].current_state_id(), Merry_go_round::PUSHING);
    auto& pushing = *dynamic_cast<Merry_go_round_state*>(yard[0].states().get_state(Merry_go_round::PUSHING));
    // Full speed set by hand makes the bot hop on again, at the holder it was pushing.
    mgr->set_speed(mgr->max_speed());
    pushing.bot_process();
    step_to_active_frame();
    EXPECT_EQ(yard[0].current_state_id(), Merry_go_round::RIDING);
    EXPECT_EQ(mgr->pimlets[0], &yard[0]);
}

}  // namespace
