// Percent-encoding, escape and unescape of the script engines, and the
// packed UTF-8 helpers.
#include <string.h>

#include <string>

#include "ixa-heap.h"
#include "ixa-str32.h"
#include "kzm-std.h"

static const char kHex[] = "0123456789ABCDEF";

static char *to_block(const std::string &s) { return ixa_str32_dup(s.c_str()); }

static void put_byte_code(std::string &out, uint8_t b) {
  out += '%';
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

static void put_unit_code(std::string &out, uint32_t unit) {
  out += "%u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 15];
}

static void put_utf8(std::string &out, uint32_t cp) {
  if (cp < 0x80) {
    out += (char)cp;
  } else if (cp < 0x800) {
    out += (char)(0xC0 | (cp >> 6));
    out += (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += (char)(0xE0 | (cp >> 12));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  } else {
    out += (char)(0xF0 | (cp >> 18));
    out += (char)(0x80 | ((cp >> 12) & 0x3F));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  }
}

char *ixa_text_percent_encode(const char *text, const char *kept) {
  if (!text) return nullptr;
  std::string out;
  for (const uint8_t *p = (const uint8_t *)text; *p; p++) {
    if (std_isalnum(*p) || (kept && strchr(kept, *p))) out += (char)*p;
    else put_byte_code(out, *p);
  }
  return to_block(out);
}

char *ixa_text_url_encode(const char *text) { return ixa_text_percent_encode(text, nullptr); }
char *ixa_text_encode_uri(const char *text) {
  return ixa_text_percent_encode(text, ";/?:@&=+$,#-_.!~*'()");
}
char *ixa_text_encode_uri_component(const char *text) {
  return ixa_text_percent_encode(text, "-_.!~*'()");
}

// Length of the UTF-8 sequence a lead byte opens, 0 for a byte that opens none.
static int sequence_length(uint8_t lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 0;
  return lead >= 0xC0 ? 2 : 0;
}

// Decodes a whole sequence at p; 0 when it is cut short, malformed, longer
// than its code point needs or beyond the last code point.
static int decode_sequence(const uint8_t *p, uint32_t *cp) {
  static const uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  int n = sequence_length(p[0]);
  if (n == 0) return 0;
  uint32_t v = p[0] & (0x7F >> n);
  for (int i = 1; i < n; i++) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    v = (v << 6) | (p[i] & 0x3F);
  }
  if (v < kLeast[n] || v > 0x10FFFF) return 0;
  *cp = v;
  return n;
}

char *ixa_text_escape(const char *text) {
  if (!text) return nullptr;
  std::string out;
  for (const uint8_t *p = (const uint8_t *)text; *p;) {
    uint32_t cp;
    int n = *p >= 0x80 ? decode_sequence(p, &cp) : 0;
    if (n == 4) {
      cp -= 0x10000;
      put_unit_code(out, 0xD800 | (cp >> 10));
      put_unit_code(out, 0xDC00 | (cp & 0x3FF));
    } else if (n > 0) {
      put_unit_code(out, cp);
    } else if (std_isalnum(*p) || strchr("@-_.*+/", *p)) {
      out += (char)*p;
    } else {
      put_byte_code(out, *p);
    }
    p += n > 0 ? n : 1;
  }
  return to_block(out);
}

static int hex_value(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Value of `digits` hexadecimal digits at p, or -1.
static int32_t hex_run(const uint8_t *p, int digits) {
  int32_t v = 0;
  for (int i = 0; i < digits; i++) {
    int h = hex_value(p[i]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

char *ixa_text_unescape_bytes(const char *text) {
  if (!text) return nullptr;
  std::string out;
  for (const uint8_t *p = (const uint8_t *)text; *p; p++) {
    int32_t v = *p == '%' ? hex_run(p + 1, 2) : -1;
    if (v >= 0) {
      out += (char)v;
      p += 2;
    } else {
      out += (char)*p;
    }
  }
  return to_block(out);
}

// Reads "%uXXXX" or "%XX" at p: the code unit and the characters used, or 0.
static int read_code(const uint8_t *p, int32_t *unit) {
  if (p[0] != '%') return 0;
  if (p[1] == 'u' && (*unit = hex_run(p + 2, 4)) >= 0) return 6;
  if ((*unit = hex_run(p + 1, 2)) >= 0) return 3;
  return 0;
}

char *ixa_text_unescape(const char *text) {
  if (!text) return nullptr;
  std::string out;
  for (const uint8_t *p = (const uint8_t *)text; *p;) {
    int32_t unit, low;
    int n = read_code(p, &unit);
    if (n == 0) {
      out += (char)*p++;
      continue;
    }
    p += n;
    int m = unit >= 0xD800 && unit < 0xDC00 ? read_code(p, &low) : 0;
    if (m == 6 && low >= 0xDC00 && low < 0xE000) {
      put_utf8(out, 0x10000 + (((uint32_t)unit - 0xD800) << 10) + ((uint32_t)low - 0xDC00));
      p += m;
    } else {
      put_utf8(out, (uint32_t)unit);
    }
  }
  return to_block(out);
}

uint32_t ixa_utf8_decode(uint32_t packed) {
  if (packed < 0x100) return packed;
  if (packed < 0x10000) return ((packed >> 8) & 0x1F) << 6 | (packed & 0x3F);
  return ((packed >> 16) & 0x0F) << 12 | ((packed >> 8) & 0x3F) << 6 | (packed & 0x3F);
}

uint32_t ixa_utf8_encode(uint32_t cp) {
  if (cp < 0x80) return cp;
  if (cp < 0x800) return (0xC0 | (cp >> 6)) << 8 | (0x80 | (cp & 0x3F));
  return (0xE0 | ((cp >> 12) & 0x0F)) << 16 | (0x80 | ((cp >> 6) & 0x3F)) << 8 |
         (0x80 | (cp & 0x3F));
}
