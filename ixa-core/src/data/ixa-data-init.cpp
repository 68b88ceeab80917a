// Data initialisation: reads a restored block into its data record. Data
// that would lead a read outside the block is refused (-7) with the reason
// at error level, and the record is left cleared.
#include <stdarg.h>
#include <string.h>

#include "ixa-data-bytes.h"
#include "ixa-data-internal.h"
#include "ixa-data-lookup.h"
#include "ixa-font.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-render-entry.h"
#include "ixa-stream-table.h"
#include "ixa-text.h"

// Turns a block into a data record whose pointers mostly refer into that block, so the block has
// to outlive the record. ixa_data_init settles the readable limit, and read_block then works
// through the header, optional fields, imports, tags and exports, stopping at the first refusal.
// Later steps lean on earlier ones: names need the checked string area, and grids and wildcards
// need the character index. A refused record goes through ixa_data_release, which copes with one
// that is only partly filled.
static const char kModule[] = "ixa-read";

// Returns the error code itself, so a check can log its reason and leave in one statement.
int32_t ixa_refuse(const char *format, ...) {
  char text[IXA_LOG_TEXT_SIZE];
  va_list ap;
  va_start(ap, format);
  ixa_log_format(text, format, ap);
  va_end(ap);
  ixa_log_error(kModule, "%s", text);
  return IXA_E_DATA;
}

// Frees nothing, so owned memory has to be released before this runs. The scale of 1/1 is what
// data without a scale field keeps, and a max_id of -1 stands for an empty index.
void ixa_data_clear(ixa_data *d) {
  *d = {};
  d->scale_numerator = 1;
  d->scale_denominator = 1;
  d->scale_factor = 1.0f;
  d->index.max_id = -1;
}

const char *ixa_block_string(const uint8_t *header, uint16_t reference) {
  uint32_t area = ixa_get<uint32_t>(header, 0x30), size = ixa_get<uint32_t>(header, 0x34);
  // The low two bits of a reference become bits 16 and 17 of the offset, so strings start on
  // multiples of four and reach up to 0x3FFFC. Reference 0x0005 gives 0x10004.
  uint32_t offset = ((uint32_t)(reference & 3) << 16) | (reference & 0xFFFC);
  if (!area || offset >= size) return nullptr;
  return reinterpret_cast<const char *>(header + area + offset);
}

const char *ixa_data_string(const ixa_data *d, uint16_t reference) { return ixa_block_string(d->header, reference); }

static int32_t read_version(const uint8_t *h, uint32_t *version) {
  if (!ixa_data_check_magic(h)) return ixa_refuse("this is not ixa data from %p.", (const void *)h);
  *version = h[1] == 'X' || h[1] == ('X' | 0x80) ? 1 : ixa_get<uint16_t>(h, 8);
  if (ixa_render_check_data_version(*version) != 0)
    return ixa_refuse("ixa data version %#08x can not used.", *version);
  if (*version != 0x100 && *version != 0x200) return ixa_refuse("unknown ixa data version %#x", *version);
  return IXA_OK;
}

// The string area lies in the block, is restored, and ends with a zero so
// that every string in it is terminated inside it.
static int32_t check_strings(const ixa_block *b) {
  uint32_t offset = ixa_get<uint32_t>(b->data, 0x30), size = ixa_get<uint32_t>(b->data, 0x34);
  // With either value zero, ixa_block_string returns null for any reference, so there is nothing
  // to check.
  if (!offset || !size) return IXA_OK;
  if (!ixa_in_block(b->limit, offset, size)) return ixa_refuse("string area runs past the data");
  const uint8_t *area = b->data + offset;
  if (area[0] == IXA_DATA_MASK_START) return ixa_refuse("ixa data is not restored");
  if (area[0] != 0 || area[size - 1] != 0) return ixa_refuse("ixa data string buffer unusual");
  return IXA_OK;
}

static float frame_rate(const uint8_t *h, uint32_t flags) {
  // The fixed form counts in 1/1024 frames: 24576 is 24.0 per second.
  if (flags & IXA_DATA_FIXED_RATE) return (float)ixa_get<int32_t>(h, 0x18) / 1024.0f;
  return ixa_get<float>(h, 0x18);
}

static int32_t read_optional(ixa_data *d, const ixa_block *b, uint32_t flags) {
  // Optional fields are packed after the header with no gap for an absent one, so they must be
  // read in exactly this order. If only the scale flag is set, the scale is the first field.
  uint64_t at = IXA_DATA_HEADER_SIZE;
  auto field = [&](uint32_t *out) {
    if (!ixa_in_block(b->limit, at, 4)) return false;
    *out = ixa_get<uint32_t>(b->data, at);
    at += 4;
    return true;
  };
  uint32_t value = 0;
  if (flags & IXA_DATA_EXTRA_BLOCK) {
    if (!field(&value) || value >= b->limit) return ixa_refuse("extra block offset runs past the data");
    d->extra_block = b->data + value;
  }
  if (flags & IXA_DATA_SYMBOLS) {
    // The first four bytes are checked before the entry count at offset 2 is read from them, and
    // only then the entries.
    if (!field(&value) || !ixa_in_block(b->limit, value, 4) ||
        !ixa_in_block(b->limit, value + 4ull, 4ull * ixa_get<uint16_t>(b->data, value + 2ull)))
      return ixa_refuse("symbol table runs past the data");
    d->symbol_table = b->data + value;
    uint16_t n = ixa_get<uint16_t>(d->symbol_table, 2);
    // Entries are (id, name) from offset 4; each id against the one before.
    bool descending = true;
    for (uint16_t i = 1; i < n; i++)
      if (ixa_get<uint16_t>(d->symbol_table, 4u + 4u * i) >= ixa_get<uint16_t>(d->symbol_table, 4u * i)) descending = false;
    // Ids have to fall strictly: 9, 5, 2 counts as sorted, but 9, 5, 5 does not.
    if (n < 2 || descending) d->flags |= IXA_DATA_SYMBOLS_SORTED;
  }
  uint32_t blocks = 0;
  if (flags & IXA_DATA_BYTECODE_COUNT) {
    if (!field(&value)) return ixa_refuse("bytecode block count runs past the data");
    blocks = value & 0xFFFF;
  }
  if (flags & IXA_DATA_BYTECODE_OFFSETS) {
    // Offsets without a count, or with a count of zero, mean a single block.
    if (blocks == 0) blocks = 1;
    // Covers the whole offset list, which is why the loop can ignore the result of field().
    if (!ixa_in_block(b->limit, at, 4ull * blocks)) return ixa_refuse("bytecode block offsets run past the data");
    d->bytecode_blocks = static_cast<const uint8_t **>(ixa_alloc((int32_t)(blocks * sizeof(uint8_t *))));
    d->bytecode_block_count = (uint16_t)blocks;
    for (uint32_t i = 0; i < blocks; i++) {
      field(&value);
      if (!ixa_in_block(b->limit, value, 8)) return ixa_refuse("bytecode block runs past the data");
      d->bytecode_blocks[i] = b->data + value + 8;
    }
  }
  if (flags & IXA_DATA_SCALE) {
    if (!field(&value)) return ixa_refuse("scale runs past the data");
    d->scale_numerator = value & 0xFFFF;
    d->scale_denominator = value >> 16;
    uint16_t n = d->scale_numerator, den = d->scale_denominator;
    // The numerator is the low half: 0x00020003 gives 3/2, or 1.5. Equal halves give 1, even 0/0,
    // and a zero denominator leaves the numerator as the factor.
    d->scale_factor = n == den ? 1.0f : den == 0 ? (float)n : (float)n / (float)den;
  }
  return IXA_OK;
}

// Import sources and their characters: one free slot per character, bound
// to nothing until the source is loaded.
static int32_t read_imports(ixa_data *d, const ixa_block *b) {
  int16_t sources = ixa_get<int16_t>(b->data, 0x22);
  if (sources <= 0) return IXA_OK;
  uint64_t table = ixa_get<uint32_t>(b->data, 0x2C);
  if (!ixa_in_block(b->limit, table, 4ull * sources)) return ixa_refuse("import table runs past the data");
  // Source rows come first, then one id and name pair per character, four bytes each. Two sources
  // with 3 and 1 characters take 8 + 16 bytes and make 4 slots.
  uint64_t slots = 0;
  for (int16_t i = 0; i < sources; i++) slots += ixa_get<uint16_t>(b->data, table + 4ull * i + 2);
  if (slots > 0xFFFF || !ixa_in_block(b->limit, table + 4ull * sources, 4 * slots))
    return ixa_refuse("import table runs past the data");
  d->import_source_count = (uint16_t)sources;
  d->import_sources = static_cast<ixa_data **>(ixa_alloc((int32_t)(sources * sizeof(ixa_data *))));
  // Null means not bound yet: ixa_data_bind_source returns early on a non-null entry, and
  // release_sources skips null ones.
  memset(d->import_sources, 0, sources * sizeof(ixa_data *));
  d->import_slot_count = (uint16_t)slots;
  if (!slots) return IXA_OK;
  d->import_slots = static_cast<ixa_import_slot *>(ixa_alloc((int32_t)(slots * sizeof(ixa_import_slot))));
  d->import_tags = static_cast<ixa_tag *>(ixa_alloc((int32_t)(slots * sizeof(ixa_tag))));
  for (uint64_t s = 0; s < slots; s++) {
    d->import_slots[s] = {};
    d->import_slots[s].local_id = ixa_get<uint16_t>(b->data, table + 4ull * sources + 4 * s);
    d->import_slots[s].tag.kind = 1;
    d->import_tags[s] = d->import_slots[s].tag;
  }
  return IXA_OK;
}

// "%s" followed by a digit in an export name marks a wildcard export.
static bool wildcard(const char *name) {
  // The search resumes one character on, so "a%s_%s1" still matches through its second "%s".
  for (const char *p = strstr(name, "%s"); p; p = strstr(p + 1, "%s"))
    if (p[2] >= '0' && p[2] <= '9') return true;
  return false;
}

static int32_t mark_wildcards(ixa_data *d, const ixa_block *b) {
  int16_t count = ixa_get<int16_t>(b->data, 0x20);
  if (count <= 0) return IXA_OK;
  uint64_t table = ixa_get<uint32_t>(b->data, 0x28);
  if (!ixa_in_block(b->limit, table, 4ull * count)) return ixa_refuse("export table runs past the data");
  for (int16_t i = 0; i < count; i++) {
    const char *name = ixa_data_string(d, ixa_get<uint16_t>(b->data, table + 4ull * i + 2));
    if (!name) return ixa_refuse("export name reference runs past the string area");
    if (!wildcard(name)) continue;
    ixa_tag *tag = ixa_data_find_character(&d->index, ixa_get<uint16_t>(b->data, table + 4ull * i));
    // An exported id that the index lacks is passed over, not refused.
    if (!tag) continue;
    uint32_t code = ixa_tag_code(tag);
    if (code == IXA_TAG_DEFINE_SPRITE && tag->work) static_cast<ixa_sprite_work *>(tag->work)->marks |= 1;
    else if (code != IXA_TAG_DEFINE_BITS) return ixa_refuse("unknown export assets wildcard src(type=%d)", (int)code);
  }
  return IXA_OK;
}

static void attach_scaling_grids(ixa_data *d) {
  for (int32_t k = 0; k < d->root.count; k++) {
    ixa_tag *grid = &d->root.tags[k];
    if (ixa_tag_code(grid) != IXA_TAG_SCALING_GRID || ixa_tag_length(grid) < 2) continue;
    ixa_tag *target = ixa_data_find_character(&d->index, ixa_get<uint16_t>(grid->body, 0));
    // Stores a pointer to the grid's body, not a copy. If two grids name the same sprite, the
    // later one wins.
    if (target && ixa_tag_code(target) == IXA_TAG_DEFINE_SPRITE && target->work)
      static_cast<ixa_sprite_work *>(target->work)->scaling_grid = grid->body;
  }
}

static int32_t read_block(ixa_data *d, const ixa_block *b) {
  const uint8_t *h = b->data;
  uint32_t version = 0;
  int32_t r = read_version(h, &version);
  if (!r) r = check_strings(b);
  if (r) return r;
  d->header = h;
  d->limit = b->limit;
  d->version = (uint16_t)version;
  ixa_data_builtin_names_build(d);
  // Keeps the top bit of each magic byte while reversing their order: ident[0] is 'A' with bit 7
  // of h[3].
  for (int i = 0; i < 3; i++) d->ident[i] = (uint8_t)("AXI"[i] | (h[3 - i] & 0x80));
  d->content_version = h[0];
  d->data_size = ixa_get<uint32_t>(h, 4);
  uint32_t flags = ixa_get<uint32_t>(h, 0x0C);
  if (flags & IXA_DATA_NEWER_SCRIPTS) d->flags |= IXA_DATA_NEWER_DIALECT;
  d->frame_rate = frame_rate(h, flags);
  // Imports come before the tags because ixa_data_index_build reads the slots' local ids.
  if ((r = read_optional(d, b, flags)) || (r = read_imports(d, b))) return r;
  if ((r = ixa_tags_build(b, d, &d->root, ixa_get<uint32_t>(h, 0x24), 0))) return r;
  attach_scaling_grids(d);
  if ((r = mark_wildcards(d, b))) return r;
  // Comes last because binding a source can build other data. A source that can't be found leaves
  // its slots unbound and doesn't refuse this data.
  ixa_data_bind_imports(d);
  return IXA_OK;
}

int32_t ixa_data_init(ixa_data *d, const uint8_t *block, uint32_t length) {
  if (!block || (length && length < IXA_DATA_HEADER_SIZE))
    return ixa_refuse("this is not ixa data from %p.", (const void *)block);
  uint32_t size = ixa_get<uint32_t>(block, 4);
  // A length of 0 means the caller gives none, and the block's own size is then the limit.
  // Otherwise the block may be longer than its size, and the rest is ignored.
  if (size < IXA_DATA_HEADER_SIZE || (length && size > length))
    return ixa_refuse("ixa data size(%u) does not fit the block(%u)", size, length);
  ixa_block b = {block, size};
  // Releasing clears the whole record, so the stream id is saved here and put back after a
  // failure.
  uint32_t stream = d->stream_id;
  int32_t r = read_block(d, &b);
  if (r) {
    ixa_data_release(d);
    d->stream_id = stream;
  }
  return r;
}

// Sources bound by name are other streams' data: each gives up its hold.
static void release_sources(ixa_data *d) {
  for (int32_t i = 0; i < d->import_source_count; i++)
    if (d->import_sources[i]) ixa_stream_id_destroy_sys(d->import_sources[i]);
}

// Sources are given up before their array is freed, since release_sources walks it. The final
// clear leaves null pointers and zero counts behind.
void ixa_data_release(ixa_data *d) {
  ixa_text_static_cache_forget_data(d);
  ixa_font_list_free(d);
  ixa_tags_release(&d->root);
  release_sources(d);
  ixa_free(d->import_sources);
  ixa_free(d->import_slots);
  ixa_free(d->import_tags);
  ixa_free(d->index.sparse);
  ixa_free(d->index.dense);
  ixa_free(d->bytecode_blocks);
  ixa_free(d->name);
  ixa_data_release_label_cache(d);
  ixa_free(d->builtin_names);
  ixa_data_clear(d);
}

int32_t ixa_data_fill_info(ixa_data_info *info, const uint8_t *h, uint32_t size) {
  memset(info, 0, sizeof *info);
  if (size < IXA_DATA_HEADER_SIZE) return IXA_E_DATA;
  info->content_version = h[0];
  // The cast to 16 bits makes negative edges work: from 0xFFF6 (-10) to 550 the width is 560.
  info->width = (int16_t)(ixa_get<uint16_t>(h, 0x12) - ixa_get<uint16_t>(h, 0x10));
  info->height = (int16_t)(ixa_get<uint16_t>(h, 0x16) - ixa_get<uint16_t>(h, 0x14));
  info->frame_rate = frame_rate(h, ixa_get<uint32_t>(h, 0x0C));
  uint32_t timeline = ixa_get<uint32_t>(h, 0x24);
  // A timeline outside the block counts as one frame instead of failing.
  info->frame_count = ixa_in_block(size, timeline, IXA_DATA_TIMELINE_SIZE) ? ixa_get<uint32_t>(h, timeline + 4) : 1;
  return IXA_OK;
}
