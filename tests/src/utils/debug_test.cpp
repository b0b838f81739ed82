/*
 * Checks Debug from the outside: the fixture builds it over a private data folder, a hand-set
 * clock and a captured stream, and the tests compare console text, log files and replies with
 * exact expectations. Fake_probe supplies the game state that the printed prefixes and the console
 * commands ask for. The stream, the folder and the list of halts belong to the fixture and outlive
 * a Debug made from them, so tests that loop over cases have to clear what they compare again.
 */
#include "utils/debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/engine/os/test_folder.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as "", the same as an empty one.
std::string read_all(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The newline that ends the text adds no empty line: "a\nb\n" gives two lines, and so does "a\nb".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Empty text fails, and so does a sign or a blank.
bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Drops the stretch from an escape character through the next 'm', so "\x1b[1mhi\x1b[22m" becomes
// "hi".
std::string without_escapes(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b') {
            // i lands on the 'm' itself and the loop's ++i then steps past it.
            i = text.find('m', i);
            // An escape without an 'm' swallows the rest of the text. Without the break, ++i would
            // wrap npos to 0 and start the text over.
            if (i == std::string::npos) break;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// "<prefix><unix>-pid<pid>.log": the two numbers, or nothing when the name has another form.
std::optional<std::pair<int64_t, int>> data_file_numbers(const std::string& name, std::string_view prefix) {
    const size_t pid = name.find("-pid");
    if (!name.starts_with(prefix) || !name.ends_with(".log") || pid == std::string::npos) return std::nullopt;
    // For "output-t1700-pid42.log" and "output-t", pid is 12, so this takes 4 characters from 8:
    // "1700".
    const std::string time = name.substr(prefix.size(), pid - prefix.size());
    // In the same name the number starts at 16 and has 22 - 4 - 16 = 2 characters. The length
    // cannot go below zero, because ".log" ends the name and cannot overlap "-pid".
    const std::string process = name.substr(pid + 4, name.size() - 4 - (pid + 4));
    // Has to come before the conversions, which throw on text that is not a number.
    if (!all_digits(time) || !all_digits(process)) return std::nullopt;
    return std::pair{std::stoll(time), std::stoi(process)};
}

// The order is whatever the file system gives, so callers look at the first entry alone, where one
// file is expected.
std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    // directory_iterator would throw on a missing folder, and a Debug that wrote nothing leaves
    // none behind.
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

// Tests change the fields between prints, and the next prefix must show the new values. The tests
// declare it after the Debug that points to it, so it is destroyed first and Debug's destructor
// must not call it.
struct Fake_probe : Debug_probe {
    bool connected = true;
    int peer = 2;
    int64_t time = 300;
    bool rewinding = false;
    bool restoring = false;
    bool applying = false;
    std::vector<std::string> objects;
    // Ids that count as pimlets, kept apart from objects: an id may be listed here without an
    // object behind it.
    std::vector<int> pimlets;
    // Accepted add_fun calls in the order they came.
    std::vector<std::pair<int, double>> fun_added;

    bool is_connected() const override { return connected; }
    int peer_number() const override { return peer; }
    int64_t timeline_time() const override { return time; }
    bool is_rewinding() const override { return rewinding; }
    bool is_restoring() const override { return restoring; }
    bool is_applying_events() const override { return applying; }
    int object_count() const override { return static_cast<int>(objects.size()); }
    // at() throws on a bad id, a negative one included, since the cast makes it huge. A range
    // check left out by the caller therefore fails the test.
    std::string describe_object(int id) const override { return objects.at(static_cast<size_t>(id)); }
    bool is_pimlet(int id) const override {
        return std::find(pimlets.begin(), pimlets.end(), id) != pimlets.end();
    }
    void add_fun(int id, double diff) override { fun_added.emplace_back(id, diff); }
};

class Debug_test : public ::testing::Test {
  protected:
    // Names the folder without creating it, so a test can also check that nothing was written. A
    // test that needs the folder itself has to create it.
    void SetUp() override {
        // Static because gtest builds a new fixture object for each test, and a member would start
        // at 0 again. The process id keeps test programs running side by side apart.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("quimpa-debug-" + std::to_string(process_id()) + "-" + std::to_string(counter++));
        // An earlier process with the same id may have left a folder behind.
        fs::remove_all(dir);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure through it instead of throwing out of
        // the teardown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The result holds pointers to the fixture's clock and stream and a callback into the fixture,
    // so it must not outlive the test.
    std::unique_ptr<Debug> make(bool release, std::vector<std::string> args = {}) {
        Debug::Setup setup;
        setup.release = release;
        setup.args = Command_line(std::move(args));
        // One level below dir, so that a test can put something else in the place of the data
        // folder.
        setup.data_dir = dir / "data";
        setup.clock = &clock;
        setup.profiler_clock = &clock;
        setup.out = &out;
        // Records the message and returns, so the code after a failed check goes on and its result
        // can be compared.
        setup.halt = [this](const std::string& message) { halts.push_back(message); };
        setup.log_ram = log_ram;
        return std::make_unique<Debug>(std::move(setup));
    }

    fs::path dir;
    Virtual_clock clock;
    std::ostringstream out;
    std::vector<std::string> halts;
    // Read by make(), so a test has to set it before the Debug is built.
    bool log_ram = false;
};

TEST_F(Debug_test, build_kind_fixes_modes_and_switches) {
    auto release = make(true);
    EXPECT_EQ(release->name(), "Debug");
    EXPECT_EQ(release->PRINT_MODE, Debug::Print_mode::RAW);
    EXPECT_EQ(release->ASSERT_MODE, Debug::Assert_mode::VERBOSE);
    EXPECT_FALSE(release->FORCE_DEFAULT_PLATFORM);
    EXPECT_FALSE(release->CRASH_IF_NOT_PRELOADED);
    EXPECT_EQ(release->NETWORK_PRNG_SEED, -1);
    EXPECT_EQ(release->FORCED_DATE, 321);
    EXPECT_TRUE(release->local_test);

    auto development = make(false);
    EXPECT_EQ(development->PRINT_MODE, Debug::Print_mode::RICH);
    EXPECT_EQ(development->ASSERT_MODE, Debug::Assert_mode::SYNC);
    EXPECT_TRUE(development->FORCE_DEFAULT_PLATFORM);
    EXPECT_TRUE(development->CRASH_IF_NOT_PRELOADED);
    EXPECT_EQ(development->NETWORK_PRNG_SEED, 12345);
    EXPECT_FALSE(development->SKIP_INTRO);
    EXPECT_FALSE(development->SIMULATE_DATE);
}

// A valid date is announced on the console without a prefix, even in a development build or with
// --log. A rejected one is reported through the chosen print mode, so it can carry a prefix or
// land in the log file. With several dates the valid one takes effect, and its announcement comes
// before the complaint about the other. An option right after --date is taken as its value and
// still works as an option: "--date --log" rejects "--log" as a number and logs that.
TEST_F(Debug_test, date_option) {
    struct Case {
        bool release;
        std::vector<std::string> args;
        bool simulate;
        int date;
        std::string console;  // markup escapes left out
        std::string logged;   // the log file, when one is written
    };
    const std::string not_a_number = "Ignoring --date: \"abc\" is not a whole number\n";
    const std::string nothing_follows = "Ignoring --date: no date follows it\n";
    const std::vector<Case> cases = {
        {true, {"--date", "704"}, true, 704, "Setting date to 704\n", ""},
        {false, {"--date", "704"}, true, 704, "Setting date to 704\n", ""},
        {true, {"--date", "-5"}, true, -5, "Setting date to -5\n", ""},
        {true, {"--date", "+12"}, true, 12, "Setting date to 12\n", ""},
        {true, {"--date", "abc"}, false, 321, not_a_number, ""},
        {true, {"--date", "7a"}, false, 321, "Ignoring --date: \"7a\" is not a whole number\n", ""},
        {true, {"--date", ""}, false, 321, "Ignoring --date: \"\" is not a whole number\n", ""},
        {true, {"--date", "99999999999"}, false, 321, "Ignoring --date: 99999999999 is out of range\n", ""},
        {true, {"--date"}, false, 321, nothing_follows, ""},
        {false, {"--date"}, false, 321, "[Disconnected peer]: " + nothing_follows, ""},
        {true, {"--date", "704", "--log"}, true, 704, "Setting date to 704\n", ""},
        {true,
         {"--date", "--log"},
         false,
         321,
         "",
         "[t=0]: Ignoring --date: \"--log\" is not a whole number\n"},
        {true, {"--log", "--date"}, false, 321, "", "[t=0]: " + nothing_follows},
        {true, {"--date", "abc", "--date", "5"}, true, 5, "Setting date to 5\n" + not_a_number, ""},
    };
    // The cases share one stream and one folder. Without the clearing, files[0] could be the log
    // of an earlier case.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + (c.release ? " release" : " development"));
        out.str("");
        fs::remove_all(dir / "data");
        auto debug = make(c.release, c.args);
        EXPECT_EQ(debug->SIMULATE_DATE, c.simulate);
        EXPECT_EQ(debug->FORCED_DATE, c.date);
        EXPECT_EQ(without_escapes(out.str()), c.console);
        const std::vector<fs::path> files = files_in(dir / "data");
        // An expected "" accepts both no file and an empty one.
        EXPECT_EQ(files.empty() ? "" : read_all(files[0]), c.logged);
    }
}

TEST_F(Debug_test, log_option_writes_lines_to_a_file_and_nothing_to_the_console) {
    // The file name carries the real time, not that of the virtual clock, so the test can only
    // bracket it between two readings.
    const int64_t before = unix_time();
    auto debug = make(true, {"--log"});
    EXPECT_EQ(debug->PRINT_MODE, Debug::Print_mode::LOG);
    // The clock counts microseconds and the prefix shows milliseconds: 1'500'000 becomes t=1500.
    // Once the probe is set, the time comes from it instead, as t=42.
    clock.set_usec(1'500'000);
    debug->print("hello ", 7);
    Fake_probe probe;
    probe.time = 42;
    probe.rewinding = true;
    debug->set_probe(&probe);
    debug->print("again");
    const int64_t after = unix_time();

    EXPECT_EQ(out.str(), "");
    const std::vector<fs::path> files = files_in(dir / "data");
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    const auto numbers = data_file_numbers(name, "output-t");
    ASSERT_TRUE(numbers) << name;
    EXPECT_GE(numbers->first, before);
    EXPECT_LE(numbers->first, after);
    EXPECT_EQ(numbers->second, process_id());
    // Read while the file is still open: every line must already be on disk.
    EXPECT_EQ(read_all(files[0]), "[t=1500]: hello 7\n[t=42, rewinding]: again\n");
}

TEST_F(Debug_test, log_file_that_cannot_be_created_falls_back_to_the_console) {
    fs::create_directories(dir);
    // A plain file under this name keeps the data folder from being created. The temporary stream
    // closes at the end of the statement, before Debug starts.
    std::ofstream(dir / "data") << "a file where the data folder should be";
    auto debug = make(true, {"--log"});
    debug->print("still seen");
    const std::vector<std::string> lines = lines_of(out.str());
    // One notice about the log file, then the message itself without a prefix.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("log file"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "still seen");
}

TEST_F(Debug_test, log_file_on_a_full_disk_falls_back_to_the_console_once) {
    // A real full disk where a tmpfs can be mounted; else the log's name leads to /dev/full.
    Small_tmpfs disk(dir / "data", 16);
    if (disk.mounted()) {
        // Filled before Debug starts: the file can still be created, but writing to it fails.
        disk.fill();
    } else {
        const int64_t now = unix_time();
        // Debug reads the time for the name after now was taken, so links for six seconds in a row
        // cover a slow start. Opening /dev/full succeeds and writing to it fails with ENOSPC. The
        // links need the data folder to exist by now.
        for (int64_t t = now; t <= now + 5; ++t) {
            fs::create_symlink("/dev/full", dir / "data" /
                                                ("output-t" + std::to_string(t) + "-pid" +
                                                 std::to_string(process_id()) + ".log"));
        }
    }
    // Declared after disk and so destroyed before it, which closes a log still open on that disk
    // first.
    auto debug = make(true, {"--log"});
    // A notice at this point would mean that creation had failed, which is the case of the
    // previous test.
    EXPECT_EQ(out.str(), "") << "the file could be created";
    debug->print("kept as \"save.cfg.corrupt-1\"");
    debug->print("and the next line");
    const std::vector<std::string> lines = lines_of(out.str());
    // The notice comes once, and the message whose write failed follows it on the console instead
    // of being lost.
    ASSERT_EQ(lines.size(), 3u) << out.str();
    EXPECT_NE(lines[0].find("Could not write the log file"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(std::strerror(ENOSPC)), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "kept as \"save.cfg.corrupt-1\"");
    EXPECT_EQ(lines[2], "and the next line");
}

TEST_F(Debug_test, console_printing_writes_no_file) {
    auto debug = make(true);
    debug->print("x");
    // With log_ram false in the setup this call does nothing, not even create the folder.
    debug->log_ram();
    EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(Debug_test, memory_log) {
    // Has to be set before make(), which copies it into the setup.
    log_ram = true;
    auto debug = make(true);
    debug->log_ram();
    debug->log_ram();
    const std::vector<fs::path> files = files_in(dir / "data");
    // Two calls add two lines to one file, each a bare number. The file is read while Debug still
    // holds it, so the lines must not wait in a buffer.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(data_file_numbers(files[0].filename().string(), "ram-t")) << files[0];
    const std::vector<std::string> lines = lines_of(read_all(files[0]));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(all_digits(lines[0]) && all_digits(lines[1])) << lines[0];
}

// Peer and time appear only when connected, and the active states follow in a fixed order.
TEST_F(Debug_test, rich_prefix) {
    struct Case {
        bool connected, rewinding, restoring, applying;
        std::string text;
    };
    const std::vector<Case> cases = {
        {false, false, false, false, "[Disconnected peer]: msg"},
        {true, false, false, false, "[Peer=2, t=300]: msg"},
        {true, false, true, false, "[Peer=2, t=300, restoring]: msg"},
        {true, true, true, true, "[Peer=2, t=300, rewinding, restoring, applying_events]: msg"},
    };
    auto debug = make(false);
    Fake_probe probe;
    debug->set_probe(&probe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        probe.connected = c.connected;
        probe.rewinding = c.rewinding;
        probe.restoring = c.restoring;
        probe.applying = c.applying;
        out.str("");
        debug->print("msg");
        const std::string line = out.str();
        EXPECT_EQ(without_escapes(line), c.text + "\n");
        // Up to and including the first colon. In "[Disconnected peer]: msg" that is at 19, so the
        // prefix has 20 characters.
        const std::string prefix = c.text.substr(0, c.text.find(':') + 1);
        // Code 1 turns bold on and 22 turns it off, which has to happen before the blank and the
        // message.
        const std::string bold = "\x1b[1m" + prefix + "\x1b[22m msg";
        EXPECT_NE(line.find(bold), std::string::npos) << line;
        // Code 3 is italic. Comparing with the flag also checks that other lines do not start with
        // it.
        EXPECT_EQ(line.starts_with("\x1b[3m"), c.rewinding) << line;
    }
}

// The closed [b] ends with its own code, while the unclosed [i] is ended by a full reset, so it
// cannot spill into the next line.
TEST_F(Debug_test, rich_renders_the_message_markup) {
    auto debug = make(false);
    debug->print("# [b]Loading:[/b] [i]2ms");
    EXPECT_EQ(out.str(), "\x1b[1m[Disconnected peer]:\x1b[22m # \x1b[1mLoading:\x1b[22m \x1b[3m2ms\x1b[0m\n");
}

// An Array passed alone is a list of parts, and its strings are printed bare. Among other parts it
// is one value, with brackets and quotes: ["q"].
TEST_F(Debug_test, message_parts_are_joined_without_separator) {
    auto debug = make(true);
    debug->print("a", 3, "b");
    debug->print(Array{"a", 3, "b"});
    debug->print_value(Variant(Array{"a", 3, "b"}));
    debug->print("r=", 5.0, " v=", Vector2{1, 2}, " ", Array{"q"}, " ", true);
    EXPECT_EQ(out.str(), "a3b\na3b\na3b\nr=5.0 v=(1.0, 2.0) [\"q\"] true\n");
}

// check() hands its condition back, so a caller can leave on false. The message may come as one
// Array or as separate parts.
TEST_F(Debug_test, failed_check_logs_and_returns_false) {
    auto debug = make(true);
    EXPECT_TRUE(debug->check(true, "never shown"));
    EXPECT_FALSE(debug->check(false, Array{"x=", 5, ", y=", 2.5}));
    EXPECT_FALSE(debug->check(false, "count ", 3));
    EXPECT_EQ(out.str(), "ASSERTION FAILED: x=5, y=2.5\nASSERTION FAILED: count 3\n");
}

TEST_F(Debug_test, failed_check_halts_only_a_development_build) {
    for (bool release : {true, false}) {
        SCOPED_TRACE(release ? "release" : "development");
        halts.clear();
        // Declared before debug, whose callback refers to it, so it lives longer.
        std::vector<std::string> sent;
        auto debug = make(release);
        debug->remote_report = [&](const std::string& message) { sent.push_back(message); };
        EXPECT_FALSE(debug->check(false, "boom"));
        EXPECT_EQ(without_escapes(out.str()).find("ASSERTION FAILED: boom") != std::string::npos, true);
        if (release) {
            EXPECT_TRUE(halts.empty());
            EXPECT_TRUE(sent.empty());
        } else {
            // The local halt gets the text with its prefix, the other peers just the bare message,
            // since receive_remote_report() adds a prefix of its own.
            EXPECT_EQ(halts, std::vector<std::string>{"ASSERTION FAILED: boom"});
            EXPECT_EQ(sent, std::vector<std::string>{"boom"});
        }
    }
}

TEST_F(Debug_test, remote_report_is_sanitised) {
    struct Case {
        std::string received;
        std::string logged;
    };
    // Control characters are dropped, also those encoded in two bytes such as \xc2\x9b, so a
    // report stays on one line; \xc3\xa9 is a letter and stays. Each byte that is not valid UTF-8
    // becomes one replacement character, so the cut-off \xe2\x82 gives two. Exactly 1000
    // characters pass whole, and a longer text is cut there and marked. The literal before "c1" is
    // split because \x9b would otherwise take in those digits.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"two\nlines\r\t[t=0]: forged", "twolines[t=0]: forged"},
        {"\x1b[2Jcleared\x7f", "[2Jcleared"},
        {"caf\xc3\xa9 \xc2\x9b"
         "c1",
         "caf\xc3\xa9 c1"},
        {"bad \xff byte \xe2\x82", "bad \xef\xbf\xbd byte \xef\xbf\xbd\xef\xbf\xbd"},
        {std::string(1000, 'x'), std::string(1000, 'x')},
        {std::string(5000, 'y'), std::string(1000, 'y') + "... [cut]"},
    };
    auto debug = make(true);
    for (const Case& c : cases) {
        out.str("");
        debug->receive_remote_report(c.received);
        EXPECT_EQ(out.str(), "REMOTE ASSERTION FAILED: " + c.logged + "\n");
    }
    EXPECT_TRUE(halts.empty());
}

TEST_F(Debug_test, remote_report_halts_a_development_build) {
    auto debug = make(false);
    debug->receive_remote_report("peer 2 broke\n");
    // The halt gets the cleaned text: the newline at its end is gone.
    EXPECT_EQ(halts, std::vector<std::string>{"REMOTE ASSERTION FAILED: peer 2 broke"});
}

TEST_F(Debug_test, console_commands) {
    struct Case {
        std::string input;
        std::vector<std::string> reply;
    };
    // With ten objects the valid ids are 0 to 9, so 10 is the first one out of range, and 4 exists
    // but is no pimlet. An id too long for an int is out of range, not malformed. Two blanks in a
    // row make a malformed command, and "nan" is refused as a number.
    const std::vector<Case> cases = {
        {"help", {"list_ids        - List available ids", "add_fun id diff - Adds diff to fun of pimlet"}},
        {"add_fun 3 5", {"5.0 added to fun of pimlet 3"}},
        {"add_fun 3 -2.5", {"-2.5 added to fun of pimlet 3"}},
        {"add_fun 99 5", {"id 99 is out of range"}},
        {"add_fun 10 5", {"id 10 is out of range"}},
        {"add_fun -1 5", {"id -1 is out of range"}},
        {"add_fun 99999999999999999999 5", {"id 99999999999999999999 is out of range"}},
        {"add_fun 4 5", {"id 4 is not a pimlet"}},
        {"add_fun 3 five", {"diff five is not a number"}},
        {"add_fun 3 nan", {"diff nan is not a number"}},
        {"add_fun 3", {"invalid command"}},
        {"add_fun x 5", {"invalid command"}},
        {"add_fun  3 5", {"invalid command"}},
        {"add_fun 3 5 1", {"invalid command"}},
        {"", {"invalid command"}},
        {"foo 3 5", {"unknown command \"foo\""}},
        {"help me", {"invalid command"}},
    };
    auto debug = make(true);
    Fake_probe probe;
    probe.objects.assign(10, "?");
    probe.pimlets = {3};
    debug->set_probe(&probe);
    for (const Case& c : cases)
        EXPECT_EQ(debug->handle_console_input(c.input), c.reply) << c.input;
    // The rejected commands must not have reached the probe.
    EXPECT_EQ(probe.fun_added, (std::vector<std::pair<int, double>>{{3, 5.0}, {3, -2.5}}));
}

TEST_F(Debug_test, list_ids_packs_entries_below_106_characters) {
    auto debug = make(true);
    // Without objects the reply is one empty line, not an empty list.
    EXPECT_EQ(debug->handle_console_input("list_ids"), std::vector<std::string>{""});

    Fake_probe probe;
    std::vector<std::string> entries;
    // Three lengths of entry, so the lines do not break at a regular place.
    for (int id = 0; id < 40; ++id) {
        probe.objects.push_back(id % 3 == 0   ? "Pimlet(Pim " + std::to_string(id) + ")"
                                : id % 3 == 1 ? "slide"
                                              : "?");
        entries.push_back("[" + std::to_string(id) + ": " + probe.objects.back() + "]");
    }
    debug->set_probe(&probe);
    const std::vector<std::string> lines = debug->handle_console_input("list_ids");
    ASSERT_GT(lines.size(), 1u);

    size_t next = 0;
    for (const std::string& line : lines) {
        EXPECT_LT(line.size(), 106u) << line;
        // The line is its entries joined by single blanks, and the next entry would not have fit.
        std::string expected = entries.at(next++);
        // The 1 is the blank between entries. "[7: slide]" has 10 characters: after 94 it makes 94
        // + 1 + 10 = 105 and fits, after 95 it makes 106 and starts a new line.
        while (next < entries.size() && expected.size() + 1 + entries[next].size() < 106) {
            expected += " " + entries[next++];
        }
        EXPECT_EQ(line, expected);
    }
    // No entry was left out at the end.
    EXPECT_EQ(next, entries.size());
}

TEST_F(Debug_test, default_probe_reads_the_engine_clock) {
    auto debug = make(true, {"--log"});
    Fake_probe probe;
    debug->set_probe(&probe);
    // Null brings the default probe back, so probe() can still be used afterwards.
    debug->set_probe(nullptr);
    // Microseconds are cut to milliseconds, not rounded: 2'000'999 gives 2000.
    clock.set_usec(2'000'999);
    EXPECT_FALSE(debug->probe().is_connected());
    EXPECT_EQ(debug->probe().timeline_time(), 2000);
    EXPECT_EQ(debug->probe().peer_number(), 1);
    EXPECT_EQ(debug->probe().object_count(), 0);
}

}  // namespace
