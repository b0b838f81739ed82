/*
 * Checks the texts and cells that the statistics screen is built from, without opening the screen.
 * Each test starts an app first, because the wording follows the app's language, then passes a
 * Progress_record to the free functions and compares what they return.
 */
#include "ui/menu/statistics_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pimlet/titles.h"
#include "test_app.h"

TEST(Statistics_text_test, AnEmptyRecordReadsZeroEverywhere) {
    Test_app app;
    app.start();
    const Progress_record empty;
    EXPECT_EQ(statistics_text::heading(empty), "Achievements (0/25)");
    EXPECT_EQ(statistics_text::career(empty, 0, 52),
              "[center]\n"
              "[b]Games completed:\u00a0[/b]0\n"
              "[b]Fun:\u00a0[/b]0\n"
              "[b]Slaps given:\u00a0[/b]0\n"
              "[b]Slaps received:\u00a0[/b]0\n"
              "[b]Times scolded:\u00a0[/b]0\n"
              "[b]Wobbloid cards:\u00a0[/b]0 / 52"
              "[/center]");
    const std::vector<statistics_text::Cell> cells = statistics_text::cells(empty);
    // 13 titles and 12 achievements. A cell exists whether or not it is held, so an empty record
    // gives the full 25 too.
    ASSERT_EQ(cells.size(), 25u);
    for (const statistics_text::Cell& cell : cells)
        EXPECT_FALSE(cell.held);
}

TEST(Statistics_text_test, AFilledRecordShowsItsCountersAndHeldCellsInOrder) {
    Test_app app;
    app.start();
    Progress_record record;
    record.games_completed = 17;
    record.total_fun = 2045.5;  // rounded half away from zero
    record.slaps_given = 301;
    record.slaps_received = 4;
    record.scolds_received = 9;
    // Inserted out of order on purpose of the check: the cells must follow their own fixed order,
    // not that of insertion. Four of the names sit at the first and last cell of the two groups.
    for (const char* name : {"SPRINTER", "COMPLETIONIST", "FREEZER", "WOBBLOLORD", "NICE"})
        record.achievements.insert(name);
    EXPECT_EQ(statistics_text::heading(record), "Achievements (5/25)");
    EXPECT_EQ(
        statistics_text::career(record, 52, 52),
        "[center]\n[b]Games completed:\u00a0[/b]17\n[b]Fun:\u00a0[/b]2046\n[b]Slaps given:\u00a0[/b]301\n"
        "[b]Slaps received:\u00a0[/b]4\n[b]Times scolded:\u00a0[/b]9\n[b]Wobbloid cards:\u00a0[/b]52 / 52"
        "[/center]");

    const std::vector<statistics_text::Cell> cells = statistics_text::cells(record);
    ASSERT_EQ(cells.size(), 25u);
    // Titles from the last to the first, then the achievements in order.
    EXPECT_TRUE(cells[0].is_title);
    // index counts within the cell's own group, so it means something only together with is_title.
    EXPECT_EQ(cells[0].index, Titles::SPRINTER);
    EXPECT_EQ(cells[12].index, Titles::COMPLETIONIST);
    EXPECT_FALSE(cells[13].is_title);
    EXPECT_EQ(cells[13].index, Titles::FREEZER);
    EXPECT_EQ(cells[24].index, Titles::WOBBLOLORD);
    std::vector<size_t> held;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].held) held.push_back(i);
    }
    EXPECT_EQ(held, (std::vector<size_t>{0, 5, 12, 13, 24}));  // NICE is the sixth title from the end
}

TEST(Statistics_text_test, FrenchPutsItsSpacesAroundTheColon) {
    App_setup setup;
    setup.system_locale = "fr_FR";
    Test_app app(setup);
    app.start();
    const std::string text = statistics_text::career(Progress_record{}, 3, 52);
    // The no-break space before the colon is the French difference; the English texts have one
    // after it only.
    EXPECT_NE(text.find("[b]Parties terminées\u00a0:\u00a0[/b]0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[b]Cartes Wobbloid\u00a0:\u00a0[/b]3 / 52[/center]"), std::string::npos) << text;
}
