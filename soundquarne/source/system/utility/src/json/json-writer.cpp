// The writer. Reals take 17 significant digits in the general format of the
// C locale (an infinity first becomes the largest finite double of its
// sign); the layout flags only change the separators and the tabs.
#include <cfloat>
#include <charconv>
#include <cmath>

#include "json/json-text.h"
#include "nanojson.h"

namespace {

struct Layout {
  bool multi_line;
  bool compact;
  const char *separator;
  const char *colon;
};

Layout LayoutOf(bool single_line, bool compact) {
  if (compact) return {false, true, "", ":"};
  if (single_line) return {false, false, " ", " : "};
  return {true, false, "\n", " : "};
}

void AppendInteger(std::string *out, int64_t n) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out->append(digits, end);
}

// NaN has no JSON form: it is written as null. Negative zero keeps a
// fraction: "-0" would read back as the integer 0 and lose its sign.
void AppendReal(std::string *out, double x) {
  if (std::isnan(x)) {
    *out += "null";
    return;
  }
  if (std::isinf(x)) x = std::signbit(x) ? -DBL_MAX : DBL_MAX;
  if (x == 0.0 && std::signbit(x)) {
    *out += "-0.0";
    return;
  }
  char digits[40];
  auto end = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::general, 17).ptr;
  out->append(digits, end);
}

void AppendQuoted(std::string *out, const std::string &bytes) {
  *out += '"';
  JsonString_AppendEscaped(out, bytes);
  *out += '"';
}

void AppendTabs(std::string *out, const Layout &layout, int count) {
  if (layout.multi_line && count > 0) out->append(static_cast<size_t>(count), '\t');
}

void Write(std::string *out, const JsonValue &v, const Layout &layout, int depth);

void WriteArray(std::string *out, const JsonValue &v, const Layout &layout, int depth) {
  *out += '[';
  *out += layout.separator;
  size_t left = v.array.size();
  for (const JsonValue &element : v.array) {
    AppendTabs(out, layout, depth + 1);
    Write(out, element, layout, depth + 1);
    if (--left > 0) *out += ',';
    *out += layout.separator;
  }
  AppendTabs(out, layout, depth);
  *out += ']';
}

void WriteObject(std::string *out, const JsonValue &v, const Layout &layout, int depth) {
  *out += '{';
  *out += layout.separator;
  size_t left = v.object.size();
  for (const auto &member : v.object) {
    AppendTabs(out, layout, depth + 1);
    AppendQuoted(out, member.first);
    *out += layout.colon;
    Write(out, member.second, layout, depth + 1);
    if (--left > 0) *out += ',';
    *out += layout.separator;
  }
  AppendTabs(out, layout, depth);
  *out += '}';
}

void Write(std::string *out, const JsonValue &v, const Layout &layout, int depth) {
  switch (v.kind) {
    case kJsonUndefined:
      *out += "undefined";
      break;
    case kJsonNull:
      *out += "null";
      break;
    case kJsonBoolean:
      *out += v.boolean ? "true" : "false";
      break;
    case kJsonInteger:
      AppendInteger(out, v.integer);
      break;
    case kJsonReal:
      AppendReal(out, v.real);
      break;
    case kJsonString:
      AppendQuoted(out, v.string);
      break;
    case kJsonArray:
      if (v.array.empty())
        *out += "[]";
      else
        WriteArray(out, v, layout, depth);
      break;
    case kJsonObject:
      if (v.object.empty())
        *out += "{}";
      else
        WriteObject(out, v, layout, depth);
      break;
  }
}

}  // namespace

std::string JsonValue_Write(const JsonValue &v, bool single_line, bool compact, int depth) {
  std::string out;
  Write(&out, v, LayoutOf(single_line, compact), depth);
  return out;
}
