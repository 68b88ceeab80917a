// Registering the built-in symbol glyphs into the text system's fonts.
#ifndef TL2D_BUILTIN_GLYPHS_PUBLIC_H
#define TL2D_BUILTIN_GLYPHS_PUBLIC_H

#include <cstdint>

namespace TL2D {

class FontSet;

// Every image of a size class (3, 4, 5 or 7) into that bitmap font, white.
void RegisterBuiltinGlyphs(int32_t sizeClass);
// The classes of the print fonts: 3, 4 and 5.
void RegisterBuiltinGlyphsDefault();
// All 120 images as extra glyph chips of a font set; nothing for null.
void RegisterBuiltinGlyphsInFontSet(FontSet *fontSet, int32_t argument);

}  // namespace TL2D

#endif
