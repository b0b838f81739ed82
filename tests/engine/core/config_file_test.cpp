/*
 * Tests ConfigFile, an ordered store of sections, keys and Variant values that is saved as text.
 * The in-memory tests cover order, erasing and null, and the parsing tests cover hand-written and
 * malformed text. The file tests use a folder of their own and follow load through its four
 * outcomes: loaded, missing, set aside and unreadable. The rule behind the save tests is that a
 * failure costs nothing: the old file, the values in memory and the folder's contents stay as they
 * were.
 */
#include "engine/core/config_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/os/test_folder.h"

namespace fs = std::filesystem;

namespace {

using Outcome = ConfigFile::Load_outcome;

struct Entry {
    std::string section, key;
    Variant value;
};

// One of every kind of value, and names that would break a naive line format.
std::vector<Entry> every_kind_of_value() {
    // Integer keys, one of them negative, have to come back as integers, and the values nest
    // containers of both kinds.
    Dictionary by_number{{1, "one"}, {2, Array{3, 4.5}}, {-7, Dictionary{{"inner", true}}}};
    // The values sit at the edges of their types: both int64 limits, the smallest positive double,
    // infinity, and a real without a fraction that must not turn into an int. The texts and names
    // contain the characters that give the format its structure, such as brackets, equals signs,
    // percent signs, comment marks and line breaks.
    return {
        {"numbers", "int", 42},
        {"numbers", "negative", -1},
        {"numbers", "largest", std::numeric_limits<int64_t>::max()},
        {"numbers", "smallest", std::numeric_limits<int64_t>::min()},
        {"numbers", "real", 0.1},
        {"numbers", "whole real", 5.0},
        {"numbers", "tiny", 5e-324},
        {"numbers", "huge", -1e300},
        {"numbers", "infinite", std::numeric_limits<double>::infinity()},
        {"flags", "yes", true},
        {"flags", "no", false},
        {"text", "tricky", "He said \"hi\"\nthen\ttabbed \\ back\r\nslash"},
        {"text", "unicode", "ünïcødé — 日本語 🎲"},
        {"text", "empty", ""},
        {"text", "looks like syntax", "[section]\nkey=value ; # %41"},
        {"geometry", "vector", Vector2{1.5, -2.25}},
        {"geometry", "rect", Rect2{{0.1, 2}, {300.5, 4e-9}}},
        {"geometry", "colour", Color{1, 0.5, 0.25, 0.125}},
        {"containers", "bytes", Byte_array{0, 255, 10, 13, '=', '"'}},
        {"containers", "no bytes", Byte_array{}},
        {"containers", "nested", Array{1, 2.0, Array{3, -4.5, Array{}}, "five"}},
        {"containers", "by number", by_number},
        {"containers", "empty dictionary", Dictionary{}},
        {"odd names", "with = sign", 1},
        {"odd names", " padded ", 2},
        {"odd names", "%41", 3},
        {"odd names", "[bracket", 4},
        {"odd names", "#hash", 5},
        {"odd names", ";semicolon", 6},
        {"odd names", "two\nlines", 7},
        {"odd names", "", 8},
        {"a]b [c", "key", 9},
        {"", "empty section", 10},
        {" #not a comment", "key", 11},
    };
}

class Config_file_test : public ::testing::Test {
  protected:
    Test_folder folder;
    fs::path file;
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test goes on to build paths
        // from an empty folder name.
        ASSERT_FALSE(folder.path().empty());
        file = folder / "settings.cfg";
    }
};

}  // namespace

TEST_F(Config_file_test, RoundTripsEveryValueThroughAFile) {
    ConfigFile written;
    const std::vector<Entry> entries = every_kind_of_value();
    for (const Entry& e : entries)
        written.set_value(e.section, e.key, e.value);
    ASSERT_TRUE(written.save(file));

    ConfigFile read;
    // The second argument is the number that load puts into the name of a file it sets aside; it
    // plays no part when the file is good.
    const ConfigFile::Load_report report = read.load(file, 1000);
    ASSERT_EQ(report.outcome, Outcome::LOADED) << report.message;
    EXPECT_TRUE(report.message.empty());
    for (const Entry& e : entries) {
        const Variant got = read.get_value(e.section, e.key);
        // Types are compared on their own, so 5.0 coming back as the int 5 fails whatever the
        // value comparison makes of it.
        EXPECT_EQ(got.type(), e.value.type()) << "[" << e.section << "] " << e.key;
        EXPECT_EQ(got, e.value) << "[" << e.section << "] " << e.key << " came back as " << got.to_text();
    }
    EXPECT_EQ(read.get_sections(), written.get_sections());
    for (const std::string& section : written.get_sections()) {
        EXPECT_EQ(read.get_section_keys(section), written.get_section_keys(section)) << section;
    }
    // Equal text also shows that writing what was read changes nothing, order included.
    EXPECT_EQ(read.encode_text(), written.encode_text());
}

TEST_F(Config_file_test, NullIsNeverStored) {
    ConfigFile config;
    // A null for an unknown section must not leave an empty section behind.
    config.set_value("s", "nothing", Variant());
    EXPECT_FALSE(config.has_section("s"));
    config.set_value("s", "a", 1);
    config.set_value("s", "b", 2);
    // Setting null on an existing key erases it, so the next lookup falls back to the caller's
    // default.
    config.set_value("s", "a", nullptr);
    EXPECT_FALSE(config.has_section_key("s", "a"));
    EXPECT_EQ(config.get_value("s", "a", "fallback"), Variant("fallback"));
    config.set_value("s", "b", Variant());
    EXPECT_FALSE(config.has_section("s")) << "an emptied section goes too";
    EXPECT_TRUE(config.empty());
    EXPECT_EQ(config.encode_text(), "");
}

TEST_F(Config_file_test, KeepsInsertionOrder) {
    ConfigFile config;
    config.set_value("video", "width", 1280);
    config.set_value("audio", "music", 0.5);
    config.set_value("video", "fullscreen", false);
    config.set_value("audio", "fx", 0.75);
    // Overwriting changes the value in place; only new keys go to the end.
    config.set_value("video", "width", 1920);  // stays first
    EXPECT_EQ(config.get_sections(), (std::vector<std::string>{"video", "audio"}));
    EXPECT_EQ(config.get_section_keys("video"), (std::vector<std::string>{"width", "fullscreen"}));
    // Sections follow their first insertion, although the calls alternated between them, with one
    // blank line in between.
    EXPECT_EQ(config.encode_text(), "[video]\nwidth=1920\nfullscreen=false\n\n[audio]\nmusic=0.5\nfx=0.75\n");

    config.erase_section("video");
    // Erasing forgets the old position, so the section is now new and comes after audio.
    config.set_value("video", "width", 800);
    EXPECT_EQ(config.get_sections(), (std::vector<std::string>{"audio", "video"}));
    config.erase_section_key("audio", "music");
    EXPECT_EQ(config.get_section_keys("audio"), std::vector<std::string>{"fx"});
    EXPECT_TRUE(config.get_section_keys("absent").empty());
}

// Erases from the middle and then uses entries behind the gap, where a lookup that kept stale
// positions would find the wrong entry.
TEST_F(Config_file_test, ErasingKeepsEveryOtherLookupRight) {
    ConfigFile config;
    for (const char* section : {"a", "b", "c"}) {
        for (const char* key : {"x", "y", "z"})
            config.set_value(section, key, std::string(section) + key);
    }
    // Copied before the changes, then checked at the end: the two objects must not share storage
    // that erasing could touch.
    const ConfigFile before = config;
    config.erase_section_key("a", "y");
    config.erase_section("b");
    config.set_value("c", "x", "changed");
    // Erased and set again, y moves behind z.
    config.set_value("a", "y", "again");
    EXPECT_EQ(config.get_sections(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(config.get_section_keys("a"), (std::vector<std::string>{"x", "z", "y"}));
    EXPECT_EQ(config.encode_text(),
              "[a]\nx=\"ax\"\nz=\"az\"\ny=\"again\"\n\n"
              "[c]\nx=\"changed\"\ny=\"cy\"\nz=\"cz\"\n");
    EXPECT_FALSE(config.has_section_key("b", "x"));
    EXPECT_EQ(before.get_value("b", "y"), Variant("by")) << "a copy keeps its own values";
    EXPECT_EQ(before.get_section_keys("a"), (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(Config_file_test, LargeFileLoadsCompletelyInItsOrder) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr size_t TARGET_BYTES = 3u << 20;  // the sanitizer is slow; the benchmark takes 50 MB
#else
    constexpr size_t TARGET_BYTES = 50u << 20;
#endif
    // Many sections with many keys each, and one section that comes back later in the file.
    std::string text;
    size_t sections = 0;
    constexpr int KEYS = 500;
    while (text.size() < TARGET_BYTES) {
        // Puts a blank line before each section but the first, as encode_text does.
        if (sections > 0) text += '\n';
        text += "[section " + std::to_string(sections) + "]\n";
        for (int key = 0; key < KEYS; ++key) {
            // Even keys hold a number unique in the file: section 3, key 498 gives 3 * 500 + 498 =
            // 1998. A value that lands under the wrong section or key therefore shows. Odd keys
            // hold a small array, so the container parser gets its share of the load.
            const Variant value = key % 2 == 0 ? Variant(static_cast<int64_t>(sections * KEYS + key))
                                               : Variant(Array{"pimlet", key, 0.5});
            text += "key " + std::to_string(key) + "=" + value.to_storage_text() + "\n";
        }
        ++sections;
    }
    // Opens the first section again at the very end, replacing one key and adding another. Section
    // 0 thus ends up with 501 keys, with key 500 last, while the number of sections stays the
    // same.
    text += "\n[section 0]\nkey 1=\"last word\"\nkey 500=true\n";
    Test_folder::write(file, text);

    ConfigFile config;
    const ConfigFile::Load_report report = config.load(file, 1000);
    ASSERT_EQ(report.outcome, Outcome::LOADED) << report.message;
    const std::vector<std::string> names = config.get_sections();
    ASSERT_EQ(names.size(), sections);
    EXPECT_EQ(names.front(), "section 0");
    EXPECT_EQ(names.back(), "section " + std::to_string(sections - 1));
    EXPECT_EQ(config.get_section_keys("section 0").size(), size_t{KEYS + 1});
    EXPECT_EQ(config.get_section_keys("section 0").back(), "key 500");
    EXPECT_EQ(config.get_value("section 0", "key 1"), Variant("last word"));
    // Looks in the middle too, where lost or shifted entries would not show at either end. With 7
    // sections this is section 3.
    const std::string middle = "section " + std::to_string(sections / 2);
    EXPECT_EQ(config.get_value(middle, "key 498"), Variant(static_cast<int64_t>(sections / 2 * KEYS + 498)));
    EXPECT_EQ(config.get_value(middle, "key 499"), Variant(Array{"pimlet", 499, 0.5}));
    EXPECT_EQ(config.get_section_keys(middle).size(), size_t{KEYS});
}

TEST_F(Config_file_test, ParsesHandWrittenText) {
    // Mixes what editors leave behind: a byte order mark before the first comment, both kinds of
    // line ending, and spaces around the key and the value.
    const std::string text =
        "\xEF\xBB\xBF; written by hand\r\n"
        "# another comment\n"
        "\n"
        "[player]\r\n"
        "  name = \"Ann\"  \r\n"
        "lives=3\n"
        "[player]\n"
        "lives=4\n";
    Result<ConfigFile> parsed = ConfigFile::parse_text(text);
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    EXPECT_EQ(parsed.value().get_value("player", "name"), Variant("Ann"));
    EXPECT_EQ(parsed.value().get_value("player", "lives"), Variant(4)) << "a repeated key: the last one wins";
    // The repeated header continues the section, and the repeated key keeps its first place while
    // taking the last value.
    EXPECT_EQ(parsed.value().get_section_keys("player"), (std::vector<std::string>{"name", "lives"}));
}

TEST_F(Config_file_test, RejectsMalformedText) {
    struct Case {
        std::string text;
        std::string line;  // the message points at it
    };
    const std::vector<Case> cases = {
        {"key=1\n", "line 1"},
        {"[s]\nk=1\n[unterminated\n", "line 3"},
        {"[s]\n\nno value here\n", "line 3"},
        {"[s]\nk=not a value\n", "line 2"},
        {"[s]\nk=1 2\n", "line 2"},
        {"[s]\nk=\n", "line 2"},
        {"[s]\nk%4=1\n", "line 2"},
        {"[s%G1]\nk=1\n", "line 1"},
        {"[s]\nk=\"unterminated\n", "line 2"},
    };
    for (const Case& c : cases) {
        Result<ConfigFile> parsed = ConfigFile::parse_text(c.text);
        EXPECT_EQ(parsed.error(), Error::ERR_PARSE_ERROR) << c.text;
        EXPECT_NE(parsed.message().find(c.line), std::string::npos) << c.text << " -> " << parsed.message();
    }
}

TEST_F(Config_file_test, MissingFileIsQuietAndCreatesNothing) {
    ConfigFile config;
    config.set_value("old", "value", 1);
    // None of the folders on this path exist yet, so load has several chances to create something
    // and must take none.
    const fs::path deep = folder / "not" / "yet" / "settings.cfg";
    // A missing file is normal on a first start: it has its own outcome and no message. The old
    // value must still go, or it would pass for a loaded one.
    const ConfigFile::Load_report report = config.load(deep, 1000);
    EXPECT_EQ(report.outcome, Outcome::MISSING);
    EXPECT_TRUE(report.message.empty());
    EXPECT_TRUE(config.empty()) << "loading replaces what was there";
    EXPECT_TRUE(folder.entries().empty()) << "nothing is written before save()";

    config.set_value("new", "value", 2);
    ASSERT_TRUE(config.save(deep)) << "save creates the missing folders";
    EXPECT_EQ(Test_folder::read(deep), "[new]\nvalue=2\n");
}

TEST_F(Config_file_test, CorruptFileIsSetAsideUntouched) {
    // The explicit length keeps the zero byte and what follows it, where a plain conversion would
    // stop. The lines take 8 and 11 characters and the last three bytes make 22; the literal's own
    // closing zero is the 23rd.
    const std::string garbage = std::string("[audio]\nvolume=@@@\n\0\xff\xfe", 23);
    Test_folder::write(file, garbage);
    ConfigFile config;
    const ConfigFile::Load_report report = config.load(file, 1700000000);
    ASSERT_EQ(report.outcome, Outcome::SET_ASIDE) << report.message;
    // The name is the old one plus the number passed to load.
    const fs::path aside = folder / "settings.cfg.corrupt-1700000000";
    EXPECT_EQ(report.set_aside_as, aside);
    EXPECT_NE(report.message.find("line 2"), std::string::npos) << report.message;
    EXPECT_TRUE(config.empty());
    EXPECT_EQ(Test_folder::read(aside), garbage);
    // The file is moved, not copied, which frees the usual name for the next save.
    EXPECT_FALSE(fs::exists(file));

    // Saving now writes a fresh file in the usual place and leaves the copy alone.
    config.set_value("audio", "volume", 0.5);
    ASSERT_TRUE(config.save(file));
    EXPECT_EQ(Test_folder::read(aside), garbage);
    ConfigFile again;
    EXPECT_EQ(again.load(file, 1700000000).outcome, Outcome::LOADED);
    EXPECT_EQ(again.get_value("audio", "volume"), Variant(0.5));

    // A second bad file in the same second gets its own name.
    Test_folder::write(file, "not a config");
    // The number alone would collide with the first copy, so a counter starting at 2 follows it.
    // The first copy must keep its bytes.
    EXPECT_EQ(again.load(file, 1700000000).set_aside_as, folder / "settings.cfg.corrupt-1700000000-2");
    EXPECT_EQ(Test_folder::read(aside), garbage);
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"settings.cfg.corrupt-1700000000",
                                                       "settings.cfg.corrupt-1700000000-2"}));
}

TEST_F(Config_file_test, UnreadablePathIsNeverOverwritten) {
    // Things that cannot be read and that move_aside leaves alone, since it only moves regular files.
    // The pipe matters: unlike a folder, a plain rename would replace it.
    struct Case {
        const char* what;
        // Builds the obstacle at the path; still_there then tells whether that same obstacle
        // survived the save attempts.
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> still_there;
    };
    const std::vector<Case> cases = {
        {"a folder",
         [](const fs::path& p) {
             // The file inside tells the original folder from a new one under the same name.
             fs::create_directory(p);
             Test_folder::write(p / "keep", "player data");
         },
         [](const fs::path& p) { return Test_folder::read(p / "keep") == "player data"; }},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const fs::path& p) { return fs::is_fifo(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = folder / (std::string(c.what) + ".cfg");
        c.make(target);
        ConfigFile config;
        // Opening a pipe for reading normally waits for a writer, and this one has none. Load has
        // to return all the same, or the test hangs here.
        const ConfigFile::Load_report report = config.load(target, 1000);
        ASSERT_EQ(report.outcome, Outcome::UNREADABLE) << report.message;
        EXPECT_FALSE(report.message.empty());
        EXPECT_TRUE(report.set_aside_as.empty());
        EXPECT_TRUE(config.empty());

        // Gives the config something to write, so a refusal cannot be put down to an empty config.
        config.set_value("s", "k", 1);
        const fs::path folder_name = folder.path().filename();
        // Three spellings of one path: direct, through a dot, and through the parent and back. The
        // refusal must hold for the place, not for the text of the path.
        for (const fs::path& same : {target, folder.path() / "." / target.filename(),
                                     folder.path() / ".." / folder_name / target.filename()}) {
            Status saved = config.save(same);
            EXPECT_FALSE(saved.ok()) << same;
            EXPECT_FALSE(saved.message.empty());
        }
        EXPECT_TRUE(c.still_there(target));
        EXPECT_EQ(config.get_value("s", "k"), Variant(1));
        EXPECT_TRUE(config.save(folder / "elsewhere.cfg")) << "only that path is refused";

        // Still refused after loading another file, and by copies.
        config.load(folder / "elsewhere.cfg", 1000);
        const ConfigFile copy = config;
        EXPECT_FALSE(config.save(target).ok());
        EXPECT_FALSE(copy.save(target).ok());
        EXPECT_TRUE(c.still_there(target));
    }
}

TEST_F(Config_file_test, FailedSaveKeepsValuesAndOldFile) {
    ConfigFile config;
    config.set_value("save", "level", 3);
    ASSERT_TRUE(config.save(file));
    // The small file from the first save is the state that the failed one must leave behind.
    const std::string old_bytes = Test_folder::read(file);

    // 100000 characters cannot fit under the limit of 1024 set below, so the write breaks off
    // partway.
    const std::string big(100000, 'x');
    config.set_value("save", "notes", big);
    Status saved;
    {
        // The inner block ends this object's life right after the save, before the checks run.
        File_size_limit disk_full(1024);
        saved = config.save(file);
    }
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.message.find("settings.cfg"), std::string::npos) << saved.message;
    EXPECT_EQ(Test_folder::read(file), old_bytes);
    // Whatever save wrote on the way must be gone, not just left out of the final name.
    EXPECT_EQ(folder.entries(), std::set<std::string>{"settings.cfg"}) << "no temporary file left behind";
    EXPECT_EQ(config.get_value("save", "notes"), Variant(big));
    EXPECT_EQ(config.get_value("save", "level"), Variant(3));
}

TEST_F(Config_file_test, SavingThroughALinkWritesItsTargetAndKeepsTheLink) {
    fs::create_directory(folder / "real");
    const fs::path target = folder / "real" / "settings.cfg";
    Test_folder::write(target, "[old]\nvalue=1\n");
    // A relative link is resolved from the folder it lies in. The chain runs from settings.cfg to
    // hop to real/settings.cfg, so save has to follow two steps. Replacing the link by a file
    // would cut the user's real settings off from the program.
    fs::create_symlink("real/settings.cfg", folder / "hop");
    fs::create_symlink("hop", file);  // a chain of relative links

    ConfigFile config;
    ASSERT_EQ(config.load(file, 1000).outcome, Outcome::LOADED);
    config.set_value("new", "value", 2);
    ASSERT_TRUE(config.save(file));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "hop");
    // The old section was read through the chain, and the new one is added behind it in the real
    // file.
    EXPECT_EQ(Test_folder::read(target), "[old]\nvalue=1\n\n[new]\nvalue=2\n");
    // The real folder is checked for leftovers too, since the write ends up there rather than
    // beside the link.
    EXPECT_EQ(Test_folder::entries(folder / "real"), std::set<std::string>{"settings.cfg"});
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"real", "hop", "settings.cfg"}));

    // A link to a file not made yet: the file appears where the link points.
    const fs::path dangling = folder / "fresh.cfg";
    // The link's target does not exist, so a check for an existing file would take this path for a
    // free name and could replace the link.
    fs::create_symlink(folder / "real" / "fresh.cfg", dangling);
    ASSERT_TRUE(config.save(dangling));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(Test_folder::read(folder / "real" / "fresh.cfg"), config.encode_text());

    // A loop has no target to write: refused, and the links stay.
    fs::create_symlink("loop_b", folder / "loop_a");
    fs::create_symlink("loop_a", folder / "loop_b");
    EXPECT_FALSE(config.save(folder / "loop_a").ok());
    EXPECT_TRUE(fs::is_symlink(folder / "loop_a"));
}

TEST_F(Config_file_test, FailedFlushToDiskKeepsValuesAndTheNextSaveWorks) {
    ConfigFile config;
    config.set_value("save", "level", 3);
    ASSERT_TRUE(config.save(file));
    const std::string old_bytes = Test_folder::read(file);

    // Starts from the real operations and replaces only fsync, so opening and writing still happen
    // on disk. The failure comes at the last moment when the old file can still be kept: data not
    // known to be on disk must not take its place.
    File_ops failing = system_file_ops();
    failing.fsync = [](int) {
        // Sets errno as the real call does, since callers look there for the reason.
        errno = EIO;
        return -1;
    };
    config.set_value("save", "level", 4);
    const Status saved = config.save(file, failing);
    EXPECT_EQ(saved.error, Error::ERR_FILE_CANT_WRITE);
    EXPECT_EQ(Test_folder::read(file), old_bytes);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"settings.cfg"});
    EXPECT_EQ(config.get_value("save", "level"), Variant(4));

    // Uses the normal operations again: the failure must not stick to the object, and the value 4
    // that could not be saved is still there to write.
    ASSERT_TRUE(config.save(file));
    ConfigFile again;
    ASSERT_EQ(again.load(file, 1000).outcome, Outcome::LOADED);
    EXPECT_EQ(again.get_value("save", "level"), Variant(4));
}

TEST_F(Config_file_test, SaveUnderARegularFileFails) {
    Test_folder::write(folder / "plain", "x");
    ConfigFile config;
    config.set_value("s", "k", "v");
    // In the first path the regular file is the direct parent; in the second a folder would have
    // to be made below it. Both must fail without replacing the file.
    for (const fs::path& target :
         {folder / "plain" / "settings.cfg", folder / "plain" / "sub" / "settings.cfg"}) {
        Status saved = config.save(target);
        EXPECT_FALSE(saved.ok()) << target;
        EXPECT_FALSE(saved.message.empty());
    }
    EXPECT_EQ(Test_folder::read(folder / "plain"), "x");
    EXPECT_EQ(config.get_value("s", "k"), Variant("v"));
}

TEST_F(Config_file_test, SaveIntoReadOnlyFolderFails) {
    const fs::path locked = folder / "locked";
    fs::create_directory(locked);
    // Listing and entering stay allowed, so the final check can read the folder; only creating
    // entries is forbidden.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Root ignores permission bits, so as root the save would succeed and prove nothing. The
    // callback returns its findings as text, which lets one comparison cover both the refusal and
    // the kept value. An empty result means it did not run.
    const std::optional<std::string> outcome = run_unprivileged(folder.path(), [&] {
        ConfigFile config;
        config.set_value("s", "k", 1);
        const Status saved = config.save(locked / "settings.cfg");
        const bool kept = config.get_value("s", "k") == Variant(1);
        return std::string(saved.ok() ? "saved" : "refused") + (kept ? ", kept" : ", lost");
    });
    ASSERT_TRUE(outcome) << "could not run without privileges";
    EXPECT_EQ(*outcome, "refused, kept");
    EXPECT_TRUE(Test_folder::entries(locked).empty());
}
