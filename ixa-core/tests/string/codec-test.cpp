/*
 * Runs the URI, URL and escape codecs over tables of input and expected text, then the conversion
 * between code points and packed UTF-8. Each text codec returns a new heap block, which take
 * checks, copies and frees. Malformed input has to come through as plain bytes or unchanged text.
 */
#include <gtest/gtest.h>

#include <string>

#include "ixa-heap.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"

using CodecTest = IxaPlayerTest;

// Takes ownership of the block and checks that it is zero up to the next word boundary. Five
// characters give (5 + 4) & ~3 = 8, so bytes 5 to 7 must be 0. A null block becomes "(null)" and
// fails the comparison.
static std::string take(char *block) {
  std::string s = block ? block : "(null)";
  if (block) {
    size_t padded = (s.size() + 4) & ~size_t{3};
    for (size_t i = s.size(); i < padded; i++) EXPECT_EQ(block[i], 0);
  }
  ixa_free(block);
  return s;
}

TEST_F(CodecTest, EncoderTable) {
  struct Case {
    char *(*encode)(const char *);
    const char *in, *out;
  } cases[] = {
      {ixa_text_encode_uri_component, "a b/c", "a%20b%2Fc"},
      {ixa_text_encode_uri_component, "-_.!~*'()", "-_.!~*'()"},
      {ixa_text_encode_uri, "a b/c?d=#", "a%20b/c?d=#"},
      {ixa_text_url_encode, "a-b.c", "a%2Db%2Ec"},
      {ixa_text_escape, "a b/c@-_.*+", "a%20b/c@-_.*+"},
      {ixa_text_escape, "\xC3\xA9", "%u00E9"},
      {ixa_text_escape, "\xE3\x81\x82", "%u3042"},
      {ixa_text_escape, "\xF0\x9F\x98\x80", "%uD83D%uDE00"},
      {ixa_text_escape, "\xE3\x81", "%E3%81"},  // cut sequence: bytes, no overread
      {ixa_text_escape, "\xC3", "%C3"},
      {ixa_text_escape, "\xC0\x80", "%C0%80"},               // overlong
      {ixa_text_escape, "\xF4\x90\x80\x80", "%F4%90%80%80"},  // beyond U+10FFFF
      {ixa_text_unescape_bytes, "%41%zz%4", "A%zz%4"},
      {ixa_text_unescape, "%E9", "\xC3\xA9"},
      {ixa_text_unescape, "%u3042x", "\xE3\x81\x82x"},
      {ixa_text_unescape, "%uD83D%uDE00", "\xF0\x9F\x98\x80"},
      {ixa_text_unescape, "100%", "100%"},
      {ixa_text_unescape, "%u12", "%u12"},
  };
  for (const Case &c : cases) EXPECT_EQ(take(c.encode(c.in)), c.out) << c.in;
}

TEST_F(CodecTest, EscapeRoundTripsThroughUnescape) {
  for (const char *t : {"plain", "a b&c", "\xE3\x81\x82\xE3\x81\x84", "\xF0\x9F\x98\x80!"}) {
    char *e = ixa_text_escape(t);
    EXPECT_EQ(take(ixa_text_unescape(e)), t);
    // take freed only the unescaped text, so the escaped one is released here.
    ixa_free(e);
  }
}

TEST_F(CodecTest, PackedUtf8BothWays) {
  // The packed form holds the UTF-8 bytes in one integer, first byte highest: 0xE9 is C3 A9, hence
  // 0xC3A9.
  struct Case {
    uint32_t cp, packed;
  } cases[] = {{0x41, 0x41}, {0xE9, 0xC3A9}, {0x3042, 0xE38182}, {0x7FF, 0xDFBF}};
  for (const Case &c : cases) {
    EXPECT_EQ(ixa_utf8_encode(c.cp), c.packed);
    EXPECT_EQ(ixa_utf8_decode(c.packed), c.cp);
  }
}
