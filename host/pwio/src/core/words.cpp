#include "core/words.h"

namespace pwio {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::vector<std::string> split_words(const char *line, size_t length) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < length) {
    while (i < length && is_blank(line[i])) ++i;
    size_t start = i;
    while (i < length && !is_blank(line[i])) ++i;
    if (i > start) words.emplace_back(line + start, i - start);
  }
  return words;
}

}  // namespace pwio
