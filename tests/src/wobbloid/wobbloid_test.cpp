/*
 * Exercises the card table, the weighted draw and the saved collection behind wobbloid(). Except
 * for the colour test, which needs no app, each test starts a Test_app before it touches
 * wobbloid() or config(). A collection goes from the owned map through save_to_file into the
 * savegame that config() holds, and write_savegame then puts that on disk; load_from_file reads
 * the held savegame back into owned. The corruption test uses this path by planting bad values
 * straight in the savegame.
 */
#include "wobbloid/wobbloid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/os/file.h"
#include "test_app.h"
#include "utils/config.h"
#include "utils/utils.h"

TEST(Wobbloid_test, TheTableHoldsEveryCardOnceWithItsClassAndAttribute) {
    Test_app app;
    app.start();
    const std::vector<Card_entry>& list = wobbloid().list;
    ASSERT_EQ(list.size(), 52u);
    // A card's class value is also its weight, so adding it once per card gives the share of the
    // whole class in a draw. The four shares checked below make up the total: 1000 + 2100 + 300 +
    // 20 = 3420.
    std::map<int, int> weight_by_class;
    std::map<Pimlet_skin::Attribute, int> by_attribute;
    std::set<std::string> keys;
    int total = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const Card_entry& card = list[i];
        // Numbers count from 1 while the list counts from 0, so list[6] below is card 7.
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
    // The set drops repeated keys, so 52 keys for 52 cards means that no two cards share a name.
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
    // Each step moves every channel halfway to white: black goes 0, 0.5, 0.75, 0.875, 0.9375.
    // Since 0.875 is still too dark and the 0.9 grey is left as it is, the cases pin the threshold
    // between those two. Alpha plays no part and comes back unchanged.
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
    // The flag marks a special copy, not ownership: cards 7 and 1 are owned with false, and a card
    // that is not owned has no entry.
    wobbloid().owned = {{7, false}, {52, true}, {1, false}};
    wobbloid().save_to_file();
    ASSERT_TRUE(config().write_savegame().ok());

    App_setup setup;
    // The second app starts on the first one's data directory, so the cards it finds can only have
    // come through the save file.
    setup.data_dir = app.data_dir();
    Test_app again(setup);
    again.start();
    EXPECT_EQ(wobbloid().owned, (std::map<int, bool>{{1, false}, {7, false}, {52, true}}));
    EXPECT_TRUE(wobbloid().is_owned(52));
    EXPECT_FALSE(wobbloid().is_owned(8));

    // A whole collection of special copies is well within what a stored one may take.
    std::map<int, bool> all;
    for (int number = 1; number <= Wobbloid::NB_CARDS; ++number)
        all[number] = true;
    wobbloid().owned = all;
    wobbloid().save_to_file();
    wobbloid().load_from_file();
    EXPECT_EQ(wobbloid().owned, all);
    // Loading sets a copy of the save file aside when it rejects the stored value, so no copy
    // means that the full collection was accepted.
    EXPECT_TRUE(save_file_copies(app.data_dir()).empty());
}

TEST(Wobbloid_test, ACorruptCollectionIsCopiedAsideAndTheGameStartsWithNone) {
    Test_app app;
    app.start();
    Dictionary too_many;
    for (int number = 1; number <= 60; ++number)
        too_many.set(number, false);
    // A run of one letter deflates to very little, so it is the inflated size that breaks the
    // limit here.
    Dictionary long_entry{{1, std::string(2 * Wobbloid::MAX_COLLECTION_BYTES, 'x')}};
    // A small declared size in front of what inflates to much more.
    Array understated = Utils::compress(Dictionary{{1, false}, {2, std::string(5000, 'y')}}).as_array();
    // Element 0 of a compressed value is its declared size. It now says 64 while the text alone
    // inflates to 5000 characters, so a reader that trusts the declaration is caught out.
    understated[0] = 64;
    struct Case {
        const char* what;
        Variant stored;  // as the save file holds it
    };
    const Case cases[] = {
        {"card 0", Utils::compress(Dictionary{{3, true}, {0, false}})},
        {"card 53", Utils::compress(Dictionary{{53, true}})},
        {"a negative card", Utils::compress(Dictionary{{-1, true}})},
        {"a text key", Utils::compress(Dictionary{{"4", true}})},
        {"a real key", Utils::compress(Dictionary{{5.0, true}})},
        {"a number for a flag", Utils::compress(Dictionary{{6, 1}})},
        {"a text for a flag", Utils::compress(Dictionary{{8, "yes"}})},
        {"more entries than cards", Utils::compress(too_many)},
        {"an array", Utils::compress(Array{1, 2, 3})},
        {"a number", Utils::compress(42)},
        {"larger than a collection", Utils::compress(long_entry)},
        {"a size that lies", understated},
        {"not compressed", Dictionary{{1, true}}},
        {"not deflate", Array{5, Byte_array{1, 2, 3, 4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config().savegame.set_value("Wobbloid", "owned", c.stored);
        ASSERT_TRUE(config().write_savegame().ok());
        const std::filesystem::path save_file = app.data_dir() / Config::SAVE_FILE_NAME;
        // Read before the load, which rewrites the save file without the bad value; the copy must
        // match these earlier bytes.
        const std::string on_disk = read_file(save_file).value();
        // Copies left by the previous case would spoil the count of exactly one below.
        for (const std::filesystem::path& copy : save_file_copies(app.data_dir()))
            std::filesystem::remove(copy);
        // Starts from a non-empty collection, so that finding it empty afterwards proves that the
        // load cleared it.
        wobbloid().owned = {{2, true}};
        // Marks the end of the output so far, so that a message from an earlier case cannot
        // satisfy this one.
        const size_t from = app.output().size();

        wobbloid().load_from_file();

        EXPECT_TRUE(wobbloid().owned.empty());
        const std::vector<std::filesystem::path> copies = save_file_copies(app.data_dir());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(read_file(copies[0]).value(), on_disk);
        bool told = false;
        for (const std::string& line : app.output_lines(from))
            told = told || (line.starts_with("Card collection: unusable") &&
                            line.find(copies[0].string()) != std::string::npos);
        EXPECT_TRUE(told) << app.output().substr(from);
        // The bad value left the file once copied: the next start has nothing to copy again.
        ConfigFile written;
        written.load(save_file, 0);
        EXPECT_FALSE(written.has_section_key("Wobbloid", "owned"));
        // The key is gone by now, so a second load must not add a second copy.
        wobbloid().load_from_file();
        EXPECT_EQ(save_file_copies(app.data_dir()).size(), 1u);
    }

    // With no copy made, the stored value is all that is left: no save of this run replaces it.
    std::filesystem::remove(app.data_dir() / Config::SAVE_FILE_NAME);
    const Variant unusable = Utils::compress(Dictionary{{99, true}});
    config().savegame.set_value("Wobbloid", "owned", unusable);
    wobbloid().load_from_file();
    EXPECT_TRUE(wobbloid().owned.empty());
    wobbloid().owned = {{1, false}};
    wobbloid().save_to_file();
    EXPECT_EQ(config().savegame.get_value("Wobbloid", "owned"), unusable);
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
        // Seeded after the start, so that both apps draw from the same point whatever their local
        // seeds, 11 and 12, led to before.
        app.app().shared_random().seed(2024);
        // A copy of the table, compared after the draws: pick may mark the card it returns as
        // special, but must leave the list alone.
        const std::vector<Card_entry> table = wobbloid().list;
        std::vector<int>& numbers = drawn_by_app.emplace_back();
        // Ten times the total weight of 3420, so the expected count of a class is ten times its
        // weight.
        for (int draw = 0; draw < 34200; ++draw) {
            const Card_entry card = wobbloid().pick();
            numbers.push_back(card.number);
            // Both apps must draw the same numbers, so counting the first one's draws is enough.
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
        // Binomial spread: for RARE, p is 200 / 34200, the deviation is about 14.1, and any count
        // from 130 to 270 passes.
        const double p = e.count / 34200;
        EXPECT_NEAR(by_class[e.proba], e.count, 5 * std::sqrt(34200 * p * (1 - p))) << e.proba;
    }
    EXPECT_LT(special, 30);  // about 7 expected
}
