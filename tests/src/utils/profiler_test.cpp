/*
 * Times named sections on a clock that moves only when a test advances it, then compares the
 * summary text exactly. The fixture builds a Debug around that clock, an output stream and a halt
 * callback, and the tests use the profiler it owns. Times are kept in microseconds and rounded to
 * whole milliseconds only for display. Misused stops, a profiler that is switched off and the
 * summary printed when Debug leaves the tree are covered as well.
 */
#include "utils/profiler.h"

#include <gtest/gtest.h>

#include <sstream>

#include "utils/debug.h"

namespace {

class Profiler_test : public ::testing::Test {
  protected:
    // Replaces the Debug of an earlier call, so a Profiler reference taken from that one must not
    // be used afterwards. The clock, the output and the halt list belong to the fixture and carry
    // over.
    Debug& make(bool release = true) {
        Debug::Setup setup;
        setup.release = release;
        setup.profiler_clock = &clock;
        setup.out = &out;
        setup.halt = [this](const std::string& message) { halts.push_back(message); };
        debug = std::make_unique<Debug>(std::move(setup));
        return *debug;
    }

    // The section lasts exactly the given time, since nothing else moves the clock between start
    // and stop.
    void time(Profiler& profiler, const std::string& name, uint64_t usec) {
        profiler.start(name);
        clock.advance_usec(usec);
        profiler.stop(name);
    }

    // The section lines, without the frame around them.
    static std::vector<std::string> sections(const Profiler& profiler) {
        std::vector<std::string> lines = profiler.lines();
        // Cuts off the two heading lines and the closing line. Without sections these three are
        // all there is, and the range is empty.
        return {lines.begin() + 2, lines.end() - 1};
    }

    Virtual_clock clock{5'000'000};
    std::ostringstream out;
    std::vector<std::string> halts;
    // Declared last so that it is destroyed first, while the clock and the stream it points to
    // still exist.
    std::unique_ptr<Debug> debug;
};

TEST_F(Profiler_test, summary_lines) {
    Profiler& profiler = make().profiler();
    for (uint64_t usec : {1200, 800, 1000})
        time(profiler, "Loading scene", usec);
    time(profiler, "Instantiate scene", 2500);
    // The five timings add up to 7000, so the average is 1400 and shows as 1ms; the extremes 400
    // and 3600 show as 0ms and 4ms. The section keeps the place of its first start although it is
    // timed again after the other one.
    for (uint64_t usec : {400, 3600})
        time(profiler, "Loading scene", usec);
    EXPECT_EQ(profiler.lines(), (std::vector<std::string>{
                                    "########################",
                                    "### PROFILER RESULTS ###",
                                    "# [b]Loading scene:[/b] 5 times, range [ 0ms ; 4ms ], average 1ms",
                                    "# [b]Instantiate scene:[/b] 3ms",
                                    "########################",
                                }));
}

TEST_F(Profiler_test, three_timings_of_about_a_millisecond) {
    Profiler& profiler = make().profiler();
    // 800 and 1200 both round to 1ms, so the range looks like a single value though the timings
    // differ.
    for (uint64_t usec : {1200, 800, 1000})
        time(profiler, "Regular collisions", usec);
    EXPECT_EQ(
        sections(profiler),
        std::vector<std::string>{"# [b]Regular collisions:[/b] 3 times, range [ 1ms ; 1ms ], average 1ms"});
}

TEST_F(Profiler_test, rounds_to_the_nearest_millisecond) {
    struct Case {
        std::vector<uint64_t> timings;
        std::string text;
    };
    // Halves go up. The average is rounded from the microseconds, not from the rounded timings:
    // 1000 and 1998 average 1499, which shows as 1ms, although they are listed as 1ms and 2ms.
    const std::vector<Case> cases = {
        {{1499}, "1ms"},
        {{1500}, "2ms"},
        {{499}, "0ms"},
        {{0}, "0ms"},
        {{1000, 2000}, "2 times, range [ 1ms ; 2ms ], average 2ms"},
        {{1000, 1998}, "2 times, range [ 1ms ; 2ms ], average 1ms"},
    };
    for (const Case& c : cases) {
        Profiler profiler(&clock);
        for (uint64_t usec : c.timings)
            time(profiler, "s", usec);
        EXPECT_EQ(sections(profiler), std::vector<std::string>{"# [b]s:[/b] " + c.text});
    }
}

TEST_F(Profiler_test, section_never_stopped) {
    Profiler& profiler = make().profiler();
    // A section is listed from its start on, so one that is still running appears ahead of a later
    // one that has finished.
    profiler.start("Canceling preloading");
    time(profiler, "Manual collisions", 1000);
    EXPECT_EQ(sections(profiler), (std::vector<std::string>{"# [b]Canceling preloading:[/b] never completed",
                                                            "# [b]Manual collisions:[/b] 1ms"}));
}

TEST_F(Profiler_test, stop_without_a_name_ends_the_last_started) {
    Profiler& profiler = make().profiler();
    profiler.start("outer");
    profiler.start("inner");
    clock.advance_usec(3000);
    // Ends "inner", the latest start, and leaves "outer" running.
    profiler.stop();
    EXPECT_EQ(sections(profiler),
              (std::vector<std::string>{"# [b]outer:[/b] never completed", "# [b]inner:[/b] 3ms"}));
}

TEST_F(Profiler_test, stray_stop_is_a_failed_check_and_changes_nothing) {
    for (bool release : {true, false}) {
        SCOPED_TRACE(release ? "release" : "development");
        halts.clear();
        Profiler& profiler = make(release).profiler();
        time(profiler, "known", 1000);
        const std::vector<std::string> before = profiler.lines();
        profiler.stop("nope");
        // Time passes here so that a wrongly accepted second stop would change the timings and
        // show up in the comparison.
        clock.advance_usec(5000);
        profiler.stop("known");  // already stopped
        EXPECT_EQ(profiler.lines(), before);
        // A release build writes the failed checks to the output and goes on; a development build
        // hands them to the halt callback.
        EXPECT_EQ(halts.size(), release ? 0u : 2u);
        if (release) {
            EXPECT_EQ(out.str(),
                      "ASSERTION FAILED: Profiler: section \"nope\" was never started\n"
                      "ASSERTION FAILED: Profiler: section \"known\" is not running\n");
        }
        // The stream outlives the Debug of this round, so it is emptied for the next one.
        out.str("");
    }
}

TEST_F(Profiler_test, off_records_nothing) {
    Debug& debug = make();
    Profiler& profiler = debug.profiler();
    profiler.on = false;
    time(profiler, "s", 1000);
    // While the profiler is off, a stray stop is not even a failed check, so nothing is written
    // for it.
    profiler.stop("unknown");
    debug.exit_tree();
    EXPECT_EQ(sections(profiler), std::vector<std::string>{});
    EXPECT_EQ(out.str(), "");
}

TEST_F(Profiler_test, debug_shows_the_summary_when_it_leaves_the_tree) {
    Debug& debug = make();
    time(debug.profiler(), "Pimlet config ready", 2000);
    // Leaving the tree prints the same lines that lines() gives, each ended by a line break.
    debug.exit_tree();
    EXPECT_EQ(out.str(),
              "########################\n### PROFILER RESULTS ###\n"
              "# [b]Pimlet config ready:[/b] 2ms\n########################\n");
}

}  // namespace
