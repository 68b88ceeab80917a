// Code-page conversion through iconv. A byte sequence the source code set
// rejects, or a character the target cannot hold, becomes one "?" in the
// target's own encoding (two bytes in UTF-16, so a wide text stays
// aligned) and the conversion goes on after it, so a text never comes
// back shorter than its readable part. A "?" that no longer fits ends the
// text there.
#include <errno.h>
#include <iconv.h>

#include <cstring>

#include "app-property-strings.h"

namespace {

// The "?" of the target encoding; one byte when iconv cannot tell.
size_t ReplacementMark(const char *to_code, char *mark, size_t size) {
  mark[0] = '?';
  iconv_t cd = iconv_open(to_code, "ASCII");
  if (cd == (iconv_t)-1) return 1;
  char question[] = "?";
  char *in = question, *cursor = mark;
  size_t in_left = 1, out_left = size;
  const bool converted = iconv(cd, &in, &in_left, &cursor, &out_left) != (size_t)-1 && cursor > mark;
  iconv_close(cd);
  return converted ? (size_t)(cursor - mark) : 1;
}

}  // namespace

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
  char mark[8];
  const size_t mark_length = ReplacementMark(to_code, mark, sizeof mark);
  while (in_left > 0 && out_left > 0) {
    if (iconv(cd, &in, &in_left, &cursor, &out_left) != (size_t)-1) break;
    if (errno == E2BIG || out_left < mark_length) break;
    // EILSEQ, EINVAL (a cut sequence at the end): one "?" for the bad
    // character, then resynchronise on the next byte.
    std::memcpy(cursor, mark, mark_length);
    cursor += mark_length;
    out_left -= mark_length;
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
