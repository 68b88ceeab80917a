// Atlas cells: first fit with a one-pixel gap. A position fits when its
// rectangle, grown by the gap, meets no cell; of the positions that fit,
// the one of the lowest row is taken, and in that row the leftmost. Rows
// are tried only while the cell ends above the last row of the texture.
//
// The cells stay in a list sorted by y and then x; the search itself reads
// the index (see AtlasIndex). Growing every cell by the gap to its right and
// below only, and the rectangle tried the same way, turns "within the gap
// of a cell" into "overlaps a marked pixel". The lowest row that fits is
// row 0 or the row just below some grown cell (one row higher the same
// position still fits unless a cell ends there), so only those rows are
// tried, from the size's hint on.
#include <algorithm>
#include <cstring>
#include <new>

#include "bitmapfont/bitmap-font.h"
#include "tl2d-log.h"

namespace TL2D {
namespace {

constexpr int32_t kGap = 1;
constexpr int32_t kWordBits = 64;

void SetBit(uint64_t *bits, int32_t at) { bits[at / kWordBits] |= uint64_t{1} << (at % kWordBits); }

// Bits from..to-1 of one row set or cleared.
void MarkRun(uint64_t *row, int32_t from, int32_t to, bool set) {
  for (int32_t at = from; at < to;) {
    int32_t word = at / kWordBits, bit = at % kWordBits;
    int32_t count = std::min(kWordBits - bit, to - at);
    uint64_t mask = (count == kWordBits ? ~uint64_t{0} : ((uint64_t{1} << count) - 1)) << bit;
    row[word] = set ? row[word] | mask : row[word] & ~mask;
    at += count;
  }
}

uint64_t *OccupiedRow(const AtlasIndex &index, int32_t y) {
  return index.occupied + static_cast<size_t>(y) * static_cast<size_t>(index.wordsPerRow);
}

// A cell's pixels with the gap to its right and below.
void MarkCell(BitmapFontState *font, const AtlasCell &cell, bool set) {
  int32_t bottom = std::min(cell.y + cell.height + kGap, font->textureHeight);
  for (int32_t y = cell.y; y < bottom; y++) {
    MarkRun(OccupiedRow(font->atlas, y), cell.x, cell.x + cell.width + kGap, set);
    font->atlas.freeColumns[y] += set ? -(cell.width + kGap) : cell.width + kGap;
  }
}

void AddRowStart(BitmapFontState *font, const AtlasCell &cell) {
  int32_t below = cell.y + cell.height + kGap;
  if (below < font->textureHeight) SetBit(font->atlas.rowStarts, below);
}

// The first row start at or after `from`, or the texture height.
int32_t NextRowStart(const BitmapFontState *font, int32_t from) {
  for (int32_t row = from; row < font->textureHeight;) {
    uint64_t word = font->atlas.rowStarts[row / kWordBits] >> (row % kWordBits);
    if (word != 0) return row + __builtin_ctzll(word);
    row = (row / kWordBits + 1) * kWordBits;
  }
  return font->textureHeight;
}

// The first bit at or after `from` that is `set`, or `limit` when there is
// none before it.
int32_t NextBit(const uint64_t *bits, int32_t from, int32_t limit, bool set) {
  for (int32_t at = from; at < limit;) {
    uint64_t word = bits[at / kWordBits];
    if (!set) word = ~word;
    word >>= at % kWordBits;
    if (word != 0) return std::min(limit, at + __builtin_ctzll(word));
    at = (at / kWordBits + 1) * kWordBits;
  }
  return limit;
}

// The highest set bit in from..to-1 of a row, or -1.
int32_t LastSetBit(const uint64_t *row, int32_t from, int32_t to) {
  for (int32_t end = to; end > from;) {
    int32_t word = (end - 1) / kWordBits, base = word * kWordBits;
    int32_t low = std::max(from, base) - base, high = end - base;  // bits low..high-1 of the word
    uint64_t mask = (high == kWordBits ? ~uint64_t{0} : (uint64_t{1} << high) - 1) & ~((uint64_t{1} << low) - 1);
    uint64_t bits = row[word] & mask;
    if (bits != 0) return base + (kWordBits - 1 - __builtin_clzll(bits));
    end = base;
  }
  return -1;
}

// The leftmost column at or below `lastColumn` where `run` columns are free
// in every row of y..y+rows-1, or -1. A marked pixel at column b of a row
// in the way rules out every start up to b, and every start after it that
// the same row marks.
int32_t FirstFreeRun(const BitmapFontState *font, int32_t y, int32_t rows, int32_t run,
                     int32_t lastColumn) {
  const AtlasIndex &index = font->atlas;
  for (int32_t r = 0; r < rows; r++)
    if (index.freeColumns[y + r] < run) return -1;
  int32_t columns = index.wordsPerRow * kWordBits;
  for (int32_t column = 0; column <= lastColumn;) {
    int32_t next = column;
    for (int32_t r = 0; r < rows && next == column; r++) {
      const uint64_t *row = OccupiedRow(index, y + r);
      int32_t blocked = LastSetBit(row, column, column + run);
      if (blocked >= 0) next = NextBit(row, blocked + 1, columns, false);
    }
    if (next == column) return column;
    column = next;
  }
  return -1;
}

int32_t RowHint(const BitmapFontState *font, int32_t width, int32_t height) {
  return font->atlas.rowHints[std::min(width, kAtlasHintSide - 1)][std::min(height, kAtlasHintSide - 1)];
}

// Nothing of this size fits above `row`, and so nothing larger either. The
// hints grow with width and height, so a hint already that high ends the
// walk along its row or column of the table.
void RaiseRowHints(BitmapFontState *font, int32_t width, int32_t height, int32_t row) {
  if (height >= kAtlasHintSide) return;
  for (int32_t w = width; w < kAtlasHintSide && font->atlas.rowHints[w][height] < row; w++)
    for (int32_t h = height; h < kAtlasHintSide && font->atlas.rowHints[w][h] < row; h++)
      font->atlas.rowHints[w][h] = row;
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

bool InitAtlasIndex(BitmapFontState *font) {
  AtlasIndex &index = font->atlas;
  index = AtlasIndex{};
  // Columns up to the width plus the gap: a cell at the right edge still
  // marks the gap beside it.
  index.wordsPerRow =
      static_cast<int32_t>((int64_t{font->textureWidth} + kGap + kWordBits - 1) / kWordBits);
  size_t rowWords = static_cast<size_t>(index.wordsPerRow);
  size_t height = static_cast<size_t>(font->textureHeight);
  index.occupied = new (std::nothrow) uint64_t[rowWords * height]();
  index.rowStarts = new (std::nothrow) uint64_t[(height + kWordBits - 1) / kWordBits]();
  index.freeColumns = new (std::nothrow) int32_t[height];
  if (index.occupied == nullptr || index.rowStarts == nullptr ||
      index.freeColumns == nullptr) {
    FreeAtlasIndex(font);
    return false;
  }
  SetBit(index.rowStarts, 0);
  std::fill(index.freeColumns, index.freeColumns + height, index.wordsPerRow * kWordBits);
  return true;
}

void FreeAtlasIndex(BitmapFontState *font) {
  delete[] font->atlas.occupied;
  delete[] font->atlas.rowStarts;
  delete[] font->atlas.freeColumns;
  font->atlas = AtlasIndex{};
}

bool AllocateCell(BitmapFontState *font, int32_t slot, int32_t width, int32_t height, int32_t *x,
                  int32_t *y) {
  if (width <= 0 || height <= 0 || width > font->textureWidth) return false;
  int32_t rowEnd = font->textureHeight - height - 1;
  for (int32_t row = NextRowStart(font, RowHint(font, width, height)); row < rowEnd;
       row = NextRowStart(font, row + 1)) {
    int32_t column = FirstFreeRun(font, row, height + kGap, width + kGap, font->textureWidth - width);
    if (column < 0) continue;
    RaiseRowHints(font, width, height, row);
    if (font->cellCount >= font->entryCount) {
      OutputErrorLog(kFontAtlasLogTag, "これ以上フォントを追加できません\n");
      return false;
    }
    AtlasCell cell = {slot, column, row, width, height};
    MarkCell(font, cell, true);
    AddRowStart(font, cell);
    InsertSorted(font, cell);
    *x = column;
    *y = row;
    return true;
  }
  RaiseRowHints(font, width, height, std::max(rowEnd, 0));
  return false;
}

void ReleaseSlotCells(BitmapFontState *font, int32_t slot) {
  AtlasIndex &index = font->atlas;
  int32_t kept = 0;
  for (int32_t i = 0; i < font->cellCount; i++) {
    if (font->cells[i].slot == slot)
      MarkCell(font, font->cells[i], false);
    else
      font->cells[kept++] = font->cells[i];
  }
  font->cellCount = kept;
  // The rows below the cells that went are starts no longer, and the hints
  // held only while no cell went.
  size_t startWords = static_cast<size_t>((font->textureHeight + kWordBits - 1) / kWordBits);
  std::memset(index.rowStarts, 0, sizeof(uint64_t) * startWords);
  SetBit(index.rowStarts, 0);
  for (int32_t i = 0; i < font->cellCount; i++) AddRowStart(font, font->cells[i]);
  std::memset(index.rowHints, 0, sizeof index.rowHints);
}

}  // namespace TL2D
