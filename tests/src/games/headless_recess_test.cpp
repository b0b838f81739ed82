/*
 * Checks the command line of a recess without a display and that its outcome depends on the seed.
 * Headless_recess::from turns the arguments into an optional run and an error text; run() then
 * plays the recess and returns one line of results, which the second test compares between runs.
 */
#include "games/default/headless_recess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app.h"

TEST(Headless_recess, ArgumentsAskForARunOrAreRefused) {
    struct Case {
        std::vector<std::string> args;
        // Tells whether from() returns a run at all. A refused command line with --headless still
        // returns one, so the caller must look at the error too.
        bool run;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {{}, false, ""},
        {{"--mode", "default"}, false, ""},
        {{"--headless", "--mode", "default", "--seed", "3", "--bots-only"}, true, ""},
        {{"--headless", "--mode", "default", "--seed", "3", "--bots-only", "--seconds", "12.5"}, true, ""},
        {{"--headless", "--mode", "tag", "--seed", "3", "--bots-only"}, true, "usage"},
        {{"--headless", "--mode", "default", "--seed", "3"}, true, "usage"},
        {{"--headless", "--mode", "default", "--seed", "x", "--bots-only"}, true, "--seed"},
        {{"--headless", "--mode", "default", "--seed", "3", "--bots-only", "--seconds", "-1"},
         true,
         "--seconds"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<Headless_recess> run = Headless_recess::from(Command_line(c.args), error);
        EXPECT_EQ(run.has_value(), c.run) << ::testing::PrintToString(c.args);
        // Compares just the beginning of the message. An empty expectation matches any text this
        // way, so the next check is needed to prove that accepted arguments leave no error.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << ::testing::PrintToString(c.args);
        EXPECT_EQ(error.empty(), c.error.empty()) << ::testing::PrintToString(c.args);
    }
    std::string error;
    const Headless_recess run = *Headless_recess::from(
        Command_line({"--headless", "--mode", "default", "--seed", "42", "--bots-only", "--seconds", "12.5"}),
        error);
    EXPECT_EQ(run.seed, 42u);
    EXPECT_EQ(run.seconds, 12.5);
}

TEST(Headless_recess, OneSeedPlaysTheSameTwice) {
    // n only names the data directory, so the runs share no files; it must not affect the result.
    auto play = [](int n, uint64_t seed) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("quimpa-headless-recess-" + std::to_string(n));
        std::filesystem::remove_all(dir);
        std::ostringstream log;
        App_setup setup;
        setup.data_dir = dir;
        // A fixed locale keeps the line independent of the computer's language.
        setup.system_locale = "en_US";
        setup.out = &log;
        Headless_recess run;
        run.seed = seed;
        run.seconds = 14;
        const std::string line = run.run(setup);
        std::filesystem::remove_all(dir);
        return line;
    };
    const std::string first = play(0, 5);
    EXPECT_NE(first.find("recess seed 5: 14 s, no scoreboard, ranking "), std::string::npos) << first;
    EXPECT_NE(first.find("; titles "), std::string::npos) << first;
    EXPECT_NE(first.find("; cards "), std::string::npos) << first;
    EXPECT_EQ(play(1, 5), first);
    // Another seed names other bots and plays otherwise.
    const std::string other = play(2, 6);
    // The seed itself stands before the first colon and would make the lines differ anyway, so the
    // comparison starts at the colon.
    EXPECT_NE(other.substr(other.find(':')), first.substr(first.find(':')));
}
