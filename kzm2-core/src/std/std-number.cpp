// Locale-free number parsing and the EUC-JP / Shift_JIS conversion.
#include <charconv>
#include <cmath>
#include <cstring>

#include "kzm-log.h"
#include "kzm-std-number.h"
#include "std/std-number.h"

namespace {

const char kSourceFile[] = "std-number";

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int digit_value(char c, int base) {
  int v = hex_value(c);
  return v >= 0 && v < base ? v : -1;
}

bool is_hex_prefix(const char *p) { return p[0] == '0' && (p[1] == 'x' || p[1] == 'X'); }

// Shared by both integer parsers; wraps around in 64 bits.
uint64_t parse_integer(const char *text, char **end, int base, bool *negative) {
  if (base != 0 && base != 8 && base != 10 && base != 16)
    log_assert(kSourceFile, __LINE__, "std_strtoul");
  const char *p = text;
  while (is_space(*p)) ++p;
  *negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (base == 0) {
    if (is_hex_prefix(p)) {
      base = 16;
    } else if (*p == '0') {
      base = 8;
      ++p;
    } else {
      base = 10;
    }
  }
  if (base == 16 && is_hex_prefix(p)) p += 2;
  uint64_t value = 0;
  for (int d; (d = digit_value(*p, base)) >= 0; ++p) value = value * (uint64_t)base + (uint64_t)d;
  if (end) *end = const_cast<char *>(p);
  return value;
}

// ---- Decimal to double ----

// The nearest double depends on no more significant digits than these; the
// ones after them only matter by being nonzero, which one extra digit 1
// stands for.
constexpr int kMaxSignificantDigits = 800;
// Far beyond the exponents a finite nonzero double reaches, yet small enough
// to add to a digit count without overflow.
constexpr int kExponentLimit = 1000000;

int read_exponent(const char **p) {
  const char *q = *p + 1;
  bool negative = *q == '-';
  if (*q == '-' || *q == '+') ++q;
  int value = 0;
  for (; is_digit(*q); ++q)
    if (value < kExponentLimit) value = value * 10 + (*q - '0');
  *p = q;
  return negative ? -value : value;
}

// The digits of a number text with at most one point, scanned once: the
// first kWordDigits of them as a number, how many there are and how many
// follow the point.
constexpr int kWordDigits = 19;

struct Mantissa {
  uint64_t value = 0;
  int digits = 0;
  int decimals = 0;
  const char *end = nullptr;

  // The digits from text[at] on, within length bytes; where they stop.
  size_t add_digits(const char *text, size_t at, size_t length) {
    for (; at < length && is_digit(text[at]); ++at, ++digits)
      if (digits < kWordDigits) value = value * 10 + (uint64_t)(text[at] - '0');
    return at;
  }
};

// The zero byte of a text ends its digits as any other byte does: a text
// of no known length is scanned within SIZE_MAX bytes.
Mantissa scan_mantissa(const char *text, size_t length) {
  Mantissa m;
  size_t at = m.add_digits(text, 0, length);
  if (at < length && text[at] == '.') {
    size_t first_decimal = at + 1;
    at = m.add_digits(text, first_decimal, length);
    m.decimals = (int)(at - first_decimal);
  }
  m.end = text + at;
  return m;
}

// Integers up to 2^53 and powers of ten up to 10^22 are exact doubles, so
// one product or quotient of the two is already the nearest double.
const double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPower = 22;
constexpr uint64_t kExactInteger = 1ull << 53;

bool exact_value(const Mantissa &m, int power, double *value) {
  if (m.digits > kWordDigits || m.value > kExactInteger || power < -kExactPower ||
      power > kExactPower)
    return false;
  double digits = (double)m.value;
  *value = power < 0 ? digits / kExactPowers[-power] : digits * kExactPowers[power];
  return true;
}

// The significant digits of a decimal text and the power of ten that
// scales them, as the exact conversion takes them.
struct Decimal {
  char digits[kMaxSignificantDigits + 2];
  int count = 0;
  int exponent = 0; // of the last digit
  bool dropped_nonzero = false;

  void add(char c, bool after_point) {
    if (count == 0 && c == '0') {
      if (after_point) --exponent;
    } else if (count < kMaxSignificantDigits) {
      digits[count++] = c;
      if (after_point) --exponent;
    } else {
      if (!after_point) ++exponent;
      dropped_nonzero |= c != '0';
    }
  }

  double value() {
    if (count == 0) return 0.0;
    if (dropped_nonzero) {
      digits[count++] = '1';
      --exponent;
    }
    if (exponent > kExponentLimit) exponent = kExponentLimit;
    if (exponent < -kExponentLimit) exponent = -kExponentLimit;
    char text[sizeof digits + 16];
    std::memcpy(text, digits, (size_t)count);
    text[count] = 'e';
    char *text_end = std::to_chars(text + count + 1, text + sizeof text, exponent).ptr;
    double result = 0.0;
    auto parsed = std::from_chars(text, text_end, result, std::chars_format::scientific);
    // Out of range: beyond the largest double, or below half the smallest.
    if (parsed.ec == std::errc::result_out_of_range)
      result = exponent + count > 0 ? HUGE_VAL : 0.0;
    return result;
  }
};

// The nearest double to the digits from start to end (one point among
// them) times 10^exponent.
double nearest_value(const char *start, const char *end, int exponent) {
  Decimal decimal;
  bool after_point = false;
  for (const char *p = start; p < end; ++p) {
    if (*p == '.') after_point = true;
    else decimal.add(*p, after_point);
  }
  decimal.exponent += exponent;
  return decimal.value();
}

// ---- EUC-JP and Shift_JIS ----

bool is_euc(uint8_t b) { return b >= 0xa1 && b <= 0xfe; }
bool is_sjis_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfe); }
bool is_sjis_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7e) || (b >= 0x80 && b <= 0xfc); }

bool euc_pair(uint8_t a, uint8_t b) { return is_euc(a) && is_euc(b); }
bool sjis_pair(uint8_t a, uint8_t b) { return is_sjis_lead(a) && is_sjis_trail(b); }

void euc_to_sjis(uint8_t *pair) {
  unsigned row = pair[0] - 0x80u, cell = pair[1] - 0x80u;
  pair[0] = (uint8_t)(((row + 1) >> 1) + (row <= 0x5e ? 0x70 : 0xb0));
  if (row & 1)
    pair[1] = (uint8_t)(cell + (cell < 0x60 ? 0x1f : 0x20));
  else
    pair[1] = (uint8_t)(cell + 0x7e);
}

void sjis_to_euc(uint8_t *pair) {
  unsigned lead = pair[0], trail = pair[1];
  unsigned base = lead <= 0x9f ? 0x70 : 0xb0;
  unsigned row, cell;
  if (trail < 0x9f) {
    row = (lead - base) * 2 - 1;
    cell = trail - 0x1f - (trail >= 0x80 ? 1 : 0);
  } else {
    row = (lead - base) * 2;
    cell = trail - 0x7e;
  }
  pair[0] = (uint8_t)(row + 0x80);
  pair[1] = (uint8_t)(cell + 0x80);
}

int convert(char *dst, const char *src, int size, bool (*is_pair)(uint8_t, uint8_t),
            void (*convert_pair)(uint8_t *)) {
  if (!dst || !src || size < 1) return 0;
  uint8_t *out = reinterpret_cast<uint8_t *>(dst);
  const uint8_t *in = reinterpret_cast<const uint8_t *>(src);
  bool have_previous = false, last_completed_pair = false;
  uint8_t previous = 0;
  for (int i = 0; i < size; ++i) {
    uint8_t b = in[i];
    if (b == 0) {
      out[i] = 0;
      return i;
    }
    out[i] = b;
    last_completed_pair = have_previous && is_pair(previous, b);
    if (last_completed_pair) convert_pair(out + i - 1);
    have_previous = !last_completed_pair;
    previous = b;
  }
  out[size - 1] = 0;
  if (last_completed_pair) out[size - 2] = 0;
  return size;
}

}  // namespace

extern "C" {

int32_t std_strtol(const char *text, char **end, int base) {
  bool negative;
  uint32_t value = (uint32_t)parse_integer(text, end, base, &negative);
  return (int32_t)(negative ? 0u - value : value);
}

uint64_t std_strtoul(const char *text, char **end, int base) {
  bool negative;
  uint64_t value = parse_integer(text, end, base, &negative);
  return negative ? 0 - value : value;
}

double std_strtod(const char *text, char **end) {
  const char *p = text;
  while (is_space(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  Mantissa m = scan_mantissa(p, SIZE_MAX);
  if (m.digits == 0) {
    if (end) *end = const_cast<char *>(text);
    return 0.0;
  }
  const char *after = m.end;
  int exponent = *after == 'e' || *after == 'E' ? read_exponent(&after) : 0;
  if (end) *end = const_cast<char *>(after);
  double value;
  if (!exact_value(m, exponent - m.decimals, &value)) value = nearest_value(p, m.end, exponent);
  return negative ? -value : value;
}

uint32_t std_exact_decimal(const char *text, uint32_t length, double *value) {
  uint32_t sign = length > 0 && text[0] == '-' ? 1 : 0;
  Mantissa m = scan_mantissa(text + sign, length - sign);
  if (m.digits == 0 || !exact_value(m, -m.decimals, value)) return 0;
  if (sign) *value = -*value;
  return (uint32_t)(m.end - text);
}

int std_conv_encoding(char *dst, const char *src, int size) {
  return convert(dst, src, size, euc_pair, euc_to_sjis);
}

int std_conv_encoding_rev(char *dst, const char *src, int size) {
  return convert(dst, src, size, sjis_pair, sjis_to_euc);
}

}  // extern "C"
