// Code-page conversion through iconv. A byte sequence the source code set
// rejects, or a character the target cannot hold, becomes one "?" and the
// conversion goes on after it, so a text never comes back shorter than
// its readable part.
#include <errno.h>
#include <iconv.h>

#include <cstring>

#include "app-property-strings.h"

int32_t ConvertTextEncoding(const char *from_code, const char *to_code, const char *text, char *out,
                        uint32_t size) {
  if (!out || size == 0) return -1;
  out[0] = '\0';
  iconv_t cd = iconv_open(to_code, from_code);
  if (cd == (iconv_t)-1) return -1;
  char *in = const_cast<char *>(text ? text : "");
  size_t in_left = std::strlen(in);
  char *cursor = out;
  size_t out_left = size - 1;
  while (in_left > 0 && out_left > 0) {
    if (iconv(cd, &in, &in_left, &cursor, &out_left) != (size_t)-1) break;
    if (errno == E2BIG) break;
    // EILSEQ, EINVAL (a cut sequence at the end): one "?" for the bad
    // character, then resynchronise on the next byte.
    *cursor++ = '?';
    --out_left;
    ++in;
    --in_left;
    while (in_left > 0 && ((unsigned char)*in & 0xc0) == 0x80 && !std::strcmp(from_code, "UTF-8")) {
      ++in;
      --in_left;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  *cursor = '\0';
  iconv_close(cd);
  return (int32_t)(cursor - out);
}

int32_t ConvertCodePage(const char *source, char *destination, int32_t code_page) {
  const char *from_code = code_page == 932 ? "CP932" : code_page == 936 ? "GBK" : nullptr;
  if (!from_code) {
    if (destination) destination[0] = '\0';
    return -1;
  }
  return ConvertTextEncoding(from_code, "UTF-8", source, destination, kCodePageNameSize);
}
