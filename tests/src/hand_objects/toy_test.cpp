#include "hand_objects/toy.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app.h"
#include "engine/core/task.h"
#include "engine/scene/animated_sprite2d.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/sprite2d.h"
#include "hand_objects/toy_bodies.h"
#include "network/network.h"
#include "network/rewindable_timer.h"
#include "network/timeline.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_status.h"
#include "pimlet/state/pimlet_state.h"
#include "tools/art/layouts.h"
#include "utils/load.h"
#include "utils/prng.h"
#include "utils/state_machine.h"
#include "utils/utils.h"
#include "yard/yard_fixture.h"

namespace {

const Vector2 RIGHT{1, 0};
const char* const TOY_KEYS[] = {"Bubble_wand", "Cuddly_toy", "Game_console", "Skipping_rope", "Yoyo"};

// Four pimlets facing right: the first reaches the second; a toy at the second's feet.
class Toy_test : public Yard_fixture {
  protected:
    static constexpr Vector2 TOY_AT{640, 600};

    void SetUp() override {
        Yard_setup setup;
        setup.starts = {{500, 600}, {620, 600}, {900, 600}, {1500, 600}};
        start(setup);
        for (size_t i = 0; i < 4; ++i)
            apply(i, "set_action_direction", RIGHT);
        step();
    }
    Toy& add_toy(const std::string& key, Vector2 at = TOY_AT) {
        if (key == "Bubble_wand") return add_object<Bubble_wand>(at);
        if (key == "Cuddly_toy") return add_object<Cuddly_toy>(at);
        if (key == "Game_console") return add_object<Game_console>(at);
        if (key == "Skipping_rope") return add_object<Skipping_rope>(at);
        return add_object<Yoyo>(at);
    }
    Toy_state* toy_state(size_t i) const { return dynamic_cast<Toy_state*>(yard[i].current_state()); }
    // One toy on one pimlet, its body shown there and nowhere else.
    void expect_held_by(const Toy& toy, size_t holder) const {
        EXPECT_EQ(toy.pimlet, &yard[holder]);
        EXPECT_FALSE(toy.available());
        EXPECT_EQ(yard[holder].held_object(), &toy);
        EXPECT_EQ(yard[holder].body, toy.body());
        EXPECT_EQ(toy.body()->parent(), &yard[holder]);
        for (size_t i = 0; i < yard.pimlets.size(); ++i) {
            if (i == holder) continue;
            EXPECT_NE(yard[i].held_object(), &toy) << i;
            EXPECT_EQ(yard[i].body, &yard[i].base_body()) << i;
        }
    }
};

TEST_F(Toy_test, EachToyIsPickedUpUsedDroppedAndStolen) {
    for (const char* key : TOY_KEYS) {
        SCOPED_TRACE(key);
        Toy& toy = add_toy(key);
        Pimlet_body& own = yard[1].base_body();

        press_action1(1);
        EXPECT_EQ(yard[1].current_state_id(), std::string(key) + "_idle");
        EXPECT_EQ(yard[1].states().argument(), Variant(toy.id));
        expect_held_by(toy, 1);
        EXPECT_TRUE(yard[1].status->objects_used.has(key));
        EXPECT_FALSE(toy.body()->is_active());
        // The first action uses it rather than slapping the pimlet in reach.
        apply(1, "start_action1");
        step();
        EXPECT_TRUE(toy.body()->is_active());
        EXPECT_TRUE(toy_state(1)->active);
        EXPECT_FALSE(yard[1].can_sprint() && std::string(key) != "Cuddly_toy");
        step(10);
        apply(1, "stop_action1");
        step();
        EXPECT_FALSE(toy.body()->is_active());
        EXPECT_GT(yard[1].status->time_spent_using.find(key)->as_real(), 0);
        EXPECT_EQ(yard[2].status->slaps_received, 0);

        // Dropped where it stands, its own body back.
        apply(1, "start_action2");
        EXPECT_EQ(yard[1].current_state_id(), "Idle");
        EXPECT_TRUE(toy.available());
        EXPECT_EQ(toy.pimlet, nullptr);
        EXPECT_EQ(yard[1].body, &own);
        EXPECT_EQ(toy.body()->parent(), nullptr);
        apply(1, "stop_action2");

        // Picked up again and stolen by a slap: the slapper holds it once its slap is over.
        press_action1(1);
        expect_held_by(toy, 1);
        yard[1].invulnerability_timer->stop();
        press_action1(0);
        EXPECT_EQ(yard[1].current_state_id(), "Cry");
        EXPECT_EQ(yard[0].held_object(), &toy);
        EXPECT_EQ(toy.pimlet, nullptr);
        EXPECT_EQ(yard[1].body, &own);
        step(30);
        EXPECT_EQ(yard[0].current_state_id(), std::string(key) + "_idle");
        expect_held_by(toy, 0);

        // Back to the start for the next toy.
        yard[0].drop();
        toy.set_available(false);
        yard[1].change_state("Idle");
        yard[1].invulnerability_timer->stop();
        yard[1].status->slappable = true;
        step();
    }
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Toy_test, WalkingSwitchesStatesAroundTheSameBody) {
    Toy& yoyo = add_toy("Yoyo");
    press_action1(1);
    Toy_body* held = yoyo.body();
    apply(1, "set_walking_direction", RIGHT);
    step();
    EXPECT_EQ(yard[1].current_state_id(), "Yoyo_walk");
    EXPECT_EQ(yard[1].body, held);
    EXPECT_TRUE(yard[1].is_walking());
    apply(1, "set_walking_direction", Vector2{});
    step();
    EXPECT_EQ(yard[1].current_state_id(), "Yoyo_idle");
    expect_held_by(yoyo, 1);
    EXPECT_EQ(yoyo.body(), held);
    EXPECT_TRUE(no_failed_check());
}

// Walking right with the sprint wish, in use or not: the speed and the animation.
TEST_F(Toy_test, SomeToysInUseWalkWhateverTheSprintWish) {
    struct Case {
        const char* key;
        bool in_use;
        double speed;
    };
    const Case cases[] = {
        {"Bubble_wand", true, Pimlet_state_walk::WALKING_SPEED},
        {"Game_console", true, Pimlet_state_walk::WALKING_SPEED},
        {"Yoyo", true, Pimlet_state_walk::WALKING_SPEED},
        {"Yoyo", false, Pimlet_state_walk::SPRINTING_SPEED},
        {"Cuddly_toy", true, Pimlet_state_walk::SPRINTING_SPEED},
        {"Cuddly_toy", false, Pimlet_state_walk::SPRINTING_SPEED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.in_use ? " in use" : ""));
        Toy& toy = add_toy(c.key, yard[3].global_position() + Vector2{20, 0});
        press_action1(3);
        ASSERT_EQ(yard[3].held_object(), &toy);
        if (c.in_use) apply(3, "start_action1");
        apply(3, "start_sprint");
        apply(3, "set_walking_direction", RIGHT);
        step(2);
        EXPECT_EQ(yard[3].current_state_id(), std::string(c.key) + "_walk");
        EXPECT_DOUBLE_EQ(yard[3].velocity.x, c.speed);
        apply(3, "stop_sprint");
        apply(3, "stop_action1");
        apply(3, "set_walking_direction", Vector2{});
        yard[3].drop();
        toy.set_available(false);
        step();
    }
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Toy_test, TheRopeIsSkippedStandingStill) {
    Toy& rope = add_toy("Skipping_rope");
    press_action1(1);
    apply(1, "set_walking_direction", RIGHT);
    step();
    ASSERT_EQ(yard[1].current_state_id(), "Skipping_rope_walk");
    const Vector2 walked_to = yard[1].global_position();
    // Pressing while walking stops and skips at once.
    apply(1, "start_action1");
    step();
    EXPECT_EQ(yard[1].current_state_id(), "Skipping_rope_idle");
    EXPECT_TRUE(toy_state(1)->active);
    EXPECT_TRUE(rope.body()->is_active());
    step(5);
    EXPECT_EQ(yard[1].current_state_id(), "Skipping_rope_idle");
    EXPECT_EQ(yard[1].velocity, Vector2{});
    EXPECT_EQ(yard[1].global_position(), walked_to);
    // Released with a direction held: walking on the next tick.
    apply(1, "stop_action1");
    step();
    step();
    EXPECT_EQ(yard[1].current_state_id(), "Skipping_rope_walk");
    EXPECT_FALSE(rope.body()->is_active());
    EXPECT_GT(yard[1].status->time_spent_using.find("Skipping_rope")->as_real(), 0);
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Toy_test, PickedUpWithTheButtonDownItIsInUseFromTheNextTick) {
    Toy& console = add_toy("Game_console");
    yard[1].get_collisions();
    apply(1, "start_action1");
    EXPECT_EQ(yard[1].current_state_id(), "Game_console_idle");
    // The press reaches the state before the flag does: the use starts on the next tick.
    step();
    EXPECT_TRUE(toy_state(1)->active);
    EXPECT_TRUE(console.body()->is_active());
    // Dropped in use: the use counts before the holder is back to Idle.
    step(5);
    apply(1, "start_action2");
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
    EXPECT_GT(yard[1].status->time_spent_using.find("Game_console")->as_real(), 0);
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Toy_test, TwoToysOfAKindShareTheStates) {
    Toy& first = add_toy("Yoyo", yard[1].global_position() + Vector2{20, 0});
    Toy& second = add_toy("Yoyo", yard[3].global_position() + Vector2{20, 0});
    press_action1(1);
    press_action1(3);
    EXPECT_EQ(yard[1].states().argument(), Variant(first.id));
    EXPECT_EQ(yard[3].states().argument(), Variant(second.id));
    EXPECT_EQ(yard[1].body, first.body());
    EXPECT_EQ(yard[3].body, second.body());
    EXPECT_NE(first.body(), second.body());
    EXPECT_TRUE(no_failed_check());
}

// A toy whose holder was never let go: the stale holder is released first, whatever it was doing, and
// its later exit leaves the new holder alone.
TEST_F(Toy_test, AStaleHolderIsReleasedBeforeANewOneTakesTheToy) {
    enum class Stale { IDLE_STATE, WALK_STATE, NO_STATE };
    for (Stale stale : {Stale::IDLE_STATE, Stale::WALK_STATE, Stale::NO_STATE}) {
        SCOPED_TRACE(static_cast<int>(stale));
        Toy& toy = add_toy("Cuddly_toy", yard[3].global_position() + Vector2{20, 0});
        Task_set tasks;
        if (stale == Stale::NO_STATE) {
            tasks.start(toy.attach(yard[3]));
            yard[3].status->object = &toy;
            toy.set_available(false);
        } else {
            press_action1(3);
            if (stale == Stale::WALK_STATE) {
                apply(3, "set_walking_direction", RIGHT);
                step();
                ASSERT_EQ(yard[3].current_state_id(), "Cuddly_toy_walk");
            }
        }
        ASSERT_EQ(toy.pimlet, &yard[3]);
        const size_t output_before = test_app.output().size();

        // Another pimlet is put into the toy's state without the holder letting go.
        yard[2].status->object = &toy;
        yard[2].change_state("Cuddly_toy_idle", toy.id);
        EXPECT_NE(test_app.output().find(" already attached to ", output_before), std::string::npos);
        expect_held_by(toy, 2);
        EXPECT_EQ(yard[3].status->object, nullptr);
        EXPECT_EQ(toy_state(3), nullptr);
        EXPECT_EQ(yard[3].body, &yard[3].base_body());
        // Whatever the old holder does next leaves the toy where it is.
        yard[3].change_state("Sleep");
        yard[3].change_state("Idle");
        expect_held_by(toy, 2);

        apply(3, "set_walking_direction", Vector2{});
        yard[2].drop();
        toy.set_available(false);
        step();
    }
}

TEST_F(Toy_test, ARewindAcrossAPickUpAndAStealRestoresHolderAndStates) {
    Toy& wand = add_toy("Bubble_wand");
    step();
    const Timestamp free = timeline().get_snapshot(1);
    press_action1(1);
    step();
    const Timestamp picked = timeline().get_snapshot(2);
    const std::vector<Array> picked_state = yard.state();
    yard[1].invulnerability_timer->stop();
    press_action1(0);
    step(30);
    ASSERT_EQ(wand.pimlet, &yard[0]);
    const Timestamp stolen = timeline().get_snapshot(3);
    const std::vector<Array> stolen_state = yard.state();

    // The lower id restored first takes the toy back from the other: its attach waits for the other's
    // restore.
    timeline().restore_snapshot(picked);
    expect_held_by(wand, 1);
    EXPECT_EQ(yard[1].current_state_id(), "Bubble_wand_idle");
    EXPECT_EQ(yard.state()[0][Pimlet::STATE], picked_state[0][Pimlet::STATE]);
    EXPECT_EQ(yard.state()[1][Pimlet::STATE], picked_state[1][Pimlet::STATE]);
    EXPECT_FALSE(wand.locked);

    timeline().restore_snapshot(stolen);
    expect_held_by(wand, 0);
    EXPECT_EQ(yard.state()[0][Pimlet::STATE], stolen_state[0][Pimlet::STATE]);
    EXPECT_EQ(yard.state()[1][Pimlet::STATE], stolen_state[1][Pimlet::STATE]);
    EXPECT_FALSE(wand.locked);

    timeline().restore_snapshot(free);
    EXPECT_TRUE(wand.available());
    EXPECT_EQ(wand.pimlet, nullptr);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(yard[i].held_object(), nullptr);
        EXPECT_EQ(yard[i].body, &yard[i].base_body());
    }
    EXPECT_TRUE(no_failed_check());
}

// The holder drops the toy, a slapper steals it and a third pimlet picks it up, all on one active
// frame, in every order the events may come in: one holder at most, drawn by the toy's body alone.
TEST_F(Toy_test, ADropAStealAndAPickUpOnOneFrameLeaveOneHolderAtMost) {
    Toy& yoyo = add_toy("Yoyo");
    yard[2].set_global_position({640, 700});
    step();
    const Event drop{yard[1].id, "start_action2", {}};
    const Event steal{yard[0].id, "start_action1", {}};
    const Event pick{yard[2].id, "start_action1", {}};
    const std::vector<std::vector<Event>> orders = {
        {drop, steal, pick}, {drop, pick, steal}, {steal, drop, pick},
        {steal, pick, drop}, {pick, drop, steal}, {pick, steal, drop},
    };
    std::vector<std::string> outcomes;
    for (size_t n = 0; n < orders.size(); ++n) {
        SCOPED_TRACE(n);
        press_action1(1);
        ASSERT_EQ(yoyo.pimlet, &yard[1]);
        for (size_t i = 0; i < 3; ++i)
            yard[i].get_collisions();
        timeline().apply_events(orders[n]);
        for (size_t i = 0; i < 3; ++i)
            apply(i, i == 1 ? "stop_action2" : "stop_action1");
        step(40);
        int holders = 0;
        for (size_t i = 0; i < 4; ++i) {
            if (yard[i].held_object() == &yoyo) ++holders;
            EXPECT_EQ(yard[i].body == yoyo.body(), yoyo.pimlet == &yard[i]) << i;
        }
        EXPECT_LE(holders, 1);
        EXPECT_EQ(yoyo.available(), holders == 0);
        outcomes.push_back(yoyo.pimlet ? yoyo.pimlet->pimlet_name : "");
        if (yoyo.pimlet) {
            EXPECT_EQ(yoyo.pimlet->held_object(), &yoyo);
        }

        for (size_t i = 0; i < 4; ++i)
            if (yard[i].held_object()) yard[i].drop();
        yoyo.set_global_position(TOY_AT);
        for (size_t i = 0; i < 3; ++i) {
            yard[i].change_state("Idle");
            yard[i].invulnerability_timer->stop();
        }
        step();
    }
    // A steal before the drop goes to the slapper; the pick-up reaches only what lay free when the
    // frame's reach lists were made, so a toy dropped on that frame stays on the ground.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"", "", "Pimlet_0", "Pimlet_0", "", "Pimlet_0"}));
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Toy_test, ToySnapshotsRoundTrip) {
    for (const char* key : TOY_KEYS) {
        SCOPED_TRACE(key);
        Toy& toy = add_toy(key, {1234, 321});
        const Array lying = toy.save_snapshot();
        EXPECT_EQ(lying, (Array{Vector2{1234, 321}, true}));
        toy.set_available(false);
        toy.set_global_position({0, 0});
        toy.restore_snapshot(lying);
        EXPECT_EQ(toy.save_snapshot(), lying);
        toy.set_available(false);
    }
    // A held toy's holder and state travel in the holder's snapshot.
    Toy& yoyo = add_toy("Yoyo");
    press_action1(1);
    const Array held = yard[1].save_snapshot();
    yard[1].drop();
    yard[1].restore_snapshot(held);
    yoyo.set_available(false);
    expect_held_by(yoyo, 1);
    EXPECT_EQ(yard[1].save_snapshot(), held);
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Toy_test, LooksAreSharedDrawsInCreationOrder) {
    auto looks = [&] {
        PRNG::generator(true).seed(77);
        std::vector<Variant> drawn;
        for (const char* key : TOY_KEYS) {
            Toy& toy = add_toy(key, {0, 0});
            drawn.push_back(Array{toy.color, toy.variant});
        }
        return drawn;
    };
    EXPECT_EQ(looks(), looks());
}

}  // namespace

namespace {

std::vector<Bubble*> bubbles_under(const Node& world) {
    std::vector<Bubble*> found;
    for (const auto& child : world.children())
        if (auto* bubble = dynamic_cast<Bubble*>(child.get()); bubble && !bubble->is_queued_for_deletion())
            found.push_back(bubble);
    return found;
}

bool all_hidden(const std::vector<Sprite2D*>& sprites) {
    for (const Sprite2D* sprite : sprites)
        if (sprite->visible) return false;
    return !sprites.empty();
}

TEST_F(Toy_test, AnimationChangesLeaveTheUsualArmsHiddenWhileInUse) {
    for (const char* key : {"Bubble_wand", "Cuddly_toy", "Game_console"}) {
        SCOPED_TRACE(key);
        Toy& toy = add_toy(key);
        press_action1(1);
        apply(1, "start_action1");
        step();
        Toy_body& shown = *toy.body();
        for (const char* animation : {"Walk", "Idle", "Run"}) {
            shown.play_animation(animation);
            EXPECT_TRUE(all_hidden(shown.sprites->part(Pimlet_sprites::ARMS))) << animation;
        }
        apply(1, "stop_action1");
        step();
        EXPECT_FALSE(all_hidden(shown.sprites->part(Pimlet_sprites::ARMS)));
        yard[1].drop();
        toy.set_available(false);
    }
}

TEST_F(Toy_test, StoppingTheYoyoShowsTheRightArmsAndPausesIt) {
    Toy& yoyo = add_toy("Yoyo");
    press_action1(1);
    apply(1, "start_action1");
    step();
    auto& body = dynamic_cast<Yoyo_body&>(*yoyo.body());
    EXPECT_EQ(body.yoyo_animations().current_animation(), "Active");
    EXPECT_TRUE(all_hidden(body.arms_r_sprites));
    ASSERT_FALSE(body.yoyo_sprites.empty());
    EXPECT_TRUE(body.yoyo_sprites[0]->is_playing());
    body.play_animation("Walk");
    EXPECT_TRUE(all_hidden(body.arms_r_sprites));
    apply(1, "stop_action1");
    step();
    EXPECT_TRUE(body.arms_r_sprites[0]->visible);
    EXPECT_FALSE(body.yoyo_sprites[0]->is_playing());
    EXPECT_TRUE(all_hidden(body.arms_yoyo_sprites));
    EXPECT_EQ(body.arms_yoyo_sprites[0]->region_rect.position.y,
              art::toys::yoyo_arm_stopped_row * art::toys::cell);
}

// The thumbs on the console press in turn: the playing arms go through their two frames.
TEST_F(Toy_test, ThePlayingArmsPressTheConsolesButtons) {
    Toy& console = add_toy("Game_console");
    press_action1(1);
    step();
    auto& body = dynamic_cast<Game_console_body&>(*console.body());
    ASSERT_EQ(body.arms_console_sprites.size(), 10u);
    std::set<double> rows;
    for (int tick = 0; tick < 60; ++tick) {
        step();
        for (const Sprite2D* arm : body.arms_console_sprites)
            rows.insert(arm->region_rect.position.y);
    }
    using namespace art::toys;
    EXPECT_EQ(rows, (std::set<double>{console_arm_row * cell, (console_arm_row + 1) * cell,
                                      console_back_arm_row * cell, (console_back_arm_row + 1) * cell}));
}

// The holder's skin paints its own parts and whitens the rest of the rig, never the toy.
TEST_F(Toy_test, TheToyKeepsItsColourUnderEveryHoldersSkin) {
    struct Tinted {
        const char* key;
        const char* node;
        int per_body;  // one a view, the rope's handles two
    };
    const Tinted tinted[] = {
        {"Bubble_wand", "Wand", 5}, {"Cuddly_toy", "Cuddly_toy", 5}, {"Skipping_rope", "Handle", 10}};
    const Color magenta{1, 0, 1, 1};
    for (const auto& [key, node, per_body] : tinted) {
        SCOPED_TRACE(key);
        Toy& toy = add_toy(key);
        toy.color = magenta;
        press_action1(1);
        step();
        ASSERT_EQ(toy.pimlet, &yard[1]);
        toy.body()->set_skin(yard[1].base_body().skin);
        int found = 0;
        Utils::apply(*toy.body(), [&](Node& each) {
            if (each.name() != node) return;
            ++found;
            EXPECT_EQ(dynamic_cast<Sprite2D&>(each).self_modulate, magenta);
        });
        EXPECT_EQ(found, per_body);
        yard[1].drop();
        toy.set_available(false);
        step();
    }
}

// Facing down or up, the whole loop is on one side of the pimlet; from the side, half on each.
TEST_F(Toy_test, TheRopeIsDrawnInFrontOrBehindByItsView) {
    Toy& rope = add_toy("Skipping_rope");
    press_action1(1);
    auto& body = dynamic_cast<Skipping_rope_body&>(*rope.body());
    body.update_rope();
    EXPECT_TRUE(body.rope_front().points().empty());
    EXPECT_TRUE(body.rope_back().points().empty());
    apply(1, "start_action1");
    step();
    struct Case {
        const char* updown;
        const char* leftright;
        bool behind;
        size_t front, back;
    };
    const Case cases[] = {
        {"D", "", false, 3, 0}, {"D", "", true, 0, 3},  {"U", "", false, 0, 3},
        {"U", "", true, 3, 0},  {"", "R", false, 2, 2}, {"D", "L", false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.updown) + c.leftright + (c.behind ? " behind" : ""));
        body.update_position(c.updown, c.leftright, true);
        body.rope_behind = c.behind;
        body.update_rope();
        EXPECT_EQ(body.rope_front().points().size(), c.front);
        EXPECT_EQ(body.rope_back().points().size(), c.back);
        const Rope& drawn = c.front ? body.rope_front() : body.rope_back();
        EXPECT_EQ(drawn.polyline().size(), 1 + (drawn.points().size() - 1) * Rope::SEGMENT_STEPS);
        // Facing down or up the loop runs from the left hand over its bottom to the right one without
        // crossing itself: the bottom's handle leans back towards the left hand.
        if (drawn.points().size() == 3) {
            const Rope_point& left = drawn.points()[0];
            const Rope_point& bottom = drawn.points()[1];
            EXPECT_GT((left.position.x - bottom.position.x) * bottom.in.x, 0);
        }
    }
    // The side view: the loop's bottom at the rope's end, its handles straight down.
    body.update_position("", "R", true);
    body.update_rope();
    const Node2D* end = body.get_skin_node("Skin_S")->get_node_as<Node2D>("Hip/Rope_end");
    const Rope_point bottom = body.rope_front().points()[1];
    EXPECT_EQ(bottom.position + body.rope_front().global_position(), end->global_position());
    EXPECT_EQ(bottom.in, (Vector2{0, 100}));
    EXPECT_EQ(bottom.out, (Vector2{0, -100}));
    // At rest the drawers hold nothing.
    apply(1, "stop_action1");
    step();
    EXPECT_TRUE(body.rope_front().points().empty());
    EXPECT_TRUE(body.rope_back().points().empty());
}

TEST_F(Toy_test, BubblesComeWithUseFloatAndBurst) {
    Toy& toy = add_toy("Bubble_wand");
    auto& wand = dynamic_cast<Bubble_wand&>(toy);
    Node& world = *yard[1].parent()->parent();
    press_action1(1);
    EXPECT_TRUE(bubbles_under(world).empty());
    toy.body()->update_position("", "L", true);
    apply(1, "start_action1");
    step();
    std::vector<Bubble*> bubbles = bubbles_under(world);
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_GT(bubbles[0]->height(), 0);
    // A walking holder sends it 3.5 times as fast.
    yard[1].velocity = {1, 0};
    wand.emit_bubble();
    Bubble& walking = *bubbles_under(world).back();
    EXPECT_DOUBLE_EQ(walking.speed.x, -3 * 3.5);
    EXPECT_EQ(walking.speed.y, 0);
    // A standing holder facing left sends it straight left; the wind then takes over.
    yard[1].velocity = {};
    wand.emit_bubble();
    Bubble& standing = *bubbles_under(world).back();
    EXPECT_EQ(standing.speed.x, -3);
    EXPECT_EQ(standing.speed.h, 0);
    // More come once a period while in use, none at rest.
    step(static_cast<int>(Bubble_wand_body::EMISSION_SECONDS * App::PHYSICS_TICKS_PER_SECOND) + 2);
    EXPECT_GE(bubbles_under(world).size(), 4u);
    apply(1, "stop_action1");
    step();
    const size_t at_rest = bubbles_under(world).size();
    step(static_cast<int>(Bubble_wand_body::EMISSION_SECONDS * App::PHYSICS_TICKS_PER_SECOND) + 2);
    EXPECT_LE(bubbles_under(world).size(), at_rest);

    // One that sinks below the ground is gone on that tick, long before its life ends.
    const Bubble* sinking = &world.emplace_child<Bubble>();
    const_cast<Bubble*>(sinking)->init({100, 100, 1}, {0, 0, -5});
    step();
    const std::vector<Bubble*> left = bubbles_under(world);
    EXPECT_EQ(std::find(left.begin(), left.end(), sinking), left.end());
    // All are gone after the longest life.
    step(static_cast<int>(Bubble::LIFE_TIMER_MAX * App::PHYSICS_TICKS_PER_SECOND) + 2);
    EXPECT_TRUE(bubbles_under(world).empty());
}

}  // namespace

namespace {

TEST_F(Toy_test, TheScenesHoldTheNodesTheToysAreAddressedBy) {
    struct Case {
        const char* scene;
        std::vector<const char*> paths;
    };
    const Case cases[] = {
        {"hand_objects/ball", {"Shadow", "Shadow/Ball/Sprite/Back", "Touch_area", "Body"}},
        {"hand_objects/bubble_wand", {"Sprite"}},
        {"hand_objects/bubble_wand/bubble", {"Sprite", "Inflate_timer", "Wind_timer", "Life_timer"}},
        {"hand_objects/cuddly_toy", {"Sprite"}},
        {"hand_objects/game_console", {"Sprite"}},
        {"hand_objects/skipping_rope", {"Sprite"}},
        {"hand_objects/yoyo", {"Sprite"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Result<Loaded_scene> scene = load().scene(c.scene);
        ASSERT_TRUE(scene.ok());
        std::unique_ptr<Node> made = scene.value().instantiate();
        for (const char* path : c.paths)
            EXPECT_NE(made->get_node(path), nullptr) << path;
    }
    // Each body's own nodes, in every view where the rig has them.
    Skipping_rope_body rope;
    Bubble_wand_body wand;
    Yoyo_body yoyo;
    for (const char* node : {"Rope_front", "Rope_back", "Rope_animation"})
        EXPECT_NE(rope.get_node(node), nullptr) << node;
    EXPECT_NE(wand.get_node("Emission_timer"), nullptr);
    EXPECT_NE(yoyo.get_node("Yoyo_animations"), nullptr);
    for (const char* view : Pimlet_body::VIEWS) {
        const std::string v(view);
        EXPECT_NE(rope.get_node(v + "/Hip/Rope_end"), nullptr) << view;
        EXPECT_NE(rope.get_node(v + "/Hip/Torso/Arm_R_rope/Handle/Marker"), nullptr) << view;
        EXPECT_NE(rope.get_node(v + "/Hip/Torso/Arm_L_rope/Handle/Marker"), nullptr) << view;
        EXPECT_NE(wand.get_node(v + "/Hip/Bubble_init"), nullptr) << view;
        EXPECT_NE(wand.get_node(v + "/Hip/Torso/Arm_R_wand/Wand"), nullptr) << view;
        EXPECT_NE(yoyo.get_node(v + "/Hip/Torso/Arm_yoyo/Yoyo"), nullptr) << view;
    }
}

}  // namespace
