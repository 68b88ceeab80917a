/*
 * Checks number parsing and the conversion between EUC-JP and Shift_JIS, with tables of fixed
 * cases for the edges and seeded random texts for breadth. Where the functions should agree with
 * the C library, its result is the reference, compared bit for bit when the nearest double is
 * required. Tables state the expected value where the rules are the functions' own, such as
 * wrapping on overflow or where parsing ends. The shortcut for plain decimals is held against
 * std_strtod, so the two must change together. The encoding tests convert in both directions and
 * check what happens when the output is too small.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "kzm-std-number.h"
#include "std/std-number.h"

namespace {

struct integer_case {
  const char *text;
  int base;
  int64_t expected;
  // Counts from the start of the text, so it includes leading space, sign and prefix.
  int end;  // characters used
};

TEST(StdNumber, IntegersFollowThePrefixRules) {
  // A prefix counts as used even without digits after it, so "0x" and "0xg" end at 2, and a lone
  // "-" ends at 1. In base 0 a leading 0 selects octal, which is why "08" stops before the 8.
  const integer_case cases[] = {
      {"  -0x1A", 0, -26, 7},      {"017", 0, 15, 3},         {"08", 0, 0, 1},
      {"4294967297", 10, 1, 10},   {"0x", 16, 0, 2},          {"0xg", 0, 0, 2},
      {"0", 0, 0, 1},              {"ff", 16, 255, 2},        {"0XfF", 16, 255, 4},
      {"0123", 16, 0x123, 4},      {"789", 8, 7, 1},          {"\t\n\v\f\r 12z", 10, 12, 8},
      {"+5", 10, 5, 2},            {"-", 10, 0, 1},           {"abc", 10, 0, 0},
      {"  ", 10, 0, 2},            {"-2147483648", 10, INT32_MIN, 11},
      {"2147483648", 10, INT32_MIN, 10},                      {"1e5", 10, 1, 1},
  };
  for (const integer_case &c : cases) {
    char *end = nullptr;
    // The result is the low 32 bits of the value, not a clamped one: 4294967297 is 2^32 + 1 and
    // gives 1, and 2147483648 gives INT32_MIN.
    EXPECT_EQ(std_strtol(c.text, &end, c.base), (int32_t)c.expected) << c.text;
    EXPECT_EQ(end - c.text, c.end) << c.text;
  }
  EXPECT_EQ(std_strtol("42", nullptr, 0), 42);
}

TEST(StdNumber, UnsupportedBaseIsAnAssertion) {
  // The threadsafe style runs the test binary again for the dying statement instead of continuing
  // in a forked copy, which matters if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(std_strtol("101", nullptr, 2), "");
  EXPECT_DEATH(std_strtoul("101", nullptr, 36), "");
}

TEST(StdNumber, UnsignedParsingIs64BitWide) {
  char *end;
  EXPECT_EQ(std_strtoul("18446744073709551615", &end, 10), UINT64_MAX);
  EXPECT_EQ(*end, 0);
  // This is 2^64 + 1, which wraps to 1 where the C library would return its maximum. A minus sign
  // negates modulo 2^64, so "-1" gives the maximum.
  EXPECT_EQ(std_strtoul("18446744073709551617", nullptr, 10), 1u);
  EXPECT_EQ(std_strtoul("0xFFFFFFFFFFFFFFFF", nullptr, 0), UINT64_MAX);
  EXPECT_EQ(std_strtoul("-1", nullptr, 10), UINT64_MAX);
  EXPECT_EQ(std_strtoul("4294967297", nullptr, 10), 4294967297u);
  EXPECT_EQ(std_strtoul("0777", nullptr, 0), 0777u);
}

TEST(StdNumber, IntegersMatchTheCLibraryInRange) {
  std::mt19937_64 rng(99);
  const int bases[] = {0, 8, 10, 16};
  for (int i = 0; i < 5000; ++i) {
    // Keeping the value within 32 bits avoids the range where the two libraries differ, since
    // std_strtol wraps and std::strtol clamps.
    int64_t value = (int64_t)(int32_t)rng();
    int base = bases[rng() % 4];
    char text[40];
    // Base 16 is tried with and without the prefix, and base 0 gets either 0x or plain decimal, so
    // both ways of detecting the base are reached.
    const char *form = base == 16 ? (rng() % 2 ? "%s0x%llx" : "%s%llx")
                       : base == 8 ? "%s%llo"
                       : base == 10 ? "%s%llu"
                                    : (rng() % 2 ? "%s0x%llx" : "%s%llu");
    std::snprintf(text, sizeof text, form, value < 0 ? "-" : "",
                  (unsigned long long)std::llabs(value));
    char *ours_end, *theirs_end;
    int32_t ours = std_strtol(text, &ours_end, base);
    long theirs = std::strtol(text, &theirs_end, base);
    ASSERT_EQ(ours, (int32_t)theirs) << text << " base " << base;
    ASSERT_EQ(ours_end, theirs_end) << text;
  }
}

TEST(StdNumber, DecimalTexts) {
  struct {
    const char *text;
    double expected;
    // Without any digit the end goes back to the start, even past space and sign, so "  -." gives
    // 0. An exponent mark is used up even when no digits follow: "1e" ends at 2 and "1e+" at 3.
    int end;
  } cases[] = {
      {"1.5e3", 1500.0, 5},
      {"0.0000000000000000001", 1e-19, 21},
      {"abc", 0.0, 0},
      {"  -.", 0.0, 0},
      {"1e", 1.0, 2},
      {"1e+", 1.0, 3},
      {"-2.5E-2x", -0.025, 7},
      {"  +42", 42.0, 5},
      {".5", 0.5, 2},
      {"5.", 5.0, 2},
      {"1.2.3", 1.2, 3},
      {"123456789012345678901234", 1.23456789012345678e23, 24},
      {"3e-5", 3e-5, 4},
  };
  for (const auto &c : cases) {
    char *end = nullptr;
    double v = std_strtod(c.text, &end);
    EXPECT_DOUBLE_EQ(v, c.expected) << c.text;
    EXPECT_EQ(end - c.text, c.end) << c.text;
  }
  EXPECT_EQ(std_strtod("1e-400", nullptr), 0.0);
  EXPECT_TRUE(std::isinf(std_strtod("1e400", nullptr)));
  // The exponent itself does not fit in 32 bits, so it must saturate while being read; a wrapped
  // one could give a finite number.
  EXPECT_TRUE(std::isinf(std_strtod("1e99999999999", nullptr)));
  // -0.0 equals 0.0 in a comparison, so the sign bit has to be read directly.
  EXPECT_TRUE(std::signbit(std_strtod("-0.0", nullptr)));
}

// Texts whose nearest double is hard to find: halfway between two doubles
// or just off it, near the ends of the range, and with more digits than any
// double needs. Each must give the nearest double, as the C library does.
TEST(StdNumber, DecimalTextsGiveTheNearestDouble) {
  // This is 1 + 2^-53, exactly midway between 1 and the next double. The tie goes to the even
  // neighbour, 1, but a single 1 after 900 more zeros must still push the result up, so late
  // digits cannot be dropped.
  const std::string halfway_above_one = "1.00000000000000011102230246251565404236316680908203125";
  // 9007199254740993 is 2^53 + 1, a tie that goes down to ...992, while the added fraction takes
  // it to ...994. The two texts near 2.47e-324 lie on either side of half the smallest denormal,
  // so one gives that denormal and the other zero. The last two both equal 1, although their
  // digits or exponent alone would leave the range.
  const std::string cases[] = {
      "9007199254740993",
      "9007199254740993.0000000001",
      "9007199254740995",
      "133333335387354.000000",
      "13333333538735.400000",
      "0.30000000000000004",
      "1e23",
      "8.98846567431158e307",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "2.2250738585072011e-308",
      "4.9406564584124654e-324",
      "2.4703282292062328e-324",
      "2.4703282292062327e-324",
      "0.000000000000000000000000000000000000000000000000000000001234567890123456789",
      halfway_above_one,
      halfway_above_one + std::string(900, '0'),
      halfway_above_one + std::string(900, '0') + "1",
      "1" + std::string(900, '0') + "e-900",
      "0." + std::string(900, '0') + "1e901",
  };
  for (const std::string &text : cases) {
    double ours = std_strtod(text.c_str(), nullptr), theirs = std::strtod(text.c_str(), nullptr);
    // Comparing the bytes also tells 0.0 from -0.0 and allows no rounding difference.
    EXPECT_EQ(0, std::memcmp(&ours, &theirs, sizeof ours)) << text;
  }
}

TEST(StdNumber, DecimalTextsStayCloseToTheCLibrary) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 5000; ++i) {
    char text[64];
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    // The remainder is made an int before 20 is subtracted, as the unsigned type would wrap for
    // values under 20. Exponents run from -20 to 19.
    double v = unit(rng) * std::pow(10.0, (int)(rng() % 40) - 20);
    std::snprintf(text, sizeof text, rng() % 2 ? "%.12g" : "%.10f", v);
    double ours = std_strtod(text, nullptr), theirs = std::strtod(text, nullptr);
    // Small values printed with "%.10f" can become all zeros. The tolerance is then 0 too, so the
    // result must be exactly zero.
    ASSERT_NEAR(ours, theirs, std::fabs(theirs) * 1e-14) << text;
  }
}

// The exact conversion takes short decimals without an exponent and gives
// for the bytes it spans what std_strtod gives for them, bit for bit; it
// leaves every other text to std_strtod.
TEST(StdNumber, ExactDecimalsGiveWhatStrtodGives) {
  struct Case {
    const char *text;
    uint32_t spanned;  // 0: left to std_strtod
  } const cases[] = {
      {"0.625000", 8},          {"-0.625", 6},          {"-0", 2},
      {"5.", 2},                {".5", 2},              {"-.5", 3},
      {"1e5", 1},               {"2.5 3", 3},           {"9007199254740992", 16},
      {"9007199254740993", 0},  {"0.1234567890123456", 18},
      {"1234567890123456789.5", 0},                     {"00000000000000000001", 0},
      {".", 0},                 {"-", 0},               {"", 0},
      {"+1", 0},                {"x1", 0},
  };
  for (const Case &c : cases) {
    double exact = 0;
    EXPECT_EQ(c.spanned, std_exact_decimal(c.text, (uint32_t)std::strlen(c.text), &exact))
        << c.text;
  }
  std::mt19937_64 rng(11);
  int taken = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = rng() % 2 ? "-" : "";
    // Up to 16 digits before the point and 8 after it give texts on both sides of what the exact
    // conversion accepts, including a bare ".".
    for (int n = (int)(rng() % 17); n > 0; --n) text += (char)('0' + rng() % 10);
    text += ".";
    for (int n = (int)(rng() % 9); n > 0; --n) text += (char)('0' + rng() % 10);
    double exact = 0;
    uint32_t spanned = std_exact_decimal(text.data(), (uint32_t)text.size(), &exact);
    if (spanned == 0) continue;
    ++taken;
    char *end = nullptr;
    double general = std_strtod(text.c_str(), &end);
    ASSERT_EQ(text.size(), spanned) << text;
    ASSERT_EQ(text.size(), (size_t)(end - text.c_str())) << text;
    ASSERT_EQ(0, std::memcmp(&exact, &general, sizeof exact)) << text;
  }
  // Refused texts are skipped above, so without this count a function that refused everything
  // would pass.
  EXPECT_GT(taken, 10000);
}

// ---- EUC-JP and Shift_JIS ----

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += (char)b;
  return s;
}

TEST(StdNumber, EncodingPairsConvertBothWays) {
  char out[16];
  std::string euc = bytes({0xa4, 0xa2});
  // The result counts the bytes written without the terminator.
  EXPECT_EQ(std_conv_encoding(out, euc.c_str(), sizeof out), 2);
  EXPECT_EQ(std::string(out), bytes({0x82, 0xa0}));
  EXPECT_EQ(std_conv_encoding_rev(out, bytes({0x82, 0xa0}).c_str(), sizeof out), 2);
  EXPECT_EQ(std::string(out), euc);

  EXPECT_EQ(std_conv_encoding(out, "plain ASCII", sizeof out), 11);
  EXPECT_STREQ(out, "plain ASCII");
  EXPECT_EQ(std_conv_encoding_rev(out, "plain ASCII", sizeof out), 11);
  EXPECT_STREQ(out, "plain ASCII");

  // Half-width katakana and single-shift bytes pass unchanged.
  std::string kana = bytes({'a', 0x8e, 'b', 0xb1});
  EXPECT_EQ(std_conv_encoding(out, kana.c_str(), sizeof out), 4);
  EXPECT_EQ(std::string(out), kana);
}

// Every pair of JIS X 0208 rows and cells survives the round trip.
TEST(StdNumber, EncodingRoundTripCoversTheWholeTable) {
  for (int row = 0xa1; row <= 0xfe; ++row)
    for (int cell = 0xa1; cell <= 0xfe; ++cell) {
      // Three bytes hold exactly one pair and its terminator, so each conversion here also runs at
      // the smallest size that fits.
      char euc[3] = {(char)row, (char)cell, 0}, sjis[3], back[3];
      ASSERT_EQ(std_conv_encoding(sjis, euc, 3), 2);
      uint8_t lead = (uint8_t)sjis[0], trail = (uint8_t)sjis[1];
      // Two rows share one lead byte, so the 94 rows need 47 leads: 31 from 0x81 to 0x9f and 16
      // from 0xe0 to 0xef.
      ASSERT_TRUE((lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xef)) << row;
      ASSERT_TRUE(trail >= 0x40 && trail <= 0xfc && trail != 0x7f) << cell;
      ASSERT_EQ(std_conv_encoding_rev(back, sjis, 3), 2);
      ASSERT_EQ(std::string(back), std::string(euc)) << row << " " << cell;
    }
}

TEST(StdNumber, EncodingCutsNeverLeaveHalfAPair) {
  std::string two_pairs = bytes({0xa4, 0xa2, 0xa4, 0xa4});
  char out[8];
  std::memset(out, 'Z', sizeof out);
  // A result equal to the size means the text was cut. With size 4, one byte is free after the
  // first pair and the terminator, but half of the second pair may not go there.
  EXPECT_EQ(std_conv_encoding(out, two_pairs.c_str(), 3), 3);
  EXPECT_EQ(std::string(out), bytes({0x82, 0xa0}));
  std::memset(out, 'Z', sizeof out);
  EXPECT_EQ(std_conv_encoding(out, two_pairs.c_str(), 4), 4);
  EXPECT_EQ(std::string(out), bytes({0x82, 0xa0}));
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(std_conv_encoding(out, "abcdef", 4), 4);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(std_conv_encoding(out, "abc", 1), 1);
  EXPECT_STREQ(out, "");
  // A pair ends at its second byte: the third EUC byte starts a new one.
  std::string odd = bytes({0xa4, 0xa2, 0xa4, 'x'});
  EXPECT_EQ(std_conv_encoding(out, odd.c_str(), sizeof out), 4);
  EXPECT_EQ(std::string(out), bytes({0x82, 0xa0, 0xa4, 'x'}));
  // Shift_JIS trail bytes include ASCII letters, after a lead byte only.
  std::string sjis = bytes({'A', 0x82, 'A', 'A'});
  EXPECT_EQ(std_conv_encoding_rev(out, sjis.c_str(), sizeof out), 4);
  // Here 0x41 after the lead 0x82 is a trail byte: 0x41 - 0x40 = 1 selects the second cell, 0xa2,
  // of row 0xa3. The other two letters have no lead before them and stay as they are.
  EXPECT_EQ(std::string(out), bytes({'A', 0xa3, 0xa2, 'A'}));
}

TEST(StdNumber, EncodingRefusesNullAndEmpty) {
  char out[4] = "xy";
  EXPECT_EQ(std_conv_encoding(nullptr, "a", 4), 0);
  EXPECT_EQ(std_conv_encoding(out, nullptr, 4), 0);
  EXPECT_EQ(std_conv_encoding(out, "a", 0), 0);
  EXPECT_EQ(std_conv_encoding_rev(out, "a", -1), 0);
  // Refused calls leave the output alone, whereas the empty source below returns the same 0 but
  // does store a terminator.
  EXPECT_STREQ(out, "xy");
  EXPECT_EQ(std_conv_encoding(out, "", 4), 0);
  EXPECT_STREQ(out, "");
}

}  // namespace
