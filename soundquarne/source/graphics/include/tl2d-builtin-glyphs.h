// The built-in symbol glyphs: thirty symbols of code page 932 at the four
// sizes of the bitmap fonts, handed to the text system's fonts one image
// at a time.
#ifndef TL2D_BUILTIN_GLYPHS_PUBLIC_H
#define TL2D_BUILTIN_GLYPHS_PUBLIC_H

#include <cstdint>

namespace TL2D {

// One image, 8-bit coverage with rows `width` apart; the pixels are valid
// only during the call that receives them.
struct BuiltinGlyphImage {
  int32_t sizeClass;  // 3, 4, 5 or 7
  int32_t pixelSize;  // 12, 16, 22 or 36
  uint32_t code;
  int32_t width, height;
  const uint8_t *pixels;
};

typedef void (*BuiltinGlyphSink)(void *user, const BuiltinGlyphImage &image);

constexpr int32_t kAllBuiltinGlyphClasses = -1;

// Unpacks every image of a size class (kAllBuiltinGlyphClasses: all 120)
// into the one shared buffer in turn and hands it to the sink.
void ForEachBuiltinGlyph(int32_t sizeClass, BuiltinGlyphSink sink, void *user);

// The images of the print fonts' classes 3, 4 and 5 as white image glyphs
// of the bitmap font's slots of the same numbers.
void RegisterPrintExChips();

}  // namespace TL2D

#endif
