// The bitmap font's glyph source over the installed faces.
#ifndef UI_BITMAP_GLYPH_SOURCE_H
#define UI_BITMAP_GLYPH_SOURCE_H

namespace ui_font {

void InstallBitmapGlyphSource();
void RemoveBitmapGlyphSource();

}  // namespace ui_font

#endif
