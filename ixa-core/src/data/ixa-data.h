// Animation data records: restore of a loaded block (byte order, string
// area), and initialisation that reads the block into a record with every
// offset, count, length and string reference checked against the block.
#ifndef IXA_DATA_H
#define IXA_DATA_H

#include <stdint.h>

#include "ixa-data-format.h"
#include "ixa-stream.h"
#include "ixa-tag.h"

typedef struct ixa_tags {
  int32_t count;
  ixa_tag *tags;
  const uint8_t *timeline;
} ixa_tags;

// Work record of a sprite definition: bit 0 of `marks` is the wildcard
// export mark; its own tag list; its scaling grid body, if any.
typedef struct ixa_sprite_work {
  uint32_t marks;
  uint16_t id;
  ixa_tags tags;
  const uint8_t *scaling_grid;
} ixa_sprite_work;

// Work record of a font definition: the fields of its body the font code
// needs, and one glyph entry per character code. The names point into the
// data's string area (null past it) and are never owned.
typedef struct ixa_glyph_entry {
  uint16_t code;
  uint16_t flags;
  void *glyph;  // the font code's glyph, built on first use
} ixa_glyph_entry;

typedef struct ixa_font_work {
  uint16_t first;
  uint16_t glyph_count;
  uint16_t id;
  const char *name;
  const char *second_name;
  const uint8_t *body;
  ixa_glyph_entry *glyphs;
  struct ixa_font *font;  // the text code's record, made on first use
} ixa_font_work;

// An import slot's tag is a copy of the tag its source defines the
// character with: the body and the work stay the source's, released only
// with the source.
typedef struct ixa_import_slot {
  struct ixa_data *source;
  uint16_t local_id;
  ixa_tag tag;
} ixa_import_slot;

typedef struct ixa_data {
  uint8_t ident[3];
  uint8_t content_version;
  uint32_t data_size;
  float frame_rate;
  uint16_t version;
  uint32_t stream_id;
  uint8_t flags;
  uint8_t stream_byte;
  int16_t share_count;
  uint16_t import_source_count;
  uint16_t import_slot_count;
  uint16_t scale_numerator, scale_denominator;
  float scale_factor;
  ixa_tags root;
  struct ixa_data **import_sources;
  ixa_import_slot *import_slots;
  ixa_tag *import_tags;  // the slots' tags side by side, as the id index names them
  ixa_id_index index;
  const uint8_t *extra_block;
  const uint8_t *header;
  uint32_t limit;  // bytes of the block that may be read
  const uint8_t *symbol_table;
  // Bodies of the bytecode blocks (each 8 bytes behind its offset), for
  // the script engine.
  const uint8_t **bytecode_blocks;
  uint16_t bytecode_block_count;
  char *name;  // registered name, word-padded, owned
  // Frame-ordered copy of the last label table asked for by index.
  uint8_t *label_cache;
  const uint8_t *label_cache_table;
  uint8_t label_cache_kind;
  // Strings of the area that are built-in names, in area order.
  struct ixa_builtin_ref *builtin_names;
  uint16_t builtin_name_count, builtin_name_capacity;
  struct ixa_font_list *fonts;  // fonts made by name, on first use
} ixa_data;

typedef struct ixa_builtin_ref {
  uint16_t reference;
  uint16_t id;
} ixa_builtin_ref;

// A string of the data and its value: the built-in name id of the text,
// or 1 when it is none.
typedef struct ixa_string_info {
  const char *text;
  uint16_t value;
} ixa_string_info;

enum {
  IXA_E_DATA = -7,
  IXA_DATA_RELEASED = 0x01,
  IXA_DATA_WARNED = 0x02,
  IXA_DATA_VISITED = 0x04,
  IXA_DATA_SYMBOLS_SORTED = 0x08,
  IXA_DATA_NEWER_DIALECT = 0x10,
  IXA_DATA_SYSTEM = 0x20
};


bool ixa_data_check_magic(const uint8_t *data);
// `length`: bytes held (0: bounded by the header's data size); `swap`
// with `swap_count` uint16 entries (0: ended by its zero entry).
int32_t ixa_data_restore(uint8_t *data, uint32_t length, const uint16_t *swap, uint32_t swap_count);
int32_t ixa_data_swap_byte_order(uint8_t *data, uint32_t length, const uint16_t *swap,
                                 uint32_t swap_count);
int32_t ixa_data_unscramble_strings(uint8_t *data, uint32_t length);
void ixa_data_clear(ixa_data *d);
// 0, or -7 with the record left cleared.
int32_t ixa_data_init(ixa_data *d, const uint8_t *block, uint32_t length);
void ixa_data_release(ixa_data *d);
int32_t ixa_data_fill_info(ixa_data_info *info, const uint8_t *header, uint32_t size);
// Import sources are bound by name: a loaded stream registered under the
// name or whose data carries it (which then counts one more holder), or data the host gives for it, made a
// system stream; never a native library name, nor `owner` itself (logged).
ixa_data *ixa_data_bind_source(ixa_data *owner, ixa_data **entry, const char *name);
// Binds every source still unbound; the number newly bound.
int32_t ixa_data_load_missing_sources(ixa_data *d);
// Binds the sources at initialisation and fills the slots they export.
void ixa_data_bind_imports(ixa_data *d);
// Resolves an unresolved import slot's tag on first use; 0, or -4 for a
// local id the import table does not list. A slot nothing exports stays
// unresolved.
int32_t ixa_data_resolve_import(ixa_data *d, ixa_tag *tag);
// The data whose ids a tag's body speaks in: the bound source of the
// import slot the tag is, otherwise d itself.
ixa_data *ixa_data_defining(ixa_data *d, const ixa_tag *tag);
typedef struct ixa_imported {
  ixa_tag *tag;
  ixa_data *source;
} ixa_imported;
// Searches d's sources, and theirs, for an export of the name; the last
// source visited that exports it wins. 0 or -4.
int32_t ixa_data_find_imported(ixa_data *d, const char *name, ixa_imported *out);
// The display code's data by name (host asked first, then loaded streams,
// then a system stream over the host's data), or null. With `reference`
// the current layer holds the stream (a share when it was loaded already).
ixa_data *ixa_data_by_name(const char *name, bool reference);
// Lists the strings of the area that are built-in names (ids from 256).
void ixa_data_builtin_names_build(ixa_data *d);
// Text ("" past the area) and value of a string reference.
void ixa_data_string_info(const ixa_data *d, uint16_t reference, ixa_string_info *out);
// Text of a string reference, or null when it points past the area.
const char *ixa_data_string(const ixa_data *d, uint16_t reference);
// The same over a block whose string area was checked to lie inside it.
const char *ixa_block_string(const uint8_t *header, uint16_t reference);

static inline uint16_t ixa_get_u16(const uint8_t *p, uint32_t at) {
  return (uint16_t)(p[at] | p[at + 1] << 8);
}
static inline uint32_t ixa_get_u32(const uint8_t *p, uint32_t at) {
  return ixa_get_u16(p, at) | (uint32_t)ixa_get_u16(p, at + 2) << 16;
}

#endif
