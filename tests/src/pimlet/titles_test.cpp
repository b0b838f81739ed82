/*
 * Checks the progress record kept in the savegame and the titles handed to ranked pimlets when a
 * game ends. The record tests put a compressed value under "Progress"/"value" in the savegame,
 * make titles() load it, then look at titles().save, the printed lines and the copies found beside
 * the save file. The award tests write counters straight into the pimlets of a yard, rank them by
 * their position in a list and compare the titles in that same order. config(), titles() and
 * network() are shared by whatever runs in a test, so state left by one step is seen by the next
 * unless it is cleared or overwritten. The last tests cover icons, labels and translations.
 */
#include "pimlet/titles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/config_file.h"
#include "engine/os/file.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "network/network.h"
#include "network/peer.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet_status.h"
#include "test_app.h"
#include "utils/config.h"
#include "utils/load.h"
#include "utils/utils.h"
#include "yard/yard_fixture.h"

namespace {

// Matches a part of a line and looks through output_lines() with no start offset. Where a message
// must come from one particular step, the tests take the output size beforehand and scan
// output_lines(from) themselves.
bool has_line(const Test_app& app, const std::string& part) {
    for (const std::string& line : app.output_lines()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// Builds a set in its stored form: a dictionary whose keys are the members and whose values are
// null. Old records and peer titles are given in this shape.
Dictionary names(std::initializer_list<const char*> members) {
    Dictionary set;
    for (const char* member : members)
        set.set(member, nullptr);
    return set;
}

// Loads `stored` as the save file's record would be.
Progress_record load_stored(const Variant& stored) {
    // Changes the savegame in memory and not the file on disk. That is enough here, because
    // load_from_file takes the record from config().savegame; the result is returned as a copy, so
    // a later load does not alter it.
    config().savegame.set_value("Progress", "value", Utils::compress(stored));
    titles().load_from_file();
    return titles().save;
}

// The record stored as it is in the save file, written to disk as it stands: what a copy aside takes.
std::string save_with_record(const Variant& stored) {
    config().savegame.set_value("Progress", "value", Utils::compress(stored));
    const std::filesystem::path file = config().data_dir() / Config::SAVE_FILE_NAME;
    // The file has to exist on disk before the load, since copying aside works on the file and not
    // on the values in memory. The bytes are read back so that a copy can be compared with them
    // exactly.
    EXPECT_TRUE(config().savegame.save(file).ok());
    return read_file(file).value();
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
    // A savegame with nothing in it, and so no version, must not be taken for an old one: that
    // would mark the default mode as played for a new player.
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
    // Saving takes two steps: save_to_file puts the record into config().savegame, and
    // write_savegame then writes that to disk. Without the second, the next app would find nothing
    // to read.
    titles().save_to_file();
    ASSERT_TRUE(config().write_savegame().ok());
    // A copy is needed: once the second app has started, titles().save is the record it has read,
    // and comparing that with itself would prove nothing.
    const Progress_record written = titles().save;

    App_setup setup;
    // Sharing the data directory is what makes the second app find the file written by the first.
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
    // The achievements sit under the key "success" here, where newer records use "achievements".
    // Loading has to accept the older key, or players would lose what they had earned.
    Dictionary old{{"success", names({"NICE", "PODIUM"})}, {"games_completed", 4}};
    config().savegame.set_value("General", "version", 399);
    const Progress_record record = load_stored(old);
    EXPECT_EQ(record.achievements, Set::of({"NICE", "PODIUM"}));
    EXPECT_EQ(record.games_completed, 4);
    EXPECT_TRUE(record.modes_played.has("default"));
    EXPECT_TRUE(has_line(app, "Old config file, considering default game done"));

    // The limit lies between 399 and 400: with the same stored record, version 399 adds "default"
    // to the modes played and version 400 does not.
    config().savegame.set_value("General", "version", 400);
    EXPECT_FALSE(load_stored(old).modes_played.has("default"));
}

TEST(Titles_test, ACorruptRecordIsCopiedAsideAndTheGameStartsFromTheDefault) {
    Test_app app;
    app.start();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Of these five keys only "BULLY" may stay. "NOT_A_TITLE" is no known name, "UNKNOWN" and
    // "NONE" do not count as achievements, and 7 is not a text, so the case below expects a set of
    // size 1.
    Dictionary unknown_names = names({"BULLY", "NOT_A_TITLE", "UNKNOWN", "NONE"});
    unknown_names.set(7, nullptr);
    // One stored value and what a load must make of it. When corrupt is true the whole record
    // falls back to the default, so the expected numbers are 0 even where another field was valid.
    struct Case {
        const char* what;
        Variant stored;
        bool corrupt;
        int64_t slaps_given;
        double total_fun;
        size_t achievements;
    };
    // Two kinds of bad input are told apart. A wrong type, a negative counter or a fun that is not
    // finite makes the record corrupt: {"slaps_given": -5, "total_fun": 2.5} loses its 2.5 as
    // well. Values that are merely too large, and names or keys that are not known, are repaired
    // in place: 1 << 60 slaps become MAX_COUNT, a fun of -1e300 becomes -MAX_TOTAL_FUN, and
    // {"cheat": true, "slaps_given": 8} keeps its 8 slaps. A counter must be a whole number by
    // type, so even 2.0 is refused.
    const Case cases[] = {
        {"not a dictionary", Array{1, 2, 3}, true, 0, 0, 0},
        {"a text", "slaps", true, 0, 0, 0},
        {"negative counter", Dictionary{{"slaps_given", -5}, {"total_fun", 2.5}}, true, 0, 0, 0},
        {"real counter", Dictionary{{"slaps_given", 2.0}, {"total_fun", 7}}, true, 0, 0, 0},
        {"text counter", Dictionary{{"slaps_given", "9"}}, true, 0, 0, 0},
        {"NaN fun", Dictionary{{"slaps_given", 3}, {"total_fun", nan}}, true, 0, 0, 0},
        {"infinite fun", Dictionary{{"total_fun", -inf}}, true, 0, 0, 0},
        {"set as an array", Dictionary{{"achievements", Array{"BULLY"}}, {"slaps_given", 1}}, true, 0, 0, 0},
        {"modes set of numbers", Dictionary{{"modes_played", 5}, {"slaps_given", 2}}, true, 0, 0, 0},
        {"huge counter capped", Dictionary{{"slaps_given", int64_t{1} << 60}}, false,
         Progress_record::MAX_COUNT, 0, 0},
        {"huge fun capped", Dictionary{{"total_fun", -1e300}}, false, 0, -Progress_record::MAX_TOTAL_FUN, 0},
        {"unknown names left out", Dictionary{{"achievements", unknown_names}}, false, 0, 0, 1},
        {"unknown keys left out", Dictionary{{"cheat", true}, {1, 2}, {"slaps_given", 8}}, false, 8, 0, 0},
    };
    const std::filesystem::path save_file = app.data_dir() / Config::SAVE_FILE_NAME;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies left by the case before would upset the count of 0 or 1 expected below.
        for (const std::filesystem::path& copy : save_file_copies(app.data_dir()))
            std::filesystem::remove(copy);
        const std::string on_disk = save_with_record(c.stored);
        // Earlier cases printed the same messages, so only output from this point on may count as
        // this case's report.
        const size_t from = app.output().size();
        titles().load_from_file();
        const Progress_record& record = titles().save;
        EXPECT_EQ(record.slaps_given, c.slaps_given);
        EXPECT_EQ(record.total_fun, c.total_fun);
        EXPECT_EQ(record.achievements.size(), c.achievements);
        bool told = false;
        for (const std::string& line : app.output_lines(from))
            told = told || line.starts_with("Progress record: ");
        // A report is required in each case, including those where the record was only capped or
        // trimmed.
        EXPECT_TRUE(told);
        const std::vector<std::filesystem::path> copies = save_file_copies(app.data_dir());
        EXPECT_EQ(copies.size(), c.corrupt ? 1u : 0u);
        // The path of the copy is set exactly when a copy was made, so it also tells whether the
        // stored record had to be given up.
        EXPECT_EQ(titles().set_aside_file().empty(), !c.corrupt);
        // EXPECT_EQ lets the test go on after a failure, so the empty check keeps copies[0] from
        // being read when no copy exists.
        if (!c.corrupt || copies.empty()) continue;
        // The whole save file as it was, beside it.
        EXPECT_EQ(titles().set_aside_file(), copies[0].string());
        EXPECT_EQ(read_file(copies[0]).value(), on_disk);
        EXPECT_TRUE(has_line(app, "Progress record is corrupt: the save file was copied to \"" +
                                      copies[0].string() + "\", starting from the default record"));
        // The default record took the bad one's place: the next start has nothing to copy again.
        ConfigFile written;
        // Read from disk rather than from config().savegame, which shows that the replacement
        // reached the file and did not stay in memory.
        written.load(save_file, 0);
        std::vector<std::string> problems;
        const std::optional<Progress_record> replaced = Progress_record::from_variant(
            Utils::decompress(written.get_value("Progress", "value"), Titles::RECORD_VALUE_LIMIT).value(),
            problems);
        // ASSERT stops here if the record does not parse; the next line dereferences the optional.
        ASSERT_TRUE(replaced.has_value());
        EXPECT_EQ(replaced->to_variant(), Titles::DEFAULT_SAVE.to_variant());
        // A second load finds the default record, makes no further copy and clears the path kept
        // from the first load.
        titles().load_from_file();
        EXPECT_EQ(save_file_copies(app.data_dir()).size(), 1u);
        EXPECT_TRUE(titles().set_aside_file().empty());
    }

    // With no copy made, the stored value is all that is left: no save of this run replaces it.
    std::filesystem::remove(save_file);
    // The save file has just been removed, so there is nothing to copy. The bad value is now
    // present in the savegame in memory alone.
    const Variant unusable = Utils::compress(Array{1, 2, 3});
    config().savegame.set_value("Progress", "value", unusable);
    const size_t from = app.output().size();
    titles().load_from_file();
    EXPECT_EQ(titles().save.to_variant(), Titles::DEFAULT_SAVE.to_variant());
    EXPECT_TRUE(titles().set_aside_file().empty());
    bool told = false;
    for (const std::string& line : app.output_lines(from))
        told = told ||
               line.starts_with("Progress record is corrupt and the save file could not be copied aside (");
    EXPECT_TRUE(told);
    // A changed counter makes the record differ from what is stored, so the comparison below would
    // notice if save_to_file had written it.
    titles().save.slaps_given = 4;
    titles().save_to_file();
    EXPECT_EQ(config().savegame.get_value("Progress", "value"), unusable);
}

TEST(Titles_test, AnOldSavesPlayedRecessOutlivesARewriteAtStartUp) {
    Test_app app;
    // The save file is prepared before start(), because this test is about what the start-up
    // itself does with it.
    std::filesystem::create_directories(app.data_dir());
    ConfigFile old;
    old.set_value("General", "version", 399);
    old.set_value("Progress", "value", Utils::compress(Dictionary{{"games_completed", 2}}));
    // An unusable card collection: the start-up copies the save file aside and writes it again.
    old.set_value("Wobbloid", "owned", Utils::compress(Dictionary{{99, true}}));
    ASSERT_TRUE(old.save(app.data_dir() / Config::SAVE_FILE_NAME).ok());
    app.start();
    EXPECT_TRUE(titles().save.modes_played.has("default"));
    ASSERT_EQ(save_file_copies(app.data_dir()).size(), 1u);

    App_setup setup;
    setup.data_dir = app.data_dir();
    Test_app again(setup);
    again.start();
    // The rewritten file no longer counts as old, so the version rule does not apply on this
    // second start. "default" can then only come from the record, which means the first start had
    // to store it there before writing the file again.
    EXPECT_FALSE(has_line(again, "Old config file"));
    EXPECT_TRUE(titles().save.modes_played.has("default"));
    EXPECT_EQ(titles().save.games_completed, 2);
}

TEST(Titles_test, AnUnreadableRecordIsIgnored) {
    Test_app app;
    app.start();
    Dictionary big;
    // Unlike the other three values, this one is real output of compress. Unknown keys alone would
    // just be left out, so it is the size of 10,000 entries that makes it unreadable.
    for (int i = 0; i < 10'000; ++i)
        big.set("key" + std::to_string(i), i);
    for (const Variant& stored : {Variant("garbage"), Variant(Array{1'000'000'000, Byte_array{1, 2, 3}}),
                                  Variant(Array{}), Utils::compress(big)}) {
        SCOPED_TRACE(stored.to_text().substr(0, 40));
        config().savegame.set_value("Progress", "value", stored);
        ASSERT_TRUE(config().savegame.save(app.data_dir() / Config::SAVE_FILE_NAME).ok());
        // A value that differs from the default shows that the load really resets the record: had
        // it returned early, 99 would still be there.
        titles().save.slaps_given = 99;
        titles().load_from_file();
        EXPECT_EQ(titles().save.slaps_given, 0);
        EXPECT_FALSE(titles().set_aside_file().empty());
        EXPECT_TRUE(has_line(app, "Progress record: unreadable"));
    }
}

// Covers the rules of the record without a save file, then the functions that turn a result into
// achievement names.
TEST(Titles_test, AGameAddsToTheRecordWithinItsCaps) {
    Test_app app;
    app.start();
    Progress_record record;
    Pimlet_status status;
    status.slaps_given = 3;
    status.slaps_received = 2;
    status.scold_received = 1;
    status.fun = 412.5;
    record.add_game(status);
    record.add_game(status);
    EXPECT_EQ(record.slaps_given, 6);
    EXPECT_EQ(record.slaps_received, 4);
    EXPECT_EQ(record.scolds_received, 2);
    EXPECT_EQ(record.games_completed, 2);
    // Two games of 412.5 fun give 825, and likewise 3 + 3 slaps give 6. Both numbers are exact in
    // a double, so plain equality works.
    EXPECT_EQ(record.total_fun, 825);
    record.slaps_given = Progress_record::MAX_COUNT;
    // Adding 3 more slaps at MAX_COUNT leaves the counter where it is, without passing the cap.
    record.add_game(status);
    EXPECT_EQ(record.slaps_given, Progress_record::MAX_COUNT);

    // earn returns true just when the name is known and new to the record, so the same achievement
    // is not announced twice; "NONE" is refused.
    EXPECT_TRUE(record.earn("BULLY"));
    EXPECT_FALSE(record.earn("BULLY"));
    EXPECT_FALSE(record.earn("NONE"));
    record.add_mode_played("nonsense");
    EXPECT_TRUE(record.modes_played.is_empty());
    for (std::string_view mode : Config::GAME_MODES) {
        // Checked before each mode is added, so the answer must stay false until the last of
        // GAME_MODES is in.
        EXPECT_FALSE(record.has_played_every_mode());
        record.add_mode_played(mode);
    }
    EXPECT_TRUE(record.has_played_every_mode());

    Objectives three;
    three.set_objectives(
        {{Objectives::Type::FIRST, ""}, {Objectives::Type::LAST, ""}, {Objectives::Type::NO_SCOLD, ""}});
    three.status.assign(3, Objectives::Status::DONE);
    using V = std::vector<std::string_view>;
    // The first argument is the rank counted from 0. Rank 0 gives FIRST and PODIUM, CHECK needs
    // the three objectives done, and the title itself comes first in the list.
    EXPECT_EQ(Titles::recess_achievements(0, three, Titles::NICE), (V{"NICE", "FIRST", "PODIUM", "CHECK"}));
    three.status[0] = Objectives::Status::FAILED;
    // Rank 2 is still on the podium and rank 3 is not. One failed objective is enough to lose
    // CHECK, and the title NONE adds no name.
    EXPECT_EQ(Titles::recess_achievements(2, three, Titles::NONE), (V{"PODIUM"}));
    EXPECT_EQ(Titles::recess_achievements(3, three, Titles::NONE), (V{}));
    EXPECT_EQ(Titles::card_achievements(4), (V{}));
    // Reaching a higher step keeps the lower ones: 20 cards give two names, 52 give the same two
    // and a third.
    EXPECT_EQ(Titles::card_achievements(20), (V{"WOBBLONOOB", "WOBBLOFAN"}));
    EXPECT_EQ(Titles::card_achievements(52), (V{"WOBBLONOOB", "WOBBLOFAN", "WOBBLOLORD"}));
}

// Eight pimlets on the host; each case ranks some of them, with the counters the titles read.
class Titles_award_test : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        setup.starts.clear();
        // Places the pimlets in a row, 200 apart, from x = 200 to x = 1600.
        for (int i = 0; i < 8; ++i)
            setup.starts.push_back({200.0 + 200 * i, 600});
        start(setup);
    }

    // What one pimlet did, with defaults for a pimlet that did nothing. Its index in the list is
    // its rank, and slapped holds indexes into the same list. A peer of -1 means that no player is
    // behind it.
    struct Stats {
        std::vector<const char*> used = {};
        std::vector<size_t> slapped = {};
        int team = -1;
        double close_to_teacher = 0;
        int scolds = 0;
        int slaps_received = 0;
        double using_ms = 0;
        double sprint = 0;
        int peer = -1;
        std::vector<const char*> earned = {};  // the peer's titles
    };

    // Fills the first stats.size() pimlets of the yard and returns them in that order. The same
    // pimlets serve one case after another, so the sets are cleared and the counters overwritten,
    // or the case before would show through. The pointers belong to the yard.
    std::vector<Pimlet*> ranking(const std::vector<Stats>& stats) {
        std::vector<Pimlet*> ranked;
        for (size_t i = 0; i < stats.size(); ++i) {
            const Stats& s = stats[i];
            Pimlet& pimlet = yard[i];
            Pimlet_status& status = *pimlet.status;
            status.objects_used.clear();
            for (const char* kind : s.used)
                status.objects_used.insert(kind);
            status.pimlets_slapped.clear();
            for (size_t victim : s.slapped)
                status.pimlets_slapped.insert(yard[victim].id);
            // Derived from the victims, so each counts as one slap: slapped = {0, 2, 3, 4} gives
            // slaps_given 4.
            status.slaps_given = static_cast<int>(s.slapped.size());
            status.team = s.team;
            status.time_spent_close_to_teacher = s.close_to_teacher;
            status.scold_received = s.scolds;
            status.slaps_received = s.slaps_received;
            status.time_spent_using_object = s.using_ms;
            status.time_spent_sprinting = s.sprint;
            pimlet.peer_id = s.peer;
            if (s.peer != -1) {
                // The peer must be registered under the id the pimlet carries, since the titles
                // already earned are kept on the peer and not on the pimlet.
                auto peer = std::make_shared<Peer>(s.peer);
                peer->titles = names(std::initializer_list<const char*>{});
                for (const char* name : s.earned)
                    peer->titles.set(name, nullptr);
                network().put_peer(peer);
            }
            ranked.push_back(&pimlet);
        }
        return ranked;
    }
};

TEST_F(Titles_award_test, EachTitleGoesToOnePimletInTheirOrder) {
    using T = Titles::Type;
    // expected lists the titles by rank, not in the order they are given out.
    struct Case {
        const char* what;
        std::vector<Stats> stats;
        int nb_object_types;
        std::vector<T> expected;
    };
    // In the first case pimlet 1 slapped the four others and is PSYCHO, so nobody gets BULLY and
    // the last pimlet is NICE. In the second, 0 and 3 each slapped one teammate and 2 and 3 each
    // slapped both opponents; rank settles both ties, for TRAITOR and SNIPER. In the fourth, 30
    // near the teacher with two scolds loses to 12 with none. In the last, peer 3 takes
    // TEACHERS_PET because peer 2 has had it; BULLY still goes to peer 2 before the bot ranked
    // above.
    const Case cases[] = {
        {"a title taken earlier leaves its best scorer out",
         {{.used = {"Swing", "Ball"}},
          {.slapped = {0, 2, 3, 4}},
          {.used = {"Ball"}},
          {.close_to_teacher = 30},
          {}},
         2,
         {T::COMPLETIONIST, T::PSYCHO, T::MONOMANIAC, T::TEACHERS_PET, T::NICE}},
        {"teams: traitor and sniper, the higher ranked first on a tie",
         {{.slapped = {1}, .team = 0},
          {.team = 0},
          {.slapped = {0, 1}, .team = 1},
          {.slapped = {0, 1, 2}, .team = 1}},
         5,
         {T::TRAITOR, T::TEACHERS_PET, T::SNIPER, T::PSYCHO}},
        {"nobody slapped: bully still goes out; lazy to the least busy",
         {{.using_ms = 500},
          {.using_ms = 500},
          {.using_ms = 500},
          {.using_ms = 500},
          {.using_ms = 500},
          {.using_ms = 9000},
          {},
          {}},
         10,
         {T::TEACHERS_PET, T::BULLY, T::NICE, T::VICTIM, T::DUNCE, T::HYPERACTIVE, T::LAZY, T::SPRINTER}},
        {"scolds weigh on the teacher's pet; most scolds make the dunce",
         {{.close_to_teacher = 30, .scolds = 2, .slaps_received = 1},
          {.close_to_teacher = 12},
          {.slapped = {0}},
          {.scolds = 3, .sprint = 4}},
         10,
         {T::NICE, T::TEACHERS_PET, T::BULLY, T::DUNCE}},
        {"a player who never earned it beats a higher one who has; players before bots",
         {{}, {.peer = 2, .earned = {"TEACHERS_PET", "BULLY"}}, {.peer = 3, .earned = {"NICE"}}},
         10,
         {T::NICE, T::BULLY, T::TEACHERS_PET}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Pimlet*> ranked = ranking(c.stats);
        const Titles::Awards awards = Titles::assign_titles(ranked, c.nb_object_types);
        // The loop below indexes awards by rank, so a different size has to end the test here.
        ASSERT_EQ(awards.size(), ranked.size());
        for (size_t i = 0; i < ranked.size(); ++i)
            EXPECT_EQ(awards[i].pimlet_id, ranked[i]->id);
        EXPECT_EQ(Titles::titles_of(awards), c.expected);
    }
    EXPECT_TRUE(Titles::assign_titles({}, 3).empty());
}

TEST_F(Titles_award_test, AGuestTakesTheTitlesByPimletAndDropsWhatIsWrong) {
    const std::vector<Pimlet*> host = ranking({{}, {.slapped = {0}}, {}});
    const Titles::Awards awards = Titles::assign_titles(host, 10);
    // The form sent to guests: a list of [pimlet id, title number], one pair for each ranked
    // pimlet.
    const Array pairs = Titles::to_pairs(awards);
    ASSERT_EQ(pairs.size(), 3u);
    // The guest sorted the tie of the first and the third the other way.
    const std::vector<Pimlet*> guest = {host[2], host[1], host[0]};
    const Titles::Awards taken = Titles::from_pairs(pairs, guest);
    for (size_t i = 0; i < guest.size(); ++i) {
        // Looks up the award by pimlet id, because position differs between the two lists. The
        // search finds an entry for each guest pimlet, as guest holds the same three pimlets as
        // host.
        const auto sent = std::find_if(awards.begin(), awards.end(),
                                       [&](const Titles::Award& a) { return a.pimlet_id == guest[i]->id; });
        EXPECT_EQ(taken[i], *sent);
    }

    const int a = host[0]->id, b = host[1]->id;
    struct Case {
        const char* what;
        Variant received;
        std::vector<Titles::Type> expected;  // in the guest's order
    };
    using T = Titles::Type;
    // The guest order is reversed, so a title for a shows up last in expected and one for b in the
    // middle. Number 6 is BULLY and 7 is NICE. When a title or a pimlet comes twice, the first
    // pair wins: {a, 6}, {b, 6} leaves b with NONE. A malformed entry is skipped without ending
    // the list, so {b, 7} after five bad ones still counts, and 6.0 is refused for not being a
    // whole number by type.
    const Case cases[] = {
        {"not a list", "BULLY", {T::NONE, T::NONE, T::NONE}},
        {"unknown pimlet", Array{Array{9999, 3}, Array{a, 6}}, {T::NONE, T::NONE, T::BULLY}},
        {"titles out of range", Array{Array{a, -1}, Array{a, 13}, Array{b, 99}}, {T::NONE, T::NONE, T::NONE}},
        {"a title twice", Array{Array{a, 6}, Array{b, 6}}, {T::NONE, T::NONE, T::BULLY}},
        {"a pimlet twice", Array{Array{a, 6}, Array{a, 7}}, {T::NONE, T::NONE, T::BULLY}},
        {"not pairs of whole numbers",
         Array{Array{a}, Array{a, 6, 1}, Array{a, 6.0}, Array{"x", 6}, 5, Array{b, 7}},
         {T::NONE, T::NICE, T::NONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Titles::titles_of(Titles::from_pairs(c.received, guest)), c.expected);
    }
    // Wrong data from the network has to be dropped quietly, without setting off a failed check.
    EXPECT_TRUE(no_failed_check());
}

TEST(Titles_test, IconsCutTheirCellAndLabelsShowTheTranslatedName) {
    Test_app app;
    app.start();
    struct Icon {
        std::unique_ptr<Control> icon;
        Rect2 region;
    };
    // Cells are 100 by 100, with titles in the row at y = 0 and achievements in the row at y =
    // 100. The type sets the column: SPRINTER at x = 1200 is column 12. Reordering either enum
    // would therefore show the wrong pictures.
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
    // The scene loaded on its own must also hold a Sprite2D called "Icon", the name by which the
    // loop above finds the sprite.
    Result<Loaded_scene> scene = load().scene(Titles::ICON_SCENE);
    ASSERT_TRUE(scene);
    EXPECT_NE(scene.value().instantiate()->get_node_as<Sprite2D>("Icon"), nullptr);
    EXPECT_EQ(Titles::make_label(Titles::BULLY)->text, "Bully");
    // UNKNOWN gives a single space as its text, not its name.
    EXPECT_EQ(Titles::make_ach_label(Titles::UNKNOWN)->text, " ");
    EXPECT_EQ(Titles::make_ach_label(Titles::JACK_OF_ALL_TRADES)->text, "Jack of\nall trades");
    // The extra argument puts the name on one line: the line break of the default form becomes a
    // space.
    EXPECT_EQ(Titles::make_ach_label(Titles::JACK_OF_ALL_TRADES, true)->text, "Jack of all trades");
    EXPECT_EQ(Titles::make_label(Titles::BULLY)->get_theme_font(), "assets/fonts/PTN77F");
}

TEST(Titles_test, EveryNameIsTranslatedInEveryLanguage) {
    for (const char* locale : {"en", "fr"}) {
        SCOPED_TRACE(locale);
        const Translation_catalogue texts = catalogue_of(locale);
        // Runs over the whole range of the enum, so a title added without a text in both "en" and
        // "fr" fails here.
        for (int type = 0; type < Titles::NB_TITLES; ++type)
            EXPECT_TRUE(texts.has_key(Titles::name(static_cast<Titles::Type>(type))));
        for (int type = 0; type < Titles::NB_ACHIEVEMENTS; ++type) {
            const auto achievement = static_cast<Titles::Ach_type>(type);
            EXPECT_TRUE(texts.has_key(Titles::name(achievement)));
            // Records drop names that are not known, so an achievement missing from that check
            // would be lost on the next load.
            EXPECT_TRUE(Titles::is_known_name(Titles::name(achievement)));
        }
    }
    EXPECT_FALSE(Titles::is_known_name("NONE"));
    // UNKNOWN has an icon and a label of its own, yet a record must not hold it as something
    // earned.
    EXPECT_FALSE(Titles::is_known_name("UNKNOWN"));
}
