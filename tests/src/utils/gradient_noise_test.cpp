#include "utils/gradient_noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

TEST(Gradient_noise_test, SmoothWithinItsRangeAndTheSameForOneSeed) {
    Gradient_noise_1d noise;
    noise.seed = 1234;
    Gradient_noise_1d same = noise;
    Gradient_noise_1d other = noise;
    other.seed = 99;
    double low = 0, high = 0, largest_step = 0, differs = 0;
    double previous = noise.get_noise_1d(-50);
    for (double x = -50; x < 50; x += 0.01) {
        const double n = noise.get_noise_1d(x);
        low = std::min(low, n);
        high = std::max(high, n);
        largest_step = std::max(largest_step, std::fabs(n - previous));
        previous = n;
        EXPECT_EQ(n, same.get_noise_1d(x));
        differs = std::max(differs, std::fabs(n - other.get_noise_1d(x)));
    }
    EXPECT_GE(low, -1.0);
    EXPECT_LE(high, 1.0);
    EXPECT_LT(low, -0.4);  // it does reach out both ways
    EXPECT_GT(high, 0.4);
    EXPECT_LT(largest_step, 0.05);  // no jumps
    EXPECT_GT(differs, 0.2);
    // Zero on whole coordinates; the frequency scales them.
    EXPECT_EQ(noise.get_noise_1d(7), 0);
    noise.frequency = 2;
    EXPECT_EQ(noise.get_noise_1d(3.5), 0);
    EXPECT_DOUBLE_EQ(noise.get_noise_1d(1.3), same.get_noise_1d(2.6));
    // Coordinates no float can hold give a value all the same.
    for (double x : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_LE(std::fabs(noise.get_noise_1d(x)), 1.0);
}
