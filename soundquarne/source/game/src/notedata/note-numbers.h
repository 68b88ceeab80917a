// Number helpers of the note data. Chart input reaches every conversion,
// so a double becomes an integer only through these clamps (NaN gives 0),
// and record texts are read field by field with range checks instead of
// scanf, whose overflow is undefined.
#ifndef PLAY_NOTEDATA_NOTE_NUMBERS_H
#define PLAY_NOTEDATA_NOTE_NUMBERS_H

#include <cstddef>
#include <cstdint>

// Truncated toward zero and clamped to the int32 range.
int32_t NoteClampToInt(double value);
int32_t NoteClampToInt(int64_t value);
uint16_t NoteClampToU16(int64_t value);

// Whitespace, then an optionally signed decimal integer (clamped to int32);
// *cursor moves past it. False when no digit follows.
bool NoteScanInt(const char **cursor, int32_t *out);
// Whitespace, then a decimal floating-point number.
bool NoteScanDouble(const char **cursor, double *out);
// Whitespace, then a run of non-blank characters, cut to size - 1.
bool NoteScanWord(const char **cursor, char *out, size_t size);
// The character at *cursor, without skipping whitespace.
bool NoteScanChar(const char **cursor, char expected);

// An optional "-" followed only by digits.
bool NoteIsDecimalName(const char *name);
bool NoteStartsWith(const char *text, const char *prefix);
bool NoteIsDigit(char c);

#endif
