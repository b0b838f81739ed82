/*
 * Checks the list of things a game spawns, and that the scenes it names can be built. The first
 * test reseeds the shared generator for a thousand seeds, online and offline, and checks rules
 * that have to hold for any draw: enough places, the console and ball at fixed indices, and no
 * immediate repeats within a draw. The second instantiates each known entry and checks the type of
 * its root node.
 */
#include "level/object_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ground_objects/ground_object.h"
#include "hand_objects/hand_object.h"
#include "test_app.h"
#include "utils/config.h"
#include "utils/load.h"

namespace {

bool is_equipment(const Object_spawner::Entry& entry) {
    const auto& all = Object_spawner::GROUND_OBJECTS;
    return std::find(all.begin(), all.end(), entry) != all.end();
}

TEST(Object_spawner_test, EveryListHoldsOneConsoleEnoughEquipmentAndTheBallOnlyOffline) {
    Test_app test_app;
    App& app = test_app.start();
    for (bool offline : {false, true})
        for (uint64_t seed = 1; seed <= 1000; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (offline ? " offline" : " online"));
            // Seeding right before spawn makes a failure repeatable from the seed in the trace
            // alone.
            app.shared_random().seed(seed);
            const std::vector<Object_spawner::Entry> list = Object_spawner::spawn(offline);

            int places = 0, equipment = 0;
            for (const auto& entry : list) {
                places += entry.places;
                equipment += is_equipment(entry) ? 1 : 0;
            }
            // places adds up what the entries offer, which is not the number of entries: one piece
            // may hold several pimlets. Up to NB_LONELY_PIMLETS may be left without a place, but
            // there are never more places than pimlets.
            EXPECT_GE(places, Config::NB_PIMLETS - Config::NB_LONELY_PIMLETS);
            EXPECT_LE(places, Config::NB_PIMLETS);
            EXPECT_GE(equipment, Config::MIN_GROUND_OBJECTS);
            EXPECT_EQ(std::count(list.begin(), list.end(), Object_spawner::console), 1);

            // The first draws are equipment, then the console and, offline, the ball right behind it.
            ASSERT_GE(list.size(), offline ? 6u : 5u);
            for (size_t i = 0; i < 4; ++i)
                EXPECT_TRUE(is_equipment(list[i])) << list[i].scene;
            EXPECT_EQ(list[4], Object_spawner::console);
            EXPECT_EQ(std::count(list.begin(), list.end(), Object_spawner::ball), offline ? 1 : 0);
            // Index of the first entry behind the toys: the console is at 4 and, offline, the ball
            // at 5.
            const size_t rest = offline ? 6 : 5;
            if (offline) {
                EXPECT_EQ(list[5], Object_spawner::ball);
            }

            // One balanced draw never gives an entry twice in a row.
            for (size_t i = 1; i < list.size(); ++i)
                if (i < 4 || i > rest) {
                    EXPECT_NE(list[i], list[i - 1]) << "at " << i;
                }
        }
}

TEST(Object_spawner_test, EveryEntryNamesASceneOfItsKind) {
    Test_app test_app;
    test_app.start();
    std::vector<Object_spawner::Entry> toys(Object_spawner::HAND_OBJECTS.begin(),
                                            Object_spawner::HAND_OBJECTS.end());
    toys.push_back(Object_spawner::console);
    toys.push_back(Object_spawner::ball);
    // A scene that fails to load gives a null pointer. The dynamic_cast of null is null again, so
    // the caller reports a failure without a crash.
    auto made = [](const Object_spawner::Entry& entry) {
        Result<Loaded_scene> scene = load().scene(entry.scene);
        EXPECT_TRUE(scene.ok()) << entry.scene;
        return scene.ok() ? scene.value().instantiate() : nullptr;
    };
    // The temporary owner returned by made lives until the end of the whole expression, so the
    // cast still sees a living node.
    for (const Object_spawner::Entry& entry : Object_spawner::GROUND_OBJECTS)
        EXPECT_NE(dynamic_cast<Ground_object*>(made(entry).get()), nullptr) << entry.scene;
    for (const Object_spawner::Entry& entry : toys)
        EXPECT_NE(dynamic_cast<Hand_object*>(made(entry).get()), nullptr) << entry.scene;
}

}  // namespace
