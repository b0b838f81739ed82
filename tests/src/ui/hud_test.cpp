/*
 * Drives a display bound to one pimlet in a small yard and checks what it shows after simulated
 * steps. The tests change the pimlet, its objects, the input state or the options, step the app,
 * and then read the display's nodes or the recorded draw commands. Time passes only through steps,
 * so animations, timers and fades are checked at chosen moments. Buttons and the stamina bar
 * follow the pimlet during steps, while notifications and cards are pushed straight into the
 * display.
 */
#include "ui/hud.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "app.h"
#include "engine/input/input.h"
#include "engine/render/recording_renderer.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "engine/ui/label.h"
#include "ground_objects/swing/swing.h"
#include "hand_objects/toy.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "ui/colored_bar.h"
#include "ui/face_buttons.h"
#include "ui/notification.h"
#include "ui/objective_list.h"
#include "utils/debug.h"
#include "utils/input_info.h"
#include "utils/options.h"
#include "wobbloid/wobbloid_card.h"
#include "yard/yard_fixture.h"
#include "yard/yard_objects.h"

namespace {

using Event = Input_event;
constexpr double PI = std::numbers::pi;

// Recording has to be asked for in the setup, because the fixture's base builds the app from it
// before SetUp runs.
App_setup drawn() {
    App_setup setup;
    setup.record_drawing = true;
    return setup;
}

// The yard holds one pimlet at (400, 600), and the objects of the tests are placed a few dozen
// pixels from it to be within reach.
class Hud_test : public Yard_fixture {
  protected:
    Hud_test() : Yard_fixture(drawn()) {}

    void SetUp() override {
        Yard_setup setup;
        setup.starts = {{400, 600}};
        start(setup);
        // The tree's root owns the display and the fixture keeps a plain pointer to it. It is made
        // after start, since init needs the pimlet that start creates.
        hud = &test_app.app().tree().root().emplace_child<Hud>();
        hud->init(yard[0]);
    }
    void step_seconds(double seconds) {
        // Rounds to the nearest whole step: at 60 steps a second, 1.38 s is 82.8 and becomes 83.
        step(static_cast<int>(std::lround(seconds * App::PHYSICS_TICKS_PER_SECOND)));
    }
    const Recording_renderer& drawing() {
        // The cast holds because the setup asked for a recorded drawing; with another renderer it
        // would give null.
        return *dynamic_cast<Recording_renderer*>(test_app.app().renderer());
    }
    std::vector<Notification*> cards() const {
        std::vector<Notification*> out;
        for (const auto& child : hud->notification_column().children()) {
            auto* card = dynamic_cast<Notification*>(child.get());
            // A card queued for deletion is still a child of the column until it is freed, so it
            // is left out to count as gone. The others keep the order of the children, and the
            // tests take the last one as the newest.
            if (card && !card->is_queued_for_deletion()) out.push_back(card);
        }
        return out;
    }
    template <class T>
    T& reachable(Vector2 at) {
        // The symbol is set up before the collisions are computed again, so the pimlet already has
        // the object in reach when the next step updates the buttons.
        T& object = add_object<T>(at);
        object.init_hud_symbol();
        yard[0].get_collisions();
        return object;
    }
    Hud* hud = nullptr;
};

TEST_F(Hud_test, SymbolsAreRegisteredByKey) {
    // A symbol is registered by its top left corner and covers 200 by 200 pixels of the atlas.
    EXPECT_EQ(Hud::symbol_rect("Slap"), (Rect2{{200, 400}, {200, 200}}));
    EXPECT_EQ(Hud::symbol_rect("Drop"), (Rect2{{400, 800}, {200, 200}}));
    EXPECT_FALSE(Hud::symbol_rect("Kite").has_value());
    Hud::register_symbol("Kite", 600, 1000);
    Hud::register_symbol("Kite", 800, 1000);  // the later one stands
    EXPECT_EQ(Hud::symbol_rect("Kite"), (Rect2{{800, 1000}, {200, 200}}));
}

TEST_F(Hud_test, TheNeedleTurnsToThePlaceInTheFunOrder) {
    struct Case {
        double value;
        double angle;
    };
    // The dial spans 1.5 PI around the upright needle, so the angle is (value - 0.5) * 1.5 PI:
    // 0.25 gives -0.375 PI. The last case turns back from 1, which checks a turn in the other
    // direction.
    for (const Case& c : {Case{0, -0.75 * PI}, Case{0.25, -0.375 * PI}, Case{0.5, 0}, Case{1, 0.75 * PI},
                          Case{0.75, 0.375 * PI}}) {
        SCOPED_TRACE(c.value);
        // Read before the update, since each turn has to start from where the needle stands and
        // not from the previous target.
        const double from = hud->needle()->rotation;
        hud->update_fun_meter(c.value);
        EXPECT_DOUBLE_EQ(hud->fun_init_angle, from);
        EXPECT_DOUBLE_EQ(hud->fun_target_angle, c.angle);
        step_seconds(Hud::NEEDLE_TURN_SECONDS / 2);
        EXPECT_NEAR(hud->needle()->rotation, (from + c.angle) / 2, 0.1);  // half-way through its turn
        // Together with the half turn before it this goes well past the end, so the needle must
        // rest exactly on the target without overshooting.
        step_seconds(Hud::NEEDLE_TURN_SECONDS);
        EXPECT_DOUBLE_EQ(hud->needle()->rotation, c.angle);
    }
}

TEST_F(Hud_test, TheButtonsShowWhatThePimletReachesRidesAndHolds) {
    step();
    EXPECT_EQ(hud->first_action, "Slap");
    EXPECT_EQ(hud->second_action, "");
    EXPECT_TRUE(hud->sprint_shown);
    // With nothing in reach the slap is still offered, but its button is dimmed; a reachable
    // object makes the button opaque further down.
    EXPECT_NEAR(hud->action_button(0).modulate.a, Hud::SLAP_OPACITY, 1e-9);

    auto& swing = reachable<Swing>({440, 600});
    step();
    EXPECT_EQ(hud->first_action, "Swing");
    EXPECT_EQ(hud->symbol(0).region_rect, Hud::symbol_rect("Swing"));
    EXPECT_EQ(hud->action_button(0).modulate.a, 1);
    EXPECT_EQ(hud->shine_animation().current_animation(), "Shine");

    auto& yoyo = reachable<Yoyo>({380, 600});
    // Puts the toy in the hand. The collisions are computed again afterwards, so that the held toy
    // and the free swing are both up to date for the step.
    yard[0].assign_object(yoyo);
    yard[0].get_collisions();
    step();
    // Holding a toy next to a free swing: the toy and "Drop", not the swing.
    EXPECT_EQ(hud->first_action, "Yoyo");
    EXPECT_EQ(hud->second_action, "Drop");
    EXPECT_TRUE(hud->action_button(1).visible);
    EXPECT_EQ(hud->symbol(1).region_rect, Hud::symbol_rect("Drop"));

    // The toy leaves the hand before the ride starts, so that neither its own action nor "Drop"
    // can stay on the buttons.
    yard[0].drop();
    yard[0].get_collisions();
    // The state takes the id of the swing to ride, not a reference to it.
    yard[0].change_state("Swing", swing.id);
    step();
    EXPECT_EQ(hud->first_action, "Leave");
    EXPECT_FALSE(hud->action_button(1).visible);
    // A rider cannot sprint and holds nothing, which leaves the first button alone on screen.
    EXPECT_FALSE(hud->sprint_shown);
    EXPECT_FALSE(hud->action_button(2).visible);
}

TEST_F(Hud_test, AFreeToyInReachShowsItsSymbolAndTheShineKeepsGoing) {
    reachable<Yoyo>({430, 600});
    step();
    EXPECT_EQ(hud->first_action, "Yoyo");
    ASSERT_TRUE(hud->shine_animation().is_playing());
    // Twenty steps are enough for the position to pass 0.3 if the animation runs on. Starting it
    // again at each step would hold it near zero.
    step(20);
    // The same symbol does not start the shine again.
    EXPECT_GT(hud->shine_animation().current_animation_position(), 0.3);
    const std::string atlas(art::hud::picture.path);
    bool drawn_symbol = false;
    // Looks through the commands that use the display's atlas for one that cuts out the toy's
    // symbol, which shows that it was drawn and not just set on the node.
    for (const Draw_command* command : drawing().with_texture(atlas))
        drawn_symbol = drawn_symbol || command->source == *Hud::symbol_rect("Yoyo");
    EXPECT_TRUE(drawn_symbol);
}

TEST_F(Hud_test, APreyWithoutAFirstActionHasTheSprintButtonInItsSlot) {
    step();
    EXPECT_EQ(hud->action_button(2).position.x, 1540);
    // Without a name for the first action there is not even a slap to show, so the sprint button
    // moves from x 1540 to the free slot at 1710.
    yard[0].action1_name.clear();
    step();
    EXPECT_EQ(hud->first_action, "");
    EXPECT_FALSE(hud->action_button(0).visible);
    EXPECT_TRUE(hud->action_button(2).visible);
    EXPECT_EQ(hud->action_button(2).position.x, 1710);
    EXPECT_NEAR(hud->action_button(2).modulate.a, Hud::SPRINT_OPACITY, 1e-9);
}

TEST_F(Hud_test, TheStaminaBarShowsWhileStaminaIsBelowFull) {
    Colored_bar& bar = hud->stamina_bar();
    // The bar belongs to the pimlet's own layer and not to the display, although the display hands
    // it out.
    EXPECT_EQ(bar.parent(), yard[0].canvas_layer);
    step();
    EXPECT_FALSE(bar.visible);
    apply(0, "start_sprint");
    apply(0, "set_walking_direction", Vector2{1, 0});
    // Thirty steps of sprint use some stamina without emptying it.
    step(30);
    EXPECT_TRUE(bar.visible);
    // The full width stands for an attribute of 1, so 0.75 of 200 gives 150 pixels, whatever the
    // current stamina is.
    EXPECT_NEAR(bar.size.x, 0.75 * 200, 1e-9);  // the default stamina attribute
    EXPECT_LT(bar.get_value(), 1);
    // After 110 steps in all the stamina has run out. The pimlet is back to walking although the
    // sprint was not stopped, and the bar takes its exhausted color.
    step(80);
    ASSERT_EQ(yard[0].status->speed, Pimlet_status::Speed::WALKING);
    EXPECT_EQ(bar.fill_color(), Colored_bar::FIREBRICK);  // exhausted
    apply(0, "stop_sprint");
    apply(0, "set_walking_direction", Vector2{});
    // Leaves time for the stamina to fill up again and then for the bar's timer and fade to end.
    step(60 * 4);
    EXPECT_EQ(yard[0].status->stamina, yard[0].status->max_stamina());
    EXPECT_FALSE(bar.visible);  // hidden by its own timer once full again
}

TEST_F(Hud_test, TheStaminaBarStaysWhenADrainStartsAgainBeforeItHides) {
    Colored_bar& bar = hud->stamina_bar();
    Pimlet_status& status = *yard[0].status;
    // Written straight into the status, so the test sets the moment at which the bar appears
    // without a real sprint.
    status.stamina = status.max_stamina() * 0.9;
    step();
    ASSERT_TRUE(bar.visible);
    // The first value ends while the timer still runs; the second ends 0.05 s after it, when the
    // fade has begun.
    for (double before_hiding : {0.5, Colored_bar::AUTOHIDE_SECONDS + 0.05}) {
        SCOPED_TRACE(before_hiding);
        status.stamina = status.max_stamina();
        // The bar has to see a full stamina for one step to start its timer.
        step();
        step_seconds(before_hiding);  // the bar's timer runs out, or it is fading out
        for (int i = 0; i < 90; ++i) {
            // Set again at each step so that the stamina falls steadily, from 0.8 to 0.622 of the
            // maximum over the 90 steps, whatever the simulation adds back.
            status.stamina = status.max_stamina() * (0.8 - 0.002 * i);
            step();
            ASSERT_TRUE(bar.visible) << "step " << i;
            ASSERT_TRUE(bar.timer().is_stopped());
        }
        // A fade already begun has to be undone, or the bar would count as visible while being
        // half transparent.
        EXPECT_EQ(bar.modulate.a, 1);
    }
    status.stamina = status.max_stamina();
    // The extra 0.3 s covers the fade that follows the timer.
    step_seconds(Colored_bar::AUTOHIDE_SECONDS + 0.3);
    EXPECT_FALSE(bar.visible);
}

// ---- Hints ----

class Hud_hint_test : public Hud_test {
  protected:
    // Makes the pad the latest device by putting its input stamp one above the keyboard's. The
    // signal comes last, because the hints are written again from the state found when it is
    // emitted.
    void use_pad(Input_info::Gamepad_type type) {
        Input_info& info = input_info();
        info.gamepads = {{0, "1:2", type}};
        info.latest_gamepad_input = info.latest_keyboard_input + 1;
        info.input_mode_changed.emit();
    }
    void use_keyboard() {
        Input_info& info = input_info();
        // The same comparison the other way round: the keyboard becomes the latest device while
        // the pad stays listed.
        info.latest_keyboard_input = info.latest_gamepad_input + 1;
        info.input_mode_changed.emit();
    }
    std::vector<std::string> hints() const {
        // The order is the three action buttons, the objectives button, then the button inside the
        // list. The last two name the same action and so have equal texts in the cases below.
        return {hud->hint(0).text, hud->hint(1).text, hud->hint(2).text, hud->objective_button_hint().text,
                hud->objectives().button().text};
    }
};

TEST_F(Hud_hint_test, HintsNameTheKeysOrTheButtonsOfThePadInUse) {
    use_keyboard();
    EXPECT_EQ(hints(), (std::vector<std::string>{"Space", "E", "Left Shift", "Tab", "Tab"}));
    EXPECT_FALSE(hud->hint_icon(0).visible);
    struct Case {
        Input_info::Gamepad_type type;
        std::vector<std::string> names;
    };
    // The bindings follow the place of a button and not its letter, so A and B change places
    // between the first two pads. On the third the first two hints are empty, as an icon stands in
    // for the text.
    for (const Case& c : {Case{Input_info::Gamepad_type::XBOX, {"A", "B", "RB", "Back", "Back"}},
                          Case{Input_info::Gamepad_type::NINTENDO, {"B", "A", "R", "-", "-"}},
                          Case{Input_info::Gamepad_type::PLAYSTATION, {"", "", "R1", "Select", "Select"}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        use_pad(c.type);
        EXPECT_EQ(hints(), c.names);
        const bool icons = c.type == Input_info::Gamepad_type::PLAYSTATION;
        EXPECT_EQ(hud->hint_icon(0).visible, icons);
        EXPECT_EQ(hud->hint_icon(1).visible, icons);
        // The sprint button's name has no icon on these pads, so its hint stays a text.
        EXPECT_FALSE(hud->hint_icon(2).visible);
        if (icons) {
            EXPECT_EQ(hud->hint_icon(0).region_rect, (Rect2{{1100, 650}, {50, 50}}));  // cross
            EXPECT_EQ(hud->hint_icon(1).region_rect, (Rect2{{1150, 600}, {50, 50}}));  // circle
        }
    }
    // Going back to the keyboard has to bring back the texts and also hide the icons left by the
    // last pad.
    use_keyboard();
    EXPECT_EQ(hints(), (std::vector<std::string>{"Space", "E", "Left Shift", "Tab", "Tab"}));
    EXPECT_FALSE(hud->hint_icon(0).visible);
}

TEST_F(Hud_hint_test, AKeyAddedByARemapDoesNotHideThePadButtonWhileThePadIsUsed) {
    // The added key joins the bindings that action1 already has. The pad's hint must still find
    // the pad button among them, while the keyboard's hint names the new key instead of Space.
    test_app.app().input().map.action_add_event("action1", Event::key(SDLK_j));
    use_pad(Input_info::Gamepad_type::XBOX);
    EXPECT_EQ(hud->hint(0).text, "A");
    use_keyboard();
    EXPECT_EQ(hud->hint(0).text, "J");
    // An action bound to keys only still names its key on the pad.
    test_app.app().input().map.action_erase_events_if("action2", [](const Event& e) { return e.is_pad(); });
    use_pad(Input_info::Gamepad_type::XBOX);
    EXPECT_EQ(hud->hint(1).text, "E");
}

TEST(Face_button_icons, OneTableForEveryPlayStationName) {
    EXPECT_EQ(face_button_icon("PS_TRIANGLE"), (Rect2{{1100, 600}, {50, 50}}));
    EXPECT_EQ(face_button_icon("PS_CIRCLE"), (Rect2{{1150, 600}, {50, 50}}));
    EXPECT_EQ(face_button_icon("PS_CROSS"), (Rect2{{1100, 650}, {50, 50}}));
    EXPECT_EQ(face_button_icon("PS_SQUARE"), (Rect2{{1150, 650}, {50, 50}}));
    // A name outside the table gives no rect, which lets the hint fall back to its text.
    EXPECT_FALSE(face_button_icon("R1").has_value());
}

// ---- Notifications ----

TEST_F(Hud_test, ANotificationStaysByItsLengthRisesAndFadesBeforeItsEnd) {
    // Thirty characters give a round duration: 2 s plus one second for 15 characters makes 4 s.
    const std::string text(30, 'x');
    hud->push_notification(Notification::INFO, text);
    ASSERT_EQ(cards().size(), 1u);
    Notification& card = *cards()[0];
    EXPECT_EQ(card.position, Hud::FIRST_NOTIFICATION);
    EXPECT_DOUBLE_EQ(card.timer().wait_time, 4);  // 2 + 30 / 15
    EXPECT_EQ(card.label().text, "   " + text);
    // The tilt differs from card to card, so the test can check just its bound.
    EXPECT_LE(std::abs(card.rotation), Notification::MAX_TILT);
    step_seconds(2);
    EXPECT_NEAR(card.position.y, 78 - 10, 0.5);  // half-way up its 20 px
    // The steps end at 3.38, 3.44 and 3.64 s. The fade therefore begins near 3.4 s, about 0.6 s
    // before the timer's end, and the card is gone within a further 0.2 s or so.
    step_seconds(1.38);
    EXPECT_FALSE(card.fading_out);
    step_seconds(0.06);
    EXPECT_TRUE(card.fading_out);
    step_seconds(0.2);
    EXPECT_TRUE(cards().empty());  // gone about 0.4 s before its timer's end
}

TEST_F(Hud_test, ANotificationIsShownOncePerTimelineTime) {
    hud->push_notification(Notification::YOU_ARE_LATE);
    hud->push_notification(Notification::YOU_ARE_LATE);  // the same step simulated again
    EXPECT_EQ(cards().size(), 1u);
    // The step moves the timeline on, so the same notification now counts as a new one.
    step();
    hud->push_notification(Notification::YOU_ARE_LATE);
    EXPECT_EQ(cards().size(), 2u);
    // The record of pushed notifications grows with the cards shown and not with the calls: three
    // calls leave two entries.
    EXPECT_EQ(hud->notification_pushed.size(), 2u);
    step();
    ASSERT_FALSE(drawing().with_text("   " + tr("YOU_ARE_LATE")).empty());
}

TEST_F(Hud_test, NotificationsStackBelowTheRisenCardBeforeThem) {
    // This text also lasts 4 s, so after 1 s the card has done a quarter of its 20 px rise.
    hud->push_notification(Notification::INFO, std::string(30, 'a'));
    step_seconds(1);
    hud->push_notification(Notification::END_MESSAGE);
    step();
    const std::vector<Notification*> shown = cards();
    ASSERT_EQ(shown.size(), 2u);
    // The next card starts 108 px below the place the first has reached and not below its starting
    // place: 78 - 5 + 108 is 181.
    EXPECT_NEAR(shown[1]->init_pos.y, 78 - 5 + 108, 0.5);  // the first rose a quarter of its way
    EXPECT_EQ(shown[1]->init_pos.x, 58);
    EXPECT_EQ(shown[1]->self_modulate, Notification::END_TINT);
    EXPECT_EQ(shown[1]->icon().region_rect, (Rect2{{1100, 300}, {100, 100}}));
    EXPECT_EQ(shown[1]->icon().scale, (Vector2{1, 1}));
}

TEST_F(Hud_test, ANewToyShowsItsSymbolAndItsNameWithTheArticle) {
    auto& yoyo = add_object<Yoyo>({380, 600});
    yoyo.init_hud_symbol();
    // The signal alone brings the card; the toy is not put in the pimlet's hand.
    yard[0].has_just_stolen_object.emit(yoyo);
    ASSERT_EQ(cards().size(), 1u);
    // The expected text is built from the translation by replacing the 8 characters of "{object}",
    // so the test holds in any language that keeps the placeholder.
    EXPECT_EQ(cards()[0]->text(),
              tr("NEW_HAND_OBJECT").replace(tr("NEW_HAND_OBJECT").find("{object}"), 8, tr("A_YOYO")));
    EXPECT_EQ(cards()[0]->icon().region_rect, Hud::symbol_rect("Yoyo"));
    // A symbol is 200 px wide in the atlas, so half scale gives it the 100 px of an ordinary
    // notification icon.
    EXPECT_EQ(cards()[0]->icon().scale, (Vector2{0.5, 0.5}));  // the layout's scale for a symbol
}

// ---- Cards ----

Card_entry card(int number, PRNG::Proba proba, Pimlet_skin::Attribute attribute) {
    // Card numbers start at 1 and the list at 0, so card 30 is entry 29. The entry is a copy, and
    // changing its rarity and attribute leaves the shared list as it was.
    Card_entry entry = wobbloid().list.at(static_cast<size_t>(number - 1));
    entry.proba = proba;
    entry.attribute = attribute;
    return entry;
}

TEST_F(Hud_test, PickedCardsAreRevealedOneAfterTheOther) {
    // Both cards are pushed before any step: the first goes to the view and the second has to wait
    // in the queue.
    hud->push_card_animation(card(30, PRNG::COMMON, Pimlet_skin::STAMINA));
    hud->push_card_animation(card(3, PRNG::DOMINANT, Pimlet_skin::STRENGTH));
    step();
    EXPECT_EQ(hud->card_animation().current_animation(), "Reveal");
    EXPECT_EQ(hud->card_queue.size(), 1u);
    EXPECT_EQ(hud->card_view().wobbloid.number, 30);
    EXPECT_TRUE(hud->card_view().visible);
    // One second into the reveal the bonus is announced, while the card itself is still on view.
    step_seconds(1);
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(cards()[0]->type, Notification::BONUS);
    EXPECT_NE(cards()[0]->text().find(tr("STAMINA") + "++"), std::string::npos);
    // "++" is also found inside "+++", so a second search rules out a mark too many.
    EXPECT_EQ(cards()[0]->text().find("+++"), std::string::npos);
    EXPECT_EQ(hud->card_view().wobbloid.number, 30);  // the second waits
    // Three seconds after the start the first reveal is over and the queue has handed over the
    // second card.
    step_seconds(2);
    EXPECT_EQ(hud->card_view().wobbloid.number, 3);
    EXPECT_TRUE(hud->card_queue.empty());
    step_seconds(1);
    ASSERT_FALSE(cards().empty());
    // A dominant card brings no bonus, but it is still announced, with a type of its own.
    EXPECT_EQ(cards().back()->type, Notification::NO_BONUS);
    step_seconds(2);
    EXPECT_FALSE(hud->card_animation().is_playing());
    EXPECT_FALSE(hud->card_view().visible);
}

TEST_F(Hud_test, EachRarityBringsItsPluses) {
    struct Case {
        PRNG::Proba proba;
        const char* marks;
    };
    for (const Case& c : {Case{PRNG::VERY_COMMON, "+"}, Case{PRNG::COMMON, "++"}, Case{PRNG::RARE, "+++"}}) {
        // Fills the view and reveals it by hand, which tests the text without waiting for the
        // animation.
        hud->card_view().init(card(40, c.proba, Pimlet_skin::PRECISION));
        hud->reveal_card();
        step();
        // The cards of the earlier cases are still in the column, so the newest is read from its
        // end.
        EXPECT_EQ(cards().back()->text(),
                  tr("BONUS").replace(tr("BONUS").find("{bonus}"), 7, tr("PRECISION") + c.marks));
    }
}

// ---- Showing and hiding ----

TEST_F(Hud_test, FadingInAndOutLeavesTheNotificationsAndStopsUnderTheSwitch) {
    // Takes effect at once, without a step, unlike the two fades.
    hud->make_invisible();
    EXPECT_FALSE(hud->fun_meter()->visible);
    EXPECT_FALSE(hud->action_group().visible);
    EXPECT_TRUE(hud->notification_column().visible);
    hud->fadein();
    step_seconds(0.3);
    EXPECT_TRUE(hud->fun_meter()->visible);
    EXPECT_TRUE(hud->action_group().visible);
    EXPECT_FALSE(hud->objective_button().visible);  // no game with objectives
    hud->fadeout();
    // The flag is set when the fade starts, while the parts are still visible; they are hidden 0.3
    // s later.
    EXPECT_TRUE(hud->faded_out);
    step_seconds(0.3);
    EXPECT_FALSE(hud->fun_meter()->visible);
    // Under the switch a fade-in changes nothing: the parts stay hidden and the display still
    // counts as faded out.
    debug().HIDE_HUD = true;
    hud->fadein();
    step_seconds(0.3);
    EXPECT_FALSE(hud->fun_meter()->visible);
    EXPECT_TRUE(hud->faded_out);
}

TEST_F(Hud_test, TheLargeDisplayScalesTheMeterAndTheButtonsFromTheirCorners) {
    // The option is read when a display is made, so it has to be set before the second one is
    // added. That one is not bound to a pimlet, as its layout does not depend on one.
    options().large_hud = true;
    const Hud& large = test_app.app().tree().root().emplace_child<Hud>("Large");
    EXPECT_EQ(large.fun_meter()->scale, (Vector2{1.5, 1.5}));
    EXPECT_EQ(large.fun_meter()->position, (Vector2{-47, 658}));
    EXPECT_EQ(large.action_group().scale, (Vector2{1.5, 1.5}));
    EXPECT_EQ(large.action_group().position, (Vector2{-952, -535}));
    EXPECT_EQ(hud->action_group().scale, (Vector2{1, 1}));  // made before the option was on
}

TEST_F(Hud_test, ObjectivesDoNotOpenInAModeWithoutThem) {
    // The yard's game has no objectives, so the toggle is ignored instead of opening an empty
    // list.
    hud->toggle_objectives();
    EXPECT_FALSE(hud->objectives().visible);
}

}  // namespace
