// The built-in glyph images: thirty symbols of code page 932 at the four
// sizes of the bitmap fonts, written at build time by kzm-glyphgen. Each
// image is 8-bit coverage, run-length packed: a 0x00 or 0xFF byte is
// followed by its repeat count, any other byte stands for itself.
#ifndef TL2D_BUILTIN_GLYPHS_H
#define TL2D_BUILTIN_GLYPHS_H

#include <cstddef>
#include <cstdint>

namespace TL2D {

struct BuiltinGlyph {
  int32_t sizeClass;  // 3, 4, 5 or 7
  int32_t pixelSize;  // 12, 16, 22 or 36
  uint16_t code;
  int32_t width, height;
  const uint8_t *packed;
  size_t packedBytes;
};

constexpr int32_t kBuiltinGlyphCount = 120;
extern const BuiltinGlyph kBuiltinGlyphs[kBuiltinGlyphCount];

// The shared buffer images are unpacked into.
constexpr size_t kGlyphDecodeBytes = 65536;

// Unpacks into out until width x height bytes, the capacity or the packed
// bytes end; the bytes written.
size_t DecodeGlyphImage(const uint8_t *packed, size_t packedBytes, int32_t width, int32_t height,
                        uint8_t *out, size_t capacity);

}  // namespace TL2D

#endif
