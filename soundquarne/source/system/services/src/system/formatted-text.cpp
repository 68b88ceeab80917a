#include "app-formatted-text.h"

#include <cstdarg>
#include <cstdio>

std::string FormattedText(const char *format, ...) {
  char text[kFormattedTextMax + 1];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return length < 0 ? std::string() : std::string(text);
}
