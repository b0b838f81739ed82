/*
 * Checks the random helpers by what they return and by how far they move two generators of a
 * running app, the local one and the shared one. A call draws from the local generator unless it
 * is a sync call, and the number of draws is part of the contract: peers that start from one seed
 * stay in step only if the same calls use up the same draws. The tests copy a generator before a
 * call and count the steps to its new state. The later tests cover Balanced_random, which sets a
 * picked item's weight to 0 and shares that weight among the others. Failed checks are counted
 * through the app's halt record.
 */
#include "utils/prng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "test_app.h"

namespace {

App_setup development_setup(uint64_t seed = 7) {
    App_setup setup;
    setup.release = false;  // failed checks then reach the test's halt record
    setup.seed = seed;
    return setup;
}

// How many raw draws lie between two states of one generator (-1: more than a few hundred, or none).
int draws_between(Random_generator before, const Random_generator& after) {
    // Works on its own copy of the earlier state and steps it until it equals the later one, so
    // neither generator under test moves. With equal states the answer is 0, before any step.
    for (int n = 0; n <= 500; ++n) {
        if (before == after) return n;
        before.next_u32();
    }
    return -1;
}

// Lets an item serve as its own weight, so that a plain array of numbers describes a whole
// weighted draw.
int weight_of_value(const Variant& value) {
    return static_cast<int>(value.as_int());
}

class Prng_test : public testing::Test {
  protected:
    // The app has to run before a test body starts, since the PRNG calls take no generator and
    // move the ones this app holds.
    Prng_test() : test(development_setup()) { test.start(); }

    Random_generator& local() { return test.app().local_random(); }
    Random_generator& shared() { return test.app().shared_random(); }
    // A running count that is not reset within a test; a test with several cases compares it
    // before and after.
    size_t failed_checks() const { return test.halts().size(); }

    Test_app test;
};

}  // namespace

TEST_F(Prng_test, every_helper_takes_its_exact_number_of_draws) {
    struct Case {
        std::string name;
        std::function<Variant()> call;
        int local_draws, shared_draws;
        bool fails = false;
        // Left unset when the value depends on the draw. That differs from a set but null Variant,
        // which demands a null result.
        std::optional<Variant> result = std::nullopt;
    };
    const Array three = {10, 20, 30};
    const Array weighted = {PRNG::NULL_, PRNG::COMMON, PRNG::VERY_COMMON};
    const Array unweighted = {PRNG::NULL_, PRNG::NULL_};
    const Array five = {1, 2, 3, 4, 5};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto balanced = [](std::vector<double> weights) {
        Balanced_random b;
        // Items are arrays such as ["item", 0] because add_item refuses false values, and a bare 0
        // would be one.
        for (size_t i = 0; i < weights.size(); ++i)
            b.add_item(Array{"item", static_cast<int>(i)}, weights[i]);
        return b;
    };
    // The single draw is taken even where the answer is already settled: a probability of 0 or 1,
    // a list of one, an empty list or a total weight of 0. Only a shuffle depends on the length,
    // with one draw per element, so five elements take 5 and an empty list takes none.
    const std::vector<Case> cases = {
        {"proba", [] { return PRNG::random_proba(); }, 1, 0},
        {"proba 0", [] { return PRNG::random_proba(0.0); }, 1, 0, false, false},
        {"proba 1", [] { return PRNG::random_proba(1.0); }, 1, 0, false, true},
        {"proba NaN", [nan] { return PRNG::random_proba(nan); }, 1, 0, false, false},
        {"proba sync", [] { return PRNG::random_proba(0.5, true); }, 0, 1},
        {"angle", [] { return PRNG::random_angle(); }, 1, 0},
        {"angle sync", [] { return PRNG::random_angle(true); }, 0, 1},
        {"index", [&] { return PRNG::random_index(three); }, 1, 0},
        {"index of one", [] { return PRNG::random_index(Array{"x"}); }, 1, 0, false, 0},
        {"index sync", [&] { return PRNG::random_index(three, nullptr, true); }, 0, 1},
        {"weighted index", [&] { return PRNG::random_index(weighted, weight_of_value); }, 1, 0},
        {"weighted index sync", [&] { return PRNG::random_index(weighted, weight_of_value, true); }, 0, 1},
        {"weighted index, one positive",
         [] {
             // Only the last item has a positive weight, so index 2 comes out whatever the draw
             // is.
             return PRNG::random_index(Array{0, 0, 5}, weight_of_value);
         },
         1, 0, false, 2},
        {"index of nothing", [] { return PRNG::random_index(Array{}, nullptr, true); }, 0, 1, true, -1},
        {"index without weight", [&] { return PRNG::random_index(unweighted, weight_of_value, true); }, 0, 1,
         true, -1},
        {"index with negative weights",
         [] {
             // The weights add up to -4, which leaves nothing to choose from: a failed check and
             // -1, but still one draw.
             return PRNG::random_index(Array{-3, -1}, weight_of_value);
         },
         1, 0, true, -1},
        {"element", [&] { return PRNG::random_element(three); }, 1, 0},
        {"element sync", [&] { return PRNG::random_element(weighted, weight_of_value, true); }, 0, 1},
        {"element of nothing", [] { return PRNG::random_element(Array{}); }, 1, 0, true, Variant()},
        {"shuffle of five", [&] { return Variant(PRNG::sync_shuffle(five)); }, 0, 5},
        {"shuffle of one", [] { return Variant(PRNG::sync_shuffle(Array{"x"})); }, 0, 1, false, Array{"x"}},
        {"shuffle of nothing", [] { return Variant(PRNG::sync_shuffle(Array{})); }, 0, 0, false, Array{}},
        {"vector shuffle",
         [] {
             // Only the draws are of interest here; the first element is returned merely to give
             // the case a Variant.
             return static_cast<int64_t>(PRNG::sync_shuffle(std::vector<int>{1, 2, 3})[0]);
         },
         0, 3},
        {"pick",
         [&] {
             return balanced({1, 1, 2}).pick();
         },
         1, 0},
        {"pick sync",
         [&] {
             return balanced({1, 1, 2}).pick(true);
         },
         0, 1},
        {"pick of one", [&] { return balanced({1}).pick(true); }, 0, 1, false, Array{"item", 0}},
        {"pick of nothing", [&] { return balanced({}).pick(true); }, 0, 1, true, Variant()},
        {"pick of zeros",
         [&] {
             return balanced({0, 0}).pick();
         },
         1, 0, true, Variant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These must be copies: references would follow the generators through the call and show 0
        // draws.
        const Random_generator local_before = local();
        const Random_generator shared_before = shared();
        const size_t checks_before = failed_checks();
        const Variant result = c.call();
        EXPECT_EQ(draws_between(local_before, local()), c.local_draws);
        EXPECT_EQ(draws_between(shared_before, shared()), c.shared_draws);
        // The halt record grows over the whole table, hence the difference and not the total.
        EXPECT_EQ(failed_checks() - checks_before, c.fails ? 1u : 0u);
        if (c.result) {
            EXPECT_EQ(result, *c.result) << result.to_text();
        }
    }
}

TEST_F(Prng_test, angles_stay_within_a_turn) {
    for (int i = 0; i < 1000; ++i) {
        const double angle = PRNG::random_angle();
        ASSERT_GE(angle, 0.0);
        ASSERT_LE(angle, 2 * std::numbers::pi);
    }
}

TEST_F(Prng_test, weights_0_25_75_give_one_to_three) {
    const Array items = {PRNG::NULL_, PRNG::COMMON, PRNG::VERY_COMMON};
    std::vector<int> counts(3);
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        // An item of weight 0 must never be chosen, and the other two share the draws 25 to 75.
        const int index = PRNG::random_index(items, weight_of_value);
        ASSERT_GE(index, 0);
        ++counts[static_cast<size_t>(index)];
    }
    EXPECT_EQ(counts[0], 0);
    // Expected 10000 and 30000, with a standard deviation near 87 each.
    EXPECT_NEAR(counts[1], draws / 4, 600);
    // 30000 / 10000 = 3; this compares the two counts with each other, not with the number of
    // draws.
    EXPECT_NEAR(static_cast<double>(counts[2]) / counts[1], 3.0, 0.25);
}

// The weighted index is the k-th entry of the list holding each index weight times, k one uniform
// whole number below the list's length: peers that built that list agree with this one.
TEST_F(Prng_test, weighted_index_is_the_entry_of_the_expanded_list) {
    // The zero weight in second place adds no entry to the list. With weights 2, 0 and 1, for
    // example, the list would be [0, 0, 2], and k = 2 would give index 2.
    const Array items = {PRNG::RARE, PRNG::NULL_, PRNG::DOMINANT, PRNG::VERY_RARE, PRNG::COMMON};
    std::vector<int> expanded;
    for (size_t i = 0; i < items.size(); ++i)
        expanded.insert(expanded.end(), static_cast<size_t>(weight_of_value(items[i])), static_cast<int>(i));
    for (int i = 0; i < 2000; ++i) {
        // Drawing k from a copy leaves the local generator where it was, so random_index makes the
        // same draw from the same state.
        Random_generator copy = local();
        // The upper bound is inclusive, hence the length minus 1.
        const int64_t k = copy.randi_range(0, static_cast<int64_t>(expanded.size()) - 1);
        ASSERT_EQ(PRNG::random_index(items, weight_of_value), expanded[static_cast<size_t>(k)]);
    }
}

TEST_F(Prng_test, typed_vectors_draw_like_arrays) {
    const std::vector<std::string> names = {"swing", "ball", "yoyo"};
    auto weight = [](const std::string& name) { return name == "ball" ? 0 : 1; };
    Random_generator before = local();
    for (int i = 0; i < 200; ++i)
        EXPECT_NE(PRNG::random_element(names, weight), "ball");
    // The typed overload also costs one draw per call, so 200 calls move the generator 200 steps.
    EXPECT_EQ(draws_between(before, local()), 200);
    // An empty vector gives a default-made element, here an empty string, along with one failed
    // check.
    EXPECT_EQ(PRNG::random_element(std::vector<std::string>{}), "");
    EXPECT_EQ(failed_checks(), 1u);
}

TEST_F(Prng_test, shared_shuffle_is_pinned_and_leaves_the_callers_copy) {
    // Sets the state by hand so that the order below depends on nothing drawn earlier.
    shared().seed(12345);
    const Array markers = {"Marker1", "Marker2", "Marker3", "Marker4", "Marker5"};
    const Array copy = markers;
    const Random_generator local_before = local();
    const Array shuffled = PRNG::sync_shuffle(markers);
    EXPECT_EQ(markers, copy);
    EXPECT_TRUE(local() == local_before);
    // Every peer seeded 12345 lays the markers out in this order.
    EXPECT_EQ(Variant(shuffled).to_text(), R"(["Marker3", "Marker1", "Marker5", "Marker4", "Marker2"])");

    // Five elements cost five draws, so a fresh generator with the same seed ends in the same
    // state after five steps.
    Random_generator expected(12345);
    for (int i = 0; i < 5; ++i)
        expected.next_u32();
    EXPECT_TRUE(shared() == expected);
}

// ---- Balanced_random ----

TEST_F(Prng_test, two_items_alternate_after_the_first_pick) {
    // Both start at weight 1. Picking "a" sets it to 0 and gives its 1 to "b", which then has 2
    // and is the only one that can come next; after that the 2 moves back, and so on.
    bool seen[2] = {false, false};
    for (uint64_t seed = 1; seed <= 64; ++seed) {
        Random_generator generator(seed);
        Balanced_random b;
        b.add_item("a");
        b.add_item("b");
        Variant previous = b.pick(generator);
        ASSERT_FALSE(previous.is_null());
        // The comparison serves as the index: slot 0 for "a", slot 1 for "b".
        seen[previous == Variant("b")] = true;
        for (int i = 0; i < 20; ++i) {
            const Variant next = b.pick(generator);
            ASSERT_NE(next, previous) << "seed " << seed << " pick " << i;
            EXPECT_EQ(b.weight_of(next), 0.0);
            EXPECT_EQ(b.weight_of(previous), 2.0);
            previous = next;
        }
    }
    // Over the 64 seeds both items must have come first at least once, so the first pick is not
    // fixed.
    EXPECT_TRUE(seen[0] && seen[1]);
    EXPECT_EQ(failed_checks(), 0u);
}

// The spawner's draw: four pieces of equipment of weight 1, four toys of weight 3 (arrays as items).
TEST_F(Prng_test, a_pick_shares_its_weight_among_the_others) {
    int heavy_picks = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random_generator generator(seed);
        Balanced_random b;
        for (const char* scene : {"swing", "see_saw", "spring_rider", "merry_go_round"})
            b.add_item(Array{scene, 2});
        for (const char* scene : {"ball", "yoyo", "skipping_rope", "game_console"})
            b.add_item(Array{scene, 1}, 3);
        // A copy, because the pick changes the weights inside the buffer's own list.
        const std::vector<Balanced_random::Entry> before = b.data();

        const Variant drawn = b.pick(generator);
        // Looks up what the drawn item weighed before the pick. The -1 for an item that is not in
        // the list makes the assertion below fail.
        const double drawn_weight = [&] {
            for (const auto& entry : before) {
                if (entry.item == drawn) return entry.weight;
            }
            return -1.0;
        }();
        ASSERT_GT(drawn_weight, 0) << drawn.to_text();
        heavy_picks += drawn_weight == 3;

        ASSERT_EQ(b.data().size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(before[i].item.to_text());
            EXPECT_EQ(b.data()[i].item, before[i].item);  // order kept
            // Seven others share the drawn weight: after a pick of weight 3 another toy has 3 +
            // 3/7 and a piece of equipment 1 + 3/7, while the drawn item has 0.
            EXPECT_DOUBLE_EQ(b.data()[i].weight,
                             before[i].item == drawn ? 0.0 : before[i].weight + drawn_weight / 7);
        }
        // 4 * 1 + 4 * 3 = 16, and a pick only moves weight around.
        EXPECT_DOUBLE_EQ(b.total_weight(), 16.0);
    }
    EXPECT_GT(heavy_picks, 0);
    EXPECT_EQ(failed_checks(), 0u);
}

// With no other item to take its weight, the picked one keeps it; at 0 it could not be picked a
// second time.
TEST_F(Prng_test, a_single_item_keeps_its_weight) {
    Balanced_random b;
    b.add_item("only", 2.5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b.pick(), Variant("only"));
    EXPECT_EQ(b.weight_of("only"), 2.5);
    EXPECT_EQ(failed_checks(), 0u);
}

TEST_F(Prng_test, a_total_that_is_not_positive_and_finite_gives_nothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string name;
        std::vector<double> weights;
    };
    // The sum decides, not the single weights: 1 - 3 is negative, infinity minus infinity is NaN,
    // and twice the largest double overflows to infinity.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"zero", {0, 0, 0}},
        {"negative", {1, -3}},
        {"lone negative", {-1}},
        {"NaN", {1, nan}},
        {"infinite", {inf, 1}},
        {"both infinities", {inf, -inf}},
        {"overflow", {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Balanced_random b;
        for (size_t i = 0; i < c.weights.size(); ++i)
            b.add_item(static_cast<int>(i) + 1, c.weights[i]);
        const size_t checks_before = failed_checks();
        EXPECT_TRUE(b.pick().is_null());
        // Has to stop the test on failure, because the next line reads the last halt message.
        ASSERT_EQ(failed_checks(), checks_before + 1);
        EXPECT_NE(test.halts().back().find("Balanced random did not return anything"), std::string::npos);
        for (size_t i = 0; i < c.weights.size(); ++i) {  // nothing redistributed
            const double w = b.data()[i].weight;
            // NaN is not equal to itself, so it needs a test of its own.
            EXPECT_TRUE(w == c.weights[i] || (std::isnan(w) && std::isnan(c.weights[i])));
        }
    }
}

TEST_F(Prng_test, adding_again_keeps_the_place_and_false_items_are_refused) {
    Balanced_random b;
    b.add_item("a");
    b.add_item(Array{1, 2}, 2);
    // Replaces the weight 1 by 4, neither adding to it nor making a second entry; "a" stays in
    // first place.
    b.add_item("a", 4);
    ASSERT_EQ(b.data().size(), 2u);
    EXPECT_EQ(b.data()[0].item, Variant("a"));
    EXPECT_EQ(b.data()[0].weight, 4.0);
    EXPECT_EQ(b.weight_of(Array{1, 2}), 2.0);

    // Null, 0, empty text and an empty array are refused alike, with one failed check for each.
    for (const Variant& item : {Variant(), Variant(0), Variant(""), Variant(Array{})}) {
        b.add_item(item);
    }
    EXPECT_EQ(b.data().size(), 2u);
    EXPECT_EQ(failed_checks(), 4u);
}
