// Narrow codes to Unicode through glibc's iconv, one converter per code
// page kept open: 932 for Shift-JIS faces, 936, 949 and 950 for the
// Chinese and Korean ones, 1252 for the rest. A code above 0xFF is the
// lead byte followed by the trail byte.
#include <iconv.h>

#include <cstring>

#include "font/font-internal.h"

namespace ui_font {
namespace {

const char *CodePageOf(DWORD charSet) {
  switch (charSet) {
    case SHIFTJIS_CHARSET: return "CP932";
    case GB2312_CHARSET: return "CP936";
    case HANGUL_CHARSET: return "CP949";
    case CHINESEBIG5_CHARSET: return "CP950";
    default: return "CP1252";
  }
}

struct Converter {
  const char *codePage;
  iconv_t handle;
};

iconv_t ConverterOf(DWORD charSet) {
  static Converter converters[] = {{"CP932", nullptr}, {"CP936", nullptr}, {"CP949", nullptr},
                                   {"CP950", nullptr}, {"CP1252", nullptr}};
  const char *codePage = CodePageOf(charSet);
  for (Converter &converter : converters) {
    if (std::strcmp(converter.codePage, codePage) != 0) continue;
    if (converter.handle == nullptr) converter.handle = iconv_open("UTF-32LE", codePage);
    return converter.handle;
  }
  return reinterpret_cast<iconv_t>(-1);
}

}  // namespace

uint32_t NarrowCodeToUnicode(DWORD charSet, UINT code) {
  if (code > 0xFFFF) return 0;
  if (code < 0x80) return code;
  iconv_t converter = ConverterOf(charSet);
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
  char bytes[2];
  size_t inLeft = 0;
  if (code > 0xFF) bytes[inLeft++] = static_cast<char>(code >> 8);
  bytes[inLeft++] = static_cast<char>(code & 0xFF);
  uint8_t out[8] = {};
  char *in = bytes, *outCursor = reinterpret_cast<char *>(out);
  size_t outLeft = sizeof(out);
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in, &inLeft, &outCursor, &outLeft) == static_cast<size_t>(-1)) return 0;
  if (sizeof(out) - outLeft != 4) return 0;  // one code only
  return static_cast<uint32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

}  // namespace ui_font
