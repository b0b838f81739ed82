/*
 * Opens the team scoreboard on made-up recesses and checks the winner, both pages and the player's
 * achievements. `sides` makes the rows with the reds first, so a row's index alone tells its team.
 * The parameterized test reads the two pages back through `shown_figures` and `cell`, and the
 * expected row counts follow from the case's side sizes. The last test marks one row as the
 * player's and compares what a win and a loss bring.
 */
#include "games/team/team_scoreboard.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "games/team/team_game.h"
#include "pimlet/pimlet_body.h"
#include "ui/menu/achievements.h"
#include "ui/menu/objective_popup.h"
#include "ui/menu/scoreboard_fixture.h"
#include "ui/objective_list.h"

namespace {

constexpr int RED = Team_game::RED, BLUE = Team_game::BLUE;

// A team recess of `reds` then `blues` pimlets, each side's fun shared equally by its members.
std::vector<Ranked> sides(size_t reds, size_t blues, double red_fun, double blue_fun) {
    std::vector<Ranked> rows;
    for (size_t i = 0; i < reds + blues; ++i) {
        const bool red = i < reds;
        // Only the chosen branch of the conditional is evaluated, so a side of 0 never divides by
        // its size. With 300 fun over 14 blues, each gets about 21.4.
        Ranked row{"P" + std::to_string(i), red ? red_fun / double(reds) : blue_fun / double(blues)};
        row.team = red ? RED : BLUE;
        // Captures `i` by value, since the counter outlives the loop. Each row slaps one victim of
        // its own, so a side has as many distinct victims as members: 7 reds make 7.
        row.counters = [i](Pimlet_status& s) { s.pimlets_slapped.insert(Variant(int(i))); };
        rows.push_back(row);
    }
    return rows;
}

size_t shown_figures(const Team_scoreboard::Page& page) {
    size_t count = 0;
    for (const Pimlet* figure : page.figures)
        count += figure->visible;
    return count;
}

std::string cell(const GridContainer& grid, size_t row, size_t column) {
    // The first 11 children are the heading row, hence `row + 1`: row 0, column 5 is child 16. A
    // child that is no label gives "?", which fails the comparison instead of dereferencing null.
    const auto* label = dynamic_cast<const Label*>(grid.child((row + 1) * 11 + column));
    return label ? label->text : std::string("?");
}

struct Sides_case {
    std::string what;
    size_t reds, blues;
    double red_fun, blue_fun;
    int winner;
};

class Team_scoreboard_sides : public Scoreboard_test, public testing::WithParamInterface<Sides_case> {};

}  // namespace

TEST_P(Team_scoreboard_sides, EveryMemberShowsOnItsSidesPage) {
    const Sides_case& c = GetParam();
    start_offline();
    auto& board = open<Team_scoreboard>(sides(c.reds, c.blues, c.red_fun, c.blue_fun), Team_game::SCOREBOARD);
    EXPECT_EQ(board.winner(), c.winner);
    const size_t winners = c.winner == RED ? c.reds : c.blues;
    const size_t losers = c.reds + c.blues - winners;
    for (const auto& [page, members] :
         {std::pair{&board.page(true), winners}, std::pair{&board.page(false), losers}}) {
        ASSERT_EQ(page->figures.size(), 14u);
        EXPECT_EQ(shown_figures(*page), members);
        // The heading's gap, one line each, then the total.
        EXPECT_EQ(page->names->child_count(), members + 2);
        // An ASSERT because `cell` indexes by this layout: 7 members make 9 rows, so 99 children.
        ASSERT_EQ(page->grid->child_count(), 11 * (members + 2));
        // On a side with no members, row 0 is already the total.
        if (members > 0) {
            EXPECT_EQ(cell(*page->grid, 0, 5), "1/" + std::to_string(c.reds + c.blues - 1));
        }
        // The totals count the side's victims over every other pimlet of a full recess.
        EXPECT_EQ(cell(*page->grid, members, 5), std::to_string(members) + "/14");
    }
    const auto* heading = board.page(true).heading;
    EXPECT_EQ(heading->text, c.winner == RED ? "Red team wins!" : "Blue team wins!");
    // The side that won is glad.
    if (winners > 0) {
        EXPECT_EQ(board.page(true).figures[0]->body->current_mood, Pimlet_config::HAPPY);
    }
    if (losers > 0) {
        EXPECT_EQ(board.page(false).figures[0]->body->current_mood, Pimlet_config::SAD);
    }
}

INSTANTIATE_TEST_SUITE_P(Team_scoreboard, Team_scoreboard_sides,
                         testing::Values(Sides_case{"even", 7, 7, 300, 200, RED},
                                         Sides_case{"tie_goes_to_red", 7, 7, 250, 250, RED},
                                         Sides_case{"blue_ahead", 7, 7, 100, 250, BLUE},
                                         Sides_case{"crowded_red", 12, 2, 400, 100, RED},
                                         Sides_case{"every_member_blue", 0, 14, 0, 300, BLUE}),
                         [](const testing::TestParamInfo<Sides_case>& info) { return info.param.what; });

TEST_F(Scoreboard_test, TeamPlayerGoesToTheWinningSideOnly) {
    for (const bool player_wins : {true, false}) {
        SCOPED_TRACE(player_wins ? "winning side" : "losing side");
        start_offline();
        std::vector<Ranked> rows = sides(7, 7, 300, 100);
        // Red wins by 300 to 100 and holds rows 0 to 6, so row 2 is on the winning side and row 9
        // on the losing one.
        Ranked& player = rows[player_wins ? 2 : 9];
        player.peer_id = 1;
        player.title = Titles::MONOMANIAC;
        player.done = 3;
        auto& board = open<Team_scoreboard>(rows, Team_game::SCOREBOARD);
        std::vector<std::string> expected = {"MONOMANIAC"};
        if (player_wins) expected.push_back("TEAM_PLAYER");
        expected.push_back("CHECK");
        EXPECT_EQ(board.achievements.new_ach, expected);
        // Expected in both passes: a count carried over from the first would read 2 in the second.
        EXPECT_EQ(titles().save.games_completed, 1);
        // The player's row opens at once; closing it leaves the focus on the winners' page's OK.
        ASSERT_TRUE(board.objective_popup.is_open());
        board.close_objective_list();
        EXPECT_FALSE(board.objective_popup.is_open());
        EXPECT_TRUE(board.ok.has_focus());
        EXPECT_EQ(board.ok.parent(), board.page(true).page);
    }
}
