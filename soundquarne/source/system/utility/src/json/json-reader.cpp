// The reader's frame: the source, the look-ahead character, white space and
// comments, the value dispatch and the entry points.
#include "json/json-read.h"

#include <cstring>

void JsonSource_Init(JsonSource *source, const char *begin, const char *end) {
  source->begin = begin;
  source->end = end;
  source->position = begin;
}

int JsonSource_Read(JsonSource *source) {
  if (source->position >= source->end) return -1;
  return static_cast<signed char>(*source->position++);
}

void JsonReader_Init(JsonReader *reader, JsonSource *source) {
  reader->source = source;
  reader->current = 0;
  reader->ended = false;
  reader->depth = 0;
}

// A byte 0xFF reads as -1, so it ends the input like the range's end.
void JsonReader_Next(JsonReader *reader) {
  int c = JsonSource_Read(reader->source);
  if (c == -1) {
    reader->ended = true;
    reader->current = 0xFF;
  } else {
    reader->current = static_cast<unsigned char>(c);
  }
}

int JsonReader_HexDigit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

namespace {

enum class SkipMode { kNormal, kLine, kBlock };

// A slash followed by anything but "*" or "/" ends the skip with the slash
// consumed. The asterisk that opens a block comment never closes it.
SkipMode SkipNormal(JsonReader *reader, bool *done) {
  if (reader->current <= 0x20) {
    JsonReader_Next(reader);
    return SkipMode::kNormal;
  }
  if (reader->current != '/') {
    *done = true;
    return SkipMode::kNormal;
  }
  JsonReader_Next(reader);
  if (JsonReader_At(reader, '*') || JsonReader_At(reader, '/')) {
    SkipMode mode = reader->current == '*' ? SkipMode::kBlock : SkipMode::kLine;
    JsonReader_Next(reader);
    return mode;
  }
  *done = true;
  return SkipMode::kNormal;
}

SkipMode SkipLine(JsonReader *reader) {
  bool line_feed = reader->current == '\n';
  JsonReader_Next(reader);
  return line_feed ? SkipMode::kNormal : SkipMode::kLine;
}

SkipMode SkipBlock(JsonReader *reader) {
  bool star = reader->current == '*';
  JsonReader_Next(reader);
  if (!star || !JsonReader_At(reader, '/')) return SkipMode::kBlock;
  JsonReader_Next(reader);
  return SkipMode::kNormal;
}

// The letters after the first of a literal, in lower case; the reader then
// moves on by one whatever follows.
JsonValue ParseLiteral(JsonReader *reader, const char *rest, JsonValue value) {
  for (const char *letter = rest; *letter; ++letter) {
    JsonReader_Next(reader);
    if (!JsonReader_At(reader, *letter)) return JsonValue_Undefined();
  }
  JsonReader_Next(reader);
  return value;
}

}  // namespace

void JsonReader_SkipSpace(JsonReader *reader) {
  SkipMode mode = SkipMode::kNormal;
  bool done = false;
  while (!reader->ended && !done) {
    switch (mode) {
      case SkipMode::kNormal:
        mode = SkipNormal(reader, &done);
        break;
      case SkipMode::kLine:
        mode = SkipLine(reader);
        break;
      case SkipMode::kBlock:
        mode = SkipBlock(reader);
        break;
    }
  }
}

JsonValue JsonReader_ParseValue(JsonReader *reader) {
  if (reader->ended) return JsonValue_Undefined();
  switch (reader->current) {
    case '"':
      return JsonReader_ParseString(reader, '"');
    case '+':
    case '-':
    case '.':
      return JsonReader_ParseNumber(reader);
    case 't':
    case 'T':
      return ParseLiteral(reader, "rue", JsonValue_FromBool(true));
    case 'f':
    case 'F':
      return ParseLiteral(reader, "alse", JsonValue_FromBool(false));
    case 'n':
    case 'N':
      return ParseLiteral(reader, "ull", JsonValue_MakeNull());
    case '[':
      return JsonReader_ParseArray(reader);
    case '{':
      return JsonReader_ParseObject(reader);
    default:
      return JsonReader_IsDigit(reader) ? JsonReader_ParseNumber(reader) : JsonValue_Undefined();
  }
}

JsonValue JsonReader_Parse(JsonReader *reader) {
  JsonReader_Next(reader);
  JsonReader_SkipSpace(reader);
  return JsonReader_ParseValue(reader);
}

JsonValue JsonParse_Source(JsonSource *source) {
  JsonReader reader;
  JsonReader_Init(&reader, source);
  return JsonReader_Parse(&reader);
}

JsonValue JsonParse_Range(const char *begin, const char *end) {
  JsonSource source;
  JsonSource_Init(&source, begin, end);
  return JsonParse_Source(&source);
}

JsonValue JsonText_ToValue(const char *text) { return JsonParse_Range(text, text + std::strlen(text)); }

JsonValue JsonParse_String(const std::string &bytes) {
  return JsonParse_Range(bytes.data(), bytes.data() + bytes.size());
}
