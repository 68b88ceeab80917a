/*
 * Tests text functions that count in characters while working on UTF-8 bytes: indexing,
 * substrings, searching, case mapping, identifiers and the lookup of a dotted path segment. Most
 * cases use text with characters of one to four bytes, so that a byte offset taken for an index
 * shows up. Others cut a sequence or an output buffer short to check that nothing is read or
 * written beyond its end.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "ixa-mbstr.h"
#include "ixa-test-host.h"

using MbStrTest = IxaPlayerTest;

// "a", alpha (2 bytes), hiragana a (3 bytes), a 4-byte emoji.
static const char kMixed[] = "a\xCE\xB1\xE3\x81\x82\xF0\x9F\x98\x80";

TEST_F(MbStrTest, CountsIndexesAndCodes) {
  EXPECT_EQ(ixa_str_char_count(""), 0);
  EXPECT_EQ(ixa_str_char_count(nullptr), 0);
  EXPECT_EQ(ixa_str_char_count("a\xCE\xB1\xE3\x81\x82"), 3);
  // Index 3 equals the character count and gives the terminator, one further gives null, and a
  // negative index gives the start.
  EXPECT_EQ(*ixa_str_char_pointer("a\xCE\xB1\xE3\x81\x82", 3), 0);
  EXPECT_EQ(ixa_str_char_pointer("a\xCE\xB1\xE3\x81\x82", 4), nullptr);
  EXPECT_EQ(ixa_str_char_pointer(kMixed, -2), kMixed);
  // A 4-byte sequence is one character; a stray continuation byte another.
  EXPECT_EQ(ixa_str_char_count(kMixed), 4);
  EXPECT_EQ(ixa_str_char_count("\x80x\xBF"), 3);
  int32_t n = 0;
  // A character code is its UTF-8 bytes packed into an integer, not the code point.
  // ixa_str_code_unicode makes the step from 0xCEB1 to 0x3B1.
  EXPECT_EQ(ixa_str_char_code(kMixed + 1, &n), 0xCEB1u);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ixa_str_char_code_at(kMixed + 3), 0xE38182u);
  EXPECT_EQ(ixa_str_code_unicode(0xCEB1), 0x3B1u);
  EXPECT_EQ(ixa_str_code_unicode(0xE38182), 0x3042u);
  EXPECT_EQ(ixa_str_code_unicode(ixa_str_char_code_at(kMixed + 6)), 0x1F600u);
  // Sequences cut short by the terminator never walk past it.
  for (const char *cut : {"\xE3", "\xE3\x81", "\xF0\x9F\x98", "\xCE"}) {
    SCOPED_TRACE(cut);
    // A cut sequence has the size of the bytes that are there, not the size its first byte
    // announces, and still counts as one character.
    EXPECT_EQ(ixa_str_char_size(cut), (int32_t)strlen(cut));
    EXPECT_EQ(ixa_str_char_count(cut), 1);
    EXPECT_EQ(ixa_str_char_pointer(cut, 2), nullptr);
  }
}

// Start and end are character indexes with the end left out, and -1 as end means the rest of the
// text. Indexes out of range are clamped, and a start at or after the end gives an empty text.
TEST_F(MbStrTest, SubstringTable) {
  struct Case {
    int32_t start, end;
    const char *expect;
  } cases[] = {
      {0, 2, "a\xCE\xB1"},         {1, -1, "\xCE\xB1\xE3\x81\x82\xF0\x9F\x98\x80"},
      {3, 4, "\xF0\x9F\x98\x80"},  {2, 2, ""},
      {3, 1, ""},                  {9, 12, ""},
      {2, 99, "\xE3\x81\x82\xF0\x9F\x98\x80"}, {-3, 1, "a"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.start * 100 + c.end);
    char out[32];
    // The filler is not zero, so a missing terminator or missing padding would show.
    memset(out, 0x55, sizeof out);
    memcpy(out, "xy", 2);
    // The text goes in after the "xy" already there, and the result is the offset of the new end.
    // For {0, 2} three bytes are added and 5 comes back.
    int32_t end = ixa_str_substring_into(kMixed, c.start, c.end, out, 2, sizeof out);
    EXPECT_EQ(std::string(out), "xy" + std::string(c.expect));
    EXPECT_EQ(end, 2 + (int32_t)strlen(c.expect));
    // With an end of 5 the bound is (5 + 4) & ~3 = 8, so bytes 5 to 7 must be zero.
    for (int32_t i = end; i < ((end + 4) & ~3); i++) EXPECT_EQ(out[i], 0);
  }
  // A small output keeps whole characters.
  char small[6];
  // "a" and alpha take 3 of the 6 bytes. The next character needs 3 more plus a terminator, 7 in
  // all, so it is left out whole.
  ixa_str_substring_into(kMixed, 0, -1, small, 0, sizeof small);
  EXPECT_STREQ(small, "a\xCE\xB1");
}

TEST_F(MbStrTest, SearchAndEncode) {
  int32_t r = 0;
  ixa_str_index_of(&r, "a\xCE\xB1xyx", "x");
  // The x is at byte 3 but is character 2, and the search reports characters.
  EXPECT_EQ(r, 2);
  ixa_str_index_of(&r, "abc", "d");
  EXPECT_EQ(r, -1);
  ixa_str_last_index_of(&r, "a\xCE\xB1xyx", "x", 99);
  EXPECT_EQ(r, 4);
  // The search runs backwards from character 3, so the x at 4 is passed over.
  ixa_str_last_index_of(&r, "a\xCE\xB1xyx", "x", 3);
  EXPECT_EQ(r, 2);
  char buffer[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(ixa_str_encode_char(0xE38182, buffer, 8), 3);
  EXPECT_STREQ(buffer, "\xE3\x81\x82");
  EXPECT_EQ(ixa_str_encode_char('A', buffer, 1), 1);
  // This byte is left from the three-byte character encoded above, so the order of these calls
  // matters.
  EXPECT_EQ(buffer[1], '\x81');  // no room for the terminator
  EXPECT_EQ(ixa_str_encode_char('A', buffer, 0), 0);
  uint8_t utf16[8];
  ixa_str_to_utf16be("a\xCE\xB1\xE3\x81\x82", utf16, sizeof utf16);
  EXPECT_EQ(std::vector<uint8_t>(utf16, utf16 + 8), (std::vector<uint8_t>{0, 'a', 0x03, 0xB1, 0x30, 0x42, 0, 0}));
  // After "a" and "b" 2 of the 6 bytes are left, and they go to the terminating zero pair.
  ixa_str_to_utf16be("abc", utf16, 6);  // stops with fewer than 3 bytes left
  EXPECT_EQ(std::vector<uint8_t>(utf16, utf16 + 6), (std::vector<uint8_t>{0, 'a', 0, 'b', 0, 0}));
}

// Mapping up and then down need not restore the text: final sigma 0xCF82 goes up to 0xCEA3, which
// comes down as 0xCF83.
TEST_F(MbStrTest, CaseMapping) {
  struct Case {
    const char *in;
    bool upper;
    const char *out;
  } cases[] = {
      {"abZ1", true, "ABZ1"},
      {"\xCF\x82\xCE\xB1", true, "\xCE\xA3\xCE\x91"},         // final sigma, alpha
      {"\xEF\xBC\xA1Q", false, "\xEF\xBD\x81q"},               // fullwidth A
      {"\xC3\xA9\xC3\x89", true, "\xC3\xA9\xC3\x89"},          // accented Latin kept
      {"\xCE\xA2\xCE\xA3", false, "\xCE\xA2\xCF\x83"},         // 0xCEA2 is no letter
      {"\xF0\x9F\x98\x80z", true, "\xF0\x9F\x98\x80Z"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.in);
    char out[16];
    ixa_str_copy_case(c.in, out, sizeof out, c.upper);
    EXPECT_STREQ(out, c.out);
  }
  char out[8] = "zz";
  ixa_str_copy_case(nullptr, out, sizeof out, true);
  EXPECT_STREQ(out, "");
}

TEST_F(MbStrTest, IdentifierTest) {
  // Digits, dots and hyphens are accepted, but not as the first character.
  for (const char *good : {"a1", "a.b", "a-b", "_x", "\xE3\x81\x82"}) EXPECT_TRUE(ixa_str_is_identifier(good)) << good;
  for (const char *bad : {"1a", ".a", "", "a b", "-a", "a/b", "\xEF\xBC\xA1"})
    EXPECT_FALSE(ixa_str_is_identifier(bad)) << bad;
  EXPECT_FALSE(ixa_str_is_identifier(nullptr));
}

TEST_F(MbStrTest, DottedChildSegment) {
  std::vector<uint8_t> buffer(8192);
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, buffer.data(),
                                  (uint32_t)buffer.size());
  ASSERT_NE(prop, nullptr);
  property_node root = property_node_create(prop, nullptr, PROP_TYPE_VOID, "r");
  // "abc" is created before "ab", so a search that accepted a mere prefix would stop at the wrong
  // node.
  property_node_create(prop, root, PROP_TYPE_VOID, "abc");
  property_node ab = property_node_create(prop, root, PROP_TYPE_VOID, "ab");
  for (const char *path : {"ab", "ab.c"}) {
    ixa_xml_segment found = {};
    ixa_xml_find_child_segment(&found, prop, root, path);
    EXPECT_EQ(found.node, ab) << path;
    EXPECT_EQ(found.owner, prop);
  }
  // The result is filled in beforehand to show that a failed search leaves it as it was.
  ixa_xml_segment kept = {prop, root};
  ixa_xml_find_child_segment(&kept, prop, root, "abd");
  EXPECT_EQ(kept.node, root);
  ixa_xml_find_child_segment(&kept, prop, ab, "x");
  EXPECT_EQ(kept.node, root);
}
