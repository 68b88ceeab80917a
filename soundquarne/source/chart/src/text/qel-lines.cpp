// The line split: any run of CR and LF separates lines, so the reader never
// sees an empty line; comment lines go before anything else looks at them.
#include <cstring>

#include "text/qel-text.h"

std::vector<char *> SplitQelLines(const char *text, size_t length, std::vector<char> *buffer) {
  buffer->assign(length + 1, '\0');
  if (length) std::memcpy(buffer->data(), text, length);
  std::vector<char *> lines;
  char *p = buffer->data();
  char *end = p + length;
  while (p < end) {
    char *start = p;
    while (p < end && *p != '\r' && *p != '\n') ++p;
    while (p < end && (*p == '\r' || *p == '\n')) *p++ = '\0';
    if (*start && !(start[0] == '/' && start[1] == '/')) lines.push_back(start);
  }
  return lines;
}
