// Sorted arrays, number-literal tests and rounding.
#include "ixa-util.h"

#include <math.h>
#include <string.h>

// Binary search and ordered insert over flat arrays of fixed-size elements, plus two tests of
// number texts and a rounding helper. The insert takes its slot from the search, so the array must
// already be sorted by the same compare function. With several equal elements the search returns
// whichever match it probes first.
int32_t ixa_sorted_find(int32_t *index, const void *data, int32_t count, int32_t size,
                        ixa_compare_fn compare, const void *key) {
  if (!data || count <= 0) {
    *index = 0;
    return -4;
  }
  // With count 5, p is 4: a key above all elements probes index 3, skips 5 as past the end,
  // compares 4 and gets slot 5.
  int32_t p = 1;
  while (p * 2 <= count) p *= 2;
  int32_t i = p - 1, step = p / 2, last = 1;
  while (true) {
    if (i < count) {
      last = compare(key, (const char *)data + (size_t)i * size);
      if (last == 0) {
        *index = i;
        return 0;
      }
      if (step == 0) break;
      i += last > 0 ? step : -step;
    } else {
      if (step == 0) {
        *index = i;
        return -4;
      }
      i -= step;
    }
    step /= 2;
  }
  *index = last < 0 ? i : i + 1;
  return -4;
}

int32_t ixa_sorted_insert(int32_t *index, void *data, int32_t count, int32_t size,
                          int32_t key_offset, ixa_compare_fn compare, const void *element,
                          bool allow_duplicate) {
  if (!data || !element) return -7;
  int32_t at = 0;
  int32_t found = count > 0 ? ixa_sorted_find(&at, (const char *)data + key_offset, count, size,
                                              compare, (const char *)element + key_offset)
                            : -4;
  *index = at;
  // An allowed duplicate goes in front of the match that was found, and the call still returns -6.
  if (found == 0 && !allow_duplicate) return -6;
  char *base = (char *)data;
  memmove(base + (size_t)(at + 1) * size, base + (size_t)at * size, (size_t)(count - at) * size);
  memcpy(base + (size_t)at * size, element, (size_t)size);
  return found == 0 ? -6 : 0;
}

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

int32_t ixa_text_integer_kind(const char *text) {
  if (!text) return 0;
  const char *p = text + (*text == '+' || *text == '-');
  if (!*p) return 0;
  for (const char *q = p; *q; q++)
    if (!is_digit(*q)) return 0;
  return p[0] == '0' && p[1] ? 2 : 1;
}

bool ixa_text_is_number(const char *text, bool allow_open_exponent) {
  if (!text) return false;
  const char *p = text;
  if (*p == '+' || *p == '-') p++;
  bool digits = false, point = false, exponent = false;
  for (; *p; p++) {
    char c = *p;
    if (is_digit(c)) {
      digits = true;
    } else if (c == '.' && !point && !exponent) {
      point = true;
    } else if ((c == 'e' || c == 'E') && digits && !exponent) {
      exponent = true;
      if (p[1] == '+' || p[1] == '-') {
        // A text that ends right after "e-", such as "1e-", is a number only if the caller allows
        // it.
        if (p[1] == '-' && !p[2]) return allow_open_exponent;
        p++;
      }
    } else {
      return false;
    }
  }
  return digits;
}

float ixa_round_half_up(float x) {
  float y = x + 0.5f;
  // 2.5 gives 3 and -2.5 gives -2. NaN fails both comparisons and is returned as NaN.
  if (y >= -2147483648.0f && y < 2147483648.0f) return floorf(y);
  return y;
}
