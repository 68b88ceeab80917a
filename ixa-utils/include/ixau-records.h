/* Animation utility library: the picture records a package owns (textures,
 * images on them, layouts placing images, groups of layouts) and the info
 * records through which callers see them. Image areas are in half-pixel
 * units. */
#ifndef IXAU_RECORDS_H
#define IXAU_RECORDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Texture indices from this one on address a package's font textures. */
enum { IXAU_FTEXTURE_BASE = 16383 };

typedef struct ixau_texture_record {
  uint32_t id;
  uint32_t handle; /* host texture, 0 when none */
  uint32_t width;
  uint32_t height;
  uint32_t format;
  uint8_t min_filter;
  uint8_t mag_filter;
  uint8_t wrap_s;
  uint8_t wrap_t;
  char *text; /* name, terminator, configuration text, terminator */
} ixau_texture_record;

typedef struct ixau_image_info {
  uint32_t image_id;
  uint32_t texture_id;
  uint32_t handle;
  uint32_t texture_width;
  uint32_t texture_height;
  int32_t width;
  int32_t height;
  float u_left, u_right, v_top, v_bottom;
  uint32_t reserved;
  const char *name;
} ixau_image_info;

typedef struct ixau_image_info_converted {
  uint32_t texture_id;
  uint32_t texture_width;
  uint32_t texture_height;
  float u_left, u_right, v_top, v_bottom;
  uint32_t reserved;
  const char *name;
} ixau_image_info_converted;

/* The renderer's answer to the player's bitmap query. */
typedef struct ixau_bitmap_info {
  uint32_t texture_id;
  uint16_t texture_width;
  uint16_t texture_height;
  uint16_t left, right, top, bottom;
} ixau_bitmap_info;

typedef struct ixau_layout_info {
  uint32_t layout_id;
  uint32_t image_id;
  int32_t x, y, width, height;
  uint8_t rotation, flip, vertical_center, horizontal_center;
  uint32_t reserved;
  const char *name;
} ixau_layout_info;

typedef struct ixau_group_info {
  uint32_t group_id;
  uint32_t count;
  const int32_t *layouts;
} ixau_group_info;

/* Export 125: the image name lies `name_offset` bytes from the record's
 * start; x and width, y and height are signed 12-bit fields (bits 0..11
 * and 12..23); the last word holds base width (0..11), base height
 * (12..23), flip (24..25) and rotation (26..27). */
typedef struct ixau_packed_layout {
  uint32_t name_offset;
  uint32_t x_width;
  uint32_t y_height;
  uint32_t base_flip_rotation;
} ixau_packed_layout;

/* Export 126: a run of consecutive layouts of the package. */
typedef struct ixau_packed_group {
  uint16_t first;
  uint16_t count;
} ixau_packed_group;

int32_t ixau_ftexture_get(ixau_texture_record *record, int32_t texture_id);
int32_t ixau_ftexture_get_by_index(ixau_texture_record *record, int32_t package_id, int32_t index);
uint32_t ixau_ftexture_get_handle(int32_t texture_id);
int32_t ixau_texture_add(int32_t package_id, uint32_t handle, int32_t width, int32_t height,
                         int32_t repeat, int32_t mirror, const char *name);
int32_t ixau_texture_add_full(int32_t package_id, uint32_t handle, int32_t width, int32_t height,
                              int32_t format, int32_t wrap_s, int32_t wrap_t, int32_t min_filter,
                              int32_t mag_filter, const char *name);
int32_t ixau_texture_update(int32_t texture_id, uint32_t handle, int32_t width, int32_t height,
                            int32_t repeat, int32_t mirror, const char *name);

int32_t ixau_image_get_id(const char *name);
int32_t ixau_image_get_id_in_package(int32_t package_id, const char *name);
int32_t ixau_image_get(ixau_image_info *info, const char *name);
int32_t ixau_image_get_in_package(ixau_image_info *info, int32_t package_id, const char *name);
int32_t ixau_image_get_by_id(ixau_image_info *info, int32_t image_id);
int32_t ixau_image_get_by_index(ixau_image_info *info, int32_t package_id, int32_t index);
const char *ixau_image_get_name(int32_t image_id);
int32_t ixau_image_copy(int32_t to, int32_t from);
int32_t ixau_image_set_texture(int32_t image_id, const ixau_image_info *info);
int32_t ixau_image_info_convert(ixau_image_info_converted *out, const ixau_image_info *info);
int32_t ixau_image_add(int32_t package_id, int32_t texture_id, int32_t left, int32_t right,
                       int32_t top, int32_t bottom, const char *name);

int32_t ixau_layout_get_id(const char *name);
int32_t ixau_layout_get_id_in_package(int32_t package_id, const char *name);
int32_t ixau_layout_get(ixau_layout_info *info, int32_t layout_id);
int32_t ixau_layout_get_by_index(ixau_layout_info *info, int32_t package_id, int32_t index);
int32_t ixau_layout_add(int32_t package_id, const ixau_packed_layout *layout, const char *name);

int32_t ixau_group_get_id(const char *name);
int32_t ixau_group_get_id_in_package(int32_t package_id, const char *name);
int32_t ixau_group_get(ixau_group_info *info, int32_t group_id);
int32_t ixau_group_get_by_index(ixau_group_info *info, int32_t package_id, int32_t index);
int32_t ixau_group_get_layouts(int32_t *ids, int32_t count, int32_t group_id, int32_t first,
                               int32_t capacity);
int32_t ixau_group_add(int32_t package_id, const ixau_packed_group *group, const char *name);

#ifdef __cplusplus
}
#endif

#endif
