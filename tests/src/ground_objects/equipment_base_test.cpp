/*
 * Tests what riding equipment and holding toys rest on: the object key table, precision and
 * pumping sums, the riding state, waits on a lock during a restore, and danger zone hits. The yard
 * tests use two pimlets 1000 apart, both with their action direction to the right. One press of
 * action 1 beside a swing mounts it and the next gets off. The restore tests change who holds an
 * object, then restore a snapshot in which the taker comes before the holder has let go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "ground_objects/equipment_state.h"
#include "ground_objects/ground_object.h"
#include "ground_objects/object_keys.h"
#include "ground_objects/pumping.h"
#include "hand_objects/hand_object.h"
#include "hand_objects/toy.h"
#include "network/restore_lock.h"
#include "network/rewindable_timer.h"
#include "pimlet/fun_modifier.h"
#include "pimlet/pimlet_skin.h"
#include "ui/hud.h"
#include "utils/precision_2d_buffer.h"
#include "yard/yard_fixture.h"
#include "yard/yard_objects.h"

namespace {

const Vector2 RIGHT{1, 0};

// A post whose danger zone is always live: what the swing and the spring rider do past an amplitude
// of 0.5, without their animation.
class Danger_post : public Ground_object {
  public:
    Danger_post() : Ground_object("Danger_post") {
        zone = &emplace_child<Area2d>("Danger_zone");
        zone->add_shape(Shape2d::circle(80));
        // On no layer itself, the zone only looks for others, and the post's own layer is cleared
        // as well, so that it does not block the pimlet it is placed on.
        zone->collision_layer = 0;
        zone->collision_mask = Pimlet::AREA_LAYER;
        zone->monitoring = true;
        collision_layer = 0;
    }
    std::string object_id() const override { return "Danger_post"; }
    void physics_process(double) override { activate_danger_zone(*zone, rider); }
    // The zone works in replayed ticks just as in live ones, so the rewind test can tell that a
    // replay adds no hit.
    void rewind_process(double) override { activate_danger_zone(*zone, rider); }

    Area2d* zone = nullptr;
    // Borrowed, and handed to the zone call so that the rider is told apart from the victims.
    Pimlet* rider = nullptr;
};

class Equipment_base_test : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        // Far enough apart that equipment placed by one pimlet is out of the other's reach.
        setup.starts = {{500, 600}, {1500, 600}};
        start(setup);
        for (size_t i = 0; i < 2; ++i)
            apply(i, "set_action_direction", RIGHT);
        step();
    }
};

TEST(Object_keys, EveryKeyNamesItsStatesSymbolAndTexts) {
    const Object_key* swing = find_object_key("Swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->places, 2);
    EXPECT_STREQ(swing->fun.key, "Swing");
    const Object_key* merry = find_object_key("Merry_go_round");
    ASSERT_NE(merry, nullptr);
    ASSERT_EQ(merry->states.size(), 2u);
    EXPECT_STREQ(merry->states[0], "Merry_go_round_on");
    EXPECT_STREQ(merry->states[1], "Merry_go_round_running");
    EXPECT_STREQ(find_object_key("Ball")->extra_fun.key, "Ball_kick");
    // An unknown key gives null, not a default entry.
    EXPECT_EQ(find_object_key("Nothing"), nullptr);
    EXPECT_EQ(translation_key("Merry_go_round"), "MERRY_GO_ROUND");
    EXPECT_EQ(article_translation_key("See_saw"), "A_SEE_SAW");
    int toys = 0;
    for (const Object_key& key : object_keys()) {
        toys += key.equipment ? 0 : 1;
        // Registered before the lookup, so that `symbol_rect` has an entry to find for each key.
        register_object_symbol(key.key);
        const auto rect = Hud::symbol_rect(key.key);
        ASSERT_TRUE(rect.has_value()) << key.key;
        EXPECT_EQ(rect->position, Vector2(key.symbol_x, key.symbol_y)) << key.key;
    }
    EXPECT_EQ(toys, 6);
}

TEST(Precision_ratio, APrecisionOfZeroIsAPerfectHitAndNeverANan) {
    struct Case {
        double value, precision, expected;
    };
    // The ratio is capped at 1: 0.75 / 0.5 would be 1.5. With a precision of zero or less there is
    // no division to trust: a value of 0 or more is expected to give 1, and a negative value 0.
    const std::vector<Case> cases = {
        {0.25, 0.5, 0.5}, {0.75, 0.5, 1}, {0.3, 1e-7, 1}, {0, 0, 1}, {-0.5, 0, 0}, {0.4, -3, 1},
    };
    for (const Case& c : cases) {
        const double got = precision_ratio(c.value, c.precision);
        EXPECT_FALSE(std::isnan(got));
        EXPECT_DOUBLE_EQ(got, c.expected) << c.value << " / " << c.precision;
    }
}

TEST(Precision_2d_buffer_entries, RoundTripAndBoundedDecoding) {
    Precision_2d_buffer buffer(4);
    buffer.append_x(true);
    buffer.append_y(false);
    buffer.append_y(true);
    Precision_2d_buffer copy(4);
    copy.set_entries(buffer.entries());
    EXPECT_EQ(copy.entries(), buffer.entries());
    EXPECT_DOUBLE_EQ(copy.success_rate(), buffer.success_rate());
    // From a peer: junk is skipped and only the newest size_max entries stay.
    copy.set_entries(Array{1, "x", 7, -1, 3, 2, 0, 1, 1.5});
    // Entries are whole numbers from 0 to 3, so "x", 7, -1 and 1.5 drop out. That leaves 1, 3, 2,
    // 0, 1, and the oldest goes because the size is 4.
    EXPECT_EQ(copy.entries(), (Array{3, 2, 0, 1}));
}

// The pumping target of a rider whose record is right on one axis and wrong on the other (a rate of
// 0.25, a ratio of 0.25 / 0.9 on the swing), over precision attributes that cards push past 1000.
TEST_F(Equipment_base_test, PumpingTargetOverThePrecisionAttribute) {
    struct Case {
        int attribute;
        double target;
    };
    const double ratio = 0.25 / 0.9;
    // The bare ratio is about 0.278. An attribute of 1000 doubles it to about 0.556, and from 1999
    // on the target stays at 1, also at 2000 and beyond, where a NaN or a negative result would
    // show.
    const std::vector<Case> cases = {{0, ratio}, {1000, 2 * ratio}, {1999, 1}, {2000, 1}, {5000, 1}};
    for (const Case& c : cases) {
        yard[0].skin->attributes[Pimlet_skin::PRECISION] = c.attribute;
        // A new buffer for each case, since `Pumping::target` adds an entry to the one it is
        // given.
        Precision_2d_buffer buffer;
        for (int i = 0; i < 60; ++i)
            buffer.append_x(true);
        // One short of 60, because the call below records the last miss itself: a descent with a
        // direction of 0 counts as a failed entry on y. That makes 60 hits on x against 60 misses
        // on y.
        for (int i = 0; i < 59; ++i)
            buffer.append_y(false);
        const double target = Pumping::target(buffer, Pumping::DESCENT, 0, 0.9, yard[0], nullptr);
        EXPECT_FALSE(std::isnan(target)) << c.attribute;
        EXPECT_NEAR(target, c.target, 1e-9) << c.attribute;
    }
}

TEST_F(Equipment_base_test, PressesCountByPhase) {
    struct Case {
        Pumping::Position phase;
        double d;
        bool success;
    };
    // An ascent wants a positive direction and a descent a negative one; 0 is a miss in both.
    const std::vector<Case> cases = {{Pumping::ASCENT, 1, true},   {Pumping::ASCENT, -1, false},
                                     {Pumping::ASCENT, 0, false},  {Pumping::DESCENT, -1, true},
                                     {Pumping::DESCENT, 1, false}, {Pumping::DESCENT, 0, false}};
    for (const Case& c : cases) {
        Precision_2d_buffer buffer;
        Pumping::target(buffer, c.phase, c.d, 0.9, yard[0], nullptr);
        ASSERT_EQ(buffer.buffer().size(), 1u);
        // Ascents are recorded on x and descents on y, which is what keeps the two rates apart.
        EXPECT_EQ(buffer.buffer()[0].x, c.phase == Pumping::ASCENT);
        EXPECT_EQ(buffer.buffer()[0].success, c.success);
    }
}

TEST_F(Equipment_base_test, TheRidingStateFollowsTheProtocol) {
    // Placed 60 to the right of pimlet 1, the way its action direction points, so that the press
    // finds it.
    Yard_swing& swing = add_object<Yard_swing>({1560, 600});
    // Emptied first, so that the "Swing" found below can only come from this ride.
    yard[1].status->objects_used.clear();
    press_action1(1);
    ASSERT_EQ(yard[1].current_state_id(), "Swing");
    EXPECT_EQ(swing.rider, &yard[1]);
    EXPECT_FALSE(yard[1].status->slappable);
    EXPECT_EQ(yard[1].status->ground_object, &swing);
    EXPECT_TRUE(yard[1].status->objects_used.has(Variant("Swing")));
    EXPECT_TRUE(yard[1].is_shape_disabled(static_cast<size_t>(yard[1].ground_collision_shape())));
    EXPECT_TRUE(yard[1].status->fun_modifiers.count("Swing"));
    // The second press ends the ride, and what mounting changed has to be undone: the seat, the
    // reference to the swing and the disabled ground shape.
    press_action1(1);
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
    EXPECT_EQ(swing.rider, nullptr);
    EXPECT_EQ(yard[1].status->ground_object, nullptr);
    EXPECT_FALSE(yard[1].is_shape_disabled(static_cast<size_t>(yard[1].ground_collision_shape())));
    EXPECT_TRUE(yard[1].status->time_spent_using.find("Swing"));
    EXPECT_TRUE(no_failed_check());
}

// Pimlet 0 is restored first onto the seat that pimlet 1, restored after it, still holds: it waits
// for pimlet 1's restore to free the seat, and takes it inside that same restore.
TEST_F(Equipment_base_test, ARestoreWaitsForTheHolderToLeave) {
    Yard_swing& swing = add_object<Yard_swing>({1000, 600});
    yard[0].set_global_position({1000, 600});
    step();
    press_action1(0);
    ASSERT_EQ(swing.rider, &yard[0]);
    // Taken while pimlet 0 rides and pimlet 1 is idle. The steps after it swap the two, so the
    // restore has to clear the seat before it can fill it.
    const Timestamp mounted = timeline().get_snapshot(1);
    press_action1(0);
    yard[0].set_global_position({500, 600});
    yard[1].set_global_position({1000, 600});
    step();
    press_action1(1);
    ASSERT_EQ(swing.rider, &yard[1]);

    // Connected before the waiting attach: it sees the lock just before the attach resumes.
    bool locked_meanwhile = false;
    swing.has_detached.connect(swing, [&] { locked_meanwhile = locked_meanwhile || swing.locked; });
    timeline().restore_snapshot(mounted);
    EXPECT_EQ(swing.rider, &yard[0]);
    EXPECT_EQ(yard[0].current_state_id(), "Swing");
    EXPECT_EQ(yard[1].current_state_id(), "Idle");
    // The lock only lasts for the wait; left set, it would hold up later attaches.
    EXPECT_FALSE(swing.locked);
    EXPECT_TRUE(locked_meanwhile);
    EXPECT_EQ(yard[0].ridden_object(), &swing);
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Equipment_base_test, OutsideRestoresTheLockNeverWaits) {
    bool locked = false;
    Signal<> detached;
    bool done = false;
    // A named lambda, because the coroutine reads its captures through the lambda object, which
    // has to outlive it. `tasks` is declared after it and so is destroyed first.
    auto attach = [&]() -> Task<> {
        co_await wait_for_unlock(locked, detached, [] { return true; });
        done = true;
    };
    Task_set tasks;
    tasks.start(attach());
    // Nothing emits `detached` here, so `done` is true only if the wait returned without
    // suspending.
    EXPECT_TRUE(done);
    EXPECT_FALSE(locked);
}

// Restored in ascending id: the first of two objects takes the toy, the second makes its holder let
// it go. The first one's attach waits, and resumes inside the second one's restore.
class On_restore : public Node, public Synced_object, public Timeline_object {
  public:
    On_restore() : Node("On_restore") {}
    std::string full_id() const override { return "On_restore[" + std::to_string(id) + "]"; }
    Array save_snapshot() override { return {0}; }
    // The snapshot is ignored and `run` is called instead. It has to be set before a restore,
    // since calling an empty `std::function` throws.
    void restore_snapshot(const Array&) override { run(); }
    std::function<void()> run;
};

TEST_F(Equipment_base_test, AToyAttachWaitsForItsHolderDuringARestore) {
    auto& toy = yard.world->emplace_child<Yoyo>();
    network().register_object(toy);
    Task_set tasks;
    // No restore is under way, so this attach finishes at once, as the next check needs.
    tasks.start(toy.attach(yard[1]));
    ASSERT_EQ(toy.pimlet, &yard[1]);
    auto& taker = yard.world->emplace_child<On_restore>();
    auto& leaver = yard.world->emplace_child<On_restore>();
    // Registered before `leaver`, so it gets the lower id and is restored first, while pimlet 1
    // still holds the toy.
    network().register_object(taker);
    network().register_object(leaver);
    bool locked_while_waiting = false;
    bool resumed_while_restoring = false;
    auto take = [&]() -> Task<> {
        co_await toy.attach(yard[0]);
        // Read at the moment the attach resumes; it would be false if the wait lasted until after
        // the restore.
        resumed_while_restoring = timeline().is_restoring();
    };
    taker.run = [&] { tasks.start(take()); };
    leaver.run = [&] {
        // Read before `detach`, which lets the waiting attach go on and the lock open.
        locked_while_waiting = toy.locked;
        toy.detach();
    };
    timeline().restore_snapshot(timeline().get_snapshot(1));
    EXPECT_TRUE(locked_while_waiting);
    EXPECT_TRUE(resumed_while_restoring);
    EXPECT_EQ(toy.pimlet, &yard[0]);
    EXPECT_FALSE(toy.locked);
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Equipment_base_test, ADangerZoneHitIsAHostEventAndRewindsAddNone) {
    // Placed right on pimlet 1, well inside the radius of 80, while the rider, pimlet 0, stands
    // 1000 away.
    Danger_post& post = add_object<Danger_post>({1500, 600});
    post.rider = &yard[0];
    yard[1].status->slappable = true;
    // The hit waits for the next active frame, as one event however many ticks see the victim.
    step();
    std::vector<Event> hits;
    for (const Event& event : pending())
        if (event.method == "hit_pimlet") hits.push_back(event);
    // An ASSERT because `hits[0]` is read next.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object_id, post.id);
    EXPECT_EQ(hits[0].argument, Variant(yard[1].id));
    // Cleared so that the pair found below comes from applying the event, not from the zone having
    // seen the victim.
    timeline().clear_interactions();
    timeline().apply_events(hits);
    EXPECT_EQ(yard[1].current_state_id(), "Cry");
    EXPECT_TRUE(yard[1].status->fun_modifiers.count("Hit_by_object"));
    EXPECT_TRUE(timeline().interacting_objects().has(Array{yard[1].id, post.id}));
    step_to_active_frame();
    // Crying, it is not hit again; its own rider never is.
    step(8);
    for (const Event& event : pending())
        EXPECT_NE(event.method, "hit_pimlet");

    // Makes pimlet 1 open to a hit again: idle, slappable and with no invulnerability left.
    // Otherwise the rewind would add no hit merely because there was no one to hit.
    yard[1].change_state("Idle");
    yard[1].status->slappable = true;
    yard[1].invulnerability_timer->stop();
    const size_t before = pending().size();
    timeline().begin_rewind();
    timeline().rewind_for(100);
    timeline().end_rewind();
    // The replayed ticks run the zone over a victim it could hit, yet the number of pending events
    // must not change.
    EXPECT_EQ(pending().size(), before);
    EXPECT_TRUE(no_failed_check());
}

}  // namespace
