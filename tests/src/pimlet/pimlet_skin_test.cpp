/*
 * Covers a skin as data: its array form and the repair of bad arrays, the tints and styles read
 * from it, its attributes, and random looks. Most tests share a fixture that only starts an app,
 * then compare the results with tables of worked rows. The random looks start an app for each date
 * instead, and count draws by comparing copies of the shared generator.
 */
#include "pimlet/pimlet_skin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/variant_test_support.h"
#include "test_app.h"

namespace {

using Skin = Pimlet_skin;

// Month * 100 + day, so 210 is 10 February.
App_setup on_date(int date) {
    App_setup setup;
    setup.args = {"--date", std::to_string(date)};
    return setup;
}

Color rgb8(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0, 1};
}

// Ramp colours come from interpolation and get a tiny tolerance; alpha must be exactly 1.
void expect_color_near(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-9);
    EXPECT_NEAR(actual.g, expected.g, 1e-9);
    EXPECT_NEAR(actual.b, expected.b, 1e-9);
    EXPECT_EQ(actual.a, 1.0);
}

// The longest form: six style indices, each the last row of its table, five tints, and the four
// attributes as one nested array in twelfth place.
const Array FULL = {24, 5, 5, 16, 2, 0, 0.1, 0.2, 0.3, 0.4, 1.0, Array{100, 200, 300, 400}};

class Pimlet_skin_test : public testing::Test {
  protected:
    // The app is started before any test body runs, so the repair tests can read its log through
    // output().
    Pimlet_skin_test() { test.start(); }
    Test_app test;
};

}  // namespace

TEST_F(Pimlet_skin_test, ArraysOfTwelveAndElevenValuesRoundTrip) {
    Skin skin;
    skin.from_array(FULL);
    EXPECT_TRUE(identical(Variant(skin.to_array()), Variant(FULL))) << Variant(skin.to_array()).to_text();
    EXPECT_EQ(skin.hair_skin, 24);
    EXPECT_EQ(skin.shoes_color, 1.0);
    EXPECT_EQ(skin.attributes, (std::array<int, 4>{100, 200, 300, 400}));

    // The legacy form leaves the attributes as they are: 250 each on a new skin.
    const Array legacy(FULL.begin(), FULL.begin() + 11);
    Skin fresh;
    fresh.from_array(legacy);
    Array expected = legacy;
    expected.emplace_back(Array(4, Variant(250)));
    EXPECT_TRUE(identical(Variant(fresh.to_array()), Variant(expected)))
        << Variant(fresh.to_array()).to_text();
    // The same short form on a skin already filled: styles and tints are replaced, while the
    // attributes keep 100 to 400 and do not fall back to 250.
    skin.from_array({0, 0, 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 0.5});
    EXPECT_EQ(skin.attributes, (std::array<int, 4>{100, 200, 300, 400}));
    EXPECT_EQ(skin.hair_skin, 0);
}

TEST_F(Pimlet_skin_test, TheVoiceIsNotInTheArray) {
    Skin chosen;
    chosen.voice_pitch = Pimlet_config::LOW;
    EXPECT_EQ(chosen.to_array().size(), Skin::SIZE);
    Skin copy;
    copy.from_array(chosen.to_array());
    // HIGH is what a new skin starts with, so the chosen LOW was not carried over by the array.
    EXPECT_EQ(copy.voice_pitch, Pimlet_config::HIGH);
    Skin medium;
    medium.voice_pitch = Pimlet_config::MEDIUM;
    // Loading an array must leave the voice alone, not reset it.
    medium.from_array(FULL);
    EXPECT_EQ(medium.voice_pitch, Pimlet_config::MEDIUM);
}

TEST_F(Pimlet_skin_test, HostileArraysAreRepairedValueByValue) {
    struct Row {
        const char* name;
        Variant given;
        Array expected;
        size_t faults;
    };
    // Eleven values, without attributes: what replaces something that cannot be read as a skin at
    // all.
    const Array defaults = {0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const Array quarter(5, Variant(0.25));
    // Appends the tail to a copy, so quarter can be reused from row to row.
    auto with = [](Array styles, const Array& tail) {
        styles.insert(styles.end(), tail.begin(), tail.end());
        return styles;
    };
    // An unusable whole costs one fault and gives the defaults; otherwise each bad value costs one
    // and its neighbours are kept. Bad indices become 0. Tints are clamped, so -0.5 gives 0.0 and
    // 1e300 gives 1.0, while whole 1 and 0 turn into 1.0 and 0.0 without a fault. NaN, infinities
    // and non-numbers give 0.0. Attributes are clamped to 0 to 1000, and non-integers become 250.
    // The value 1 << 40 does not fit an int, so it must be clamped before it is narrowed.
    const std::vector<Row> rows = {
        {"the largest indices of every table", FULL, FULL, 0},
        {"not an array", Variant("24,5,5"), defaults, 1},
        {"a dictionary", Variant(Dictionary{{"hair_skin", 3}}), defaults, 1},
        {"empty", Variant(Array{}), defaults, 1},
        {"too short", Variant(Array{3, 1, 2, 9, 1, 0, 0.5, 0.5, 0.5, 0.5}), defaults, 1},
        {"each index one past its table", with({25, 6, 6, 17, 3, 1}, quarter),
         with({0, 0, 0, 0, 0, 0}, quarter), 6},
        {"negative index", with({-1, 1, 1, 1, 1, 0}, quarter), with({0, 1, 1, 1, 1, 0}, quarter), 1},
        {"indices of the wrong type", with({2.0, "3", true, Variant(), Array{1}, 0}, quarter),
         with({0, 0, 0, 0, 0, 0}, quarter), 5},
        {"unusable tints", with({1, 1, 1, 1, 1, 0}, {nan, inf, -inf, "0.5", false}),
         with({1, 1, 1, 1, 1, 0}, {0.0, 0.0, 0.0, 0.0, 0.0}), 5},
        {"tints out of range or whole", with({1, 1, 1, 1, 1, 0}, {-0.5, 7, 1, 0, 1e300}),
         with({1, 1, 1, 1, 1, 0}, {0.0, 1.0, 1.0, 0.0, 1.0}), 3},
        {"huge attributes",
         with(with({1, 1, 1, 1, 1, 0}, quarter), {Variant(Array{int64_t{1} << 40, -5, 0, 1000})}),
         with(with({1, 1, 1, 1, 1, 0}, quarter), {Variant(Array{1000, 0, 0, 1000})}), 2},
        {"attributes of the wrong type",
         with(with({1, 1, 1, 1, 1, 0}, quarter), {Variant(Array{1, 2.5, "a", 4})}),
         with(with({1, 1, 1, 1, 1, 0}, quarter), {Variant(Array{1, 250, 250, 4})}), 2},
        {"attributes not four values", with(with({1, 1, 1, 1, 1, 0}, quarter), {Variant(Array{1, 2, 3})}),
         with(with({1, 1, 1, 1, 1, 0}, quarter), {Variant(Array(4, Variant(250)))}), 1},
        {"attributes not an array", with(with({1, 1, 1, 1, 1, 0}, quarter), {"strong"}),
         with(with({1, 1, 1, 1, 1, 0}, quarter), {Variant(Array(4, Variant(250)))}), 1},
        {"values past the attributes", with(FULL, {7, 8}), FULL, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Skin::Checked_array checked = Skin::check_array(row.given);
        EXPECT_TRUE(identical(Variant(checked.array), Variant(row.expected)))
            << Variant(checked.array).to_text();
        EXPECT_EQ(checked.faults.size(), row.faults);
        // An array is valid exactly when there is nothing to repair, so the two functions can
        // never disagree.
        EXPECT_EQ(Skin::is_valid_array(row.given), row.faults == 0);

        // What the skin takes is the repaired array, every fault logged under its source.
        const size_t before = test.output().size();
        const Array repaired = Skin::repaired_array(row.given, "config.cfg Players/first_skin");
        EXPECT_TRUE(identical(Variant(repaired), Variant(row.expected))) << Variant(repaired).to_text();
        const std::string log = test.output().substr(before);
        size_t lines = 0;
        // Each fault must have its own line with the source in front, so the number of prefixes
        // found equals the number of faults.
        for (size_t at = log.find("Skin from config.cfg Players/first_skin: "); at != std::string::npos;
             at = log.find("Skin from config.cfg", at + 1))
            ++lines;
        EXPECT_EQ(lines, row.faults) << log;
        // from_array takes an array, so the rows holding text or a dictionary end here.
        if (row.given.is_array()) {
            Skin skin;
            skin.from_array(row.given.as_array());
            Skin expected;
            // Loaded rather than compared directly: eleven expected values leave the attributes at
            // their defaults, just as in the skin under test.
            expected.from_array(row.expected);
            EXPECT_EQ(skin, expected);
        }
    }
}

TEST_F(Pimlet_skin_test, ShownValuesAreCleanedAndShort) {
    // Text where the hair index belongs, with a line break and a made-up log prefix after 5000
    // characters.
    const Array forged = {std::string(5000, 'x') + "\n[t=0]: forged", 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const size_t before = test.output().size();
    Skin::repaired_array(forged, "peer 3");
    const std::string log = test.output().substr(before);
    // The shown value is cut long before that point, so neither the second line nor the sheer
    // length reaches the log.
    EXPECT_EQ(log.find("forged"), std::string::npos) << log;
    EXPECT_LT(log.size(), 300u) << log;
}

TEST_F(Pimlet_skin_test, TintsAreReadOnTheirRamps) {
    struct Row {
        const char* name;
        int hair_style;
        double position;
        Color hair;
    };
    // A position from 0 to 1 is spread over the colours of a ramp and interpolated. The hair ramp
    // has 24 colours and so 23 steps: 0.5 / 23 lies midway between the first two, and red is (229
    // + 128) / 2 / 255 = 0.7. Styles 16 and 17 stand on either side of the change from the hair
    // ramp to the clothes ramp, and 22 ignores its position.
    const std::vector<Row> rows = {
        {"first hair colour", 0, 0.0, rgb8(229, 228, 227)},
        {"last hair colour", 16, 1.0, rgb8(19, 191, 19)},
        {"between the first two",
         0,
         0.5 / 23,
         {(229 + 128) / 510.0, (228 + 128) / 510.0, (227 + 128) / 510.0, 1}},
        {"a hat is tinted as clothes", 17, 0.0, rgb8(251, 251, 251)},
        {"so is a seasonal hat", 24, 1.0, rgb8(48, 48, 48)},
        {"white whatever the position", 22, 0.0, Color{1, 1, 1, 1}},
        {"white at the end too", 22, 1.0, Color{1, 1, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Skin skin;
        skin.hair_skin = row.hair_style;
        skin.hair_color = row.position;
        expect_color_near(skin.get_hair_color(), row.hair);
    }

    Skin skin;
    skin.skin_color = 1.0;
    // A point inside the clothes ramp; pants and shoes below read its two ends, and all three
    // share that one ramp.
    skin.tshirt_color = 1.0 / 12;
    skin.pants_color = 0.0;
    skin.shoes_color = 1.0;
    expect_color_near(skin.get_skin_color(), {0.349, 0.2, 0.09, 1});
    expect_color_near(skin.get_tshirt_color(), rgb8(219, 219, 227));
    expect_color_near(skin.get_pants_color(), rgb8(251, 251, 251));
    expect_color_near(skin.get_shoes_color(), rgb8(48, 48, 48));
    // Skin has a ramp of its own, from light at 0 to dark at 1.
    skin.skin_color = 0.0;
    expect_color_near(skin.get_skin_color(), {1.0, 0.922, 0.847, 1});
}

TEST_F(Pimlet_skin_test, StylesComeFromTheirTables) {
    Skin skin;
    // Each index leads to a table row holding a picture and a strip: hair 22 is picture 4, strip
    // 8.
    skin.from_array({22, 5, 3, 15, 2, 0, 0.0, 0.0, 0.0, 0.0, 0.0});
    EXPECT_EQ(skin.get_hair_skin().picture, Pimlet_config::PIMLET_VARIANT4);
    EXPECT_EQ(skin.get_hair_skin().row, 8);
    EXPECT_EQ(skin.get_head_skin().picture, Pimlet_config::PIMLET_VARIANT3);
    EXPECT_EQ(skin.get_head_skin().row, 6);
    EXPECT_EQ(skin.get_eyes_skin().row, 14);
    EXPECT_EQ(skin.get_tshirt_skin().picture, Pimlet_config::PIMLET_VARIANT6);
    EXPECT_EQ(skin.get_tshirt_skin().row, 4);
    EXPECT_EQ(skin.get_pants_skin().row, 18);
    EXPECT_EQ(skin.get_shoes_skin().row, 15);
    // Despite its name this returns the strip, 15, and not the index 0 stored in the array.
    EXPECT_EQ(skin.get_shoes_skin_index(), 15);
}

TEST_F(Pimlet_skin_test, AttributesAreFactorsAroundOne) {
    Skin skin;
    EXPECT_EQ(skin.get_normalized_attribute(Skin::STAMINA), 250);
    // The factor is 0.5 + value / 1000: 250 gives 0.75, 0 gives 0.5 and 1000 gives 1.5. The
    // normalized attribute is the stored integer itself.
    EXPECT_DOUBLE_EQ(skin.get_attribute(Skin::STAMINA), 0.75);
    // In the order strength, toughness, stamina, precision.
    skin.attributes = {0, 1000, 500, 1};
    EXPECT_DOUBLE_EQ(skin.get_attribute(Skin::STRENGTH), 0.5);
    EXPECT_DOUBLE_EQ(skin.get_attribute(Skin::TOUGHNESS), 1.5);
    EXPECT_DOUBLE_EQ(skin.get_attribute(Skin::STAMINA), 1.0);
    EXPECT_EQ(skin.get_normalized_attribute(Skin::PRECISION), 1);
}

TEST_F(Pimlet_skin_test, SettingOneAttributeRescalesTheOthers) {
    struct Row {
        const char* name;
        std::array<int, 4> before;
        Skin::Attribute attribute;
        int value;
        std::array<int, 4> after;
    };
    // The value set is clamped to 1 to 1000, and the rest is split by the others' old weights.
    // With 100 for precision, 900 goes to weights 100, 200 and 300, giving 150, 300 and 450.
    // Others that are all zero count as equal weights, which avoids a division by zero. Rounding
    // and the floor of 1 can push the sum past 1000: in the row with 995, the remaining 5 is split
    // into 2.5 and 2.5, rounded to 3 each, and the zero becomes 1, which makes 1002.
    const std::vector<Row> rows = {
        {"by their weights", {250, 250, 250, 250}, Skin::STRENGTH, 400, {400, 200, 200, 200}},
        {"uneven weights", {100, 200, 300, 400}, Skin::PRECISION, 100, {150, 300, 450, 100}},
        {"1000 leaves 1 each", {250, 250, 250, 250}, Skin::STAMINA, 1000, {1, 1, 1000, 1}},
        {"0 sets 1", {250, 250, 250, 250}, Skin::STRENGTH, 0, {1, 333, 333, 333}},
        {"past 1000", {100, 200, 300, 400}, Skin::TOUGHNESS, 5000, {1, 1000, 1, 1}},
        {"halves round away from zero, floor of 1", {995, 1, 1, 0}, Skin::STRENGTH, 995, {995, 3, 3, 1}},
        {"the others all at zero share equally", {1000, 0, 0, 0}, Skin::STRENGTH, 400, {400, 200, 200, 200}},
        {"all at zero", {0, 0, 0, 0}, Skin::PRECISION, 1, {333, 333, 333, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Skin skin;
        skin.attributes = row.before;
        skin.set_attribute(row.attribute, row.value);
        EXPECT_EQ(skin.attributes, row.after);
    }
}

TEST_F(Pimlet_skin_test, DrawnAttributesShareATotalOf1000) {
    struct Row {
        std::array<int64_t, 4> drawn;
        std::array<int, 4> shares;
    };
    // Each draw becomes its rounded thousandth of the sum: with 16 drawn in all, 1 gives 62.5, so
    // 63, and 13 gives 812.5, so 813. Four zeros have no sum to divide by and share equally.
    // Unlike set_attribute, a share may be 0 here.
    const std::vector<Row> rows = {
        {{0, 0, 0, 0}, {250, 250, 250, 250}},
        {{0, 0, 0, 7}, {0, 0, 0, 1000}},
        {{1, 1, 1, 13}, {63, 63, 63, 813}},  // halves away from zero: 1002 in all
        {{1000, 1000, 1000, 1000}, {250, 250, 250, 250}},
        {{1, 2, 3, 4}, {100, 200, 300, 400}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Skin::shares_of_total(row.drawn), row.shares);
}

// A look takes its draws from the shared generator, the same number on every peer whatever the season.
TEST(Pimlet_skin_draws, RandomLooksTakeSeventeenOrEighteenSharedDraws) {
    struct Row {
        int date;
        std::vector<int> seasonal_hair;  // hair styles of weight 0 outside their season that show up here
    };
    const std::vector<Row> rows = {
        {501, {}},         // spring
        {401, {23}},       // spring, Easter
        {715, {}},         // summer camp
        {905, {}},         // back to school
        {1010, {}},        // fall
        {1031, {19, 20}},  // Halloween
        {1216, {22}},      // Christmas, still fall
        {1225, {22}},      // Christmas in winter
        {210, {}},         // winter
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.date);
        Test_app test(on_date(row.date));
        App& app = test.start();
        Random_generator& shared = app.shared_random();
        shared.seed(99);
        // A copy, compared at the end: a look must not take anything from the local generator.
        const Random_generator local_before = app.local_random();
        int rare_colours = 0;
        std::set<int> hair_seen;
        for (int look = 0; look < 1500; ++look) {
            // Looks ahead on a copy. Six draws are skipped, and the seventh decides with a chance
            // of about 1 in 100 whether the hair colour is rare, which costs one draw more.
            Random_generator ahead = shared;
            for (int i = 0; i < 6; ++i)
                ahead.next_u32();
            const bool rare_colour = !Random_generator::below(ahead.next_u32(), 0.99);
            rare_colours += rare_colour;

            Random_generator before = shared;
            Skin skin;
            skin.random_init();
            int draws = 0;
            // Counts draws by advancing the old state until it equals the new one. The limit of 30
            // ends the loop if the states never meet.
            while (!(before == shared) && draws < 30) {
                before.next_u32();
                ++draws;
            }
            ASSERT_EQ(draws, rare_colour ? 18 : 17) << "look " << look;
            EXPECT_TRUE(Skin::is_valid_array(skin.to_array()));
            // Weights come from the tables of the current date, so a seasonal style passes only
            // while it is favoured.
            EXPECT_GT(skin.get_hair_skin().weight, 0);
            EXPECT_GT(skin.get_tshirt_skin().weight, 0);
            EXPECT_LT(skin.voice_pitch, Pimlet_config::NB_VOICE_PITCHES);
            int total = 0;
            for (int attribute : skin.attributes)
                total += attribute;
            // Four shares are each rounded by at most 0.5, so the total is off by 2 at most.
            EXPECT_NEAR(total, 1000, 2);
            // Ordinary hair colours stay in the inner part of the ramp; the ends are left to the
            // rare draw.
            if (!rare_colour) {
                EXPECT_GE(skin.hair_color, 0.087);
                EXPECT_LE(skin.hair_color, 0.783);
            }
            hair_seen.insert(skin.hair_skin);
        }
        EXPECT_GT(rare_colours, 0);
        EXPECT_TRUE(app.local_random() == local_before);
        // The hair styles whose year-round weight is 0. Each must turn up among the 1500 looks in
        // its season and never outside it.
        for (int style : {19, 20, 22, 23})
            EXPECT_EQ(hair_seen.count(style) == 1,
                      std::find(row.seasonal_hair.begin(), row.seasonal_hair.end(), style) !=
                          row.seasonal_hair.end())
                << "hair " << style;
    }
}
