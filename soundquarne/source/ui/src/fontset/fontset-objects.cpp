// Font objects of a set and their glyph metrics. A supersampled object is
// made at four times its size; its metrics are brought back to the
// nominal size (boxes rounded up, positions to the nearest, both as the
// chips expect).
#include <cstring>

#include "fontset/fontset.h"
#include "kzm-log.h"

namespace {

constexpr const char *kLoaderTag = "TL2DXFontLoader";
constexpr int32_t kSupersampling = 4;

// Adding 3 before the division rounds a size up, so a partly covered texel keeps its place: 5
// becomes 8 / 4 = 2.
int32_t NominalBox(int32_t v) { return (v + 3) / kSupersampling; }
// Adding 2 rounds to the nearest: 5 becomes 7 / 4 = 1 and 6 becomes 8 / 4 = 2.
int32_t NominalPosition(int32_t v) { return (v + 2) / kSupersampling; }

}  // namespace

uint32_t MakeGlyphKey(int32_t face, bool supersampled, int32_t size, int32_t thickness,
                      uint32_t code) {
  // Each field is masked to its width, so a value beyond it loses its high bits instead of
  // spilling into the next field. Face 1, supersampled, size 24, thickness 2 and code 0x41 give
  // 0x412311.
  return (static_cast<uint32_t>(face) & 0xF) | (supersampled ? 0x10u : 0u) |
         (static_cast<uint32_t>(size) & 0x7F) << 5 | (static_cast<uint32_t>(thickness) & 0xF) << 12 |
         (code & 0xFFFF) << 16;
}

bool CreateFontObject(FontObject *object, const char *name, int32_t size, bool supersampled,
                      uint32_t charset) {
  // The reset wipes object->name as well, so `name` must not point into the object being made.
  ReleaseFontObject(object);
  HFONT font = CreateFontA(supersampled ? size * kSupersampling : size, 0, 1, 0, FW_NORMAL, 0, 0,
                           0, charset, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0,
                           name);
  if (font == nullptr) return false;
  object->font = font;
  object->supersampled = supersampled;
  // The copy stops one byte short of the array; the reset above left that byte zero, so a long
  // name is cut but still terminated.
  std::strncpy(object->name, name, sizeof(object->name) - 1);
  object->size = size;
  TEXTMETRICA metrics = {};
  // Without text metrics the object still counts as made; its height and ascent stay 0.
  if (!GetTextMetricsA(font, &metrics)) {
    log_warning(kLoaderTag, "GetTextMetrics() failed.");
    return true;
  }
  object->height = metrics.tmHeight;
  object->ascent = metrics.tmAscent;
  return true;
}

void ReleaseFontObject(FontObject *object) {
  // Resetting the record after the delete clears the handle, so releasing the same object again
  // does nothing.
  if (object->font != nullptr) DeleteObject(object->font);
  *object = FontObject{};
}

CHARMETRICS GetFontObjectMetrics(const FontObject &object, uint32_t code) {
  CHARMETRICS out = {};
  GLYPHMETRICS glyph = {};
  // With no buffer the call only reports the size and fills in the metrics. A blank glyph returns
  // 0, not GDI_ERROR, and so keeps its advance.
  if (GetGlyphOutlineA(object.font, code, GGO_GRAY8_BITMAP, &glyph, 0, nullptr, nullptr) ==
      GDI_ERROR) {
    log_warning(kLoaderTag, "GetGlyphOutline(GGO_METRICS) failed. unknown character: %d",
                static_cast<int>(code));
    // Box, origin and advance become zero here, while height and ascent below still come from the
    // object.
    glyph = {};
  }
  out.blackBoxX = static_cast<int32_t>(glyph.gmBlackBoxX);
  out.blackBoxY = static_cast<int32_t>(glyph.gmBlackBoxY);
  out.glyphOriginX = glyph.gmptGlyphOrigin.x;
  out.glyphOriginY = glyph.gmptGlyphOrigin.y;
  out.cellIncX = glyph.gmCellIncX;
  out.cellIncY = glyph.gmCellIncY;
  out.height = object.height;
  out.ascent = object.ascent;
  if (object.supersampled) {
    out.blackBoxX = NominalBox(out.blackBoxX);
    out.blackBoxY = NominalBox(out.blackBoxY);
    out.glyphOriginX = NominalPosition(out.glyphOriginX);
    out.glyphOriginY = NominalPosition(out.glyphOriginY);
    out.cellIncX = static_cast<int16_t>(NominalPosition(out.cellIncX));
    out.cellIncY = static_cast<int16_t>(NominalPosition(out.cellIncY));
    out.height /= kSupersampling;
    out.ascent /= kSupersampling;
  }
  return out;
}
