/*
 * Plays animations, moods, facing and blinks on a Pimlet_body and reads the outcome from its
 * sprites, emitters, timers and sounds. Many checks read region_rect, whose x picks a column of
 * the sprite sheet and whose y picks a row. Movements run on the body's main player and show the
 * current view, while each pose has a node and a player of its own and replaces that view. Some
 * tests hand the body a surrogate rig, which then takes moods and facing in place of the body's
 * own sprites.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "pimlet/body_effects.h"
#include "pimlet/pimlet_animations.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_body_test.h"
#include "pimlet/pimlet_rig_scene.h"
#include "pimlet/pimlet_skin.h"
#include "utils/utils.h"

namespace {

using Mood = Pimlet_config::Mood;
using Part = Pimlet_sprites::Part;

// Poses that the next movement hides again. Sleep is left out because it stays visible once
// played.
const std::vector<std::string> OTHER_POSES = {"Cry", "Celebrate", "Waiting", "Caught"};

class Pimlet_body_animation_test : public Pimlet_body_fixture {
  protected:
    Pimlet_animations& main() { return body->animations(); }
    // A pose's player sits below the pose's own node, so "Cry" is looked up as "Cry/Animation".
    AnimationPlayer& pose_player(const std::string& pose) {
        return *body->get_node_as<AnimationPlayer>(pose + "/Animation");
    }
    bool visible(const std::string& path) { return body->get_node_as<CanvasItem>(path)->visible; }
    bool emitting(const std::string& name) { return body->get_node_as<Particle_emitter>(name)->emitting; }
    // The column holds expression and view together: Skin_D adds 0, Skin_DS 100 and Skin_S 200, so
    // 1300 on Skin_DS means expression 1200.
    double eyes_x(const std::string& view) {
        return sprite(view + "/Hip/Torso/Head/Eyes").region_rect.position.x;
    }
    // A rig of one or five views, as equipment holds for its rider.
    std::shared_ptr<Pimlet_sprites> seat_rig(const std::vector<std::string>& views) {
        // The seat hangs on the tree root, outside the body, so the body's own nodes stay in place
        // while this rig is in use.
        Node2D& seat = test_app.app().tree().root().emplace_child<Node2D>("Seat");
        for (const std::string& view : views)
            build_pimlet_view(seat, view, pimlet_view_column(view));
        auto rig = std::make_shared<Pimlet_sprites>();
        rig->init(seat);
        return rig;
    }
};

// ---- play_animation ----

TEST_F(Pimlet_body_animation_test, AMovementAlreadyPlayingGoesOnWhileAnotherOneStartsOver) {
    body->play_animation("Run");
    // Ten ticks move the position off 0; without them a restart by the second call could not be
    // told from going on.
    step(10);
    const double at = main().current_animation_position();
    ASSERT_GT(at, 0);
    body->play_animation("Run");
    EXPECT_EQ(main().current_animation_position(), at);
    body->play_animation("Sprint");
    EXPECT_EQ(main().current_animation(), "Sprint");
    EXPECT_EQ(main().current_animation_position(), 0);
    // The empty name stops the player instead of looking for an animation.
    body->play_animation("");
    EXPECT_FALSE(main().is_playing());
}

TEST_F(Pimlet_body_animation_test, IdleStartsSomewhereInItsFirstTwoSeconds) {
    std::vector<double> starts;
    for (int i = 0; i < 6; ++i) {
        // Walk comes in between because a repeated Idle would just go on and keep its first start.
        body->play_animation("Walk");
        body->play_animation("Idle");
        starts.push_back(main().current_animation_position());
    }
    for (double at : starts) {
        EXPECT_GE(at, 0);
        EXPECT_LE(at, 2);
    }
    // Six equal starts would pass the range check as well; the spread shows that the start is
    // drawn anew.
    EXPECT_GT(std::ranges::max(starts) - std::ranges::min(starts), 0.01);
}

TEST_F(Pimlet_body_animation_test, MovementsSetLimbsAndWindAndShowTheView) {
    struct Row {
        const char* name;
        double arms_y;
        bool slap;
        double legs_y;
    };
    // Walk, Run and Sprint take arm and leg rows 100 below the resting ones. Slap keeps the
    // resting legs and swaps the right arm for Arm_slap with its wind.
    const Row rows[] = {{"Idle", 900, false, 1300},
                        {"Walk", 1000, false, 1400},
                        {"Run", 1000, false, 1400},
                        {"Sprint", 1000, false, 1400},
                        {"Slap", 900, true, 1300}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cry comes first in every round, so that each movement has to hide a pose, stop its
        // player and end the tears.
        body->play_animation("Cry");
        body->play_animation(row.name);
        EXPECT_EQ(main().current_animation(), row.name);
        EXPECT_TRUE(visible("Skin_DS"));
        for (const std::string& pose : OTHER_POSES) {
            EXPECT_FALSE(visible(pose));
            EXPECT_FALSE(pose_player(pose).is_playing());
        }
        EXPECT_FALSE(emitting("Tears_L") || emitting("Tears_R"));
        EXPECT_EQ(sprite("Skin_DS/Hip/Leg_R").region_rect.position.y, row.legs_y);
        EXPECT_EQ(visible("Skin_DS/Hip/Torso/Arm_R"), !row.slap);
        EXPECT_EQ(visible("Skin_DS/Hip/Torso/Arm_slap"), row.slap);
        EXPECT_EQ(visible("Skin_DS/Hip/Torso/Arm_slap/Wind"), row.slap);
        EXPECT_EQ(sprite("Skin_D/Hip/Torso/Arm_L").show_behind_parent, row.slap);
        if (!row.slap) {
            EXPECT_EQ(sprite("Skin_S/Hip/Torso/Arm_L").region_rect.position.y, row.arms_y);
        }
    }
    // Slap was the last row, so these are its eyes: 1200 plus the offset of each view.
    EXPECT_EQ(eyes_x("Skin_D"), 1200);
    EXPECT_EQ(eyes_x("Skin_DS"), 1300);
    EXPECT_EQ(eyes_x("Skin_S"), 1400);
}

TEST_F(Pimlet_body_animation_test, CryingAgainRestartsWithANewSoundAtTheVoicesPitch) {
    struct Row {
        Pimlet_config::Voice_pitch voice;
        double low, high;
    };
    // Each voice has a centre, 1.2, 1.0 or 0.8, and a cry may stray 0.05 to either side.
    const Row rows[] = {{Pimlet_config::HIGH, 1.15, 1.25},
                        {Pimlet_config::MEDIUM, 0.95, 1.05},
                        {Pimlet_config::LOW, 0.75, 0.85}};
    const std::vector<std::string>& bank = pimlet_config().CRY_SOUNDS;
    // Long enough to be still sounding after the five ticks of each round.
    auto second = std::make_shared<Pcm>();
    second->samples.assign(48000, 0.1f);
    std::vector<std::string> asked;
    // Takes over the loading of sounds: it notes each path asked for and gives back one known Pcm.
    // The test can then tell which sound was chosen and that the body plays what it was given.
    pimlet_config().loaded_sound = [&](const std::string& path) {
        asked.push_back(path);
        return second;
    };
    for (const Row& row : rows) {
        auto skin = std::make_shared<Pimlet_skin>();
        skin->voice_pitch = row.voice;
        body->set_skin(skin);
        std::vector<std::string> sounds;
        std::vector<double> pitches;
        for (int i = 0; i < 8; ++i) {
            body->play_animation("Cry");
            step(5);
            ASSERT_TRUE(pose_player("Cry").is_playing());
            // Five ticks after the call the position is 5/60 s in every round; had the cry gone
            // on, the second round would read 10/60.
            EXPECT_NEAR(pose_player("Cry").current_animation_position(), 5.0 / 60, 1e-9);  // started over
            sounds.push_back(body->cry_sound().sound());
            // The name the body reports must be the path it asked for last.
            EXPECT_EQ(asked.back(), sounds.back());
            EXPECT_EQ(body->cry_sound().player().stream(), second);
            EXPECT_TRUE(body->cry_sound().is_playing());
            pitches.push_back(body->cry_sound().player().pitch_scale());
        }
        for (size_t i = 0; i < pitches.size(); ++i) {
            EXPECT_GE(pitches[i], row.low);
            EXPECT_LE(pitches[i], row.high);
            EXPECT_TRUE(std::ranges::find(bank, sounds[i]) != bank.end()) << sounds[i];
        }
        // The range check alone would also accept a fixed pitch.
        EXPECT_GT(std::ranges::max(pitches) - std::ranges::min(pitches), 0.001);
        EXPECT_GT(std::ranges::count(sounds, sounds[0]), 0);
        // Eight cries with the same sound would mean that it is not drawn again for each cry.
        EXPECT_LT(std::ranges::count(sounds, sounds[0]), 8);
    }
    EXPECT_TRUE(visible("Cry"));
    EXPECT_FALSE(visible("Skin_DS"));
    EXPECT_FALSE(main().is_playing());
    EXPECT_TRUE(emitting("Tears_L") && emitting("Tears_R"));
    EXPECT_EQ(sprite("Skin_S/Hip/Leg_L/Foot_L").region_rect.position.y, 1600);  // lifted

    // Ends tears and sound by itself, without another animation having to start.
    body->cancel_cry();
    EXPECT_FALSE(emitting("Tears_L") || emitting("Tears_R"));
    EXPECT_FALSE(body->cry_sound().is_playing());
}

TEST_F(Pimlet_body_animation_test, PosesReplaceTheViewAndSleepOutlastsEverything) {
    body->play_animation("Cry");
    // Going from pose to pose, the earlier pose has to be hidden too, not only the view.
    body->play_animation("Celebrate");
    EXPECT_FALSE(visible("Cry"));
    EXPECT_TRUE(visible("Celebrate"));
    EXPECT_EQ(sprite("Celebrate/Hip/Torso/Head/Eyes").region_rect.position.x, 600);
    const double speed = pose_player("Celebrate").speed_scale;
    EXPECT_GE(speed, 1.4);
    EXPECT_LE(speed, 1.7);

    body->play_animation("Waiting");
    EXPECT_TRUE(visible("Waiting"));
    EXPECT_TRUE(pose_player("Waiting").is_playing());

    // Sleep hides the other poses and keeps the tears off, then shows itself with its own emitter.
    body->play_animation("Sleep");
    for (const std::string& pose : OTHER_POSES)
        EXPECT_FALSE(visible(pose)) << pose;
    EXPECT_TRUE(visible("Sleep"));
    EXPECT_TRUE(emitting("Zzzz"));
    EXPECT_FALSE(emitting("Tears_L"));

    body->play_animation("Run");
    EXPECT_TRUE(visible("Skin_DS"));
    EXPECT_TRUE(visible("Sleep"));  // the last pose of a pimlet whose player left
    EXPECT_TRUE(emitting("Zzzz"));
}

TEST_F(Pimlet_body_animation_test, PlayingIsRefusedOnAnOrphanAndOnASurrogate) {
    // This body is never added to the tree, which is what makes it an orphan.
    Pimlet_body orphan;
    orphan.play_animation("Run");
    // The test app records a refusal as a halt and the call returns, so the list grows by one each
    // time: 1 here, 2 below.
    ASSERT_EQ(test_app.halts().size(), 1u);
    EXPECT_NE(test_app.halts()[0].find("Playing animation on orphan"), std::string::npos);
    EXPECT_FALSE(orphan.animations().is_playing());

    // With a surrogate set, the body still sits in the tree, so this refusal comes from the
    // surrogate alone and has its own message.
    body->init_from_surrogate(seat_rig({"Skin_S"}), "S");
    body->play_animation("Run");
    ASSERT_EQ(test_app.halts().size(), 2u);
    EXPECT_NE(test_app.halts()[1].find("Pimlet playing animation surrogate"), std::string::npos);
    EXPECT_FALSE(main().is_playing());
}

// ---- Limb operations ----

TEST_F(Pimlet_body_animation_test, FeetStayDownWhileIdlingOrWalking) {
    // A lifted foot uses the strip row 100 below the grounded one.
    const double ground = 1500, lifted = 1600;
    for (const char* name : {"Idle", "Walk"}) {
        body->play_animation(name);
        // Called directly, as the method keys of an animation would do. Under Idle and Walk the
        // steps must change neither feet nor arms.
        main().walk_animation_leg_R_up();
        main().walk_animation_leg_L_face_up();
        EXPECT_EQ(sprite("Skin_DS/Hip/Leg_R/Foot_R").region_rect.position.y, ground) << name;
        EXPECT_FALSE(sprite("Skin_D/Hip/Torso/Arm_L").show_behind_parent) << name;
    }
    body->play_animation("Run");
    main().walk_animation_leg_R_up();
    EXPECT_EQ(sprite("Skin_DS/Hip/Leg_R/Foot_R").region_rect.position.y, lifted);
    EXPECT_FALSE(sprite("Skin_DS/Hip/Leg_R").show_behind_parent);
    // The same step lifts the other foot here: Foot_R in Skin_DS, but Foot_L in Skin_US and
    // Skin_U.
    EXPECT_EQ(sprite("Skin_US/Hip/Leg_L/Foot_L").region_rect.position.y, lifted);
    EXPECT_EQ(sprite("Skin_U/Hip/Leg_L/Foot_L").region_rect.position.y, lifted);
    EXPECT_TRUE(sprite("Skin_D/Hip/Torso/Arm_R").show_behind_parent);
    // The face step serves the straight views, lifting Foot_L in Skin_D and Foot_R in Skin_U. In
    // Skin_D the arm on the side of the lifted foot goes behind the body.
    main().walk_animation_leg_L_face_up();
    EXPECT_EQ(sprite("Skin_D/Hip/Leg_L/Foot_L").region_rect.position.y, lifted);
    EXPECT_EQ(sprite("Skin_U/Hip/Leg_R/Foot_R").region_rect.position.y, lifted);
    EXPECT_TRUE(sprite("Skin_D/Hip/Torso/Arm_L").show_behind_parent);

    // One call undoes both steps: the feet return to the ground row and behind their legs, and the
    // arms come forward again.
    main().all_down();
    for (const char* view : {"Skin_D", "Skin_DS", "Skin_US", "Skin_U"}) {
        for (const char* side : {"R", "L"}) {
            const std::string foot = std::string(view) + "/Hip/Leg_" + side + "/Foot_" + side;
            EXPECT_EQ(sprite(foot).region_rect.position.y, ground) << foot;
            EXPECT_TRUE(sprite(foot).show_behind_parent) << foot;
        }
    }
    EXPECT_FALSE(sprite("Skin_D/Hip/Torso/Arm_R").show_behind_parent);
    EXPECT_FALSE(sprite("Skin_D/Hip/Torso/Arm_L").show_behind_parent);
    EXPECT_FALSE(sprite("Skin_S/Hip/Leg_R/Foot_R").show_behind_parent);  // the side view has no operation
}

TEST_F(Pimlet_body_animation_test, TheRunsMethodKeysSwingTheLegs) {
    auto skin = std::make_shared<Pimlet_skin>();
    body->set_skin(skin);
    main().init(skin);
    body->play_animation("Run");
    // Thirty ticks are half a second, in which the playing animation itself must call both the up
    // and the down step. Nothing else moves the foot here.
    std::vector<double> heights;
    for (int i = 0; i < 30; ++i) {
        step();
        heights.push_back(sprite("Skin_DS/Hip/Leg_R/Foot_R").region_rect.position.y);
    }
    EXPECT_TRUE(std::ranges::find(heights, 1600) != heights.end());
    EXPECT_TRUE(std::ranges::find(heights, 1500) != heights.end());
}

// A look whose shoes sit on another strip, as a mode's skin may give.
struct Strip_shoes_skin : Pimlet_skin {
    int row;
    explicit Strip_shoes_skin(int r) : row(r) {}
    Pimlet_style get_shoes_skin() const override { return {Pimlet_config::PIMLET_VARIANT5, row}; }
};

TEST_F(Pimlet_body_animation_test, FeetTakeTheShoesRowOfTheSkinGivenToTheAnimations) {
    body->set_skin(std::make_shared<Strip_shoes_skin>(3));
    body->play_animation("Run");
    main().walk_animation_leg_R_up();
    // Row 3 puts the grounded foot at 300 and the lifted one at 400.
    EXPECT_EQ(sprite("Skin_DS/Hip/Leg_R/Foot_R").region_rect.position.y, 400);  // the body's skin by default

    main().init(std::make_shared<Strip_shoes_skin>(8));  // the pimlet's skin under a toy body's
    // The body still wears row 3, but the feet now follow row 8: 900 when lifted and 800 when
    // down.
    main().walk_animation_leg_R_up();
    EXPECT_EQ(sprite("Skin_DS/Hip/Leg_R/Foot_R").region_rect.position.y, 900);
    main().walk_animation_leg_R_down();
    EXPECT_EQ(sprite("Skin_DS/Hip/Leg_R/Foot_R").region_rect.position.y, 800);
}

TEST_F(Pimlet_body_animation_test, LimbOperationsAreCallableByNameOnly) {
    body->play_animation("Run");
    // Method keys reach the operations through call_method, by name and with an empty argument
    // list. The result tells whether the call was accepted.
    EXPECT_TRUE(main().call_method("walk_animation_leg_R_up", {}));
    EXPECT_EQ(sprite("Skin_DS/Hip/Leg_R/Foot_R").region_rect.position.y, 1600);
    EXPECT_TRUE(main().call_method("all_down", {}));
    EXPECT_EQ(sprite("Skin_DS/Hip/Leg_R/Foot_R").region_rect.position.y, 1500);
    // A surplus argument is refused even for a known operation, and a name that is not offered
    // gives false as well.
    EXPECT_FALSE(main().call_method("walk_animation_leg_R_up", {Variant(int64_t(1))}));
    EXPECT_FALSE(main().call_method("set_skin", {}));
    EXPECT_TRUE(main().call_method("stop", {}));
}

// ---- Expressions ----

struct Mood_row {
    Mood mood;
    // Eyes and mouth are the columns for Skin_D; the other views add their own offset.
    int eyes;
    int mouth;
};
// Moods may share one feature: SAD and NEUTRAL both have eyes at 300 and differ by the mouth,
// while SADDEST and SAD share mouth 0 and differ by the eyes.
const Mood_row MOODS[] = {{Pimlet_config::SADDEST, 900, 0},    {Pimlet_config::SAD, 300, 0},
                          {Pimlet_config::NEUTRAL, 300, 300},  {Pimlet_config::HAPPY, 300, 600},
                          {Pimlet_config::HAPPIEST, 600, 900}, {Pimlet_config::FROZEN, 1500, 1500}};

TEST_F(Pimlet_body_animation_test, EachMoodShowsItsEyesAndMouthInEveryView) {
    for (const Mood_row& row : MOODS) {
        SCOPED_TRACE(row.mood);
        body->update_mood(row.mood);
        EXPECT_EQ(body->current_mood, row.mood);
        EXPECT_EQ(eyes_x("Skin_D"), row.eyes);
        EXPECT_EQ(eyes_x("Skin_DS"), row.eyes + 100);
        EXPECT_EQ(eyes_x("Skin_S"), row.eyes + 200);
        for (const char* view : {"Skin_D", "Skin_DS", "Skin_S"}) {
            const double x = sprite(std::string(view) + "/Hip/Torso/Head/Mouth").region_rect.position.x;
            // HAPPY on Skin_S, for example, gives 600 + 200 = 800.
            EXPECT_EQ(x, row.mouth + pimlet_view_column(view)) << view;
        }
        // The effects belong to the two extreme moods, so leaving SADDEST for SAD also has to stop
        // the rain and hide the cloud.
        EXPECT_EQ(emitting("Stars"), row.mood == Pimlet_config::HAPPIEST);
        EXPECT_EQ(emitting("Rain"), row.mood == Pimlet_config::SADDEST);
        EXPECT_EQ(visible("Cloud"), row.mood == Pimlet_config::SADDEST);
    }
}

TEST_F(Pimlet_body_animation_test, MoodsReachEachKindOfSurrogate) {
    struct Kind {
        const char* position;
        std::vector<std::string> views;
    };
    // An empty list means every view, as the "all" position needs.
    const Kind kinds[] = {{"D", {"Skin_D"}}, {"DS", {"Skin_DS"}}, {"S", {"Skin_S"}}, {"all", {}}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.position);
        const std::vector<std::string> views =
            kind.views.empty()
                ? std::vector<std::string>(std::begin(Pimlet_body::VIEWS), std::end(Pimlet_body::VIEWS))
                : kind.views;
        auto rig = seat_rig(views);
        body->init_from_surrogate(rig, kind.position);
        // Read after the switch, to show that moods set from now on don't reach the body's own
        // sprites.
        const double own_eyes = eyes_x("Skin_D");
        for (const Mood_row& row : MOODS) {
            body->update_mood(row.mood);
            for (const std::string& view :
                 {std::string("Skin_D"), std::string("Skin_DS"), std::string("Skin_S")}) {
                auto* eyes = dynamic_cast<Sprite2D*>(rig->get_node_or_null(view + "/Hip/Torso/Head/Eyes"));
                // A rig of one view lacks the other two.
                if (!eyes) continue;
                // A rig of one view has only that view's offset. HAPPY on an "S" rig gives 300 +
                // 200 = 500.
                const int offset =
                    kind.views.empty() ? pimlet_view_column(view) : pimlet_view_column(views[0]);
                EXPECT_EQ(eyes->region_rect.position.x, row.eyes + offset) << view;
            }
            // Mouth columns are multiples of 300 and a view's offset is smaller than that, so the
            // remainder is the view's part. HAPPIEST on Skin_S sits at 1100: 1100 % 300 = 200, and
            // 200 + 900 = 1100.
            for (const Sprite2D* mouth : rig->part(Part::MOUTH))
                EXPECT_EQ(static_cast<int>(mouth->region_rect.position.x) % 300 + row.mouth,
                          mouth->region_rect.position.x);
        }
        EXPECT_EQ(eyes_x("Skin_D"), own_eyes);  // the own rig is left as it was
        body->init_from_internal_sprites();
        // The body catches up on return. The last mood set on the rig was FROZEN, so its own eyes
        // must go to that column.
        EXPECT_EQ(eyes_x("Skin_D"), Pimlet_body::eyes_column(body->current_mood));
        rig->root()->queue_free();
        // The step lets the queued removal take place before the next kind builds its seat.
        step();
    }
}

TEST_F(Pimlet_body_animation_test, FacingTurnsTheCopyOfAnAllSurrogate) {
    auto rig = seat_rig({std::begin(Pimlet_body::VIEWS), std::end(Pimlet_body::VIEWS)});
    body->init_from_surrogate(rig, "all");
    // Left has no sprites of its own; it is the side view mirrored.
    body->update_position_from_angle(std::numbers::pi);  // left
    auto* side = dynamic_cast<Node2D*>(rig->get_node_or_null("Skin_S"));
    EXPECT_TRUE(side->visible);
    EXPECT_TRUE(Utils::is_mirrored(*side));
    // The lookup now leads to the rig's node and not to the body's child of the same name.
    EXPECT_EQ(body->get_skin_node("Skin_S"), side);
    for (const char* view : Pimlet_body::VIEWS)
        EXPECT_FALSE(visible(view)) << view;
    // Half of pi points straight down where y grows downwards, so Skin_D replaces the side view.
    body->update_position_from_angle(std::numbers::pi / 2);
    EXPECT_FALSE(side->visible);
    EXPECT_TRUE(dynamic_cast<Node2D*>(rig->get_node_or_null("Skin_D"))->visible);

    // The return gives back the body's own nodes for lookup and puts it at the origin. It shows
    // Skin_DS, although the last facing was straight down.
    body->init_from_internal_sprites();
    EXPECT_EQ(body->get_skin_node("Skin_S"), body->get_node("Skin_S"));
    EXPECT_TRUE(visible("Skin_DS"));
    EXPECT_EQ(body->position, (Vector2{0, 0}));
}

// ---- Blinking ----

TEST_F(Pimlet_body_animation_test, BlinksCloseTheEyesForEightHundredthsOfASecond) {
    // One timer measures both the wait between blinks and the time the eyes stay closed, so its
    // time left tells which of the two has just begun.
    Timer& timer = body->eye_blink_timer();
    const double first_wait = timer.time_left();
    EXPECT_GE(first_wait, 0.5);
    EXPECT_LE(first_wait, 5);
    // SAD has open eyes at 300, so Skin_DS reads 400 while they are open and 100 while they are
    // closed.
    body->update_mood(Pimlet_config::SAD);
    int blinks = 0;
    int closed_ticks = 0;
    for (int tick = 0; tick < 60 * 30; ++tick) {
        // Kept from before the step, so that the ticks on which the eyes close or open can be told
        // from those in between.
        const bool was_closed = body->is_blinking;
        step();
        if (body->is_blinking) {
            EXPECT_EQ(eyes_x("Skin_D"), 0);
            EXPECT_EQ(eyes_x("Skin_DS"), 100);
            EXPECT_EQ(eyes_x("Skin_S"), 200);
            ++closed_ticks;
            if (!was_closed) {
                ++blinks;
                EXPECT_NEAR(timer.time_left(), 0.08, 1e-9);
            }
        } else {
            EXPECT_EQ(eyes_x("Skin_DS"), 400);
            if (was_closed) {
                // Opening the eyes starts a new wait, in the same range as the first.
                EXPECT_GE(timer.time_left(), 0.5);
                EXPECT_LE(timer.time_left(), 5);
            }
        }
    }
    EXPECT_GE(blinks, 6);
    // 0.08 * 60 = 4.8, so one blink covers at most five ticks.
    EXPECT_LE(closed_ticks, blinks * 5);  // 0.08 s is under five ticks
}

TEST_F(Pimlet_body_animation_test, NoBlinkWhileHappiestOrCrying) {
    body->update_mood(Pimlet_config::HAPPIEST);
    // Twenty seconds are four times the longest wait, so a blink must have come due in that time.
    // The eyes have to stay in the HAPPIEST column throughout.
    for (int tick = 0; tick < 60 * 20; ++tick) {
        step();
        ASSERT_FALSE(body->is_blinking);
        ASSERT_EQ(eyes_x("Skin_D"), 600);
    }
    body->update_mood(Pimlet_config::NEUTRAL);
    // NEUTRAL alone would blink, so from here on it is the crying that holds the blinks back.
    body->play_animation("Cry");
    for (int tick = 0; tick < 60 * 20; ++tick) {
        step();
        ASSERT_FALSE(body->is_blinking);
    }
    // Blinks are skipped, not switched off: the timer still runs after all that time.
    EXPECT_FALSE(body->eye_blink_timer().is_stopped());
}

}  // namespace
