// Shape records: fill and line styles, paths and path groups, triangle
// meshes and the shape that holds them; their copies and releases, uv
// mapping into textures, bounds, and drawing through the render state.
#ifndef IXA_SHAPE_H
#define IXA_SHAPE_H

#include <stdint.h>

#include "ixa-bounds.h"
#include "ixa-image-record.h"

enum {
  IXA_STYLE_SOLID = 0,
  IXA_STYLE_GRADIENT = 1,
  IXA_STYLE_BITMAP = 2,
  IXA_STYLE_TEXTURE = 3,
  IXA_STYLE_OWNS_BITMAP = 0x1,
  IXA_STYLE_LINE = 0x4000,
  IXA_MESH_TRIANGLES = 4,
  IXA_MESH_STRIP = 5,
  IXA_MESH_VECTOR = 11,
  IXA_MESH_XY = 1,
  IXA_MESH_UVXY = 9,
  IXA_SHAPE_CORNERS_STALE = 0x2,
  IXA_SHAPE_BOUNDS_STALE = 0x4,
  IXA_PATH_LINE = 0,
  IXA_PATH_CURVE = 1,
  IXA_PATH_LINE_UV = 2,
  IXA_PATH_CUBIC = 3,
  IXA_PATH_AUTO_CLOSE = 0x1,
  IXA_PATH_MOVED = 0x2,
  IXA_PATH_LINED = 0x4,
  IXA_PATH_TRIANGLES = 0x8,
  IXA_PATH_UV = 0x10,
  IXA_PATH_RECT = 0x20,
  IXA_GROUP_NONZERO = 0x1,
  IXA_GROUP_STROKE_FOLLOWS = 0x2,
  IXA_GROUP_CHANGED = 0x4
};

typedef struct ixa_shape_style {
  uint8_t type;
  uint8_t gradient_kind;
  uint16_t flags;
  uint8_t cap, join;
  uint16_t spread;
  float width;
  float miter_limit;
  uint32_t colour;  // R, G, B, A in memory order; 0xFFFFFFFF: no tint
  float *uv_matrix;  // a, b, c, d, tx, ty or null
  ixa_image_record *bitmap;  // types 1 and 2
  uint32_t texture;          // type 3
} ixa_shape_style;

typedef struct ixa_mesh {
  int32_t vertex_count;
  uint16_t style;
  uint16_t source_group;
  uint8_t kind;
  uint8_t format;
  uint8_t floats_per_vertex;  // 2 for format 1, 4 for format 9
  uint8_t uv_applied;
  float *vertices;
} ixa_mesh;

typedef struct ixa_mesh_list {
  int32_t count;
  ixa_mesh *meshes;
} ixa_mesh_list;

typedef struct ixa_path {
  float start[2], current[2];
  uint32_t flags;
  uint16_t command_count, point_count;
  uint16_t fill0, fill1, line;
  uint8_t *commands;
  float *points;
} ixa_path;

typedef struct ixa_path_group {
  uint16_t flags;
  uint16_t mesh_group, stroke_group;
  uint16_t path_count;
  ixa_path *paths;
} ixa_path_group;

typedef struct ixa_geometry {
  uint16_t fill_count, line_count, group_count, current_group, bounds_point_count;
  ixa_mesh_list meshes;
  ixa_shape_style *fills, *lines;
  ixa_path_group *groups;
  void *shared_bitmap_shape;  // not owned: fills and meshes point into it
  float *bounds_points;
} ixa_geometry;

typedef struct ixa_shape {
  uint16_t kind;
  uint16_t flags;
  uint32_t host_shape;  // 0xFFFFFFFF: drawn from its meshes
  uint64_t source;
  ixa_geometry geometry;
  ixa_rect bounds;
  // Bitmap corners: the corner table (not owned) and the corner points.
  const uint8_t *corner_table;
  uint32_t corner_table_length;
  float *corner_points;
} ixa_shape;

void ixa_shape_style_init(ixa_shape_style *s);
void ixa_shape_style_release(ixa_shape_style *s);
void ixa_shape_style_reset_plain(ixa_shape_style *s);
void ixa_shape_style_copy(ixa_shape_style *dst, const ixa_shape_style *src);
// Fill type of animation data to style type / gradient kind; -1 (with an
// error) for a type the data should not hold.
int32_t ixa_shape_style_convert_type(int32_t fill_type);
int32_t ixa_shape_style_convert_gradient_type(int32_t fill_type);
ixa_shape_style *ixa_shape_style_lookup(ixa_geometry *g, int32_t index);

void ixa_mesh_release(ixa_mesh *m);
int32_t ixa_mesh_copy(ixa_mesh *dst, const ixa_mesh *src);
void ixa_mesh_list_release(ixa_mesh_list *l);
void ixa_mesh_list_copy(ixa_mesh_list *dst, const ixa_mesh_list *src);
ixa_mesh *ixa_mesh_list_append(ixa_mesh_list *l);
void ixa_mesh_list_truncate(ixa_mesh_list *l, uint16_t group);
void ixa_mesh_list_set_group(ixa_mesh_list *l, uint16_t group);

float *ixa_path_append(ixa_path *p, uint8_t command);
void ixa_path_line_to(ixa_path *p, float x, float y);
void ixa_path_curve_to(ixa_path *p, float cx, float cy, float x, float y);
void ixa_path_cubic_to(ixa_path *p, float c1x, float c1y, float c2x, float c2y, float x, float y);
void ixa_path_set_end(ixa_path *p, float x, float y);
void ixa_path_copy(ixa_path *dst, const ixa_path *src);
void ixa_path_release(ixa_path *p);
void ixa_path_group_release(ixa_path_group *g);
void ixa_path_group_append(ixa_path_group *g, ixa_path *p);
void ixa_path_group_merge(ixa_path_group *target, ixa_path_group *source);
ixa_path_group *ixa_path_group_find(ixa_geometry *g, uint16_t mesh_group);
ixa_path_group *ixa_path_group_find_or_split(ixa_geometry *g, uint16_t mesh_group);

void ixa_geometry_release(ixa_geometry *g);
void ixa_geometry_copy(ixa_geometry *dst, const ixa_geometry *src);
void ixa_shape_copy(ixa_shape *dst, const ixa_shape *src);
void ixa_shape_release(ixa_shape *s);

void ixa_mesh_apply_uv(ixa_mesh *m, const ixa_shape_style *s, bool flatten_v, bool halve_u);
void ixa_mesh_set_check_uv(ixa_geometry *g);
void ixa_shape_make_rect_from_mesh(ixa_shape *s);
void ixa_shape_bounds_from_points(ixa_shape *s);
void ixa_shape_draw(ixa_shape *s);
// Moves the quads of bitmap corners to their corner points.
void ixa_shape_reapply_corners(ixa_shape *s);

#endif
