/*
 * Checks the animation data itself, without a player: values between keys, the order and validity
 * of keys, independent copies, and names in a library. Value tracks and method tracks share one
 * key list interface, but method keys must have a fixed shape. Tracks and keys are addressed by
 * index, and -1, false or a null value reports a refused or impossible request.
 */
#include "engine/scene/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Type = Animation::Track_type;

TEST(Animation, ValueAtATime) {
    struct Case {
        const char* what;
        Variant first;  // key at 1 s
        Variant last;   // key at 3 s
        Animation::Interpolation interpolation;
        double time;
        Variant expected;
    };
    using I = Animation::Interpolation;
    // The keys lie at 1 s and 3 s, so the weight is (time - 1) / 2. At 1.5 s it is 0.25: 0 to 10
    // gives 2.5, which two integer keys round to 3. At 2.5 s it is 0.75, so the vector from (0, 8)
    // to (4, 0) gives (3, 2). Types that can't be blended keep the earlier key's value until the
    // next key, and times outside the keys take the nearest one.
    const std::vector<Case> cases = {
        {"real", 0.0, 10.0, I::LINEAR, 1.5, 2.5},
        {"int rounds to nearest", 0, 10, I::LINEAR, 1.5, 3},
        {"int stays int", 0, 10, I::LINEAR, 2.0, 5},
        {"int and real blend as reals", 0, 10.0, I::LINEAR, 1.5, 2.5},
        {"vector", Vector2{0, 8}, Vector2{4, 0}, I::LINEAR, 2.5, Vector2{3, 2}},
        {"colour", Color{0, 0, 0, 1}, Color{1, 0.5, 0, 0}, I::LINEAR, 2.0, Color{0.5, 0.25, 0, 0.5}},
        {"rect", Rect2{{0, 0}, {2, 2}}, Rect2{{4, 4}, {6, 2}}, I::LINEAR, 2.0, Rect2{{2, 2}, {4, 2}}},
        {"text is held", "a", "b", I::LINEAR, 2.9, "a"},
        {"bool is held", false, true, I::LINEAR, 2.9, false},
        {"array is held", Array{1}, Array{2}, I::LINEAR, 2.9, Array{1}},
        {"mismatched types are held", 1.0, Vector2{}, I::LINEAR, 2.9, 1.0},
        {"nearest holds the earlier key", 0.0, 10.0, I::NEAREST, 2.9, 0.0},
        {"exactly on the last key", 0.0, 10.0, I::NEAREST, 3.0, 10.0},
        {"before the first key", 0.0, 10.0, I::LINEAR, 0.0, 0.0},
        {"after the last key", 0.0, 10.0, I::LINEAR, 9.0, 10.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Animation animation;
        animation.length = 4;
        const int track = animation.add_track(Type::VALUE, "Node:value");
        animation.track_set_interpolation(track, test.interpolation);
        // The later key goes in first, so the results also rely on keys being sorted on insertion.
        animation.track_insert_key(track, 3, test.last);
        animation.track_insert_key(track, 1, test.first);
        EXPECT_EQ(animation.value_track_interpolate(track, test.time), test.expected);
    }
}

TEST(Animation, KeysStaySortedAndBadKeysAreRefused) {
    Animation animation;
    const int values = animation.add_track(Type::VALUE, "A:x");
    // The result is the key's index after sorting. The key at 0.25 goes in front and moves 0.5 to
    // index 1, 0.75 becomes 2, and a second key at 0.5 replaces index 1, leaving three keys.
    EXPECT_EQ(animation.track_insert_key(values, 0.5, 1), 0);
    EXPECT_EQ(animation.track_insert_key(values, 0.25, 2), 0);
    EXPECT_EQ(animation.track_insert_key(values, 0.75, 3), 2);
    EXPECT_EQ(animation.track_insert_key(values, 0.5, 4), 1);  // same time: replaces
    EXPECT_EQ(animation.track_get_key_count(values), 3);
    EXPECT_EQ(animation.track_get_key_value(values, 1), Variant(4));
    EXPECT_EQ(animation.track_insert_key(values, -1, 0), -1);
    // NaN compares false with every number, so it could not be given a place in a sorted list.
    EXPECT_EQ(animation.track_insert_key(values, NAN, 0), -1);
    // There is no track with index 7.
    EXPECT_EQ(animation.track_insert_key(7, 0, 0), -1);
    // With three keys the last index is 2, so 3 is just past the end: writing fails and reading
    // gives null.
    EXPECT_FALSE(animation.track_set_key_value(values, 3, 0));
    EXPECT_TRUE(animation.track_get_key_value(values, 3).is_null());

    const int methods = animation.add_track(Type::METHOD, "A");
    EXPECT_EQ(animation.method_track_insert_key(methods, 0.1, "jump", {2, "high"}), 0);
    EXPECT_EQ(animation.method_track_get_name(methods, 0), "jump");
    EXPECT_EQ(animation.method_track_get_params(methods, 0), (Array{2, "high"}));
    EXPECT_EQ(animation.track_insert_key(methods, 0.2, "jump"), -1);  // not a method key
    // A method key is a dictionary holding "method" and "args". The method has to be a text, so
    // the number 3 is refused and the key stays as it was.
    EXPECT_FALSE(animation.track_set_key_value(methods, 0, Dictionary{{"method", 3}, {"args", Array{}}}));
    EXPECT_EQ(animation.method_track_insert_key(methods, 0.3, ""), -1);

    // Path and type must both match, so a value track and a method track may target the same node.
    EXPECT_EQ(animation.find_track("A:x", Type::VALUE), values);
    EXPECT_EQ(animation.find_track("A", Type::METHOD), methods);
    EXPECT_EQ(animation.find_track("A", Type::VALUE), -1);
    // Method keys have no value to blend, so the result is null.
    EXPECT_TRUE(animation.value_track_interpolate(methods, 0.1).is_null());
}

TEST(Animation, DuplicateSharesNothingWithTheOriginal) {
    Animation original;
    original.length = 2;
    original.loop_mode = Animation::Loop_mode::LINEAR;
    const int track = original.add_track(Type::VALUE, "Arm:rotation");
    original.track_insert_key(track, 0, 0.5);
    // A nested array and, below, an array as argument, so that values inside values are covered as
    // well.
    original.track_insert_key(track, 1, Array{1, Array{2}});
    const int calls = original.add_track(Type::METHOD, "Arm");
    original.method_track_insert_key(calls, 1, "wave", {Array{3}});

    std::shared_ptr<Animation> copy = original.duplicate();
    EXPECT_EQ(copy->length, 2);
    EXPECT_EQ(copy->loop_mode, Animation::Loop_mode::LINEAR);
    EXPECT_EQ(copy->track_get_key_value(track, 1), (Variant(Array{1, Array{2}})));

    // Changes a key value, the key count, a method key, a path, the track count and the length on
    // the copy. Each has its own check on the original below, so shared storage would show up.
    // Track indices found on the original are valid for the copy too.
    copy->track_set_key_value(track, 0, 9.0);
    copy->track_insert_key(track, 1.5, 7.0);
    copy->track_set_key_value(calls, 0, Dictionary{{"method", "bow"}, {"args", Array{}}});
    copy->track_set_path(track, "Leg:rotation");
    copy->add_track(Type::VALUE, "Head:scale");
    copy->length = 5;

    EXPECT_EQ(original.track_get_key_value(track, 0), Variant(0.5));
    EXPECT_EQ(original.track_get_key_count(track), 2);
    EXPECT_EQ(original.method_track_get_name(calls, 0), "wave");
    EXPECT_EQ(original.method_track_get_params(calls, 0), (Array{Array{3}}));
    EXPECT_EQ(original.track_get_path(track), "Arm:rotation");
    EXPECT_EQ(original.track_count(), 2);
    EXPECT_EQ(original.length, 2);

    // And the other way round.
    original.track_set_key_value(track, 1, 0.0);
    EXPECT_EQ(copy->track_get_key_value(track, 1), (Variant(Array{1, Array{2}})));
}

TEST(Animation, LibraryNames) {
    Animation_library library;
    auto a = std::make_shared<Animation>();
    auto b = std::make_shared<Animation>();
    // The library hands back the very pointer it was given, and the same animation may stand under
    // two names, as b does further down.
    EXPECT_TRUE(library.add_animation("idle", a));
    EXPECT_TRUE(library.add_animation("walk", b));
    EXPECT_FALSE(library.add_animation("", a));
    // The slash separates library and animation in a player's addresses, so it can't be part of a
    // name.
    EXPECT_FALSE(library.add_animation("x/y", a));
    EXPECT_FALSE(library.add_animation("z", nullptr));
    EXPECT_TRUE(library.add_animation("idle", b));  // replaces, keeps its place
    EXPECT_EQ(library.get_animation("idle"), b);
    EXPECT_EQ(library.animation_names(), (std::vector<std::string>{"idle", "walk"}));
    EXPECT_TRUE(library.remove_animation("idle"));
    EXPECT_FALSE(library.has_animation("idle"));
}

}  // namespace
