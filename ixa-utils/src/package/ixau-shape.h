// Shape and animation-data records. An animation-data record holds one
// animation data of a package and, once entered, the player's stream for
// it; its shapes are named after it ("title_shape3", "title_vg1") and hold
// mesh geometry or vector data with the images they are textured with.
// Bitmaps are resolved and texture coordinates moved into texture space
// once, before a shape is first described or drawn; a package that comes
// or goes makes the shapes of the others look again.
#ifndef IXAU_SHAPE_H
#define IXAU_SHAPE_H

#include <stdint.h>

#include "ixa-stream.h"
#include "package/ixau-package.h"

enum {
  IXAU_SHAPE_SIMPLE_RECT = 0x01,
  IXAU_SHAPE_BITMAPS_RESOLVED = 0x02,
  IXAU_SHAPE_MISSING_REPORTED = 0x04,
  IXAU_SHAPE_UV_CHECKED = 0x08,
  IXAU_SHAPE_UV_MOVED = 0x10,
  IXAU_SHAPE_VECTOR = 0x20,
  // Information-only: `data` is the 24-byte summary (primitives,
  // triangles, bounding rectangle), never geometry.
  IXAU_SHAPE_SUMMARY = 0x40,
  IXAU_SHAPE_SUMMARY_SIZE = 24,
  IXAU_SHAPE_BASE_MAX = 63
};

typedef struct ixau_shape {
  int32_t id;
  int32_t ixa_id;
  uint32_t flags;
  uint16_t number;
  uint16_t nr_bitmaps;
  uint8_t *data;  // owned geometry or vector data
  // One bitmap: `image` and its texture; more: `bitmaps` holds the images
  // and then their textures.
  ixau_image *image;
  ixau_texture_record *texture;
  void **bitmaps;
  char *name;  // null while the animation-data record names it
} ixau_shape;

typedef struct ixau_ixa {
  int32_t id;
  uint32_t reserved;
  uint8_t *data;
  char *name;
  uint32_t size;
  uint16_t first_shape;
  int16_t nr_shapes;
  int32_t stream;
} ixau_ixa;

ixau_shape *ixau_shape_w_get(const char *operation, int32_t id);
// The same without reports: null for an id that names no live shape.
ixau_shape *ixau_shape_w_find(int32_t id);
ixau_ixa *ixau_ixa_w_get(const char *operation, int32_t id);
ixau_ixa *ixau_ixa_w_find(const ixau_package *package, const char *name);
const char *ixau_shape_w_get_name(ixau_shape *shape);
// Whether drawing and hit tests may read the shape's data: not when it was
// refused at load, nor when it is an information-only summary.
bool ixau_shape_w_drawable(const ixau_shape *shape);
// The bounding rectangle an information-only shape's summary keeps.
void ixau_shape_w_summary_rect(const ixau_shape *shape, float *rect);
// Adds a mesh shape with a compact copy of checked geometry; the shape id.
int32_t ixau_shape_w_add_geometry(ixau_package *package, const uint8_t *geometry, const char *name);
// Shapes of an animation-data list, attached to the record named by their
// base: vector data (owned from here on), an information-only summary of
// checked geometry, or none when the shape's file was missing or broken.
int32_t ixau_shape_w_add_vector(ixau_package *package, uint8_t *vector, const char *name);
// The same with a copy of checked vector data of `length` bytes.
int32_t ixau_shape_w_add_vector_copy(ixau_package *package, const uint8_t *vector, uint32_t length,
                                     const char *name);
int32_t ixau_shape_w_add_summary(ixau_package *package, const uint8_t *geometry, const char *name);
int32_t ixau_shape_w_add_empty(ixau_package *package, const char *name);
// Counts of checked geometry.
int32_t ixau_shape_get_nr_primitives_of(const uint8_t *mesh);
int32_t ixau_shape_get_nr_triangles_of(const uint8_t *mesh);
// Allocates a list's shape and animation-data tables (cut to 32767).
void ixau_shapes_reserve(ixau_package *package, int32_t count);
void ixau_ixas_reserve(ixau_package *package, int32_t count);
// Enters an animation data the package read holds (the record keeps the
// block); its id.
int32_t ixau_ixa_w_add_owned(ixau_package *package, uint8_t *data, uint32_t size, const char *name);
// Resolves bitmaps and moves texture coordinates unless done.
void ixau_shape_w_prepare(ixau_shape *shape);
// A new package may supply missing bitmaps; a dying one takes its images.
void ixau_shapes_mark_for_lookup(void);
void ixau_shapes_forget_images_of(const ixau_package *dying);
void ixau_shapes_free(ixau_package *package);
void ixau_ixas_release(ixau_package *package);

// Splits "base_shapeN" or "base_vgN": false when the name is off the
// pattern or its base is longer than 63 bytes or the buffer.
bool ixauloc_ngp_geo_analize_name(const char *name, char *base, int32_t size, uint16_t *number);
// The renderer's shape lookup: within the record being entered, then the
// player's current stream, then every package.
int32_t ixau_shape_id_for_renderer(const char *name);

// The geometry's bounding rectangle (minimum x, maximum x, minimum y,
// maximum y).
void ixau_bin_geo_get_rect(const uint8_t *geometry, float rect[4]);
bool ixau_bin_vg_get_rect(const uint8_t *vector, float rect[4]);
// Marks simple rectangles (and puts their vertices in A, B, C, D order).
void ixau_bin_geo_check_data(ixau_shape *shape);
bool geo_is_simple_rectangle(uint8_t *geometry);
// 0 for the indices (0, 1, 2, 2, 1, 3), 0x10000 for (0, 1, 2, 1, 2, 3),
// -3 otherwise.
int32_t ixa_node_is_simple(const uint16_t indices[6]);
// A compact copy of checked geometry (ixau_malloc'd).
uint8_t *ixa_bin_geo_copy(const uint8_t *geometry);

#endif
