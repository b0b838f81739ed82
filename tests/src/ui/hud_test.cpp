#include "ui/hud.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "hand_objects/toy.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "ui/colored_bar.h"
#include "yard/yard_fixture.h"
#include "yard/yard_objects.h"

namespace {

class Hud_test : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        setup.starts = {{400, 600}};
        start(setup);
        hud = &test_app.app().tree().root().emplace_child<Hud>();
        hud->init(yard[0]);
    }
    Hud* hud = nullptr;
};

TEST_F(Hud_test, SymbolsAreRegisteredByKey) {
    EXPECT_EQ(Hud::symbol_rect("Slap"), (Rect2{{200, 400}, {200, 200}}));
    EXPECT_EQ(Hud::symbol_rect("Drop"), (Rect2{{400, 800}, {200, 200}}));
    EXPECT_FALSE(Hud::symbol_rect("Kite").has_value());
    Hud::register_symbol("Kite", 600, 1000);
    Hud::register_symbol("Kite", 800, 1000);  // the later one stands
    EXPECT_EQ(Hud::symbol_rect("Kite"), (Rect2{{800, 1000}, {200, 200}}));
}

TEST_F(Hud_test, TheButtonsShowWhatThePimletReachesRidesAndHolds) {
    step();
    EXPECT_EQ(hud->first_action, "Slap");
    EXPECT_EQ(hud->second_action, "");
    EXPECT_TRUE(hud->sprint_shown);

    auto& swing = yard.world->emplace_child<Yard_swing>();
    swing.position = {440, 600};
    network().register_object(swing);
    swing.init_states(yard[0]);
    yard[0].get_collisions();
    step();
    EXPECT_EQ(hud->first_action, "Swing");

    auto& yoyo = yard.world->emplace_child<Yoyo>();
    yoyo.position = {380, 600};
    network().register_object(yoyo);
    yoyo.init_states(yard[0]);
    yard[0].assign_object(yoyo);
    yard[0].get_collisions();
    step();
    // Holding a toy next to a free swing: the toy and "Drop", not the swing.
    EXPECT_EQ(hud->first_action, "Yoyo");
    EXPECT_EQ(hud->second_action, "Drop");

    yard[0].drop();
    yard[0].get_collisions();
    yard[0].change_state("Swing", swing.id);
    step();
    EXPECT_EQ(hud->first_action, "Leave");
    EXPECT_FALSE(hud->sprint_shown);
}

TEST_F(Hud_test, TheStaminaBarShowsWhileStaminaIsBelowFull) {
    Colored_bar& bar = hud->stamina_bar();
    EXPECT_EQ(bar.parent(), yard[0].canvas_layer);
    step();
    EXPECT_FALSE(bar.visible);
    apply(0, "start_sprint");
    apply(0, "set_walking_direction", Vector2{1, 0});
    step(30);
    EXPECT_TRUE(bar.visible);
    EXPECT_NEAR(bar.size.x, 0.75 * 200, 1e-9);  // the default stamina attribute
    EXPECT_LT(bar.get_value(), 1);
    step(80);
    ASSERT_EQ(yard[0].status->speed, Pimlet_status::Speed::WALKING);
    EXPECT_EQ(bar.fill_color(), Colored_bar::FIREBRICK);  // exhausted
    apply(0, "stop_sprint");
    apply(0, "set_walking_direction", Vector2{});
    step(60 * 4);
    EXPECT_EQ(yard[0].status->stamina, yard[0].status->max_stamina());
    EXPECT_FALSE(bar.visible);  // hidden by its own timer once full again
}

}  // namespace
