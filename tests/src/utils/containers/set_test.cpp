/*
 * Checks a set of variants that keeps insertion order and compares members by type and content.
 * insert and erase report whether they changed anything, so the tests follow membership through
 * their return values and then confirm it with the text or array form. A set is stored as a plain
 * array, and reading it back drops duplicates and refuses other types.
 */
#include "utils/containers/set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Set_test, arrays_are_members_by_value) {
    Set set;
    EXPECT_TRUE(set.insert(1));
    EXPECT_TRUE(set.insert(Array{2, 3}));
    EXPECT_EQ(set.to_text(), "{1, [2, 3]}");
    // A separately built array with equal content counts as the same member; the reversed one
    // below does not, as order within an array matters.
    EXPECT_FALSE(set.insert(Array{2, 3}));
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.has(Array{2, 3}));
    EXPECT_FALSE(set.has(Array{3, 2}));
}

TEST(Set_test, text_form) {
    struct Case {
        Array members;
        std::string text;
    };
    // Text is quoted, reals keep their decimal part and null prints as <null>, so members of
    // different types stay distinguishable in the output.
    const std::vector<Case> cases = {
        {{}, "{}"},
        {{"a", 1}, R"({"a", 1})"},
        {{1.0, Vector2{1, 2}}, "{1.0, (1.0, 2.0)}"},
        {{Array{Array{"x"}}, Variant()}, R"({[["x"]], <null>})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Set::of(c.members).to_text(), c.text);
}

TEST(Set_test, types_count_and_nothing_is_folded) {
    // Nine values go in and seven stay: only the repeated 1 and [1, 2] are dropped. The integer,
    // the real, the text and the boolean remain four separate members.
    const Set set = Set::of({1, 1.0, "1", true, Array{1}, Array{1, 2}, Array{2, 1}, 1, Array{1, 2}});
    EXPECT_EQ(set.size(), 7u);
    EXPECT_EQ(Variant(set.to_array()).to_text(), R"([1, 1.0, "1", true, [1], [1, 2], [2, 1]])");
}

TEST(Set_test, erase_keeps_the_order_of_the_others) {
    Set set = Set::of({"a", "b", Array{4, 5}, "d"});
    EXPECT_TRUE(set.erase("b"));
    EXPECT_FALSE(set.erase("b"));
    EXPECT_TRUE(set.has(Array{4, 5}));
    EXPECT_TRUE(set.erase(Array{4, 5}));  // found at its new position
    EXPECT_TRUE(set.insert("b"));
    // Still refused after two erasures moved d forward, so lookups must follow the shifted
    // positions. The erased b, by contrast, returns at the end, not in its old place.
    EXPECT_FALSE(set.insert("d"));
    EXPECT_EQ(set.to_text(), R"({"a", "d", "b"})");
    set.clear();
    EXPECT_TRUE(set.is_empty());
    EXPECT_FALSE(set.has("a"));
    EXPECT_TRUE(set.insert("a"));
}

TEST(Set_test, from_array_replaces_the_members) {
    Set set = Set::of({9});
    // Duplicates keep the place of their first appearance, so 3, 1, 3, 2, 1 becomes 3, 1, 2, and
    // the earlier 9 is gone.
    set.from_array({3, 1, 3, 2, 1});
    EXPECT_EQ(set.to_array(), (Array{3, 1, 2}));
    EXPECT_FALSE(set.has(9));
}

TEST(Set_test, stored_as_an_array_and_read_back) {
    const Set set = Set::of({"swing", Array{3, 7}, 2.5});
    const Result<Variant> decoded = decode_binary(encode_binary(set.to_variant()));
    ASSERT_TRUE(decoded.ok()) << decoded.message();
    Result<Set> back = Set::from_variant(decoded.value());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value().to_array(), set.to_array());

    EXPECT_EQ(Set::from_variant(Array{1, 1, 2}).value().size(), 2u);
    // Only an array is accepted; null, the text form and a dictionary give an error instead of an
    // empty set.
    for (const Variant& wrong : {Variant(), Variant("{1}"), Variant(Dictionary{{1, 2}})}) {
        EXPECT_EQ(Set::from_variant(wrong).error(), Error::ERR_INVALID_DATA) << wrong.to_text();
    }
}

TEST(Set_test, equality_ignores_order) {
    EXPECT_EQ(Set::of({1, Array{2}}), Set::of({Array{2}, 1}));
    // Equal sizes are not enough, and neither is holding all the members of the smaller set.
    EXPECT_FALSE(Set::of({1, 2}) == Set::of({1, 3}));
    EXPECT_FALSE(Set::of({1}) == Set::of({1, 2}));
}
