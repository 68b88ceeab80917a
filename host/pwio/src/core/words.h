// Lines of the map and the script: split a text into lines (numbered from
// 1) and a line into blank-separated words.
#ifndef PWIO_CORE_WORDS_H
#define PWIO_CORE_WORDS_H

#include <cstddef>
#include <string>
#include <vector>

namespace pwio {

std::vector<std::string> split_words(const char *line, size_t length);

template <typename Fn>
void for_each_line(const char *text, size_t length, Fn &&fn) {
  size_t start = 0;
  for (int number = 1; start < length; ++number) {
    size_t stop = start;
    while (stop < length && text[stop] != '\n') ++stop;
    fn(number, text + start, stop - start);
    start = stop + 1;
  }
}

}  // namespace pwio

#endif
