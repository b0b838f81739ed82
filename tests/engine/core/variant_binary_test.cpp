#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "engine/core/variant.h"
#include "tests/engine/core/variant_test_support.h"

static const double inf = std::numeric_limits<double>::infinity();
static const double nan_value = std::numeric_limits<double>::quiet_NaN();

static Byte_array cat(std::initializer_list<Byte_array> parts) {
    Byte_array out;
    for (const Byte_array& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

static Byte_array u32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

static Byte_array text_bytes(std::string_view s) {
    return cat({{5}, u32(static_cast<uint32_t>(s.size())), Byte_array(s.begin(), s.end())});
}

// The layout is a file format: these bytes must never change.
TEST(Variant_binary, layout_is_fixed) {
    struct Case {
        Variant value;
        Byte_array bytes;
    };
    const std::vector<Case> cases = {
        {Variant(), {0}},
        {false, {1, 0}},
        {true, {1, 1}},
        {1, {2, 1, 0, 0, 0}},
        {-1, {2, 0xff, 0xff, 0xff, 0xff}},
        {int64_t{INT32_MAX}, {2, 0xff, 0xff, 0xff, 0x7f}},
        {int64_t{INT32_MIN}, {2, 0, 0, 0, 0x80}},
        {int64_t{INT32_MAX} + 1, {3, 0, 0, 0, 0x80, 0, 0, 0, 0}},
        {int64_t{INT32_MIN} - 1, {3, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0xff}},
        {1.0, {4, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
        {"ab", {5, 2, 0, 0, 0, 'a', 'b'}},
        {Vector2{1, -2}, {6, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0xc0}},
        {Array{}, {9, 0, 0, 0, 0}},
        {Array{Variant(), true}, {9, 2, 0, 0, 0, 0, 1, 1}},
        {Dictionary{{"a", 7}}, {10, 1, 0, 0, 0, 5, 1, 0, 0, 0, 'a', 2, 7, 0, 0, 0}},
        {Byte_array{7, 8}, {11, 2, 0, 0, 0, 7, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encode_binary(c.value), c.bytes) << c.value.to_text();
    Byte_array rect = encode_binary(Rect2{{1, 2}, {3, 4}});
    Byte_array color = encode_binary(Color{1, 2, 3, 4});
    ASSERT_EQ(rect.size(), 33u);
    EXPECT_EQ(rect[0], 7);
    EXPECT_EQ(color[0], 8);
    EXPECT_TRUE(std::equal(rect.begin() + 1, rect.end(), color.begin() + 1));
}

TEST(Variant_binary, round_trip_keeps_types_and_bits) {
    double odd_nan = std::bit_cast<double>(uint64_t{0xfff0000000000123});
    const std::vector<Variant> values = {
        Variant(),
        true,
        0,
        1,
        1.0,
        -0.0,
        int64_t{std::numeric_limits<int64_t>::min()},
        int64_t{std::numeric_limits<int64_t>::max()},
        std::numeric_limits<double>::denorm_min(),
        inf,
        -inf,
        nan_value,
        odd_nan,
        "",
        "\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\x89 \"\\\n",
        Vector2{0.1, -0.0},
        Rect2{{1, 2}, {3, 4}},
        Color{0.2, 0.4, 0.6, 0.8},
        Array{1, 1.0, Array{2, 2.0}},
        Dictionary{{1, "int"}, {1.0, "real"}, {"1", "text"}},
        Byte_array{0, 255, 10},
        sample_value(),
    };
    for (const Variant& v : values) {
        Byte_array bytes = encode_binary(v);
        Result<Variant> back = decode_binary(bytes);
        ASSERT_TRUE(back.ok()) << v.to_text() << ": " << back.message();
        EXPECT_TRUE(identical(back.value(), v, true))
            << v.to_text() << " came back as " << back.value().to_text();
    }
    Byte_array appended = {42};
    encode_binary_into(7, appended);
    EXPECT_EQ(appended, (Byte_array{42, 2, 7, 0, 0, 0}));
}

TEST(Variant_binary, small_int_in_wide_form_is_still_an_int) {
    Result<Variant> got = decode_binary(Byte_array{3, 5, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(got.ok());
    EXPECT_TRUE(identical(got.value(), 5));
}

TEST(Variant_binary, every_truncation_is_rejected) {
    Byte_array bytes = encode_binary(sample_value());
    for (size_t n = 0; n < bytes.size(); ++n) {
        Result<Variant> got = decode_binary(bytes.data(), n);
        EXPECT_FALSE(got.ok()) << "cut at " << n;
        EXPECT_EQ(got.error(), Error::ERR_INVALID_DATA);
    }
}

TEST(Variant_binary, rejects_malformed_input) {
    struct Case {
        const char* why;
        Byte_array bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"unknown tag", {12}},
        {"unknown tag 255", {255}},
        {"unknown tag inside array", {9, 1, 0, 0, 0, 40}},
        {"bool not 0 or 1", {1, 2}},
        {"trailing byte", {2, 1, 0, 0, 0, 0}},
        {"two values", {0, 0}},
        {"array count too small", {9, 1, 0, 0, 0, 0, 0}},
        {"array count too large", {9, 3, 0, 0, 0, 0, 0}},
        {"dictionary count too large", {10, 2, 0, 0, 0, 0, 0}},
        {"huge array count", cat({{9}, u32(0xFFFFFFFF), {0, 0, 0, 0, 0}})},
        {"huge dictionary count", cat({{10}, u32(0xFFFFFFFF), {0, 0, 0, 0, 0}})},
        {"huge text length", cat({{5}, u32(0xFFFFFFFF), {'a', 'b', 'c', 'd', 'e'}})},
        {"huge byte array length", cat({{11}, u32(0xFFFFFFFF), {1, 2, 3, 4, 5}})},
        {"text longer than data", cat({{5}, u32(6), {'a', 'b', 'c', 'd', 'e'}})},
        {"dictionary count beyond pairs left", cat({{10}, u32(3), {0, 0, 0, 0, 0}})},
        {"duplicate key", cat({{10}, u32(2), {2, 1, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0}})},
        {"duplicate key across int widths",
         cat({{10}, u32(2), {2, 1, 0, 0, 0, 0}, {3, 1, 0, 0, 0, 0, 0, 0, 0, 0}})},
        {"duplicate text key", cat({{10}, u32(2), text_bytes("k"), {0}, text_bytes("k"), {0}})},
        {"array key", cat({{10}, u32(1), {9, 0, 0, 0, 0}, {0}})},
        {"dictionary key", cat({{10}, u32(1), {10, 0, 0, 0, 0}, {0}})},
        {"byte array key", cat({{10}, u32(1), {11, 0, 0, 0, 0}, {0}})},
        {"invalid UTF-8 byte", text_bytes("\xff")},
        {"overlong UTF-8", text_bytes("\xc0\x80")},
        {"UTF-8 surrogate", text_bytes("\xed\xa0\x80")},
        {"UTF-8 past U+10FFFF", text_bytes("\xf4\x90\x80\x80")},
        {"cut UTF-8 sequence", text_bytes("ok\xe2\x82")},
        {"stray continuation byte", text_bytes("a\x80")},
        {"invalid UTF-8 in key", cat({{10}, u32(1), text_bytes("\xfe"), {0}})},
    };
    // Without a size budget only the checks against the bytes left stand between a forged count and a
    // huge allocation (which would abort under the sanitizers, or throw).
    Decode_limits unlimited;
    unlimited.max_size = SIZE_MAX;
    for (const Case& c : cases) {
        for (const Decode_limits& limits : {Decode_limits{}, unlimited}) {
            Result<Variant> got = decode_binary(c.bytes, limits);
            EXPECT_FALSE(got.ok()) << c.why;
            EXPECT_EQ(got.error(), Error::ERR_INVALID_DATA) << c.why;
            EXPECT_FALSE(got.message().empty()) << c.why;
        }
    }
}

TEST(Variant_binary, keys_that_differ_only_in_type_are_not_duplicates) {
    Byte_array bytes =
        cat({{10}, u32(3), {2, 1, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0}, text_bytes("1"), {0}});
    Result<Variant> got = decode_binary(bytes);
    ASSERT_TRUE(got.ok()) << got.message();
    EXPECT_EQ(got.value().as_dictionary().size(), 3u);
}

// A text may hold any bytes (the storage text keeps them), but the decoder accepts only UTF-8: what the
// encoder writes must always read back, or one stray byte would make a whole save unreadable.
TEST(Variant_binary, text_that_is_not_utf8_is_written_readable) {
    const std::string bad = "\xef\xbf\xbd";  // U+FFFD
    struct Case {
        Variant value;
        Variant expected;
    };
    const std::vector<Case> cases = {
        {"ok\xff", "ok" + bad},
        {"\xc0\x80 \xe2\x82", bad + bad + " " + bad + bad},
        {Array{"\xfe", "\xe6\x97\xa5"}, Array{bad, "\xe6\x97\xa5"}},
        {Dictionary{{"\xff", "\xfe"}, {1, 2}}, Dictionary{{bad, bad}, {1, 2}}},
        // Two keys that repair to the same text: the first one stays.
        {Dictionary{{"\xff", 1}, {"\xfe", 2}, {"x", 3}}, Dictionary{{bad, 1}, {"x", 3}}},
    };
    for (const Case& c : cases) {
        Result<Variant> back = decode_binary(encode_binary(c.value));
        ASSERT_TRUE(back.ok()) << c.value.to_storage_text() << ": " << back.message();
        EXPECT_TRUE(identical(back.value(), c.expected, true))
            << c.value.to_storage_text() << " came back as " << back.value().to_storage_text();
    }
}

static Byte_array nested_arrays(size_t depth) {
    Byte_array out;
    for (size_t i = 0; i < depth; ++i)
        out.insert(out.end(), {9, 1, 0, 0, 0});
    out.push_back(0);
    return out;
}

TEST(Variant_binary, nesting_depth_is_bounded) {
    EXPECT_TRUE(decode_binary(nested_arrays(64)).ok());
    EXPECT_FALSE(decode_binary(nested_arrays(65)).ok());
    // Far deeper than any stack could take if the limit were not checked before descending.
    EXPECT_FALSE(decode_binary(nested_arrays(1000000)).ok());

    Decode_limits shallow;
    shallow.max_depth = 2;
    EXPECT_TRUE(decode_binary(nested_arrays(2), shallow).ok());
    EXPECT_FALSE(decode_binary(nested_arrays(3), shallow).ok());
    Byte_array dict_in_array = cat({{9}, u32(1), {10}, u32(1), {0}, {9}, u32(0)});
    EXPECT_FALSE(decode_binary(dict_in_array, shallow).ok());
    shallow.max_depth = 0;
    EXPECT_TRUE(decode_binary(Byte_array{2, 1, 0, 0, 0}, shallow).ok());
    EXPECT_FALSE(decode_binary(Byte_array{9, 0, 0, 0, 0}, shallow).ok());
}

TEST(Variant_binary, size_limit_bounds_input_and_decoded_memory) {
    Decode_limits small;
    small.max_size = 1000;
    EXPECT_FALSE(decode_binary(Byte_array(1001, 0), small).ok());
    // 205 bytes of input, but 200 Variants take far more than 1000 bytes once decoded.
    Byte_array many_nulls = cat({{9}, u32(200), Byte_array(200, 0)});
    EXPECT_TRUE(decode_binary(many_nulls).ok());
    EXPECT_FALSE(decode_binary(many_nulls, small).ok());
    EXPECT_TRUE(decode_binary(cat({{9}, u32(10), Byte_array(10, 0)}), small).ok());
}

// Random corruption of a realistic value must give an error or some value, never a crash (the
// sanitizers watch); whatever does decode must survive another round trip unchanged.
TEST(Variant_binary, corrupted_bytes_never_crash) {
    const Byte_array original = encode_binary(sample_value());
    std::mt19937 random(7);
    int decoded = 0;
    for (int round = 0; round < 4000; ++round) {
        Byte_array bytes = original;
        int flips = 1 + static_cast<int>(random() % 3);
        for (int f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        Result<Variant> got = decode_binary(bytes);
        if (!got.ok()) continue;
        ++decoded;
        Result<Variant> again = decode_binary(encode_binary(got.value()));
        ASSERT_TRUE(again.ok());
        EXPECT_TRUE(identical(again.value(), got.value(), true));
    }
    EXPECT_GT(decoded, 0);  // some flips only change payload bytes
}

TEST(Variant_utf8, validity) {
    struct Case {
        std::string text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"plain", true},
        {std::string("\0", 1), true},
        {"\xc3\xa9", true},
        {"\xef\xbf\xbf", true},
        {"\xf4\x8f\xbf\xbf", true},
        {"\xc3", false},
        {"\xc1\xbf", false},
        {"\xe0\x9f\xbf", false},
        {"\xf0\x8f\xbf\xbf", false},
        {"\xed\xbf\xbf", false},
        {"\xf5\x80\x80\x80", false},
        {"\xc3\xa9\xa9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
}
