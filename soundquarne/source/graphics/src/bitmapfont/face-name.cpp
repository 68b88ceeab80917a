// A font slot keeps its face name in both forms: narrow in the cabinet's
// code page 932, which the glyph source opens faces by, and wide. A name
// that does not convert whole is kept as far as it converts; both forms
// are cut to 31 characters or bytes and end in a zero.
#include <iconv.h>

#include <cstring>

#include "bitmapfont/bitmap-font.h"

namespace TL2D {
namespace {

constexpr const char *kNarrowCodePage = "CP932";
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr const char *kWideCodeSet = "UTF-16LE";
#else
constexpr const char *kWideCodeSet = "UTF-16BE";
#endif

// Converts what converts of `bytes` bytes at in; out ends in a zero.
void Convert(const char *to, const char *from, const void *in, size_t bytes, void *out,
             size_t outBytes, size_t unit) {
  std::memset(out, 0, outBytes);
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return;
  char *source = static_cast<char *>(const_cast<void *>(in));
  char *target = static_cast<char *>(out);
  size_t targetLeft = outBytes - unit;  // room for the zero
  iconv(converter, &source, &bytes, &target, &targetLeft);
  iconv_close(converter);
}

}  // namespace

void FillFaceNames(FontSlot *slot, const char *narrow, const char16_t *wide) {
  if (wide != nullptr) {
    size_t units = 0;
    while (wide[units] != 0 && units < kFaceNameLength - 1) units++;
    std::memcpy(slot->faceNameWide, wide, units * sizeof(char16_t));
    slot->faceNameWide[units] = 0;
    Convert(kNarrowCodePage, kWideCodeSet, wide, units * sizeof(char16_t), slot->faceName,
            sizeof slot->faceName, 1);
  } else if (narrow != nullptr) {
    std::strncpy(slot->faceName, narrow, sizeof slot->faceName - 1);
    slot->faceName[sizeof slot->faceName - 1] = '\0';
    Convert(kWideCodeSet, kNarrowCodePage, slot->faceName, std::strlen(slot->faceName),
            slot->faceNameWide, sizeof slot->faceNameWide, sizeof(char16_t));
  }
}

}  // namespace TL2D
