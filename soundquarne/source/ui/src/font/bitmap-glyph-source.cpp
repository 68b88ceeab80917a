// The 2D engine's bitmap font draws the installed faces through this
// source, installed while the font system is up: each face is a font
// object at the em size asked for, each glyph its grey bitmap.
#include "font/bitmap-glyph-source.h"

#include "tl2d-bitmap-font.h"
#include "ui-font.h"

namespace ui_font {
namespace {

void *OpenFace(const char *faceName, int32_t size, int32_t charset, int32_t *height,
               int32_t *ascent) {
  HFONT font = CreateFontA(-size, 0, 0, 0, FW_NORMAL, 0, 0, 0, static_cast<DWORD>(charset),
                           OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH,
                           faceName);
  TEXTMETRICA metrics = {};
  if (font == nullptr || !GetTextMetricsA(font, &metrics)) {
    DeleteObject(font);
    return nullptr;
  }
  *height = metrics.tmHeight;
  *ascent = metrics.tmAscent;
  return font;
}

int32_t GlyphBitmap(void *face, uint32_t code, bool wide, TL2D::BitmapFontGlyphMetrics *metrics,
                    uint8_t *buffer, uint32_t bufferSize) {
  HFONT font = static_cast<HFONT>(face);
  GLYPHMETRICS glyph = {};
  DWORD bytes = wide ? GetGlyphOutlineW(font, code, GGO_GRAY8_BITMAP, &glyph, bufferSize, buffer, nullptr)
                     : GetGlyphOutlineA(font, code, GGO_GRAY8_BITMAP, &glyph, bufferSize, buffer, nullptr);
  if (bytes == GDI_ERROR) return -1;
  *metrics = {static_cast<int32_t>(glyph.gmBlackBoxX), static_cast<int32_t>(glyph.gmBlackBoxY),
              glyph.gmptGlyphOrigin.x, glyph.gmptGlyphOrigin.y, glyph.gmCellIncX};
  return static_cast<int32_t>(bytes);
}

void CloseFace(void *face) { DeleteObject(static_cast<HFONT>(face)); }

const TL2D::BitmapFontGlyphSource kGlyphSource = {&OpenFace, &GlyphBitmap, &CloseFace};

}  // namespace

void InstallBitmapGlyphSource() { TL2D::SetBitmapFontGlyphSource(&kGlyphSource); }
void RemoveBitmapGlyphSource() { TL2D::SetBitmapFontGlyphSource(nullptr); }

}  // namespace ui_font
