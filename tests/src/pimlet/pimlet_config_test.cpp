/*
 * Checks the configuration that looks, names and sounds are drawn from. The style tables are
 * compared with their year-round rows on nine dates, each in its own app, and then pinned down row
 * by row. The name list and the predefined skins are rebuilt for each loaded language. The last
 * test records which sound paths the configuration passes on while the app starts.
 */
#include "pimlet/pimlet_config.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/i18n/translation.h"
#include "pimlet/pimlet_skin.h"
#include "test_app.h"

namespace {

// The date is month * 100 + day, so 1031 is 31 October and 501 is 1 May.
App_setup on_date(int date) {
    App_setup setup;
    setup.args = {"--date", std::to_string(date)};
    return setup;
}

// Indices of the rows that carry the seasonal weight. The year-round weights are 25, 5, 1 and 0,
// and none of them equals VERY_COMMON: on 715 the expected lists are empty.
template <size_t N>
std::vector<int> favoured(const std::array<Pimlet_config::Style, N>& table) {
    std::vector<int> rows;
    for (size_t i = 0; i < N; ++i) {
        if (table[i].weight == PRNG::VERY_COMMON) rows.push_back(static_cast<int>(i));
    }
    return rows;
}

// Every row but the favoured ones keeps its year-round weight.
template <size_t N>
void expect_others_unchanged(const std::array<Pimlet_config::Style, N>& table,
                             const std::array<Pimlet_config::Style, N>& year) {
    for (size_t i = 0; i < N; ++i) {
        EXPECT_EQ(table[i].picture, year[i].picture) << i;
        EXPECT_EQ(table[i].row, year[i].row) << i;
        EXPECT_EQ(table[i].season_key, year[i].season_key) << i;
        // A favoured row may differ in weight only; its picture, row and season key are compared
        // above without exception.
        if (table[i].weight != PRNG::VERY_COMMON) {
            EXPECT_EQ(table[i].weight, year[i].weight) << i;
        }
    }
}

}  // namespace

TEST(Pimlet_config_test, TheSeasonAndHolidayOfTheDateWeighMost) {
    struct Row {
        int date;
        std::vector<int> hair;
        std::vector<int> tshirt;
    };
    // Season and holiday add up instead of replacing each other: 1225 favours winter hair 18 and
    // 21 together with Christmas hair 22, while 1216 has Christmas alone. Summer, school and fall
    // dates favour no row of these two tables.
    const std::vector<Row> rows = {
        {501, {24}, {}},                     // spring
        {401, {23, 24}, {15}},               // spring, Easter
        {715, {}, {}},                       // summer camp
        {905, {}, {}},                       // back to school
        {1010, {}, {}},                      // fall
        {1031, {19, 20}, {9, 10}},           // Halloween
        {1216, {22}, {14}},                  // Christmas while still fall
        {1225, {18, 21, 22}, {12, 13, 14}},  // Christmas in winter
        {210, {18, 21}, {12, 13}},           // winter
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.date);
        // The date comes in as a start argument, so each row needs an app of its own.
        Test_app test(on_date(row.date));
        const Pimlet_config& config = test.start().pimlet_config();
        EXPECT_EQ(favoured(config.POSSIBLE_HAIR_SKINS), row.hair);
        EXPECT_EQ(favoured(config.POSSIBLE_TSHIRT_SKINS), row.tshirt);
        expect_others_unchanged(config.POSSIBLE_HAIR_SKINS, Pimlet_config::HAIR_SKIN_ROWS);
        expect_others_unchanged(config.POSSIBLE_TSHIRT_SKINS, Pimlet_config::TSHIRT_SKIN_ROWS);
    }
}

TEST(Pimlet_config_test, TablesKeepTheirStoredOrder) {
    EXPECT_EQ(Pimlet_config::HAIR_SKIN_ROWS.size(), 25u);
    EXPECT_EQ(Pimlet_config::POSSIBLE_HEAD_SKINS.size(), 6u);
    EXPECT_EQ(Pimlet_config::POSSIBLE_EYES_SKINS.size(), 6u);
    EXPECT_EQ(Pimlet_config::TSHIRT_SKIN_ROWS.size(), 17u);
    EXPECT_EQ(Pimlet_config::POSSIBLE_PANTS_SKINS.size(), 3u);
    EXPECT_EQ(Pimlet_config::POSSIBLE_SHOES_SKINS.size(), 1u);

    // The seasonal rows, by index: saved looks point at them.
    const std::vector<std::pair<int, int>> hair_keys = {
        {18, Season::WINTER},    {19, Season::HALLOWEEN}, {20, Season::HALLOWEEN}, {21, Season::WINTER},
        {22, Season::CHRISTMAS}, {23, Season::EASTER},    {24, Season::SPRING}};
    const std::vector<std::pair<int, int>> tshirt_keys = {{9, Season::HALLOWEEN},  {10, Season::HALLOWEEN},
                                                          {12, Season::WINTER},    {13, Season::WINTER},
                                                          {14, Season::CHRISTMAS}, {15, Season::EASTER}};
    // Generic, because each table is an array type of its own length. Rows without a season key
    // are dropped, which also proves that no further row has one.
    auto keyed = [](const auto& table) {
        std::vector<std::pair<int, int>> rows;
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i].season_key != Pimlet_config::NO_SEASON_KEY)
                rows.emplace_back(static_cast<int>(i), table[i].season_key);
        }
        return rows;
    };
    EXPECT_EQ(keyed(Pimlet_config::HAIR_SKIN_ROWS), hair_keys);
    EXPECT_EQ(keyed(Pimlet_config::TSHIRT_SKIN_ROWS), tshirt_keys);

    // Writes each row as picture:row:weight, so one comparison covers a table and a failure prints
    // all of it. Hair style 21, for example, reads 4:10:1, meaning picture 4, strip 10, weight 1.
    auto strips = [](const auto& table) {
        std::ostringstream text;
        for (const Pimlet_config::Style& style : table)
            text << static_cast<int>(style.picture) << ':' << style.row << ':' << style.weight << ' ';
        return text.str();
    };
    // A new row belongs at the end. Inserting or sorting would shift the indices behind it and
    // change looks that were stored earlier.
    EXPECT_EQ(strips(Pimlet_config::HAIR_SKIN_ROWS),
              "0:2:25 1:2:25 2:4:25 3:8:25 1:10:25 2:10:25 3:10:25 1:8:25 2:0:25 2:2:25 3:12:25 1:4:5 2:12:5 "
              "1:6:5 2:6:5 2:8:5 0:0:1 4:4:5 4:6:1 4:0:0 4:2:0 4:10:1 4:8:0 6:0:0 6:2:1 ");
    EXPECT_EQ(strips(Pimlet_config::POSSIBLE_HEAD_SKINS), "0:4:25 1:0:25 3:0:5 3:2:5 3:4:5 3:6:5 ");
    EXPECT_EQ(strips(Pimlet_config::POSSIBLE_EYES_SKINS), "0:7:25 1:12:5 1:13:5 2:14:1 2:15:1 2:16:1 ");
    EXPECT_EQ(strips(Pimlet_config::TSHIRT_SKIN_ROWS),
              "0:11:25 1:14:25 1:15:25 1:16:25 1:17:25 1:18:25 3:14:25 3:15:25 3:16:25 3:17:0 3:18:0 4:15:25 "
              "4:16:5 4:17:5 4:18:0 6:4:0 6:5:25 ");
    EXPECT_EQ(strips(Pimlet_config::POSSIBLE_PANTS_SKINS), "0:12:0 2:17:0 2:18:0 ");
    EXPECT_EQ(strips(Pimlet_config::POSSIBLE_SHOES_SKINS), "0:15:0 ");
    EXPECT_EQ(Pimlet_config::picture_path(Pimlet_config::PIMLET_BASE), "assets/characters/pimlet_base");
    EXPECT_EQ(Pimlet_config::picture_path(Pimlet_config::PIMLET_VARIANT6),
              "assets/characters/pimlet_variant6");
}

// Distinct names matter beyond display: the predefined skins are keyed by name, so two owners with
// the same translation would leave one entry fewer.
TEST(Pimlet_config_test, NamesAreDistinctInEveryLanguage) {
    Test_app test;
    App& app = test.start();
    Pimlet_config& config = app.pimlet_config();
    for (const std::string& locale : app.translations().loaded_locales()) {
        SCOPED_TRACE(locale);
        app.translations().set_locale(locale);
        // Changing the locale alone does not rebuild the names; this call has to follow it.
        config.update_locale();
        // Asserted, since the loop below reads a hundred entries.
        ASSERT_EQ(config.POSSIBLE_NAMES.size(), 100u);
        const std::set<std::string> distinct(config.POSSIBLE_NAMES.begin(), config.POSSIBLE_NAMES.end());
        EXPECT_EQ(distinct.size(), 100u);
        for (int i = 0; i < 100; ++i) {
            const std::string& name = config.POSSIBLE_NAMES[static_cast<size_t>(i)];
            EXPECT_FALSE(name.empty());
            // rfind with position 0 matches only at the very start, so this catches a translation
            // key that came through unchanged.
            EXPECT_EQ(name.rfind("NAME", 0), std::string::npos) << "untranslated " << name;
        }

        // Rebuilt, not appended to; keyed by the translated names.
        config.update_locale();
        EXPECT_EQ(config.POSSIBLE_NAMES.size(), 100u);
        const Array keys = config.PREDEFINED_SKINS.keys();
        ASSERT_EQ(keys.size(), 5u);
        // Positions of the owners in the name list, in the order in which the dictionary lists its
        // keys.
        const std::vector<size_t> owners = {49, 99, 0, 50, 48};
        for (size_t i = 0; i < owners.size(); ++i)
            EXPECT_EQ(keys[i], Variant(config.POSSIBLE_NAMES[owners[i]]));
        for (const Variant& look : config.PREDEFINED_SKINS.values()) {
            // Six styles and five tints, without the attributes.
            EXPECT_EQ(look.as_array().size(), 11u);
            EXPECT_TRUE(Pimlet_skin::is_valid_array(look));
        }
    }
    // The loop ends on whichever locale was loaded last, so the language is set again before one
    // look is compared in full.
    app.translations().set_locale("en");
    config.update_locale();
    EXPECT_EQ(config.PREDEFINED_SKINS.get(config.POSSIBLE_NAMES[50]),
              Variant(Array{8, 1, 0, 0, 0, 0, 0.348, 0.125, 0.416, 0.917, 0.583}));
}

TEST(Pimlet_config_test, SoundBanksAreHandedToTheLoaderInOrder) {
    // Serves only for its folder. The app under test is built by hand, because stream_sound has to
    // be replaced before start passes the sounds on.
    Test_app folder;
    std::ostringstream out;
    App_setup setup;
    setup.data_dir = folder.dir() / "data";
    setup.system_locale = "en";
    setup.out = &out;
    App app(setup);
    App::Scope scope(app);
    std::vector<std::string> streamed;
    app.pimlet_config().stream_sound = [&](const std::string& path) { streamed.push_back(path); };
    app.start();

    const Pimlet_config& config = app.pimlet_config();
    EXPECT_EQ(config.SLAP_SOUNDS.size(), 6u);
    EXPECT_EQ(config.SWING_SOUNDS.size(), 3u);
    EXPECT_EQ(config.CRY_SOUNDS.size(), 16u);
    EXPECT_EQ(config.ICE_SOUNDS.size(), 5u);
    // 6 + 3 + 16 + 5 paths. Slaps take 0 to 5, swings 6 to 8, cries 9 to 24 and ice 25 to 29, so
    // the indices below are the edges of the banks.
    ASSERT_EQ(streamed.size(), 30u);
    EXPECT_EQ(streamed.front(), "assets/sounds/slap1");
    EXPECT_EQ(streamed[5], "assets/sounds/slap6");
    EXPECT_EQ(streamed[6], "assets/sounds/swing1");
    EXPECT_EQ(streamed[9], "assets/sounds/cry1");
    EXPECT_EQ(streamed[24], "assets/sounds/cry16");
    EXPECT_EQ(streamed.back(), "assets/sounds/ice5");
}
