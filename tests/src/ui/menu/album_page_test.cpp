/*
 * Checks how the album's cards are cut into pages of eight slots, which of them are revealed and
 * how they are tilted. The slots are computed from the page number, the shared card table with its
 * owned cards, and a flag that reveals everything, so no screen is opened.
 */
#include "ui/menu/album_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_app.h"
#include "wobbloid/wobbloid.h"

TEST(Album_page_test, SevenPagesHoldTheTableInOrderAndTheLastOneHoldsFour) {
    Test_app app;
    app.start();
    // A part-filled page counts as a whole one: 52 cards need 6.5 pages and so 7, while 48 fill
    // exactly 6.
    EXPECT_EQ(album_page::nb_pages(52), 7);
    EXPECT_EQ(album_page::nb_pages(48), 6);
    std::vector<int> seen;
    for (int page = 0; page < 7; ++page) {
        // A slot holds an index from 0, while the card's number starts at 1.
        for (const album_page::Slot& slot : album_page::slots(page, wobbloid(), false))
            seen.push_back(wobbloid().list[static_cast<size_t>(slot.card_index)].number);
    }
    ASSERT_EQ(seen.size(), 52u);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], static_cast<int>(i) + 1);
    EXPECT_EQ(album_page::slots(6, wobbloid(), false).size(), 4u);
    // A page outside the album has no slots, on either side.
    EXPECT_TRUE(album_page::slots(7, wobbloid(), false).empty());
    EXPECT_TRUE(album_page::slots(-1, wobbloid(), false).empty());
}

TEST(Album_page_test, OwnedCardsAreRevealedWithTheirFlagAndTheOthersKeepTheirBack) {
    Test_app app;
    app.start();
    // Keys are card numbers and the value tells whether the card is special. Page 6 starts at
    // index 6 * 8 = 48, which is card 49, so cards 49 and 51 are its slots 0 and 2.
    wobbloid().owned = {{49, true}, {51, false}};
    const std::vector<album_page::Slot> page = album_page::slots(6, wobbloid(), false);
    ASSERT_EQ(page.size(), 4u);
    EXPECT_TRUE(page[0].owned && page[0].special && page[0].revealed);
    EXPECT_FALSE(page[1].owned || page[1].special || page[1].revealed);
    EXPECT_TRUE(page[2].owned && !page[2].special && page[2].revealed);
    for (const album_page::Slot& slot : album_page::slots(6, wobbloid(), true)) {
        EXPECT_TRUE(slot.revealed);
        EXPECT_EQ(slot.special, slot.card_index == 48);  // a card not owned shows its standard face
    }
}

TEST(Album_page_test, APageHasTheSameTiltsEveryTimeAndPagesDiffer) {
    Test_app app;
    app.start();
    std::vector<double> first;
    for (const album_page::Slot& slot : album_page::slots(2, wobbloid(), false)) {
        EXPECT_GE(slot.tilt_degrees, -album_page::MAX_TILT_DEGREES);
        EXPECT_LE(slot.tilt_degrees, album_page::MAX_TILT_DEGREES);
        first.push_back(slot.tilt_degrees);
    }
    (void)album_page::slots(3, wobbloid(), false);
    // Computed again after another page, so tilts drawn from a shared random sequence would differ
    // here.
    std::vector<double> again;
    for (const album_page::Slot& slot : album_page::slots(2, wobbloid(), false))
        again.push_back(slot.tilt_degrees);
    EXPECT_EQ(first, again);
    EXPECT_NE(album_page::slots(1, wobbloid(), false)[0].tilt_degrees, first[0]);
}
