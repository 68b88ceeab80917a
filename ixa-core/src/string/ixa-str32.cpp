// Measures, checks and comparisons of word-padded strings.
#include "ixa-str32.h"

#include <string.h>

#include "ixa-heap.h"
#include "kzm-log.h"

static inline uint32_t word_at(const char *text, int32_t i) {
  uint32_t w;
  memcpy(&w, text + 4 * i, 4);
  return w;
}

static inline bool word_ends(uint32_t w) {
  const char *b = (const char *)&w;
  return b[3] == 0;
}

const char *ixa_str32_get_from_str(const char *text) {
  static const char kOp[] = "ixa_str32_get_from_str";
  if (!text) return text;
  if ((uintptr_t)text & 3) log_fatal("ixa-string-private", "%s %p[%s] alignment error.", kOp, (const void *)text, text);
  size_t length = strlen(text);
  for (size_t i = length + 1; i & 3; i++)
    if (text[i]) log_fatal("ixa-string-private", "%s %p[%s] terminate error.", kOp, (const void *)text, text);
  return text;
}

int32_t ixa_str32_len(const char *text) {
  if (!text) return 0;
  int32_t i = 0;
  while (!word_ends(word_at(text, i))) i++;
  int32_t n = 4 * i;
  while (text[n]) n++;
  return n;
}

int32_t ixa_str32_len_bytes(const char *text) { return text ? (int32_t)strlen(text) : 0; }

int32_t ixa_str32_pad(char *text) {
  if (!text) return 0;
  int32_t length = (int32_t)strlen(text);
  int32_t padded = ixa_str32_padded(length);
  memset(text + length, 0, (size_t)(padded - length));
  return padded;
}

int32_t ixa_str32_compare(const char *a, const char *b) {
  if (!a || !b) return a ? 1 : b ? -1 : 0;
  for (int32_t i = 0;; i++) {
    uint32_t x = word_at(a, i), y = word_at(b, i);
    if (x != y) {
      const uint8_t *p = (const uint8_t *)&x, *q = (const uint8_t *)&y;
      int k = 0;
      while (p[k] == q[k]) k++;
      return p[k] < q[k] ? -1 : 1;
    }
    if (word_ends(x)) return 0;
  }
}

bool ixa_str32_differs(const char *a, const char *b) {
  if (!a || !b) return a != b;
  return ixa_str32_compare(a, b) != 0;
}

char *ixa_str32_dup(const char *text) {
  if (!text) return nullptr;
  int32_t length = (int32_t)strlen(text);
  char *copy = (char *)ixa_alloc(ixa_str32_padded(length));
  if (!copy) return nullptr;
  memcpy(copy, text, (size_t)length);
  memset(copy + length, 0, (size_t)(ixa_str32_padded(length) - length));
  return copy;
}

char *ixa_str32_clone(const char *text) {
  if (!text) return nullptr;
  int32_t words = 1;
  while (!word_ends(word_at(text, words - 1))) words++;
  char *copy = (char *)ixa_alloc(4 * words);
  if (copy) memcpy(copy, text, (size_t)(4 * words));
  return copy;
}
