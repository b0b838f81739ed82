/*
 * Checks the app-wide query that lists the areas overlapping a given area at the moment of the
 * call. The fixture starts the app, hangs a physics world under its root and builds circular areas
 * in it. Tests place areas, sometimes step the world by hand, and compare the names returned.
 * Unlike an area's own overlap list, the query reads current positions, so it needs no step after
 * a move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collision_object2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/scene_tree.h"
#include "test_app.h"
#include "utils/collisions.h"

namespace {

class Collisions_test : public testing::Test {
  protected:
    void SetUp() override {
        test_app.start();
        world = &test_app.app().tree().root().emplace_child<Physics_world>();
        // The tests call step themselves, so they decide which positions the world's own overlap
        // lists have seen.
        world->auto_step = false;
    }
    // Two areas of the default radius overlap when their centres are less than 20 apart: one at 15
    // is met, one at 100 is not.
    Area2d& area(const std::string& name, Vector2 at, double radius = 10) {
        Area2d& made = world->emplace_child<Area2d>(name);
        made.position = at;
        made.add_shape(Shape2d::circle(radius));
        return made;
    }
    static std::vector<std::string> names(const std::vector<Area2d*>& areas) {
        std::vector<std::string> out;
        for (const Area2d* a : areas)
            out.push_back(a->name());
        return out;
    }

    Test_app test_app;
    Physics_world* world = nullptr;
};

TEST_F(Collisions_test, IsAServiceOfTheApp) {
    // Compares addresses: the global accessor must return the very node registered under the root.
    EXPECT_EQ(test_app.app().tree().root().get_node("Collisions"), &collisions());
}

TEST_F(Collisions_test, AreasOnEveryLayerThemselvesIncludedBodiesLeftOut) {
    Area2d& reach = area("Reach", {0, 0});
    // Other_layer sits on a layer outside this mask and is not monitorable either, yet it is
    // expected in the result, so neither setting filters the query.
    reach.collision_mask = 1;
    area("Near", {15, 0});
    area("Far", {100, 0});
    Area2d& other_layer = area("Other_layer", {0, 15});
    other_layer.collision_layer = 8;
    other_layer.monitorable = false;
    Static_body2d& body = world->emplace_child<Static_body2d>("Body");
    body.add_shape(Shape2d::circle(10));
    world->step(1.0 / 60);
    EXPECT_EQ(names(collisions().get_overlapping_areas(reach)),
              (std::vector<std::string>{"Reach", "Near", "Other_layer"}));
}

TEST_F(Collisions_test, SeesAMoveMadeInTheSameTick) {
    Area2d& reach = area("Reach", {0, 0});
    Area2d& mover = area("Mover", {100, 0});
    world->step(1.0 / 60);
    // Moved after the step, so the area's own list still reflects 100 while the query must already
    // use 5.
    mover.position = {5, 0};
    EXPECT_TRUE(reach.get_overlapping_areas().size() < 2) << "the step's lists are stale";
    EXPECT_EQ(names(collisions().get_overlapping_areas(reach)), (std::vector<std::string>{"Reach", "Mover"}));
    // The asking area's new position counts at once too; it now finds only itself.
    reach.position = {-100, 0};
    EXPECT_EQ(names(collisions().get_overlapping_areas(reach)), (std::vector<std::string>{"Reach"}));
}

TEST_F(Collisions_test, OnlyTheFirstShapeAsks) {
    Area2d& reach = area("Reach", {0, 0});
    // By_the_second is 5 from this second circle but 55 from the first, so finding it would show
    // that the second shape was used.
    reach.add_shape(Shape2d::circle(10), {50, 0});
    area("By_the_second", {55, 0});
    EXPECT_EQ(names(collisions().get_overlapping_areas(reach)), (std::vector<std::string>{"Reach"}));
}

TEST_F(Collisions_test, AnAreaOutsideAnyWorldOrWithoutShapesMeetsNothing) {
    // Has a shape but belongs to no world, so there is nothing to search and it does not even find
    // itself. The area below is the reverse: in a world, but without a shape to ask with.
    Area2d loose("Loose");
    loose.add_shape(Shape2d::circle(10));
    EXPECT_TRUE(collisions().get_overlapping_areas(loose).empty());
    Area2d& empty = world->emplace_child<Area2d>("Empty");
    area("Here", {0, 0});
    EXPECT_TRUE(collisions().get_overlapping_areas(empty).empty());
}

}  // namespace
