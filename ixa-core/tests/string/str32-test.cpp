/*
 * Tests the texts that are kept in whole 4-byte words, with zeros from the terminator to the end
 * of the last word. Copying, appending and case mapping return the padded length in bytes,
 * terminator included, while the length functions count only the characters. Functions that
 * allocate hand the block to the caller, who frees it with ixa_free. The death test at the end
 * shows that text breaking the alignment or padding rule stops the program.
 */
#include <gtest/gtest.h>

#include <string>

#include "ixa-heap.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"
#include "kzm-printf.h"

using Str32Test = IxaPlayerTest;

TEST_F(Str32Test, PadZeroesTheRestOfTheLastWord) {
  alignas(4) char a[8] = {'a', 'b', 'c', 0, 'A', 'B', 'C', 'D'};
  EXPECT_EQ(ixa_str32_pad(a), 4);
  EXPECT_EQ(a[3], 0);
  EXPECT_EQ(a[4], 'A');  // the next word is untouched
  // Four letters fill a word, so the terminator needs a second one, and the leftover x, y and z in
  // it must be cleared.
  alignas(4) char b[8] = {'a', 'b', 'c', 'd', 0, 'x', 'y', 'z'};
  EXPECT_EQ(ixa_str32_pad(b), 8);
  EXPECT_EQ(std::string(b, 8), std::string("abcd\0\0\0\0", 8));
  EXPECT_EQ(ixa_str32_pad(nullptr), 0);
}

TEST_F(Str32Test, LengthOfPaddedTexts) {
  // The lengths lie on both sides of the word boundaries, where the terminator moves into a word
  // of its own.
  for (const char *t : {"", "a", "abc", "abcd", "abcdefgh", "abcdefghi"}) {
    Str32 s(t);
    EXPECT_EQ(ixa_str32_len(s), (int32_t)strlen(t)) << t;
    EXPECT_EQ(ixa_str32_len_bytes(s), (int32_t)strlen(t)) << t;
  }
  EXPECT_EQ(ixa_str32_len(nullptr), 0);
}

TEST_F(Str32Test, CompareOrdersBytesUnsigned) {
  struct Case {
    const char *a, *b;
    int sign;
  } cases[] = {{"abc", "abc", 0}, {"abc", "abd", -1}, {"abcd", "abc", 1},
               {"\xE3\x81\x82", "A", 1}, {"", "a", -1}, {"abcdefgh", "abcdefgi", -1}};
  for (const Case &c : cases) {
    int r = ixa_str32_compare(Str32(c.a), Str32(c.b));
    // Only the sign of the result is compared. 0xE3 must rank above 'A', which it would not as a
    // signed char.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
  Str32 x("x");
  EXPECT_EQ(ixa_str32_compare(nullptr, x), -1);
  EXPECT_EQ(ixa_str32_compare(x, nullptr), 1);
  EXPECT_EQ(ixa_str32_compare(nullptr, nullptr), 0);
}

TEST_F(Str32Test, CopyCutsOrMovesToANewBlock) {
  alignas(4) char small[4];
  // Without a place to return a new block, the text is cut to three letters and the terminator.
  EXPECT_EQ(ixa_str32_copy(small, "hello", 4, nullptr), 4);
  EXPECT_STREQ(small, "hel");

  char *place = nullptr;
  // With a place given, a text that does not fit goes whole into a new block, which the caller
  // must free.
  EXPECT_EQ(ixa_str32_copy(small, "hello", 4, &place), 8);
  ASSERT_NE(place, small);
  EXPECT_STREQ(place, "hello");
  EXPECT_EQ(place[6], 0);
  ixa_free(place);

  alignas(4) char big[16];
  memset(big, 'x', sizeof big);
  EXPECT_EQ(ixa_str32_copy(big, "hello", 16, &place), 8);
  // The text fits this time, so place is the caller's own buffer and must not be freed.
  EXPECT_EQ(place, big);
  EXPECT_EQ(std::string(big, 8), std::string("hello\0\0\0", 8));

  EXPECT_EQ(ixa_str32_copy_n(big, "hello", 2, 16, nullptr), 4);
  EXPECT_STREQ(big, "he");
  EXPECT_EQ(ixa_str32_upper(big, Str32("mixed Case"), 16), 12);
  EXPECT_STREQ(big, "MIXED CASE");
  EXPECT_EQ(ixa_str32_lower(big, Str32("MIXED Case"), 16), 12);
  EXPECT_STREQ(big, "mixed case");
}

TEST_F(Str32Test, AppendKeepsWordsPadded) {
  alignas(4) char buffer[12];
  memset(buffer, 'x', sizeof buffer);
  int32_t at = ixa_str32_copy(buffer, "ab", 12, nullptr);
  EXPECT_EQ(at, 4);
  // The offset is the end of the text, 2, and not the padded length 4 that the copy returned.
  EXPECT_EQ(ixa_str32_append_text(buffer, 2, "cdef", 12), 8);
  EXPECT_EQ(std::string(buffer, 8), std::string("abcdef\0\0", 8));
  EXPECT_EQ(ixa_str32_cat(buffer, Str32("ghijk"), 12), 12);  // cut
  EXPECT_STREQ(buffer, "abcdefghijk");
  // Eleven letters and the terminator already fill the 12 bytes, so nothing is added.
  EXPECT_EQ(ixa_str32_append(buffer, 12, "z", 12), 12);
  EXPECT_STREQ(buffer, "abcdefghijk");
}

TEST_F(Str32Test, DupAndCloneAllocateThePaddedLength) {
  char *d = ixa_str32_dup("abcd");
  ASSERT_NE(d, nullptr);
  // "abcd" with its terminator pads to 8 bytes, and a block of that length is in size class 0.
  EXPECT_EQ(ixa_size_class_of(d), 0);
  EXPECT_EQ(std::string(d, 8), std::string("abcd\0\0\0\0", 8));
  char *c = ixa_str32_clone(d);
  EXPECT_EQ(ixa_str32_compare(c, d), 0);
  ixa_free(c);
  ixa_free(d);
  EXPECT_EQ(ixa_str32_dup(nullptr), nullptr);
}

TEST_F(Str32Test, SmallTextOperations) {
  alignas(4) char module[64];
  ixa_str32_basename(module, sizeof module, "C:\\src\\ixa/ixa-heap.cpp");
  EXPECT_STREQ(module, "ixa-heap");

  const char *trimmed;
  // False means that the result points into the input. Trailing spaces need a shortened copy, so
  // the second call returns true and its result is freed.
  EXPECT_FALSE(ixa_text_trim_spaces("  42", &trimmed));
  EXPECT_STREQ(trimmed, "42");
  EXPECT_TRUE(ixa_text_trim_spaces(" 42  ", &trimmed));
  EXPECT_STREQ(trimmed, "42");
  ixa_free(const_cast<char *>(trimmed));

  EXPECT_TRUE(ixa_text_has_numbered_placeholder("a%s1b"));
  EXPECT_FALSE(ixa_text_has_numbered_placeholder("a%sb %d1"));

  char text[32];
  ixa_float_text(text, sizeof text, 0.5f);
  EXPECT_STREQ(text, "0.5");
  ixa_float_text(text, sizeof text, 1e20f);
  char want[32];
  std_snprintf(want, sizeof want, "%f", (double)1e20f);
  EXPECT_STREQ(text, want);
  // Large values are written out in full, without an exponent.
  EXPECT_EQ(std::string(text).find('e'), std::string::npos);
}

using Str32DeathTest = IxaPlayerTest;

TEST_F(Str32DeathTest, MisalignedOrBadlyPaddedTextIsFatal) {
  alignas(4) char text[8] = {'a', 'b', 0, 'x', 0, 0, 0, 0};
  // The text ends at byte 2, but the x after it breaks the zero padding. The predicate accepts a
  // death by signal as well as a nonzero exit status.
  EXPECT_EXIT(ixa_str32_get_from_str(text), [](int s) { return !WIFEXITED(s) || WEXITSTATUS(s) != 0; }, "");
  alignas(4) char good[8] = {'a', 'b', 0, 0, 0, 0, 0, 0};
  // Valid text comes back as the same pointer, without a copy.
  EXPECT_EQ(ixa_str32_get_from_str(good), good);
  EXPECT_EXIT(ixa_str32_get_from_str(good + 1), [](int s) { return !WIFEXITED(s) || WEXITSTATUS(s) != 0; }, "");
}
