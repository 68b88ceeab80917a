// Vector shape data ("IXVG"): a header with the item count and the first
// item's offset, optional bitmap names, rectangle and bitmap block, then
// the items one after another. Each item's style codes take a fixed number
// of style words by kind; an unknown kind makes the block unreadable.
#include "log/ixau-log.h"
#include "swap/ixau-bin.h"

namespace {

enum {
  VG_FLAGS = 16,
  VG_ITEMS = 20,
  VG_FIRST_ITEM = 24,
  VG_HAS_BITMAPS = 0x1,
  VG_HAS_RECT = 0x2,
  VG_HAS_BITMAP_BLOCK = 0x4,
  VG_ITEM_HEADER = 12,
  VG_BLOCK_RECORD = 16
};

// Words a style code takes; -1 for an unknown kind.
int32_t style_words(uint8_t code) {
  // Only the low six bits choose the kind, so 0x40 counts as kind 0 and takes one word.
  switch (code & 0x3F) {
    case 0:
    case 1:
    case 16:
      return 1;
    case 2:
      return 5;
    case 32:
    case 33:
    case 34:
    case 40:
    case 41:
    case 42:
      return 0;
    default:
      return -1;
  }
}

// `codes` and `further` count bytes, `words` and `trailing` count four-byte words. Offsets run
// from the start of the block, and `end` is where the next item begins.
struct vg_item {
  uint16_t codes, words, further, trailing;
  uint32_t code_offset, word_offset, trailing_offset, end;
};

vg_item item_at(const ixau_bin_view *v, uint32_t at) {
  vg_item item;
  item.codes = ixau_bin_u16(v, at + 4);
  item.words = ixau_bin_u16(v, at + 6);
  item.further = ixau_bin_u16(v, at + 8);
  item.trailing = ixau_bin_u16(v, at + 10);
  item.code_offset = at + VG_ITEM_HEADER;
  // An item at 28 with 3 codes, 2 further bytes, 2 words and 1 trailing word has its codes at 40;
  // 45 rounds up to 48 for the words, the trailing word lies at 56 and the item ends at 60.
  item.word_offset = ixau_bin_round4((uint64_t)item.code_offset + item.codes + item.further);
  item.trailing_offset = item.word_offset + 4u * item.words;
  item.end = item.trailing_offset + 4u * item.trailing;
  return item;
}

// Where the items must start: after the header and the optional blocks.
uint32_t blocks_end(const ixau_bin_view *v, uint32_t flags, uint32_t items, bool *ok) {
  // The bitmap names add two header words, a count at 28 and an offset at 32.
  uint32_t at = (flags & VG_HAS_BITMAPS) ? 36 : 28;
  if (flags & VG_HAS_RECT) at += 16;
  if (flags & VG_HAS_BITMAP_BLOCK) {
    // The two lengths at 8 and 10 may be read only once these 12 bytes are known to fit.
    if (!ixau_bin_fits(v, at, 12)) return *ok = false, 0;
    uint32_t a = ixau_bin_u16(v, at + 8), b = ixau_bin_u16(v, at + 10);
    at += (12 + a + b) & ~3u;
    // One 16-byte record per item follows the bitmap block.
    at += VG_BLOCK_RECORD * items;
  }
  *ok = ixau_bin_fits(v, 0, at);
  return at;
}

bool item_ok(const ixau_bin_view *v, uint32_t at, vg_item *item) {
  // Two steps: the header must fit before item_at reads its counts, and only those counts tell how
  // far the whole item reaches.
  if (!ixau_bin_fits(v, at, VG_ITEM_HEADER)) return false;
  *item = item_at(v, at);
  if (!ixau_bin_fits(v, at, (uint64_t)item->end - at)) return false;
  uint32_t words = 0;
  for (uint16_t i = 0; i < item->codes; i++) {
    int32_t taken = style_words(v->data[item->code_offset + i]);
    if (taken < 0) return false;
    words += (uint32_t)taken;
  }
  // Codes may need fewer words than the item holds but not more, which keeps the swap's word
  // cursor inside the item.
  return words <= item->words;
}

}  // namespace

uint32_t ixau_bin_vg_check(const ixau_bin_view *v, const char *operation) {
  if (!ixau_bin_fits(v, 0, 28)) return ixau_bin_broken(operation, "vector header", 0);
  if (ixau_bin_u32(v, 0) != IXAU_MAGIC_IXVG) return ixau_bin_broken(operation, "vector magic", 0);
  uint32_t flags = ixau_bin_u32(v, VG_FLAGS), items = ixau_bin_u32(v, VG_ITEMS);
  bool ok = true;
  uint32_t first = blocks_end(v, flags, items, &ok);
  // The swap works out the first item's place from the flags and item count alone, so a stored
  // offset that differs is refused.
  if (!ok || ixau_bin_u32(v, VG_FIRST_ITEM) != first) return ixau_bin_broken(operation, "vector blocks", 28);
  uint32_t extent = first;
  ixau_regions regions = {};
  ixau_regions_add(&regions, 0, first);
  if (flags & VG_HAS_BITMAPS) {
    uint32_t count = ixau_bin_u32(v, 28), at = ixau_bin_u32(v, 32);
    for (uint32_t i = 0; i < count; i++) {
      if (at == 0 || at >= v->length) {
        // Called here only to free the set; the answer does not matter on this path.
        ixau_regions_disjoint(&regions);
        return ixau_bin_broken(operation, "vector bitmap names", 32);
      }
      // A name's terminator must lie within 64 KiB of its start and inside the block.
      uint32_t room = v->length - at < 0x10000 ? v->length - at : 0x10000;
      const void *end = memchr(v->data + at, 0, room);
      if (!end) {
        ixau_regions_disjoint(&regions);
        return ixau_bin_broken(operation, "vector bitmap names", at);
      }
      // The range takes in the terminator: a two-letter name at 100 has its zero at 102, covers
      // 100 to 103, and the next name starts at 104.
      uint32_t name_end = (uint32_t)(static_cast<const uint8_t *>(end) - v->data) + 1;
      ixau_regions_add(&regions, at, name_end - at);
      at = ixau_bin_round4(name_end);
      if (at > extent) extent = at;
    }
  }
  uint32_t at = first;
  for (uint32_t i = 0; i < items; i++) {
    vg_item item;
    if (!item_ok(v, at, &item)) {
      ixau_regions_disjoint(&regions);
      return ixau_bin_broken(operation, "vector item", at);
    }
    at = item.end;
  }
  // Items lie back to back, so one range covers them all.
  ixau_regions_add(&regions, first, at - first);
  if (!ixau_regions_disjoint(&regions)) return ixau_bin_broken(operation, "vector ranges", 0);
  // Names may lie before or after the items, so the extent is the farther of the two ends.
  return at > extent ? at : extent;
}

void ixauloc_bin_vg_swap_data(uint8_t *vector, bool stored_swapped) {
  ixau_bin_view v = {vector, IXAU_BIN_UNBOUNDED, stored_swapped};
  uint32_t flags = ixau_bin_u32(&v, VG_FLAGS), items = ixau_bin_u32(&v, VG_ITEMS);
  bool ok = true;
  // Must come before the bitmap block is swapped, because it reads that block's lengths in stored
  // order.
  uint32_t at = blocks_end(&v, flags, items, &ok);
  uint32_t block = (flags & VG_HAS_BITMAPS) ? 36 : 28;
  if (flags & VG_HAS_RECT) {
    ixau_bin_swap32(vector + block, 4);
    block += 16;
  }
  if (flags & VG_HAS_BITMAP_BLOCK) {
    // These lengths are among the six 16-bit values swapped next, so they are read first; the
    // records' start depends on them.
    uint32_t a = ixau_bin_u16(&v, block + 8), b = ixau_bin_u16(&v, block + 10);
    ixau_bin_swap16(vector + block, 6);
    uint8_t *record = vector + block + ((12 + a + b) & ~3u);
    // The three swaps cover the 16 bytes of a record: two 16-bit values, one 32-bit value, four
    // 16-bit values.
    for (uint32_t i = 0; i < items; i++, record += VG_BLOCK_RECORD) {
      ixau_bin_swap16(record, 2);
      ixau_bin_swap32(record + 4, 1);
      ixau_bin_swap16(record + 8, 4);
    }
  }
  for (uint32_t i = 0; i < items; i++) {
    vg_item item = item_at(&v, at);
    uint32_t word = item.word_offset;
    // The cursor moves past kind 0's word too, or later codes would swap the wrong ones. With
    // codes 1, 0, 2 word 0 is swapped, word 1 is left alone and words 2 to 6 are swapped.
    for (uint16_t c = 0; c < item.codes; c++) {
      uint8_t code = vector[item.code_offset + c];
      int32_t taken = style_words(code);
      // Kind 0's parameter is four bytes, not a value.
      if ((code & 0x3F) != 0) ixau_bin_swap32(vector + word, (uint32_t)taken);
      word += 4u * (uint32_t)taken;
    }
    ixau_bin_swap32(vector + item.trailing_offset, item.trailing);
    ixau_bin_swap32(vector + at, 1);
    ixau_bin_swap16(vector + at + 4, 4);
    at = item.end;
  }
  if (flags & VG_HAS_BITMAPS) ixau_bin_swap32(vector + 28, 2);
  ixau_bin_swap32(vector, 7);
}
