// Text scanners. Every reader is bounded by its output size and stops at
// the terminator of its input.
#include "app-text-scan.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kTokenMax = 1023;
constexpr int32_t kNestedMax = 255;
constexpr int32_t kNumberListMax = 256;

bool is_sjis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The nested reader: commas inside brackets and parentheses stay.
int32_t read_nested(char *out, const char **cursor, bool sjis) {
  const char *p = *cursor;
  int32_t depth = 0, n = 0;
  bool quoted = false;
  while (*p && !(*p == ',' && depth == 0 && !quoted) && *p != '\r' && *p != '\n') {
    if (sjis && is_sjis_lead((unsigned char)*p) && p[1]) {
      if (n + 2 <= kNestedMax) {
        out[n++] = p[0];
        out[n++] = p[1];
      }
      p += 2;
      continue;
    }
    if (*p == '"') quoted = !quoted;
    else if (*p == '(' || *p == '[') ++depth;
    else if ((*p == ')' || *p == ']') && depth > 0) --depth;
    if (n < kNestedMax) out[n++] = *p;
    ++p;
  }
  out[n] = '\0';
  *cursor = p;
  return n;
}

int32_t parse_numbers(const char *text, int32_t *values, int32_t *marks) {
  if (!text) return 0;
  int32_t count = 0;
  for (const char *p = text; *p;) {
    if (!is_digit(*p)) {
      ++p;
      continue;
    }
    char *end = nullptr;
    long value = std::strtol(p, &end, 10);
    if (count < kNumberListMax) {
      if (values) values[count] = (int32_t)value;
      if (marks) marks[count] = *end == '-' ? 1 : 0;
    }
    ++count;
    p = end;
  }
  return count;
}

}  // namespace

int32_t FindSubstring(const char *text, const char *pattern) {
  if (!text || !pattern) return 0;
  const char *found = std::strstr(text, pattern);
  return found ? (int32_t)(found - text) + 1 : 0;
}

int32_t FindLastSlash(const char *text) {
  if (!text) return 0;
  const char *slash = std::strrchr(text, '/');
  return slash ? (int32_t)(slash - text) + 1 : 0;
}

void ReplaceStringSjis(char *output, int32_t size, const char *input, const char *from,
                       const char *to) {
  if (!output || size <= 0) return;
  int32_t n = 0;
  size_t from_len = from ? std::strlen(from) : 0, to_len = to ? std::strlen(to) : 0;
  for (const char *p = input ? input : ""; *p;) {
    if (from_len && !std::strncmp(p, from, from_len)) {
      for (size_t i = 0; i < to_len && n < size - 1; ++i) output[n++] = to[i];
      p += from_len;
      continue;
    }
    int width = is_sjis_lead((unsigned char)*p) && p[1] ? 2 : 1;
    if (n + width > size - 1) break;
    for (int i = 0; i < width; ++i) output[n++] = *p++;
  }
  output[n] = '\0';
}

int32_t ReadNextToken(char *buffer, const char **cursor) {
  const char *p = *cursor;
  while (*p && (unsigned char)*p <= ' ') ++p;
  int32_t n = 0;
  while (*p && (unsigned char)*p > ' ') {
    if (n < kTokenMax) buffer[n++] = *p;
    ++p;
  }
  buffer[n] = '\0';
  *cursor = p;
  return n;
}

int32_t ReadListInteger(const char *text, int32_t *out) {
  if (!text || !(is_digit(text[0]) || (text[0] == '-' && is_digit(text[1])))) return 0;
  char *end = nullptr;
  long value = std::strtol(text, &end, 10);
  *out = (int32_t)value;
  return (int32_t)(end - text);
}

int32_t ReadCsvField(char *out, const char **cursor, int32_t size) {
  const char *p = *cursor;
  int32_t n = 0;
  bool quoted = false;
  while (*p && !(*p == ',' && !quoted) && !(*p == '\r' && p[1] == '\n') && *p != '\n') {
    if (*p == '"') quoted = !quoted;
    else if (n < size - 1) out[n++] = *p;
    ++p;
  }
  if (size > 0) out[n] = '\0';
  *cursor = p;
  return n;
}

int32_t ReadNestedCsvFieldSjis(char *out, const char **cursor) { return read_nested(out, cursor, true); }
int32_t ReadNestedCsvField(char *out, const char **cursor) { return read_nested(out, cursor, false); }

int32_t ParseNumberList(const char *text, int32_t *values) {
  return parse_numbers(text, values, nullptr);
}

int32_t ParseNumberListWithMarks(const char *text, int32_t *values, int32_t *marks) {
  if (!text || !values || !marks) return 0;
  return parse_numbers(text, values, marks);
}

int32_t PathDistance(const char *a, const char *b) {
  size_t la = std::strlen(a), lb = std::strlen(b), shorter = la < lb ? la : lb;
  int32_t distance = 0;
  for (size_t i = 0; i < shorter; ++i) distance += a[i] != b[i];
  return distance + (int32_t)(la > lb ? la - lb : lb - la);
}
