#include "pimlet/control/pimlet_control_bot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/node2d.h"
#include "engine/scene/timer.h"
#include "ground_objects/spring_rider/spring_rider.h"
#include "hand_objects/toy.h"
#include "level/ground.h"
#include "network/convergence_harness.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/pimlet_status.h"
#include "utils/character_body.h"
#include "utils/prng.h"
#include "utils/unstucker.h"
#include "yard/yard_equipment.h"
#include "yard/yard_net.h"
#include "yard/yard_objects.h"

namespace {

constexpr int TICKS_PER_SECOND = 60;

// Pimlet 0 is a bot at the middle of the yard; the others stand still unless a test makes them bots.
class Bot_test : public Yard_equipment_fixture {
  protected:
    void start_yard(std::vector<Vector2> starts = {{1000, 600}, {1400, 700}, {600, 500}}, size_t bots = 1) {
        Yard_setup setup;
        setup.starts = std::move(starts);
        setup.markers = {{"Marker_0", {300, 300}}, {"Marker_1", {1700, 900}}, {"Marker_2", {1700, 300}}};
        setup.control_kind = [bots](size_t i) { return i < bots ? Control_kind::BOT : Control_kind::INERT; };
        start(setup);
        PRNG::generator(false).seed(7);
    }
    Pimlet_control_bot& bot(size_t i = 0) { return dynamic_cast<Pimlet_control_bot&>(yard[i].control()); }
    Node2D* marker(const std::string& set, const std::string& name) {
        return dynamic_cast<Node2D*>(yard.marker(set, name));
    }
    // Events of pimlet i pushed since `forget_pending` and waiting for the next active frame, by method.
    int pending_count(size_t i, const std::string& method) const {
        const std::vector<Event> events = pending();
        int count = 0;
        for (size_t e = seen_ <= events.size() ? seen_ : 0; e < events.size(); ++e)
            if (events[e].object_id == yard[i].id && events[e].method == method) ++count;
        return count;
    }
    void forget_pending() { seen_ = pending().size(); }
    // Steps until `done` holds or `seconds` have passed; true when it held.
    bool step_until(const std::function<bool()>& done, double seconds) {
        for (int tick = 0; tick < seconds * TICKS_PER_SECOND; ++tick) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // Every kind that pick_target gives over that many draws, as shares.
    std::map<Target_type, double> kind_shares(Pimlet_control_bot& b, int draws) {
        std::map<Target_type, double> shares;
        for (int n = 0; n < draws; ++n) {
            b.target_type = Target_type::NOTHING;
            b.pick_target();
            shares[b.target_type] += 1.0 / draws;
        }
        return shares;
    }

    size_t seen_ = 0;
};

TEST_F(Bot_test, EachTypeChoosesKindsByItsWeights) {
    start_yard();
    add_object<Yoyo>({1200, 900});
    add_object<Yard_swing>({800, 900});
    struct Case {
        Bot_type type;
        std::vector<int> weights;  // NOTHING, RANDOM, PIMLET, HAND_OBJECT, GROUND_OBJECT
    };
    const std::vector<Case> cases = {
        {Bot_type::NEUTRAL, {1, 5, 25, 75, 75}}, {Bot_type::GROUND, {1, 5, 25, 75, 125}},
        {Bot_type::HAND, {1, 5, 25, 125, 75}},   {Bot_type::VIOLENT, {1, 5, 75, 75, 5}},
        {Bot_type::PSYCHO, {1, 5, 125, 75, 1}},
    };
    const Target_type kinds[] = {Target_type::NOTHING, Target_type::RANDOM, Target_type::PIMLET,
                                 Target_type::HAND_OBJECT, Target_type::GROUND_OBJECT};
    constexpr int DRAWS = 6000;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        bot().set_bot_type(c.type);
        EXPECT_EQ(bot().target_chances_object.size(), 6u);
        double total = 0;
        for (int w : c.weights)
            total += w;
        std::map<Target_type, double> shares = kind_shares(bot(), DRAWS);
        for (size_t k = 0; k < 5; ++k) {
            const double p = c.weights[k] / total;
            EXPECT_NEAR(shares[kinds[k]], p, 4 * std::sqrt(p * (1 - p) / DRAWS) + 1e-9) << k;
        }
        forget_pending();
    }
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Bot_test, ABotHoldingAToyGoesNowhereOrToAMarkerAndDropsItByLevel) {
    start_yard();
    Yoyo& yoyo = add_object<Yoyo>({1000, 600});
    yard[0].assign_object(yoyo);
    ASSERT_EQ(yard[0].held_object(), &yoyo);
    std::map<Target_type, double> shares = kind_shares(bot(), 3000);
    EXPECT_EQ(shares.size(), 2u);
    EXPECT_NEAR(shares[Target_type::NOTHING], 1.0 / 6, 0.03);
    EXPECT_NEAR(shares[Target_type::RANDOM], 5.0 / 6, 0.03);

    // Unskilled, it drops the toy at every choice and never uses it; skilled, the reverse.
    for (double level : {0.0, 1.0}) {
        forget_pending();
        bot().set_level(level);
        bot().pick_target();
        EXPECT_EQ(pending_count(0, "start_action2"), level == 0 ? 1 : 0) << level;
        EXPECT_EQ(pending_count(0, "start_action1"), level == 0 ? 0 : 1) << level;
    }
}

// The recess sends everyone towards one marker first; let out, a bot keeps going for a marker.
TEST_F(Bot_test, LetOutItKeepsToMarkersOrGoesForEquipment) {
    start_yard();
    Yard_swing& swing = add_object<Yard_swing>({800, 900});
    add_object<Yoyo>({1200, 900});
    bot().set_marker_target(Target_type::RANDOM, "Nowhere");
    EXPECT_EQ(bot().target_type, Target_type::NOTHING);
    for (int launch = 0; launch < 10; ++launch) {
        bot().set_marker_target(Target_type::RANDOM, "Marker_1");
        ASSERT_EQ(bot().target(), marker("Markers", "Marker_1"));
        bot().start();
        EXPECT_EQ(bot().target_type, Target_type::RANDOM);
        EXPECT_TRUE(bot().target()->name().starts_with("Marker_"));
        EXPECT_GE(bot().target_change_timer->time_left(), 3);
        EXPECT_LE(bot().target_change_timer->time_left(), 10);
    }
    // Otherwise a drawn kind: a marker or, among the objects, the equipment.
    bot().target_chances = {Target_type::PIMLET, Target_type::GROUND_OBJECT};
    bot().target_type = Target_type::NOTHING;
    bot().start();
    EXPECT_EQ(bot().target_type, Target_type::GROUND_OBJECT);
    EXPECT_EQ(bot().target(), &swing);
    EXPECT_TRUE(bot().target_is_available);
    EXPECT_LE(bot().target_change_timer->time_left(), 7);
}

TEST_F(Bot_test, TwoBotsSpreadOverTheMarkers) {
    start_yard({{1000, 600}, {1100, 600}}, 2);
    for (size_t i : {0u, 1u})
        bot(i).target_chances = {Target_type::RANDOM};
    for (int trial = 0; trial < 20; ++trial) {
        bot(0).pick_target();
        bot(1).pick_target();
        ASSERT_NE(bot(0).target(), nullptr);
        EXPECT_NE(bot(1).target(), bot(0).target()) << trial;
        EXPECT_EQ(bot(1).get_target_count(*bot(0).target()), 1);
    }
}

// The near pimlets with the most fun are chosen; the invulnerable and teammates never.
TEST_F(Bot_test, ItGoesForTheNearPimletWithTheMostFun) {
    start_yard({{1000, 600}, {1100, 600}, {2000, 600}, {1300, 600}});
    bot().target_chances = {Target_type::PIMLET};
    struct Case {
        std::vector<double> fun;  // of pimlets 1, 2 and 3: near, far, between
        int teammate;             // of the bot, or -1
        size_t chosen;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, -1, 1},    // all alike: the nearest
        {{0, 10, 10}, -1, 3},  // between with the most fun
        {{0, 10, 10}, 3, 1},   // that one a teammate: near and far tie, the first wins
        {{5, 10, 0}, -1, 1},   // fun halfway, and the nearest
        {{0, 10, -5}, 1, 2},   // only the far one has fun
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        for (size_t i = 1; i <= 3; ++i) {
            yard[i].status->fun = c.fun[i - 1];
            yard[i].status->team = static_cast<int>(i) == c.teammate ? 1 : -1;
        }
        yard[0].status->team = c.teammate >= 0 ? 1 : -1;
        bot().pick_target();
        EXPECT_EQ(bot().target_type, Target_type::PIMLET);
        EXPECT_EQ(bot().target(), &yard[c.chosen]);
    }
    // Invulnerable: never a target.
    yard[0].status->team = -1;
    for (size_t i = 1; i <= 3; ++i)
        yard[i].status->team = -1;
    yard[3].status->slappable = false;
    yard[1].status->slappable = false;
    bot().pick_target();
    EXPECT_EQ(bot().target(), &yard[2]);
}

TEST_F(Bot_test, WithEveryToyHeldItGoesForAPimletHoldingOne) {
    start_yard();
    Yoyo& yoyo = add_object<Yoyo>({600, 500});
    bot().target_chances = {Target_type::HAND_OBJECT};
    bot().pick_target();
    EXPECT_EQ(bot().target_type, Target_type::HAND_OBJECT);
    EXPECT_EQ(bot().target(), &yoyo);
    yard[2].assign_object(yoyo);
    bot().pick_target();
    EXPECT_EQ(bot().target_type, Target_type::PIMLET_WITH_OBJECT);
    EXPECT_EQ(bot().target(), &yard[2]);
}

// The teacher's chase reaches the bot as a chase listener; another bot's as a pimlet.
TEST_F(Bot_test, ASkilledBotFleesAwayFromItsChaserAndAnUnskilledOneNever) {
    start_yard();
    // The chaser stands right and a little below: the marker most away is up and left.
    auto& teacher = yard.world->emplace_child<Teacher>();
    teacher.position = yard[1].position;
    Chase_listener& listener = bot();
    struct Case {
        Node2D* chaser;
        std::function<void(bool chased)> chase;
    };
    const std::vector<Case> cases = {
        {&yard[1], [&](bool on) { on ? bot().make_chased(yard[1]) : bot().make_unchased(yard[1]); }},
        {&teacher, [&](bool on) { on ? listener.make_chased(teacher) : listener.make_unchased(teacher); }},
    };
    for (const Case& c : cases) {
        for (double level : {1.0, 0.0}) {
            SCOPED_TRACE(c.chaser->name() + " " + std::to_string(level));
            forget_pending();
            bot().set_level(level);
            bot().target_type = Target_type::NOTHING;
            bot().set_target(nullptr);
            c.chase(true);
            if (level == 0) {
                EXPECT_EQ(bot().chaser(), nullptr);
                EXPECT_EQ(bot().target_type, Target_type::NOTHING);
                EXPECT_EQ(pending_count(0, "start_sprint"), 0);
                continue;
            }
            EXPECT_EQ(bot().chaser(), c.chaser);
            EXPECT_EQ(bot().target_type, Target_type::RANDOM);
            EXPECT_EQ(bot().target(), marker("Markers", "Marker_0"));
            EXPECT_EQ(pending_count(0, "start_sprint"), 1);
            // Every choice flees while chased, another marker when that one is to be avoided.
            bot().pick_target(marker("Markers", "Marker_0"));
            EXPECT_EQ(bot().target(), marker("Markers", "Marker_2"));
            bot().make_unchased(yard[2]);
            EXPECT_EQ(bot().chaser(), c.chaser);
            c.chase(false);
            EXPECT_EQ(bot().chaser(), nullptr);
            EXPECT_EQ(pending_count(0, "stop_sprint"), 1);
        }
    }
    // The end walk is no time to flee.
    bot().set_level(1);
    bot().target_type = Target_type::ENDGAME;
    bot().make_chased(yard[1]);
    EXPECT_EQ(bot().chaser(), nullptr);
}

class Bot_ride_test : public Bot_test {
  protected:
    void SetUp() override {
        start_yard({{1400, 600}, {1400, 1000}, {1800, 300}});
        rider = &add_equipment<Spring_rider>("ground_objects/spring_rider/spring_rider", {1000, 600});
        bot().set_level(1);
    }
    bool rides() { return yard[0].ridden_object() == rider; }
    // The bot walks there and gets on.
    void mount() {
        bot().target_chances = {Target_type::GROUND_OBJECT};
        bot().start();
        EXPECT_EQ(bot().target(), rider);
        ASSERT_TRUE(step_until([&] { return rides(); }, 10));
        step_until([&] { return bot().target_type == Target_type::ON_OBJECT; }, 1);
    }

    Spring_rider* rider = nullptr;
};

TEST_F(Bot_ride_test, ItRidesAFreeSpringRiderAndLeavesOnTheTimer) {
    mount();
    EXPECT_EQ(bot().target_type, Target_type::ON_OBJECT);
    EXPECT_EQ(bot().target(), rider);
    EXPECT_GE(bot().target_change_timer->time_left(), 4.9);
    EXPECT_LE(bot().target_change_timer->time_left(), 20);
    // The riding state pumps for it meanwhile.
    ASSERT_TRUE(step_until([&] { return bot().walking_direction.x != 0; }, 3));

    bot().target_chances = {Target_type::RANDOM};
    bot().target_change_timer->start(0.2);
    ASSERT_TRUE(step_until([&] { return !rides(); }, 2));
    ASSERT_TRUE(step_until([&] { return bot().target_type == Target_type::RANDOM; }, 1));
    EXPECT_NE(bot().target(), nullptr);
    EXPECT_TRUE(no_failed_check());
}

// The riding state reads the bot's skill: a skilled one presses as soon as the rocking turns.
TEST_F(Bot_ride_test, ASkilledRiderAnswersTheRockingAtOnce) {
    mount();
    ASSERT_NE(bot().walking_direction, Vector2(1, 0));
    rider->start_ascent();
    ASSERT_TRUE(rider->should_go_right(yard[0]));
    step();
    step_to_active_frame();
    EXPECT_EQ(bot().walking_direction, Vector2(1, 0));
}

TEST_F(Bot_ride_test, AtTheBellItLeavesWalksToTheLineUpAndStandsInItsPlace) {
    mount();
    bot().start_endgame();
    ASSERT_TRUE(step_until([&] { return bot().target_type == Target_type::ENDGAME; }, 2));
    EXPECT_FALSE(rides());
    EXPECT_EQ(bot().target(), marker("End_markers", "Marker8"));
    EXPECT_TRUE(bot().target_change_timer->is_stopped());
    const Vector2 eight = marker("End_markers", "Marker8")->global_position();
    ASSERT_TRUE(step_until([&] { return yard[0].global_position() == eight; }, 10));

    // Recalled: the first place of the line-up, facing up and right.
    bot().end_endgame();
    step_to_active_frame();
    EXPECT_TRUE(bot().has_reached_end_area);
    EXPECT_EQ(bot().target(), marker("End_markers", "Marker1"));
    const Vector2 first = marker("End_markers", "Marker1")->global_position();
    ASSERT_TRUE(step_until([&] { return yard[0].global_position() == first; }, 10));
    step_to_active_frame();
    EXPECT_EQ(yard[0].pimlet_body().updown, "U");
    EXPECT_EQ(yard[0].pimlet_body().leftright, "R");
    EXPECT_EQ(bot().walking_direction, Vector2{});

    // A second recall changes nothing; going in, the first pair leaves after 0.1 s, slowly.
    bot().end_endgame();
    step_to_active_frame();
    EXPECT_EQ(bot().target(), marker("End_markers", "Marker1"));
    bot().enter_school();
    ASSERT_TRUE(step_until([&] { return bot().target() == marker("End_markers", "End"); }, 0.5));
    step_to_active_frame();
    step();
    EXPECT_EQ(yard[0].status->speed, Pimlet_status::Speed::WALKING);
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Bot_test, ItWalksToAPimletAndSlapsIt) {
    start_yard({{700, 600}, {1100, 600}, {1800, 1000}});
    bot().set_level(1);
    bot().target_chances = {Target_type::PIMLET};
    bot().pick_target();
    ASSERT_EQ(bot().target(), &yard[1]);
    ASSERT_TRUE(step_until([&] { return yard[1].status->slaps_received == 1; }, 8));
    EXPECT_EQ(yard[0].status->slaps_given, 1);
    EXPECT_EQ(yard[1].current_state_id(), "Cry");
    // Crying, it is no target any more.
    step_to_active_frame();
    step_to_active_frame();
    EXPECT_NE(bot().target(), &yard[1]);
}

TEST_F(Bot_test, ItPicksUpAToyItReaches) {
    start_yard({{700, 600}, {1800, 1000}, {1800, 200}});
    Yoyo& yoyo = add_object<Yoyo>({1100, 650});
    bot().target_chances = {Target_type::HAND_OBJECT};
    bot().pick_target();
    ASSERT_EQ(bot().target(), &yoyo);
    ASSERT_TRUE(step_until([&] { return yard[0].held_object() == &yoyo; }, 8));
    EXPECT_FALSE(yoyo.available());
}

// Every piece of equipment full: the bot goes for one anyway and slaps its rider.
TEST_F(Bot_test, AtFullEquipmentItSlapsTheRider) {
    start_yard({{700, 500}, {1100, 600}, {1800, 200}});
    Yard_swing& swing = add_object<Yard_swing>({1100, 600});
    press_action1(1);
    ASSERT_EQ(yard[1].ridden_object(), &swing);
    bot().set_level(1);
    bot().target_chances = {Target_type::GROUND_OBJECT};
    bot().pick_target();
    EXPECT_EQ(bot().target(), &swing);
    EXPECT_FALSE(bot().target_is_available);
    ASSERT_TRUE(step_until([&] { return yard[1].status->slaps_received == 1; }, 8));
    EXPECT_EQ(yard[0].status->slaps_given, 1);
}

TEST_F(Bot_test, ItsNineSlotSnapshotComesBackWhole) {
    start_yard({{1000, 600}, {1400, 700}, {600, 500}}, 2);
    bot().set_level(1);
    bot().make_chased(yard[2]);
    bot().has_reached_end_area = true;
    bot().target_type = Target_type::ENDGAME;
    bot().set_target(marker("End_markers", "Marker2"));
    const Array saved = bot().save_snapshot();
    ASSERT_EQ(saved.size(), static_cast<size_t>(Pimlet_control_bot::SIZE));
    EXPECT_EQ(saved[Pimlet_control_bot::TARGET], Variant(Array{7, "Marker2"}));
    EXPECT_EQ(saved[Pimlet_control_bot::CHASER], Variant(yard[2].id));
    EXPECT_EQ(saved[Pimlet_control_bot::END_AREA], Variant(true));
    bot(1).restore_snapshot(saved);
    EXPECT_EQ(bot(1).save_snapshot(), saved);
    EXPECT_EQ(bot(1).chaser(), &yard[2]);

    // A remote's seven slots: no chaser and no end area.
    Array seven = saved;
    seven.resize(7);
    seven[Pimlet_control_bot::TARGET] = Array{1, "Marker_1"};
    bot(1).restore_snapshot(seven);
    EXPECT_EQ(bot(1).chaser(), nullptr);
    EXPECT_FALSE(bot(1).has_reached_end_area);
    EXPECT_EQ(bot(1).target(), marker("Markers", "Marker_1"));

    // A player's five, or a bot standing in for a player: the inputs only.
    bot(1).restore_snapshot(Array{true, false, false, Vector2{}, Vector2{}});
    EXPECT_EQ(bot(1).target(), marker("Markers", "Marker_1"));
    EXPECT_TRUE(bot(1).action1);
    EXPECT_EQ(bot(1).id(), "bot");
    EXPECT_FALSE(yard[1].is_player());
    yard[1].is_bot_player = true;
    EXPECT_EQ(bot(1).id(), "bot_player");
    EXPECT_TRUE(yard[1].is_player());
    bot(1).restore_snapshot(saved);
    EXPECT_EQ(bot(1).target(), marker("Markers", "Marker_1"));
    EXPECT_FALSE(bot(1).action1);
    EXPECT_TRUE(no_failed_check());
}

// What does not resolve is no target, and no step trips on it, whatever the kind.
TEST_F(Bot_test, ATargetThatDoesNotResolveIsNothing) {
    start_yard();
    const Array steering = bot().unstucker->save_snapshot();
    const std::vector<Array> lost = {
        {1, "Nowhere"}, {1, "../Markers"}, {2, 999}, {4, -1}, {5, "seven", true}, {6}, {7, ""}};
    for (const Array& descriptor : lost) {
        SCOPED_TRACE(Variant(descriptor).to_text());
        bot().target_type = Target_type::PIMLET;
        bot().set_target(&yard[1]);
        bot().restore_snapshot({false, false, false, Vector2{}, Vector2{}, steering, descriptor, -1, false});
        EXPECT_EQ(bot().target_type, Target_type::NOTHING);
        EXPECT_EQ(bot().target(), nullptr);
    }
    EXPECT_NE(test_app.output().find("invalid endgame target \n"), std::string::npos);

    // Lost while in use: every kind's step goes on without it (just off the equipment, it stays put).
    bot().target_chances = {Target_type::NOTHING};
    Node& markers = *yard.ground->get_node("Markers");
    for (int kind = 1; kind <= 7; ++kind) {
        SCOPED_TRACE(kind);
        Node2D& doomed = markers.emplace_child<Node2D>("Marker_doomed");
        doomed.position = {1000, 650};
        bot().target_type = static_cast<Target_type>(kind);
        bot().set_target(&doomed);
        markers.remove_child(doomed).reset();
        step_to_active_frame();
        step_to_active_frame();
        EXPECT_EQ(bot().walking_direction, Vector2{});
        EXPECT_EQ(yard[0].position, Vector2(1000, 600));
    }
}

// Only a bot that really rides taps to get off: its kind still says ON_OBJECT a moment after leaving.
TEST_F(Bot_test, TheBellTapLeavesRealEquipmentOnly) {
    start_yard();
    Yard_swing& swing = add_object<Yard_swing>({1000, 600});
    struct Case {
        bool riding;
        Target_type kind;
    };
    const std::vector<Case> cases = {
        {true, Target_type::GROUND_OBJECT}, {true, Target_type::ON_OBJECT}, {false, Target_type::ON_OBJECT}};
    for (const Case& c : cases) {
        for (bool bell : {false, true}) {
            SCOPED_TRACE(std::to_string(c.riding) + " " + std::to_string(bell));
            bot().has_reached_end_area = false;
            if (c.riding && !yard[0].ridden_object()) {
                yard[0].set_global_position({1000, 600});
                press_action1(0);
            }
            ASSERT_EQ(yard[0].ridden_object() != nullptr, c.riding);
            bot().target_type = c.kind;
            bot().set_target(&swing);
            bot().target_chances = {Target_type::NOTHING};
            forget_pending();
            if (bell) {
                apply(0, "activate_endgame");
                EXPECT_EQ(bot().target_type, Target_type::ENDGAME);
                EXPECT_EQ(yard[0].ridden_object(), nullptr);
                EXPECT_NE(yard[0].current_state_id(), "Slap");
            } else {
                bot().target_change_timer->timeout.emit();
                EXPECT_EQ(pending_count(0, "start_action1"), c.riding ? 1 : 0);
                step_to_active_frame();
                EXPECT_EQ(yard[0].ridden_object(), nullptr);
            }
            step_until([&] { return yard[0].current_state_id() == "Idle"; }, 1);
        }
    }
    EXPECT_TRUE(no_failed_check());
}

class Bot_network_test : public testing::TestWithParam<uint64_t> {};

// Two bots on the host, seen on the guest through remote bot controls: both machines end alike.
TEST_P(Bot_network_test, TheGuestSeesTheHostsBotsAsTheyAre) {
    Yard_net net(2, slow_lossy_link(GetParam(), 0.1));
    Yard_setup layout;
    layout.starts = {{300, 1000}, {1700, 1000}, {800, 600}, {1200, 600}};
    layout.control_kind = [](size_t) { return Control_kind::BOT; };
    ASSERT_TRUE(net.start(layout));
    const auto bot_of = [&](size_t machine, size_t i) {
        return dynamic_cast<Pimlet_control_bot*>(&net.yards[machine][i].control());
    };
    net.net.on(0, [&] {
        PRNG::generator(false).seed(GetParam());
        for (size_t i : {2u, 3u}) {
            bot_of(0, i)->set_level(1);
            bot_of(0, i)->set_bot_type(Bot_type::PSYCHO);
            bot_of(0, i)->start();
        }
    });
    ASSERT_EQ(bot_of(1, 2), nullptr);
    net.net.step(8 * TICKS_PER_SECOND);
    // The bots stand still from now on, and both machines settle.
    net.net.on(0, [&] {
        for (size_t i : {2u, 3u}) {
            Pimlet_control_bot& b = *bot_of(0, i);
            b.target_chances = {Target_type::NOTHING};
            b.target_chances_object = {Target_type::NOTHING};
            b.pick_target();
        }
    });
    net.net.step(5 * TICKS_PER_SECOND);

    const std::vector<Array> host = net.state(0);
    const std::vector<Array> guest = net.state(1);
    for (size_t i = 0; i < host.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(same_state(host[i][Pimlet::POSITION], guest[i][Pimlet::POSITION], 1e-6))
            << host[i][Pimlet::POSITION].to_text() << " " << guest[i][Pimlet::POSITION].to_text();
        EXPECT_EQ(host[i][Pimlet::STATE], guest[i][Pimlet::STATE]);
        EXPECT_EQ(host[i][Pimlet::STATUS], guest[i][Pimlet::STATUS]);
    }
    // The guest's remote bots know the targets of the host's.
    for (size_t i : {2u, 3u}) {
        Array target = host[i][Pimlet::CONTROL].as_array()[Pimlet_control_bot::TARGET].as_array();
        EXPECT_EQ(guest[i][Pimlet::CONTROL].as_array()[Pimlet_control_bot::TARGET], Variant(target));
    }
    // They did play: somebody was slapped.
    int slaps = 0;
    net.net.on(0, [&] {
        for (size_t i = 0; i < 4; ++i)
            slaps += net.yards[0][i].status->slaps_received;
    });
    EXPECT_GT(slaps, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Bot_network_test, testing::Values(1, 2));

}  // namespace
