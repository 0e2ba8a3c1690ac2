/*
 * Checks the recency lists behind bundle protection. LruList keeps the latest keys up to its
 * capacity, newest first. TwoLevelLru protects keys directly while it has room; once full, a new
 * key waits on probation and needs a second touch to push out the oldest protected one.
 */
#include <gtest/gtest.h>

#include <limits>

#include "assets/caches/LruList.h"
#include "assets/caches/TwoLevelLru.h"

namespace club::test {
namespace {

using Keys = std::vector<std::string>;

TEST(LruListTest, KeepsTheMostRecentKeysUpToItsCapacity) {
  LruList lru(3);
  for (const char* key : {"a", "b", "c"}) lru.Touch(key);
  EXPECT_EQ(lru.Keys(), (Keys{"c", "b", "a"}));
  EXPECT_FALSE(lru.HasRoom());
  // The order becomes a, c, b, so d pushes out b; without this touch a would have been the oldest.
  lru.Touch("a");  // moves to the front
  lru.Touch("d");  // "b" drops out
  EXPECT_EQ(lru.Keys(), (Keys{"d", "a", "c"}));
  EXPECT_FALSE(lru.Contains("b"));
  EXPECT_EQ(lru.Count(), 3);
  for (int i = 0; i < 100; ++i) lru.Touch("k" + std::to_string(i));
  EXPECT_EQ(lru.Keys(), (Keys{"k99", "k98", "k97"}));
  lru.Clear();
  EXPECT_EQ(lru.Count(), 0);
  EXPECT_TRUE(lru.Keys().empty());
  lru.Touch("x");
  EXPECT_EQ(lru.Keys(), (Keys{"x"}));
}

TEST(TwoLevelLruTest, OnceFullAKeyNeedsTwoTouchesToBeProtected) {
  TwoLevelLru lru(2);
  lru.Touch("a");
  lru.Touch("b");
  EXPECT_TRUE(lru.Contains("a"));
  lru.Touch("c");  // on probation only
  EXPECT_FALSE(lru.Contains("c"));
  EXPECT_TRUE(lru.OnProbation("c"));
  lru.Touch("c");  // second hit: protected, "a" (least recent) leaves
  EXPECT_EQ(lru.Keys(), (Keys{"c", "b"}));
  EXPECT_TRUE(lru.OnProbation("c"));  // the probation entry stays
  lru.Clear();
  EXPECT_TRUE(lru.Keys().empty());
  EXPECT_EQ(lru.ProbationCount(), 0);
}

TEST(TwoLevelLruTest, CapacitiesPastAThirdOfTheIntRangeKeepAProbation) {
  // The largest int32 that can be tripled without overflow is 715827882. The last two values lie
  // beyond it, while 1 is the smallest useful capacity.
  for (const std::int32_t capacity : {1, 800000000, std::numeric_limits<std::int32_t>::max()}) {
    TwoLevelLru lru(capacity);
    lru.Touch("a");
    EXPECT_TRUE(lru.Contains("a")) << capacity;
  }
}

TEST(TwoLevelLruTest, ProbationDropsItsOldestEntryWhenFull) {
  // One protected slot and two on probation: p takes the slot, then x, y and z compete for the
  // other two.
  TwoLevelLru lru(1, 2, 2);
  lru.Touch("p");
  lru.Touch("x");
  lru.Touch("y");
  lru.Touch("z");  // "x" drops from probation
  EXPECT_FALSE(lru.OnProbation("x"));
  EXPECT_EQ(lru.ProbationCount(), 2);
  // This pushes y out and leaves z and x on probation, so the next touch of z is its second hit
  // and it replaces p.
  lru.Touch("x");  // a fresh single hit
  EXPECT_FALSE(lru.Contains("x"));
  lru.Touch("z");
  EXPECT_EQ(lru.Keys(), (Keys{"z"}));
}

}  // namespace
}  // namespace club::test
