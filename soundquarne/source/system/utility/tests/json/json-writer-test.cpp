// The writer's layouts, numbers and escapes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "nanojson.h"

namespace {

std::string Compact(const JsonValue &v) { return JsonValue_ToText(v, true); }

JsonValue Array(std::initializer_list<JsonValue> elements) { return JsonValue_FromArray(elements); }

TEST(JsonWriter, Scalars) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    JsonValue value;
    const char *text;
  } cases[] = {
      {JsonValue_Undefined(), "undefined"},
      {JsonValue_MakeNull(), "null"},
      {JsonValue_FromBool(true), "true"},
      {JsonValue_FromBool(false), "false"},
      {JsonValue_FromInt64(0), "0"},
      {JsonValue_FromInt32(-42), "-42"},
      {JsonValue_FromInt64(INT64_MIN), "-9223372036854775808"},
      {JsonValue_FromInt64(INT64_MAX), "9223372036854775807"},
      {JsonValue_FromReal(3.0), "3"},
      {JsonValue_FromReal(0.1), "0.10000000000000001"},
      {JsonValue_FromReal(0.5), "0.5"},
      {JsonValue_FromReal(100.0), "100"},
      {JsonValue_FromReal(1e20), "1e+20"},
      {JsonValue_FromReal(1e-5), "1.0000000000000001e-05"},
      {JsonValue_FromReal(1e16), "10000000000000000"},
      {JsonValue_FromReal(1e17), "1e+17"},
      {JsonValue_FromReal(inf), "1.7976931348623157e+308"},
      {JsonValue_FromReal(-inf), "-1.7976931348623157e+308"},
      {JsonValue_FromReal(std::nan("")), "null"},
      {JsonValue_FromReal(-0.0), "-0.0"},
      {JsonValue_FromString(""), "\"\""},
      {Array({}), "[]"},
      {JsonValue_FromObject({}), "{}"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Compact(c.value), c.text);
    EXPECT_EQ(JsonValue_Write(c.value, false, false, 3), c.text) << "no tabs around a scalar";
  }
  JsonValue bad;
  bad.kind = static_cast<JsonKind>(9);
  EXPECT_EQ(Compact(bad), "");
}

TEST(JsonWriter, Escapes) {
  struct Case {
    std::string bytes;
    const char *escaped;
  } cases[] = {
      {"\x01\x1f", "\\u0001\\u001F"},
      {"\x0b", "\\u000B"},
      {"a/b", "a\\/b"},
      {"\"\\", "\\\"\\\\"},
      {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
      {"\x7f", "\x7f"},
      {"\xc3\xa9\xe4\xb8\xad", "\xc3\xa9\xe4\xb8\xad"},
      {std::string("a\0b", 3), "a\\u0000b"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(JsonString_Escape(c.bytes), c.escaped);
    EXPECT_EQ(Compact(JsonValue_FromString(c.bytes)), std::string("\"") + c.escaped + "\"");
  }
}

TEST(JsonWriter, MembersInNameOrder) {
  JsonValue object = JsonValue_FromObject({});
  JsonValue_GetObject(object)["b"] = JsonValue_FromInt32(2);
  JsonValue_GetObject(object)["a"] = JsonValue_FromInt32(1);
  EXPECT_EQ(Compact(object), "{\"a\":1,\"b\":2}");
  for (const char *name : {"ab", "B", "a"}) JsonValue_GetObject(object)[name] = JsonValue_MakeNull();
  EXPECT_EQ(Compact(object), "{\"B\":null,\"a\":null,\"ab\":null,\"b\":2}");
  JsonValue high = JsonValue_FromObject({{"\xc3", JsonValue_MakeNull()}, {"z", JsonValue_MakeNull()}});
  EXPECT_EQ(Compact(high), "{\"z\":null,\"\xc3\":null}") << "names compare as unsigned bytes";
}

TEST(JsonWriter, ThreeStyles) {
  JsonValue object = JsonValue_FromObject(
      {{"a", Array({JsonValue_FromInt32(1), JsonValue_FromInt32(2)})}, {"b", JsonValue_FromBool(true)}});
  EXPECT_EQ(JsonValue_Write(object, false, true, 0), "{\"a\":[1,2],\"b\":true}");
  EXPECT_EQ(JsonValue_Write(object, true, true, 0), "{\"a\":[1,2],\"b\":true}");
  EXPECT_EQ(JsonValue_Write(object, true, false, 0), "{ \"a\" : [ 1, 2 ], \"b\" : true }");
  EXPECT_EQ(JsonValue_Write(object, false, false, 0),
            "{\n"
            "\t\"a\" : [\n"
            "\t\t1,\n"
            "\t\t2\n"
            "\t],\n"
            "\t\"b\" : true\n"
            "}");
  EXPECT_EQ(JsonValue_Write(object, false, false, 1),
            "{\n\t\t\"a\" : [\n\t\t\t1,\n\t\t\t2\n\t\t],\n\t\t\"b\" : true\n\t}");
}

TEST(JsonWriter, EmptyContainersAndUndefinedElements) {
  JsonValue object = JsonValue_FromObject({{"list", Array({})}, {"map", JsonValue_FromObject({})}});
  EXPECT_EQ(JsonValue_Write(object, false, false, 0), "{\n\t\"list\" : [],\n\t\"map\" : {}\n}");
  JsonValue array = Array({JsonValue_Undefined(), JsonValue_FromInt32(1)});
  EXPECT_EQ(Compact(array), "[undefined,1]");
  EXPECT_EQ(JsonValue_ToText(array, false), "[ undefined, 1 ]");
}

TEST(JsonValue, QueriesAndCopies) {
  JsonValue object = JsonValue_FromObject({{"s", JsonValue_FromString("abc")},
                                           {"n", Array({JsonValue_FromInt32(1), JsonValue_FromInt32(2)})}});
  EXPECT_EQ(JsonValue_Size(object), 2u);
  EXPECT_EQ(JsonValue_Size(JsonValue_Member(object, "s")), 3u);
  EXPECT_EQ(JsonValue_Size(JsonValue_Member(object, "n")), 2u);
  EXPECT_EQ(JsonValue_Size(JsonValue_FromInt32(5)), 0u);
  EXPECT_EQ(&JsonValue_Member(object, "missing"), &JsonValue_Undefined());
  EXPECT_EQ(&JsonValue_Member(JsonValue_FromInt32(1), "s"), &JsonValue_Undefined());
  EXPECT_EQ(JsonValue_GetInteger(JsonValue_FromString("7")), 0) << "no conversion between kinds";
  EXPECT_EQ(JsonValue_Kind(JsonValue()), kJsonNull);

  JsonValue copy = object;
  JsonValue_GetArray(JsonValue_GetObject(copy)["n"]).push_back(JsonValue_FromInt32(3));
  EXPECT_EQ(Compact(object), "{\"n\":[1,2],\"s\":\"abc\"}") << "copies are deep";
  EXPECT_EQ(Compact(copy), "{\"n\":[1,2,3],\"s\":\"abc\"}");
}

}  // namespace
