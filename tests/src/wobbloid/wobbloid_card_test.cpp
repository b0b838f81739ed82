/*
 * Checks what a card view displays by reading its nodes: which parts are visible, their texts and
 * tints, and where on the sheet their regions start. A view begins as a bare back; init gives it
 * an entry and, if asked, the marks of the back, reveal turns it to its face, and reset returns it
 * to the bare back. Several tests use one view for many cards, so leftovers of the card before are
 * covered too.
 */
#include "wobbloid/wobbloid_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "test_app.h"

namespace {

class Wobbloid_card_test : public ::testing::Test {
  protected:
    void SetUp() override { app.start(); }

    // Works on a copy of the list entry, so marking it special does not change the shared list.
    Card_entry card(int number, bool special = false) const {
        Card_entry entry = wobbloid().list[static_cast<size_t>(number - 1)];
        entry.special = special;
        return entry;
    }
    bool shown(const char* part) const { return view.get_node_as<CanvasItem>(part)->visible; }
    // Reads each part's own flag, not its parents', and reports in the order written here.
    // Expected lists must keep that order, as the vectors are compared element by element.
    std::vector<std::string> shown_parts() const {
        std::vector<std::string> parts;
        for (const char* part : {"Inside", "Logo", "Attribute", "Name", "Number", "Star1", "Star2", "Star3",
                                 "HNumber", "HStar1", "HStar2", "HStar3"}) {
            if (shown(part)) parts.emplace_back(part);
        }
        return parts;
    }
    std::string text_of(const char* label) const { return view.get_node_as<Label>(label)->text; }
    // Tells which frame is in use: on the card itself, named by ".", 800 is the back, 0 the
    // standard face and 400 the special one.
    double region_x(const char* part) const {
        return view.get_node_as<Sprite2D>(part)->region_rect.position.x;
    }

    // Declared before the view, so it is constructed first and destroyed last.
    Test_app app;
    Wobbloid_card view;
};

using Parts = std::vector<std::string>;

}  // namespace

TEST_F(Wobbloid_card_test, ABareBackShowsNothingButItsFrame) {
    EXPECT_EQ(view.region_rect.position.x, 800);
    EXPECT_TRUE(shown_parts().empty());
    EXPECT_NE(view.get_node("Inside/Wobbloid"), nullptr);
}

TEST_F(Wobbloid_card_test, TheBackShowsTheNumberAndTheRarityOfItsClass) {
    struct Case {
        int number;
        Parts parts;
    };
    // The back centres its stars, so a class is told by a pattern and not by a running count: one
    // star is HStar2 alone, two are HStar1 and HStar3.
    const Case cases[] = {
        {1, {"HNumber"}},
        {9, {"HNumber", "HStar2"}},
        {37, {"HNumber", "HStar1", "HStar3"}},
        {52, {"HNumber", "HStar1", "HStar2", "HStar3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        view.reset();
        view.init(card(c.number), true);
        EXPECT_EQ(view.region_rect.position.x, 800);
        EXPECT_EQ(shown_parts(), c.parts);
        EXPECT_EQ(text_of("HNumber"), std::to_string(c.number));
    }
    view.reset();
    view.init(card(52));  // as the heads-up display does: no marks
    EXPECT_TRUE(shown_parts().empty());
}

TEST_F(Wobbloid_card_test, AStandardFaceIsTintedWithItsColoursAndASpecialOneShinesOnItsOwnFrame) {
    view.init(card(7), true);
    view.reveal();
    EXPECT_EQ(text_of("Number"), "Standard-7");
    EXPECT_EQ(text_of("Name"), "Bonkers");
    EXPECT_EQ(region_x("."), 0);
    EXPECT_EQ(region_x("Inside"), 0);
    EXPECT_EQ(view.self_modulate, card(7).border_color);
    EXPECT_EQ(view.get_node_as<Sprite2D>("Inside")->self_modulate, card(7).background_color);
    EXPECT_EQ(shown_parts(), (Parts{"Inside", "Logo", "Attribute", "Name", "Number"}));  // no star: dominant
    // The tints stay on the frame and the inner area: the parts on them keep their own colours.
    EXPECT_EQ(view.modulate, (Color{1, 1, 1, 1}));

    // Starts from the revealed standard card without a reset, so init and reveal must replace its
    // frame and border tint by themselves.
    view.init(card(7, true), true);
    view.reveal();
    EXPECT_EQ(text_of("Number"), "Special-7");
    EXPECT_EQ(region_x("."), 400);
    EXPECT_EQ(region_x("Inside"), 400);
    // White leaves the special frame in its own colours, while the inner area is still tinted with
    // the background colour.
    EXPECT_EQ(view.self_modulate, (Color{1, 1, 1, 1}));
    EXPECT_EQ(view.get_node_as<Sprite2D>("Inside")->self_modulate, card(7).background_color);

    view.reset();
    EXPECT_EQ(region_x("."), 800);
    EXPECT_EQ(region_x("Inside"), 0);
    EXPECT_EQ(view.self_modulate, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(shown_parts().empty());
}

TEST_F(Wobbloid_card_test, TheFaceShowsItsPictureAttributeAndStars) {
    struct Case {
        int number;
        Vector2 picture;
        double attribute_y;
        Parts stars;
    };
    // Pictures are cells of 310 by 440, thirteen to a row in card order. Card 37 has index 36,
    // which is row 2 and column 10, so its cell starts at (3100, 880); card 14 is the first of row
    // 1, at (0, 440). Stars on the face fill up from Star1, unlike those on the back.
    const Case cases[] = {
        {1, {0, 0}, 700, {}},
        {13, {3720, 0}, 900, {"Star1"}},
        {14, {0, 440}, 600, {"Star1"}},
        {37, {3100, 880}, 900, {"Star1", "Star2"}},
        {52, {3720, 1320}, 900, {"Star1", "Star2", "Star3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        view.init(card(c.number), true);
        view.reveal();
        EXPECT_EQ(view.get_node_as<Sprite2D>("Inside/Wobbloid")->region_rect, (Rect2{c.picture, {310, 440}}));
        EXPECT_EQ(view.get_node_as<Sprite2D>("Attribute")->region_rect.position.y, c.attribute_y);
        Parts stars;
        for (const char* star : {"Star1", "Star2", "Star3"}) {
            if (shown(star)) stars.emplace_back(star);
        }
        EXPECT_EQ(stars, c.stars);
    }
}

TEST_F(Wobbloid_card_test, ALongNameShrinksToFitAndTheNextCardStartsFromTheUsualSize) {
    Gui& gui = app.app().tree().root().emplace_child<Gui>();
    auto& shown_card = gui.emplace_child<Wobbloid_card>();
    Card_entry odd = card(3);
    odd.name_key = "WOB_A_NAME_FAR_TOO_LONG_FOR_ANY_CARD";
    shown_card.init(odd, true);
    shown_card.reveal();
    // The same label is read again after the second init, so a size that stayed shrunk would show
    // up there.
    auto* name = shown_card.get_node_as<Label>("Name");
    EXPECT_LT(name->font_size(), Wobbloid_card::NAME_FONT_SIZE);
    // Allows 10 beyond the nominal width, so the fit is checked closely but not to the exact unit.
    EXPECT_LE(name->text_width(), Wobbloid_card::NAME_WIDTH + 10);
    // No reset comes between the two cards: init and reveal alone must bring back the usual size.
    shown_card.init(card(3), true);
    shown_card.reveal();
    EXPECT_EQ(name->font_size(), Wobbloid_card::NAME_FONT_SIZE);
}
