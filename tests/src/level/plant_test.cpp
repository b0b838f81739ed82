#include "level/plant.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/sprite2d.h"
#include "level/ground.h"
#include "utils/load.h"
#include "yard/yard_fixture.h"

namespace {

class Plant_test : public Yard_fixture {
  protected:
    // A plant right in front of where the pimlet stands, so that its body is behind the picture.
    Plant& plant_before(const Yard_pimlet& pimlet) {
        Result<Loaded_scene> scene = load().scene(Ground::PLANT_SCENE);
        EXPECT_TRUE(scene.ok());
        std::unique_ptr<Node> made = scene.value().instantiate();
        auto& plant = static_cast<Plant&>(yard.world->add_child(std::move(made)));
        plant.init();
        plant.position = pimlet.position + Vector2{0, 60};
        return plant;
    }
    static double alpha(const Plant& plant) { return plant.active->modulate.a; }
};

TEST_F(Plant_test, ShowsOneOfItsThreeVariants) {
    start();
    for (int i = 0; i < 12; ++i) {
        const std::unique_ptr<Plant> made = make_plant_scene();
        Plant& plant = *made;
        plant.init();
        int shown = 0;
        for (const char* name : {"Variant1", "Variant2", "Variant3"}) {
            const auto* variant = plant.get_node_as<Sprite2D>(name);
            ASSERT_NE(variant, nullptr);
            ASSERT_NE(variant->get_node("Visibility"), nullptr);
            if (variant->visible) {
                ++shown;
                EXPECT_EQ(variant, plant.active);
            }
        }
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(Plant_test, FadesOnlyForAPimletWithACamera) {
    // Pimlet 0 is this machine's player, with its camera; pimlet 1 a bot.
    start();
    yard[0].init_camera();
    Plant& watched = plant_before(yard[0]);
    Plant& other = plant_before(yard[1]);
    const int fade_ticks = static_cast<int>(Plant::FADE_SECONDS * App::PHYSICS_TICKS_PER_SECOND);

    step(1 + fade_ticks / 2);
    EXPECT_NEAR(alpha(watched), 0.75, 0.05);  // halfway
    step(fade_ticks);
    EXPECT_DOUBLE_EQ(alpha(watched), Plant::BEHIND_ALPHA);
    EXPECT_DOUBLE_EQ(alpha(other), Plant::SHOWN_ALPHA);

    // Out from behind it, the player sees it whole again.
    yard[0].set_global_position({400, 1000});
    step(2 + fade_ticks);
    EXPECT_DOUBLE_EQ(alpha(watched), Plant::SHOWN_ALPHA);
}

}  // namespace
