// Server texts that carry one number. They are read as text, never handed
// to printf as a format: only the first integer conversion takes the
// number, "%%" is a percent sign, and anything else stays as written.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "gamehelper-extend.h"

namespace {

constexpr size_t kExtendTextMax = 1023;
constexpr int32_t kWidthMax = 1023;

struct TextOut {
  char *out;
  size_t used, limit;
};

void put_text_bytes(TextOut *t, const char *bytes, size_t length) {
  if (length > t->limit - t->used) length = t->limit - t->used;
  std::memcpy(t->out + t->used, bytes, length);
  t->used += length;
}

// An integer conversion at p (just after "%"): its flags, width and letter.
// The length of the sequence, or 0 when it is not one.
size_t read_int_conversion(const char *p, char *flags, size_t flags_size, int32_t *width, char *letter) {
  size_t n = 0, f = 0;
  while (p[n] && std::strchr("-+ 0", p[n])) {
    if (f + 1 < flags_size) flags[f++] = p[n];
    ++n;
  }
  flags[f] = 0;
  *width = 0;
  for (; std::isdigit((unsigned char)p[n]); ++n)
    if (*width <= kWidthMax) *width = *width * 10 + (p[n] - '0');
  if (*width > kWidthMax) *width = kWidthMax;
  if (p[n] != 'd' && p[n] != 'i' && p[n] != 'u') return 0;
  *letter = p[n];
  return n + 1;
}

void put_text_number(TextOut *t, const char *flags, int32_t width, char letter, int32_t number) {
  char format[16], digits[kWidthMax + 32];
  std::snprintf(format, sizeof format, "%%%s*%c", flags, letter == 'u' ? 'u' : 'd');
  if (letter == 'u')
    std::snprintf(digits, sizeof digits, format, (int)width, (unsigned)number);
  else
    std::snprintf(digits, sizeof digits, format, (int)width, (int)number);
  put_text_bytes(t, digits, std::strlen(digits));
}

}  // namespace

void FormatExtendText(char *out, size_t size, const char *text, int32_t number) {
  if (!out || size == 0) return;
  TextOut t = {out, 0, size - 1 < kExtendTextMax ? size - 1 : kExtendTextMax};
  bool number_used = false;
  for (const char *p = text ? text : ""; *p && t.used < t.limit;) {
    if (*p != '%') {
      put_text_bytes(&t, p++, 1);
      continue;
    }
    if (p[1] == '%') {
      put_text_bytes(&t, "%", 1);
      p += 2;
      continue;
    }
    char flags[8], letter = 0;
    int32_t width = 0;
    size_t length = number_used ? 0 : read_int_conversion(p + 1, flags, sizeof flags, &width, &letter);
    if (length == 0) {
      put_text_bytes(&t, p++, 1);
      continue;
    }
    put_text_number(&t, flags, width, letter, number);
    number_used = true;
    p += 1 + length;
  }
  out[t.used] = 0;
}
