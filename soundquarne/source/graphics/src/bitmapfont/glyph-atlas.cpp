// Atlas cells: first fit over the cells sorted by y and then x. Positions
// are tried row by row; a position fits when its rectangle, grown by the
// one-pixel gap, meets no cell. A row is only tried while the cell ends
// above the last row of the texture.
#include "bitmapfont/bitmap-font.h"
#include "tl2d-log.h"

namespace TL2D {
namespace {

constexpr int32_t kGap = 1;

// The cell that the rectangle at (x, y), gap included, overlaps, or -1.
int32_t Overlapping(const BitmapFontState *font, int32_t x, int32_t y, int32_t width,
                    int32_t height) {
  for (int32_t i = 0; i < font->cellCount; i++) {
    const AtlasCell &cell = font->cells[i];
    if (cell.y >= y + height + kGap) break;  // sorted by y: no later cell reaches up here
    if (x < cell.x + cell.width + kGap && cell.x < x + width + kGap &&
        y < cell.y + cell.height + kGap)
      return i;
  }
  return -1;
}

void InsertSorted(BitmapFontState *font, const AtlasCell &cell) {
  int32_t at = font->cellCount;
  while (at > 0) {
    const AtlasCell &before = font->cells[at - 1];
    if (before.y < cell.y || (before.y == cell.y && before.x <= cell.x)) break;
    font->cells[at] = before;
    at--;
  }
  font->cells[at] = cell;
  font->cellCount++;
}

}  // namespace

bool AllocateCell(BitmapFontState *font, int32_t slot, int32_t width, int32_t height, int32_t *x,
                  int32_t *y) {
  if (width <= 0 || height <= 0 || width > font->textureWidth) return false;
  for (int32_t row = 0; row < font->textureHeight - height - 1; row++) {
    for (int32_t column = 0; column + width <= font->textureWidth;) {
      int32_t hit = Overlapping(font, column, row, width, height);
      if (hit < 0) {
        if (font->cellCount >= font->entryCount) {
          OutputErrorLog(kFontAtlasLogTag, "これ以上フォントを追加できません\n");
          return false;
        }
        InsertSorted(font, AtlasCell{slot, column, row, width, height});
        *x = column;
        *y = row;
        return true;
      }
      // Jump past the cell in the way.
      const AtlasCell &cell = font->cells[hit];
      column = cell.x + cell.width + kGap;
    }
  }
  return false;
}

void ReleaseSlotCells(BitmapFontState *font, int32_t slot) {
  int32_t kept = 0;
  for (int32_t i = 0; i < font->cellCount; i++)
    if (font->cells[i].slot != slot) font->cells[kept++] = font->cells[i];
  font->cellCount = kept;
}

}  // namespace TL2D
