/*
 * Checks how a date, written as month times 100 plus day, decides the season and the holiday, and
 * what the App makes of them. The first test calls the plain mapping functions; the others start a
 * fresh App per row with a --date option and look at the stored date, the mounted pack, the menu
 * hue or the decorations. Decorations need one more step: they are added to the tree hidden, and
 * the season's init() then shows those of the current holiday.
 */
#include "level/season.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/i18n/translation.h"
#include "engine/os/os.h"
#include "engine/resources/resource_tree.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite2d.h"
#include "level/holiday_decorations.h"
#include "test_app.h"
#include "tools/art/layouts.h"
#include "utils/config.h"
#include "utils/options.h"

namespace {

// Same form as the dates in the tables: 7 March gives 307.
int today() {
    const Local_date date = local_date();
    return date.month * 100 + date.day;
}

}  // namespace

TEST(Season_test, DatesFallIntoTheirSeasonAndHoliday) {
    struct Row {
        int date;
        Season::Value value;
        Season::Holiday holiday;
    };
    // Rows come in pairs on either side of a border, such as 319 and 320. Holidays are independent
    // of seasons: Christmas begins on 1215 in fall and runs on past the change to winter at 1220.
    // 832 is no real day but sits right after the summer camp's last number.
    const std::vector<Row> rows = {
        {101, Season::WINTER, Season::NONE},
        {319, Season::WINTER, Season::NONE},
        {320, Season::SPRING, Season::EASTER},
        {425, Season::SPRING, Season::EASTER},
        {426, Season::SPRING, Season::NONE},
        {620, Season::SPRING, Season::NONE},
        {621, Season::SUMMER, Season::NONE},
        {630, Season::SUMMER, Season::NONE},
        {701, Season::SUMMER, Season::SUMMER_CAMP},
        {831, Season::SUMMER, Season::SUMMER_CAMP},
        {832, Season::SUMMER, Season::NONE},
        {901, Season::SUMMER, Season::BACK_TO_SCHOOL},
        {915, Season::SUMMER, Season::BACK_TO_SCHOOL},
        {916, Season::SUMMER, Season::NONE},
        {921, Season::SUMMER, Season::NONE},
        {922, Season::FALL, Season::NONE},
        {1016, Season::FALL, Season::NONE},
        {1017, Season::FALL, Season::HALLOWEEN},
        {1107, Season::FALL, Season::HALLOWEEN},
        {1108, Season::FALL, Season::NONE},
        {1214, Season::FALL, Season::NONE},
        {1215, Season::FALL, Season::CHRISTMAS},
        {1219, Season::FALL, Season::CHRISTMAS},
        {1220, Season::WINTER, Season::CHRISTMAS},
        {1231, Season::WINTER, Season::CHRISTMAS},
        // Numbers that are no date still fall somewhere.
        {1340, Season::WINTER, Season::NONE},
        {0, Season::WINTER, Season::NONE},
        {-400, Season::WINTER, Season::NONE},
        {2147483647, Season::WINTER, Season::NONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.date);
        EXPECT_EQ(Season::season_of(row.date), row.value);
        EXPECT_EQ(Season::holiday_of(row.date), row.holiday);
    }
    // One tag can name a season or a holiday.
    EXPECT_LT(static_cast<int>(Season::WINTER), static_cast<int>(Season::NONE));
}

TEST(Season_test, ForcedDateReplacesTodayAtStartUp) {
    struct Row {
        std::vector<std::string> args;
        int date;  // -1: today's
        Season::Value value;
        Season::Holiday holiday;
    };
    // "soon" is not a number, so today's date is kept, whereas 1340 is taken although no such day
    // exists. In rows with -1 the season and holiday columns are not read.
    const std::vector<Row> rows = {
        {{"--date", "1031"}, 1031, Season::FALL, Season::HALLOWEEN},
        {{"--log", "--date", "1225"}, 1225, Season::WINTER, Season::CHRISTMAS},
        {{"--date", "401"}, 401, Season::SPRING, Season::EASTER},
        {{"--date", "704"}, 704, Season::SUMMER, Season::SUMMER_CAMP},
        {{"--date", "905"}, 905, Season::SUMMER, Season::BACK_TO_SCHOOL},
        {{"--date", "1216"}, 1216, Season::FALL, Season::CHRISTMAS},
        {{"--date", "1340"}, 1340, Season::WINTER, Season::NONE},
        {{"--date", "soon"}, -1, Season::SPRING, Season::NONE},
        {{}, -1, Season::SPRING, Season::NONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.empty() ? "no option" : row.args.back());
        App_setup setup;
        setup.args = row.args;
        Test_app test(setup);
        // Start-up reads the clock somewhere between this reading and the one after it, so its
        // date must equal one of the two.
        const int before = today();
        App& app = test.start();
        const int after = today();
        const Season& season = app.season();
        if (row.date >= 0) {
            EXPECT_EQ(season.get_date(), row.date);
            EXPECT_EQ(season.value, row.value);
            EXPECT_EQ(season.holiday, row.holiday);
        } else {
            // Around midnight the day may turn between the two readings.
            const int date = season.get_date();
            EXPECT_TRUE(date == before || date == after) << date;
            // Judged by the date the season really holds, so a day that turns during start-up
            // cannot cause a mismatch.
            EXPECT_EQ(season.value, Season::season_of(date));
            EXPECT_EQ(season.holiday, Season::holiday_of(date));
        }
    }
}

TEST(Season_test, TheSeasonsPackIsMountedAtStartUpExceptInSummer) {
    const struct {
        const char* date;
        bool mounted;
        const char* descr_start;  // of DEFAULT_DESCR, which each pack replaces
    } rows[] = {
        {"1225", true, "Free play in the snowy schoolyard"},
        {"401", true, "Free play in the schoolyard in bloom"},
        {"704", false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.date);
        App_setup setup;
        setup.args = {"--date", row.date};
        Test_app test(setup);
        App& app = test.start();
        // Summer is the game without a pack, so the list must be empty then and filled in the
        // other rows.
        EXPECT_EQ(app.resources().packs().empty(), !row.mounted);
        if (!row.mounted) continue;
        EXPECT_TRUE(tr("DEFAULT_DESCR").starts_with(row.descr_start)) << tr("DEFAULT_DESCR");
        // The pack brings texts of its own, but the locale must remain the one chosen in the
        // options.
        EXPECT_EQ(app.translations().locale(), options().locale);
    }
}

namespace {

struct Started {
    double hue;
    uint32_t next_local;
};

// Besides the hue it returns the first number drawn from the local generator after start-up. With
// equal seeds, that number tells whether start-up itself drew from the generator. The values are
// copied out because the App ends with this function.
Started start_on(const char* date, uint64_t seed) {
    App_setup setup;
    setup.args = {"--date", date};
    setup.seed = seed;
    Test_app test(setup);
    App& app = test.start();
    return {app.config().menu_hue, app.local_random().next_u32()};
}

}  // namespace

// Sixteen seeds stand in for chance. Christmas has two separate hue ranges, so 0.02 and 0.3 pass
// while 0.1 fails, and both ranges must turn up at least once.
TEST(Season_test, HalloweenAndChristmasDrawTheMenuHueOtherDatesKeepConfigs) {
    int low_christmas = 0, high_christmas = 0;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        const double halloween = start_on("1031", seed).hue;
        EXPECT_GE(halloween, 0.03);
        EXPECT_LE(halloween, 0.12);
        const double christmas = start_on("1225", seed).hue;
        const bool low = christmas >= 0.0 && christmas <= 0.05;
        const bool high = christmas >= 0.22 && christmas <= 0.43;
        EXPECT_TRUE(low || high) << christmas;
        (low ? low_christmas : high_christmas)++;
    }
    EXPECT_GT(low_christmas, 0);
    EXPECT_GT(high_christmas, 0);

    // Without those holidays no hue is drawn: Config's stays, and so does the local generator's course.
    const Started plain = start_on("704", 7);
    // The same seed as the plain run, on Easter, back to school, an ordinary day and a number that
    // is no date.
    for (const char* date : {"401", "905", "1108", "1340"}) {
        SCOPED_TRACE(date);
        const Started other = start_on(date, 7);
        EXPECT_EQ(other.hue, plain.hue);
        EXPECT_EQ(other.next_local, plain.next_local);
    }
    // Drawing the Halloween hue moves the generator on, so the next number differs for the same
    // seed.
    EXPECT_NE(start_on("1031", 7).next_local, plain.next_local);
}

TEST(Season_test, InitShowsTheDecorationsOfTheHolidayAlone) {
    // 1216 is still fall, yet Christmas must show: the decorations go by the holiday and not by
    // the season.
    const struct {
        const char* date;
        const char* shown;  // null: none
    } rows[] = {
        {"1031", "Halloween"}, {"1225", "Christmas"}, {"1216", "Christmas"},
        {"401", "Easter"},     {"704", nullptr},      {"1108", nullptr},
    };
    const std::vector<Vector2> places = {{100, 200}, {900, 250}, {1500, 300}, {2000, 400}, {2600, 500}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.date);
        App_setup setup;
        setup.args = {"--date", row.date};
        Test_app test(setup);
        App& app = test.start();
        Node& yard = app.tree().root().emplace_child<Node>("Yard");
        add_holiday_decorations(yard, places);
        // Each place gets one decoration per holiday: 3 times 5 makes 15.
        ASSERT_EQ(yard.child_count(), 3 * places.size());
        for (const auto& child : yard.children())
            EXPECT_FALSE(static_cast<CanvasItem&>(*child).visible) << child->name();  // until init
        // Has to come after the decorations have joined the tree, since they are found there
        // through their groups.
        app.season().init();
        for (const char* group : {"Halloween", "Christmas", "Easter"}) {
            const std::vector<Node*> nodes = app.tree().get_nodes_in_group(group);
            EXPECT_EQ(nodes.size(), places.size()) << group;
            // With a null name this is false for every group, so all decorations must stay hidden.
            const bool shown = row.shown && std::string(row.shown) == group;
            for (Node* node : nodes) {
                const auto& sprite = dynamic_cast<Sprite2D&>(*node);
                EXPECT_EQ(sprite.visible, shown) << node->name();
                EXPECT_EQ(sprite.texture, art::playground::decorations::picture.path);
            }
        }
        // Each decoration stands on its place.
        const auto& first = dynamic_cast<Sprite2D&>(*yard.child(0));
        // The first child belongs to the first place. Its picture is raised by half its height,
        // 100 for one that is 200 high, so that a centred sprite stands on the place with its
        // foot.
        EXPECT_EQ(first.position, places[0]);
        EXPECT_EQ(first.offset.y, -first.region_rect.size.y / 2);
    }
}
