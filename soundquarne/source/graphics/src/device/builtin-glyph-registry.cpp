// Handing out the built-in glyph images: each is unpacked into the one
// shared buffer and handed on at once, so the buffer is reused.
#include "device/builtin-glyphs.h"
#include "tl2d-builtin-glyphs.h"

namespace TL2D {
namespace {

uint8_t g_glyphImage[kGlyphDecodeBytes];

}  // namespace

void ForEachBuiltinGlyph(int32_t sizeClass, BuiltinGlyphSink sink, void *user) {
  if (sink == nullptr) return;
  for (const BuiltinGlyph &glyph : kBuiltinGlyphs) {
    if (sizeClass != kAllBuiltinGlyphClasses && glyph.sizeClass != sizeClass) continue;
    DecodeGlyphImage(glyph.packed, glyph.packedBytes, glyph.width, glyph.height, g_glyphImage,
                     sizeof(g_glyphImage));
    sink(user, {glyph.sizeClass, glyph.pixelSize, glyph.code, glyph.width, glyph.height,
                g_glyphImage});
  }
}

}  // namespace TL2D
