// The glyph table: fixed entries found through a hash index of (slot x 257
// + code) mod 10007, each bucket a doubly linked chain so that a slot's
// entries can be unlinked one by one. Released entries go to a free list
// and are used again before the never-used tail.
#include "bitmapfont/bitmap-font.h"

namespace TL2D {
namespace {

int32_t BucketOf(int32_t slot, uint32_t code) {
  return static_cast<int32_t>((static_cast<uint32_t>(slot) * 257u + code) % kGlyphBuckets);
}

int32_t TakeFreeEntry(BitmapFontState *font) {
  if (font->freeEntry != 0) {
    int32_t index = font->freeEntry;
    font->freeEntry = font->entries[index].next;
    return index;
  }
  if (font->nextUnused < font->entryCount) return font->nextUnused++;
  return 0;
}

}  // namespace

int32_t FindGlyph(const BitmapFontState *font, int32_t slot, uint32_t code) {
  for (int32_t i = font->buckets[BucketOf(slot, code)]; i != 0; i = font->entries[i].next) {
    const GlyphEntry &entry = font->entries[i];
    if (entry.slot == slot && entry.code == code) return i;
  }
  return 0;
}

int32_t AddGlyph(BitmapFontState *font, int32_t slot, uint32_t code) {
  int32_t index = TakeFreeEntry(font);
  if (index == 0) return 0;
  int32_t bucket = BucketOf(slot, code);
  GlyphEntry &entry = font->entries[index];
  entry = GlyphEntry{};
  entry.slot = static_cast<uint8_t>(slot);
  entry.inUse = 1;
  entry.x = entry.y = entry.width = entry.height = -1;
  entry.code = static_cast<uint16_t>(code);
  entry.next = font->buckets[bucket];
  entry.previous = 0;
  if (entry.next != 0) font->entries[entry.next].previous = index;
  font->buckets[bucket] = index;
  return index;
}

void ReleaseSlotGlyphs(BitmapFontState *font, int32_t slot) {
  for (int32_t index = 1; index < font->nextUnused; index++) {
    GlyphEntry &entry = font->entries[index];
    if (!entry.inUse || entry.slot != slot) continue;
    if (entry.previous != 0) {
      font->entries[entry.previous].next = entry.next;
    } else {
      font->buckets[BucketOf(slot, entry.code)] = entry.next;
    }
    if (entry.next != 0) font->entries[entry.next].previous = entry.previous;
    entry.inUse = 0;
    entry.next = font->freeEntry;
    font->freeEntry = index;
  }
}

}  // namespace TL2D
