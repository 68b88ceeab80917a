// Text helpers of the value readers: integers in C notation, dotted IPv4
// addresses and the names of the document encodings.
#include "kzm-log.h"
#include "property/property-integer.h"
#include "property/property.h"

namespace {

using property_integer::in_range;
using property_integer::plain_decimal;

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int digit_worth(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint64_t limit_for(int base) {
  if (base == 10) return 0x199999999999999Aull;
  if (base == 16) return 0x1000000000000000ull;
  return 0x2000000000000000ull;
}

const char *const kEncodingNames[8] = {nullptr,     "ASCII", "ISO-8859-1", "EUC-JP",
                                       "SHIFT_JIS", "UTF-8", nullptr,      nullptr};

struct AcceptedName {
  const char *name;
  uint32_t code;
};

// Sorted by byte order for the binary search.
const AcceptedName kAccepted[] = {
    {"ASCII", 32},      {"EUC-JP", 96},     {"EUCJP", 96},      {"EUC_JP", 96},
    {"ISO-8859-1", 64}, {"ISO_8859-1", 64}, {"SHIFT-JIS", 128}, {"SHIFT_JIS", 128},
    {"SJIS", 128},      {"UTF-8", 160},     {"UTF8", 160},
};

uint8_t fold(uint8_t c) { return (c >= 'a' && c <= 'z') ? (uint8_t)(c - 'a' + 'A') : c; }

// Byte order of the folded name against an accepted one.
int compare_folded(const char *name, uint32_t length, const char *accepted) {
  for (uint32_t i = 0;; ++i) {
    int a = i < length ? fold((uint8_t)name[i]) : -1;
    int b = accepted[i] ? (uint8_t)accepted[i] : -1;
    if (a != b || a < 0) return a - b;
  }
}

}  // namespace

extern "C" {

uint32_t property_encoding_lookup(const char *name, uint32_t length) {
  int low = 0, high = (int)(sizeof kAccepted / sizeof kAccepted[0]) - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int order = compare_folded(name, length, kAccepted[middle].name);
    if (order == 0) return kAccepted[middle].code;
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return 0;
}

const char *property_encoding_name(uint32_t code) { return kEncodingNames[(code & 0xff) / 32]; }

uint32_t property_lookup_encode(const char *name) {
  if (!name) {
    log_warning("property", "%s: %s==NULL", "lookup_encode", "encode");
    return 0;
  }
  uint32_t length = 0;
  while (name[length]) ++length;
  return property_encoding_lookup(name, length);
}

const char *property_get_encode_name(uint32_t code) { return property_encoding_name(code); }

int32_t parse_integer_text(const char *text, uint64_t *value, int32_t is_signed, int64_t minimum,
                           int64_t maximum) {
  bool plain_negative = false;
  uint64_t plain = 0;
  // The zero byte ends the digits: the text is read no further than it.
  uint32_t spanned = plain_decimal(text, UINT32_MAX, &plain_negative, &plain);
  if (spanned && !text[spanned]) {
    if (!in_range(plain, plain_negative, is_signed, minimum, maximum)) return -1;
    *value = plain_negative ? 0 - plain : plain;
    return 0;
  }
  const char *p = text;
  while (is_space(*p)) ++p;
  if (!*p) return -1;
  bool negative = *p == '-';
  if (negative && !*++p) return -1;
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    if (!p[2]) return -1;
    base = 16;
    p += 2;
  } else if (p[0] == '0') {
    if (!p[1]) {
      *value = 0;
      return 1;
    }
    base = 8;
  }
  uint64_t v = 0, limit = limit_for(base);
  for (int worth; (worth = digit_worth(*p)) >= 0; ++p) {
    if (worth >= base || v >= limit) return -1;
    uint64_t next = v * base + worth;
    if (next < v) return -1;
    v = next;
  }
  if (*p && !is_space(*p)) return -1;
  if (!in_range(v, negative, is_signed, minimum, maximum)) return -1;
  *value = negative ? 0 - v : v;
  return 0;
}

int32_t parse_ip4_text(const char *text, uint8_t bytes[4]) {
  const char *p = text;
  uint8_t parts[4];
  for (int i = 0; i < 4; ++i) {
    int value = 0, digits = 0;
    while (*p >= '0' && *p <= '9' && digits < 3) {
      value = value * 10 + (*p++ - '0');
      ++digits;
    }
    if (digits == 0 || value > 255) return -1;
    if (i < 3 && *p++ != '.') return -1;
    if (i == 3 && *p && !is_space(*p)) return -1;
    parts[i] = (uint8_t)value;
  }
  for (int i = 0; i < 4; ++i) bytes[i] = parts[i];
  return 0;
}

}  // extern "C"
