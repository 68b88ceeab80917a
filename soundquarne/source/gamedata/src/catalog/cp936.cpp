// Wide text to code page 936 through iconv, one character at a time past a
// character that has no mapping (it becomes "?").
#include <errno.h>
#include <iconv.h>
#include <stdarg.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "gamedata-cp936.h"
#include "catalog/cp936-text.h"
#include "kzm-printf.h"

namespace {

// Wide strings become code page 936 bytes through one shared conversion loop, and the public
// functions differ in what they add: a counted terminator, printf arguments or a font tag. Text
// that cannot be converted turns into question marks instead of failing the call, so callers get
// no error to check.
const size_t kFormatBuffer = 4096;
const size_t kFontTagText = 1024;

struct Converter {
  iconv_t cd = iconv_open("CP936", "WCHAR_T");
  ~Converter() {
    if (cd != (iconv_t)-1) iconv_close(cd);
  }
};

// The bytes of text[0..length) in code page 936.
std::string cp936_bytes(const wchar_t *text, size_t length) {
  Converter converter;
  std::string out;
  // Without a converter each wide character still yields one question mark, so the length stays
  // visible.
  if (converter.cd == (iconv_t)-1) return std::string(length, '?');
  char *in = (char *)text;
  size_t in_left = length * sizeof(wchar_t);
  std::vector<char> chunk(256);
  while (in_left > 0) {
    char *to = chunk.data();
    size_t to_left = chunk.size();
    size_t rc = iconv(converter.cd, &in, &in_left, &to, &to_left);
    out.append(chunk.data(), chunk.size() - to_left);
    // A full chunk is no error: iconv has advanced the input, and the next round goes on from
    // there. Other failures stop at the offending character, with the text before it already
    // appended.
    if (rc != (size_t)-1 || errno == E2BIG) continue;
    out.push_back('?');  // no mapping, or a value that is no character
    in += sizeof(wchar_t);
    in_left -= sizeof(wchar_t);
  }
  return out;
}

}  // namespace

namespace gamedata_catalog {

size_t whole_characters(const std::string &bytes, size_t limit) {
  size_t i = 0;
  while (i < bytes.size()) {
    size_t width = ((unsigned char)bytes[i] >= 0x81 && (unsigned char)bytes[i] <= 0xfe) ? 2 : 1;
    // A pair is taken whole or not at all: for bytes 81 41 42, limit 1 gives 0 and limit 2 gives
    // 2.
    if (i + width > limit) break;
    i += width;
  }
  return i;
}

}  // namespace gamedata_catalog

void WideToCp936(std::string *result, const wchar_t *text) {
  *result = cp936_bytes(text, std::wcslen(text));
  // The terminator is part of the string, so size() is one more than the text length.
  result->push_back('\0');
}

void FormatCp936(std::string *result, const wchar_t *format, ...) {
  // Only the format is converted; string arguments are passed on as they are and must already be
  // in code page 936. A trail byte is never a percent sign, so conversion adds no false
  // specifiers.
  std::string narrow = cp936_bytes(format, std::wcslen(format));
  std::vector<char> buffer(kFormatBuffer, '\0');
  va_list ap;
  va_start(ap, format);
  std_vsnprintf(buffer.data(), (int)buffer.size(), narrow.c_str(), ap);
  va_end(ap);
  result->assign(buffer.data());
}

void WrapCp936InFontTag(std::string *text, const wchar_t *wide) {
  static const char kOpen[] = "[f:8]";
  std::string bytes = cp936_bytes(wide, std::wcslen(wide));
  size_t room = kFontTagText - 1 - (sizeof kOpen - 1);
  text->assign(kOpen);
  // Cutting inside a pair would leave a lead byte that takes the closing tag's bracket as its
  // second half.
  text->append(bytes, 0, gamedata_catalog::whole_characters(bytes, room));
  text->append("[/f]");
}
