/*
 * Runs the checked formatter over a table of formats and argument kinds, then over a short buffer
 * and null pointers. A format is either expanded with its one permitted conversion, giving 0, or
 * copied as it stands, giving kCheckedFormatLiteral. Both outcomes are cut to the buffer and stay
 * terminated.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui-checked-format.h"

namespace {

struct CheckedFormatCase {
  const char *format;
  CheckedFormatKind kind;
  const char *text;
  int32_t value;
  const char *expected;
  int result;
};

// One conversion that does not fit the kind rejects the whole format: "%n%s" comes back with its
// %s unexpanded, and "%s%s" fails although one %s would pass. No conversion at all is accepted. In
// "%%d" the pair is read first, so a plain d follows and nothing asks for an argument.
const CheckedFormatCase kCheckedFormatCases[] = {
    {"win %s!", kCheckedFormatString, "AB", 0, "win AB!", 0},
    {"100%% %s", kCheckedFormatString, "x", 0, "100% x", 0},
    {"[%-4s]", kCheckedFormatString, "a", 0, "[a   ]", 0},
    {"%s", kCheckedFormatString, nullptr, 0, "", 0},
    {"no conversion %%", kCheckedFormatString, "x", 0, "no conversion %", 0},
    {"%n%s", kCheckedFormatString, "x", 0, "%n%s", kCheckedFormatLiteral},
    {"%s%s", kCheckedFormatString, "x", 0, "%s%s", kCheckedFormatLiteral},
    {"%d", kCheckedFormatString, "x", 0, "%d", kCheckedFormatLiteral},
    {"%08s", kCheckedFormatString, "x", 0, "%08s", kCheckedFormatLiteral},
    {"%{errstr}", kCheckedFormatString, "x", 0, "%{errstr}", kCheckedFormatLiteral},
    {"%ls", kCheckedFormatString, "x", 0, "%ls", kCheckedFormatLiteral},
    {"%*s", kCheckedFormatString, "x", 0, "%*s", kCheckedFormatLiteral},
    {"50%", kCheckedFormatString, "x", 0, "50%", kCheckedFormatLiteral},
    {"%05d pts", kCheckedFormatInteger, nullptr, 42, "00042 pts", 0},
    {"%X", kCheckedFormatInteger, nullptr, 255, "FF", 0},
    {"%+d", kCheckedFormatInteger, nullptr, 7, "+7", 0},
    {"%s", kCheckedFormatInteger, nullptr, 7, "%s", kCheckedFormatLiteral},
    {"%d %d", kCheckedFormatInteger, nullptr, 7, "%d %d", kCheckedFormatLiteral},
    {"%ld", kCheckedFormatInteger, nullptr, 7, "%ld", kCheckedFormatLiteral},
    {"%f", kCheckedFormatInteger, nullptr, 7, "%f", kCheckedFormatLiteral},
    {"%%d", kCheckedFormatNone, nullptr, 0, "%d", 0},
    {"%d", kCheckedFormatNone, nullptr, 0, "%d", kCheckedFormatLiteral},
};

TEST(CheckedFormat, TakesOnlyTheAllowedConversion) {
  for (const CheckedFormatCase &c : kCheckedFormatCases) {
    char out[64];
    CheckedFormatArg arg = {c.kind, c.text, c.value};
    EXPECT_EQ(FormatChecked(out, sizeof(out), c.format, &arg), c.result) << c.format;
    EXPECT_STREQ(out, c.expected) << c.format;
  }
}

TEST(CheckedFormat, CutsToTheBuffer) {
  char out[8];
  CheckedFormatArg arg = {kCheckedFormatString, "0123456789", 0};
  // Eight bytes hold seven characters and the terminator: "ab" and the first five digits. The cut
  // is not reported, the result stays 0.
  EXPECT_EQ(FormatChecked(out, sizeof(out), "ab%scd", &arg), 0);
  EXPECT_STREQ(out, "ab01234");
  EXPECT_EQ(FormatChecked(out, sizeof(out), "%n0123456789", &arg), kCheckedFormatLiteral);
  EXPECT_STREQ(out, "%n01234");
  arg = {kCheckedFormatInteger, nullptr, 123456};
  // Six digits leave room for one of the three percent signs.
  EXPECT_EQ(FormatChecked(out, sizeof(out), "%d%%%%%%", &arg), 0);
  EXPECT_STREQ(out, "123456%");
}

TEST(CheckedFormat, NoArgumentAndNoFormat) {
  char out[16];
  EXPECT_EQ(FormatChecked(out, sizeof(out), "a%%b", nullptr), 0);
  EXPECT_STREQ(out, "a%b");
  // A null format counts as an empty one, not as a rejected one.
  EXPECT_EQ(FormatChecked(out, sizeof(out), nullptr, nullptr), 0);
  EXPECT_STREQ(out, "");
}

}  // namespace
