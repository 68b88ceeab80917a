// The text scanners and code-page helpers on the inputs that decide their
// edges: absent arguments, bounds, quotes and nesting, double-byte
// characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app-property-strings.h"
#include "app-text-scan.h"

namespace {

TEST(TextScanTest, SearchesAndTokens) {
  EXPECT_EQ(FindSubstring("abcabc", "ca"), 3);
  EXPECT_EQ(FindSubstring("abc", "x"), 0);
  EXPECT_EQ(FindSubstring(nullptr, "a"), 0);
  EXPECT_EQ(FindLastSlash("a/b/c"), 4);
  EXPECT_EQ(FindLastSlash("abc"), 0);
  char token[1024];
  const char *cursor = "  one\ttwo";
  EXPECT_EQ(ReadNextToken(token, &cursor), 3);
  EXPECT_STREQ(token, "one");
  EXPECT_EQ(ReadNextToken(token, &cursor), 3);
  EXPECT_EQ(ReadNextToken(token, &cursor), 0);
  int32_t value = 7;
  EXPECT_EQ(ReadListInteger("-12,3", &value), 3);
  EXPECT_EQ(value, -12);
  EXPECT_EQ(ReadListInteger("x1", &value), 0);
  EXPECT_EQ(ReadListInteger("-", &value), 0);
  EXPECT_EQ(value, -12);
  EXPECT_EQ(PathDistance("abcd", "abxdef"), 3);
}

TEST(TextScanTest, CsvFieldsAndNumberLists) {
  char field[256];
  const char *cursor = "\"a,b\",c\r\nd";
  EXPECT_EQ(ReadCsvField(field, &cursor, sizeof field), 3);
  EXPECT_STREQ(field, "a,b");
  EXPECT_EQ(*cursor, ',');
  char small[3];
  cursor = "abcdef";
  ReadCsvField(small, &cursor, sizeof small);
  EXPECT_STREQ(small, "ab");
  cursor = "f(1,2),[3,4],x";
  EXPECT_EQ(ReadNestedCsvField(field, &cursor), 6);
  EXPECT_STREQ(field, "f(1,2)");
  cursor = "\x82\xa0,\x95\x5c,x";  // a trail byte 0x5c is no separator of its own
  EXPECT_EQ(ReadNestedCsvFieldSjis(field, &cursor), 2);

  std::vector<int32_t> values(256), marks(256);
  EXPECT_EQ(ParseNumberList("a12 b3-4", values.data()), 3);
  EXPECT_EQ(values[1], 3);
  EXPECT_EQ(ParseNumberListWithMarks("1-2 3", values.data(), marks.data()), 3);
  EXPECT_EQ(marks[0], 1);
  EXPECT_EQ(marks[1], 0);
  EXPECT_EQ(ParseNumberList(nullptr, values.data()), 0);
  std::string many;
  for (int i = 0; i < 300; ++i) many += "1 ";
  EXPECT_EQ(ParseNumberList(many.c_str(), values.data()), 300);
}

TEST(TextScanTest, ReplaceAndCodePages) {
  char out[16];
  ReplaceStringSjis(out, sizeof out, "a\x83\x5c" "b\\c", "\\", "/");
  EXPECT_STREQ(out, "a\x83\x5c" "b/c");  // the trail byte 0x5c of a double-byte character stays
  ReplaceStringSjis(out, 4, "abcdef", "x", "y");
  EXPECT_STREQ(out, "abc");

  char converted[32];
  EXPECT_GT(ConvertTextEncoding("UTF-8", "CP932", "\xe3\x81\x82", converted, sizeof converted), 0);
  EXPECT_STREQ(converted, "\x82\xa0");
  ConvertTextEncoding("UTF-8", "CP932", "a\xf0\x9f\x98\x80" "b", converted, sizeof converted);
  EXPECT_STREQ(converted, "a?b");  // no such character in code page 932
  EXPECT_EQ(ConvertTextEncoding("UTF-8", "NO-SUCH-SET", "a", converted, sizeof converted), -1);
}

// A bad byte into a wide target: its "?" is as wide as the characters
// around it, and one that no longer fits ends the text inside the buffer.
TEST(TextScanTest, ABadByteIntoUtf16StaysAlignedAndInside) {
  char wide[16] = {};
  EXPECT_EQ(ConvertTextEncoding("UTF-8", "UTF-16LE", "a\xff" "b", wide, sizeof wide), 6);
  EXPECT_EQ(std::string(wide, 6), std::string("a\0?\0b\0", 6));
  char exact[5];
  EXPECT_EQ(ConvertTextEncoding("UTF-8", "UTF-16LE", "ab\xff", exact, sizeof exact), 4);
  EXPECT_EQ(exact[4], '\0');
}

}  // namespace
