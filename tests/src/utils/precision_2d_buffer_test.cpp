/*
 * Feeds hits and misses for the x and y axes into a buffer of bounded length and checks the
 * success rate worked out from what it still holds. The rate is ((sqrt(x) + sqrt(y)) / 2)^2, with
 * x and y the share of hits on each axis, and an axis without entries counts as 0. The second test
 * fills buffers past their capacity to show that the oldest entry leaves first, whichever axis it
 * belongs to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "utils/precision_2d_buffer.h"

namespace {

TEST(Precision_2d_buffer_test, SuccessRates) {
    struct Row {
        const char* what;
        std::function<void(Precision_2d_buffer&)> fill;
        double rate;
    };
    const std::vector<Row> rows = {
        {"empty", [](Precision_2d_buffer&) {}, 0},
        {"successful x entries only",
         [](Precision_2d_buffer& b) {
             b.append_x(true);
             b.append_x(true);
         },
         0.25},
        {"successful y entries only", [](Precision_2d_buffer& b) { b.append_y(true); }, 0.25},
        {"all successful",
         [](Precision_2d_buffer& b) {
             b.append(true);
             b.append(true);
             b.append_x(true);
         },
         1},
        {"all missed",
         [](Precision_2d_buffer& b) {
             b.append(false);
             b.append(false);
         },
         0},
        {"half of x, all of y",
         [](Precision_2d_buffer& b) {
             b.append_x(true);
             b.append_x(false);
             b.append_y(true);
             b.append_y(true);
         },
         std::pow((std::sqrt(0.5) + 1) / 2, 2)},
        {"a quarter of x, half of y",
         [](Precision_2d_buffer& b) {
             // One hit in four gives sqrt(0.25) = 0.5 and one in two gives about 0.7071, so the
             // rate is (1.2071 / 2)^2, about 0.3643.
             b.append_x(true);
             b.append_x(false);
             b.append_x(false);
             b.append_x(false);
             b.append_y(false);
             b.append_y(true);
         },
         std::pow((0.5 + std::sqrt(0.5)) / 2, 2)},
        {"cleared",
         [](Precision_2d_buffer& b) {
             b.append(true);
             b.clear();
         },
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Precision_2d_buffer buffer;
        row.fill(buffer);
        EXPECT_NEAR(buffer.success_rate(), row.rate, 1e-12);
    }
    // Checks the expected formula itself against a plain number: (1.7071 / 2)^2 is about 0.7286.
    EXPECT_NEAR(std::pow((std::sqrt(0.5) + 1) / 2, 2), 0.7286, 1e-4);
}

TEST(Precision_2d_buffer_test, KeepsTheLatestEntriesWhateverTheirKind) {
    Precision_2d_buffer buffer;
    EXPECT_EQ(buffer.size_max, 120u);
    buffer.append_x(false);
    for (int i = 0; i < 120; ++i)
        buffer.append_x(true);
    ASSERT_EQ(buffer.buffer().size(), 120u);
    EXPECT_TRUE(buffer.buffer().front().success) << "the oldest, missed, entry is gone";
    EXPECT_NEAR(buffer.success_rate(), 0.25, 1e-12);

    // A new y entry pushes out the oldest x entry.
    buffer.append_y(true);
    EXPECT_EQ(buffer.buffer().size(), 120u);
    EXPECT_FALSE(buffer.buffer().back().x);
    // 119 x hits and one y hit remain. The rate looks at the share of hits per axis, so a single y
    // entry is enough to lift it from 0.25 to 1.
    EXPECT_NEAR(buffer.success_rate(), 1, 1e-12);

    // Pairs: the last 60 stay.
    Precision_2d_buffer pairs;
    // A pair takes two places, so 61 pairs make 122 entries and the two of the missed pair drop
    // out.
    pairs.append(false);
    for (int i = 0; i < 60; ++i)
        pairs.append(true);
    EXPECT_EQ(pairs.buffer().size(), 120u);
    EXPECT_NEAR(pairs.success_rate(), 1, 1e-12);
    EXPECT_TRUE(pairs.buffer().front().x);

    Precision_2d_buffer small(3);
    for (bool success : {false, true, true, true})
        small.append_x(success);
    EXPECT_EQ(small.buffer().size(), 3u);
    EXPECT_NEAR(small.success_rate(), 0.25, 1e-12);

    // With a capacity of 0 nothing is kept, not even the entry just appended.
    auto shared = Precision_2d_buffer::create(0);
    shared->append(true);
    EXPECT_TRUE(shared->buffer().empty());
}

}  // namespace
