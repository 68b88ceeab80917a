// The reader's parts. Each starts at the reader's current character and
// leaves it on the character after what it read; a failure gives a copy of
// the undefined value and leaves the reader where it stopped.
#ifndef NANOJSON_JSON_READ_H
#define NANOJSON_JSON_READ_H

#include "nanojson.h"

// The current character is the opening quote, which also closes.
JsonValue JsonReader_ParseString(JsonReader *reader, unsigned char quote);
JsonValue JsonReader_ParseNumber(JsonReader *reader);
JsonValue JsonReader_ParseArray(JsonReader *reader);
JsonValue JsonReader_ParseObject(JsonReader *reader);

inline bool JsonReader_IsDigit(const JsonReader *reader) {
  return !reader->ended && reader->current >= '0' && reader->current <= '9';
}

inline bool JsonReader_At(const JsonReader *reader, char c) {
  return !reader->ended && reader->current == static_cast<unsigned char>(c);
}

#endif
