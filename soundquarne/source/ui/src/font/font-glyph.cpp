// Glyph bitmaps in the platform's 8-bit grey form: FreeType's coverage
// c (0..255) becomes one of 65 levels, (c x 64 + 127) / 255, in rows
// padded to 4 bytes. An empty glyph (a space) has a 1 x 1 black box and
// no bitmap bytes, as the platform answers.
#include <cstring>

#include "font/font-internal.h"

namespace ui_font {

bool LoadUnicodeGlyph(HFONT font, uint32_t unicode, FT_Int32 flags) {
  FT_UInt index = unicode != 0 ? FT_Get_Char_Index(font->face, unicode) : 0;
  return index != 0 && FT_Load_Glyph(font->face, index, flags) == 0;
}

// Loads the glyph of a narrow code into the face's slot; false when the
// face has no glyph for it.
bool LoadGlyph(HFONT font, UINT code, FT_Int32 flags) {
  return LoadUnicodeGlyph(font, NarrowCodeToUnicode(font->charSet, code), flags);
}

namespace {

uint8_t GrayLevel(uint8_t coverage) { return static_cast<uint8_t>((coverage * 64 + 127) / 255); }

// The loaded glyph of the face's slot as the platform's grey bitmap.
DWORD GreyBitmapOfSlot(HFONT font, UINT format, GLYPHMETRICS *metrics, DWORD bufferSize,
                       void *buffer) {
  FT_GlyphSlot slot = font->face->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return GDI_ERROR;
  const FT_Bitmap &bitmap = slot->bitmap;
  bool empty = bitmap.width == 0 || bitmap.rows == 0;
  metrics->gmBlackBoxX = empty ? 1 : bitmap.width;
  metrics->gmBlackBoxY = empty ? 1 : bitmap.rows;
  metrics->gmptGlyphOrigin = {empty ? 0 : slot->bitmap_left, empty ? 0 : slot->bitmap_top};
  metrics->gmCellIncX = static_cast<int16_t>((slot->advance.x + 32) >> 6);
  metrics->gmCellIncY = 0;
  if (format == GGO_METRICS || empty) return 0;
  DWORD pitch = (bitmap.width + 3) & ~3u;
  DWORD size = pitch * bitmap.rows;
  if (buffer == nullptr || bufferSize == 0) return size;
  if (bufferSize < size) return GDI_ERROR;
  auto *out = static_cast<uint8_t *>(buffer);
  for (unsigned row = 0; row < bitmap.rows; row++) {
    const uint8_t *source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    uint8_t *target = out + static_cast<size_t>(row) * pitch;
    std::memset(target, 0, pitch);
    for (unsigned column = 0; column < bitmap.width; column++)
      target[column] = GrayLevel(source[column]);
  }
  return size;
}

bool KnownFormat(UINT format) { return format == GGO_METRICS || format == GGO_GRAY8_BITMAP; }

}  // namespace
}  // namespace ui_font

DWORD GetGlyphOutlineA(HFONT font, UINT code, UINT format, GLYPHMETRICS *metrics, DWORD bufferSize,
                       void *buffer, const MAT2 *) {
  if (font == nullptr || metrics == nullptr || !ui_font::KnownFormat(format)) return GDI_ERROR;
  if (!ui_font::LoadGlyph(font, code, FT_LOAD_DEFAULT)) return GDI_ERROR;
  return ui_font::GreyBitmapOfSlot(font, format, metrics, bufferSize, buffer);
}

DWORD GetGlyphOutlineW(HFONT font, UINT unit, UINT format, GLYPHMETRICS *metrics, DWORD bufferSize,
                       void *buffer, const MAT2 *) {
  if (font == nullptr || metrics == nullptr || !ui_font::KnownFormat(format)) return GDI_ERROR;
  if (unit > 0xFFFF || !ui_font::LoadUnicodeGlyph(font, unit, FT_LOAD_DEFAULT)) return GDI_ERROR;
  return ui_font::GreyBitmapOfSlot(font, format, metrics, bufferSize, buffer);
}
