/* Plain decimals: an optional '-', then digits that start with no zero and
 * are fewer than would overflow 64 bits. parse_integer_text reads them
 * before its general reading of every other spelling, and the value reader
 * straight from a document's text; in a header so that the reader's loop
 * over a text of numbers inlines them, where a call cost as much as the
 * digits. */
#ifndef KZM_PRIVATE_PROPERTY_INTEGER_H
#define KZM_PRIVATE_PROPERTY_INTEGER_H

#include <cstdint>

namespace property_integer {

// Whether the value with its sign is one of the range; an unsigned range
// takes a negative zero.
inline bool in_range(uint64_t value, bool negative, bool is_signed, int64_t minimum,
                     int64_t maximum) {
  if (!is_signed) {
    if (negative && value != 0) return false;
    return value >= (uint64_t)minimum && value <= (uint64_t)maximum;
  }
  if (negative ? value > 0x8000000000000000ull : value >= 0x8000000000000000ull) return false;
  int64_t v = negative ? (int64_t)(0 - value) : (int64_t)value;
  return v >= minimum && v <= maximum;
}

// Digits that never overflow 64 bits.
constexpr int kPlainDigits = 18;

// How many digits the largest value of a range has, up to kPlainDigits: a
// reader of one range stops at once after them, as no longer decimal is in
// the range.
constexpr int range_digits(uint64_t maximum) {
  int digits = 1;
  for (; maximum >= 10 && digits < kPlainDigits; maximum /= 10) ++digits;
  return digits;
}

// The plain decimal of at most MaxDigits digits at the start of the text,
// within its length: how many bytes it spans and its value, or 0 for any
// other text.
template <int MaxDigits = kPlainDigits>
inline uint32_t plain_decimal(const char *text, uint32_t length, bool *negative,
                              uint64_t *value) {
  uint32_t i = 0;
  *negative = length > 0 && text[0] == '-';
  if (*negative) ++i;
  if (i == length || text[i] < '1' || text[i] > '9') return 0;
  uint64_t v = 0;
  for (int digits = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    if (digits == MaxDigits) return 0;
    v = v * 10 + (uint64_t)(text[i] - '0');
  }
  *value = v;
  return i;
}

// The plain decimal of the range at the start of a text of `length` bytes
// (no zero byte needed after it), or a zero alone: how many bytes it spans
// and its value, which parse_integer_text gives as well when the token ends
// there; 0 for any other text, which parse_integer_text settles. MaxDigits
// is range_digits of the range, when it is known where it is read.
template <int MaxDigits = kPlainDigits>
inline uint32_t plain_integer(const char *text, uint32_t length, uint64_t *value, bool is_signed,
                              int64_t minimum, int64_t maximum) {
  if (length > 0 && text[0] == '0') {
    *value = 0;
    return 1;
  }
  bool negative = false;
  uint64_t plain = 0;
  uint32_t spanned = plain_decimal<MaxDigits>(text, length, &negative, &plain);
  if (!spanned || !in_range(plain, negative, is_signed, minimum, maximum)) return 0;
  *value = negative ? 0 - plain : plain;
  return spanned;
}

}  // namespace property_integer

#endif
