/*
 * Reads decimal integers from text and returns the position behind each, which lets the list
 * reader step from one number over the comma to the next.
 */
#include "extend/extend-numbers.h"

#include <cctype>
#include <climits>

const char *ParseExtendInt(const char *text, int32_t *out) {
  while (std::isspace((unsigned char)*text)) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  if (!std::isdigit((unsigned char)*text)) return nullptr;
  int64_t value = 0;
  // Once value exceeds INT32_MAX, further digits are consumed but not added, so the 64-bit value
  // cannot overflow: 99999999999 becomes 2147483647.
  for (; std::isdigit((unsigned char)*text); ++text)
    if (value <= INT32_MAX) value = value * 10 + (*text - '0');
  if (negative) value = -value;
  *out = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : (int32_t)value;
  return text;
}

int32_t ParseExtendIntList(const char *text, int32_t *out, int32_t count) {
  int32_t read = 0;
  while (read < count) {
    text = ParseExtendInt(text, &out[read]);
    if (!text) break;
    ++read;
    if (*text != ',') break;
    ++text;
  }
  return read;
}
