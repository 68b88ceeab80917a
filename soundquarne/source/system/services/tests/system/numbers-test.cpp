// Range tests, clamping, rounding, the hundreds split and the random
// numbers' bounds.
#include "app-numbers.h"
#include "gtest/gtest.h"

namespace {

TEST(NumbersTest, Ranges) {
  struct Case {
    int v, lo, hi;
    bool in, inclusive;
  } cases[] = {{0, 0, 3, true, true},    {2, 0, 3, true, true},   {3, 0, 3, false, true},
               {-1, 0, 3, false, false}, {4, 0, 3, false, false}, {5, 5, 5, false, true}};
  for (const Case &c : cases) {
    EXPECT_EQ(InRange(c.v, c.lo, c.hi), c.in) << c.v;
    EXPECT_EQ(InRangeInclusive(c.v, c.lo, c.hi), c.inclusive) << c.v;
  }
}

TEST(NumbersTest, ClampToRange) {
  struct Case {
    int v, lo, hi, after;
    bool inside;
  } cases[] = {{5, 0, 10, 5, true},
               {-3, 0, 10, 0, false},
               {12, 0, 10, 10, false},
               {0, 0, 10, 0, true},
               {10, 0, 10, 10, true}};
  for (const Case &c : cases) {
    int value = c.v;
    EXPECT_EQ(ClampToRange(&value, c.lo, c.hi), c.inside) << c.v;
    EXPECT_EQ(value, c.after) << c.v;
  }
}

TEST(NumbersTest, RoundingAndHundreds) {
  EXPECT_EQ(CeilFloat(1.2f), 2.0f);
  EXPECT_EQ(CeilFloat(-1.2f), -1.0f);
  EXPECT_EQ(CeilFloat(3.0f), 3.0f);
  EXPECT_EQ(IntDiv100(143807), 1438);
  EXPECT_EQ(IntMod100(143807), 7);
}

TEST(NumbersTest, RandomBounds) {
  SeedRandom(1);
  bool seen_low = false, seen_high = false;
  for (int i = 0; i < 2000; ++i) {
    int32_t n = RandomInt(5);
    ASSERT_TRUE(InRange(n, 0, 5));
    int32_t r = RandomRange(7, 3);
    ASSERT_TRUE(InRangeInclusive(r, 3, 7));
    seen_low |= r == 3;
    seen_high |= r == 7;
  }
  EXPECT_TRUE(seen_low && seen_high);
  EXPECT_EQ(RandomInt(0), 0);
  EXPECT_EQ(RandomInt(-4), 0);
  EXPECT_EQ(RandomRange(9, 9), 9);
}

TEST(NumbersTest, ZeroPointIsShared) {
  GetZeroPoint() = {3, 1.5f};
  EXPECT_EQ(GetZeroPoint().x, 3);
  GetZeroPoint() = {0, 0.0f};
  EXPECT_EQ(GetZeroPoint().y, 0.0f);
}

}  // namespace
