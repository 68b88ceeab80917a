// Decimal integers inside server texts, read as "%d" reads them (blanks,
// a sign, digits) but kept within int32 instead of overflowing.
#ifndef GAMEHELPER_EXTEND_NUMBERS_H
#define GAMEHELPER_EXTEND_NUMBERS_H

#include <cstdint>

// The text after the number, or null when no digit follows.
const char *ParseExtendInt(const char *text, int32_t *out);
// Integers joined by single commas, count at most: the integers read.
int32_t ParseExtendIntList(const char *text, int32_t *out, int32_t count);

#endif
