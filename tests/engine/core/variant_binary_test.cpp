/*
 * Pins down the binary form of Variant values from both sides. Encoder tests compare exact bytes,
 * while decoder tests feed hand-built or damaged bytes and expect either a value or
 * ERR_INVALID_DATA. The small helpers build those bytes: form() puts the version byte in front,
 * text_bytes() makes a short text, and cat() joins parts. Round trips tie the two sides together,
 * and Decode_limits bounds the nesting and memory that an input may ask for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "engine/core/variant.h"
#include "tests/engine/core/variant_test_support.h"

static const double inf = std::numeric_limits<double>::infinity();
static const double nan_value = std::numeric_limits<double>::quiet_NaN();

// Joins the parts in order, so that an expected form can mix literal bytes with long runs.
static Byte_array cat(std::initializer_list<Byte_array> parts) {
    Byte_array out;
    for (const Byte_array& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A whole form: the version byte, then the value's bytes.
static Byte_array form(std::initializer_list<Byte_array> parts) {
    return cat({{BINARY_FORM_VERSION}, cat(parts)});
}

// Writes the one-byte head of a short text, 48 plus the length, so "ab" starts with 50. Valid up
// to 47 bytes (head 95); longer texts need tag 5 and a separate length.
static Byte_array text_bytes(std::string_view s) {
    return cat({{static_cast<uint8_t>(48 + s.size())}, Byte_array(s.begin(), s.end())});
}

// Nine full groups of a variable-length integer: each byte carries 7 bits and a flag that more
// follow, so together they hold 63 one bits and demand a tenth byte.
static const Byte_array nine_ff = Byte_array(9, 0xff);

// Peers and stored values must agree on these bytes: a change needs a new version number.
TEST(Variant_binary, layout_is_fixed) {
    struct Case {
        Variant value;
        Byte_array bytes;
    };
    // The cases sit on the edges where one form gives way to another. Integers from -32 to 127 are
    // a single byte, 128 plus the value. Others follow tag 3 in zigzag order, 7 bits to a byte
    // with the lowest first: 128 becomes 256 and so 0x80 0x02, and -33 becomes 65, which is 0x41.
    // Arrays of up to 15 elements put the count in the head, 16 plus the count; 300 needs tag 9
    // and the count as 0xac 0x02.
    const std::vector<Case> cases = {
        {Variant(), {0}},
        {false, {1}},
        {true, {2}},
        {0, {128}},
        {1, {129}},
        {-1, {127}},
        {127, {255}},
        {-32, {96}},
        {128, {3, 0x80, 0x02}},
        {-33, {3, 0x41}},
        {int64_t{1} << 40, {3, 0x80, 0x80, 0x80, 0x80, 0x80, 0x40}},
        {std::numeric_limits<int64_t>::max(), cat({{3, 0xfe}, Byte_array(8, 0xff), {1}})},
        {std::numeric_limits<int64_t>::min(), cat({{3}, nine_ff, {1}})},
        {1.0, {4, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
        {"ab", {50, 'a', 'b'}},
        {"", {48}},
        {std::string(47, 'x'), cat({{95}, Byte_array(47, 'x')})},
        {std::string(48, 'x'), cat({{5, 48}, Byte_array(48, 'x')})},
        {Vector2{1, -2}, {6, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0xc0}},
        {Array{}, {16}},
        {Array{Variant(), true}, {18, 0, 2}},
        {Array(15, Variant()), cat({{31}, Byte_array(15, 0)})},
        {Array(300, Variant()), cat({{9, 0xac, 0x02}, Byte_array(300, 0)})},
        {Dictionary{}, {32}},
        {Dictionary{{"a", 7}}, {33, 49, 'a', 135}},
        {Byte_array{7, 8}, {11, 2, 7, 8}},
        {Byte_array{}, {11, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encode_binary(c.value), form({c.bytes})) << c.value.to_text();
    // One pair more than a short head can hold: 32 + 16 would be 48, which already means a short
    // text. The long form is tag 10, the count 16, then the first key 0 as 128.
    Dictionary sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.set(i, Variant());
    const Byte_array sixteen_bytes = encode_binary(sixteen);
    EXPECT_EQ(Byte_array(sixteen_bytes.begin(), sixteen_bytes.begin() + 4),
              (Byte_array{BINARY_FORM_VERSION, 10, 16, 128}));
    Byte_array rect = encode_binary(Rect2{{1, 2}, {3, 4}});
    Byte_array color = encode_binary(Color{1, 2, 3, 4});
    // One version byte, one tag and four doubles of 8 bytes make 34. The size is asserted first,
    // since the lines below index into the bytes.
    ASSERT_EQ(rect.size(), 34u);
    EXPECT_EQ(rect[1], 7);
    EXPECT_EQ(color[1], 8);
    // Both hold 1, 2, 3, 4 in the same order, so they may differ in the tag only.
    EXPECT_TRUE(std::equal(rect.begin() + 2, rect.end(), color.begin() + 2));
}

TEST(Variant_binary, writer_lays_out_an_array_from_parts) {
    Array args;
    for (int i = 0; i < 20; ++i)
        args.push_back(Array{i, "x", Vector2{1.0 * i, 2}});
    Array whole{"call_name"};
    whole.insert(whole.end(), args.begin(), args.end());

    // Starts with a byte of its own to show that the writer appends and leaves what is already
    // there.
    Byte_array buffer = {42};
    {
        // This block never calls finish(), so the buffer has to be complete once the writer goes
        // out of scope.
        Binary_writer writer(buffer);
        // The head promises the number of values that follow, here the call name and 20 arguments.
        // The writer is given the count up front, so it must match the values written afterwards.
        writer.array_head(args.size() + 1);
        writer.text("call_name");
        for (const Variant& arg : args)
            writer.value(arg);
    }
    EXPECT_EQ(buffer, cat({{42}, encode_binary(whole)}));

    // A kept buffer gives the same bytes again without growing.
    buffer.clear();
    // Clearing a vector keeps its capacity, and the earlier content was one byte longer, so the
    // same form fits without a new allocation.
    const size_t capacity = buffer.capacity();
    Binary_writer writer(buffer);
    writer.value(whole);
    writer.finish();
    EXPECT_EQ(buffer, encode_binary(whole));
    EXPECT_EQ(buffer.capacity(), capacity);

    // Once finished, the buffer is the owner's again: another writer may refill it meanwhile.
    buffer.clear();
    encode_binary_into(Array(5000, Variant()), buffer);
    const Byte_array refilled = buffer;
    // A second finish() must leave the buffer alone. If the writer still applied its own idea of
    // the length, it would cut or overwrite the 5000 nulls written since.
    writer.finish();
    EXPECT_EQ(buffer, refilled);
}

TEST(Variant_binary, round_trip_keeps_types_and_bits) {
    // A NaN with its sign bit set and a payload of 0x123. Comparing with == could not tell whether
    // these bits survive, as NaN equals nothing, and it would also miss the sign of -0.0.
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
    // encode_binary_into adds to the buffer and does not replace it: the 42 stays, then come the
    // version and 128 + 7.
    Byte_array appended = {42};
    encode_binary_into(7, appended);
    EXPECT_EQ(appended, (Byte_array{42, BINARY_FORM_VERSION, 135}));
}

TEST(Variant_binary, longer_forms_than_needed_still_read) {
    struct Case {
        Byte_array bytes;
        Variant value;
    };
    // The encoder picks the shortest form, but the decoder does not insist on it. Zigzag 10 means
    // 5, and 0x8a 0x80 0x00 is the same 10 padded with empty groups. Different bytes can therefore
    // give the same value, so bytes cannot stand in for values in a comparison.
    const std::vector<Case> cases = {
        {form({{3, 10}}), 5},
        {form({{3, 0x8a, 0x80, 0x00}}), 5},
        {form({{5, 1, 'a'}}), "a"},
        {form({{9, 1, 0}}), Array{Variant()}},
        {form({{10, 1, 129, 0}}), Dictionary{{1, Variant()}}},
    };
    for (const Case& c : cases) {
        Result<Variant> got = decode_binary(c.bytes);
        ASSERT_TRUE(got.ok()) << c.value.to_text() << ": " << got.message();
        EXPECT_TRUE(identical(got.value(), c.value)) << c.value.to_text();
    }
}

TEST(Variant_binary, a_form_of_another_version_is_refused) {
    for (uint8_t version : {uint8_t{0}, uint8_t{2}, uint8_t{255}}) {
        Byte_array bytes = encode_binary(Array{1, "a"});
        // A well-formed value with only its first byte changed, so the version is the one reason
        // left for refusing it.
        bytes[0] = version;
        Result<Variant> got = decode_binary(bytes);
        ASSERT_FALSE(got.ok()) << int{version};
        EXPECT_EQ(got.error(), Error::ERR_INVALID_DATA);
        EXPECT_NE(got.message().find("version " + std::to_string(version)), std::string::npos)
            << got.message();
    }
}

// A dictionary of keys that share one slot under the values' own hash, as a peer could send.
TEST(Variant_binary, a_packet_of_colliding_keys_decodes) {
    // If the table placed keys by that hash alone, each insert would have to pass the earlier
    // ones, some 59 million steps for this many keys. The probe bound at the end checks that the
    // decoded dictionary spreads them out.
    const std::vector<int64_t> keys = keys_with_one_hash_slot(10900);
    Dictionary sent;
    for (int64_t key : keys)
        sent.set(key, Variant());
    const Byte_array bytes = encode_binary(sent);
    Result<Variant> got = decode_binary(bytes);
    ASSERT_TRUE(got.ok()) << got.message();
    ASSERT_TRUE(identical(got.value(), sent));
    EXPECT_LT(got.value().as_dictionary().longest_probe(), 64u);
}

TEST(Variant_binary, every_truncation_is_rejected) {
    Byte_array bytes = encode_binary(sample_value());
    // Stops one short of the full size, the only length that must decode. Any shorter prefix has
    // to be noticed, including one that ends exactly between two elements.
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
    // A length of 2^32 - 1 in variable-length form: four groups of 7 one bits and a last group of
    // 4.
    const Byte_array huge = {0xff, 0xff, 0xff, 0xff, 0x0f};
    // A count is checked against the bytes left: an element takes at least one byte and a pair at
    // least two, so 3 pairs with 5 bytes left are refused. Duplicate keys are found by value and
    // not by bytes, since 129 and the pair 3, 2 both mean 1. An integer may use ten bytes, the
    // last adding only bit 64 of the zigzag number's 64, hence the refusal of 0x02 there.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"version alone", {BINARY_FORM_VERSION}},
        {"unknown version", {2, 0}},
        {"unknown tag", form({{12}})},
        {"unknown tag 15", form({{15}})},
        {"unknown tag inside array", form({{17, 13}})},
        {"trailing byte", form({{129, 0}})},
        {"two values", form({{0, 0}})},
        {"array count too small", form({{17, 0, 0}})},
        {"array count too large", form({{19, 0, 0}})},
        {"dictionary count too large", form({{34, 0, 0}})},
        {"huge array count", form({{9}, huge, {0, 0, 0, 0, 0}})},
        {"huge dictionary count", form({{10}, huge, {0, 0, 0, 0, 0}})},
        {"huge text length", form({{5}, huge, {'a', 'b', 'c', 'd', 'e'}})},
        {"huge byte array length", form({{11}, huge, {1, 2, 3, 4, 5}})},
        {"integer of 65 bits", form({{3}, nine_ff, {0x02}})},
        {"integer of eleven bytes", form({{3}, nine_ff, {0x81, 0x00}})},
        {"cut integer", form({{3, 0x80}})},
        {"cut count", form({{9, 0x80}})},
        {"text longer than data", form({{5, 6, 'a', 'b', 'c', 'd', 'e'}})},
        {"short text longer than data", form({{52, 'a', 'b'}})},
        {"cut real", form({{4, 0, 0, 0}})},
        {"dictionary count beyond pairs left", form({{10, 3, 0, 0, 0, 0, 0}})},
        {"duplicate key", form({{34, 129, 0, 129, 0}})},
        {"duplicate key across int forms", form({{34, 129, 0, 3, 2, 0}})},
        {"duplicate text key", form({{34}, text_bytes("k"), {0}, text_bytes("k"), {0}})},
        {"array key", form({{33, 16, 0}})},
        {"long array key", form({{33, 9, 0, 0}})},
        {"dictionary key", form({{33, 32, 0}})},
        {"long dictionary key", form({{33, 10, 0, 0}})},
        {"byte array key", form({{33, 11, 0, 0}})},
        {"invalid UTF-8 byte", form({text_bytes("\xff")})},
        {"invalid UTF-8 in a long text", form({{5, 50}, Byte_array(49, 'a'), {0xff}})},
        {"overlong UTF-8", form({text_bytes("\xc0\x80")})},
        {"UTF-8 surrogate", form({text_bytes("\xed\xa0\x80")})},
        {"UTF-8 past U+10FFFF", form({text_bytes("\xf4\x90\x80\x80")})},
        {"cut UTF-8 sequence", form({text_bytes("ok\xe2\x82")})},
        {"stray continuation byte", form({text_bytes("a\x80")})},
        {"invalid UTF-8 in key", form({{33}, text_bytes("\xfe"), {0}})},
    };
    // Without a size budget only the checks against the bytes left stand between a forged count and a
    // huge allocation (which would abort under the sanitizers, or throw).
    Decode_limits unlimited;
    unlimited.max_size = SIZE_MAX;
    for (const Case& c : cases) {
        // Each input must fail under both limits, so that the default size budget does not hide a
        // missing check.
        for (const Decode_limits& limits : {Decode_limits{}, unlimited}) {
            Result<Variant> got = decode_binary(c.bytes, limits);
            EXPECT_FALSE(got.ok()) << c.why;
            EXPECT_EQ(got.error(), Error::ERR_INVALID_DATA) << c.why;
            EXPECT_FALSE(got.message().empty()) << c.why;
        }
    }
}

TEST(Variant_binary, keys_that_differ_only_in_type_are_not_duplicates) {
    // Three pairs with null values, whose keys are the integer 1, the real 1.0 and the text "1".
    Byte_array bytes = form({{35, 129, 0}, {4, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0}, text_bytes("1"), {0}});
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
    // Each byte that fits no valid sequence gets its own replacement, so the cut two-byte sequence
    // becomes two of them. Keys are repaired like values. When two keys become equal, the later
    // pair is left out and the written count shrinks with it, because the decoder refuses
    // duplicate keys and counts that do not match.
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

// Byte 17 is an array of one element, so each one opens a level and the final 0 is the null at the
// bottom: depth 2 gives [[null]].
static Byte_array nested_arrays(size_t depth) {
    Byte_array out = {BINARY_FORM_VERSION};
    out.insert(out.end(), depth, 17);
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
    // An array holding a dictionary whose value is an empty array: three levels, so arrays and
    // dictionaries count toward the same limit.
    Byte_array dict_in_array = form({{17, 33, 0, 16}});
    EXPECT_FALSE(decode_binary(dict_in_array, shallow).ok());
    // With depth 0 only plain values are left; even an empty array or dictionary counts as a
    // level.
    shallow.max_depth = 0;
    EXPECT_TRUE(decode_binary(form({{129}}), shallow).ok());
    EXPECT_FALSE(decode_binary(form({{16}}), shallow).ok());
    EXPECT_FALSE(decode_binary(form({{32}}), shallow).ok());
}

TEST(Variant_binary, size_limit_bounds_input_and_decoded_memory) {
    // One budget covers two things, the length of the input and the memory its decoded value
    // takes.
    Decode_limits small;
    small.max_size = 1000;
    EXPECT_FALSE(decode_binary(Byte_array(1001, 0), small).ok());
    // 204 bytes of input, but 200 Variants take far more than 1000 bytes once decoded.
    Byte_array many_nulls = form({{9, 0xc8, 0x01}, Byte_array(200, 0)});
    EXPECT_TRUE(decode_binary(many_nulls).ok());
    EXPECT_FALSE(decode_binary(many_nulls, small).ok());
    // Ten nulls fit the same budget, so the refusal above comes from the amount and not from the
    // array form.
    EXPECT_TRUE(decode_binary(form({{26}, Byte_array(10, 0)}), small).ok());
}

// Random corruption of a realistic value must give an error or some value, never a crash (the
// sanitizers watch); whatever does decode must survive another round trip unchanged.
TEST(Variant_binary, corrupted_bytes_never_crash) {
    const Byte_array original = encode_binary(sample_value());
    // A fixed seed gives the same corruptions on each run, so a failing round can be repeated.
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
        // Compares values and not bytes: a flip can produce a longer form than needed, which
        // decodes but is written back shorter.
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
    // The pairs sit on both sides of the limits. U+FFFF and U+10FFFF are the last code points of
    // three and four bytes, while \xe0\x9f\xbf spells U+07FF in one byte too many and \xed\xbf\xbf
    // is a surrogate. The zero byte needs an explicit length, because a string built from the bare
    // literal would end before it.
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
