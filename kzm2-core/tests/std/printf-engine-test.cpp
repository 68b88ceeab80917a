#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "kzm-printf.h"

namespace {

template <typename... A>
std::string fmt(const char *format, A... args) {
  char buffer[1024];
  std_snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

template <typename... A>
std::string host(const char *format, A... args) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

struct golden_int {
  const char *format;
  int64_t value;
  const char *expected;
};

// Cases where the engine's rules differ from the C library, or that pin
// down its exact integer forms.
TEST(PrintfEngine, IntegerGoldenCases) {
  const golden_int cases[] = {
      {"%5d", -42, "  -42"},     {"%-5d|", -42, "-42  |"},  {"%05d", -42, "-0042"},
      {"%+d", 0, "+0"},          {"% d", 7, " 7"},          {"%.3d", 7, "007"},
      {"%06.3d", 7, "000007"},   {"%.0d", 0, "0"},          {"%hd", 65535, "-1"},
      {"%hu", 65536, "0"},       {"%#x", 255, "0xff"},      {"%#x", 0, "0"},
      {"%#o", 8, "010"},         {"%#b", 5, "0b101"},       {"%#B", 5, "0B101"},
      {"%+x", -1, "-1"},         {"% x", 255, " ff"},       {"%x", -1, "ffffffff"},
      {"%b", 10, "1010"},        {"%+o", -8, "-10"},        {"%#.3o", 8, "0010"},
      {"%d", INT32_MIN, "-2147483648"},                     {"%u", -1, "4294967295"},
      {"%#08x", 255, "0x0000ff"}, {"%-#8x|", 255, "0xff    |"},
      {"%+#x", 0, "+0x0"},       {"%y", 0, "y"},            {"%hhd", 5, "hd"},
  };
  for (const golden_int &c : cases) {
    EXPECT_EQ(fmt(c.format, (int)c.value), c.expected) << c.format;
  }
  EXPECT_EQ(fmt("%ld", (int64_t)-1234567890123456789), "-1234567890123456789");
  EXPECT_EQ(fmt("%ld", INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(fmt("%lx", (uint64_t)0xfedcba9876543210), "fedcba9876543210");
  EXPECT_EQ(fmt("%zu %td", (size_t)1 << 40, (ptrdiff_t)-5), "1099511627776 -5");
  // "ll" is a length letter followed by the conversion letter "l".
  EXPECT_EQ(fmt("%lld|%d", 7), "ld|7");
  EXPECT_EQ(fmt("%Ld", 7), "7");
}

TEST(PrintfEngine, PointersTextsAndCharacters) {
  EXPECT_EQ(fmt("%p", (void *)nullptr), "0x0000000000000000");
  EXPECT_EQ(fmt("%p", (void *)0x1234), "0x0000000000001234");
  EXPECT_EQ(fmt("%20p|", (void *)0x1234), "  0x0000000000001234|");
  EXPECT_EQ(fmt("%-20p|", (void *)0x1234), "0x0000000000001234  |");
  EXPECT_EQ(fmt("%+ 0#p", (void *)0x1), "0x0000000000000001");
  EXPECT_EQ(fmt("%s", (const char *)nullptr), "(NULL)");
  EXPECT_EQ(fmt("%10s", (const char *)nullptr), "(NULL)");
  EXPECT_EQ(fmt("%s", (const char *)16), "(INV:0x0000000000000010)");
  EXPECT_EQ(fmt("%s", (const char *)4095), "(INV:0x0000000000000fff)");
  EXPECT_EQ(fmt("%20s", (const char *)16), "(INV:0x0000000000000010  )");
  EXPECT_EQ(fmt("%-10.3s|", "abcdef"), "abc       |");
  EXPECT_EQ(fmt("%05s", "ab"), "000ab");
  EXPECT_EQ(fmt("%+ s", "ab"), "ab");
  EXPECT_EQ(fmt("%*d|", -3, 5), "5|");
  EXPECT_EQ(fmt("%.*s|", -1, "abc"), "|");
  EXPECT_EQ(fmt("%*.*s|", 6, 2, "abc"), "    ab|");
  EXPECT_EQ(fmt("%c|%3c|%-3c|%.0c|", 'x', 'y', 'z', 'w'), "x|  y|z  ||");
  EXPECT_EQ(fmt("[%c]", 0), "[]");
  EXPECT_EQ(fmt("[%3c]", 0), "[   ]");
  // A precision bounds the read: the text need not be terminated.
  const char unterminated[3] = {'a', 'b', 'c'};
  EXPECT_EQ(fmt("%.3s", unterminated), "abc");
}

TEST(PrintfEngine, FormatGrammarAndUnknownDirectives) {
  EXPECT_EQ(fmt("100%%"), "100%");
  EXPECT_EQ(fmt("%{nosuch}"), "%{nosuch}");
  EXPECT_EQ(fmt("%-8{foo}"), "8{foo}");
  EXPECT_EQ(fmt("a%{ip4"), "a%{ip4");
  EXPECT_EQ(fmt("%{IP4}"), "%{IP4}");
  EXPECT_EQ(fmt("%{ip}|%{ip44}"), "%{ip}|%{ip44}");
  EXPECT_EQ(fmt("x%"), "x");
  EXPECT_EQ(fmt("x%-08.3l"), "x");
  EXPECT_EQ(fmt("%-+ #0d", 3), "+3");
}

// Every cut of a directive, in a heap block of exactly its size, so that a
// read past the terminator is caught.
TEST(PrintfEngine, CutDirectivesStopAtTheTerminator) {
  const std::string full = "<%-+ #012.5l{ip4}|%*.*hd|%{str";
  for (size_t n = 0; n <= full.size(); ++n) {
    std::unique_ptr<char[]> format(new char[n + 1]);
    std::memcpy(format.get(), full.data(), n);
    format[n] = 0;
    char out[64];
    int r = std_snprintf(out, sizeof out, format.get(), 0x0100007fu, 4, 2, 7);
    EXPECT_GE(r, 0) << format.get();
    EXPECT_LT(r, (int)sizeof out) << format.get();
  }
  EXPECT_EQ(fmt("<%-+ #012.5l{ip4}|%*.*hd|%{str", 0x0100007fu, 4, 2, 7),
            "<127.0       |  07|%{str");
}

struct golden_double {
  const char *format;
  double value;
  const char *expected;
};

TEST(PrintfEngine, FloatGoldenCases) {
  const double inf = std::numeric_limits<double>::infinity();
  const double qnan = std::numeric_limits<double>::quiet_NaN();
  const double snan = std::numeric_limits<double>::signaling_NaN();
  const golden_double cases[] = {
      {"%f", 1.5, "1.500000"},
      {"%.2f", 0.005, "0.01"},
      {"%.2f", 0.0001, "0.00"},
      {"%.0f", 2.5, "3"},
      {"%.0f", -0.5, "-1"},
      {"%#.0f", 2.5, "3."},
      {"%.1f", 0.25, "0.3"},
      {"%e", 12345.678, "1.234568e+04"},
      {"%E", 0.000123, "1.230000E-04"},
      {"%.0e", 15.0, "2e+01"},
      {"%#.0e", 1.0, "1.e+00"},
      {"%g", 100000.0, "100000"},
      {"%g", 1000000.0, "1e+06"},
      {"%g", 0.0, "0"},
      {"%g", 0.0001, "0.0001"},
      {"%g", 0.00001, "1e-05"},
      {"%G", 1e-10, "1E-10"},
      {"%g", 999999.5, "1e+06"},
      {"%.0g", 25.0, "3e+01"},
      {"%#g", 1.0, "1.00000"},
      {"%f", 1e20, "100000000000000000000.000000"},
      {"%.20f", 0.5, "0.50000000000000000000"},
      {"%08.2f", -1.5, "-0001.50"},
      {"%-8.2f|", 1.5, "1.50    |"},
      {"%+.1f", 1.0, "+1.0"},
      {"% .1f", 1.0, " 1.0"},
      {"%f", -0.0, "-0.000000"},
      {"%f", inf, "(+INF)"},
      {"%f", -inf, "(-INF)"},
      {"%e", qnan, "(QNaN)"},
      {"%g", snan, "(SNaN)"},
      {"%8f", inf, "  (+INF)"},
      {"%-8f|", -inf, "(-INF)  |"},
      {"%+08.3f", inf, "  (+INF)"},
      {"%r", 1.0, "3ff00000:00000000"},
      {"%R", -2.5, "C0040000:00000000"},
      {"%#r", 1.0, "0r3ff00000:00000000"},
      {"%hr", 1.0, "3f800000"},
      {"%#hR", -1.0, "0RBF800000"},
      {"%20r|", 1.0, "   3ff00000:00000000|"},
      {"%-010.3r|", 1.0, "3ff00000:00000000|"},
  };
  for (const golden_double &c : cases) EXPECT_EQ(fmt(c.format, c.value), c.expected) << c.format;
}

// Outside the normal single-precision range no digits are carried; the fill
// characters mark the positions.
TEST(PrintfEngine, FloatsOutsideSinglePrecisionCarryNoDigits) {
  EXPECT_EQ(fmt("%f", 1e300), "^.^^^^^^");
  EXPECT_EQ(fmt("%.2f", 1e-300), "_.__");
  EXPECT_EQ(fmt("%08.1f", 1e300), "^^^^^^.^");
  EXPECT_EQ(fmt("%.1f", 5e-324), "_._");
  std::string e = fmt("%e", -1e300);
  EXPECT_EQ(e.substr(0, 10), "-^.^^^^^^e") << e;
  std::string g = fmt("%g", 1e-300);
  EXPECT_EQ(g.find_first_not_of("_.e+-0123456789"), std::string::npos) << g;
  EXPECT_EQ(fmt("%.3f", 3.0e38), "300000000000000000000000000000000000000.000");
}

TEST(PrintfEngine, TruncationReturnsTheStoredCount) {
  char buffer[16];
  std::memset(buffer, 'Z', sizeof buffer);
  EXPECT_EQ(std_snprintf(buffer, 5, "abcdefgh"), 5);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(buffer[5], 'Z');
  EXPECT_EQ(std_snprintf(buffer, 9, "abcdefgh"), 8);
  EXPECT_STREQ(buffer, "abcdefgh");
  EXPECT_EQ(std_snprintf(buffer, 8, "abcdefgh"), 8);
  EXPECT_STREQ(buffer, "abcdefg");
  std::memset(buffer, 'Z', sizeof buffer);
  EXPECT_EQ(std_snprintf(buffer, 0, "abcdefgh"), 0);
  EXPECT_EQ(std_snprintf(buffer, -4, "abcdefgh"), 0);
  EXPECT_EQ(buffer[0], 'Z');
  EXPECT_EQ(std_snprintf(buffer, 1, "abc"), 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(std_snprintf(buffer, 4, "%d", 12345), 4);
  EXPECT_STREQ(buffer, "123");
  EXPECT_EQ(std_format_length("%5d|%s", 1, "abc"), 9);
  EXPECT_EQ(std_format_length(""), 0);
}

struct sink_log {
  std::string text;
  int result;
  int fail_on;  // character that gets a negative result
};

int record(void *user, int c) {
  sink_log *log = static_cast<sink_log *>(user);
  if (c == log->fail_on) return -7;
  log->text += (char)c;
  return log->result;
}

TEST(PrintfEngine, SinkResultsDecideTheTotal) {
  sink_log counted = {"", 2, -1};
  EXPECT_EQ(std_format(record, &counted, "ab%dc", 42), 10);
  EXPECT_EQ(counted.text, "ab42c");

  sink_log refusing = {"", 0, -1};
  EXPECT_EQ(std_format(record, &refusing, "abc%s", "def"), 0);
  EXPECT_EQ(refusing.text, "abcdef");

  // A literal that fails ends the call; a failing character inside a
  // conversion does not.
  sink_log literal = {"", 1, 'x'};
  EXPECT_EQ(std_format(record, &literal, "abxcd"), -7);
  EXPECT_EQ(literal.text, "ab");
  sink_log inside = {"", 1, 'x'};
  EXPECT_EQ(std_format(record, &inside, "a%sb", "xyx"), 3);
  EXPECT_EQ(inside.text, "ayb");
}

TEST(PrintfEngine, CountConversionStoresTheTotalSoFar) {
  int count = -1;
  EXPECT_EQ(fmt("ab%ncd", &count), "abcd");
  EXPECT_EQ(count, 2);
  int64_t sentinel = -1;
  EXPECT_EQ(fmt("%5d%n", 1, (int *)&sentinel), "    1");
  EXPECT_EQ((int)sentinel, 5);
  EXPECT_EQ(fmt("ab%nc", (int *)16), "abc");
  EXPECT_EQ(fmt("ab%nc", (int *)nullptr), "abc");
}

// Outside text is an argument, never a format: its "%n" and friends are
// plain characters and nothing is stored anywhere.
TEST(PrintfEngine, UserTextWithDirectivesIsWrittenAsText) {
  const char *user = "100%n%n%s%p%{errstr}%*d";
  char buffer[64];
  EXPECT_EQ(std_snprintf(buffer, sizeof buffer, "%s", user), (int)std::strlen(user));
  EXPECT_STREQ(buffer, user);
  EXPECT_EQ(std_format_length("%s", user), (int)std::strlen(user));
}

// ---- Against the C library, over the conversions both define alike ----

std::string spec_text(const std::string &flags, int width, int precision, const char *length,
                      char conv) {
  std::string f = "%" + flags;
  if (width >= 0) f += std::to_string(width);
  if (precision >= 0) f += "." + std::to_string(precision);
  return f + length + conv;
}

std::string random_flags(std::mt19937_64 &rng) {
  static const char kFlags[] = "-+ #0";
  std::string flags;
  for (int i = 0; i < 5; ++i)
    if (rng() % 4 == 0) flags += kFlags[i];
  return flags;
}

int64_t random_integer(std::mt19937_64 &rng) {
  switch (rng() % 5) {
    case 0: return (int64_t)(rng() % 21) - 10;
    case 1: return (int64_t)rng();
    case 2: return (int64_t)(int32_t)rng();
    case 3: return (int64_t)(int16_t)rng();
    default: return (int64_t)(rng() % 100000);
  }
}

TEST(PrintfEngine, IntegersMatchTheCLibrary) {
  std::mt19937_64 rng(20261217);
  const char kConvs[] = "diuoxX";
  int compared = 0;
  for (int i = 0; i < 30000; ++i) {
    std::string flags = random_flags(rng);
    int width = rng() % 3 ? (int)(rng() % 25) : -1;
    int precision = rng() % 2 ? (int)(rng() % 22) : -1;
    char conv = kConvs[rng() % 6];
    static const char *const kLengths[] = {"", "h", "l"};
    const char *length = kLengths[rng() % 3];
    int64_t value = random_integer(rng);
    bool is_signed = conv == 'd' || conv == 'i';
    auto flag = [&](char f) { return flags.find(f) != std::string::npos; };
    // Known differences, pinned by the golden cases above.
    if (precision >= 0 && flag('0') && !flag('-')) continue;
    if (!is_signed && conv != 'u' && (flag('+') || flag(' '))) continue;
    if (precision == 0) continue;
    if (conv == 'o' && flag('#') && precision >= 0) continue;
    std::string f = spec_text(flags, width, precision, length, conv);
    std::string ours, theirs;
    if (length[0] == 'l') {
      ours = fmt(f.c_str(), (long)value);
      theirs = host(f.c_str(), (long)value);
    } else {
      ours = fmt(f.c_str(), (int)value);
      theirs = host(f.c_str(), (int)value);
    }
    ASSERT_EQ(ours, theirs) << f << " of " << value;
    ++compared;
  }
  EXPECT_GT(compared, 10000);
}

TEST(PrintfEngine, TextsMatchTheCLibrary) {
  std::mt19937_64 rng(7);
  const char *texts[] = {"", "a", "hello", "a longer text of words"};
  for (int i = 0; i < 3000; ++i) {
    std::string flags = rng() % 2 ? "-" : "";
    int width = rng() % 3 ? (int)(rng() % 30) : -1;
    int precision = rng() % 2 ? (int)(rng() % 30) : -1;
    const char *text = texts[rng() % 4];
    std::string f = spec_text(flags, width, precision, "", 's');
    ASSERT_EQ(fmt(f.c_str(), text), host(f.c_str(), text)) << f << " of " << text;
  }
}

double random_double(std::mt19937_64 &rng) {
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  int exponent = (int)(rng() % 60) - 30;
  double v = unit(rng) * std::pow(10.0, exponent);
  switch (rng() % 6) {
    case 0: v = std::round(v * 1000) / 1000; break;  // short decimals
    case 1: v = (double)(int64_t)(rng() % 2000000); break;
    case 2: v = (double)(rng() % 1000) / 8; break;  // exact binary fractions
    default: break;
  }
  if (rng() % 2) v = -v;
  if (rng() % 200 == 0) v = rng() % 2 ? 0.0 : -0.0;
  return v;
}

int decimal_exponent(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.30e", std::fabs(v));
  return std::atoi(std::strchr(text, 'e') + 1);
}

// True when the exact value lies so close to a rounding tie at `digits`
// significant digits that 17-digit arithmetic may settle it either way (or
// is an exact tie, which the engine rounds away from zero).
bool near_tie(double v, int digits) {
  if (digits < 0 || v == 0) return false;
  char text[80];
  std::snprintf(text, sizeof text, "%.40e", std::fabs(v));
  std::string d;
  for (const char *p = text; *p != 'e'; ++p)
    if (*p != '.') d += *p;
  std::string next = d.substr((size_t)digits, 3);
  return next == "499" || next == "500";
}

// Significant digits a conversion rounds to.
int rounding_digits(char conv, int precision, double v) {
  int p = precision < 0 ? 6 : precision;
  if (conv == 'f') return p + decimal_exponent(v) + 1;
  if (conv == 'e' || conv == 'E') return p + 1;
  return p ? p : 1;
}

TEST(PrintfEngine, FloatsMatchTheCLibrary) {
  std::mt19937_64 rng(1217);
  const char kConvs[] = "feEgG";
  int compared = 0;
  for (int i = 0; i < 40000; ++i) {
    std::string flags = random_flags(rng);
    int width = rng() % 2 ? (int)(rng() % 30) : -1;
    int precision = rng() % 4 ? (int)(rng() % 12) : -1;
    char conv = kConvs[rng() % 5];
    double v = random_double(rng);
    int digits = rounding_digits(conv, precision, v);
    // The engine carries 17 significant digits; stay well inside them.
    if (digits > 12 || near_tie(v, digits)) continue;
    if (conv == 'f' && decimal_exponent(v) > 11) continue;
    std::string f = spec_text(flags, width, precision, "", conv);
    ASSERT_EQ(fmt(f.c_str(), v), host(f.c_str(), v)) << f << " of " << v;
    ++compared;
  }
  EXPECT_GT(compared, 15000);
}

struct edge_format {
  const char *format;
  char conv;
  int precision;
};

// The rounding boundaries of each conversion, wherever the exact binary
// value is not within reach of a tie.
TEST(PrintfEngine, FloatRoundingEdgesMatchTheCLibrary) {
  const edge_format formats[] = {{"%.0f", 'f', 0},   {"%.1f", 'f', 1},     {"%.2f", 'f', 2},
                                 {"%.3f", 'f', 3},   {"%e", 'e', -1},      {"%.2e", 'e', 2},
                                 {"%g", 'g', -1},    {"%.3g", 'g', 3},     {"%#.3g", 'g', 3},
                                 {"%.1g", 'g', 1},   {"%10.4f", 'f', 4},   {"%-+12.3e", 'e', 3}};
  const double values[] = {0.96,     0.996,    9.996,    99.94,   999999.4, 999999.6,
                           0.00996,  0.0000996, 1.0051,  2.6751,  1.451,    0.151,
                           9.99951,  123456.7, 0.000101, 1e-5,    9.5e-5,   1e15,
                           2e-38,    3.3e10,   1.0 / 3,  2.0 / 3, 100.0,    0.1,
                           0.95,     1.45,     0.15,     0.995,   9.9995,   2.675};
  int compared = 0;
  for (const edge_format &f : formats)
    for (double v : values) {
      if (near_tie(v, rounding_digits(f.conv, f.precision, v))) continue;
      EXPECT_EQ(fmt(f.format, v), host(f.format, v)) << f.format << " of " << v;
      EXPECT_EQ(fmt(f.format, -v), host(f.format, -v)) << f.format << " of " << -v;
      ++compared;
    }
  EXPECT_GT(compared, 250);
}

// Decimal halves just below the tie in binary: the 17-digit decomposition
// sees the half and rounds it away from zero, as the decimal text reads.
TEST(PrintfEngine, DecimalHalvesRoundAwayFromZero) {
  const golden_double cases[] = {
      {"%.1f", 0.95, "1.0"},   {"%.1f", 1.45, "1.5"},     {"%.1f", 0.15, "0.2"},
      {"%.2f", 0.995, "1.00"}, {"%.3f", 9.9995, "10.000"}, {"%.1f", -0.95, "-1.0"},
      {"%.2e", 1.245, "1.25e+00"}, {"%.3g", 1.0005, "1"},
  };
  for (const golden_double &c : cases) EXPECT_EQ(fmt(c.format, c.value), c.expected) << c.format;
}

}  // namespace
