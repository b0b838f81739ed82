// The screens reached from the main menu that show the career, the cards and the credits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/sprite2d.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "pimlet/titles.h"
#include "ui/menu/credits_menu.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/statistics.h"
#include "ui/menu/statistics_text.h"
#include "ui/menu/wobbloid_menu.h"
#include "ui/ui_fixture.h"
#include "utils/debug.h"
#include "utils/load.h"
#include "wobbloid/wobbloid.h"
#include "wobbloid/wobbloid_card.h"

namespace {

// Opens a real screen from its scene and reads its nodes. Each test calls start first, then sets
// the saved state, and opens the screen last, because the screens are filled from that state as
// they open.
class Career_screens_test : public Ui_test {
  protected:
    template <class Screen_type>
    Screen_type& open(std::string_view scene) {
        Node* opened = load().open_main_scene(scene);
        EXPECT_NE(opened, nullptr);
        // One step lets the new screen settle before its nodes are read.
        step();
        return *dynamic_cast<Screen_type*>(opened);
    }
    bool preloads_main_menu() const {
        // A load under way counts as well as a finished one, so the result does not depend on how
        // fast the scene loads.
        return load().status_of(Main_menu::SCENE) != Load::Load_status::NOT_LOADED;
    }
};

Rect2 icon_region(const Node& cell) {
    return cell.get_node_as<Sprite2D>("Title_icon/Icon")->region_rect;
}

const Label& cell_label(const Node& cell) {
    // The label is the second child of an achievement's cell.
    return *dynamic_cast<const Label*>(cell.child(1));
}

}  // namespace

TEST_F(Career_screens_test, StatisticsOfAnEmptyRecordShowZerosAndTwentyFiveSecrets) {
    start();
    Statistics& screen = open<Statistics>(Main_menu::STATISTICS);
    EXPECT_EQ(screen.ach_title.text, "Achievements (0/25)");
    EXPECT_EQ(screen.career.get_text(), statistics_text::career(Progress_record{}, 0, 52));
    // The label and the number are joined by a no-break space, so a search with a plain space
    // would find nothing.
    EXPECT_NE(screen.career.get_parsed_text().find("Wobbloid cards:\u00a00 / 52"), std::string::npos);
    ASSERT_EQ(screen.achievements.child_count(), 25u);
    // An achievement not yet earned shows a common icon and a blank label, so its name stays
    // secret.
    for (const auto& cell : screen.achievements.children()) {
        EXPECT_EQ(icon_region(*cell), (Rect2{{1200, 100}, {100, 100}}));
        EXPECT_EQ(cell_label(*cell).text, " ");
    }
    EXPECT_TRUE(screen.ok.has_focus());
    EXPECT_TRUE(screen.drawing_l.visible);
    EXPECT_TRUE(preloads_main_menu());
}

TEST_F(Career_screens_test, StatisticsShowTheEarnedTitlesAndAchievementsByName) {
    start();
    titles().save.games_completed = 3;
    // The half checks the rounding: 99.5 is shown as 100.
    titles().save.total_fun = 99.5;
    for (const char* name : {"SPRINTER", "TEACHERS_PET", "JACK_OF_ALL_TRADES", "WOBBLOLORD"})
        titles().save.achievements.insert(name);
    // Owned cards count once whether special or not, so these two entries give 2 / 52.
    wobbloid().owned = {{1, false}, {2, true}};
    Statistics& screen = open<Statistics>(Main_menu::STATISTICS);
    EXPECT_EQ(screen.ach_title.text, "Achievements (4/25)");
    EXPECT_NE(screen.career.get_parsed_text().find("Fun:\u00a0100\n"), std::string::npos);
    EXPECT_NE(screen.career.get_parsed_text().find("Wobbloid cards:\u00a02 / 52"), std::string::npos);
    struct Shown {
        size_t cell;
        Rect2 region;
        std::string label;
    };
    // Cell 1 is not earned and keeps the common icon between earned ones. Cell 17 has a name that
    // is broken into two lines to fit.
    const Shown shown[] = {
        {0, {{1200, 0}, {100, 100}}, "Sprinter"},
        {7, {{500, 0}, {100, 100}}, "Teacher's pet"},
        {1, {{1200, 100}, {100, 100}}, " "},
        {17, {{400, 100}, {100, 100}}, "Jack of\nall trades"},
        {24, {{1100, 100}, {100, 100}}, "Wobblo lord"},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.cell);
        const Node& cell = *screen.achievements.child(s.cell);
        EXPECT_EQ(icon_region(cell), s.region);
        EXPECT_EQ(cell_label(cell).text, s.label);
    }
    // Holds for the whole grid, secret cells included; the extra pixel leaves room for rounding in
    // the measured width.
    for (const auto& cell : screen.achievements.children())
        EXPECT_LE(cell_label(*cell).text_width(), Statistics::CELL_LABEL_WIDTH + 1);
}

TEST_F(Career_screens_test, TheAlbumOpensOnItsFirstPageWithTheBacksOfCardsNotCollected) {
    start();
    Wobbloid_menu& album = open<Wobbloid_menu>(Main_menu::WOBBLOID_MENU);
    EXPECT_EQ(album.nb_pages, 7);
    EXPECT_EQ(album.page, 0);
    EXPECT_EQ(album.title.text, "Wobbloid cards (1/7)");
    // On the first page the left button is made transparent and taken out of the focus order
    // instead of being removed.
    EXPECT_TRUE(album.turn_left.disabled);
    EXPECT_EQ(album.turn_left.focus_mode, Focus_mode::NONE);
    EXPECT_EQ(album.turn_left.modulate.a, 0);
    EXPECT_FALSE(album.turn_right.disabled);
    EXPECT_EQ(album.turn_right.modulate.a, 1);
    EXPECT_TRUE(album.ok.has_focus());
    EXPECT_TRUE(preloads_main_menu());
    ASSERT_EQ(album.cards.size(), 8u);
    for (size_t i = 0; i < album.cards.size(); ++i) {
        const Wobbloid_card& card = *album.cards[i];
        // The list of cards and the children of their node have to stay in the same order.
        EXPECT_EQ(album.cards_node.child(i), &card);
        EXPECT_TRUE(card.visible);
        // The column at x 800 of the atlas holds the backs, and the one at 400 the special faces
        // checked in the next test.
        EXPECT_EQ(card.region_rect.position.x, 800);
        EXPECT_EQ(card.get_node_as<Label>("HNumber")->text, std::to_string(i + 1));
        EXPECT_TRUE(card.get_node_as<Label>("HNumber")->visible);
        // The limit is 4 degrees turned into radians, about 0.07.
        EXPECT_LE(std::abs(card.rotation), 4 * std::acos(-1) / 180);
    }
}

TEST_F(Career_screens_test, TheLastPageHoldsFourCardsAndTheFocusLeavesTheHiddenTurnButton) {
    start();
    wobbloid().owned = {{49, true}, {52, false}};
    Wobbloid_menu& album = open<Wobbloid_menu>(Main_menu::WOBBLOID_MENU);
    // Pages count from 0 and the title from 1, so this is the last page but one, shown as 6/7.
    album.init_page(5);
    // The button that is about to be hidden holds the focus. Turning to the last page must hand it
    // to OK, or a player without a mouse would be left on a button that cannot be used.
    album.turn_right.grab_focus();
    album._on_turn_right_pressed();
    EXPECT_EQ(album.page, 6);
    EXPECT_EQ(album.title.text, "Wobbloid cards (7/7)");
    EXPECT_TRUE(album.turn_right.disabled);
    EXPECT_EQ(album.turn_right.modulate.a, 0);
    EXPECT_TRUE(album.ok.has_focus());
    EXPECT_FALSE(album.turn_left.disabled);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(album.cards[i]->visible, i < 4) << i;
    EXPECT_EQ(album.cards[0]->wobbloid.number, 49);
    EXPECT_EQ(album.cards[3]->wobbloid.number, 52);
    // An owned special card shows its special face; one not owned its back with its number.
    EXPECT_EQ(album.cards[0]->get_node_as<Label>("Number")->text, "Special-49");
    EXPECT_EQ(album.cards[0]->region_rect.position.x, 400);
    EXPECT_EQ(album.cards[1]->region_rect.position.x, 800);
    EXPECT_EQ(album.cards[1]->get_node_as<Label>("HNumber")->text, "50");
    EXPECT_FALSE(album.cards[1]->get_node_as<Label>("Number")->visible);
    EXPECT_EQ(album.cards[3]->get_node_as<Label>("Number")->text, "Standard-52");
    // Turning past the last page does nothing.
    album._on_turn_right_pressed();
    EXPECT_EQ(album.page, 6);
    // Turning back has to show again the nodes that the last page hid.
    album._on_turn_left_pressed();
    EXPECT_EQ(album.page, 5);
    EXPECT_TRUE(album.cards[7]->visible);
}

TEST_F(Career_screens_test, AnAlbumOpenedAgainShowsEachPageWithTheSameTilts) {
    start();
    std::vector<double> first;
    {
        Wobbloid_menu& album = open<Wobbloid_menu>(Main_menu::WOBBLOID_MENU);
        album.init_page(3);
        for (const Wobbloid_card* card : album.cards)
            first.push_back(card->rotation);
        // The screen is freed during the step that follows, so its reference must not be used
        // after this block.
        album.queue_free();
        step();
    }
    Wobbloid_menu& again = open<Wobbloid_menu>(Main_menu::WOBBLOID_MENU);
    EXPECT_EQ(again.page, 0);
    again.init_page(3);
    // Exact equality is meant here: the tilts are computed again from the page and not drawn anew.
    for (size_t i = 0; i < again.cards.size(); ++i)
        EXPECT_EQ(again.cards[i]->rotation, first[i]);
    // Rules out that the comparison passes just because no card is tilted.
    EXPECT_NE(first[0], 0);
}

TEST_F(Career_screens_test, CreditsOpenOnlyWebLinks) {
    start();
    Credits_menu& credits = open<Credits_menu>(Main_menu::CREDITS_MENU);
    EXPECT_TRUE(credits.ok.has_focus());
    EXPECT_TRUE(preloads_main_menu());
    for (const char* library : {"SDL2", "ENet", "libdeflate", "libvorbis", "cairo", "DejaVu"})
        EXPECT_NE(credits.credits.get_parsed_text().find(library), std::string::npos) << library;
    EXPECT_NE(credits.credits.get_text().find("[url=https://www.libsdl.org]"), std::string::npos);
    std::vector<std::string> opened;
    // Takes the place of the real opener, so the test starts no browser. The link is copied into a
    // string, as the view may not outlive the call.
    credits.link_opener = [&](std::string_view url) {
        opened.emplace_back(url);
        return Status::success();
    };
    for (const char* link :
         {"https://www.libsdl.org", "http://enet.bespin.org", "file:///etc/passwd", "javascript:alert(1)",
          "mailto:someone@example.org", "", "xdg-open https://x", "https://"})
        credits._on_meta_clicked(link);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.libsdl.org", "http://enet.bespin.org"}));
    // A refused link is reported in the output and not dropped in silence.
    EXPECT_NE(test->output().find("Could not open file:///etc/passwd"), std::string::npos);
}

TEST_F(Career_screens_test, TheDevelopmentSwitchRevealsEveryCardOfTheAlbum) {
    start();
    // Set before the album opens, because its first page is filled at that moment.
    debug().SHOW_ALL_WOBBLOID_CARDS = true;
    wobbloid().owned = {{2, true}};
    Wobbloid_menu& album = open<Wobbloid_menu>(Main_menu::WOBBLOID_MENU);
    for (const Wobbloid_card* card : album.cards) {
        const std::string number = std::to_string(card->wobbloid.number);
        // Card 2 is owned as special and keeps that face; the cards that are merely revealed show
        // their standard one.
        EXPECT_EQ(card->get_node_as<Label>("Number")->text,
                  (number == "2" ? "Special-" : "Standard-") + number);
    }
}
