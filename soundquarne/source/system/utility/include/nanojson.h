// The game's own JSON library: a value type that carries every payload
// field at once (only the one its kind names is meaningful), a writer with
// three layouts and a relaxed reader (comments, trailing commas, quoted or
// bare keys, signed and dotted numbers, capitalised literals).
//
// The reader never says where or why a text failed: any failure makes the
// whole result the undefined kind, and callers test for it. Arrays and
// objects nested deeper than kJsonMaxDepth levels are such a failure, so a
// hostile text cannot exhaust the stack of the reader or of whoever walks
// the result.
#ifndef NANOJSON_H
#define NANOJSON_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum JsonKind : int32_t {
  kJsonUndefined = 0,
  kJsonNull = 1,
  kJsonBoolean = 2,
  kJsonInteger = 3,
  kJsonReal = 4,
  kJsonString = 5,
  kJsonArray = 6,
  kJsonObject = 7
};

constexpr int kJsonMaxDepth = 512;

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
// Member names in ascending order of unsigned bytes, a prefix first.
using JsonObject = std::map<std::string, JsonValue>;

// Copies are deep; a value owns its string, elements and members.
struct JsonValue {
  JsonKind kind = kJsonNull;
  bool boolean = false;
  int64_t integer = 0;
  double real = 0.0;
  std::string string;
  JsonArray array;
  JsonObject object;
};

// The process-wide value of the undefined kind, made on first use.
const JsonValue &JsonValue_Undefined();

JsonValue JsonValue_MakeNull();
JsonValue JsonValue_FromBool(bool b);
JsonValue JsonValue_FromInt64(int64_t n);
JsonValue JsonValue_FromInt32(int32_t n);
JsonValue JsonValue_FromReal(double x);
JsonValue JsonValue_FromString(const std::string &s);
JsonValue JsonValue_FromArray(const JsonArray &elements);
JsonValue JsonValue_FromObject(const JsonObject &members);

inline JsonKind JsonValue_Kind(const JsonValue &v) { return v.kind; }
inline bool JsonValue_IsUndefined(const JsonValue &v) { return v.kind == kJsonUndefined; }
inline bool JsonValue_IsNull(const JsonValue &v) { return v.kind == kJsonNull; }
inline bool JsonValue_IsBool(const JsonValue &v) { return v.kind == kJsonBoolean; }
inline bool JsonValue_IsInteger(const JsonValue &v) { return v.kind == kJsonInteger; }
inline bool JsonValue_IsReal(const JsonValue &v) { return v.kind == kJsonReal; }
inline bool JsonValue_IsString(const JsonValue &v) { return v.kind == kJsonString; }
inline bool JsonValue_IsArray(const JsonValue &v) { return v.kind == kJsonArray; }
inline bool JsonValue_IsObject(const JsonValue &v) { return v.kind == kJsonObject; }

// The fields as they are, whatever the kind (an empty default on another).
inline bool JsonValue_GetBool(const JsonValue &v) { return v.boolean; }
inline int64_t JsonValue_GetInteger(const JsonValue &v) { return v.integer; }
inline double JsonValue_GetReal(const JsonValue &v) { return v.real; }
inline const std::string &JsonValue_GetString(const JsonValue &v) { return v.string; }
inline const JsonArray &JsonValue_GetArray(const JsonValue &v) { return v.array; }
inline const JsonObject &JsonValue_GetObject(const JsonValue &v) { return v.object; }
inline JsonArray &JsonValue_GetArray(JsonValue &v) { return v.array; }
inline JsonObject &JsonValue_GetObject(JsonValue &v) { return v.object; }

// Bytes of a string, elements of an array, members of an object, else 0.
size_t JsonValue_Size(const JsonValue &v);
// The member's value, or JsonValue_Undefined() (also for a non-object).
const JsonValue &JsonValue_Member(const JsonValue &v, const std::string &name);

// Layouts: multi-line (tabs and line feeds; both flags false), single-line
// (spaces; single_line) and compact (no spacing; compact, whatever
// single_line says). depth is the value's nesting level, for the tabs.
std::string JsonValue_Write(const JsonValue &v, bool single_line, bool compact, int depth);
inline std::string JsonValue_ToText(const JsonValue &v, bool compact) {
  return JsonValue_Write(v, true, compact, 0);
}
// The escaped bytes, without quotes; nothing above 0x7F is escaped.
std::string JsonString_Escape(const std::string &bytes);

// A byte range being read; a byte 0xFF reads as the end, like the range's.
struct JsonSource {
  const char *begin;
  const char *end;
  const char *position;
};
void JsonSource_Init(JsonSource *source, const char *begin, const char *end);
// -1 at the end, else the byte as a signed character.
int JsonSource_Read(JsonSource *source);

// One character of look-ahead over a source the reader advances.
struct JsonReader {
  JsonSource *source;
  unsigned char current;
  bool ended;
  int depth;
};
void JsonReader_Init(JsonReader *reader, JsonSource *source);
void JsonReader_Next(JsonReader *reader);
// Skips white space (0x00 to 0x20) and line and block comments.
void JsonReader_SkipSpace(JsonReader *reader);
// One value from the current character (white space already skipped).
JsonValue JsonReader_ParseValue(JsonReader *reader);
// Reads the first character, skips space, reads one value.
JsonValue JsonReader_Parse(JsonReader *reader);
// 0-15 for a hexadecimal digit of either case, else -1.
int JsonReader_HexDigit(int c);

// The first complete value of the text; what follows it is never read.
JsonValue JsonText_ToValue(const char *text);
JsonValue JsonParse_Range(const char *begin, const char *end);
JsonValue JsonParse_String(const std::string &bytes);
// The caller's source ends behind the value and one look-ahead character.
JsonValue JsonParse_Source(JsonSource *source);

#endif
