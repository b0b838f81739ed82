/*
 * Checks a Pimlet_body node by node: which sprites its rig index finds, how a skin is painted on
 * them, and how limbs, eyes, boom, animations, rewind offset and body height react to calls. The
 * fixture puts a fresh body under a pimlet node for each test, so nothing carries over from one
 * test to the next. Skin tests work out the expected paint of a sprite from its name alone and
 * compare it with the rig. Tests that depend on time step the whole app or seek the animation
 * player, then read node properties back.
 */
#include "pimlet/pimlet_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/timer.h"
#include "pimlet/body_effects.h"
#include "pimlet/pimlet_animations.h"
#include "pimlet/pimlet_body_test.h"
#include "pimlet/pimlet_rig_scene.h"
#include "pimlet/pimlet_skin.h"
#include "tools/art/layouts.h"
#include "utils/utils.h"

namespace {

using Part = Pimlet_sprites::Part;
// The tint that leaves a picture's own colours as they are; sprites no skin colour applies to must
// end up with it.
const Color WHITE{1, 1, 1, 1};

// Six style indices (hair, head, eyes, t-shirt, pants, shoes), then five tints (hair, skin,
// t-shirt, pants, shoes). The tints all differ, so a tint read from the wrong slot shows up as a
// wrong colour.
std::shared_ptr<Pimlet_skin> dressed_skin() {
    auto skin = std::make_shared<Pimlet_skin>();
    // Style indices have to be integers: a floating 2.0 in such a slot counts as a fault and is
    // replaced by 0, hence the explicit casts.
    skin->from_array(Array{Variant(int64_t(3)), Variant(int64_t(2)), Variant(int64_t(4)), Variant(int64_t(7)),
                           Variant(int64_t(1)), Variant(int64_t(0)), Variant(0.3), Variant(0.6), Variant(0.2),
                           Variant(0.9), Variant(0.5)});
    return skin;
}

// What a skin puts on a sprite of that name: its picture and strip, and its tint.
struct Painted {
    std::string texture;  // empty: untouched by the skin
    // Stays -1 when the texture is empty, and is not compared in that case.
    double y = -1;
    Color tint;
};

// Goes by the node's name only, because views and poses repeat the same names at different paths.
// The three kinds of result are a styled and tinted part, a limb that takes the skin tint but
// keeps its picture, and white for everything else.
Painted expected_paint(const std::string& name, const Pimlet_skin& skin) {
    auto styled = [](const Pimlet_style& style, Color tint) {
        // Strips are 100 pixels high, so style row 15 starts at y 1500.
        return Painted{std::string(Pimlet_config::picture_path(style.picture)), 100.0 * style.row, tint};
    };
    if (name == "Hair") return styled(skin.get_hair_skin(), skin.get_hair_color());
    if (name == "Head") return styled(skin.get_head_skin(), skin.get_skin_color());
    // Eyes get a style but no tint of their own.
    if (name == "Eyes") return styled(skin.get_eyes_skin(), WHITE);
    if (name == "Torso") return styled(skin.get_tshirt_skin(), skin.get_tshirt_color());
    if (name == "Hip") return styled(skin.get_pants_skin(), skin.get_pants_color());
    if (name == "Foot_R" || name == "Foot_L") return styled(skin.get_shoes_skin(), skin.get_shoes_color());
    static const std::vector<std::string> skin_coloured = {
        "Ear_R",       "Ear_L", "Hand_R", "Hand_L",   "Arm_R_cry", "Arm_L_cry", "Arm_R_sleep",
        "Arm_L_sleep", "Arm_R", "Arm_L",  "Arm_slap", "Leg_R",     "Leg_L"};
    // Limbs show the skin colour, but the skin does not choose their strip: arm and leg rows
    // depend on what the limbs are doing.
    if (std::ranges::find(skin_coloured, name) != skin_coloured.end()) return {{}, -1, skin.get_skin_color()};
    return {{}, -1, WHITE};
}

// Walks the rig's own ALL list instead of a list of expected paths, so a sprite that wrongly
// received a tint fails as well as one that was missed. Only the y of the region is compared; for
// the eyes, x depends on the mood.
void expect_painted(const Pimlet_sprites& rig, const Pimlet_skin& skin) {
    for (const Sprite2D* sprite : rig.part(Part::ALL)) {
        SCOPED_TRACE(sprite->path());
        const Painted paint = expected_paint(sprite->name(), skin);
        EXPECT_EQ(sprite->self_modulate, paint.tint);
        if (!paint.texture.empty()) {
            EXPECT_EQ(sprite->texture, paint.texture);
            EXPECT_EQ(sprite->region_rect.position.y, paint.y);
        }
    }
}

class Pimlet_body_test : public Pimlet_body_fixture {};

TEST_F(Pimlet_body_test, IndexSortsEverySpriteByItsName) {
    const Pimlet_sprites& rig = *body->internal_sprites;
    // Five views and five poses each hold one head; only the views hold slap arms and wind.
    EXPECT_EQ(rig.part(Part::HEAD).size(), 10u);
    // Same count as the heads: one for each of the ten figures, five views and five poses.
    EXPECT_EQ(rig.part(Part::HAIR).size(), 10u);
    EXPECT_EQ(rig.part(Part::ARM_SLAP).size(), 5u);
    EXPECT_EQ(rig.part(Part::WIND).size(), 5u);
    // Two feet on each of the ten figures.
    EXPECT_EQ(rig.part(Part::SHOES).size(), 20u);
    // Ten figures less the cry and sleep poses, whose right arms are called Arm_R_cry and
    // Arm_R_sleep. An index that matched only the beginning of a name would count ten.
    EXPECT_EQ(rig.part(Part::ARM_R).size(), 8u);  // the cry and sleep poses name theirs apart
    for (const Sprite2D* arm : rig.part(Part::ARM_R))
        EXPECT_EQ(arm->name(), "Arm_R");
    // Heads also count as skin; the boom and the cloud are sprites of the rig too.
    EXPECT_TRUE(std::ranges::find(rig.part(Part::SKIN), rig.part(Part::HEAD)[0]) !=
                rig.part(Part::SKIN).end());
    EXPECT_TRUE(std::ranges::find(rig.part(Part::ALL), &body->boom()) != rig.part(Part::ALL).end());
    // Paths are relative to the body, and the rig must hand out the very same node, not merely an
    // equal one.
    EXPECT_EQ(rig.get_node_or_null("Skin_S/Hip/Torso/Head/Eyes"),
              body->get_node("Skin_S/Hip/Torso/Head/Eyes"));
    // An unknown path is answered with null.
    EXPECT_EQ(rig.get_node_or_null("Nowhere"), nullptr);
}

TEST_F(Pimlet_body_test, SetSkinPaintsExactlyTheIndexedPartsOfEveryView) {
    auto skin = dressed_skin();
    // Tints even the sprites a skin has no colour for, so the check proves that set_skin puts
    // those back to white and doesn't just skip them.
    body->update_color(body->sprites->part(Part::ALL), {0.1, 0.2, 0.3, 1});  // stale tints must go
    body->set_skin(skin);
    EXPECT_EQ(body->skin, skin);
    expect_painted(*body->sprites, *skin);
    // Literal values, independent of expected_paint: hair style 3 is row 8 of the third variant's
    // picture.
    EXPECT_EQ(sprite("Skin_U/Hip/Torso/Head/Hair").texture, "assets/characters/pimlet_variant3");
    EXPECT_EQ(sprite("Caught/Hip/Torso").region_rect.position.y, 1500);  // t-shirt 7: row 15
}

TEST_F(Pimlet_body_test, ASurrogateTakesTheSkinAndTheOwnRigKeepsTheLastOne) {
    Node2D& seat = test_app.app().tree().root().emplace_child<Node2D>("Seat");
    // The seat holds a single view, so the surrogate rig has far fewer sprites than the body's
    // own.
    build_pimlet_view(seat, "Skin_DS", pimlet_view_column("Skin_DS"));
    auto rig = std::make_shared<Pimlet_sprites>();
    rig->init(seat);

    auto first = dressed_skin();
    body->set_skin(first);
    auto second = std::make_shared<Pimlet_skin>();
    second->hair_skin = 16;
    // Assigned directly, without set_skin, so nothing is painted yet. It is init_from_surrogate
    // that has to paint this skin on the new rig, leaving the internal sprites with the first one.
    body->skin = second;
    body->init_from_surrogate(rig, "DS");
    expect_painted(*rig, *second);
    expect_painted(*body->internal_sprites, *first);
    // The body's own figures must disappear while the surrogate stands in, or the pimlet would be
    // drawn twice.
    for (const char* node : {"Skin_D", "Skin_DS", "Cry", "Sleep", "Boom"})
        EXPECT_FALSE(body->get_node_as<CanvasItem>(node)->visible) << node;
    // The surrogate's direction was handed over as "DS", and the body's own direction strings must
    // not keep an older one.
    EXPECT_TRUE(body->updown.empty() && body->leftright.empty());

    // Going back swaps the rig only. The internal sprites still wear the first skin although
    // body->skin is the second, so a caller who wants the current look must set it again.
    body->init_from_internal_sprites();
    EXPECT_EQ(body->sprites, body->internal_sprites);
    expect_painted(*body->internal_sprites, *first);  // not repainted
    EXPECT_TRUE(body->get_node_as<Node2D>("Skin_DS")->visible);
}

TEST_F(Pimlet_body_test, UpdateSkinAndUpdateColorTouchOnlyTheSpritesGiven) {
    const auto& eyes = body->sprites->part(Part::EYES);
    // Row 3 becomes y 300. Both helpers are static: they work on the list given and need no body.
    Pimlet_body::update_skin(eyes, Pimlet_config::PIMLET_VARIANT5, 3);
    Pimlet_body::update_color(body->sprites->part(Part::HAIR), {1, 0, 0, 1});
    for (const Sprite2D* e : eyes) {
        EXPECT_EQ(e->texture, "assets/characters/pimlet_variant5");
        EXPECT_EQ(e->region_rect.position.y, 300);
    }
    EXPECT_EQ(sprite("Skin_D/Hip/Torso/Head/Hair").self_modulate, (Color{1, 0, 0, 1}));
    // The head is the parent of the hair, so a tint that reached further than the list would be
    // seen here first.
    EXPECT_EQ(sprite("Skin_D/Hip/Torso/Head").self_modulate, WHITE);
    // Without a colour the call resets the tint to white.
    Pimlet_body::update_color(body->sprites->part(Part::HAIR));
    EXPECT_EQ(sprite("Skin_D/Hip/Torso/Head/Hair").self_modulate, WHITE);
}

TEST_F(Pimlet_body_test, ArmsLegsAndWindFollowTheirStates) {
    body->set_arms(Pimlet_body::Arm_state::MOVE);
    // The second argument is the row of the shoes, not of the legs: the leg strip is y 1400 here,
    // while the foot goes to 15 * 100 = 1500.
    body->set_legs(Pimlet_body::Leg_state::MOVE, 15);
    EXPECT_EQ(sprite("Skin_S/Hip/Torso/Arm_L").region_rect.position.y, 1000);
    EXPECT_EQ(sprite("Skin_S/Hip/Leg_L").region_rect.position.y, 1400);
    EXPECT_EQ(sprite("Skin_S/Hip/Leg_L/Foot_L").region_rect.position.y, 1500);
    // Row 7 puts the feet at 700, away from the default skin's row 15, so the next call has
    // something to restore.
    body->set_legs(Pimlet_body::Leg_state::MOVE, 7);
    EXPECT_EQ(sprite("Skin_U/Hip/Leg_R/Foot_R").region_rect.position.y, 700);
    body->set_legs(Pimlet_body::Leg_state::MOVE);  // the skin's row
    EXPECT_EQ(sprite("Skin_U/Hip/Leg_R/Foot_R").region_rect.position.y, 1500);

    // The slap has an arm sprite of its own. The two right arms must swap visibility in both
    // directions, or the pimlet would show two of them or none.
    body->set_arms(Pimlet_body::Arm_state::SLAP);
    EXPECT_FALSE(sprite("Skin_D/Hip/Torso/Arm_R").visible);
    EXPECT_TRUE(sprite("Skin_D/Hip/Torso/Arm_slap").visible);
    body->set_arms(Pimlet_body::Arm_state::IDLE);
    EXPECT_TRUE(sprite("Skin_D/Hip/Torso/Arm_R").visible);
    EXPECT_FALSE(sprite("Skin_D/Hip/Torso/Arm_slap").visible);
    EXPECT_EQ(sprite("Skin_D/Hip/Torso/Arm_R").region_rect.position.y, 900);
    body->set_legs(Pimlet_body::Leg_state::IDLE);
    EXPECT_EQ(sprite("Skin_D/Hip/Leg_R").region_rect.position.y, 1300);
    EXPECT_EQ(sprite("Skin_D/Hip/Leg_R/Foot_R").region_rect.position.y, 1500);

    Sprite2D& wind = sprite("Skin_DS/Hip/Torso/Arm_slap/Wind");
    wind.modulate.a = 0.2;  // the slap state fades it
    // Showing the wind must also make it opaque again; otherwise a second slap would start with
    // the faded alpha of the one before.
    body->set_wind(true);
    EXPECT_TRUE(wind.visible);
    EXPECT_EQ(wind.modulate.a, 1);
    body->set_wind(false);
    EXPECT_FALSE(wind.visible);
}

// A mood picks the eyes by moving their region along x. These two poses must ignore that, while
// the waiting pose shows that the mood still reaches the others.
TEST_F(Pimlet_body_test, CryingAndSleepingPosesKeepTheirEyesShutWhateverTheMood) {
    for (Pimlet_config::Mood mood : {Pimlet_config::HAPPY, Pimlet_config::SADDEST, Pimlet_config::FROZEN}) {
        body->update_mood(mood);
        EXPECT_EQ(sprite("Cry/Hip/Torso/Head/Eyes").region_rect.position.x, Pimlet_body::CLOSED_EYES_X);
        EXPECT_EQ(sprite("Sleep/Hip/Torso/Head/Eyes").region_rect.position.x, Pimlet_body::CLOSED_EYES_X);
        EXPECT_NE(sprite("Waiting/Hip/Torso/Head/Eyes").region_rect.position.x, Pimlet_body::CLOSED_EYES_X);
    }
    // The crying fists are on the eyes, the left arm mirroring the right.
    const Sprite2D& right = sprite("Cry/Hip/Torso/Arm_R_cry");
    const Sprite2D& left = sprite("Cry/Hip/Torso/Arm_L_cry");
    EXPECT_EQ(right.region_rect.position.y, 100.0 * art::pimlet_sheets::arms_cry_row);
    EXPECT_EQ(left.region_rect.position.y, right.region_rect.position.y);
    EXPECT_FALSE(right.flip_h);
    EXPECT_TRUE(left.flip_h);
    // Flipping a picture does not move its children, so the hand of the mirrored arm needs its own
    // position with x negated.
    const Vector2 fist = sprite("Cry/Hip/Torso/Arm_R_cry/Hand_R").position;
    EXPECT_EQ(sprite("Cry/Hip/Torso/Arm_L_cry/Hand_L").position, (Vector2{-fist.x, fist.y}));
    // y grows downwards, so a negative value puts the fist above the arm's origin.
    EXPECT_LT(fist.y, 0);
    EXPECT_EQ(sprite("Sleep/Hip/Torso/Arm_R_sleep").region_rect.position.y, Pimlet_body::ARMS_REST_Y);
}

TEST_F(Pimlet_body_test, TheProfilesFarLimbsAndTheTurnedSlapsSitWhereTheyAreSeen) {
    // No limb operation orders the side view: its far arm and leg stay behind the shirt and pants.
    EXPECT_TRUE(sprite("Skin_S/Hip/Torso/Arm_L").show_behind_parent);
    EXPECT_TRUE(sprite("Skin_S/Hip/Leg_L").show_behind_parent);
    EXPECT_FALSE(sprite("Skin_S/Hip/Torso/Arm_R").show_behind_parent);
    // The turned views slap forwards, so their wind blows on the other side of the arm.
    for (const char* view : Pimlet_body::VIEWS) {
        SCOPED_TRACE(view);
        const double wind_x = sprite(std::string(view) + "/Hip/Torso/Arm_slap/Wind").position.x;
        const bool forwards = std::string(view) != "Skin_D" && std::string(view) != "Skin_U";
        EXPECT_EQ(wind_x > 0, forwards);
    }
}

TEST_F(Pimlet_body_test, BoomGrowsFastThenFadesAndHides) {
    body->play_boom();
    Sprite2D& boom = body->boom();
    EXPECT_TRUE(boom.visible);
    // The boom starts as a point, so it is visible at first only in the sense of the flag.
    EXPECT_EQ(boom.scale, (Vector2{0, 0}));
    EXPECT_GE(boom.rotation, 0);
    EXPECT_LE(boom.rotation, Utils::TAU);
    step();
    body->physics_process(0);  // the timer has counted down after this tick's physics step
    // The ratio runs from 1 down to 0 as the timer empties. With r at 0.95 the boom is 0.05 /
    // BOOM_GROWTH of its full size and its alpha is 0.95.
    const double r = Utils::timer_ratio(body->boom_timer());
    const double grown = 1 - r;
    // The linear growth formula below holds only during the growth phase; past it the scale stays
    // at 1, so a longer tick would make the comparison meaningless.
    ASSERT_LT(grown, Pimlet_body::BOOM_GROWTH);
    EXPECT_NEAR(boom.scale.x, grown / Pimlet_body::BOOM_GROWTH, 1e-9);
    EXPECT_NEAR(boom.modulate.a, r, 1e-9);
    // Exactly 1, not nearly: growth is capped, however far the fade has gone.
    step(10);
    EXPECT_EQ(boom.scale.x, 1);
    step(60);
    EXPECT_FALSE(boom.visible);
}

TEST_F(Pimlet_body_test, PausingHoldsTheAnimationAndTheBlinkTimer) {
    body->play_animation("Run");
    step(3);
    body->pause_animation();
    const double at = body->animations().current_animation_position();
    const double blink_left = body->eye_blink_timer().time_left();
    step(5);
    // Exact comparison on purpose, since a paused position or timer must not move at all during
    // the five ticks.
    EXPECT_EQ(body->animations().current_animation_position(), at);
    EXPECT_EQ(body->eye_blink_timer().time_left(), blink_left);
    body->resume_animation();
    step();
    EXPECT_GT(body->animations().current_animation_position(), at);
    EXPECT_LT(body->eye_blink_timer().time_left(), blink_left);

    // Resuming must not start a player that was already stopped when the pause began; the main
    // animation would then run underneath the pose.
    body->play_animation("Cry");  // the main player stops for the pose
    body->pause_animation();
    body->resume_animation();
    EXPECT_FALSE(body->animations().is_playing());
}

// ---- Rewind smoothing ----

TEST_F(Pimlet_body_test, ARewindCorrectionIsDrawnWhereItWasThenEasedAQuarterPerStep) {
    pimlet->position = {100, 100};
    body->push_position();
    pimlet->position = {140, 100};  // the rewind moved the pimlet
    // The saved global x of 100 is turned back into a local offset: 100 - 140 = -40. The picture
    // stays put while the pimlet itself is already at its corrected place.
    body->pop_position();
    EXPECT_EQ(body->global_position(), (Vector2{100, 100}));
    // Popping uses the saved position up, which is why the second pop further down changes
    // nothing.
    EXPECT_FALSE(body->saved_position.has_value());
    double gap = 40;
    for (int i = 0; i < 3; ++i) {
        step();
        // The offset shrinks from 40 to 30, 22.5 and 16.875.
        gap *= 0.75;
        EXPECT_NEAR(body->position.x, -gap, 1e-9);
    }
    body->pop_position();  // nothing kept: nothing moves
    EXPECT_NEAR(body->position.x, -gap, 1e-9);
}

TEST_F(Pimlet_body_test, AnOffsetKeptAcrossARewindIsNotLost) {
    pimlet->position = {0, 0};
    // The body is still easing from an earlier correction when the next rewind comes. What is
    // saved is where it is drawn, global x 10, not the pimlet's position.
    body->position = {10, 0};
    body->push_position();  // a kept position of zero counts all the same
    EXPECT_TRUE(body->saved_position.has_value());
    pimlet->position = {-10, 0};
    body->pop_position();
    // The local offset is now 20, because the old 10 and the new correction of 10 add up. No step
    // runs in this test, so nothing is eased away.
    EXPECT_EQ(body->global_position(), (Vector2{10, 0}));

    body->push_position();
    // Drops the saved position but not the offset: the body moves along with the pimlet, to 50 +
    // 20 = 70.
    body->clear_position();
    pimlet->position = {50, 0};
    body->pop_position();
    EXPECT_EQ(body->global_position(), (Vector2{70, 0}));
}

// ---- Body height ----

TEST_F(Pimlet_body_test, BodyHeightFollowsTheVisibleViewsHipFromTheAnimationsStart) {
    body->play_animation("Walk");
    // Height is measured against the start of the animation, so it is 0 there wherever the hip
    // rests. Upwards is negative.
    EXPECT_EQ(body->get_body_height(), 0);
    body->animations().seek(0.2, true);  // a quarter stride: half way up
    EXPECT_NEAR(body->get_body_height(), -2, 1e-9);
    // Another view becomes visible, and its own hip track has to be the one read from now on.
    body->update_position("U", "");
    body->animations().seek(0.4, true);
    EXPECT_NEAR(body->get_body_height(), -4, 1e-9);
    EXPECT_TRUE(test_app.halts().empty());
}

TEST_F(Pimlet_body_test, BodyHeightReportsAMissingViewOrTrack) {
    body->play_animation("Run");
    // With the current view hidden no figure has a hip to measure. The call still returns 0, and
    // the failed check is recorded as a halt.
    body->get_skin_node(body->current_skin())->visible = false;
    EXPECT_EQ(body->get_body_height(), 0);
    // Asserted, because the next line indexes the list.
    ASSERT_EQ(test_app.halts().size(), 1u);
    EXPECT_NE(test_app.halts()[0].find("Body has no height at the moment"), std::string::npos);

    body->play_animation("Cry");  // the pose's hip has no track in the main animations
    EXPECT_EQ(body->get_body_height(), 0);
    ASSERT_EQ(test_app.halts().size(), 2u);
    EXPECT_NE(test_app.halts()[1].find("Can't find hip animation track"), std::string::npos);
}

}  // namespace
