// The display buffer: quads appended to one of 201 priority lists, linked
// through their next index, and thrown away once a frame by setting the
// count back to 1 (quad 0 is never used).
#include <cstring>

#include "bitmapfont/bitmap-font.h"
#include "tl2d-log.h"
#include "tl2d-render.h"

namespace TL2D {

// Queues quads for later drawing and lets a caller shift them until the buffer is reset. Indices
// follow the queueing order across all lists, so a caller can note QuadCount(), add quads and then
// move that range with OffsetQuad(). Without a font state the calls have no effect.
bool BitmapFont::AddQuad(int32_t list, const FontVertex vertices[6], const FontStyle &style) {
  BitmapFontState *font = GetBitmapFont();
  if (font == nullptr || list < 0 || list > kFontListLast) return false;
  if (font->quadCount >= font->quadCapacity) {
    OutputErrorLog(kFontBufferLogTag, "font display buffer over\n");
    return false;
  }
  int32_t index = font->quadCount++;
  FontQuad &quad = font->quads[index];
  std::memcpy(quad.vertices, vertices, sizeof quad.vertices);
  if (style.clipGiven) {
    quad.clipX = style.clipX;
    quad.clipY = style.clipY;
    quad.clipWidth = style.clipWidth;
    quad.clipHeight = style.clipHeight;
  } else {
    quad.clipX = quad.clipY = 0;
    GetScreenSize(&quad.clipWidth, &quad.clipHeight);
  }
  quad.blend = style.blend;
  quad.filter = style.filter;
  // The slot may still hold a link from before the last reset, so it is cleared to end the list
  // here.
  quad.next = 0;
  FontList &head = font->lists[list];
  if (head.count == 0) {
    head.first = index;
  } else {
    font->quads[head.last].next = index;
  }
  head.last = index;
  head.count++;
  return true;
}

void BitmapFont::OffsetQuad(int32_t quad, float dx, float dy) {
  BitmapFontState *font = GetBitmapFont();
  if (font == nullptr || quad <= 0 || quad >= font->quadCount) return;
  for (FontVertex &vertex : font->quads[quad].vertices) {
    vertex.x += dx;
    vertex.y += dy;
  }
}

// Also the index the next quad gets: 1 with an empty buffer, 0 without a font.
int32_t BitmapFont::QuadCount() {
  BitmapFontState *font = GetBitmapFont();
  return font != nullptr ? font->quadCount : 0;
}

void BitmapFont::ResetDisplayBuffer() {
  BitmapFontState *font = GetBitmapFont();
  if (font == nullptr) return;
  // Both steps belong together: a list kept past the reset would lead to indices that new quads
  // take over.
  font->quadCount = 1;
  std::memset(font->lists, 0, sizeof font->lists);
}

}  // namespace TL2D
