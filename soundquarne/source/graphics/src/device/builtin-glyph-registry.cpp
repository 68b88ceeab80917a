// Handing out the built-in glyph images: each is unpacked into the one
// shared buffer and handed on at once, so the buffer is reused.
#include "device/builtin-glyphs.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-builtin-glyphs.h"

namespace TL2D {
namespace {

constexpr uint32_t kGlyphWhite = 0xFFFFFFFFu;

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

void RegisterPrintExChips() {
  for (int32_t sizeClass : {3, 4, 5})
    ForEachBuiltinGlyph(
        sizeClass,
        [](void *, const BuiltinGlyphImage &image) {
          BitmapFont::AddImageGlyph(image.sizeClass, image.code, image.pixels, image.width,
                                    image.height, kGlyphWhite);
        },
        nullptr);
}

}  // namespace TL2D
