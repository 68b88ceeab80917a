// Tag lists of timelines and the character-id index of the root timeline.
// Every tag header and body, and the timeline's frame and label tables,
// are checked to lie inside the block before anything is built.
#include <string.h>

#include "ixa-data-bytes.h"
#include "ixa-data-internal.h"
#include "ixa-display.h"
#include "ixa-font.h"
#include "ixa-text.h"
#include "ixa-heap.h"
#include "ixa-log.h"

// Turns a timeline in the block into an array of ixa_tag whose bodies point into the block, so the
// block must outlive the list. ixa_tags_build checks the timeline and its tag headers in a first
// pass, then allocates and fills the tags in a second; for a sprite, fill_tag leads back into it.
// Only a call given the data record prepares shapes and builds the index. A failure returns at
// once without freeing, and ixa_tags_release can take the partly filled list.
static const char kModule[] = "ixa-read";
// Bounds the recursion through build_sprite, and so the stack that nested data can use: a nesting
// of 32 passes, 33 is refused.
enum { kMaxSpriteNesting = 32 };

static bool defines_character(uint32_t code) {
  switch (code) {
    case 120: case 121: case 123: case 125: case 126:
    case 130: case 131: case 132: case 133: case 134:
      return true;
    default:
      return false;
  }
}

// Frame header of tag at `at`: code, body offset and body length.
static int32_t frame_tag(const ixa_block *b, uint64_t at, uint32_t *code, uint64_t *body,
                         uint32_t *length) {
  if (!ixa_in_block(b->limit, at, 4)) return ixa_refuse("tag header at %#llx runs past the data", (unsigned long long)at);
  // The top 10 bits are the code and the low 22 the length: 0x1E000010 is code 120 with 16 body
  // bytes, so the next header is 20 bytes on.
  uint32_t w = ixa_get<uint32_t>(b->data, at);
  *code = w >> 22;
  *length = w & 0x3FFFFF;
  *body = at + 4;
  // Bit 0 marks the long form: the length is in the next word instead, and the body starts 8 bytes
  // after the tag's start.
  if (w & 1) {
    if (!ixa_in_block(b->limit, at + 4, 4)) return ixa_refuse("tag header at %#llx runs past the data", (unsigned long long)at);
    *length = ixa_get<uint32_t>(b->data, at + 4) & ~1u;
    *body = at + 8;
  }
  // The next header starts at the length rounded up to 4, so the padding must lie in the block
  // too: a body of 6 bytes takes 8.
  if (*length > 0x1FFFFF || !ixa_in_block(b->limit, *body, (*length + 3ull) & ~3ull))
    return ixa_refuse("tag(%u) body of %u bytes runs past the data", *code, *length);
  return IXA_OK;
}

static int32_t check_timeline(const ixa_block *b, uint64_t t, uint32_t *count, uint64_t *first) {
  if (!ixa_in_block(b->limit, t, IXA_DATA_TIMELINE_SIZE))
    return ixa_refuse("timeline at %#llx runs past the data", (unsigned long long)t);
  const uint8_t *h = b->data + t;
  uint16_t flags = ixa_get<uint16_t>(h, 0);
  // Optional words follow the fixed header in flag order: scene count and offset (1), label frame
  // array offset (2), script label count (4). All three flags need 16 bytes, and the place of a
  // later word depends on which earlier ones are present.
  uint64_t extra = ((flags & 1) ? 8 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 4 : 0);
  if (!ixa_in_block(b->limit, t + IXA_DATA_TIMELINE_SIZE, extra))
    return ixa_refuse("timeline at %#llx runs past the data", (unsigned long long)t);
  // Script labels directly follow the frame labels, so one check covers both: 3 and 2 labels need
  // 20 bytes. The sums are 64-bit so that 32-bit fields cannot wrap them.
  uint64_t labels = ixa_get<uint16_t>(h, 2);
  if (flags & 4) labels += ixa_get<uint32_t>(h, IXA_DATA_TIMELINE_SIZE + ((flags & 1) ? 8 : 0) + ((flags & 2) ? 4 : 0));
  uint64_t frames = ixa_get<uint32_t>(h, 4);
  if (!ixa_in_block(b->limit, t + ixa_get<uint32_t>(h, 0x0C), labels * 4))
    return ixa_refuse("label table of %llu labels runs past the data", (unsigned long long)labels);
  if (!ixa_in_block(b->limit, t + ixa_get<uint32_t>(h, 0x10), frames * 4))
    return ixa_refuse("frame table of %llu frames runs past the data", (unsigned long long)frames);
  if (flags & 1) {
    uint64_t scenes = ixa_get<uint32_t>(h, IXA_DATA_TIMELINE_SIZE);
    if (!ixa_in_block(b->limit, t + ixa_get<uint32_t>(h, IXA_DATA_TIMELINE_SIZE + 4), scenes * 4))
      return ixa_refuse("scene table of %llu scenes runs past the data", (unsigned long long)scenes);
  }
  if (flags & 2) {
    uint64_t array = t + ixa_get<uint32_t>(h, IXA_DATA_TIMELINE_SIZE + ((flags & 1) ? 8 : 0));
    if (!ixa_in_block(b->limit, array, 2ull * ixa_get<uint16_t>(h, 2)))
      return ixa_refuse("label frame array of %u labels runs past the data", (unsigned)ixa_get<uint16_t>(h, 2));
  }
  *count = ixa_get<uint32_t>(h, 8);
  *first = t + ixa_get<uint32_t>(h, 0x14);
  // Each tag takes at least its 4-byte header.
  if (*first > b->limit || *count > (b->limit - *first) / 4)
    return ixa_refuse("tag count(%u) runs past the data", *count);
  return IXA_OK;
}

static int32_t build_sprite(const ixa_block *b, ixa_tag *tag, int32_t nesting) {
  uint32_t length = ixa_tag_length(tag);
  if (length < 4) return ixa_refuse("sprite body of %u bytes is too short", length);
  uint64_t body = (uint64_t)(tag->body - b->data);
  uint64_t timeline = body + 4;
  // Bit 0 of the first value says that an offset word follows, counted from the body; otherwise
  // the timeline starts right after the 4-byte head.
  if (ixa_get<uint16_t>(tag->body, 0) & 1) {
    if (length < 8) return ixa_refuse("sprite body of %u bytes is too short", length);
    timeline = body + ixa_get<uint32_t>(tag->body, 4);
  }
  auto *work = static_cast<ixa_sprite_work *>(ixa_alloc(sizeof(ixa_sprite_work)));
  *work = {};
  work->id = ixa_get<uint16_t>(tag->body, 2);
  // Attached before the nested build, so that ixa_tags_release can still reach the nested tags if
  // that build fails.
  tag->work = work;
  return ixa_tags_build(b, nullptr, &work->tags, timeline, nesting + 1);
}

// Font body: first value, id, two name references, a count k and the
// glyph count g, then k values the font code reads and g character codes.
static int32_t build_font(const ixa_block *b, ixa_tag *tag) {
  uint32_t length = ixa_tag_length(tag);
  const uint8_t *body = tag->body;
  // The 12-byte test comes first because the counts at 8 and 10 may only be read after it. With k
  // = 2 and g = 3 the body needs 22 bytes and the codes start at byte 16.
  if (length < 12 || length < 12u + 2u * (ixa_get<uint16_t>(body, 8) + ixa_get<uint16_t>(body, 10)))
    return ixa_refuse("font body of %u bytes is too short", length);
  auto *font = static_cast<ixa_font_work *>(ixa_alloc(sizeof(ixa_font_work)));
  *font = {};
  font->first = ixa_get<uint16_t>(body, 0);
  font->id = ixa_get<uint16_t>(body, 2);
  font->name = ixa_block_string(b->data, ixa_get<uint16_t>(body, 4));
  font->second_name = ixa_block_string(b->data, ixa_get<uint16_t>(body, 6));
  font->glyph_count = ixa_get<uint16_t>(body, 10);
  font->body = body;
  tag->work = font;
  if (!font->glyph_count) return IXA_OK;
  font->glyphs = static_cast<ixa_glyph_entry *>(ixa_alloc(font->glyph_count * (int32_t)sizeof(ixa_glyph_entry)));
  const uint8_t *codes = body + 12 + 2u * ixa_get<uint16_t>(body, 8);
  for (uint16_t i = 0; i < font->glyph_count; i++) font->glyphs[i] = {ixa_get<uint16_t>(codes, 2u * i), 0, nullptr};
  return IXA_OK;
}

// Frees what the work holds but not the work itself, and clears the fields so that they no longer
// refer to freed memory.
static void release_font(ixa_font_work *font) {
  ixa_font_free(font->font);
  font->font = nullptr;
  ixa_free(font->glyphs);
  font->glyphs = nullptr;
  font->glyph_count = 0;
}

// Bitmap definitions get their work from the display code when it shows
// them; shapes name host geometry, asked for once here when the data
// record is known (a sprite's own timeline defines no character).
static int32_t fill_tag(const ixa_block *b, ixa_data *d, ixa_tag *tag, int32_t nesting) {
  uint32_t code = ixa_tag_code(tag);
  if (code == IXA_TAG_DEFINE_SPRITE) return build_sprite(b, tag, nesting);
  if (code == IXA_TAG_DEFINE_FONT) return build_font(b, tag);
  if (code == IXA_TAG_DEFINE_SHAPE && d) ixa_shape_prepare_character(d, tag);
  bool known = code == 100 || code == 101 || code == 104 || (code >= 120 && code <= 133) ||
               code == 136 || code == 137;
  // An unknown code is only logged; the tag keeps its place in the list.
  if (!known) ixa_log_warning(kModule, "Unknown tag(%d:%s) at initialize", (int)code, ixa_tag_get_name(code));
  return IXA_OK;
}

int32_t ixa_tags_build(const ixa_block *b, ixa_data *d, ixa_tags *list, uint64_t timeline,
                       int32_t nesting) {
  if (nesting > kMaxSpriteNesting) return ixa_refuse("sprites nested deeper than %d", kMaxSpriteNesting);
  uint32_t count = 0;
  uint64_t first = 0;
  int32_t r = check_timeline(b, timeline, &count, &first);
  if (r) return r;
  list->timeline = b->data + timeline;
  uint32_t defining = 0;
  uint64_t at = first;
  for (uint32_t j = 0; j < count; j++) {
    uint32_t code = 0, length = 0;
    uint64_t body = 0;
    if ((r = frame_tag(b, at, &code, &body, &length))) return r;
    defining += defines_character(code);
    at = body + ((length + 3ull) & ~3ull);
  }
  if (count) {
    list->tags = static_cast<ixa_tag *>(ixa_alloc((int32_t)(count * sizeof(ixa_tag))));
    // All tags are cleared before the first is filled, since a release after a failure walks the
    // full count.
    ixa_tag_clear_array(list->tags, (int32_t)count);
  }
  list->count = (int32_t)count;
  at = first;
  for (uint32_t j = 0; j < count; j++) {
    uint32_t code = 0, length = 0;
    uint64_t body = 0;
    // The first pass accepted these same headers, so the result needs no test here.
    frame_tag(b, at, &code, &body, &length);
    ixa_tag *tag = &list->tags[j];
    tag->kind = ixa_tag_kind_word(code, length, false);
    tag->body = b->data + body;
    if ((r = fill_tag(b, d, tag, nesting))) return r;
    at = body + ((length + 3ull) & ~3ull);
  }
  if (d) return ixa_data_index_build(d, list, defining);
  return IXA_OK;
}

void ixa_tags_release(ixa_tags *list) {
  for (int32_t j = 0; j < list->count; j++) {
    ixa_tag *tag = &list->tags[j];
    // Nested tags go first, while the work that holds them can still be reached through the tag.
    if (ixa_tag_code(tag) == IXA_TAG_DEFINE_SPRITE && tag->work)
      ixa_tags_release(&static_cast<ixa_sprite_work *>(tag->work)->tags);
    if (ixa_tag_code(tag) == IXA_TAG_DEFINE_FONT && tag->work) release_font(static_cast<ixa_font_work *>(tag->work));
    ixa_tag_release(tag);
  }
  ixa_free(list->tags);
  *list = {};
}
