/*
 * Checks a string-keyed cache bounded both by entry count and by total cost, which evicts the
 * entry unused for longest. Lookups change that order, so the sequence of calls decides what
 * survives.
 */
#include "engine/render/lru_cache.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Lru_cache, DropsTheLeastRecentlyUsedPastItsEntryBound) {
    Lru_cache<int> cache(3, 1000);
    cache.insert("a", 1, 1);
    cache.insert("b", 2, 1);
    cache.insert("c", 3, 1);
    ASSERT_NE(cache.find("a"), nullptr);  // "a" is now the most recent
    cache.insert("d", 4, 1);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1);
    EXPECT_EQ(*cache.find("c"), 3);
    EXPECT_EQ(*cache.find("d"), 4);
    EXPECT_EQ(cache.size(), 3u);
}

TEST(Lru_cache, DropsPastItsCostBoundButKeepsAnOversizedNewcomer) {
    Lru_cache<std::unique_ptr<int>> cache(100, 10);
    cache.insert("a", std::make_unique<int>(1), 4);
    cache.insert("b", std::make_unique<int>(2), 4);
    // The total would be 12, over the bound of 10, so the oldest entry goes and 8 remains.
    cache.insert("c", std::make_unique<int>(3), 4);
    EXPECT_EQ(cache.find("a"), nullptr);
    EXPECT_EQ(cache.cost(), 8u);
    // Evicting everything else still leaves 50, yet the newest entry is kept.
    cache.insert("huge", std::make_unique<int>(4), 50);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(**cache.find("huge"), 4);
    EXPECT_EQ(cache.cost(), 50u);
}

TEST(Lru_cache, ReplacingAKeyReplacesItsCost) {
    Lru_cache<int> cache(10, 10);
    cache.insert("a", 1, 6);
    // The old cost of 6 is given back first, leaving 3 and not 9.
    cache.insert("a", 2, 3);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.cost(), 3u);
    EXPECT_EQ(*cache.find("a"), 2);
    cache.clear();
    EXPECT_EQ(cache.find("a"), nullptr);
    EXPECT_EQ(cache.cost(), 0u);
}

}  // namespace
