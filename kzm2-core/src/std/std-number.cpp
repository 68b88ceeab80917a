// Locale-free number parsing and the EUC-JP / Shift_JIS conversion.
#include "kzm-log.h"
#include "kzm-std-number.h"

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

const double kPow10Factors[] = {1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256};
constexpr int kMaxTakenDigits = 18;
constexpr int kMaxAdjustment = 511;

double scale_pow10(double mantissa, int adjustment) {
  int magnitude = adjustment < 0 ? -adjustment : adjustment;
  if (magnitude > kMaxAdjustment) magnitude = kMaxAdjustment;
  double factor = 1.0;
  for (int bit = 0; bit < 9; ++bit)
    if (magnitude & (1 << bit)) factor *= kPow10Factors[bit];
  return adjustment < 0 ? mantissa / factor : mantissa * factor;
}

int read_exponent(const char **p) {
  const char *q = *p + 1;
  bool negative = *q == '-';
  if (*q == '-' || *q == '+') ++q;
  int value = 0;
  for (; is_digit(*q); ++q)
    if (value < 100000) value = value * 10 + (*q - '0');
  *p = q;
  return negative ? -value : value;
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
  uint64_t taken_value = 0; // 18 digits at most, which a word holds
  int taken = 0, before_point = 0, after_point_taken = 0, digits = 0;
  bool seen_point = false;
  for (;; ++p) {
    if (*p == '.' && !seen_point) {
      seen_point = true;
      continue;
    }
    if (!is_digit(*p)) break;
    ++digits;
    if (!seen_point) ++before_point;
    if (taken == kMaxTakenDigits) continue;
    taken_value = taken_value * 10 + (uint64_t)(*p - '0');
    ++taken;
    if (seen_point) ++after_point_taken;
  }
  if (digits == 0) {
    if (end) *end = const_cast<char *>(text);
    return 0.0;
  }
  int adjustment = digits > kMaxTakenDigits ? before_point - kMaxTakenDigits : -after_point_taken;
  if (*p == 'e' || *p == 'E') adjustment += read_exponent(&p);
  if (end) *end = const_cast<char *>(p);
  // The last 9 taken digits and the ones before them, each exact as a
  // double, joined in double arithmetic as numbers always were here.
  uint64_t high = taken_value / 1000000000, low = taken_value % 1000000000;
  double value = scale_pow10((double)high * 1e9 + (double)low, adjustment);
  return negative ? -value : value;
}

int std_conv_encoding(char *dst, const char *src, int size) {
  return convert(dst, src, size, euc_pair, euc_to_sjis);
}

int std_conv_encoding_rev(char *dst, const char *src, int size) {
  return convert(dst, src, size, sjis_pair, sjis_to_euc);
}

}  // extern "C"
