// Making, measuring and looking up values. A fresh value is the null kind;
// the undefined kind is what failures and absent members give.
#include "nanojson.h"

const JsonValue &JsonValue_Undefined() {
  // A function-local constant: its one-time construction is safe when
  // first uses on several threads coincide.
  static const JsonValue undefined = [] {
    JsonValue v;
    v.kind = kJsonUndefined;
    return v;
  }();
  return undefined;
}

JsonValue JsonValue_MakeNull() { return JsonValue(); }

JsonValue JsonValue_FromBool(bool b) {
  JsonValue v;
  v.kind = kJsonBoolean;
  v.boolean = b;
  return v;
}

JsonValue JsonValue_FromInt64(int64_t n) {
  JsonValue v;
  v.kind = kJsonInteger;
  v.integer = n;
  return v;
}

JsonValue JsonValue_FromInt32(int32_t n) { return JsonValue_FromInt64(n); }

JsonValue JsonValue_FromReal(double x) {
  JsonValue v;
  v.kind = kJsonReal;
  v.real = x;
  return v;
}

JsonValue JsonValue_FromString(const std::string &s) {
  JsonValue v;
  v.kind = kJsonString;
  v.string = s;
  return v;
}

JsonValue JsonValue_FromArray(const JsonArray &elements) {
  JsonValue v;
  v.kind = kJsonArray;
  v.array = elements;
  return v;
}

JsonValue JsonValue_FromObject(const JsonObject &members) {
  JsonValue v;
  v.kind = kJsonObject;
  v.object = members;
  return v;
}

size_t JsonValue_Size(const JsonValue &v) {
  switch (v.kind) {
    case kJsonString:
      return v.string.size();
    case kJsonArray:
      return v.array.size();
    case kJsonObject:
      return v.object.size();
    default:
      return 0;
  }
}

const JsonValue &JsonValue_Member(const JsonValue &v, const std::string &name) {
  if (v.kind != kJsonObject) return JsonValue_Undefined();
  auto found = v.object.find(name);
  return found == v.object.end() ? JsonValue_Undefined() : found->second;
}
