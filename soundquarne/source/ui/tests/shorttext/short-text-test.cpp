// The short text buffer's cut and the index clamps.
#include <gtest/gtest.h>

#include <string>

#include "ui-short-text.h"

namespace {

TEST(ShortTextTest, FormattingCutsAt127Bytes) {
  Text128 buffer;
  InitText128(&buffer);
  EXPECT_STREQ(GetText128(&buffer), "");
  EXPECT_EQ(GetText128Capacity(&buffer), 128);
  std::string long_text(200, 'x');
  EXPECT_EQ(FormatText128(&buffer, "%s", long_text.c_str()), &buffer);
  EXPECT_EQ(std::string(GetText128(&buffer)), std::string(127, 'x'));
  EXPECT_EQ(buffer.length, 127);
  FormatText128(&buffer, "%d-%s", 42, "a");
  EXPECT_STREQ(GetText128(&buffer), "42-a");
  EXPECT_EQ(UpdateText128Length(&buffer), 4);
  ClearText128(&buffer);
  EXPECT_EQ(buffer.length, 0);
  EXPECT_EQ(GetText128Capacity(&buffer), 0);
}

TEST(ShortTextTest, IndexesClampIntoTheirRange) {
  struct Case {
    int32_t value, low, high, clamped;
  } cases[] = {
      {5, 0, 5, 4}, {-3, 0, 5, 0}, {2, 3, 3, 3}, {2, 0, 5, 2}, {0, 0, 1, 0}, {9, 4, 2, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " in [" << c.low << ", " << c.high << ")");
    EXPECT_EQ(ClampIndex(c.value, c.low, c.high), c.clamped);
    int32_t value = c.value;
    bool inside = c.value >= c.low && c.value < c.high;
    EXPECT_EQ(KeepIfInRange(&value, c.low, c.high, -1), inside);
    EXPECT_EQ(value, inside ? c.value : -1);
  }
  int32_t value = 7;
  EXPECT_FALSE(KeepIfInRange(&value, 0, 7, 0));
  EXPECT_EQ(value, 0);
}

}  // namespace
