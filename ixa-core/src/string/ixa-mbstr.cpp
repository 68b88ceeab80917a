// Character counting, indexing, searching and case mapping over the
// player's multi-byte texts.
#include "ixa-mbstr.h"

#include <string.h>

#include "ixa-str32.h"

static int32_t lead_size(uint8_t lead) {
  if (lead < 0xC0) return 1;  // ASCII, or a stray continuation byte
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead < 0xF8 ? 4 : 1;
}

int32_t ixa_str_char_size(const char *p) {
  const auto *b = (const uint8_t *)p;
  int32_t n = lead_size(b[0]);
  // A sequence cut short by the terminator ends before it.
  for (int32_t i = 1; i < n; i++)
    if (!b[i]) return i;
  return n;
}

uint32_t ixa_str_char_code(const char *p, int32_t *length) {
  int32_t n = ixa_str_char_size(p);
  uint32_t code = 0;
  for (int32_t i = 0; i < n; i++) code = code << 8 | (uint8_t)p[i];
  if (length) *length = n;
  return code;
}

uint32_t ixa_str_char_code_at(const char *p) { return ixa_str_char_code(p, nullptr); }

uint32_t ixa_str_code_unicode(uint32_t code) {
  if (code >= 0x1000000)
    return (code >> 24 & 0x07) << 18 | (code >> 16 & 0x3F) << 12 | (code >> 8 & 0x3F) << 6 | (code & 0x3F);
  return ixa_utf8_decode(code);
}

int32_t ixa_str_char_count(const char *text) {
  int32_t count = 0;
  for (const char *p = text; p && *p; p += ixa_str_char_size(p)) count++;
  return count;
}

const char *ixa_str_char_pointer(const char *text, int32_t index) {
  const char *p = text;
  for (int32_t i = 0; i < index; i++) {
    if (!*p) return nullptr;
    p += ixa_str_char_size(p);
  }
  return p;
}

int32_t ixa_str_substring_into(const char *text, int32_t start, int32_t end, char *out,
                               int32_t offset, int32_t size) {
  int32_t at = offset < size ? offset : size;
  bool empty = end == start || (end >= 0 && end < start);
  const char *from = empty ? nullptr : ixa_str_char_pointer(text, start);
  if (from) {
    const char *to = end < 0 ? nullptr : ixa_str_char_pointer(from, end - (start < 0 ? 0 : start));
    size_t bytes = to ? (size_t)(to - from) : strlen(from);
    if (bytes > (size_t)(size - at - 1)) bytes = size - at > 0 ? (size_t)(size - at - 1) : 0;
    // Never cut a character in two.
    size_t whole = 0;
    while (whole < bytes && whole + (size_t)ixa_str_char_size(from + whole) <= bytes)
      whole += (size_t)ixa_str_char_size(from + whole);
    memcpy(out + at, from, whole);
    at += (int32_t)whole;
  }
  int32_t end_at = at;
  for (; at < size && (at == end_at || at % 4); at++) out[at] = 0;
  return end_at;
}

static bool starts_with(const char *p, const char *search, size_t length) {
  return strncmp(p, search, length) == 0;
}

void ixa_str_index_of(int32_t *result, const char *text, const char *search) {
  *result = -1;
  size_t length = strlen(search);
  int32_t index = 0;
  for (const char *p = text;; p += ixa_str_char_size(p), index++) {
    if (starts_with(p, search, length)) {
      *result = index;
      return;
    }
    if (!*p) return;
  }
}

void ixa_str_last_index_of(int32_t *result, const char *text, const char *search,
                           int32_t last_index) {
  *result = -1;
  size_t length = strlen(search);
  int32_t index = 0;
  for (const char *p = text; index <= last_index; p += ixa_str_char_size(p), index++) {
    if (starts_with(p, search, length)) *result = index;
    if (!*p) return;
  }
}

int32_t ixa_str_encode_char(uint32_t code, char *buffer, int32_t size) {
  int32_t n = code < 0x100 ? 1 : code < 0x10000 ? 2 : code < 0x1000000 ? 3 : 4;
  if (n > size) n = size;
  for (int32_t i = 0; i < n; i++) buffer[i] = (char)(code >> (8 * (n - 1 - i)));
  if (n < size) buffer[n] = 0;
  return n;
}

// Case pairs by Unicode value: lower first, upper second.
static uint32_t to_upper(uint32_t u) {
  if (u >= 'a' && u <= 'z') return u - 0x20;
  if (u == 0x3C2) return 0x3A3;  // final sigma
  if (u >= 0x3B1 && u <= 0x3C9) return u - 0x20;
  if (u >= 0xFF41 && u <= 0xFF5A) return u - 0x20;
  return u;
}

static uint32_t to_lower(uint32_t u) {
  if (u >= 'A' && u <= 'Z') return u + 0x20;
  if (u >= 0x391 && u <= 0x3A9 && u != 0x3A2) return u + 0x20;
  if (u >= 0xFF21 && u <= 0xFF3A) return u + 0x20;
  return u;
}

void ixa_str_copy_case(const char *source, char *destination, int32_t size, bool upper) {
  if (size <= 0) return;
  ixa_str32_copy(destination, source ? source : "", size, nullptr);
  for (char *p = destination; *p;) {
    int32_t n = 0;
    uint32_t code = ixa_str_char_code(p, &n);
    uint32_t u = ixa_str_code_unicode(code);
    uint32_t mapped = upper ? to_upper(u) : to_lower(u);
    // Every mapped pair keeps its byte length.
    if (mapped != u) {
      uint32_t packed = ixa_utf8_encode(mapped);
      for (int32_t i = 0; i < n; i++) p[i] = (char)(packed >> (8 * (n - 1 - i)));
    }
    p += n;
  }
}

// The 16-bit units of one character: 1, or 2 for a surrogate pair.
static int32_t utf16_units(uint32_t u, uint16_t units[2]) {
  if (u < 0x10000) {
    units[0] = (uint16_t)u;
    return 1;
  }
  u -= 0x10000;
  units[0] = (uint16_t)(0xD800 | (u >> 10));
  units[1] = (uint16_t)(0xDC00 | (u & 0x3FF));
  return 2;
}

void ixa_str_to_utf16be(const char *text, uint8_t *out, int32_t size) {
  int32_t at = 0;
  for (const char *p = text; p && *p; p += ixa_str_char_size(p)) {
    uint16_t units[2];
    int32_t n = utf16_units(ixa_str_code_unicode(ixa_str_char_code_at(p)), units);
    if (size - at < 2 * n + 1) break;
    for (int32_t i = 0; i < n; i++) {
      out[at++] = (uint8_t)(units[i] >> 8);
      out[at++] = (uint8_t)units[i];
    }
  }
  if (size - at >= 2) out[at] = out[at + 1] = 0;
}

static bool identifier_unit(uint16_t unit, bool first) {
  if (unit <= 44 || unit == 47 || (unit >= 58 && unit <= 64) || (unit >= 91 && unit <= 94) ||
      unit == 96 || (unit >= 123 && unit <= 127) || unit >= 0xFF00)
    return false;
  if (unit == 45 || unit == 46 || (unit >= 48 && unit <= 57)) return !first;
  return true;
}

bool ixa_str_is_identifier(const char *text) {
  if (!text || !*text) return false;
  bool first = true;
  for (const char *p = text; *p; p += ixa_str_char_size(p)) {
    uint16_t units[2];
    int32_t n = utf16_units(ixa_str_code_unicode(ixa_str_char_code_at(p)), units);
    for (int32_t i = 0; i < n; i++, first = false)
      if (!identifier_unit(units[i], first)) return false;
  }
  return true;
}

void ixa_xml_find_child_segment(ixa_xml_segment *result, property owner, property_node node,
                                const char *path) {
  for (property_node c = property_node_traversal(node, PROP_TRAVERSE_CHILD); c;
       c = property_node_traversal(c, PROP_TRAVERSE_NEXT)) {
    char name[64];
    if (property_node_name(c, name, sizeof name) < 0) continue;
    size_t length = strlen(name);
    if (strncmp(path, name, length) == 0 && (path[length] == 0 || path[length] == '.')) {
      result->owner = owner;
      result->node = c;
      return;
    }
  }
}
