// The program's JSON values: the parameter texts of generated music are
// read and written through them. A value is one of eight kinds; an object
// keeps its members ordered by name. Reading goes through the platform
// core's JSON property documents, so it takes what they take: member names
// the documents accept, and arrays whose one-element and empty forms read
// like a lone value and null.
#ifndef CHART_JSON_H
#define CHART_JSON_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum JsonKind : int32_t {
  kJsonUndefined = 0,
  kJsonNull = 1,
  kJsonBool = 2,
  kJsonInteger = 3,
  kJsonNumber = 4,
  kJsonString = 5,
  kJsonArray = 6,
  kJsonObject = 7
};

struct JsonValue {
  JsonKind kind = kJsonUndefined;
  bool boolean = false;
  int64_t integer = 0;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // The member, or a shared undefined value when there is none or this is
  // not an object.
  const JsonValue &operator[](const std::string &name) const;
};

void JsonValue_Init(JsonValue *value);
// One JSON value; a text that is not JSON gives an undefined value.
JsonValue JsonReader_ParseValue(const std::string &text);

enum { kJsonWriteSingleLine = 0 };
// Appends the value on one line in the spaced form: "{ \"a\" : 1, \"b\" : 2 }",
// "[ 1, 2 ]", "{}", "[]".
void JsonValue_Write(const JsonValue &value, std::string *out, int mode);

#endif
