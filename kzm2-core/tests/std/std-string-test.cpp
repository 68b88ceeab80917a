// Character classes, text and memory functions and IPv4 text.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "crypto/crypto-fixture.h"
#include "kzm-std.h"

namespace {

// The C library fixes just the sign of a comparison result, so both sides are reduced to -1, 0 or
// 1 before they are compared.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(StdClassTest, AsciiOnlyAndAgreesWithTheCLocaleExceptForSpaceAsControl) {
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    bool ascii = c < 0x80;
    // The C functions may return any nonzero value for a match, while these return exactly 1, so
    // the reference is turned into 1 or 0 first.
    EXPECT_EQ(std_isalpha(c), ascii && std::isalpha(c) ? 1 : 0);
    EXPECT_EQ(std_isalnum(c), ascii && std::isalnum(c) ? 1 : 0);
    EXPECT_EQ(std_isspace(c), ascii && std::isspace(c) ? 1 : 0);
    EXPECT_EQ(std_isxdigit(c), ascii && std::isxdigit(c) ? 1 : 0);
    EXPECT_EQ(std_iscntrl(c), ascii && (std::iscntrl(c) || c == ' ') ? 1 : 0);
  }
  // Only the low byte counts.
  EXPECT_EQ(std_isalpha(0x141), 1);
  // The low byte of -245 is 0x0b, the vertical tab, so negative arguments work as well. 0xc1 is
  // 'A' with the high bit set and must not be taken for a letter.
  EXPECT_EQ(std_isspace(-256 + 0x0b), 1);
  EXPECT_EQ(std_isalpha(0xc1), 0);
}

TEST(StdTextTest, NullAndSizeRulesGiveFixedResults) {
  // The refused calls up to the first check of buf must leave this text as it is.
  char buf[8] = "xyz";
  EXPECT_EQ(std_strlen(nullptr), 0);
  EXPECT_EQ(std_strncpy(nullptr, "a", 2), nullptr);
  EXPECT_EQ(std_strncpy(buf, nullptr, 2), nullptr);
  EXPECT_EQ(std_strncpy(buf, "a", 0), nullptr);
  EXPECT_EQ(std_strlcpy(nullptr, "a", 2), 0);
  EXPECT_EQ(std_strlcpy(buf, "a", -1), 0);
  EXPECT_EQ(std_strlcat(buf, 8, "a", 0), nullptr);
  // The three characters of "xyz" already fill the size of 3, leaving no place for a terminator,
  // so the result is null. With one byte more for the terminator the call would return the buffer,
  // as in the table of CopiesBoundTheirOutput.
  EXPECT_EQ(std_strlcat(buf, 3, "a", 5), nullptr);  // no room left
  EXPECT_EQ(std_strncpy_term(buf, 0, "a", 1), 0);
  EXPECT_STREQ(buf, "xyz");
  // A source limit of 0 is not a refusal: the result is 0 as in the call above, but the buffer
  // becomes an empty string.
  EXPECT_EQ(std_strncpy_term(buf, 8, "abc", 0), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(std_strchr(nullptr, 'a'), nullptr);
  EXPECT_EQ(std_strrchr(nullptr, 'a'), nullptr);
  EXPECT_EQ(std_strdup(nullptr), nullptr);
  EXPECT_EQ(std_strstr(nullptr, "a"), nullptr);
  EXPECT_EQ(std_strstr("a", nullptr), nullptr);
  EXPECT_EQ(std_strrstr(nullptr, "a"), nullptr);
  EXPECT_EQ(std_strsplit(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(std_skip_space(nullptr), nullptr);
  EXPECT_EQ(std_memcpy(nullptr, buf, 1), nullptr);
  EXPECT_EQ(std_memcpy(buf, buf + 1, 0), nullptr);
  EXPECT_EQ(std_memmove(buf, nullptr, 1), nullptr);
  EXPECT_EQ(std_memchr(nullptr, 'a', 4), nullptr);
  EXPECT_EQ(std_memchr(buf, 'x', 0), nullptr);
  EXPECT_EQ(std_memset(nullptr, 0, 4), nullptr);
  // Setting zero bytes returns the destination, unlike std_memcpy, which returns null for a size
  // of 0.
  EXPECT_EQ(std_memset(buf, 0, 0), buf);
  EXPECT_STREQ(buf, "");
}

TEST(StdTextTest, ComparisonsFollowTheNullRuleAndReturnByteDifferences) {
  // A null pointer sorts before any text, even an empty one, and equals another null. Otherwise
  // the result is the difference of the first unequal unsigned bytes: "ab" against "a" gives 'b' -
  // 0 = 98, and 0xe0 sorts above 'a'. The caseless forms fold "ABC" and "abd" to a difference of
  // -1, yet against a terminator the byte counts as it stands, so 'A' gives 65.
  struct {
    const char *a, *b;
    int32_t n;  // for the bounded forms
    int32_t cmp, ncmp, casecmp, ncasecmp;
  } const cases[] = {
      {nullptr, nullptr, 4, 0, 0, 0, 0},
      {nullptr, "", 4, -1, -1, -1, -1},
      {"", nullptr, 4, 1, 1, 1, 1},
      {"ab", "a", 4, 98, 98, 98, 98},
      {"a", "ab", 4, -98, -98, -98, -98},
      {"ABC", "abd", 4, 'A' - 'a', 'A' - 'a', -1, -1},
      {"Abc", "", 4, 65, 65, 65, 65},
      {"abc", "abd", 2, -1, 0, -1, 0},
      {"\xe0", "a", 4, 0xe0 - 'a', 0xe0 - 'a', 0xe0 - 'a', 0xe0 - 'a'},
      {"HELLO", "hello", 5, 'H' - 'h', 'H' - 'h', 0, 0},
      {"x", "y", 0, -1, 0, -1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(std_strcmp(c.a, c.b), c.cmp);
    EXPECT_EQ(std_strncmp(c.a, c.b, c.n), c.ncmp);
    EXPECT_EQ(std_strcasecmp(c.a, c.b), c.casecmp);
    EXPECT_EQ(std_strncasecmp(c.a, c.b, c.n), c.ncasecmp);
    // std::strcmp and std::strncmp have no defined result for null, so those rows are checked
    // against the table alone.
    if (c.a && c.b) {
      EXPECT_EQ(sign(std_strcmp(c.a, c.b)), sign(std::strcmp(c.a, c.b)));
      EXPECT_EQ(sign(std_strncmp(c.a, c.b, c.n)), sign(std::strncmp(c.a, c.b, (size_t)c.n)));
    }
  }
}

TEST(StdTextTest, CopiesBoundTheirOutput) {
  struct {
    const char *src;
    int32_t size;
    int32_t result;
    const char *stored;
  } const lcpy[] = {{"abcdef", 4, 4, "abc"}, {"ab", 4, 2, "ab"}, {"abc", 4, 3, "abc"},
                    {"abcd", 4, 4, "abc"},   {"", 1, 0, ""},     {"a", 1, 1, ""}};
  for (const auto &c : lcpy) {
    SCOPED_TRACE(c.src);
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(std_strlcpy(buf, c.src, c.size), c.result);
    EXPECT_STREQ(buf, c.stored);
    // The byte just past the stated size must keep its filler, which shows a write that runs one
    // too far.
    EXPECT_EQ(buf[c.size], '#');
  }

  struct {
    const char *dst;
    int32_t size;
    const char *src;
    int32_t n;
    const char *result;
  } const lcat[] = {{"ab", 5, "cdef", 10, "abcd"},
                    {"ab", 8, "cdef", 10, "abcdef"},
                    {"ab", 8, "cdef", 2, "abcd"},
                    {"", 3, "xyz", 3, "xy"},
                    {"ab", 3, "x", 5, "ab"}};
  for (const auto &c : lcat) {
    SCOPED_TRACE(std::string(c.dst) + "+" + c.src);
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    std::strcpy(buf, c.dst);
    EXPECT_EQ(std_strlcat(buf, c.size, c.src, c.n), buf);
    EXPECT_STREQ(buf, c.result);
    EXPECT_EQ(buf[c.size], '#');
  }

  struct {
    int32_t size;
    const char *src;
    int32_t n;
    int32_t result;
    const char *stored;
  } const term[] = {{8, "abc", 10, 3, "abc"},   {8, "abcdef", 2, 2, "ab"},
                    {4, "abcdef", 10, 4, "abc"}, {1, "abc", 10, 1, ""}};
  for (const auto &c : term) {
    SCOPED_TRACE(c.src);
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(std_strncpy_term(buf, c.size, c.src, c.n), c.result);
    EXPECT_STREQ(buf, c.stored);
    EXPECT_EQ(buf[c.size], '#');
  }
}

TEST(StdTextTest, StrncpyPadsLikeTheCLibrary) {
  // The sizes fall below, at and above the source lengths. With "abcdef" and n = 6 no terminator
  // is written, and with n = 10 four zeros follow the text.
  for (const char *src : {"", "ab", "abcdef", "abcdefgh"})
    for (int32_t n : {1, 3, 6, 10}) {
      SCOPED_TRACE(std::string(src) + " n=" + std::to_string(n));
      char ours[12], theirs[12];
      std::memset(ours, '#', sizeof ours);
      std::memset(theirs, '#', sizeof theirs);
      EXPECT_EQ(std_strncpy(ours, src, n), ours);
      std::strncpy(theirs, src, (size_t)n);
      // Comparing the whole arrays checks the zero padding and also that the filler after n is
      // untouched.
      EXPECT_EQ(std::memcmp(ours, theirs, sizeof ours), 0);
    }
}

TEST(StdTextTest, SearchesFindTheExpectedPositions) {
  const char *text = "abcabc";
  EXPECT_EQ(std_strchr(text, 'c'), text + 2);
  EXPECT_EQ(std_strrchr(text, 'c'), text + 5);
  // The terminator counts as part of the text, so searching for 0 finds it at index 6 from either
  // direction.
  EXPECT_EQ(std_strchr(text, 0), text + 6);
  EXPECT_EQ(std_strrchr(text, 0), text + 6);
  EXPECT_EQ(std_strchr(text, 'z'), nullptr);
  // The character is reduced to its low byte before the search.
  EXPECT_EQ(std_strchr(text, 0x100 + 'b'), text + 1);

  struct {
    const char *pattern;
    int first, last;  // -1 for not found
  } const cases[] = {{"bc", 1, 4}, {"", 0, 0}, {"abcabc", 0, 0}, {"abcabcd", -1, -1},
                     {"ca", 2, 2}, {"x", -1, -1}, {"c", 2, 5}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pattern);
    char *first = std_strstr(text, c.pattern), *last = std_strrstr(text, c.pattern);
    EXPECT_EQ(first, c.first < 0 ? nullptr : text + c.first);
    EXPECT_EQ(last, c.last < 0 ? nullptr : text + c.last);
    EXPECT_EQ(first, std::strstr(text, c.pattern));
  }
}

TEST(StdTextTest, SplitCutsFieldsAndReturnsTheRest) {
  struct {
    const char *text;
    int32_t count;
    std::vector<std::string> fields;
    const char *rest;
  } const cases[] = {
      {"  one two  three", 2, {"one", "two"}, "three"},
      {"  one two  three", 3, {"one", "two", "three"}, ""},
      {"one two  ", 5, {"one", "two"}, ""},
      {" \t\n ", 3, {}, ""},
      {"a b", 0, {}, "a b"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // The fields are cut inside the buffer by terminators, so the text needs a writable copy.
    char buf[32];
    std::strcpy(buf, c.text);
    char *fields[8] = {};
    int32_t count = c.count;
    char *rest = std_strsplit(buf, fields, &count);
    ASSERT_EQ(count, (int32_t)c.fields.size());
    for (int32_t i = 0; i < count; ++i) EXPECT_EQ(fields[i], c.fields[(size_t)i]);
    EXPECT_STREQ(rest, c.rest);
  }
}

TEST(StdTextTest, SkipSpaceSkipsCommentsToTheirLineEnd) {
  struct {
    const char *text, *rest;
  } const cases[] = {{"  # note\n  value", "value"},
                     {"# a\n# b\n\tx y", "x y"},
                     {"  # only a comment", ""},
                     {"value # trailing", "value # trailing"},
                     {"", ""}};
  for (const auto &c : cases) EXPECT_STREQ(std_skip_space(c.text), c.rest) << c.text;
}

// Adds nothing to its base; it gives the tests below their own suite name.
class StdHeapTest : public HeapTest {};

TEST_F(StdHeapTest, StrdupCopiesIntoTheGlobalHeap) {
  char *copy = std_strdup("hello");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "hello");
  // The copy belongs to the caller, who returns it with kzm_heap_free; a result of 0 is expected
  // for a block the heap accepts.
  EXPECT_EQ(kzm_heap_free(copy), 0);
}

// Every alignment of both pointers and a range of sizes, so that each copy
// width and the unit tails are reached.
TEST(StdMemoryTest, CopyMoveSetCompareAgreeWithTheCLibrary) {
  std::mt19937 rng(7);
  // The 16-byte alignment makes each offset the true misalignment. The furthest byte used is 7 +
  // 80 = 87, inside all three arrays.
  alignas(16) uint8_t src[96], ours[112], theirs[112];
  for (uint8_t &b : src) b = (uint8_t)rng();
  for (int so = 0; so < 8; ++so)
    for (int dof = 0; dof < 8; ++dof)
      for (int n : {1, 2, 3, 4, 7, 8, 16, 31, 32, 33, 64, 80}) {
        SCOPED_TRACE(testing::Message() << "src+" << so << " dst+" << dof << " n=" << n);
        std::memset(ours, 0xaa, sizeof ours);
        std::memset(theirs, 0xaa, sizeof theirs);
        EXPECT_EQ(std_memcpy(ours + dof, src + so, n), ours + dof);
        std::memcpy(theirs + dof, src + so, (size_t)n);
        // The filler around the copied range is compared as well, so a wide store that reaches
        // past either end is found.
        ASSERT_EQ(std::memcmp(ours, theirs, sizeof ours), 0);

        EXPECT_EQ(std_memset(ours + dof, 0x5c + so, n), ours + dof);
        std::memset(theirs + dof, 0x5c + so, (size_t)n);
        ASSERT_EQ(std::memcmp(ours, theirs, sizeof ours), 0);

        // The range now holds one repeated value, so this compares it with random source bytes at
        // each alignment pair.
        EXPECT_EQ(sign(std_memcmp(ours + dof, src + so, n)),
                  sign(std::memcmp(ours + dof, src + so, (size_t)n)));
      }
}

TEST(StdMemoryTest, MoveHandlesOverlapInBothDirections) {
  for (int from = 0; from < 12; ++from)
    for (int to = 0; to < 12; ++to)
      for (int n : {1, 5, 8, 16, 40}) {
        SCOPED_TRACE(testing::Message() << from << "->" << to << " n=" << n);
        alignas(16) uint8_t ours[64], theirs[64];
        // Multiplying by the odd number 7 gives 64 different bytes, so a byte moved to the wrong
        // place cannot go unnoticed. The furthest byte touched is 11 + 40 = 51.
        for (int i = 0; i < 64; ++i) ours[i] = theirs[i] = (uint8_t)(i * 7 + 1);
        std_memmove(ours + to, ours + from, n);
        std::memmove(theirs + to, theirs + from, (size_t)n);
        ASSERT_EQ(std::memcmp(ours, theirs, sizeof ours), 0);
      }
}

TEST(StdMemoryTest, CompareAndSearchUseUnsignedBytes) {
  const uint8_t a[] = {1, 2, 0x80, 4}, b[] = {1, 2, 0x7f, 9};
  // The first difference decides, and 0x80 is above 0x7f only as an unsigned byte. The result is
  // exactly 1 or -1, not the difference that the string comparisons return.
  EXPECT_EQ(std_memcmp(a, b, 4), 1);
  EXPECT_EQ(std_memcmp(b, a, 4), -1);
  EXPECT_EQ(std_memcmp(a, b, 2), 0);
  EXPECT_EQ(std_memcmp(a, b, 0), 0);
  EXPECT_EQ(std_memcmp(nullptr, b, 2), -1);
  EXPECT_EQ(std_memcmp(a, nullptr, 2), 1);
  EXPECT_EQ(std_memcmp(nullptr, nullptr, 2), 0);
  EXPECT_EQ(std_memchr(a, 0x180, 4), a + 2);
  // The value 4 is at index 3, just outside the three bytes searched.
  EXPECT_EQ(std_memchr(a, 4, 3), nullptr);
}

TEST(StdIp4Test, FormatWritesAddressAndOptionalPort) {
  // The first number sits in the lowest byte, which on a little-endian machine puts the four bytes
  // in memory in network order.
  uint32_t address = 192u | 168u << 8 | 0u << 16 | 1u << 24;
  struct {
    int32_t size, port, fitted;
    const char *text;
  } const cases[] = {{32, -1, 1, "192.168.0.1"},        {32, 8080, 1, "192.168.0.1:8080"},
                     {32, 0, 1, "192.168.0.1:0"},        {12, -1, 1, "192.168.0.1"},
                     {11, -1, 0, "192.168.0."},          {16, 8080, 0, "192.168.0.1:808"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    char buf[32];
    EXPECT_EQ(std_format_ip4(buf, c.size, address, c.port), c.fitted);
    EXPECT_STREQ(buf, c.text);
  }
  EXPECT_EQ(std_format_ip4(nullptr, 16, address, -1), 0);
  char buf[4] = "abc";
  EXPECT_EQ(std_format_ip4(buf, 0, address, -1), 0);
  EXPECT_STREQ(buf, "abc");
}

TEST(StdIp4Test, ParseReadsAddressInNetworkOrderAndPort) {
  struct {
    const char *text;
    int32_t ok;
    uint8_t bytes[4];
    int32_t port;
  } const cases[] = {
      {"192.168.0.1:8080", 1, {192, 168, 0, 1}, 8080},
      {"192.168.0.1", 1, {192, 168, 0, 1}, -1},
      {"192.168.0.1:", 1, {192, 168, 0, 1}, 0},
      {" 10. +2.3.4:65535", 1, {10, 2, 3, 4}, 65535},
      {"256.0.0.1", 0, {}, 0},
      {"1.2.3.4 ", 0, {}, 0},
      {"1.2.3", 0, {}, 0},
      {"1.2.3.-1", 0, {}, 0},
      {"1.2.3.4:65536", 0, {}, 0},
      {"1.2.3.4:80x", 0, {}, 0},
      {"1.2.3.4/8", 0, {}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t address = 0xdeadbeef;
    int32_t port = 12345;
    EXPECT_EQ(std_parse_ip4(&address, &port, c.text), c.ok);
    if (c.ok) {
      EXPECT_EQ(std::memcmp(&address, c.bytes, 4), 0);
      EXPECT_EQ(port, c.port);
    } else {
      EXPECT_EQ(address, 0xdeadbeefu);
      EXPECT_EQ(port, 12345);
    }
  }
  // Both outputs are optional, so a caller can pass null for them and use the call just to check a
  // text.
  EXPECT_EQ(std_parse_ip4(nullptr, nullptr, "1.2.3.4:5"), 1);
  EXPECT_EQ(std_parse_ip4(nullptr, nullptr, nullptr), 0);
}

}  // namespace
