// Decoding of place records. Every field is read through a cursor that
// refuses to step past the tag's body, so a record that announces more
// than it holds is refused whole.
#include <string.h>

#include "ixa-data.h"
#include "ixa-system.h"
#include "ixa-m44.h"
#include "ixa-place.h"

namespace {

// Turns the packed bytes of a place tag into an ixa_place_record, or finds the offset of one field
// in them. Both entry points run the same walk over a bounds-checked cursor, because a field's
// position depends on which earlier fields the flags announce. Failure is sticky: after one
// refused read the later ones give 0 and move nothing, so the walk runs on without checks and the
// result is judged once at the end. Pointers in the record refer into the tag's body, which must
// outlive them.
struct cursor {
  const uint8_t *p;
  uint32_t at, length;
  bool ok;

  bool room(uint32_t n) {
    // Compares by subtraction so that a huge n cannot wrap: with length 10 and at 8, a request for
    // 4 fails because 8 > 6.
    if (!ok || n > length || at > length - n) ok = false;
    return ok;
  }
  uint32_t u32() {
    if (!room(4)) return 0;
    uint32_t v = ixa_get_u32(p, at);
    at += 4;
    return v;
  }
  uint16_t u16() {
    if (!room(2)) return 0;
    uint16_t v = ixa_get_u16(p, at);
    at += 2;
    return v;
  }
  uint8_t u8() {
    if (!room(1)) return 0;
    return p[at++];
  }
  void skip(uint32_t n) {
    if (room(n)) at += n;
  }
  // The framing pads every body to a multiple of 4, so padding that runs
  // past the length is not missing data: a field behind it still is.
  void pad4() {
    // An offset of 5 moves to 8; an offset of 9 in a 10-byte body stops at 10, where the next read
    // fails.
    if (ok) at = ((at + 3) & ~3u) < length ? (at + 3) & ~3u : length;
  }
};

float twips(int32_t v) { return (float)v * 0.05f; }

// Steps over one entry per set bit of the mask; which bit it is does not matter here. Kind 0x11
// with count 3 gives 12 units of two bytes each, so 72 bytes are skipped.
void read_masks(cursor &c, uint32_t mask) {
  for (uint32_t bits = mask; bits && c.ok; bits &= bits - 1) {
    uint16_t kind = c.u16();
    int16_t count = (int16_t)c.u16();
    uint32_t units = (kind & 0x10 ? 6u : 2u) * (kind & 1 ? 2u : 1u);
    if (count < 0) c.ok = false;
    else c.skip(2u * units * (uint32_t)count);
  }
}

// Scale, skew and translation, colour multipliers and offsets, in that
// order, as the flags announce them.
void read_transform(cursor &c, uint32_t f, float *m, float *cxform) {
  // Fixed point with 10 fraction bits: 2048 gives 2.0. The comma keeps the two reads in stream
  // order.
  if (f & IXA_PLACE_SCALE) m[0] = (float)(int32_t)c.u32() / 1024.0f, m[5] = (float)(int32_t)c.u32() / 1024.0f;
  if (f & IXA_PLACE_SKEW) m[1] = (float)(int32_t)c.u32() / 1024.0f, m[4] = (float)(int32_t)c.u32() / 1024.0f;
  if (f & IXA_PLACE_TRANSLATE) m[12] = twips((int32_t)c.u32()), m[13] = twips((int32_t)c.u32());
  if (f & IXA_PLACE_MULT)
    for (int i = 0; i < 4; i++) cxform[i] = (float)(int16_t)c.u16() / 255.0f;
  if (f & IXA_PLACE_ADD)
    for (int i = 0; i < 4; i++) cxform[4 + i] = (float)(int16_t)c.u16() / 255.0f;
  if (f & IXA_PLACE_PACKED_MULT) {
    uint32_t v = c.u32();
    // The top byte goes to the first entry: 0xFF000080 gives 1, 0, 0 and about 0.5. These are the
    // same slots the 16-bit form fills, so the packed form wins if both are announced.
    for (int i = 0; i < 4; i++) cxform[i] = (float)((v >> (24 - 8 * i)) & 0xFF) / 255.0f;
  }
  if (f & IXA_PLACE_PACKED_ADD) {
    uint32_t v = c.u32();
    for (int i = 0; i < 4; i++) cxform[4 + i] = (float)((v >> (24 - 8 * i)) & 0xFF) / 255.0f;
  }
}

// Reads every field up to the one asked for (`stop_at`, or -1 for all).
int32_t walk(ixa_place_record *r, cursor &c, int32_t stop_at, int32_t *found) {
  *r = {};
  ixa_m44_identity(r->matrix);
  for (int i = 0; i < 4; i++) r->cxform[i] = 1.0f;
  uint32_t f = r->flags = c.u32();
  r->depth = (int16_t)c.u16();
  r->end_frame = c.u16();
  if (f & IXA_PLACE_EXTENDED) {
    if (stop_at == IXA_PLACE_FIELD_EXTENDED) return *found = (int32_t)c.at, 0;
    r->extended = c.u32();
  }
  uint32_t e = r->extended;
  // This is 8 for a plain record (4 + 2 + 2 bytes) and 12 when the extended word is present.
  if (stop_at == IXA_PLACE_FIELD_FIRST) return *found = (int32_t)c.at, 0;
  if (f & IXA_PLACE_CHARACTER) r->character = c.u16();
  if (f & IXA_PLACE_RATIO) r->ratio = c.u16();
  if (f & IXA_PLACE_NAME) {
    if (stop_at == IXA_PLACE_FIELD_NAME) return *found = (int32_t)c.at, 0;
    r->name = c.u16();
  }
  if (f & IXA_PLACE_CLIP_DEPTH) r->clip_depth = c.u16();
  if (f & IXA_PLACE_BLEND) r->blend = c.u8();
  c.pad4();
  float *m = r->matrix;
  read_transform(c, f, m, r->cxform);
  if (f & IXA_PLACE_CLIP_ACTIONS) {
    if (stop_at == IXA_PLACE_FIELD_ACTIONS) return *found = (int32_t)c.at, 0;
    // The size sits in the block's second word and counts from the block's start, so a value below
    // 8 could not even cover its own header.
    uint32_t size = c.room(8) ? ixa_get_u32(c.p, c.at + 4) : 0;
    if (size < 8) c.ok = false;
    r->clip_actions = c.p + c.at;
    c.skip(size);
  }
  if (f & IXA_PLACE_FILTERS) {
    uint32_t size = c.room(4) ? ixa_get_u16(c.p, c.at + 2) : 0;
    if (size < 4) c.ok = false;
    r->filters = c.p + c.at;
    r->filters_length = size;
    c.skip(size);
  }
  if (f & IXA_PLACE_PIVOT) r->pivot[0] = twips((int32_t)c.u32()), r->pivot[1] = twips((int32_t)c.u32());
  if (e & IXA_PLACE_EXT_PIVOT_Z) r->pivot[2] = twips((int32_t)c.u32());
  if (f & IXA_PLACE_HOST_SHAPE) r->host_shape = c.u32();
  // These 16-bit forms, where 16384 means 0.5, overwrite what read_transform put in the same
  // entries.
  if (f & IXA_PLACE_COMPACT_SCALE)
    m[0] = (float)(int16_t)c.u16() / 32768.0f, m[5] = (float)(int16_t)c.u16() / 32768.0f;
  if (f & IXA_PLACE_COMPACT_SKEW)
    m[1] = (float)(int16_t)c.u16() / 32768.0f, m[4] = (float)(int16_t)c.u16() / 32768.0f;
  if (f & IXA_PLACE_CLASS_NAME) {
    if (stop_at == IXA_PLACE_FIELD_CLASS) return *found = (int32_t)c.at, 0;
    r->class_name = c.u16();
  }
  c.pad4();
  if (f & IXA_PLACE_Z) m[14] = twips((int32_t)c.u32());
  if (f & IXA_PLACE_MATRIX3)
    for (int row = 0; row < 3; row++)
      for (int col = 0; col < 3; col++) m[4 * row + col] = (float)(int32_t)c.u32() / 1024.0f;
  if (f & IXA_PLACE_SPECIAL_FILTER) r->special[0] = (int16_t)c.u16(), r->special[1] = c.u8(), r->special[2] = c.u8();
  if (e & IXA_PLACE_EXT_SKIPPED) {
    // Two bytes per set bit, rounded up to whole words: three bits skip 8 bytes.
    uint32_t words = ((uint32_t)__builtin_popcount(c.u32()) + 1) / 2;
    c.skip(4 * words);
  }
  if (e & IXA_PLACE_EXT_MASK_A) {
    uint32_t start = c.at;
    read_masks(c, c.u32());
    // The range begins at the mask word, so a non-null paths has at least 4 bytes; apply_path_data
    // relies on that when it splits the mask off.
    if (c.ok) r->paths = c.p + start, r->paths_length = c.at - start;
    c.pad4();
  }
  if (e & IXA_PLACE_EXT_MASK_PARAM_A) {
    r->solid_colour = c.u32();
    r->solid_size[0] = c.u16(), r->solid_size[1] = c.u16();
  }
  if (e & IXA_PLACE_EXT_MASK_PARAM_B) {
    r->bitmap_character = c.u16();
    r->bitmap_size[0] = c.u16(), r->bitmap_size[1] = c.u16();
  }
  if (e & IXA_PLACE_EXT_MASK_B) {
    c.pad4();
    if (c.ok && c.at < c.length) r->colour_paths = c.p + c.at, r->colour_paths_length = c.length - c.at;
    uint32_t k = c.u32();
    if (k & 1) read_masks(c, c.u32());
    if (k & 2) c.skip(4u * (uint32_t)__builtin_popcount(c.u32()));
    if (k & 4) c.at = c.length;
  }
  // Getting here with a field asked for means the flags never announced it.
  if (stop_at >= 0) *found = -1;
  return c.ok ? 0 : IXA_E_REFUSED;
}

}  // namespace

int32_t ixa_place_record_decode(ixa_place_record *r, const uint8_t *body, uint32_t length) {
  cursor c{body, 0, length, true};
  int32_t found = -1;
  return walk(r, c, -1, &found);
}

int32_t ixa_place_record_field(const uint8_t *body, uint32_t length, int32_t kind) {
  cursor c{body, 0, length, true};
  ixa_place_record r;
  int32_t found = -1;
  walk(&r, c, kind, &found);
  // An early stop in walk returns 0 even after a failed read, so the cursor itself is checked. A
  // field that would start exactly at the body's end counts as absent.
  return c.ok && found >= 0 && (uint32_t)found < length ? found : -1;
}

bool ixa_place_read_transform(const uint8_t *body, uint32_t length, uint32_t *at, uint32_t flags, float *matrix,
                              float *cxform) {
  cursor c = {body, *at, length, true};
  ixa_m44_identity(matrix);
  for (int i = 0; i < 8; i++) cxform[i] = i < 4 ? 1.0f : 0.0f;
  // After a failed read the remaining announced values become 0, so the outputs are only usable
  // when the result is true.
  read_transform(c, flags, matrix, cxform);
  *at = c.at;
  return c.ok;
}
