// String escapes for the writer. Only the bytes below 0x20, the quote, the
// slash and the backslash are escaped, so UTF-8 stays UTF-8.
#include <cstdio>

#include "json/json-text.h"
#include "nanojson.h"

static const char *ShortEscape(unsigned char byte) {
  switch (byte) {
    case 0x08:
      return "\\b";
    case 0x09:
      return "\\t";
    case 0x0A:
      return "\\n";
    case 0x0C:
      return "\\f";
    case 0x0D:
      return "\\r";
    case '"':
      return "\\\"";
    case '/':
      return "\\/";
    case '\\':
      return "\\\\";
    default:
      return nullptr;
  }
}

void JsonString_AppendEscaped(std::string *out, const std::string &bytes) {
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (const char *escape = ShortEscape(byte)) {
      *out += escape;
    } else if (byte < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04X", byte);
      *out += code;
    } else {
      *out += c;
    }
  }
}

std::string JsonString_Escape(const std::string &bytes) {
  std::string out;
  out.reserve(bytes.size());
  JsonString_AppendEscaped(&out, bytes);
  return out;
}
