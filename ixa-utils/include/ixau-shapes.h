/* Animation utility library: shape and animation-data records. A shape is
 * named after its animation data: the data's name, "_shape" or "_vg" and a
 * number. */
#ifndef IXAU_SHAPES_H
#define IXAU_SHAPES_H

#include <stdint.h>

#include "ixa-stream.h"
#include "ixau-records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the shape getters fill in for the caller. The structure carries pointers, not copies of the
   geometry, the texture records or the name. */
typedef struct ixau_shape_info {
  uint32_t shape_id;
  uint32_t reserved;
  const uint8_t *geometry; /* null for vector shapes */
  /* The pointers in the array cannot be replaced through this view, but the texture records they
     lead to can still be changed. */
  ixau_texture_record *const *textures; /* one per bitmap; null without */
  const char *name;
} ixau_shape_info;

/* View of one animation-data record: data and size belong together, and the bytes are read-only to
   the caller. */
typedef struct ixau_ixa_info {
  uint32_t id;
  uint32_t size;
  const uint8_t *data;
  const char *name;
  uint32_t stream;
} ixau_ixa_info;

/* By the naming rule above, walk_shape12 is number 12 of the data walk. The number must fit 16
   bits, so 65535 is the highest. */
int32_t ixau_shape_name_split(const char *name, char *base, int32_t size, uint16_t *number);
int32_t ixau_shape_name_make(const char *base, uint16_t number, char *buffer, int32_t size);
int32_t ixau_package_entry_streams(int32_t package_id, int32_t shared);
int32_t ixau_shape_get_id(const char *name);
int32_t ixau_shape_get_id_in_package(int32_t package_id, const char *name);
int32_t ixau_shape_get_info(ixau_shape_info *info, int32_t id);
int32_t ixau_shape_get_info_by_index(ixau_shape_info *info, int32_t package_id, int32_t index);
const void *ixau_shape_get_bin_geo(int32_t id);
const char *ixau_shape_get_name(int32_t id);
int32_t ixau_shape_get_rect(float *rect, int32_t id);
int32_t ixau_shape_get_nr_primitives(int32_t id);
int32_t ixau_shape_get_nr_triangles(int32_t id);
int32_t ixau_ixa_get_id(const char *name);
int32_t ixau_ixa_get_id_in_package(int32_t package_id, const char *name);
int32_t ixau_ixa_get(ixau_ixa_info *info, const char *name);
int32_t ixau_ixa_get_in_package(ixau_ixa_info *info, int32_t package_id, const char *name);
int32_t ixau_ixa_get_by_id(ixau_ixa_info *info, int32_t id);
int32_t ixau_ixa_get_by_index(ixau_ixa_info *info, int32_t package_id, int32_t index);
int32_t ixau_ixa_get_data_info(ixa_data_info *info, int32_t id);
/* Goes the other way from the stream field of ixau_ixa_info: from a stream to the data record. */
int32_t ixau_ixa_get_id_by_stream(int32_t stream);
int32_t ixau_shape_add(int32_t package_id, const void *geometry, const char *name);
int32_t ixau_ixa_add(int32_t package_id, const void *data, int32_t size, const char *name);
int32_t ixau_ixa_set_stream(int32_t id, int32_t stream);

#ifdef __cplusplus
}
#endif

#endif
