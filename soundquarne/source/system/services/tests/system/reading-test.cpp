// The reading order of titles and artists, and the stored folder and sort
// value checks.
#include "app-reading.h"
#include "app-stored-values.h"
#include "gtest/gtest.h"

namespace {

int sign(int32_t v) { return (v > 0) - (v < 0); }

// Readings in code page 932: ｱ B1, ｲ B2, ｶ B6, ｷ B7, ﾂ C2, ﾊ CA, ﾜ DC,
// ﾝ DD, ｦ A6, ｧ A7, ｯ AF, ｰ B0, ﾞ DE, ﾟ DF.
TEST(ReadingTest, Order) {
  struct Case {
    const char *a, *b;
    int order;
  } cases[] = {
      {"\xB6", "\xB6", 0},                   // identical
      {"", "", 0},
      {"\xB6", "\xB6\xB1", -1},              // a prefix is smaller
      {"\xB6\xB1", "\xB6", 1},
      {"\xA7", "\xB1", -1},                  // small before large
      {"\xB6\xAF\xB6", "\xB6\xC2\xB6", -1},  // ｯ right before ﾂ
      {"\xB6\xAF\xB7", "\xB6\xC2\xB6", 1},   // ... but counts as ﾂ first
      {"\xB6", "\xB6\xDE", -1},              // unvoiced before voiced
      {"\xCA\xDE", "\xCA\xDF", -1},          // voiced before semi-voiced
      {"\xB6\xDE\xB2", "\xB6\xB1", 1},       // the mark is skipped: ｶｲ after ｶｱ
      {"\xB6\xB0", "\xB6\xB1\xB1", -1},      // ｶｰ reads ｶｱ, a prefix of ｶｱｱ
      {"\xB6\xB0\xB2", "\xB6\xB1\xB1", 1},   // ｶｰｲ reads ｶｱｲ
      {"\xB7\xB0", "\xB7\xB2", 1},           // ｷｰ reads ｷｲ; the mark weighs after ｲ
      {"\xB7\xB0", "\xB7\xB3", -1},
      {"\xDC", "\xA6", -1},                  // ﾜ, then ｦ, then ﾝ
      {"\xA6", "\xDD", -1},
      {"\xDD", "\xB1", 1},
      {"\xB1", "A", -1},                     // kana before ASCII
      {"A-", "A-", 0},
      {"AB", "A-", 1},
      {nullptr, "", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(sign(CompareReading(c.a, c.b)), c.order) << (c.a ? c.a : "null") << " " << c.b;
    EXPECT_EQ(sign(CompareReading(c.b, c.a)), -c.order) << c.b;
  }
}

TEST(StoredValuesTest, Ranges) {
  struct Case {
    int32_t value, folder, kind, sort, stored;
  } cases[] = {{-1, -1, 0, -1, 0},  {0, 0, 0, 0, 0},      {1, 1, 1, 1, 1},
               {5, 5, 5, 5, 5},     {6, 6, 0, -1, 6},     {107, 107, 0, -1, 107},
               {108, -1, 0, -1, 104}, {109, -1, 0, -1, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(ValidateFolderId(c.value), c.folder) << c.value;
    EXPECT_EQ(ValidateKind1To5(c.value), c.kind) << c.value;
    EXPECT_EQ(ValidateSortType(c.value), c.sort) << c.value;
    EXPECT_EQ(ValidateStoredFolderId(c.value), c.stored) << c.value;
  }
}

}  // namespace
