#include "wobbloid/wobbloid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "test_app.h"
#include "utils/config.h"
#include "utils/utils.h"

namespace {

std::map<int, bool> load_stored(const Variant& stored) {
    config().savegame.set_value("Wobbloid", "owned", Utils::compress(stored));
    wobbloid().load_from_file();
    return wobbloid().owned;
}

}  // namespace

TEST(Wobbloid_test, TheTableHoldsEveryCardOnceWithItsClassAndAttribute) {
    Test_app app;
    app.start();
    const std::vector<Card_entry>& list = wobbloid().list;
    ASSERT_EQ(list.size(), 52u);
    std::map<int, int> weight_by_class;
    std::map<Pimlet_skin::Attribute, int> by_attribute;
    std::set<std::string> keys;
    int total = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const Card_entry& card = list[i];
        EXPECT_EQ(card.number, static_cast<int>(i) + 1);
        EXPECT_FALSE(card.special);
        weight_by_class[card.proba] += card.proba;
        total += card.proba;
        ++by_attribute[card.attribute];
        keys.insert(card.name_key);
        EXPECT_GE(Wobbloid::luminance(card.background_color), Wobbloid::MIN_BACKGROUND_LUMINANCE);
    }
    EXPECT_EQ(total, 3420);
    EXPECT_EQ(weight_by_class[PRNG::DOMINANT], 1000);
    EXPECT_EQ(weight_by_class[PRNG::VERY_COMMON], 2100);
    EXPECT_EQ(weight_by_class[PRNG::COMMON], 300);
    EXPECT_EQ(weight_by_class[PRNG::RARE], 20);
    for (int attribute = 0; attribute < 4; ++attribute)
        EXPECT_EQ(by_attribute[static_cast<Pimlet_skin::Attribute>(attribute)], 13);
    EXPECT_EQ(list[6].attribute, Pimlet_skin::STRENGTH);
    EXPECT_EQ(list[0].attribute, Pimlet_skin::TOUGHNESS);
    EXPECT_EQ(list[48].attribute, Pimlet_skin::STAMINA);
    EXPECT_EQ(list[51].attribute, Pimlet_skin::PRECISION);
    EXPECT_EQ(keys.size(), 52u);
    for (const char* locale : {"en", "fr"}) {
        const Translation_catalogue texts = catalogue_of(locale);
        for (const std::string& key : keys)
            EXPECT_TRUE(texts.has_key(key)) << locale << " " << key;
    }
}

TEST(Wobbloid_test, BackgroundsAreLightenedByHalvesUntilTheyAreLightEnough) {
    struct Case {
        Color given;
        Color expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 1}, {0.9375, 0.9375, 0.9375, 1}},
        {{0.95, 0.95, 0.95, 1}, {0.95, 0.95, 0.95, 1}},
        {{0.9, 0.9, 0.9, 0.5}, {0.9, 0.9, 0.9, 0.5}},
        {{0, 1, 0, 1}, {0.75, 1, 0.75, 1}},  // 0.7152, then 0.8576, then 0.9288
    };
    for (const Case& c : cases) {
        const Color found = Wobbloid::lightened_background(c.given);
        EXPECT_NEAR(found.r, c.expected.r, 1e-12);
        EXPECT_NEAR(found.g, c.expected.g, 1e-12);
        EXPECT_NEAR(found.b, c.expected.b, 1e-12);
        EXPECT_EQ(found.a, c.expected.a);
    }
}

TEST(Wobbloid_test, TheCollectionStartsEmptyAndComesBackFromTheSaveFile) {
    Test_app app;
    app.start();
    EXPECT_TRUE(wobbloid().owned.empty());
    wobbloid().owned = {{7, false}, {52, true}, {1, false}};
    wobbloid().save_to_file();
    ASSERT_TRUE(config().write_savegame().ok());

    App_setup setup;
    setup.data_dir = app.data_dir();
    Test_app again(setup);
    again.start();
    EXPECT_EQ(wobbloid().owned, (std::map<int, bool>{{1, false}, {7, false}, {52, true}}));
    EXPECT_TRUE(wobbloid().is_owned(52));
    EXPECT_FALSE(wobbloid().is_owned(8));
}

TEST(Wobbloid_test, HostileCollectionsKeepOnlyCardsWithAFlag) {
    Test_app app;
    app.start();
    Dictionary mixed{{3, true},   {0, false}, {53, true}, {-1, false}, {"4", true},
                     {5.0, true}, {6, 1},     {8, "yes"}, {9, false}};
    struct Case {
        const char* what;
        Variant stored;
        std::map<int, bool> expected;
    };
    const Case cases[] = {
        {"mixed entries", mixed, {{3, true}, {9, false}}},
        {"an array", Array{1, 2, 3}, {}},
        {"a number", 42, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t from = app.output().size();
        EXPECT_EQ(load_stored(c.stored), c.expected);
        bool told = false;
        for (const std::string& line : app.output_lines(from))
            told = told || line.starts_with("Card collection: ");
        EXPECT_TRUE(told);
    }
    config().savegame.set_value("Wobbloid", "owned", Array{5, "not deflate"});
    wobbloid().owned[2] = true;
    wobbloid().load_from_file();
    EXPECT_TRUE(wobbloid().owned.empty());
}

TEST(Wobbloid_test, DrawsFollowTheWeightsAndEveryPeerDrawsTheSameCards) {
    std::vector<std::vector<int>> drawn_by_app;
    std::map<PRNG::Proba, int> by_class;
    int special = 0;
    for (uint64_t local_seed : {11u, 12u}) {
        App_setup setup;
        setup.seed = local_seed;
        Test_app app(setup);
        app.start();
        app.app().shared_random().seed(2024);
        const std::vector<Card_entry> table = wobbloid().list;
        std::vector<int>& numbers = drawn_by_app.emplace_back();
        for (int draw = 0; draw < 34200; ++draw) {
            const Card_entry card = wobbloid().pick();
            numbers.push_back(card.number);
            if (local_seed == 11) {
                ++by_class[card.proba];
                special += card.special;
            }
        }
        EXPECT_EQ(wobbloid().list, table);
    }
    EXPECT_EQ(drawn_by_app[0], drawn_by_app[1]);
    // 1000, 2100, 300 and 20 in 3420: within five standard deviations of what is expected.
    struct Expected {
        PRNG::Proba proba;
        double count;
    };
    for (const Expected e : {Expected{PRNG::DOMINANT, 10000}, Expected{PRNG::VERY_COMMON, 21000},
                             Expected{PRNG::COMMON, 3000}, Expected{PRNG::RARE, 200}}) {
        const double p = e.count / 34200;
        EXPECT_NEAR(by_class[e.proba], e.count, 5 * std::sqrt(34200 * p * (1 - p))) << e.proba;
    }
    EXPECT_LT(special, 30);  // about 7 expected
}
