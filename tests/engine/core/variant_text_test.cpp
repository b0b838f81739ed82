/*
 * Checks the text form in which a Variant is saved: what is written, what is read back, and what
 * the parser refuses. The written spelling is fixed by a table, and the round-trip tests then
 * parse the text and compare with identical() from the support header, which is stricter than ==
 * about types and the bits of reals. The last two tests feed text straight to the parser, first
 * loose but legal forms, then malformed ones, which must fail with an error and a message.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "engine/core/variant.h"
#include "tests/engine/core/variant_test_support.h"

static const double inf = std::numeric_limits<double>::infinity();
static const double nan_value = std::numeric_limits<double>::quiet_NaN();

// Builds deeply nested input for the parser's depth limit: 64 levels are accepted below and 65
// refused.
static std::string repeat(std::string_view s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// Saved files depend on this exact spelling.
TEST(Variant_storage_text, spelling_of_every_type) {
    struct Case {
        Variant value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {Variant(), "null"},
        {true, "true"},
        {false, "false"},
        {5, "5"},
        {-12, "-12"},
        {5.0, "5.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {1e100, "1e+100"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan_value, "nan"},
        {"a \"b\"\\\n\t\x01", "\"a \\\"b\\\"\\\\\\n\\t\\u0001\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {std::string("\xff", 1), "\"\\xff\""},
        {Vector2{1, 2}, "Vector2(1.0, 2.0)"},
        {Rect2{{0, 0.5}, {1, 2}}, "Rect2(0.0, 0.5, 1.0, 2.0)"},
        {Color{1, 0.5, 0, 1}, "Color(1.0, 0.5, 0.0, 1.0)"},
        {Array{}, "[]"},
        {Array{1, 2.0, "x"}, "[1, 2.0, \"x\"]"},
        {Dictionary{}, "{}"},
        {Dictionary{{"a", 1}, {2, Array{3}}}, "{\"a\": 1, 2: [3]}"},
        {Byte_array{}, "Bytes(\"\")"},
        {Byte_array{0, 1, 2}, "Bytes(\"AAEC\")"},
        {Byte_array{0xff}, "Bytes(\"/w==\")"},
        {Byte_array{0xfb, 0xf0}, "Bytes(\"+/A=\")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.to_storage_text(), c.text);
        Result<Variant> back = Variant::parse_storage_text(c.text);
        ASSERT_TRUE(back.ok()) << c.text << ": " << back.message();
        // Plain == would accept 0.0 for -0.0, so the sign of zero could be lost in saving without
        // any failure.
        EXPECT_TRUE(identical(back.value(), c.value)) << c.text << " came back as " << back.value().to_text();
    }
}

TEST(Variant_storage_text, round_trip_keeps_types_and_bits) {
    // Picks values at the edges: the smallest and largest reals, the lowest int, quotes and
    // backslashes side by side, and broken UTF-8. The text with a zero byte passes its length, 8,
    // because a plain literal would end at that byte.
    const std::vector<Variant> values = {
        sample_value(),
        Array{1, 1.0, Array{2, 2.5, Array{-3, -0.0, int64_t{-9223372036854775807LL - 1}}}},
        Dictionary{{1, "int"}, {1.0, "real"}, {"1", "text"}, {true, 1}, {Variant(), 2}, {Color{}, 3}},
        Array{std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
              std::numeric_limits<double>::lowest(), std::numeric_limits<double>::min(), 1e21, 1e-7,
              9007199254740993.0, -inf, nan_value},
        Array{"", "\"", "\\", "\\\"", "\n\r\t\b\f", "/", "\x7f", "\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\x89",
              std::string("nul\0byte", 8), "\xe2\x82", "\xc0\x80 overlong", "\xed\xa0\x80 surrogate"},
        Byte_array(256, 0),
        Vector2{nan_value, -inf},
    };
    for (const Variant& v : values) {
        std::string text = v.to_storage_text();
        // It must fit on one "key=value" line of a settings file.
        EXPECT_EQ(text.find_first_of("\n\r"), std::string::npos) << text;
        // Some of the strings above hold invalid UTF-8, so this passes only if the writer escapes
        // the bad bytes instead of copying them.
        EXPECT_TRUE(is_valid_utf8(text)) << text;
        Result<Variant> back = Variant::parse_storage_text(text);
        ASSERT_TRUE(back.ok()) << text << ": " << back.message();
        EXPECT_TRUE(identical(back.value(), v)) << text << " came back as " << back.value().to_storage_text();
    }
}

TEST(Variant_storage_text, random_reals_are_exact_and_never_look_like_ints) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach every exponent, subnormals and NaNs included.
        double x = std::bit_cast<double>(random());
        // Random bits rarely give numbers of ordinary size. Every fourth value is instead a 53-bit
        // integer, which a double holds exactly, scaled by a power of two from -20 to 59. Many of
        // these are whole.
        if (i % 4 == 0)
            x = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 20);
        std::string text = Variant(x).to_storage_text();
        Result<Variant> back = Variant::parse_storage_text(text);
        ASSERT_TRUE(back.ok()) << text;
        // A whole real written without a point or an exponent would come back as an INT.
        ASSERT_TRUE(back.value().is_real()) << text;
        ASSERT_TRUE(identical(back.value(), x)) << text;
    }
}

TEST(Variant_storage_text, accepts_reasonable_hand_edits) {
    struct Case {
        std::string text;
        Variant value;
    };
    const std::vector<Case> cases = {
        {"  [ 1 ,2 ]\t", Array{1, 2}},
        {"{ \"a\" : 1 }", Dictionary{{"a", 1}}},
        {"Vector2( 1 , 2.5 )", Vector2{1, 2.5}},
        {"Color(1, 1, 1, -inf)", Color{1, 1, 1, -inf}},
        {"\"\\u00e9\\/\\ud83c\\udf89\"", "\xc3\xa9/\xf0\x9f\x8e\x89"},
        {"1E3", 1000.0},
        {"-0", 0},
        {"2.5e-1", 0.25},
        {"{1: 2, 1.0: 3}", Dictionary{{1, 2}, {1.0, 3}}},
        {repeat("[", 64) + repeat("]", 64), Variant()},  // checked for success only
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Result<Variant> got = Variant::parse_storage_text(cases[i].text);
        ASSERT_TRUE(got.ok()) << cases[i].text << ": " << got.message();
        // The last row is only required to parse, so its value is a dummy. Rows with a value to
        // compare must go before it.
        if (i + 1 < cases.size()) {
            EXPECT_TRUE(identical(got.value(), cases[i].value)) << cases[i].text;
        }
    }
}

TEST(Variant_storage_text, rejects_malformed_text) {
    // Grouped by kind: strings, numbers, words, containers, constructors, base64 and depth.
    // Numbers out of range are errors, not infinity or a clamped int. Repeated keys are judged by
    // Variant equality, so 0.0 and -0.0 clash although 1 and 1.0 do not. "AAF=" fails because its
    // last symbol carries bits that belong to no byte. The 100000 open brackets must be refused by
    // the depth limit on the way down, before recursion can use up the stack.
    const std::vector<std::string> bad = {
        "",
        "   ",
        "\"abc",
        "\"abc\\",
        "\"a\nb\"",
        "\"\\q\"",
        "\"\\u12\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"\\ud800\\u0041\"",
        "\"\\xg0\"",
        "\"\xff\"",
        "\"\xe2\x82\"",
        "01",
        "1.",
        ".5",
        "1e",
        "1e+",
        "+1",
        "--1",
        "1.0.0",
        "0x10",
        "1e400",
        "99999999999999999999",
        "-nan",
        "infinity",
        "nul",
        "True",
        "NULL",
        "null x",
        "1 2",
        "5abc",
        "[1, 2",
        "[1,]",
        "[,]",
        "[1 2]",
        "{1 2}",
        "{\"a\": 1,}",
        "{\"a\"}",
        "{[1]: 2}",
        "{Bytes(\"\"): 2}",
        "{1: 2, 1: 3}",
        "{0.0: 1, -0.0: 2}",
        "Vector2(1)",
        "Vector2(1, 2, 3)",
        "Vector2 1, 2",
        "Vector2(\"1\", 2)",
        "Vector2(1, 2",
        "Color(1, 2, 3)",
        "Rect2()",
        "Bytes(\"AAE\")",
        "Bytes(\"AA=C\")",
        "Bytes(\"AAF=\")",
        "Bytes(\"A===\")",
        "Bytes(\"AA==AAAA\")",
        "Bytes(\"AA AA\")",
        "Bytes(AAEC)",
        "Bytes(\"AAEC\"",
        "Unknown(1)",
        "[1]]",
        repeat("[", 65) + repeat("]", 65),
        repeat("{\"k\": ", 65) + "1" + repeat("}", 65),
        repeat("[", 100000),
    };
    for (const std::string& text : bad) {
        Result<Variant> got = Variant::parse_storage_text(text);
        // The streamed part runs only when the check fails, that is when a value was parsed, so
        // value() is not called on an error. The cut to 80 characters keeps the nested cases
        // printable.
        EXPECT_FALSE(got.ok()) << text.substr(0, 80) << " parsed as " << got.value().to_storage_text();
        if (!got.ok()) {
            EXPECT_EQ(got.error(), Error::ERR_PARSE_ERROR);
            EXPECT_FALSE(got.message().empty());
        }
    }
}
