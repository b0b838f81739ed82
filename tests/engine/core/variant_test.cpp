/*
 * Checks Variant, the value type that can hold any of the engine's basic types, together with
 * Dictionary, Vector2, Rect2 and Color. Printing, typed reads, truthiness, equality and hashing
 * come first, because the Dictionary tests lean on them: a key can be found through a hash index
 * only if equal keys also hash alike. Several tests walk a table of cases and stream the row into
 * the failure message. The collision test gets its keys from the support header, and apart from
 * the two constants below no state passes between tests.
 */
#include "engine/core/variant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>

#include "tests/engine/core/variant_test_support.h"

static const double inf = std::numeric_limits<double>::infinity();
// Negating it flips only the sign bit, which lets the tests check that the sign of a NaN shows
// neither in the text nor in comparisons.
static const double nan_value = std::numeric_limits<double>::quiet_NaN();

// Display text is for people, not for saving. A string on its own comes out raw, but inside a
// container it is quoted and escaped, so the element q" reads as "q\"" there. Whole reals keep
// their ".0", which tells 5.0 from 5.
TEST(Variant_display, every_type) {
    struct Case {
        Variant value;
        std::string text;
    };
    // The lowest int64 is written as a subtraction because 9223372036854775808 does not fit a
    // signed literal, so it cannot simply be negated.
    const std::vector<Case> cases = {
        {Variant(), "<null>"},
        {true, "true"},
        {false, "false"},
        {42, "42"},
        {int64_t{-9223372036854775807LL - 1}, "-9223372036854775808"},
        {5.0, "5.0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {-0.0, "-0.0"},
        {1e100, "1e+100"},
        {123456789.0, "123456789.0"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan_value, "nan"},
        {-nan_value, "nan"},
        {"he said \"hi\"\n", "he said \"hi\"\n"},
        {Vector2{1.5, 2}, "(1.5, 2.0)"},
        {Rect2{{0, 0}, {1, 2}}, "[P: (0.0, 0.0), S: (1.0, 2.0)]"},
        {Color{1, 0.5, 0, 1}, "(1.0, 0.5, 0.0, 1.0)"},
        {Array{2, 3}, "[2, 3]"},
        {Array{"a", 1, 1.0, Variant()}, "[\"a\", 1, 1.0, <null>]"},
        {Array{}, "[]"},
        {Array{Array{"q\""}, Vector2{0, 1}}, "[[\"q\\\"\"], (0.0, 1.0)]"},
        {Dictionary{{"a", 1}, {2, Array{3}}}, "{ \"a\": 1, 2: [3] }"},
        {Dictionary{}, "{ }"},
        {Byte_array{1, 2, 3}, "[1, 2, 3]"},
        {Byte_array{}, "[]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.to_text(), c.text) << c.text;
}

// A typed read of the wrong type gives the caller's fallback, or an empty or default value when
// none is passed. The one conversion is int to real: 7 reads as 7.0, while 2.5 read as an int
// gives the fallback -1.
TEST(Variant_reads, wrong_type_gives_fallback) {
    Variant real = 2.5, integer = 7, text = "x", array = Array{1};
    EXPECT_EQ(real.as_int(-1), -1);  // a real is never truncated into an int
    EXPECT_EQ(integer.as_int(), 7);
    EXPECT_EQ(integer.as_real(), 7.0);
    EXPECT_EQ(text.as_real(-3), -3);
    // The integer 7 is not turned into a bool here: the true comes from the fallback. Truthiness
    // is a separate question, put to truthy().
    EXPECT_EQ(integer.as_bool(true), true);
    EXPECT_EQ(integer.as_text(), "");
    EXPECT_TRUE(text.as_array().empty());
    EXPECT_TRUE(text.as_dictionary().empty());
    EXPECT_TRUE(array.as_byte_array().empty());
    EXPECT_EQ(text.as_color(), Color{});
    // The pointer getters are the only reads here that tell a wrong type from an empty container:
    // as_array() on a text is empty, array_ptr() is null.
    EXPECT_EQ(text.array_ptr(), nullptr);
    EXPECT_EQ(array.dictionary_ptr(), nullptr);
    ASSERT_NE(array.array_ptr(), nullptr);
    // The pointer reaches the array held by the Variant itself, so the push shows up in the next
    // comparison. A pointer to a copy would leave it at [1].
    array.array_ptr()->push_back("y");
    EXPECT_EQ(array, Variant(Array{1, "y"}));
}

// Overload resolution could easily go wrong here. A string literal converts to bool by a standard
// conversion, which outranks a user-defined one to a string class, so without a constructor of its
// own "lit" would become a BOOL. The integer and float widths must likewise reach INT and REAL
// without ambiguity.
TEST(Variant_reads, constructors_pick_the_expected_type) {
    unsigned small = 3;
    long long wide = 4;
    float single = 0.5f;
    std::string s = "s";
    EXPECT_EQ(Variant(small).type(), Variant::Type::INT);
    EXPECT_EQ(Variant(wide).type(), Variant::Type::INT);
    EXPECT_EQ(Variant(single).type(), Variant::Type::REAL);
    EXPECT_EQ(Variant(nullptr).type(), Variant::Type::NIL);
    EXPECT_EQ(Variant(s).type(), Variant::Type::TEXT);
    EXPECT_EQ(Variant(std::string_view(s)).type(), Variant::Type::TEXT);
    EXPECT_EQ(Variant("lit").type(), Variant::Type::TEXT);
    EXPECT_EQ(Variant(true).type(), Variant::Type::BOOL);
}

// Falsy means equal to the type's default, not made of zeros. Color{} is opaque black, so it is
// falsy while the fully transparent Color{0, 0, 0, 0} is truthy. Containers count by size alone:
// an array holding one null is truthy, and so is the text "0".
TEST(Variant_truthy, falsy_only_when_empty_or_default) {
    struct Case {
        Variant value;
        bool truthy;
    };
    const std::vector<Case> cases = {
        {Variant(), false},
        {false, false},
        {true, true},
        {0, false},
        {-1, true},
        {0.0, false},
        {-0.0, false},
        {1e-300, true},
        {nan_value, true},
        {"", false},
        {"0", true},
        {Vector2{}, false},
        {Vector2{0, 1}, true},
        {Rect2{}, false},
        {Rect2{{0, 0}, {0, 1}}, true},
        {Color{}, false},
        {Color{0, 0, 0, 0}, true},
        {Array{}, false},
        {Array{Variant()}, true},
        {Dictionary{}, false},
        {Dictionary{{Variant(), Variant()}}, true},
        {Byte_array{}, false},
        {Byte_array{0}, true},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].value.truthy(), cases[i].truthy) << i;
}

// Every value here differs from every other: each must equal only itself (and a copy of itself).
TEST(Variant_equality, distinct_values_only_equal_themselves) {
    // The near misses matter most: 1 against 1.0 and true, also inside arrays and as dictionary
    // keys, and the empty text, array, dictionary and byte array against each other. A value added
    // here must differ from all the rest, or the i == j check fails.
    const std::vector<Variant> values = {
        Variant(),
        false,
        true,
        0,
        1,
        1.0,
        0.0,
        nan_value,
        inf,
        "",
        "1",
        "a",
        "A",
        Vector2{1, 0},
        Vector2{0, 1},
        Rect2{{1, 0}, {0, 0}},
        Rect2{{0, 0}, {1, 0}},
        Color{1, 0, 0, 1},
        Color{0, 0, 0, 1},
        Array{},
        Array{1},
        Array{1.0},
        Array{1, 2},
        Array{2, 1},
        Array{Array{1}},
        Dictionary{},
        Dictionary{{1, "a"}},
        Dictionary{{1.0, "a"}},
        Dictionary{{"1", "a"}},
        Dictionary{{1, "b"}},
        Dictionary{{1, Array{}}},
        Byte_array{},
        Byte_array{1},
        Byte_array{1, 2},
    };
    for (size_t i = 0; i < values.size(); ++i) {
        for (size_t j = 0; j < values.size(); ++j) {
            // Both (i, j) and (j, i) are compared, so a lopsided operator== is caught. On the
            // diagonal NaN must equal itself, unlike a plain double, or it could not be looked up
            // as a key.
            EXPECT_EQ(values[i] == values[j], i == j) << values[i].to_text() << " vs " << values[j].to_text();
        }
        Variant copy = values[i];
        EXPECT_TRUE(copy == values[i]);
        EXPECT_EQ(copy.hash(), values[i].hash());
    }
}

// Hashing raw bits would break these pairs: 0.0 and -0.0 differ in bits, as do the two NaNs, yet
// they compare equal. Dictionaries are equal whatever their insertion order, so their hash must
// not depend on order either, even when one is nested inside another.
TEST(Variant_equality, equal_values_hash_alike) {
    struct Pair {
        Variant a, b;
    };
    const std::vector<Pair> pairs = {
        {0.0, -0.0},
        {nan_value, -nan_value},
        {Vector2{0, nan_value}, Vector2{-0.0, nan_value}},
        {Color{-0.0, 0, 0, 1}, Color{}},
        {Array{1, "x", Array{2.0}}, Array{1, "x", Array{2.0}}},
        {Dictionary{{"a", 1}, {"b", 2}, {3, Array{}}}, Dictionary{{3, Array{}}, {"b", 2}, {"a", 1}}},
        {Dictionary{{0, Dictionary{{"x", 1}, {"y", 2}}}}, Dictionary{{0, Dictionary{{"y", 2}, {"x", 1}}}}},
        {std::string("abc"), "abc"},
    };
    for (const Pair& p : pairs) {
        EXPECT_TRUE(p.a == p.b) << p.a.to_text();
        EXPECT_EQ(p.a.hash(), p.b.hash()) << p.a.to_text();
        // Standard containers go through std::hash, which has to agree with the member function.
        EXPECT_EQ(std::hash<Variant>{}(p.a), p.a.hash());
    }
}

// The int 1, the real 1.0 and the text "1" are three separate keys. Setting "b" again replaces its
// value but adds no entry, so six writes leave five keys with "b" still first.
TEST(Dictionary, keeps_insertion_order_and_key_types) {
    Dictionary d;
    d.set("b", 1);
    d.set(1, "int");
    d.set(1.0, "real");
    d.set("1", "text");
    d.set("b", 2);  // keeps its place
    d[true] = "bool";
    EXPECT_EQ(d.size(), 5u);
    EXPECT_EQ(Variant(d.keys()), Variant(Array{"b", 1, 1.0, "1", true}));
    EXPECT_EQ(Variant(d.values()), Variant(Array{2, "int", "real", "text", "bool"}));
    EXPECT_EQ(d.get(1), Variant("int"));
    EXPECT_EQ(d.get(1.0), Variant("real"));
    EXPECT_EQ(d.get(2, "none"), Variant("none"));
    EXPECT_EQ(d.find(2), nullptr);
    EXPECT_TRUE(d.erase("b"));
    EXPECT_FALSE(d.erase("b"));
    // Erasing the first key must close the gap without reordering the others, so an erase that
    // moved the last entry into the hole would fail here.
    EXPECT_EQ(Variant(d.keys()), Variant(Array{1, 1.0, "1", true}));
    // Indexing with an unknown key inserts it with a null value, even if nothing is assigned
    // afterwards. Use get, find or has to look without adding.
    Variant& fresh = d["new"];
    EXPECT_TRUE(fresh.is_null());
    EXPECT_TRUE(d.has("new"));
}

// Arrays, dictionaries and byte arrays are refused as keys, even when empty. Null and the
// fixed-size types such as Rect2 and Color are accepted.
TEST(Dictionary, refuses_non_scalar_keys) {
    Dictionary d;
    EXPECT_FALSE(d.set(Array{1}, 1));
    EXPECT_FALSE(d.set(Dictionary{}, 1));
    EXPECT_FALSE(d.set(Byte_array{}, 1));
    // operator[] has no way to return failure, so for a refused key the write goes to a value
    // outside the dictionary, which stays empty.
    d[Array{2}] = "lost";
    EXPECT_TRUE(d.empty());
    EXPECT_FALSE(d.has(Array{2}));
    EXPECT_TRUE(d.set(Rect2{}, 1));
    EXPECT_TRUE(d.set(Color{}, 1));
    EXPECT_TRUE(d.set(Variant(), 1));
}

// Large enough to use the hash index; checked against a plain model through inserts, erases and copies.
TEST(Dictionary, large_dictionary_matches_a_model) {
    Dictionary d;
    std::map<std::string, int> model;  // keyed by storage text, which tells 3 and 3.0 apart
    std::vector<Variant> order;
    // Each group of three uses one number in three types: i = 9, 10 and 11 give the keys 3, 3.0
    // and "3". An index that mixed up the types would end with fewer than 600 entries.
    for (int i = 0; i < 600; ++i) {
        Variant key = (i % 3 == 0)   ? Variant(i / 3)
                      : (i % 3 == 1) ? Variant(i / 3 * 1.0)
                                     : Variant(std::to_string(i / 3));
        d.set(key, i);
        model[key.to_storage_text()] = i;
        order.push_back(key);
    }
    // Every second key goes, 300 in all, leaving holes throughout the index. Lookups of the
    // survivors must still get past them.
    for (int i = 0; i < 600; i += 2) {
        EXPECT_TRUE(d.erase(order[i]));
        model.erase(order[i].to_storage_text());
    }
    // Adds a key after the erases, when the index has gaps. No key made above has a fraction, so
    // this is a new entry and the size becomes 301.
    d[1.5] = 7;
    model["1.5"] = 7;
    // The copy is checked as fully as the original, since it needs an index that matches its own
    // entries.
    Dictionary copy = d;
    for (const Dictionary* dict : {&d, &copy}) {
        ASSERT_EQ(dict->size(), model.size());
        for (const auto& [key, value] : *dict) {
            EXPECT_EQ(value.as_int(), model[key.to_storage_text()]);
            ASSERT_NE(dict->find(key), nullptr) << key.to_text();
        }
        for (int i = 0; i < 600; i += 2)
            EXPECT_FALSE(dict->has(order[i])) << order[i].to_text();
    }
    // Odd-numbered keys stay in insertion order.
    Array keys = d.keys();
    // Stops one short of the end because the last key is 1.5, which is not in order. For k = 299
    // it compares with order[599], the last odd one.
    for (size_t k = 0; k + 1 < keys.size(); ++k)
        EXPECT_EQ(keys[k], order[2 * k + 1]);
    // Clearing has to empty the index along with the entries: a stale slot would make has() find a
    // key that is gone, or upset the insert that follows.
    d.clear();
    EXPECT_FALSE(d.has(order[1]));
    d.set(order[1], 1);
    EXPECT_EQ(d.size(), 1u);
}

// Keys that all share one slot under the values' own hash still spread over the index.
TEST(Dictionary, keys_chosen_to_collide_spread_over_the_index) {
    const std::vector<int64_t> keys = keys_with_one_hash_slot(4000);
    // Confirms the premise first. If the hash changes, the helper that inverts it must change too,
    // or the keys would no longer collide and the probe check would prove nothing.
    for (int64_t key : keys)
        ASSERT_EQ(Variant(key).hash() & 0xfffff, 0u);
    Dictionary d;
    for (size_t i = 0; i < keys.size(); ++i)
        d.set(keys[i], static_cast<int64_t>(i));
    ASSERT_EQ(d.size(), keys.size());
    // An index that took its slot straight from the low bits of the hash would build one run of
    // 4000 entries. The bound requires the dictionary to stir the hash further before choosing a
    // slot.
    EXPECT_LT(d.longest_probe(), 64u);
    for (size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(d.get(keys[i]), Variant(static_cast<int64_t>(i)));
    EXPECT_EQ(d.keys().front(), Variant(keys.front()));
    EXPECT_EQ(d.keys().back(), Variant(keys.back()));
    EXPECT_EQ(Dictionary{}.longest_probe(), 0u);
}

// Through the index, keys that are equal but not bit-equal are one key.
TEST(Dictionary, index_finds_equal_keys_of_other_bits) {
    Dictionary d;
    // Filler to bring the dictionary onto its hash index. With too few entries, a plain scan using
    // == could pass this test without the index being tried.
    for (int i = 0; i < 40; ++i)
        d.set(i, i);
    // A NaN with the sign set and a payload unlike the quiet NaN's, so the two differ in bits but
    // must count as one key.
    const double odd_nan = std::bit_cast<double>(uint64_t{0xfff0000000000123});
    d.set(-0.0, "zero");
    d.set(nan_value, "nan");
    d.set(Vector2{-0.0, odd_nan}, "vector");
    d.set(Color{0, 0, 0, -0.0}, "color");
    EXPECT_EQ(d.get(0.0), Variant("zero"));
    EXPECT_EQ(d.get(odd_nan), Variant("nan"));
    EXPECT_EQ(d.get(Vector2{0.0, nan_value}), Variant("vector"));
    EXPECT_EQ(d.get(Color{-0.0, 0, 0, 0}), Variant("color"));
    EXPECT_EQ(d.get(0), Variant(0));  // the int stays apart from the real
    // Forty ints plus the four keys set after them: no lookup added an entry, and -0.0 did not
    // take the place of the int 0.
    EXPECT_EQ(d.size(), 44u);
}

TEST(Vector2, arithmetic_and_geometry) {
    Vector2 a{3, 4};
    EXPECT_EQ(a.length(), 5);
    EXPECT_EQ(a.length_squared(), 25);
    EXPECT_EQ(a.normalized(), (Vector2{0.6, 0.8}));
    EXPECT_EQ(Vector2{}.normalized(), Vector2{});
    EXPECT_EQ(a * (Vector2{2, 3}), (Vector2{6, 12}));
    EXPECT_EQ(a / 2.0, (Vector2{1.5, 2}));
    EXPECT_EQ(2.0 * a - a, a);
    EXPECT_EQ(a.dot({-4, 3}), 0);
    // Covers 1 up to but not including 3 on both axes. The near edges belong to the rectangle and
    // the far ones do not, so rectangles laid side by side never both claim a point on their
    // shared edge.
    Rect2 r{{1, 1}, {2, 2}};
    EXPECT_TRUE(r.has_point({1, 1}));
    EXPECT_TRUE(r.has_point({2.999, 2.999}));
    EXPECT_FALSE(r.has_point({3, 2}));
    EXPECT_FALSE(r.has_point({0.999, 2}));
}

// Dividing by a length taken from squares fails for large input: 1e300 squared overflows to
// infinity and the result would be zero. For two DBL_MAX components even the true length is out of
// range, so the vector has to be scaled down before it is measured.
TEST(Vector2, normalized_keeps_the_direction_of_any_finite_vector) {
    const double half = std::sqrt(0.5);
    struct Case {
        const char* what;
        Vector2 v, expected;
    };
    const std::vector<Case> cases = {
        {"ordinary", {3, -4}, {0.6, -0.8}},
        {"zero stays zero", {}, {}},
        {"huge", {1e300, 0}, {1, 0}},
        {"huge and negative", {0, -1e300}, {0, -1}},
        {"the largest doubles", {DBL_MAX, DBL_MAX}, {half, half}},
        {"the largest doubles, signs mixed", {-DBL_MAX, DBL_MAX}, {-half, half}},
        {"one huge, one small", {1e200, 3e199}, Vector2{1, 0.3}.normalized()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector2 n = c.v.normalized();
        EXPECT_NEAR(n.x, c.expected.x, 1e-15);
        EXPECT_NEAR(n.y, c.expected.y, 1e-15);
    }
}

// Hue counts in turns and wraps: 1/3 is green, 2/3 is blue, and -1/3 lands on blue as well. The
// hue -1e-18 is the awkward one, since adding a whole turn rounds to exactly 1.0, which must still
// read as red and not fall past the last sector.
TEST(Color, hsv_and_shading) {
    struct Case {
        double h, s, v;
        Color expected;
    };
    // The last ones: a hue that cannot wrap (say from a division by zero) reads as red, not garbage.
    const std::vector<Case> cases = {
        {0, 1, 1, {1, 0, 0, 1}},         {1.0 / 3, 1, 1, {0, 1, 0, 1}},
        {2.0 / 3, 1, 1, {0, 0, 1, 1}},   {1.0 / 6, 1, 1, {1, 1, 0, 1}},
        {0.5, 1, 0.5, {0, 0.5, 0.5, 1}}, {0.7, 0, 0.25, {0.25, 0.25, 0.25, 1}},
        {1, 1, 1, {1, 0, 0, 1}},         {-1.0 / 3, 1, 1, {0, 0, 1, 1}},
        {-1e-18, 1, 1, {1, 0, 0, 1}},    {nan_value, 1, 1, {1, 0, 0, 1}},
        {inf, 1, 1, {1, 0, 0, 1}},       {-inf, 1, 1, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        Color got = Color::from_hsv(c.h, c.s, c.v);
        EXPECT_NEAR(got.r, c.expected.r, 1e-12) << c.h;
        EXPECT_NEAR(got.g, c.expected.g, 1e-12) << c.h;
        EXPECT_NEAR(got.b, c.expected.b, 1e-12) << c.h;
        EXPECT_EQ(got.a, 1);
    }
    EXPECT_EQ(Color::from_hsv(0, 0, 1, 0.5).a, 0.5);
    // Lightening moves each channel that share of the way to 1, so 0.5 becomes 0.75 and 0 becomes
    // 0.5. Darkening scales towards 0. Alpha stays at 0.3 in both.
    EXPECT_EQ((Color{0.5, 0, 1, 0.3}.lightened(0.5)), (Color{0.75, 0.5, 1, 0.3}));
    EXPECT_EQ((Color{0.5, 0, 1, 0.3}.darkened(0.5)), (Color{0.25, 0, 0.5, 0.3}));
}
