// Shared bitmap shapes: one small shape per bitmap fill drawn with the same
// bitmap and fill transform, registered on the current layer and counted
// by its users.
#ifndef IXA_BITMAP_SHAPE_H
#define IXA_BITMAP_SHAPE_H

#include <stdint.h>

#include "ixa-image-record.h"
#include "ixa-shape.h"

enum {
  IXA_BITMAP_SHAPE_BY_SOURCE = 2,
  IXA_BITMAP_SHAPE_BY_ID = 3,
  IXA_BITMAP_SHAPE_HOLDS_SOURCE = 0x1,
  IXA_BITMAP_SHAPE_GROWTH = 16
};

typedef struct ixa_bitmap_shape {
  uint64_t key;
  ixa_shape shape;
  float transform[2][4];  // the fill's four linear values, in two stores
  uint16_t kind;
  uint8_t flags;
  int32_t marker;  // -1 once cleared
  uint32_t bitmap_id;
  ixa_image_record *source;
  int16_t extra_users;  // 0: one user
} ixa_bitmap_shape;

// What a fill asks for: its bitmap key, two id fields (equal when the
// bitmap is named by id) and its four transform values.
typedef struct ixa_bitmap_shape_request {
  uint64_t key;
  uint32_t id[2];
  float transform[4];
} ixa_bitmap_shape_request;

ixa_bitmap_shape *ixa_bitmap_shape_new(void);
ixa_bitmap_shape *ixa_bitmap_shape_find(const ixa_bitmap_shape_request *r);
void ixa_bitmap_shape_add(ixa_bitmap_shape *s);
void ixa_bitmap_shape_remove(ixa_bitmap_shape *s);
// True when the record left the registry (no users remain).
bool ixa_bitmap_shape_release(ixa_bitmap_shape *s);
void ixa_bitmap_shape_release_and_free(ixa_bitmap_shape *s);
// Reports and frees every record still registered on a layer that goes,
// then the list.
void ixa_bitmap_shape_list_release(ixa_bitmap_shape ***list, int16_t *count);

#endif
