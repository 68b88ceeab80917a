// Small text operations of the player: base names, space trimming,
// placeholder test and float text.
#include <string.h>

#include "ixa-str32.h"
#include "kzm-printf.h"

void ixa_str32_basename(char *buffer, int32_t size, const char *path) {
  const char *start = path ? path : "";
  for (const char *p = start; *p; p++)
    if (*p == '/' || *p == '\\') start = p + 1;
  size_t length = strcspn(start, ".");
  ixa_str32_copy_n(buffer, start, (int32_t)length, size, nullptr);
}

bool ixa_text_trim_spaces(const char *text, const char **place) {
  while (*text == ' ') text++;
  size_t length = strlen(text);
  if (length < 2 || text[length - 1] != ' ') {
    *place = text;
    return false;
  }
  char *copy = ixa_str32_dup(text);
  if (!copy) {
    *place = text;
    return false;
  }
  for (size_t end = length; end > 0 && copy[end - 1] == ' '; end--) copy[end - 1] = 0;
  *place = copy;
  return true;
}

bool ixa_text_has_numbered_placeholder(const char *text) {
  for (const char *p = text ? strstr(text, "%s") : nullptr; p; p = strstr(p + 1, "%s"))
    if (p[2] >= '0' && p[2] <= '9') return true;
  return false;
}

void ixa_float_text(char *buffer, int32_t size, float value) {
  std_snprintf(buffer, size, "%g", (double)value);
  if (strchr(buffer, 'e')) std_snprintf(buffer, size, "%f", (double)value);
}
