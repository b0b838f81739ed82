#include "ground_objects/swing/swing.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/animation_player.h"
#include "ground_objects/swing/swing_scene.h"
#include "ground_objects/swing/swing_state.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_status.h"
#include "ui/success_bar.h"
#include "utils/load.h"
#include "utils/state_machine.h"
#include "yard/yard_fixture.h"

namespace {

const Vector2 LEFT{-1, 0}, RIGHT{1, 0};
constexpr int TICKS_PER_SECOND = 60;

// A swing in the middle of the yard, pimlets 0 and 1 beside its two seats, pimlet 2 further off.
class Swing_test : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        setup.starts = {{300, 900}, {1700, 900}, {1000, 1100}};
        start(setup);
        swing = &add_object<Swing>({1000, 800});
    }
    // Beside a seat on its outer side, within reach of the swing, and the overlap lists refreshed.
    void stand_at_seat(size_t i, bool left) {
        yard[i].set_global_position(swing->seat_ground(left) +
                                    Vector2{(left ? -70 : 70) * swing->mirror_factor(), 30});
        step();
    }
    bool seats(const Pimlet* left, const Pimlet* right) const {
        return swing->pimlet_l == left && swing->pimlet_r == right;
    }
    void walk(size_t i, Vector2 direction) {
        if (yard[i].control().walking_direction != direction) apply(i, "set_walking_direction", direction);
    }
    // The press that pumps the pimlet's seat now.
    Vector2 right_press(size_t i) const { return swing->should_go_right(yard[i]) ? RIGHT : LEFT; }
    // Rides for that long, pressing what pumps `delay` ticks late (negative: never pressing).
    void pump(size_t i, int delay, double seconds) {
        std::deque<Vector2> late;
        for (int tick = 0; tick < seconds * TICKS_PER_SECOND; ++tick) {
            if (delay >= 0) {
                late.push_back(right_press(i));
                if (static_cast<int>(late.size()) > delay) {
                    walk(i, late.front());
                    late.pop_front();
                }
            }
            step();
        }
    }
    bool no_failed_check() const {
        return test_app.halts().empty() && test_app.output().find("ASSERTION FAILED") == std::string::npos;
    }

    Swing* swing = nullptr;
};

TEST_F(Swing_test, TheSceneHoldsTheNodesTheSwingAddresses) {
    Result<Loaded_scene> scene = load().scene("ground_objects/swing/swing");
    ASSERT_TRUE(scene.ok());
    for (const char* path :
         {"Bar_R/Success_bar", "Bar_R/Danger_zone", "Bar_R/Slap_zone", "Bar_R/Arrow_L", "Bar_R/Arrow_R",
          "Bar_R/Animation", "Bar_R/Rope_L/Hand_R", "Bar_R/Rope_R/Hand_L",
          "Bar_R/Rope_R/Seat/Hip/Torso/Arm_L", "Bar_R/Rope_R/Seat/Hip/Torso/Arm_R", "Bar_R/Halloween",
          "Bar_R/Christmas", "Bar_R/Christmas2", "Bar_R/Easter", "Bar_R/Easter2", "Bar_L/Success_bar",
          "Holder_R", "Holder_L", "Reachable_ground_object"})
        EXPECT_NE(scene.value().instantiate()->get_node(path), nullptr) << path;
    // Set up in the tree, the left seat holds a copy of the right one's parts but not its decorations.
    for (const char* path : {"Bar_L/Danger_zone", "Bar_L/Slap_zone", "Bar_L/Rope_R/Seat/Hip/Torso"})
        EXPECT_NE(swing->get_node(path), nullptr) << path;
    EXPECT_EQ(swing->get_node("Bar_L/Halloween"), nullptr);
    EXPECT_TRUE(swing->player_l->is_playing());
    EXPECT_TRUE(swing->player_r->is_playing());
    EXPECT_EQ(swing->scale.x, swing->mirror_factor());
}

TEST_F(Swing_test, EachSideIsMountedAndLeftAndAThirdPimletIsRefused) {
    stand_at_seat(0, true);
    press_action1(0);
    stand_at_seat(1, false);
    press_action1(1);
    ASSERT_TRUE(seats(&yard[0], &yard[1]));
    EXPECT_EQ(yard[0].states().argument(), Variant(Array{swing->id, true}));
    EXPECT_EQ(yard[1].states().argument(), Variant(Array{swing->id, false}));
    EXPECT_EQ(yard[0].global_position(), swing->seat_ground(true) + Swing::SEAT_OFFSET);
    EXPECT_EQ(yard[1].global_position(), swing->seat_ground(false) + Swing::SEAT_OFFSET);
    EXPECT_FALSE(swing->available());

    // Full: in reach of the swing, the third pimlet finds nothing to mount and slaps the air.
    yard[2].set_global_position(swing->global_position() + Vector2{0, 60});
    step();
    yard[2].get_collisions();
    EXPECT_EQ(yard[2].reachable_ground_object_equipment(), nullptr);

    for (size_t i : {0u, 1u}) {
        const bool left = i == 0;
        press_action1(i);
        EXPECT_EQ(yard[i].current_state_id(), "Idle");
        const Vector2 beside = swing->seat_ground(left) +
                               Vector2{Swing::LEAVE_OFFSET.x * swing->mirror_factor(), Swing::LEAVE_OFFSET.y};
        EXPECT_EQ(yard[i].global_position(), beside);
        EXPECT_FALSE(yard[i].is_shape_disabled(static_cast<size_t>(yard[i].ground_collision_shape())));
    }
    EXPECT_TRUE(seats(nullptr, nullptr));
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Swing_test, APimletTakesTheNearerSeatOrTheFreeOne) {
    stand_at_seat(1, false);
    press_action1(1);
    EXPECT_TRUE(seats(nullptr, &yard[1]));
    // Beside the right seat, but only the left one is free.
    stand_at_seat(0, false);
    yard[0].set_global_position(swing->seat_ground(false) + Vector2{0, 120});
    step();
    press_action1(0);
    EXPECT_TRUE(seats(&yard[0], &yard[1]));
}

// Live mounting never waits: two pimlets pressing in the same step by the same seat get one seat each.
TEST_F(Swing_test, TwoPimletsPressingTogetherTakeOneSeatEach) {
    // Both nearer the right seat, too far apart to reach each other.
    const double outward = swing->mirror_factor();
    yard[0].set_global_position(swing->seat_ground(false) + Vector2{70 * outward, 30});
    yard[1].set_global_position(swing->seat_ground(false) + Vector2{230 * outward, 30});
    step();
    yard[0].get_collisions();
    yard[1].get_collisions();
    timeline().apply_events({{yard[0].id, "start_action1", {}},
                             {yard[1].id, "start_action1", {}},
                             {yard[0].id, "stop_action1", {}},
                             {yard[1].id, "stop_action1", {}}});
    EXPECT_TRUE(seats(&yard[1], &yard[0]));
    EXPECT_FALSE(swing->left_locked || swing->right_locked);
    EXPECT_TRUE(no_failed_check());
}

// Every pimlet has one state "Swing", whichever swing it rides: the argument says which.
TEST_F(Swing_test, ASecondSwingRetargetsTheSameState) {
    Swing& other = add_object<Swing>({1000, 300});
    stand_at_seat(0, true);
    press_action1(0);
    State* on_first = yard[0].current_state();
    press_action1(0);
    yard[0].set_global_position(other.seat_ground(true) + Vector2{0, 30});
    step();
    press_action1(0);
    EXPECT_EQ(yard[0].current_state(), on_first);
    EXPECT_TRUE(other.is_pimlet_on(yard[0]));
    EXPECT_FALSE(swing->is_pimlet_on(yard[0]));
    EXPECT_EQ(yard[0].states().argument().as_array()[0], Variant(other.id));
}

// A rider who presses in time pumps nearly to the top; late presses give less; no press, nothing.
TEST_F(Swing_test, PerfectLateAndMissedPresses) {
    struct Case {
        const char* name;
        int delay;
        double low, high;
    };
    const std::vector<Case> cases = {
        {"perfect", 0, 0.95, 1.0}, {"late", 30, 0.15, 0.8}, {"missed", -1, 0.0, 0.01}};
    std::vector<double> reached;
    for (const Case& c : cases) {
        stand_at_seat(0, true);
        press_action1(0);
        ASSERT_EQ(swing->pimlet_l, &yard[0]) << c.name;
        pump(0, c.delay, 20);
        reached.push_back(swing->amplitude_l);
        EXPECT_GE(swing->amplitude_l, c.low) << c.name;
        EXPECT_LE(swing->amplitude_l, c.high) << c.name;
        walk(0, {});
        press_action1(0);
        // Empty, the seat comes to rest.
        step(10 * TICKS_PER_SECOND);
        EXPECT_LT(swing->amplitude_l, 0.01) << c.name;
    }
    EXPECT_GT(reached[0], reached[1]);
    EXPECT_GT(reached[1], reached[2]);
    EXPECT_LT(swing->amplitude_r, 1e-9) << "the other seat hangs still";
}

TEST_F(Swing_test, OnAMirroredSwingLeftPumpsDuringTheAscent) {
    if (!swing->mirror) swing->set_mirrored();
    stand_at_seat(0, true);
    press_action1(0);
    pump(0, 0, 10);
    EXPECT_GT(swing->amplitude_l, 0.9);
    // What pumped was a left press whenever the seat went up.
    step_to_active_frame();
    EXPECT_EQ(swing->should_go_right(yard[0]), swing->pos_l == Pumping::DESCENT);
}

// A scripted bot control: what the bot control will be asked to do on a seat.
class Scripted_bot : public Pimlet_control, public Riding_bot {
  public:
    explicit Scripted_bot(double level) : level_(level) {}
    double level() const override { return level_; }
    void set_riding_direction(Vector2 direction) override {
        directions.push_back(direction);
        set_walking_direction(direction);
    }
    std::vector<Vector2> directions;

  private:
    double level_;
};

TEST_F(Swing_test, ABotPressesAtEachTurnAfterItsReactionTime) {
    struct Case {
        double level, low, high;
    };
    for (const Case& c : std::vector<Case>{{1, 0.95, 1}, {0, 0.3, 0.9}}) {
        auto& bot = static_cast<Scripted_bot&>(yard[1].set_control(std::make_unique<Scripted_bot>(c.level)));
        stand_at_seat(1, false);
        press_action1(1);
        ASSERT_EQ(swing->pimlet_r, &yard[1]);
        auto* state = dynamic_cast<Swing_state*>(yard[1].current_state());
        ASSERT_NE(state, nullptr);
        for (int tick = 0; tick < 20 * TICKS_PER_SECOND; ++tick) {
            state->bot_process();
            step();
        }
        EXPECT_GE(swing->amplitude_r, c.low) << c.level;
        EXPECT_LE(swing->amplitude_r, c.high) << c.level;
        // One press per half swing at most: the flag flips before each wait.
        EXPECT_LE(bot.directions.size(), static_cast<size_t>(20 / 1.2 + 2)) << c.level;
        EXPECT_GE(bot.directions.size(), static_cast<size_t>(20 / 1.2 - 2)) << c.level;
        walk(1, {});
        press_action1(1);
    }
}

TEST_F(Swing_test, ASeatSwingingWideKnocksOverAPimletInItsWayButNotItsRider) {
    stand_at_seat(0, true);
    press_action1(0);
    pump(0, 0, 8);
    ASSERT_GT(swing->amplitude_l, Swing::DANGER_AMPLITUDE);
    // From in front of the swing, pimlet 2 walks to the ground under the seat and waits there.
    const Vector2 under_seat = swing->seat_ground(true);
    yard[2].set_global_position(under_seat + Vector2{0, 250});
    yard[2].status->slappable = true;
    int ticks = 0;
    while (yard[2].current_state_id() != "Cry" && ticks < 5 * TICKS_PER_SECOND) {
        walk(0, right_press(0));
        const Vector2 way = under_seat - yard[2].global_position();
        walk(2, way.length() > 20 ? Vector2{0, way.y > 0 ? 1.0 : -1.0} : Vector2{});
        step();
        ++ticks;
    }
    EXPECT_LT((yard[2].global_position() - under_seat).length(), 150) << "hit on the way in";
    EXPECT_EQ(yard[2].current_state_id(), "Cry");
    EXPECT_EQ(yard[0].current_state_id(), "Swing");
    EXPECT_TRUE(yard[2].status->fun_modifiers.count("Hit_by_object"));
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Swing_test, ARiderIsSlappedOnlyThroughItsSeatsSlapZone) {
    stand_at_seat(0, true);
    press_action1(0);
    // The right seat's zone is empty: it names nobody.
    EXPECT_EQ(swing->area_id(*swing->bar(false).get_node_as<Area2d>("Slap_zone")), -1);
    EXPECT_EQ(swing->area_id(*swing->bar(true).get_node_as<Area2d>("Slap_zone")), 1);
    EXPECT_EQ(swing->slapped_pimlet(1), std::vector<Pimlet*>{&yard[0]});
    EXPECT_TRUE(swing->slapped_pimlet(0).empty());
    EXPECT_FALSE(yard[0].status->slappable);
}

TEST_F(Swing_test, TheSnapshotComesBackWhole) {
    stand_at_seat(0, true);
    press_action1(0);
    pump(0, 0, 3);
    const Array saved = swing->save_snapshot();
    ASSERT_EQ(saved.size(), static_cast<size_t>(Swing::SIZE));
    EXPECT_EQ(saved[Swing::PIMLET_L], Variant(yard[0].id));
    EXPECT_EQ(saved[Swing::PIMLET_R], Variant(-1));
    pump(0, 0, 1.3);
    EXPECT_NE(swing->save_snapshot(), saved);
    swing->restore_snapshot(saved);
    EXPECT_EQ(swing->save_snapshot(), saved);
    // A short or hostile snapshot changes nothing and breaks nothing.
    swing->restore_snapshot(Array{1, 2});
    EXPECT_EQ(swing->save_snapshot(), saved);
}

// Rewinds put riders back on the very seats they held, across a mount, a leave and a swap of seats.
TEST_F(Swing_test, RestoresReseatTheRidersExactly) {
    const Timestamp before = timeline().get_snapshot(1);
    stand_at_seat(0, true);
    press_action1(0);
    stand_at_seat(1, false);
    press_action1(1);
    const Timestamp mounted = timeline().get_snapshot(2);
    const std::vector<Array> riding = yard.state();

    press_action1(0);
    press_action1(1);
    ASSERT_TRUE(seats(nullptr, nullptr));
    timeline().restore_snapshot(mounted);
    EXPECT_TRUE(seats(&yard[0], &yard[1]));
    EXPECT_EQ(yard.state(), riding);

    timeline().restore_snapshot(before);
    EXPECT_TRUE(seats(nullptr, nullptr));
    EXPECT_EQ(yard[0].current_state_id(), "Idle");

    // The other way round, then back: each waits for the other to leave, whatever their ids.
    stand_at_seat(0, false);
    press_action1(0);
    stand_at_seat(1, true);
    press_action1(1);
    ASSERT_TRUE(seats(&yard[1], &yard[0]));
    timeline().restore_snapshot(mounted);
    EXPECT_TRUE(seats(&yard[0], &yard[1]));
    EXPECT_FALSE(swing->left_locked);
    EXPECT_FALSE(swing->right_locked);
    EXPECT_EQ(yard.state(), riding);
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Swing_test, APlayersGaugeAndArrowsShowWhileItRides) {
    yard[0].set_control(make_control(Control_kind::PLAYER, 0));
    ASSERT_TRUE(yard[0].is_player());
    stand_at_seat(0, true);
    press_action1(0);
    step();
    Success_bar* gauge = swing->success_bar(true);
    EXPECT_TRUE(gauge->visible);
    const bool ascent = swing->pos_l == Pumping::ASCENT;
    EXPECT_EQ(swing->bar(true).get_node_as<CanvasItem>("Arrow_R")->visible, ascent);
    EXPECT_EQ(swing->bar(true).get_node_as<CanvasItem>("Arrow_L")->visible, !ascent);
    EXPECT_EQ(yard[0].base_body().surrogate, swing->sprites_l);
    press_action1(0);
    step();
    EXPECT_FALSE(gauge->visible);
    EXPECT_FALSE(swing->bar(true).get_node_as<CanvasItem>("Arrow_R")->visible);
    EXPECT_EQ(yard[0].base_body().surrogate, nullptr);
    EXPECT_FALSE(swing->bar(true).get_node_as<CanvasItem>("Rope_R/Seat/Hip")->visible);
}

}  // namespace
