/*
 * Exercises a whole pimlet among others: reaching, slapping, picking up and stealing toys, riding
 * equipment, swapping its body or control, and saving and restoring it. An action works on lists
 * of ids that get_collisions() fills; reachable_object() and reachable_ground_object() turn those
 * into the one target, and the outcome shows in the states, objectives and counters of both sides.
 * Tests that inspect a target without acting call get_collisions() first, because the lists go
 * stale when something moves, is taken or is dropped.
 */
#include "pimlet/pimlet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/drawables2d.h"
#include "ground_objects/swing/swing.h"
#include "hand_objects/ball.h"
#include "hand_objects/toy.h"
#include "network/rewindable_timer.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/state/pimlet_state.h"
#include "ui/camera.h"
#include "utils/load.h"
#include "utils/state_machine.h"
#include "yard/yard_fixture.h"
#include "yard/yard_objects.h"

namespace {

const Vector2 RIGHT{1, 0};

// Three pimlets in a row facing right: the first reaches the second (nearer) and the third.
class Pimlet_test : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        // From the first pimlet the others are 120, 180 and 1000 px away. The fourth is out of
        // everyone's reach and serves the tests that need a pimlet on its own.
        setup.starts = {{500, 600}, {620, 600}, {680, 600}, {1500, 600}};
        start(setup);
        for (size_t i = 0; i < 4; ++i)
            apply(i, "set_action_direction", RIGHT);
        step();
    }
    // Replaces the objectives with known ones, so a test can check statuses by index in the order
    // given here.
    void objectives_for(size_t i, std::vector<Objectives::Objective> drawn) {
        yard[i].objectives->set_objectives(std::move(drawn));
    }
};

// Code finds these nodes by path, so renaming or moving one in the scene breaks lookups that the
// compiler cannot catch.
TEST_F(Pimlet_test, TheSceneHoldsTheNodesThePimletIsAddressedBy) {
    Result<Loaded_scene> scene = load().scene("pimlet/pimlet");
    ASSERT_TRUE(scene.ok());
    std::unique_ptr<Node> made = scene.value().instantiate();
    auto* pimlet = dynamic_cast<Pimlet*>(made.get());
    ASSERT_NE(pimlet, nullptr);
    for (const char* path : {"Pimlet_body", "Pimlet_body/Animations", "CanvasLayer/Name_label",
                             "CanvasLayer/Path_to_target", "States/Idle", "States/Walk", "States/Slap",
                             "States/Cry", "States/Sleep", "Hand", "Reaching_area", "Body", "Feet"})
        EXPECT_NE(pimlet->get_node(path), nullptr) << path;
    EXPECT_NE(dynamic_cast<State_machine*>(pimlet->get_node("States")), nullptr);
    EXPECT_EQ(pimlet->get_node_as<Area2d>("Hand")->shapes().size(), 1u);
    // The index is converted to an unsigned one when used to look up the shape, so a negative
    // value must not occur.
    EXPECT_GE(pimlet->ground_collision_shape(), 0);
    EXPECT_EQ(pimlet->get_node_as<Line2D>("CanvasLayer/Path_to_target")->points.size(), 2u);
}

// The role goes inside a bot's brackets and its colour wins over the bot's gold. The label alone
// is decorated: pimlet_name keeps the bare name.
TEST_F(Pimlet_test, TheNameLabelTellsBotsAndSpecialRoles) {
    struct Case {
        bool bot;
        std::string special, text;
        Color color;
    };
    const std::vector<Case> cases = {
        {false, "", "Ann", Pimlet::WHITE},
        {true, "", "[Ann]", Pimlet::GOLD},
        {false, "IT", "Ann (IT)", Pimlet::ORANGE_RED},
        {true, "IT", "[Ann (IT)]", Pimlet::ORANGE_RED},
    };
    for (const Case& c : cases) {
        yard[0].update_name("Ann", c.bot, c.special);
        EXPECT_EQ(yard[0].name_label().text, c.text);
        EXPECT_EQ(yard[0].name_label().color, c.color);
        EXPECT_EQ(yard[0].pimlet_name, "Ann");
    }
    EXPECT_EQ(yard[0].full_id(), "Ann[" + std::to_string(yard[0].id) + ",control]");
}

TEST_F(Pimlet_test, TheHandReachesTheNearestSlappablePimlet) {
    // Fills the list by distance, 120 px before 180 px. It still lists those who cannot be
    // slapped; they are filtered out when the target is chosen.
    yard[0].get_collisions();
    EXPECT_EQ(yard[0].reachable_objects_list, (Array{yard[1].id, yard[2].id}));
    Reach reach = yard[0].reachable_object();
    EXPECT_EQ(reach.pimlets, (std::vector<Pimlet*>{&yard[1]}));
    // An invulnerable one is skipped, and with all of them so, nothing is reached.
    yard[1].invulnerability_timer->start();
    EXPECT_EQ(yard[0].reachable_object().pimlets, (std::vector<Pimlet*>{&yard[2]}));
    // Crying makes it unslappable by another route than the timer, so both reasons to skip a
    // pimlet are covered.
    yard[2].change_state("Cry");
    EXPECT_TRUE(yard[0].reachable_object().empty());
}

TEST_F(Pimlet_test, AHitSlapsTheNearerOneOnly) {
    // Both pimlets are in reach, yet the slap ends at the nearest one: the third stays Idle.
    Pimlet_test::press_action1(0);
    EXPECT_EQ(yard[0].current_state_id(), "Slap");
    // The first element of the slap's argument tells whether it hit somebody.
    EXPECT_EQ(yard[0].states().argument().as_array()[0], Variant(true));
    EXPECT_EQ(yard[1].current_state_id(), "Cry");
    EXPECT_EQ(yard[2].current_state_id(), "Idle");
    EXPECT_EQ(yard[0].status->slaps_given, 1);
    EXPECT_EQ(yard[1].status->slaps_received, 1);
    EXPECT_TRUE(yard[1].status->pimlets_who_slapped.has(yard[0].id));
    // The pair goes to the timeline as slapper first, then slapped.
    EXPECT_TRUE(timeline().interacting_objects().has(Array{yard[0].id, yard[1].id}));
    // The first action held again does nothing: the event changes nothing.
    apply(0, "start_action1");
    apply(0, "start_action1");
    EXPECT_EQ(yard[0].status->slaps_given, 1);
}

TEST_F(Pimlet_test, NothingInReachSlapsTheAir) {
    press_action1(3);
    EXPECT_EQ(yard[3].current_state_id(), "Slap");
    EXPECT_EQ(yard[3].states().argument().as_array()[0], Variant(false));
    EXPECT_EQ(yard[3].status->slaps_given, 0);
}

// The swing is 60 px away and comes first in the list, the yoyo 20 px and second, so the choice
// cannot come from list order: a toy goes before equipment.
TEST_F(Pimlet_test, AToyInReachIsPickedUpBeforeEquipment) {
    Swing& swing = add_object<Swing>({1560, 600});
    Yoyo& yoyo = add_object<Yoyo>({1520, 600});
    objectives_for(3, {{Objectives::Type::NO_KEEP, "Yoyo"}, {Objectives::Type::NO_PLAY, "Swing"}});
    yard[3].get_collisions();
    EXPECT_EQ(yard[3].reachable_ground_objects_list, (Array{swing.id, yoyo.id}));
    EXPECT_EQ(yard[3].reachable_ground_object(), &yoyo);
    press_action1(3);
    EXPECT_EQ(yard[3].current_state_id(), "Yoyo_idle");
    EXPECT_EQ(yard[3].held_object(), &yoyo);
    EXPECT_FALSE(yoyo.available());
    // Taking the yoyo breaks the objective about keeping it. The one about the swing stays open,
    // since being in reach is not playing.
    EXPECT_EQ(yard[3].objectives->status[0], Objectives::Status::FAILED);
    EXPECT_EQ(yard[3].objectives->status[1], Objectives::Status::TODO);
    // Being handed one, as at the start of a recess, is not taking one.
    Yoyo& handed = add_object<Yoyo>({300, 300});
    objectives_for(2, {{Objectives::Type::NO_KEEP, "Yoyo"}});
    // The toy lies far from this pimlet: assign_object() needs neither reach nor an action.
    yard[2].assign_object(handed);
    EXPECT_EQ(yard[2].held_object(), &handed);
    EXPECT_EQ(yard[2].objectives->status[0], Objectives::Status::TODO);
    // Held, it is no longer in reach: the swing is.
    yard[3].get_collisions();
    EXPECT_EQ(yard[3].reachable_ground_object(), &swing);
    // Dropped where the pimlet stands.
    yard[3].drop();
    EXPECT_TRUE(yoyo.available());
    EXPECT_EQ(yoyo.global_position(), yard[3].global_position());
    EXPECT_EQ(yard[3].current_state_id(), "Idle");
}

// The same action mounts and leaves. Mounting alone fails the objective against playing, and a
// rider cannot sprint.
TEST_F(Pimlet_test, EquipmentIsMountedAndLeftWithTheFirstAction) {
    Swing& swing = add_object<Swing>({1560, 600});
    objectives_for(3, {{Objectives::Type::NO_PLAY, "Swing"}});
    press_action1(3);
    EXPECT_EQ(yard[3].current_state_id(), "Swing");
    EXPECT_EQ(yard[3].states().argument().as_array()[0], Variant(swing.id));
    EXPECT_TRUE(swing.is_pimlet_on(yard[3]));
    EXPECT_EQ(yard[3].ridden_object(), &swing);
    EXPECT_FALSE(yard[3].can_sprint());
    EXPECT_EQ(yard[3].objectives->status[0], Objectives::Status::FAILED);
    // Leaving, even with someone in reach, by the walking direction.
    yard[2].set_global_position(yard[3].global_position() + Vector2{60, 0});
    // The held direction decides the state after leaving: Walk here, not Idle.
    apply(3, "set_walking_direction", RIGHT);
    press_action1(3);
    EXPECT_EQ(yard[3].current_state_id(), "Walk");
    EXPECT_FALSE(swing.is_pimlet_on(yard[3]));
    EXPECT_EQ(yard[2].status->slaps_received, 0);
}

TEST_F(Pimlet_test, ARiderIsSlappedThroughTheSlapZoneEvenWhenInvulnerable) {
    Yard_swing& swing = add_object<Yard_swing>({700, 600});
    press_action1(2);  // yard[2] stands on it: it mounts
    ASSERT_EQ(swing.rider, &yard[2]);
    // On foot this would take it off the list of targets, as the reach test shows; on the swing it
    // must not help.
    yard[2].invulnerability_timer->start();
    yard[0].get_collisions();
    // The nearer pimlet on foot is listed first, the slap zone last: the rider still wins.
    EXPECT_EQ(yard[0].reachable_objects_list, (Array{yard[1].id, yard[2].id, Array{swing.id, 0}}));
    // A slap zone is listed as an array of the equipment's id and a zone index instead of a plain
    // id. The rider shows up both ways, and it is the zone entry that lets it be chosen over the
    // nearer pimlet.
    EXPECT_EQ(yard[0].reachable_object().pimlets, (std::vector<Pimlet*>{&yard[2]}));
    press_action1(0);
    // Being slapped also throws the rider off, so the swing is free again.
    EXPECT_EQ(yard[2].current_state_id(), "Cry");
    EXPECT_EQ(swing.rider, nullptr);
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
}

TEST_F(Pimlet_test, SlappingAHolderStealsItsToy) {
    Yoyo& yoyo = add_object<Yoyo>({620, 600});
    yard[1].assign_object(yoyo);
    ASSERT_EQ(yard[1].current_state_id(), "Yoyo_idle");
    // One slap settles several objectives at once: it completes the theft and breaks the ban on
    // stealing for the slapper, and breaks the victim's objective of not being robbed.
    objectives_for(0, {{Objectives::Type::STEAL, "Yoyo"}, {Objectives::Type::NO_STEAL, ""}});
    objectives_for(1, {{Objectives::Type::NO_STOLEN, ""}});
    std::vector<Hand_object*> stolen;
    // Collecting every emission in a list also catches a signal sent twice for one theft.
    yard[0].has_just_stolen_object.connect_free([&](Hand_object& toy) { stolen.push_back(&toy); });

    press_action1(0);
    EXPECT_EQ(yard[0].held_object(), &yoyo);
    EXPECT_EQ(yard[1].held_object(), nullptr);
    EXPECT_EQ(stolen, (std::vector<Hand_object*>{&yoyo}));
    // The slapper keeps slapping and takes the toy's state when the slap ends; the victim cries.
    EXPECT_EQ(yard[0].current_state_id(), "Slap");
    EXPECT_EQ(yard[1].current_state_id(), "Cry");
    EXPECT_EQ(yard[0].objectives->status,
              (std::vector{Objectives::Status::DONE, Objectives::Status::FAILED}));
    EXPECT_EQ(yard[1].objectives->status, (std::vector{Objectives::Status::FAILED}));
    // A slap that hit lasts 242 ms, about 15 ticks, so 20 are enough to see the state that follows
    // it.
    step(20);
    EXPECT_EQ(yard[0].current_state_id(), "Yoyo_idle");
    // The toy's state carries the id of the toy as its argument.
    EXPECT_EQ(yard[0].states().argument(), Variant(yoyo.id));
}

// Entering Cry makes the holder lose a ball but keep a yoyo. The yoyo is held through the cry, and
// its state comes back afterwards.
TEST_F(Pimlet_test, ACryingHolderOfTheBallLetsItGo) {
    Ball& ball = add_object<Ball>({1500, 600});
    Yoyo& yoyo = add_object<Yoyo>({500, 600});
    yard[3].assign_object(ball);
    yard[0].assign_object(yoyo);
    yard[3].change_state("Cry");
    yard[0].change_state("Cry");
    EXPECT_EQ(yard[3].held_object(), nullptr);
    EXPECT_TRUE(ball.available());
    EXPECT_EQ(yard[0].held_object(), &yoyo);
    // Longer than the 90 ticks a slapped pimlet cries.
    step(100);
    EXPECT_EQ(yard[0].current_state_id(), "Yoyo_idle");
}

TEST_F(Pimlet_test, ChaseModesAnswerTheFirstActionThemselves) {
    // With this flag the action only emits has_just_interacted. The second pimlet is in reach and
    // would otherwise be slapped, so both staying Idle shows that nothing else ran.
    yard[0].game_flags.has_custom_interactions = true;
    int interactions = 0;
    yard[0].has_just_interacted.connect_free([&] { ++interactions; });
    press_action1(0);
    EXPECT_EQ(interactions, 1);
    EXPECT_EQ(yard[0].current_state_id(), "Idle");
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
}

// The swing stands where the mounting test reaches it. With the flag off it is no target, and the
// action falls through to a slap in the air.
TEST_F(Pimlet_test, EquipmentIsOutOfReachInModesWithoutIt) {
    add_object<Swing>({1560, 600});
    yard[3].game_flags.has_ground_object_interactions = false;
    yard[3].get_collisions();
    EXPECT_EQ(yard[3].reachable_ground_object(), nullptr);
    press_action1(3);
    EXPECT_EQ(yard[3].current_state_id(), "Slap");
}

// push_body() swaps in another body and keeps the pimlet's own in saved_body; pop_body() swaps it
// back. The camera moves to whichever body is current, and the mood is carried over in both
// directions. Only one body can be pushed at a time, and a refused call logs a message and changes
// nothing.
TEST_F(Pimlet_test, ABodyIsPushedOnceAndPoppedOnce) {
    yard[0].init_camera();
    ASSERT_NE(yard[0].camera, nullptr);
    Pimlet_body& own = yard[0].base_body();
    // An uneven offset, so a camera reset to the origin while changing parents would be noticed.
    yard[0].camera->position = {12, -7};
    // The toy's body starts under another parent, so the push has to take it from there as well as
    // attach it.
    auto holder = std::make_unique<Node>("Toy");
    Pimlet_body& toy_body = holder->emplace_child<Pimlet_body>("Toy_body");
    own.update_mood(Pimlet_config::SAD);

    yard[0].push_body(toy_body);
    EXPECT_EQ(yard[0].body, &toy_body);
    EXPECT_EQ(yard[0].saved_body, &own);
    EXPECT_EQ(&yard[0].base_body(), &own);
    // While another body is pushed the own one hangs on no parent; saved_body is what leads back
    // to it.
    EXPECT_EQ(own.parent(), nullptr);
    EXPECT_EQ(toy_body.parent(), &yard[0]);
    EXPECT_EQ(yard[0].camera->parent(), &toy_body);
    EXPECT_EQ(yard[0].camera->position, (Vector2{12, -7}));
    EXPECT_EQ(toy_body.current_mood, Pimlet_config::SAD);
    EXPECT_EQ(toy_body.skin, yard[0].skin);

    auto other = std::make_unique<Node>("Other");
    Pimlet_body& second = other->emplace_child<Pimlet_body>();
    // Refused because a body is already pushed: a second push would overwrite saved_body and lose
    // the way back to the own one.
    yard[0].push_body(second);
    EXPECT_NE(test_app.output().find(yard[0].pimlet_name + " trying to push already pushed body"),
              std::string::npos);
    EXPECT_EQ(yard[0].body, &toy_body);

    // Changed while pushed, so the own body can only get this mood through the pop.
    toy_body.update_mood(Pimlet_config::HAPPIEST);
    // The caller becomes the owner of the popped body and decides where it goes next.
    std::unique_ptr<Pimlet_body> back = yard[0].pop_body();
    EXPECT_EQ(back.get(), &toy_body);
    EXPECT_EQ(yard[0].body, &own);
    EXPECT_EQ(yard[0].saved_body, nullptr);
    EXPECT_EQ(own.parent(), &yard[0]);
    EXPECT_EQ(yard[0].camera->parent(), &own);
    EXPECT_EQ(own.current_mood, Pimlet_config::HAPPIEST);

    // Without a push there is nothing to hand back, so the result is null and the own body stays
    // in place.
    EXPECT_EQ(yard[0].pop_body(), nullptr);
    EXPECT_NE(test_app.output().find(yard[0].pimlet_name + " trying to pop body that was never pushed"),
              std::string::npos);
    // The own body is a child already; pushing it would make it its own replacement.
    yard[0].push_body(own);
    EXPECT_NE(test_app.output().find("Body pushed is already child of pimlet"), std::string::npos);
    EXPECT_EQ(yard[0].body, &own);
}

TEST_F(Pimlet_test, TheSnapshotHasSevenSlotsAndComesBackWhole) {
    objectives_for(1, {{Objectives::Type::NO_SCOLD, ""}});
    apply(1, "set_walking_direction", Vector2{0, 1});
    step(10);
    // Puts something worth saving in the slots: a state with an argument and a running timer, a
    // held direction, a failed objective and a count of scolds.
    yard[1].change_state("Cry", Pimlet_state_cry::SCOLDED);
    yard[1].receive_scold();
    step(30);
    const Array saved = yard[1].save_snapshot();
    ASSERT_EQ(saved.size(), static_cast<size_t>(Pimlet::SIZE));
    EXPECT_EQ(saved[Pimlet::STATE].as_array()[0], Variant("Cry"));
    EXPECT_EQ(saved[Pimlet::CONTROL].as_array().size(), static_cast<size_t>(Pimlet_control::SIZE));
    EXPECT_EQ(saved[Pimlet::STATUS].as_array().size(), static_cast<size_t>(Pimlet_status::SIZE));
    // Objectives are saved as their statuses alone, as integers; which objectives were drawn is
    // not in the snapshot.
    EXPECT_EQ(saved[Pimlet::OBJECTIVES], Variant(Array{static_cast<int>(Objectives::Status::FAILED)}));
    const Array lists = saved[Pimlet::COLLISIONS].as_array();
    EXPECT_EQ(lists[0], Variant(yard[1].reachable_objects_list));

    // Somewhere else, in another state, with other inputs: the restore puts all of it back.
    apply(1, "set_walking_direction", Vector2{-1, 0});
    yard[1].change_state("Sleep");
    yard[1].position = {1000, 1000};
    yard[1].status->slaps_given = 7;
    yard[1].reachable_objects_list = {};
    yard[1].restore_snapshot(saved);
    // Comparing a second snapshot covers all slots at once, including the time elapsed in the cry.
    // Both are printed on failure to show which slot differs.
    const Array again = yard[1].save_snapshot();
    EXPECT_EQ(again, saved) << Variant(again).to_text() << "\n" << Variant(saved).to_text();
}

// On the host a restore leaves the objective statuses as they are, so the failure from a scold
// survives going back to a snapshot taken before it. Elsewhere the snapshot's statuses are taken
// over as they come.
TEST_F(Pimlet_test, TheHostKeepsItsMarksAcrossRestoresAndAGuestTakesTheHosts) {
    objectives_for(0, {{Objectives::Type::NO_SPRINT, ""}, {Objectives::Type::NO_SCOLD, ""}});
    const Array before = yard[0].save_snapshot();
    yard[0].receive_scold();
    yard[0].restore_snapshot(before);
    // A mark made since this machine's own snapshot is not taken back.
    EXPECT_EQ(yard[0].objectives->status[1], Objectives::Status::FAILED);
    // Off the host (as on a guest) the host's statuses replace them.
    network().close_connection();
    ASSERT_FALSE(network().is_server());
    Array from_host = before;
    from_host[Pimlet::OBJECTIVES] = Array{static_cast<int>(Objectives::Status::DONE), 0};
    yard[0].restore_snapshot(from_host);
    EXPECT_EQ(yard[0].objectives->status, (std::vector{Objectives::Status::DONE, Objectives::Status::TODO}));
}

TEST_F(Pimlet_test, ARestoredIdThatNamesNothingReachesNothing) {
    Array saved = yard[0].save_snapshot();
    // Covers each form an entry can take: a plain id, an equipment and zone pair, and text that is
    // no id at all. The second array is the list of ground objects.
    saved[Pimlet::COLLISIONS] = Array{Array{999, Array{998, 0}, "x"}, Array{997}};
    Array status = saved[Pimlet::STATUS].as_array();
    // An unknown id for the held object must restore as holding nothing.
    status[Pimlet_status::OBJECT] = 996;
    saved[Pimlet::STATUS] = status;
    yard[0].restore_snapshot(saved);
    EXPECT_TRUE(yard[0].reachable_object().empty());
    EXPECT_EQ(yard[0].reachable_ground_object(), nullptr);
    EXPECT_EQ(yard[0].held_object(), nullptr);
    press_action1(0);  // lists rebuilt: the real neighbour is slapped
    EXPECT_EQ(yard[1].current_state_id(), "Cry");
}

// These names have a fixed look in the configuration. It is picked twice, on new pimlets outside
// the yard, because a random pick could match once by chance.
TEST_F(Pimlet_test, APredefinedNameAlwaysGetsItsLook) {
    const Dictionary& predefined = pimlet_config().PREDEFINED_SKINS;
    // Checked first, since the next line dereferences begin().
    ASSERT_GT(predefined.size(), 0u);
    const auto& [name, look] = *predefined.begin();
    Pimlet_skin expected;
    expected.from_array(look.as_array());
    for (int i = 0; i < 2; ++i) {
        Pimlet pimlet;
        pimlet.update_name(name.as_text());
        pimlet.pick_skin();
        EXPECT_EQ(pimlet.skin->to_array(), expected.to_array());
    }
}

// The plain Walk state does not count as walking here; a toy's walking state does. The pimlet
// never holds the ball, so the state alone decides.
TEST_F(Pimlet_test, IsWalkingMeansAToysWalk) {
    add_object<Ball>({0, 0});
    apply(0, "set_walking_direction", RIGHT);
    step();
    EXPECT_EQ(yard[0].current_state_id(), "Walk");
    EXPECT_FALSE(yard[0].is_walking());
    yard[0].change_state("Ball_walk");
    EXPECT_TRUE(yard[0].is_walking());
}

// The new control must take over without the state being entered again: the argument, which
// includes the time elapsed, has to stay the same.
TEST_F(Pimlet_test, SwappingTheControlKeepsTheStateAndMovesItsConnections) {
    yard[0].change_state("Cry", Pimlet_state_cry::SCOLDED);
    step(10);
    const Variant argument = yard[0].states().argument();
    Pimlet_control& old = yard[0].control();
    yard[0].set_control(std::make_unique<Pimlet_control>());
    // The old control is compared by address alone, as the pimlet has let go of it.
    EXPECT_NE(&yard[0].control(), &old);
    EXPECT_EQ(yard[0].current_state_id(), "Cry");
    EXPECT_EQ(yard[0].states().argument(), argument);
    yard[0].change_state("Idle");
    // This input arrives through the new control, so reaching Slap proves that its signals are
    // connected.
    press_action1(0);
    EXPECT_EQ(yard[0].current_state_id(), "Slap");
}

}  // namespace

namespace {

// A listed name's look is random, but its head style and voice follow the name's gender.
TEST_F(Pimlet_test, AListedNameDrawsAHeadAndVoiceOfItsGender) {
    const std::vector<std::string>& names = pimlet_config().POSSIBLE_NAMES;
    ASSERT_EQ(names.size(), static_cast<size_t>(Pimlet_config::NB_NAMES));
    struct Case {
        size_t name;
        int likeliest_head, likeliest_voice, rarest_voice;
    };
    // Names are split by index: those before FIRST_GIRL_NAME lean to head 0 and a low voice, those
    // from it on to head 1 and a high one. The first name of each group stands for the rest.
    const Case cases[] = {
        {0, 0, Pimlet_config::LOW, Pimlet_config::HIGH},
        {static_cast<size_t>(Pimlet_config::FIRST_GIRL_NAME), 1, Pimlet_config::HIGH, Pimlet_config::LOW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(names[c.name]);
        // A predefined name has one fixed look, so counting its draws would say nothing about the
        // random choice.
        if (pimlet_config().PREDEFINED_SKINS.find(names[c.name])) continue;
        // Six head styles and three voices. The at() calls below throw on a value outside these
        // ranges.
        std::vector<int> heads(6), voices(3);
        for (int i = 0; i < 300; ++i) {
            Pimlet pimlet;
            pimlet.update_name(names[c.name]);
            pimlet.pick_skin();
            ++heads.at(static_cast<size_t>(pimlet.skin->head_skin));
            ++voices.at(static_cast<size_t>(pimlet.skin->voice_pitch));
        }
        // The draw is weighted, not fixed, so the test compares which values come up most and
        // least in 300 draws and sets no exact counts.
        EXPECT_EQ(std::max_element(heads.begin(), heads.end()) - heads.begin(), c.likeliest_head);
        EXPECT_EQ(std::max_element(voices.begin(), voices.end()) - voices.begin(), c.likeliest_voice);
        EXPECT_EQ(std::min_element(voices.begin(), voices.end()) - voices.begin(), c.rarest_voice);
    }
}

}  // namespace
