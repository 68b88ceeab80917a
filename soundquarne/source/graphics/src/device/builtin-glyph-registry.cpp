// Registering the built-in glyph images: each is unpacked into the one
// shared buffer and handed on at once, so the buffer is reused.
#include "device/builtin-glyphs.h"
#include "device/font-stand-ins.h"
#include "tl2d-builtin-glyphs.h"

namespace TL2D {
namespace {

constexpr uint32_t kGlyphWhite = 0xFFFFFFFFu;

uint8_t g_glyphImage[kGlyphDecodeBytes];

const uint8_t *Unpack(const BuiltinGlyph &glyph) {
  DecodeGlyphImage(glyph.packed, glyph.packedBytes, glyph.width, glyph.height, g_glyphImage,
                   sizeof(g_glyphImage));
  return g_glyphImage;
}

}  // namespace

void RegisterBuiltinGlyphs(int32_t sizeClass) {
  for (const BuiltinGlyph &glyph : kBuiltinGlyphs) {
    if (glyph.sizeClass != sizeClass) continue;
    RegisterBitmapGlyph(sizeClass, glyph.code, Unpack(glyph), glyph.width, glyph.height,
                        kGlyphWhite, kGlyphWhite);
  }
}

void RegisterBuiltinGlyphsDefault() {
  for (int32_t sizeClass : {3, 4, 5}) RegisterBuiltinGlyphs(sizeClass);
}

void RegisterBuiltinGlyphsInFontSet(FontSet *fontSet, int32_t argument) {
  if (fontSet == nullptr) return;
  for (const BuiltinGlyph &glyph : kBuiltinGlyphs)
    fontSet->RegisterExChip(argument, glyph.pixelSize, glyph.code, glyph.width, glyph.height,
                            Unpack(glyph));
}

}  // namespace TL2D
