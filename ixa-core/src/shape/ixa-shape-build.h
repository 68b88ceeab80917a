// Turning a shape's path groups into what the host draws: stroked lines
// become filled outlines, groups become triangle meshes through the
// tessellator or, in vector mode, vector path records the host renders.
#ifndef IXA_SHAPE_BUILD_H
#define IXA_SHAPE_BUILD_H

#include <stdint.h>

#include "ixa-shape.h"

enum {
  IXA_SYSTEM_VECTOR_MODE = 0x2000,
  IXA_VG_FILL = 0x1,
  IXA_VG_FILL_COLOUR = 0x2,
  IXA_VG_FILL_IMAGE = 0x4,
  IXA_VG_LINE = 0x10000,
  IXA_VG_LINE_COLOUR = 0x20000,
  IXA_VG_LINE_IMAGE = 0x40000,
  IXA_VG_LINE_WIDTH = 0x1000000,
  IXA_VG_LINE_CAP = 0x2000000,
  IXA_VG_LINE_JOIN = 0x4000000,
  IXA_VG_MITER_LIMIT = 0x8000000,
  IXA_VG_MOVE = 2,
  IXA_VG_LINE_TO = 4,
  IXA_VG_QUAD_TO = 10,
  IXA_VG_CUBIC_TO = 12,
  IXA_VG_CLOSE = 0,
  IXA_VG_KEPT_FLOATS = 0
};

// One vector path record, a single block: the header, then style words,
// points, style bytes and command bytes.
typedef struct ixa_vg_data {
  uint32_t flags;
  uint16_t style_byte_count, style_word_count;
  uint16_t command_count, coordinate_count;
  uint8_t reserved[4];  // [IXA_VG_KEPT_FLOATS]: floats kept after the commands
  uint8_t *style_bytes;
  uint32_t *style_words;
  uint8_t *commands;
  float *points;
} ixa_vg_data;

uint32_t ixa_shape_style_get_vg_flags(const ixa_shape_style *fill, const ixa_shape_style *line);
// A copy whose pointers point into itself.
ixa_vg_data *ixa_vg_data_copy(const ixa_vg_data *src);
// A zeroed record with room for the counts given, its arrays placed.
ixa_vg_data *ixa_vg_data_new(int32_t style_words, int32_t coordinates, int32_t style_bytes, int32_t commands);
// The vector records of one group's paths, appended as kind 11 meshes.
void ixa_shape_build_vector_group(ixa_geometry *g, const ixa_path_group *group);

// Builds the meshes of one path group (tagged with number when positive);
// scale is the flatness scale pair or null.
void ixa_shape_build_group(ixa_shape *s, int32_t group_index, uint16_t number, const float *scale);
// Replaces the stroke group after the group with the outlines of its lines.
void ixa_shape_build_strokes(ixa_shape *s, int32_t group_index);
// Brings a drawn shape's meshes up to date from its first changed group on.
void ixa_shape_rebuild(ixa_shape *s);

// Closes the current fill back to the start of its connected chain; an
// automatic close is marked so that it can be taken back.
void ixa_shape_close_fill(ixa_geometry *g, bool automatic);
void ixa_shape_remove_auto_close(ixa_geometry *g);

#endif
