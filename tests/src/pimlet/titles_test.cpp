#include "pimlet/titles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/sprite2d.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "test_app.h"
#include "utils/config.h"
#include "utils/load.h"
#include "utils/utils.h"

namespace {

bool has_line(const Test_app& app, const std::string& part) {
    for (const std::string& line : app.output_lines()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

Dictionary names(std::initializer_list<const char*> members) {
    Dictionary set;
    for (const char* member : members)
        set.set(member, nullptr);
    return set;
}

// Loads `stored` as the save file's record would be.
Progress_record load_stored(const Variant& stored) {
    config().savegame.set_value("Progress", "value", Utils::compress(stored));
    titles().load_from_file();
    return titles().save;
}

}  // namespace

TEST(Titles_test, AnEmptySaveFileGivesTheDefaultRecord) {
    Test_app app;
    app.start();
    const Progress_record& record = titles().save;
    EXPECT_EQ(record.slaps_given, 0);
    EXPECT_EQ(record.games_completed, 0);
    EXPECT_EQ(record.total_fun, 0);
    EXPECT_TRUE(record.achievements.is_empty());
    EXPECT_TRUE(record.modes_played.is_empty());
    EXPECT_TRUE(has_line(app, "ACHIEVEMENTS {}"));
    EXPECT_TRUE(has_line(app, "MODES PLAYED {}"));
    EXPECT_FALSE(has_line(app, "Old config file"));
}

TEST(Titles_test, TheRecordComesBackFromTheSaveFileOfTheLastRun) {
    Test_app app;
    app.start();
    titles().save.slaps_given = 12;
    titles().save.scolds_received = 3;
    titles().save.total_fun = 1234.5;
    titles().save.achievements.insert("BULLY");
    titles().save.achievements.insert("WOBBLONOOB");
    titles().save.modes_played.insert("tag");
    titles().save_to_file();
    ASSERT_TRUE(config().write_savegame().ok());
    const Progress_record written = titles().save;

    App_setup setup;
    setup.data_dir = app.data_dir();
    Test_app again(setup);
    again.start();
    const Progress_record& read = titles().save;
    EXPECT_EQ(read.slaps_given, 12);
    EXPECT_EQ(read.scolds_received, 3);
    EXPECT_EQ(read.total_fun, 1234.5);
    EXPECT_EQ(read.achievements, written.achievements);
    EXPECT_EQ(read.modes_played, written.modes_played);
    EXPECT_TRUE(has_line(again, "ACHIEVEMENTS {\"BULLY\", \"WOBBLONOOB\"}"));
}

TEST(Titles_test, AnOldRecordKeepsItsAchievementsAndAnOldSaveCountsTheRecessAsPlayed) {
    Test_app app;
    app.start();
    Dictionary old{{"success", names({"NICE", "PODIUM"})}, {"games_completed", 4}};
    config().savegame.set_value("General", "version", 399);
    const Progress_record record = load_stored(old);
    EXPECT_EQ(record.achievements, Set::of({"NICE", "PODIUM"}));
    EXPECT_EQ(record.games_completed, 4);
    EXPECT_TRUE(record.modes_played.has("default"));
    EXPECT_TRUE(has_line(app, "Old config file, considering default game done"));

    config().savegame.set_value("General", "version", 400);
    EXPECT_FALSE(load_stored(old).modes_played.has("default"));
}

TEST(Titles_test, HostileRecordsKeepWhatIsSoundAndSayWhatWasIgnored) {
    Test_app app;
    app.start();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Variant stored;
        int64_t slaps_given;
        double total_fun;
        size_t achievements;
    };
    Dictionary unknown_names = names({"BULLY", "NOT_A_TITLE", "UNKNOWN", "NONE"});
    unknown_names.set(7, nullptr);
    const Case cases[] = {
        {"not a dictionary", Array{1, 2, 3}, 0, 0, 0},
        {"a text", "slaps", 0, 0, 0},
        {"negative counter", Dictionary{{"slaps_given", -5}, {"total_fun", 2.5}}, 0, 2.5, 0},
        {"real counter", Dictionary{{"slaps_given", 2.0}, {"total_fun", 7}}, 0, 7, 0},
        {"text counter", Dictionary{{"slaps_given", "9"}}, 0, 0, 0},
        {"NaN fun", Dictionary{{"slaps_given", 3}, {"total_fun", nan}}, 3, 0, 0},
        {"infinite fun", Dictionary{{"total_fun", -inf}}, 0, 0, 0},
        {"huge fun", Dictionary{{"total_fun", 1e300}}, 0, 0, 0},
        {"set as an array", Dictionary{{"achievements", Array{"BULLY"}}, {"slaps_given", 1}}, 1, 0, 0},
        {"unknown names", Dictionary{{"achievements", unknown_names}}, 0, 0, 1},
        {"modes set of numbers", Dictionary{{"modes_played", 5}, {"slaps_given", 2}}, 2, 0, 0},
        {"unknown keys", Dictionary{{"cheat", true}, {1, 2}, {"slaps_given", 8}}, 8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t from = app.output().size();
        const Progress_record record = load_stored(c.stored);
        EXPECT_EQ(record.slaps_given, c.slaps_given);
        EXPECT_EQ(record.total_fun, c.total_fun);
        EXPECT_EQ(record.achievements.size(), c.achievements);
        bool told = false;
        for (const std::string& line : app.output_lines(from))
            told = told || line.starts_with("Progress record: ");
        EXPECT_TRUE(told);
    }
}

TEST(Titles_test, AnUnreadableRecordIsIgnored) {
    Test_app app;
    app.start();
    for (const Variant& stored :
         {Variant("garbage"), Variant(Array{1'000'000'000, Byte_array{1, 2, 3}}), Variant(Array{})}) {
        SCOPED_TRACE(stored.to_text());
        config().savegame.set_value("Progress", "value", stored);
        titles().save.slaps_given = 99;
        titles().load_from_file();
        EXPECT_EQ(titles().save.slaps_given, 0);
        EXPECT_TRUE(has_line(app, "Progress record: unreadable"));
    }
}

TEST(Titles_test, IconsCutTheirCellAndLabelsShowTheTranslatedName) {
    Test_app app;
    app.start();
    struct Icon {
        std::unique_ptr<Control> icon;
        Rect2 region;
    };
    Icon icons[] = {
        {Titles::make_icon(Titles::COMPLETIONIST), {{0, 0}, {100, 100}}},
        {Titles::make_icon(Titles::SPRINTER), {{1200, 0}, {100, 100}}},
        {Titles::make_ach_icon(Titles::FREEZER), {{0, 100}, {100, 100}}},
        {Titles::make_ach_icon(Titles::UNKNOWN), {{1200, 100}, {100, 100}}},
    };
    for (const Icon& icon : icons) {
        auto* sprite = icon.icon->get_node_as<Sprite2D>("Icon");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->region_rect, icon.region);
        EXPECT_EQ(icon.icon->get_minimum_size(), (Vector2{100, 100}));
    }
    Result<Loaded_scene> scene = load().scene(Titles::ICON_SCENE);
    ASSERT_TRUE(scene);
    EXPECT_NE(scene.value().instantiate()->get_node_as<Sprite2D>("Icon"), nullptr);
    EXPECT_EQ(Titles::make_label(Titles::BULLY)->text, "Bully");
    EXPECT_EQ(Titles::make_ach_label(Titles::UNKNOWN)->text, " ");
    EXPECT_EQ(Titles::make_ach_label(Titles::JACK_OF_ALL_TRADES)->text, "Jack of\nall trades");
    EXPECT_EQ(Titles::make_ach_label(Titles::JACK_OF_ALL_TRADES, true)->text, "Jack of all trades");
    EXPECT_EQ(Titles::make_label(Titles::BULLY)->get_theme_font(), "assets/fonts/PTN77F");
}

TEST(Titles_test, EveryNameIsTranslatedInEveryLanguage) {
    for (const char* locale : {"en", "fr"}) {
        SCOPED_TRACE(locale);
        const Translation_catalogue texts = catalogue_of(locale);
        for (int type = 0; type < Titles::NB_TITLES; ++type)
            EXPECT_TRUE(texts.has_key(Titles::name(static_cast<Titles::Type>(type))));
        for (int type = 0; type < Titles::NB_ACHIEVEMENTS; ++type) {
            const auto achievement = static_cast<Titles::Ach_type>(type);
            EXPECT_TRUE(texts.has_key(Titles::name(achievement)));
            EXPECT_TRUE(Titles::is_known_name(Titles::name(achievement)));
        }
    }
    EXPECT_FALSE(Titles::is_known_name("NONE"));
    EXPECT_FALSE(Titles::is_known_name("UNKNOWN"));
}
