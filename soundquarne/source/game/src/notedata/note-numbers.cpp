// Clamped conversions and the field scanner of record texts.
#include "notedata/note-numbers.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void SkipBlanks(const char **cursor) {
  while (IsBlank(**cursor)) ++*cursor;
}

}  // namespace

int32_t NoteClampToInt(double value) {
  if (std::isnan(value)) return 0;
  // The range is tested before the cast because converting an out-of-range double to int32_t is
  // undefined; infinities are caught here too.
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return (int32_t)value;
}

int32_t NoteClampToInt(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return (int32_t)value;
}

uint16_t NoteClampToU16(int64_t value) {
  if (value < 0) return 0;
  if (value > UINT16_MAX) return UINT16_MAX;
  return (uint16_t)value;
}

bool NoteIsDigit(char c) { return c >= '0' && c <= '9'; }

bool NoteScanInt(const char **cursor, int32_t *out) {
  SkipBlanks(cursor);
  const char *p = *cursor;
  if (*p == '-' || *p == '+') ++p;
  // Checked before anything is stored: for "-x", *out keeps its value and the cursor stays on the
  // sign.
  if (!NoteIsDigit(*p)) return false;
  char *end = nullptr;
  errno = 0;
  // strtoll saturates on overflow and the clamp then narrows the result, so "99999999999" gives
  // 2147483647.
  long long v = std::strtoll(*cursor, &end, 10);
  *out = NoteClampToInt((int64_t)v);
  *cursor = end;
  return true;
}

bool NoteScanDouble(const char **cursor, double *out) {
  SkipBlanks(cursor);
  char *end = nullptr;
  double v = std::strtod(*cursor, &end);
  if (end == *cursor) return false;
  *out = v;
  *cursor = end;
  return true;
}

bool NoteScanWord(const char **cursor, char *out, size_t size) {
  SkipBlanks(cursor);
  size_t n = 0;
  while (**cursor && !IsBlank(**cursor)) {
    // Characters beyond size - 1 are dropped but still consumed, so the next scan starts after the
    // whole word: size 4 turns "abcdef" into "abc".
    if (n + 1 < size) out[n++] = **cursor;
    ++*cursor;
  }
  if (size) out[n < size ? n : size - 1] = '\0';
  return n > 0;
}

bool NoteScanChar(const char **cursor, char expected) {
  if (**cursor != expected) return false;
  ++*cursor;
  return true;
}

bool NoteIsDecimalName(const char *name) {
  if (*name == '-') ++name;
  // A lone "-" is refused here and "+5" fails in the digit loop, so LookupDefine searches the
  // definitions for both.
  if (!*name) return false;
  for (; *name; ++name)
    if (!NoteIsDigit(*name)) return false;
  return true;
}

bool NoteStartsWith(const char *text, const char *prefix) {
  // A text shorter than the prefix differs at its terminator, so nothing beyond it is read.
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
