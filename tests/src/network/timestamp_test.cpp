/*
 * Checks how a Timestamp is built, turned into its sent form and compressed form, and read back,
 * and how round_half_away treats ties and extremes. A shared sample with a registry of four
 * objects feeds the encoding tests, while the refusal tests damage its sent form one place at a
 * time. Encoding goes from the fields to an array of five values and on to bytes. Decoding goes
 * the other way and also takes the registry size, which bounds the lists and the ids inside them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/timestamp.h"
#include "utils/utils.h"

namespace {

// Objects 1 and 3 get snapshots while 0 and 2 have none, so both states must survive a round trip.
// Object 3 holds an empty array, which has to stay distinct from no snapshot. The three events
// carry a null, a vector and false, so a decoder that confuses a missing argument with a false one
// is caught.
Timestamp sample() {
    Timestamp ts(12, 3456, 4);
    ts.insert_snapshot(1, Array{Vector2{1.5, 2}, 3, "idle", Array{2, 0.25}});
    ts.insert_snapshot(3, Array{});
    ts.events = {{1, "start_action1", Variant()}, {2, "set_velocity", Vector2{3, 4}}, {3, "add", false}};
    ts.interactions[1] = {2, 3};
    ts.interactions[2] = {1};
    ts.interactions[3] = {1};
    return ts;
}

// Compares field by field with EXPECT rather than ASSERT, so one run reports every field that
// differs.
void expect_same(const Timestamp& a, const Timestamp& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.snapshot, b.snapshot);
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.interactions, b.interactions);
}

TEST(Timestamp_test, ANewOneIsSizedToTheRegistry) {
    const Timestamp ts(3, 50, 5);
    EXPECT_EQ(ts.snapshot, Array(5));
    EXPECT_EQ(ts.interactions.size(), 5u);
    // An object without a snapshot yields a null pointer, so callers must test it before use.
    // Asking for the interactions of id 9, past a registry of 5, yields an empty list instead.
    EXPECT_EQ(ts.snapshot_of(2), nullptr);
    EXPECT_TRUE(ts.interactions_of(9).empty());
    EXPECT_EQ(ts.to_text(), "Timestamp(50)");
}

TEST(Timestamp_test, TheSentFormIsItsFiveFields) {
    const Variant sent = sample().to_sent_form();
    ASSERT_TRUE(sent.is_array());
    const Array& fields = sent.as_array();
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], Variant(12));
    EXPECT_EQ(fields[1], Variant(3456));
    EXPECT_EQ(fields[2].as_array().size(), 4u);
    EXPECT_EQ(fields[3].as_array()[1], Variant(Array{2, "set_velocity", Vector2{3, 4}}));
    // The position in the outer list is the object id: object 0 touched nothing and keeps an empty
    // list, so object 1 still finds {2, 3} at index 1.
    EXPECT_EQ(fields[4], Variant(Array{Array{}, Array{2, 3}, Array{1}, Array{1}}));
}

TEST(Timestamp_test, RoundTripsThroughTheSentAndCompressedForms) {
    const Timestamp original = sample();
    Result<Timestamp> back = Timestamp::from_sent_form(original.to_sent_form(), 4);
    ASSERT_TRUE(back.ok()) << back.message();
    expect_same(back.value(), original);
    EXPECT_TRUE(back.value().events[0].argument.is_null());
    EXPECT_TRUE(back.value().events[2].argument.is_bool()) << "false stays an argument";

    const Variant packed = original.compressed();
    Result<Variant> unpacked = Utils::decompress(packed, Utils::NETWORK_VALUE_LIMIT);
    ASSERT_TRUE(unpacked.ok());
    EXPECT_EQ(unpacked.value(), original.to_sent_form());
    Result<Timestamp> again = Timestamp::from_compressed(packed, 4);
    ASSERT_TRUE(again.ok()) << again.message();
    expect_same(again.value(), original);
}

// Written straight from the fields, the bytes are those of the sent form, in one packer or another.
TEST(Timestamp_test, TheWrittenFormIsTheEncodedSentForm) {
    // The time needs more than 32 bits, and the strings grow from 0 to 87 characters, so values of
    // many lengths are written. Interaction id 29 is the highest that a registry of 30 allows.
    Timestamp big(7, int64_t{1} << 40, 30);
    for (int i = 0; i < 30; ++i)
        big.insert_snapshot(i, Array{i, Vector2{0.5 * i, -1}, std::string(static_cast<size_t>(i) * 3, 'w')});
    big.events.assign(20, Event{4, "walk", Array{1, 2}});
    big.interactions[5].assign(17, 29);
    Value_packer packer;
    // One packer serves all four timestamps. The sample returns after the big one, so anything
    // left over from a longer message would show up as a difference from Utils::compress, which is
    // called without that packer.
    for (const Timestamp& ts : {sample(), Timestamp(), big, sample()}) {
        Byte_array written;
        {
            // The inner scope destroys the writer before the bytes are compared, so nothing it
            // does on destruction can come too late.
            Binary_writer writer(written);
            ts.write_sent_form(writer);
        }
        EXPECT_EQ(written, encode_binary(ts.to_sent_form()));
        const Variant packed = ts.compressed(packer);
        EXPECT_EQ(packed, Utils::compress(ts.to_sent_form()));
        Result<Variant> unpacked = packer.decompress(packed, Utils::NETWORK_VALUE_LIMIT);
        ASSERT_TRUE(unpacked.ok()) << unpacked.message();
        EXPECT_EQ(unpacked.value(), ts.to_sent_form());
    }
}

TEST(Timestamp_test, RefusesWhatIsNotATimestamp) {
    const Array good = sample().to_sent_form().as_array();
    // Works on a copy of the valid form, so each row differs from it in one field and a refusal
    // can be traced to that field.
    const auto with = [&](size_t field, Variant value) {
        Array changed = good;
        changed[field] = std::move(value);
        return Variant(changed);
    };
    // The bad event follows three valid ones, so checking just the first entry would not be enough
    // to refuse it.
    const auto with_event = [&](Variant event) {
        Array events = good[3].as_array();
        events.push_back(std::move(event));
        return with(3, events);
    };
    // Replaces the list of object 1. With a registry of 4 the valid ids run from 0 to 3, so a list
    // holding 4 is the first one past the end.
    const auto with_list = [&](Variant list) {
        Array lists = good[4].as_array();
        lists[1] = std::move(list);
        return with(4, lists);
    };
    struct Row {
        const char* name;
        Variant form;
    };
    // Types are strict: 12.0 is refused as an id although it is a whole number. Limits are probed
    // just past the edge, such as five snapshots for four objects or a name of 65 characters.
    const std::vector<Row> rows = {
        {"not an array", Variant("Timestamp")},
        {"null", Variant()},
        {"four fields", Array(good.begin(), good.begin() + 4)},
        {"six fields",
         [&] {
             Array six = good;
             six.push_back(0);
             return Variant(six);
         }()},
        {"text id", with(0, "12")},
        {"real id", with(0, 12.0)},
        {"negative id", with(0, -1)},
        {"id past int32", with(0, int64_t{1} << 40)},
        {"real time", with(1, 3456.0)},
        {"snapshots not a list", with(2, Dictionary{})},
        {"a snapshot neither none nor a list", with(2, Array{Variant(), 5})},
        {"more snapshots than objects", with(2, Array(5))},
        {"events not a list", with(3, 7)},
        {"an event of two values", with_event(Array{1, "add"})},
        {"an event of four values", with_event(Array{1, "add", 1, 2})},
        {"an event that is not a list", with_event("add")},
        {"an event with a text id", with_event(Array{"1", "add", 1})},
        {"an event with a negative id", with_event(Array{-3, "add", 1})},
        {"an event with a number for a name", with_event(Array{1, 5, 1})},
        {"an event without a name", with_event(Array{1, "", 1})},
        {"an event with a very long name", with_event(Array{1, std::string(65, 'a'), 1})},
        {"interactions not a list", with(4, "none")},
        {"more interaction lists than objects", with(4, Array(5, Array{}))},
        {"an interaction list that is not a list", with_list(2)},
        {"an interaction id past the registry", with_list(Array{4})},
        {"a negative interaction id", with_list(Array{-1})},
        {"a real interaction id", with_list(Array{2.0})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Result<Timestamp> decoded = Timestamp::from_sent_form(row.form, 4);
        EXPECT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error(), Error::ERR_INVALID_DATA);
        EXPECT_FALSE(decoded.message().empty());
        // The same bytes from a peer, compressed, are refused the same way.
        EXPECT_FALSE(Timestamp::from_compressed(Utils::compress(row.form), 4).ok());
    }
    // The longest name and an empty registry's empty timestamp still pass.
    EXPECT_TRUE(Timestamp::from_sent_form(with_event(Array{1, std::string(64, 'a'), 1}), 4).ok());
    EXPECT_TRUE(Timestamp::from_sent_form(Timestamp(0, 0, 0).to_sent_form(), 0).ok());
}

// Null and malformed pairs of a number and bytes must come back as a failed result, including a
// negative number and one beyond 32 bits.
TEST(Timestamp_test, RefusesWhatDoesNotDecompress) {
    for (const Variant& packed :
         {Variant(), Variant(Array{10, Byte_array{1, 2, 3}}), Variant(Array{-1, Byte_array{}}),
          Variant(Array{int64_t{1} << 40, Byte_array{}})}) {
        EXPECT_FALSE(Timestamp::from_compressed(packed, 4).ok()) << packed.to_text();
    }
}

TEST(Timestamp_test, RoundingGoesHalvesAwayFromZero) {
    struct Row {
        double value;
        int64_t rounded;
    };
    // The ties tell this rule from rounding to even, which would turn 2.5 into 2. Values beyond
    // the int64_t range clamp to its ends, because a plain cast of 1e300 would be undefined
    // behaviour.
    for (const Row& row : std::vector<Row>{{0.5, 1},
                                           {-0.5, -1},
                                           {1.49, 1},
                                           {2.5, 3},
                                           {-2.5, -3},
                                           {0, 0},
                                           {1e300, INT64_MAX},
                                           {-1e300, INT64_MIN}}) {
        EXPECT_EQ(round_half_away(row.value), row.rounded) << row.value;
    }
    // NaN has no nearest integer and fails every ordered comparison, so range checks alone would
    // not catch it; the agreed result is 0.
    EXPECT_EQ(round_half_away(std::nan("")), 0);
}

}  // namespace
