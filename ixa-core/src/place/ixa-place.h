// Place records: the compact record of a place tag decoded field by field
// (every field read only within the tag's body), and the placement that
// creates, moves, re-uses or replaces the child at its depth.
#ifndef IXA_PLACE_H
#define IXA_PLACE_H

#include <stdint.h>

#include "ixa-play-work.h"

enum {
  IXA_PLACE_MOVE = 0x1,
  IXA_PLACE_CHARACTER = 0x2,
  IXA_PLACE_MATRIX = 0x4,
  IXA_PLACE_CXFORM = 0x8,
  IXA_PLACE_RATIO = 0x10,
  IXA_PLACE_NAME = 0x20,
  IXA_PLACE_CLIP_DEPTH = 0x40,
  IXA_PLACE_CLIP_ACTIONS = 0x80,
  IXA_PLACE_SCALE = 0x100,
  IXA_PLACE_SKEW = 0x200,
  IXA_PLACE_TRANSLATE = 0x400,
  IXA_PLACE_MULT = 0x800,
  IXA_PLACE_ADD = 0x1000,
  IXA_PLACE_PACKED_MULT = 0x2000,
  IXA_PLACE_PACKED_ADD = 0x4000,
  IXA_PLACE_FILTERS = 0x10000,
  IXA_PLACE_BLEND = 0x20000,
  IXA_PLACE_COMPACT_SCALE = 0x40000,
  IXA_PLACE_COMPACT_SKEW = 0x80000,
  IXA_PLACE_CLASS_NAME = 0x100000,
  IXA_PLACE_VISIBILITY = 0x200000,
  IXA_PLACE_VISIBLE = 0x400000,
  IXA_PLACE_PIVOT = 0x1000000,
  IXA_PLACE_HOST_SHAPE = 0x2000000,
  IXA_PLACE_3D = 0x4000000,
  IXA_PLACE_Z = 0x8000000,
  IXA_PLACE_MATRIX3 = 0x10000000,
  IXA_PLACE_SPECIAL_FILTER = 0x20000000,
  IXA_PLACE_EXTENDED = 0x80000000u,
  IXA_PLACE_EXT_SPECIAL_KIND = 0x1,
  IXA_PLACE_EXT_PIVOT_Z = 0x2,
  IXA_PLACE_EXT_SKIPPED = 0x4,
  IXA_PLACE_EXT_MASK_A = 0x8,
  IXA_PLACE_EXT_MASK_PARAM_A = 0x10,
  IXA_PLACE_EXT_MASK_PARAM_B = 0x20,
  IXA_PLACE_EXT_MASK_B = 0x40
};

// Positions of fields inside a record, from its start.
enum { IXA_PLACE_FIELD_FIRST = 0, IXA_PLACE_FIELD_NAME = 1, IXA_PLACE_FIELD_CLASS = 2,
       IXA_PLACE_FIELD_ACTIONS = 3, IXA_PLACE_FIELD_EXTENDED = 4 };

typedef struct ixa_place_record {
  uint32_t flags, extended;
  int16_t depth;
  uint16_t end_frame;
  uint16_t character, ratio, name, clip_depth, class_name;
  uint8_t blend;
  float matrix[16];  // identity where the record gives nothing
  float cxform[8];
  float pivot[3];
  uint32_t host_shape;
  int16_t special[3];
  const uint8_t *clip_actions;
  const uint8_t *filters;
  uint32_t filters_length;
  // Path-mask sources and path sets: a solid colour and its size, a bitmap
  // character and its size, the single-colour set (its mask word, then its
  // entries) and the many-colour set (its flag word to the record's end).
  uint32_t solid_colour;
  uint16_t solid_size[2];
  uint16_t bitmap_character, bitmap_size[2];
  const uint8_t *paths;
  uint32_t paths_length;
  const uint8_t *colour_paths;
  uint32_t colour_paths_length;
} ixa_place_record;

// 0, or -18 when a field it announces lies past `length`.
int32_t ixa_place_record_decode(ixa_place_record *r, const uint8_t *body, uint32_t length);
// Offset of a field (IXA_PLACE_FIELD_), or -1 when absent or past the body.
int32_t ixa_place_record_field(const uint8_t *body, uint32_t length, int32_t kind);

// Blend codes the renderer takes.
bool ixa_place_known_blend(uint32_t code);
// The transform fields (IXA_PLACE_SCALE to IXA_PLACE_PACKED_ADD of `flags`)
// of a record from *at on, identity where absent; false when one lies past
// `length`. *at ends behind them.
bool ixa_place_read_transform(const uint8_t *body, uint32_t length, uint32_t *at, uint32_t flags, float *matrix,
                              float *cxform);

void ixa_play_work_place_object(ixa_play_work *parent, ixa_tag *tag, int32_t frame,
                                uint16_t end_frame, bool run_init);
int32_t ixa_remove_object_at_depth(ixa_play_work *parent, int32_t frame, int32_t depth);
void ixa_play_work_reset_placement(ixa_play_work *w);
// The newer-dialect parent's member named like the child refers to it from
// its placement (a value other than an object is reported and replaced)
// and is emptied when it is removed; a parent without such a member gets
// none.
void ixa_place_bind_variable(ixa_play_work *parent, ixa_play_work *child);
void ixa_place_unbind_variable(ixa_play_work *parent, ixa_play_work *child);
// A duplicate takes the source's character (evaluated), transform, colour,
// ratio and clip actions, and is marked kept.
void ixa_play_work_copy_placement(ixa_play_work *target, const ixa_play_work *source);

#endif
