// JSON values: the empty value, member lookup and the one-line writer.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "chart-json.h"

namespace {

// Bytes from 0x80 up are copied unchanged, so UTF-8 text passes through as it is. The loop
// variable must be unsigned: as negative chars those bytes would pass the test below 0x20 and be
// escaped.
void WriteString(const std::string &text, std::string *out) {
  out->push_back('"');
  for (unsigned char c : text) {
    switch (c) {
      case '"': *out += "\\\""; break;
      case '\\': *out += "\\\\"; break;
      case '\b': *out += "\\b"; break;
      case '\f': *out += "\\f"; break;
      case '\n': *out += "\\n"; break;
      case '\r': *out += "\\r"; break;
      case '\t': *out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          *out += escaped;
        } else {
          out->push_back((char)c);
        }
    }
  }
  out->push_back('"');
}

// JSON has no text for infinities and NaN.
void WriteNumber(double v, std::string *out) {
  if (!std::isfinite(v)) {
    *out += "null";
    return;
  }
  char digits[32];
  // Gives the shortest digits that read back as the same double, whatever the locale. It writes no
  // terminator, so the text is appended up to result.ptr.
  auto result = std::to_chars(digits, digits + sizeof digits, v);
  out->append(digits, result.ptr);
}

}  // namespace

const JsonValue &JsonValue::operator[](const std::string &name) const {
  // One shared empty value answers every failed lookup, so lookups can be chained: a missing first
  // name gives undefined, and looking up a second name in that gives undefined again.
  static const JsonValue undefined;
  if (kind != kJsonObject) return undefined;
  auto found = members.find(name);
  return found == members.end() ? undefined : found->second;
}

void JsonValue_Init(JsonValue *value) { *value = JsonValue(); }

// Appends to out without clearing it and calls itself for nested values; mode is only handed down.
// An object whose member a holds the integers 1 and 2 becomes { "a" : [ 1, 2 ] }.
void JsonValue_Write(const JsonValue &value, std::string *out, int mode) {
  switch (value.kind) {
    case kJsonUndefined:
    case kJsonNull: *out += "null"; break;
    case kJsonBool: *out += value.boolean ? "true" : "false"; break;
    case kJsonInteger: *out += std::to_string(value.integer); break;
    case kJsonNumber: WriteNumber(value.number, out); break;
    case kJsonString: WriteString(value.text, out); break;
    case kJsonArray: {
      if (value.items.empty()) {
        *out += "[]";
        break;
      }
      *out += "[ ";
      for (size_t i = 0; i < value.items.size(); ++i) {
        if (i) *out += ", ";
        JsonValue_Write(value.items[i], out, mode);
      }
      *out += " ]";
      break;
    }
    case kJsonObject: {
      if (value.members.empty()) {
        *out += "{}";
        break;
      }
      *out += "{ ";
      bool first = true;
      for (const auto &member : value.members) {
        if (!first) *out += ", ";
        first = false;
        WriteString(member.first, out);
        *out += " : ";
        JsonValue_Write(member.second, out, mode);
      }
      *out += " }";
      break;
    }
  }
}
