/*
 * Runs the operating-system layer against the real process: its environment, arguments, clocks and
 * date. Tests with many inputs walk a table of cases, and the text streamed after an expectation
 * names the row that failed. Variables are set through Scoped_environment, whose destructor puts
 * the old value back, so the next row or test does not inherit them. Side effects are kept out:
 * the data folder is only computed, and links that may be opened are judged but not opened.
 */
#include "engine/os/os.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/os/test_folder.h"

namespace fs = std::filesystem;

TEST(User_data_dir, FollowsXdgOnlyWhenAbsolute) {
    Test_folder home;
    Scoped_environment set_home("HOME", home.path().string());
    const fs::path fallback = home.path() / ".local" / "share" / "party";
    struct Case {
        const char* what;
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"absolute", "/srv/data", fs::path("/srv/data/party")},
        {"relative", "relative/data", fallback},
        {"empty", "", fallback},
        {"unset", std::nullopt, fallback},
    };
    for (const Case& c : cases) {
        // Restored at the end of each pass. HOME stays on the temporary folder for the whole test,
        // so the fallback cannot point into the real home.
        Scoped_environment set_xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(user_data_dir("party"), c.expected) << c.what;
    }
    EXPECT_FALSE(fs::exists(home.path() / ".local")) << "only ensure_directory creates it";
}

TEST(System_locale, FirstMeaningfulVariableWithoutEncoding) {
    struct Case {
        std::optional<std::string> lc_all, lc_messages, lang;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt, "en"},
        {std::nullopt, std::nullopt, "fr_FR.UTF-8@euro", "fr_FR"},
        {std::nullopt, std::nullopt, "de_DE@euro", "de_DE"},
        {"pt_BR.UTF-8", "de_DE", "fr_FR", "pt_BR"},
        {"", "de_DE.UTF-8", "fr_FR", "de_DE"},
        {"C", "POSIX", "es_ES.UTF-8", "es_ES"},
        {"C.UTF-8", std::nullopt, std::nullopt, "en"},
        {std::nullopt, std::nullopt, "POSIX", "en"},
    };
    for (const Case& c : cases) {
        // All three are set or unset for each row, because a value left by the machine running the
        // test could decide the result. Empty, C and POSIX count as no choice: C, POSIX,
        // es_ES.UTF-8 falls through to LANG and gives es_ES.
        Scoped_environment all("LC_ALL", c.lc_all);
        Scoped_environment messages("LC_MESSAGES", c.lc_messages);
        Scoped_environment lang("LANG", c.lang);
        EXPECT_EQ(system_locale(), c.expected)
            << c.lc_all.value_or("-") << " " << c.lc_messages.value_or("-") << " " << c.lang.value_or("-");
    }
}

TEST(Open_uri, OnlyWebAndMailLinks) {
    struct Case {
        std::string url;
        bool allowed;
    };
    // A known scheme is not enough: something must follow it, and a line break later in the text
    // refuses the whole link. The scheme is compared without regard to case.
    const std::vector<Case> cases = {
        {"https://example.org/help", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:someone@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"", false},
        {"https://", false},
        {"mailto:", false},
        {"httpx://example.org", false},
        {"https://example.org/\nfile:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(uri_scheme_allowed(c.url), c.allowed) << c.url;
        // Never let a test start a browser: only the refusals are run for real.
        if (!c.allowed) {
            EXPECT_EQ(open_uri(c.url).error, Error::ERR_INVALID_PARAMETER) << c.url;
        }
    }
}

TEST(Command_line, ValueAfterFirstOccurrence) {
    const Command_line line({"--windowed", "--seed", "42", "--seed", "7", "--name"});
    struct Case {
        const char* flag;
        std::optional<std::string> expected;
    };
    // The value is simply the next argument, even if it looks like a flag: --windowed yields
    // --seed. A repeated flag answers with its first occurrence, so --seed is 42 and not 7.
    const std::vector<Case> cases = {
        {"--seed", "42"},           {"--windowed", "--seed"},
        {"--name", std::nullopt},  // last argument: nothing follows
        {"--absent", std::nullopt}, {"42", "--seed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line.value_after(c.flag), c.expected) << c.flag;
    EXPECT_TRUE(line.has("--name"));
    EXPECT_FALSE(line.has("--nam"));
    EXPECT_FALSE(Command_line().has("--name"));
    EXPECT_EQ(Command_line().value_after("--name"), std::nullopt);
}

TEST(Command_line, FromArgvSkipsProgramName) {
    std::string program = "/usr/games/game", flag = "--seed", value = "3";
    char* argv[] = {program.data(), flag.data(), value.data(), nullptr};
    const Command_line line = Command_line::from_argv(3, argv);
    EXPECT_EQ(line.args(), (std::vector<std::string>{"--seed", "3"}));
    EXPECT_FALSE(line.has(program));
    EXPECT_TRUE(Command_line::from_argv(1, argv).args().empty());
}

TEST(Virtual_clock, MovesOnlyWhenTold) {
    Virtual_clock clock(1500);
    const Clock& as_clock = clock;
    EXPECT_EQ(as_clock.usec(), 1500u);
    EXPECT_EQ(as_clock.msec(), 1u);
    clock.advance_usec(998'500);
    EXPECT_EQ(as_clock.usec(), 1'000'000u);
    EXPECT_EQ(as_clock.msec(), 1000u);
    // Setting may move this clock backwards, unlike advancing it.
    clock.set_usec(999);
    EXPECT_EQ(as_clock.msec(), 0u) << "msec rounds down";
    // From 999 a plain unsigned addition would wrap round to 998, sending time backwards.
    clock.advance_usec(std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(as_clock.usec(), std::numeric_limits<uint64_t>::max()) << "saturates instead of wrapping to 0";
}

TEST(Real_clock, NeverGoesBackwards) {
    const Real_clock clock;
    uint64_t previous = clock.usec();
    for (int i = 0; i < 1000; ++i) {
        // Two readings may fall in the same microsecond, so equal values are accepted.
        const uint64_t now = clock.usec();
        EXPECT_GE(now, previous);
        previous = now;
    }
    // The two calls may be evaluated in either order. If usec() is read first and a millisecond
    // boundary passes before msec(), the latter is one higher, hence the + 1.
    EXPECT_LE(clock.msec(), clock.usec() / 1000 + 1);
}

TEST(Local_date, FieldsInRange) {
    const Local_date date = local_date();
    // The lower bounds on the year and on unix_time() assume that the machine's clock is set.
    EXPECT_GE(date.year, 2020);
    EXPECT_GE(date.month, 1);
    EXPECT_LE(date.month, 12);
    EXPECT_GE(date.day, 1);
    EXPECT_LE(date.day, 31);
    EXPECT_GE(date.weekday, 0);
    EXPECT_LE(date.weekday, 6);
    EXPECT_GT(unix_time(), 1'577'836'800) << "after 2020";
    EXPECT_EQ(process_id(), static_cast<int>(::getpid()));
}
