// Quoted strings: the escapes of JSON, each \u escape turned into UTF-8 on
// its own (a surrogate pair gives two three-byte sequences). Raw bytes
// below 0x20 fail; every other byte, 0x7F and UTF-8 included, is taken as
// it is, so whatever the writer writes reads back.
#include "json/json-read.h"

namespace {

int ShortEscape(unsigned char c) {
  switch (c) {
    case '"':
      return '"';
    case '/':
      return '/';
    case '\\':
      return '\\';
    case 'b':
      return 0x08;
    case 'f':
      return 0x0C;
    case 'n':
      return 0x0A;
    case 'r':
      return 0x0D;
    case 't':
      return 0x09;
    default:
      return -1;
  }
}

void AppendUtf8(std::string *out, unsigned code) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// After the u: four hexadecimal digits, the last one left current.
bool ReadCodeUnit(JsonReader *reader, unsigned *code) {
  *code = 0;
  for (int i = 0; i < 4; ++i) {
    JsonReader_Next(reader);
    int digit = reader->ended ? -1 : JsonReader_HexDigit(reader->current);
    if (digit < 0) return false;
    *code = *code * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

// The current character is the backslash; leaves the escape's last one.
bool ReadEscape(JsonReader *reader, std::string *out) {
  JsonReader_Next(reader);
  if (reader->ended) return false;
  if (reader->current == 'u') {
    unsigned code;
    if (!ReadCodeUnit(reader, &code)) return false;
    AppendUtf8(out, code);
    return true;
  }
  int byte = ShortEscape(reader->current);
  if (byte < 0) return false;
  *out += static_cast<char>(byte);
  return true;
}

}  // namespace

JsonValue JsonReader_ParseString(JsonReader *reader, unsigned char quote) {
  JsonValue value;
  value.kind = kJsonString;
  for (JsonReader_Next(reader); !reader->ended; JsonReader_Next(reader)) {
    unsigned char c = reader->current;
    if (c == quote) {
      JsonReader_Next(reader);
      return value;
    }
    if (c == '\\') {
      if (!ReadEscape(reader, &value.string)) break;
    } else if (c < 0x20) {
      break;
    } else {
      value.string += static_cast<char>(c);
    }
  }
  return JsonValue_Undefined();
}
