// The bitmap font's one state: the glyph texture, the glyph table with its
// hash index, the atlas cells, the font slots and the display buffer. All
// tables have the sizes of the set-up and are never grown; entry 0 of the
// glyph table and quad 0 of the buffer are never used, so 0 can mean none.
#ifndef TL2D_BITMAP_FONT_INTERNAL_H
#define TL2D_BITMAP_FONT_INTERNAL_H

#include <cstdint>

#include "tl2d-bitmap-font.h"

namespace TL2D {

constexpr int32_t kGlyphBuckets = 10007;
constexpr const char *kFontBufferLogTag = "TL2D FONT";
constexpr const char *kFontAtlasLogTag = "TL2D::FONT";

struct GlyphEntry {
  uint8_t slot;
  uint8_t inUse;
  int32_t x, y, width, height;  // all -1 without an image
  int32_t bearingX;
  int32_t topOffset;  // ascent - glyph origin y
  int32_t advance;
  int32_t lineHeight;
  uint16_t code;
  int32_t next, previous;  // hash chain, or the free list (next only)
};

struct AtlasCell {
  int32_t slot;
  int32_t x, y, width, height;
};

// Widths and heights below this keep a row hint of their own.
constexpr int32_t kAtlasHintSide = 32;

// What the first-fit search reads instead of the cell list: every cell,
// grown by the gap to its right and below, marks its pixels in a bit map
// (the grown cells never meet, so a cell's bits are its own); a row can
// start a first fit only at 0 or just below a grown cell; a rectangle
// cannot fit across a row with fewer free columns than it is wide; and per
// size a
// row above which nothing of that size fits, taken over by every larger
// size, since cells only get in the way until a slot is released.
struct AtlasIndex {
  uint64_t *occupied;  // textureHeight rows of wordsPerRow words, bit = column
  uint64_t *rowStarts;  // one bit per row
  int32_t *freeColumns;  // per row, its columns not marked
  int32_t wordsPerRow;
  int32_t rowHints[kAtlasHintSide][kAtlasHintSide];  // [width][height]
};

constexpr size_t kFaceNameLength = 32;

struct FontSlot {
  int32_t size;
  int32_t boldWidth, outlineWidth;
  float bodyColor[4], outlineColor[4];
  char faceName[kFaceNameLength];  // code page 932
  char16_t faceNameWide[kFaceNameLength];
  int32_t charset;
  bool used;
};

struct FontQuad {
  FontVertex vertices[6];  // top-left, top-right, bottom-left, top-right, bottom-left, bottom-right
  int32_t clipX, clipY, clipWidth, clipHeight;
  int32_t blend;
  int32_t filter;
  int32_t next;
};

struct FontList {
  int32_t first, last, count;
};

struct BitmapFontState {
  IDirect3DTexture9 *texture;  // the one drawn
  IDirect3DTexture9 *copy;     // pool mode 1: the system-memory copy changes are made in
  int32_t textureWidth, textureHeight;

  GlyphEntry *entries;
  int32_t entryCount;
  int32_t freeEntry;  // head of the released entries
  int32_t nextUnused;  // entries from here on were never used
  int32_t buckets[kGlyphBuckets];

  AtlasCell *cells;  // sorted by y, then x
  int32_t cellCount;
  AtlasIndex atlas;

  FontSlot slots[kBitmapFontSlots];

  FontQuad *quads;
  FontVertex *staging;  // the vertices of one draw run
  int32_t quadCapacity;
  int32_t quadCount;
  FontList lists[kFontListCount];
  int32_t drawMark;
};

// Null before the set-up and after the release.
BitmapFontState *GetBitmapFont();
void SetBitmapFont(BitmapFontState *state);

// Fills both forms of the slot's face name from the wide one when it is
// given, else from the narrow one.
void FillFaceNames(FontSlot *slot, const char *narrow, const char16_t *wide);

// ----- glyph texture ------------------------------------------------------

// Changes are made in the copy when there is one; a transfer hands them to
// the device texture (nothing to do without a copy).
IDirect3DTexture9 *EditedGlyphTexture(const BitmapFontState *font);
// Locks the whole texture, or only `area`, where `locked` then starts.
bool LockGlyphTexture(const BitmapFontState *font, D3DLOCKED_RECT *locked, const RECT *area = nullptr);
bool UnlockGlyphTexture(const BitmapFontState *font);
bool TransferGlyphTexture(const BitmapFontState *font);

// ----- glyph table --------------------------------------------------------

// The entry index of (slot, code), or 0.
int32_t FindGlyph(const BitmapFontState *font, int32_t slot, uint32_t code);
// A new entry for (slot, code), linked into the index; 0 when full.
int32_t AddGlyph(BitmapFontState *font, int32_t slot, uint32_t code);
inline bool HasFreeGlyph(const BitmapFontState *font) {
  return font->freeEntry != 0 || font->nextUnused < font->entryCount;
}
// Every entry of the slot back to the free list.
void ReleaseSlotGlyphs(BitmapFontState *font, int32_t slot);

// ----- atlas --------------------------------------------------------------

// The index for the texture's size, empty; false without memory.
bool InitAtlasIndex(BitmapFontState *font);
void FreeAtlasIndex(BitmapFontState *font);
// First fit with one pixel between cells: the free position of the lowest
// row, and in it the leftmost column. False when nothing fits or the cell
// list is full (logged).
bool AllocateCell(BitmapFontState *font, int32_t slot, int32_t width, int32_t height, int32_t *x,
                  int32_t *y);
void ReleaseSlotCells(BitmapFontState *font, int32_t slot);

// ----- texts --------------------------------------------------------------

// One character of a text, narrow (Shift-JIS) or wide (UTF-16).
struct TextCursor {
  const uint8_t *narrow;
  const uint16_t *wide;
};
TextCursor MakeTextCursor(const void *text, bool wide);
// The character at the cursor (0 at the end) and its width in units.
uint32_t PeekCharacter(const TextCursor &cursor, int32_t *units);
// The unit at an offset from the cursor (for tags, which are ASCII).
uint32_t UnitAt(const TextCursor &cursor, int32_t offset);
void AdvanceCursor(TextCursor *cursor, int32_t units);

}  // namespace TL2D

#endif
