/*
 * Checks what an Area2d reports about the bodies and areas it overlaps, both through signals and
 * through lists. The usual path is to build a Physics_scene, place or move objects, call step() on
 * the world and then read the lists or the log the handlers wrote. Lists and entry or exit signals
 * change in the step, while query_overlapping_areas() looks at the present positions. Handlers run
 * inside the step, so two tests remove objects, or the world itself, while signals are still
 * pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_test_support.h"

namespace {

constexpr double dt = Physics_scene::tick;

TEST(Area, SignalsEntryAndExitOnTheTicksTheyHappen) {
    Physics_scene scene;
    Area2d& zone = scene.area({120, 0}, Shape2d::rectangle({40, 40}));  // x from 100 to 140
    Character_body2d& walker = scene.character({50, 0}, Shape2d::circle(5));
    // A sensor carried by the walker follows it.
    auto& carried = walker.emplace_child<Area2d>("carried");
    carried.add_shape(Shape2d::circle(5));

    // The handlers capture the log and the tick counter by reference, so each entry carries the
    // number of the tick whose step sent it.
    std::vector<std::string> log;
    int tick = 0;
    zone.body_entered.connect_free([&](Physics_body2d& body) {
        log.push_back(std::to_string(tick) + " body in " + (&body == &walker ? "walker" : "?"));
    });
    zone.body_exited.connect_free(
        [&](Physics_body2d&) { log.push_back(std::to_string(tick) + " body out"); });
    zone.area_entered.connect_free([&](Area2d& area) {
        log.push_back(std::to_string(tick) + " area in " + (&area == &carried ? "carried" : "?"));
    });
    zone.area_exited.connect_free([&](Area2d&) { log.push_back(std::to_string(tick) + " area out"); });
    carried.area_entered.connect_free([&](Area2d& area) {
        log.push_back(std::to_string(tick) + " carried meets " + (&area == &zone ? "zone" : "?"));
    });

    // The walker is at x = 50 + 10 * tick after its move. Tick 4 gives 90 with the front edge at
    // 95, still outside; tick 5 gives 100 and is in; tick 9 gives 140 with the back edge at 135;
    // tick 10 gives 150 and is out. The move must come before the step, or the signals would come
    // a tick late.
    for (tick = 1; tick <= 12; ++tick) {
        walker.velocity = {600, 0};  // 10 px a tick
        walker.move_and_slide(dt);
        scene.world.step(dt);
        // Overlapping means more than touching: from x = 100 (edge at 105) to x = 140 (edge at 135).
        const bool inside = walker.position.x > 95 && walker.position.x < 145;
        EXPECT_EQ(zone.overlaps_body(walker), inside) << "tick " << tick;
        EXPECT_EQ(zone.get_overlapping_areas().size(), inside ? 1u : 0u) << "tick " << tick;
    }
    // The order within a tick is checked too: the zone reports areas before bodies, and the zone,
    // registered first, speaks before the carried sensor.
    const std::vector<std::string> expected = {
        "5 area in carried", "5 body in walker", "5 carried meets zone", "10 area out", "10 body out",
    };
    EXPECT_EQ(log, expected);
    // Its mask takes the walker's layer: a sensor lists the body that carries it.
    EXPECT_TRUE(carried.overlaps_body(walker));
}

TEST(Area, OverlapListsKeepRegistrationOrderNotArrivalOrder) {
    Physics_scene scene;
    Area2d& zone = scene.area({0, 0}, Shape2d::circle(50));
    Character_body2d& early = scene.character({200, 0}, Shape2d::circle(5));
    Static_body2d& post = scene.wall({-10, 0}, {10, 0}, 4);
    Character_body2d& late = scene.character({-200, 0}, Shape2d::circle(5));
    Area2d& other = scene.area({0, 300}, Shape2d::circle(10));
    // The objects arrive one step apart, post, then late, then early, so that arrival order
    // differs from the order in which they were created.
    scene.world.step(dt);
    ASSERT_EQ(zone.get_overlapping_bodies(), (std::vector<Physics_body2d*>{&post}));
    late.position = {-20, 0};
    scene.world.step(dt);
    early.position = {20, 0};
    other.position = {0, 30};
    scene.world.step(dt);
    EXPECT_EQ(zone.get_overlapping_bodies(), (std::vector<Physics_body2d*>{&early, &post, &late}));
    EXPECT_EQ(zone.get_overlapping_areas(), (std::vector<Area2d*>{&other}));
}

TEST(Area, ObjectsMetBySeveralShapesAreListedOnceInRegistrationOrder) {
    Physics_scene scene;
    Area2d& zone = scene.area({0, 0}, Shape2d::circle(40));
    // The second circle is centred at x = 60. The first body's shapes at x = 30 and x = 40 are at
    // most 40 px from either centre, less than the radii's sum of 45, so four pairs of shapes meet
    // and must still yield one entry.
    zone.add_shape(Shape2d::circle(40), {60, 0});  // both shapes meet everything below
    Character_body2d& first = scene.character({30, 0}, Shape2d::circle(5));
    first.add_shape(Shape2d::circle(5), {10, 0});
    Area2d& second = scene.area({30, 10}, Shape2d::circle(5));
    second.add_shape(Shape2d::circle(5), {10, 0});
    Character_body2d& third = scene.character({30, -10}, Shape2d::circle(30));
    scene.world.step(dt);
    EXPECT_EQ(zone.get_overlapping_bodies(), (std::vector<Physics_body2d*>{&first, &third}));
    EXPECT_EQ(zone.get_overlapping_areas(), (std::vector<Area2d*>{&second}));
    // The same order holds for a direct query of the world, where areas and bodies come back mixed
    // in one list.
    EXPECT_EQ(scene.world.intersect_shape(Shape2d::circle(60), {{30, 0}, 0}, ~0u, true, true),
              (std::vector<Collision_object2d*>{&zone, &first, &second, &third}));
}

TEST(Area, MasksMonitoringAndMonitorableDecideWhatIsListed) {
    struct Case {
        const char* name;
        uint32_t mask, other_layer;
        bool monitoring, monitorable;
        bool listed;
    };
    // One shared bit between the area's mask and the other's layer is enough: 6 & 4 is 4, so it is
    // listed, while 2 & 1 is 0. Only this direction is varied; the other area's own mask keeps its
    // default.
    const std::vector<Case> cases = {
        {"plain", 1, 1, true, true, true},
        {"mask misses", 2, 1, true, true, false},
        {"mask hits another bit", 6, 4, true, true, true},
        {"not monitoring", 1, 1, false, true, false},
        {"other not monitorable", 1, 1, true, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Physics_scene scene;
        Area2d& area = scene.area({0, 0}, Shape2d::circle(20));
        Area2d& other = scene.area({10, 0}, Shape2d::circle(20));
        area.collision_mask = test.mask;
        area.monitoring = test.monitoring;
        other.collision_layer = test.other_layer;
        other.monitorable = test.monitorable;
        int entered = 0;
        area.area_entered.connect_free([&](Area2d&) { ++entered; });
        scene.world.step(dt);
        EXPECT_EQ(area.overlaps_area(other), test.listed);
        EXPECT_EQ(entered, test.listed ? 1 : 0);
    }
}

TEST(Area, ImmediateQuerySeesAMoveMadeInTheSameTick) {
    Physics_scene scene;
    Area2d& probe = scene.area({0, 0}, Shape2d::rectangle({20, 20}), "reach");
    probe.add_shape(Shape2d::circle(50), {-1000, 0}, 0, "far");  // only the first shape is asked
    Area2d& target = scene.area({300, 0}, Shape2d::circle(10));
    Area2d& hidden = scene.area({300, 15}, Shape2d::circle(10));
    Area2d& decoy = scene.area({-1000, 0}, Shape2d::circle(10));
    hidden.collision_layer = 0;  // neither layers nor monitorable matter to the query
    hidden.monitorable = false;
    scene.world.step(dt);
    // The far shape sits on the decoy, so the list, which takes all shapes into account, holds it.
    // The immediate query asks only the small rectangle at the origin and finds just the probe
    // itself, since the asker is not left out.
    EXPECT_EQ(probe.get_overlapping_areas(), (std::vector<Area2d*>{&decoy}));
    EXPECT_EQ(probe.query_overlapping_areas(), (std::vector<Area2d*>{&probe}));

    probe.position = {300, 0};
    EXPECT_FALSE(probe.overlaps_area(target));  // the lists wait for the step
    // The rectangle reaches down to y = 10 and the hidden circle starts at y = 5, so they overlap
    // by 5 px.
    EXPECT_EQ(probe.query_overlapping_areas(), (std::vector<Area2d*>{&probe, &target, &hidden}));
    EXPECT_EQ(scene.world.query_overlapping_areas(probe), probe.query_overlapping_areas());

    // Disabling a shape shows in the immediate query without a step, just as a move does.
    target.set_shape_disabled(0, true);
    EXPECT_EQ(probe.query_overlapping_areas(), (std::vector<Area2d*>{&probe, &hidden}));
    EXPECT_EQ(probe.find_shape("far"), 1);
}

TEST(Area, ObjectsLeavingTheWorldLeaveTheListsQuietly) {
    Physics_scene scene;
    Area2d& zone = scene.area({0, 0}, Shape2d::circle(50));
    Character_body2d& body = scene.character({10, 0}, Shape2d::circle(5));
    Area2d& other = scene.area({-10, 0}, Shape2d::circle(5));
    int exits = 0;
    zone.body_exited.connect_free([&](Physics_body2d&) { ++exits; });
    zone.area_exited.connect_free([&](Area2d&) { ++exits; });
    scene.world.step(dt);
    ASSERT_TRUE(zone.overlaps_body(body));
    ASSERT_TRUE(zone.overlaps_area(other));
    // The returned owner is dropped, so the body is destroyed here and the reference must not be
    // used again. The lists have to forget it at once rather than at the next step, or they would
    // hold a dangling pointer.
    scene.world.remove_child(body);
    scene.world.remove_child(other);
    EXPECT_TRUE(zone.get_overlapping_bodies().empty());
    EXPECT_TRUE(zone.get_overlapping_areas().empty());
    scene.world.step(dt);
    // Removal is not an exit: even the following step sends no signal for it.
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(scene.world.object_count(), 1u);
}

TEST(Area, HandlersMayFreeWhatTheSignalsNameNext) {
    Physics_scene scene;
    Area2d& zone = scene.area({0, 0}, Shape2d::circle(50));
    Character_body2d& first = scene.character({10, 0}, Shape2d::circle(5));
    scene.character({-10, 0}, Shape2d::circle(5));
    // Keeps the removed node alive until the test ends; what matters here is that it has left the
    // world while its signal was due.
    std::vector<std::unique_ptr<Node>> removed;
    int entered = 0;
    zone.body_entered.connect_free([&](Physics_body2d& body) {
        ++entered;
        // Take the other one out of the world before its own signal comes.
        for (const auto& child : scene.world.children()) {
            if (child.get() != &body && child.get() != &zone) {
                removed.push_back(scene.world.remove_child(*child));
                // The removal changes the list being walked, so the loop must not go on after it.
                break;
            }
        }
    });
    scene.world.step(dt);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(zone.get_overlapping_bodies(), (std::vector<Physics_body2d*>{&first}));
}

TEST(Area, HandlerMayFreeTheWholeWorld) {
    Physics_scene scene;
    Area2d& zone = scene.area({0, 0}, Shape2d::circle(50));
    scene.character({10, 0}, Shape2d::circle(5));
    scene.character({-10, 0}, Shape2d::circle(5));
    int entered = 0;
    zone.body_entered.connect_free([&](Physics_body2d&) {
        ++entered;
        // The step that called this handler is still running on the world destroyed here. It must
        // not touch its members afterwards, and the second body's signal must not come. The zone
        // is gone as well, so the checks below use only the counter and the tree.
        scene.tree.root().remove_child(scene.world);  // dropped at once, signals still pending
    });
    scene.world.step(Physics_scene::tick);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(scene.tree.root().child_count(), 0u);
}

TEST(Area, WorldStepsItselfInThePhysicsTick) {
    Physics_scene scene;
    Area2d& zone = scene.area({0, 0}, Shape2d::circle(50));
    scene.character({10, 0}, Shape2d::circle(5));
    scene.tree.physics_step(dt);
    EXPECT_EQ(scene.world.step_count(), 1u);
    EXPECT_EQ(zone.get_overlapping_bodies().size(), 1u);
    // With this off, the tree's tick leaves the world alone and the step count stays at 1.
    scene.world.auto_step = false;
    scene.tree.physics_step(dt);
    EXPECT_EQ(scene.world.step_count(), 1u);
}

}  // namespace
