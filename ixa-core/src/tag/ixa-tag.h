// Tag records of loaded animation data, the names of tag codes, and the
// character-id index through which a data block finds the tag that
// defines a character.
#ifndef IXA_TAG_H
#define IXA_TAG_H

#include <stdint.h>

enum {
  IXA_TAG_DEFINE_FONT = 120,
  IXA_TAG_DEFINE_SPRITE = 121,
  IXA_TAG_DO_ACTION = 122,
  IXA_TAG_DEFINE_BUTTON = 123,
  IXA_TAG_DEFINE_BUTTON_SOUND = 124,
  IXA_TAG_DEFINE_TEXT = 125,
  IXA_TAG_DEFINE_EDIT_TEXT = 126,
  IXA_TAG_PLACE_OBJECT = 127,
  IXA_TAG_REMOVE_OBJECT = 128,
  IXA_TAG_START_SOUND = 129,
  IXA_TAG_DEFINE_MORPH_SHAPE = 130,
  IXA_TAG_DEFINE_BITS = 131,
  IXA_TAG_DEFINE_SHAPE = 132,
  IXA_TAG_DEFINE_SOUND = 133,
  IXA_TAG_DEFINE_VIDEO = 134,
  IXA_TAG_PLACE_CAMERA = 136,
  IXA_TAG_SCALING_GRID = 137,
  IXA_NO_CHARACTER = 0xFFFF
};

// Bit 0: import mark; bits 1 to 10: code; bits 11 to 31: body length.
typedef struct ixa_tag {
  uint32_t kind;
  const uint8_t *body;
  void *work;
} ixa_tag;

static inline uint32_t ixa_tag_code(const ixa_tag *tag) { return (tag->kind >> 1) & 0x3FF; }
static inline uint32_t ixa_tag_length(const ixa_tag *tag) { return tag->kind >> 11; }
static inline uint32_t ixa_tag_kind_word(uint32_t code, uint32_t length, bool import) {
  return (length << 11) | (code << 1) | (import ? 1u : 0u);
}

const char *ixa_tag_get_name(uint32_t code);
uint16_t ixa_tag_get_character_id(const ixa_tag *tag);
void ixa_tag_clear(ixa_tag *tag);
void ixa_tag_clear_array(ixa_tag *tags, int32_t count);
void ixa_tag_release(ixa_tag *tag);

// The character-id index of one data block: a dense table of tag indexes
// by id, or a sparse list of (id, index) pairs in ascending id order. An
// index from `tag_count` on names import slot (index - tag_count).
typedef struct ixa_id_index {
  ixa_tag *tags;
  int32_t tag_count;
  ixa_tag *imports;
  int32_t import_count;
  int32_t max_id;  // -1: the index is empty
  int32_t id_count;
  int32_t *dense;
  uint32_t *sparse;
} ixa_id_index;

void ixa_data_add_id_entry(ixa_id_index *index, int32_t capacity, uint16_t id, uint32_t tag_index);
ixa_tag *ixa_data_find_character(const ixa_id_index *index, uint32_t id);

#endif
