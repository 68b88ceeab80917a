// The relaxed reader: comments, literals, keys, numbers, strings, nesting
// and where it leaves its source.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nanojson.h"

namespace {

std::string Read(const std::string &text) { return JsonValue_ToText(JsonParse_String(text), true); }

struct Case {
  std::string text;
  const char *compact;  // the value read, written compactly; "undefined" for a failure
};

void ExpectReads(const std::vector<Case> &cases) {
  for (const Case &c : cases) EXPECT_EQ(Read(c.text), c.compact) << "text: " << c.text;
}

TEST(JsonReader, SpaceAndComments) {
  ExpectReads({
      {"", "undefined"},
      {" \t\r\n", "undefined"},
      {"// only a comment", "undefined"},
      {"/* only a comment */", "undefined"},
      {"// word\n[1]", "[1]"},
      {"/* block */[1]", "[1]"},
      {"/**/1", "1"},
      {"/* **/5", "5"},
      {"/*/ 1 */2", "2"},
      {"// carriage return\r1", "undefined"},
      {"/x", "undefined"},
      {"/* open", "undefined"},
      {std::string("\0\x01 7", 4), "7"},
      {"[1 /* in */ , // line\n 2]", "[1,2]"},
  });
}

TEST(JsonReader, Literals) {
  ExpectReads({
      {"true", "true"},
      {"True", "true"},
      {"False", "false"},
      {"Null", "null"},
      {"null", "null"},
      {"TRUE", "undefined"},
      {"tru", "undefined"},
      {"nul", "undefined"},
      {"truex", "true"},
      {"'a'", "undefined"},
      {"x", "undefined"},
  });
}

TEST(JsonReader, ArraysAndObjects) {
  ExpectReads({
      {"{'a': 1, b : 2,}", "{\"a\":1,\"b\":2}"},
      {"{\"a\": 1, \"a\": 2}", "{\"a\":2}"},
      {"{:1}", "{\"\":1}"},
      {"{a/*c*/:1}", "{\"a\\/*c*\\/\":1}"},
      {"{a /*c*/ : 1}", "{\"a\":1}"},
      {"{\"a\" 1}", "undefined"},
      {"{a", "undefined"},
      {"{a:}", "undefined"},
      {"{a:1 b:2}", "undefined"},
      {"{'a\\'':1}", "undefined"},
      {"{}", "{}"},
      {"[]", "[]"},
      {"[1 2]", "undefined"},
      {"[,1]", "undefined"},
      {"[1,,2]", "undefined"},
      {"[1,2,]", "[1,2]"},
      {"[1,2", "undefined"},
      {"[[1],{\"k\":[true,null]}]", "[[1],{\"k\":[true,null]}]"},
      {"[1]x", "[1]"},
      {"1 2", "1"},
  });
}

TEST(JsonReader, Strings) {
  ExpectReads({
      {"\"\\u00e9\"", "\"\xc3\xa9\""},
      {"\"\\u4e2d\"", "\"\xe4\xb8\xad\""},
      {"\"\\u0041\\u00C9\"", "\"A\xc3\x89\""},
      {"\"\\ud83d\\ude00\"", "\"\xed\xa0\xbd\xed\xb8\x80\""},
      {"\"\\\"\\/\\\\\\b\\f\\n\\r\\t\"", "\"\\\"\\/\\\\\\b\\f\\n\\r\\t\""},
      {"\"\t\"", "undefined"},
      {"\"\x1f\"", "undefined"},
      {"\"\x7f\"", "\"\x7f\""},
      {"\"\\'\"", "undefined"},
      {"\"\\x\"", "undefined"},
      {"\"\\u12G4\"", "undefined"},
      {"\"\\u12", "undefined"},
      {"\"open", "undefined"},
      {"\"a\xff\"", "undefined"},
      {"\xff", "undefined"},
      {"[1]\xff", "[1]"},
  });
  JsonValue value = JsonParse_String("\"\xc3\xa9\"");
  EXPECT_EQ(JsonValue_GetString(value), "\xc3\xa9");
}

TEST(JsonReader, Numbers) {
  ExpectReads({
      {"0x10", "0"},
      {".5", "0.5"},
      {"+7", "7"},
      {"007", "7"},
      {"-0", "0"},
      {"-000", "0"},
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"9223372036854775808", "9.2233720368547758e+18"},
      {"1.", "undefined"},
      {"1.e5", "undefined"},
      {"1e+", "undefined"},
      {"1e", "undefined"},
      {"-", "undefined"},
      {"+", "undefined"},
      {".", "undefined"},
      {"1E2", "100"},
      {"1.5e-3", "0.0015"},
      {"2.50", "2.5"},
      {"1e400", "1.7976931348623157e+308"},
      {"1e-400", "0"},
  });
  EXPECT_TRUE(JsonValue_IsInteger(JsonParse_String("9223372036854775807")));
  EXPECT_TRUE(JsonValue_IsReal(JsonParse_String("9223372036854775808")));
  EXPECT_TRUE(JsonValue_IsInteger(JsonParse_String("-0")));
  EXPECT_TRUE(std::isinf(JsonValue_GetReal(JsonParse_String("1e400"))));
  EXPECT_TRUE(JsonValue_IsReal(JsonParse_String("1e2")));
}

// Digits beyond the buffer are read and dropped: the stored characters
// alone make the real, and the text after the number is still in place.
TEST(JsonReader, OverlongNumbers) {
  std::string digits30(30, '1');
  JsonValue value = JsonParse_String("[" + digits30 + ",2]");
  ASSERT_EQ(JsonValue_Size(value), 2u);
  EXPECT_TRUE(JsonValue_IsReal(value.array[0]));
  EXPECT_DOUBLE_EQ(JsonValue_GetReal(value.array[0]), 111111111111111111111.0);
  EXPECT_EQ(JsonValue_GetInteger(value.array[1]), 2);
  EXPECT_DOUBLE_EQ(JsonValue_GetReal(JsonParse_String("0." + digits30)), 0.1111111111111111111111);
  EXPECT_EQ(Read("1e" + digits30 + "00"), "1.7976931348623157e+308");
}

TEST(JsonReader, SourceStopsAfterTheLookAhead) {
  std::string text = "[1] [2]";
  JsonSource source;
  JsonSource_Init(&source, text.data(), text.data() + text.size());
  EXPECT_EQ(JsonValue_ToText(JsonParse_Source(&source), true), "[1]");
  EXPECT_EQ(source.position, text.data() + 4);
  EXPECT_EQ(JsonValue_ToText(JsonParse_Source(&source), true), "[2]");
  EXPECT_EQ(JsonValue_ToText(JsonText_ToValue("{\"a\":true}"), true), "{\"a\":true}");
}

TEST(JsonReader, NestingBound) {
  auto nested = [](int depth, const char *open, const char *close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  EXPECT_TRUE(JsonValue_IsArray(JsonParse_String(nested(kJsonMaxDepth, "[", "]"))));
  EXPECT_TRUE(JsonValue_IsUndefined(JsonParse_String(nested(kJsonMaxDepth + 1, "[", "]"))));
  auto objects = [&](int depth) { return nested(depth - 1, "{a:", "}").insert((depth - 1) * 3, "{}"); };
  EXPECT_TRUE(JsonValue_IsObject(JsonParse_String(objects(kJsonMaxDepth))));
  EXPECT_TRUE(JsonValue_IsUndefined(JsonParse_String(objects(kJsonMaxDepth + 1))));
  EXPECT_TRUE(JsonValue_IsUndefined(JsonParse_String(std::string(100000, '['))));
  EXPECT_TRUE(JsonValue_IsUndefined(JsonParse_String(nested(100000, "[", "]"))));
}

TEST(JsonReader, HexDigits) {
  EXPECT_EQ(JsonReader_HexDigit('0'), 0);
  EXPECT_EQ(JsonReader_HexDigit('9'), 9);
  EXPECT_EQ(JsonReader_HexDigit('a'), 10);
  EXPECT_EQ(JsonReader_HexDigit('F'), 15);
  EXPECT_EQ(JsonReader_HexDigit('g'), -1);
  EXPECT_EQ(JsonReader_HexDigit(-1), -1);
}

}  // namespace
