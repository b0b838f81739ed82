/*
 * Exercises a seeded 32-bit generator whose draws must repeat bit for bit. Some tests run a
 * generator as a caller would, so its state carries from one draw to the next. Others pass chosen
 * raw numbers straight to the static conversions (whole_in_range, real_in_range, unit_closed,
 * unit_half_open, below), which reaches ends that a seeded run would hardly ever hit. Together
 * they fix both halves of a draw: which raw number is taken, and what it becomes.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// Every peer must draw these exact values: a change here splits online games.
TEST(Random_generator_test, golden_sequence) {
    // One generator serves the whole test, so the blocks below must keep their order and lengths.
    // The first randf takes the seventh raw number, and one extra draw anywhere shifts every
    // expectation after it.
    Random_generator g(12345);
    const std::array<uint32_t, 6> raw = {0x8630b53au, 0x16ac2a2cu, 0xbade2d7fu,
                                         0xd2f5adf8u, 0xb84deeddu, 0x9836aa9eu};
    for (uint32_t expected : raw)
        EXPECT_EQ(g.next_u32(), expected);

    // Hex literals pin the last bit of each double. Their digits repeat with a period of 32 bits,
    // as a raw number divided by 2^32 - 1 does, so randf follows the closed conversion, where the
    // largest raw number gives exactly 1.0.
    const std::array<double, 6> reals = {0x1.0f5cdf790f5cep-1, 0x1.339e3f01339e4p-6, 0x1.5c84442f5c844p-1,
                                         0x1.a32c9f2da32cap-1, 0x1.d98936b3d9893p-1, 0x1.2052a7ed2052ap-2};
    for (double expected : reals)
        EXPECT_EQ(g.randf(), expected);

    const std::array<int64_t, 6> wholes = {7, -3, -2, 8, -1, 2};
    for (int64_t expected : wholes)
        EXPECT_EQ(g.randi_range(-3, 9), expected);

    const std::array<double, 4> ranged = {0x1.211c742db11c7p+2, 0x1.3e2d78991e2d8p+1, 0x1.1fdc05e55fdcp+2,
                                          0x1.7ac5cfb13ac5cp+2};
    for (double expected : ranged)
        EXPECT_EQ(g.randf_range(-2.5, 7.25), expected);

    const std::array<bool, 6> chances = {false, true, false, true, true, false};
    for (bool expected : chances)
        EXPECT_EQ(g.chance(0.3), expected);
}

// The published PCG32 check values (seed 42, stream 54): the generator is the real one.
TEST(Random_generator_test, matches_reference_pcg32) {
    Random_generator g(42, 54);
    for (uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
        EXPECT_EQ(g.next_u32(), expected);
    }
}

// Reseeding must bring back the first number after two draws have moved the state on. The last two
// checks show that both the stream and the seed change what comes out first.
TEST(Random_generator_test, seeding_restarts_the_sequence) {
    Random_generator a(99);
    const uint32_t first = a.next_u32();
    a.next_u32();
    a.seed(99);
    EXPECT_EQ(a.next_u32(), first);
    EXPECT_EQ(a.get_seed(), 99u);
    EXPECT_NE(Random_generator(99, 1).next_u32(), Random_generator(99, 2).next_u32());
    EXPECT_NE(Random_generator(99).next_u32(), Random_generator(100).next_u32());
}

// Whatever the arguments, one call is one raw number.
TEST(Random_generator_test, each_draw_takes_one_raw_number) {
    struct Case {
        std::string name;
        std::function<void(Random_generator&)> draw;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"randf", [](Random_generator& g) { g.randf(); }},
        {"randf_range", [](Random_generator& g) { g.randf_range(-1, 3); }},
        {"randf_range of one value", [](Random_generator& g) { g.randf_range(2, 2); }},
        {"randi_range", [](Random_generator& g) { g.randi_range(0, 1000); }},
        {"randi_range of one value", [](Random_generator& g) { g.randi_range(4, 4); }},
        {"randi_range reversed", [](Random_generator& g) { g.randi_range(9, 1); }},
        {"randi_range of everything",
         [](Random_generator& g) {
             // The range holds 2^64 values, a count that does not fit in a uint64_t, so this is
             // the widest input the span arithmetic can meet.
             g.randi_range(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
         }},
        {"chance 0", [](Random_generator& g) { g.chance(0); }},
        {"chance 1", [](Random_generator& g) { g.chance(1); }},
        {"chance NaN", [nan](Random_generator& g) { g.chance(nan); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random_generator drawn(7);
        Random_generator expected(7);
        c.draw(drawn);
        // Catches a draw that returns early without touching the state, which is tempting when the
        // answer is already known (one value, chance 0 or 1). The raw step below then catches one
        // that takes two numbers or more.
        EXPECT_FALSE(drawn == expected);
        expected.next_u32();
        EXPECT_TRUE(drawn == expected);
    }
}

TEST(Random_generator_test, whole_numbers_cover_the_inclusive_range_exactly) {
    constexpr uint32_t MAX = 0xffffffffu;
    constexpr int64_t LOW = std::numeric_limits<int64_t>::min();
    constexpr int64_t HIGH = std::numeric_limits<int64_t>::max();
    struct Case {
        uint32_t raw;
        int64_t a, b, expected;
    };
    // The results follow low + floor(raw * span / 2^32), where span counts both ends. For
    // 0x80000000 in [-3, 3] the span is 7, half of it is 3.5, the floor is 3, and -3 + 3 gives 0.
    // Spans above 2^32 cannot reach every value: over the full int64_t range the results lie 2^32
    // apart, so the largest raw number stops at HIGH - 0xffffffff.
    const std::vector<Case> cases = {
        {0, 0, 1, 0},
        {0x7fffffffu, 0, 1, 0},
        {0x80000000u, 0, 1, 1},
        {MAX, 0, 1, 1},
        {MAX, 5, 5, 5},
        {0, -3, 3, -3},
        {MAX, -3, 3, 3},
        {MAX, 3, -3, 3},  // swapped
        {0x80000000u, 3, -3, 0},
        {MAX, 0, 0xffffffff, 0xffffffff},  // span 2^32: the raw number itself
        {12345, 0, 0xffffffff, 12345},
        {MAX, 0, (int64_t{1} << 33) - 1, (int64_t{1} << 33) - 2},  // span 2^33: even numbers only
        {0, LOW, HIGH, LOW},
        {MAX, LOW, HIGH, HIGH - 0xffffffff},
        {0x80000000u, LOW, HIGH, 0},
        {MAX, HIGH - 1, HIGH, HIGH},
        {0, LOW, LOW + 1, LOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.raw) + " in [" + std::to_string(c.a) + ", " + std::to_string(c.b) +
                     "]");
        EXPECT_EQ(Random_generator::whole_in_range(c.raw, c.a, c.b), c.expected);
    }
}

TEST(Random_generator_test, real_conversions_reach_their_ends) {
    constexpr uint32_t MAX = 0xffffffffu;
    EXPECT_EQ(Random_generator::unit_closed(0), 0.0);
    EXPECT_EQ(Random_generator::unit_closed(MAX), 1.0);
    EXPECT_EQ(Random_generator::unit_half_open(0), 0.0);
    EXPECT_EQ(Random_generator::unit_half_open(MAX), 1.0 - 0x1p-32);
    EXPECT_EQ(Random_generator::real_in_range(0, 2, 5), 2.0);
    EXPECT_EQ(Random_generator::real_in_range(MAX, 2, 5), 5.0);
    // Unlike whole ranges, reversed real ends are not swapped: raw 0 belongs to the first argument
    // and the largest raw number to the second.
    EXPECT_EQ(Random_generator::real_in_range(MAX, 5, 2), 2.0);
    // Product and sum rounded apart; a fused multiply-add would give 0x1.9999b1999999bp-4.
    EXPECT_EQ(Random_generator::real_in_range(640, 0.1, 0.7), 0x1.9999b1999999cp-4);

    struct Case {
        uint32_t raw;
        double p;
        bool expected;
    };
    // The comparison is strict and uses the half-open conversion. Probability 0 therefore never
    // passes, as 0 < 0 is false, while probability 1 always does, as the largest raw number gives
    // 1 - 2^-32. NaN compares false with everything.
    const std::vector<Case> chances = {
        {0, 0.0, false},          {MAX, 1.0, true},         {0, 1e-300, true},  {0x80000000u, 0.5, false},
        {0x7fffffffu, 0.5, true}, {0, std::nan(""), false}, {MAX, -1.0, false}, {0, 2.0, true},
    };
    for (const Case& c : chances) {
        SCOPED_TRACE(std::to_string(c.raw) + " below " + std::to_string(c.p));
        EXPECT_EQ(Random_generator::below(c.raw, c.p), c.expected);
    }
}

TEST(Random_generator_test, small_ranges_are_even) {
    // The fixed seed makes the counts the same on each run, so the tolerance below cannot fail now
    // and then.
    Random_generator g(2024);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        const int64_t face = g.randi_range(1, 6);
        // These must be ASSERTs: a face outside 1 to 6 would index past the counts array.
        ASSERT_GE(face, 1);
        ASSERT_LE(face, 6);
        ++counts[static_cast<size_t>(face - 1)];
    }
    for (int count : counts)
        EXPECT_NEAR(count, draws / 6, 500);  // about 5 standard deviations
}
