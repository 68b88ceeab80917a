// Arrays and objects. Both accept a trailing comma; object keys may be
// double-quoted, single-quoted or bare (everything up to a colon or white
// space), and a repeated key keeps its last value. A failure anywhere
// inside discards what was read, and so does nesting deeper than
// kJsonMaxDepth levels.
#include "json/json-read.h"

namespace {

class DepthGuard {
 public:
  explicit DepthGuard(JsonReader *reader) : reader_(reader) { ++reader_->depth; }
  ~DepthGuard() { --reader_->depth; }
  bool TooDeep() const { return reader_->depth > kJsonMaxDepth; }

 private:
  JsonReader *reader_;
};

// After the value or member: a comma is consumed, a closing character
// stays for the loop to finish on; anything else fails.
bool ReadSeparator(JsonReader *reader, char close) {
  JsonReader_SkipSpace(reader);
  if (JsonReader_At(reader, ',')) {
    JsonReader_Next(reader);
    return true;
  }
  return JsonReader_At(reader, close);
}

bool ReadBareKey(JsonReader *reader, std::string *key) {
  while (!reader->ended && reader->current != ':' && reader->current > 0x20) {
    *key += static_cast<char>(reader->current);
    JsonReader_Next(reader);
  }
  return !reader->ended;
}

bool ReadKey(JsonReader *reader, std::string *key) {
  if (JsonReader_At(reader, '"') || JsonReader_At(reader, '\'')) {
    JsonValue quoted = JsonReader_ParseString(reader, reader->current);
    if (!JsonValue_IsString(quoted)) return false;
    *key = std::move(quoted.string);
    return true;
  }
  return ReadBareKey(reader, key);
}

bool ReadMember(JsonReader *reader, JsonObject *members) {
  std::string key;
  if (!ReadKey(reader, &key)) return false;
  JsonReader_SkipSpace(reader);
  if (!JsonReader_At(reader, ':')) return false;
  JsonReader_Next(reader);
  JsonReader_SkipSpace(reader);
  JsonValue value = JsonReader_ParseValue(reader);
  if (JsonValue_IsUndefined(value)) return false;
  (*members)[std::move(key)] = std::move(value);
  return true;
}

}  // namespace

JsonValue JsonReader_ParseArray(JsonReader *reader) {
  DepthGuard depth(reader);
  if (depth.TooDeep()) return JsonValue_Undefined();
  JsonValue array;
  array.kind = kJsonArray;
  JsonReader_Next(reader);
  for (;;) {
    JsonReader_SkipSpace(reader);
    if (reader->ended) break;
    if (reader->current == ']') {
      JsonReader_Next(reader);
      return array;
    }
    JsonValue element = JsonReader_ParseValue(reader);
    if (JsonValue_IsUndefined(element)) break;
    array.array.push_back(std::move(element));
    if (!ReadSeparator(reader, ']')) break;
  }
  return JsonValue_Undefined();
}

JsonValue JsonReader_ParseObject(JsonReader *reader) {
  DepthGuard depth(reader);
  if (depth.TooDeep()) return JsonValue_Undefined();
  JsonValue object;
  object.kind = kJsonObject;
  JsonReader_Next(reader);
  for (;;) {
    JsonReader_SkipSpace(reader);
    if (reader->ended) break;
    if (reader->current == '}') {
      JsonReader_Next(reader);
      return object;
    }
    if (!ReadMember(reader, &object.object) || !ReadSeparator(reader, '}')) break;
  }
  return JsonValue_Undefined();
}
