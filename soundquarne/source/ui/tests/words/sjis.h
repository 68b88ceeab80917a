// Test texts written in UTF-8 and handed to the filter in Shift-JIS.
#ifndef UI_TESTS_WORDS_SJIS_H
#define UI_TESTS_WORDS_SJIS_H

#include <iconv.h>

#include <string>

namespace ui_test {

inline std::string Sjis(const std::string &utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2 + 1, '\0');
  char *in = const_cast<char *>(utf8.data());
  size_t inLeft = utf8.size();
  char *at = out.data();
  size_t outLeft = out.size();
  iconv(converter, &in, &inLeft, &at, &outLeft);
  iconv_close(converter);
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace ui_test

#endif
