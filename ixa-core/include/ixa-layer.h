/* Animation player: layers (placed movies, sprites and host shapes), the
 * frame cycle that advances them and the draw that sends them to the
 * renderer by priority. */
#ifndef IXA_LAYER_PUBLIC_H
#define IXA_LAYER_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Stream id of a layer without stream (an empty stage). */
#define IXA_LAYER_NO_STREAM 16

/* Layer description: a bitmap and its sub-rectangle as fractions. */
typedef struct ixa_layer_desc {
  uint32_t bitmap_id;
  uint32_t width, height;
  float left, right, top, bottom;
  const char *name;
} ixa_layer_desc;

enum {
  IXA_ADVANCE_ALL = 1,
  IXA_ADVANCE_GROUP = 2,
  IXA_ADVANCE_FRAME = 3,
  IXA_ADVANCE_ONE = 5,
  IXA_RELEASE_ALL = 1,
  IXA_RELEASE_ONE = 5,
  IXA_RELEASE_FROM_LEVEL = 7,
  IXA_RELEASE_AT_LEVEL = 8
};

int32_t ixa_system_advance(float dt, int32_t mode, int32_t id);
int32_t ixa_frame_begin(void);
int32_t ixa_frame_end(void);
int32_t ixa_system_draw(int32_t mode, int32_t id);

int32_t ixa_layer_create(int32_t stream, const char *name, uint64_t document, void *node);
int32_t ixa_layer_create_sprite(const char *bitmap, const char *name);
int32_t ixa_layer_create_from_desc(const ixa_layer_desc *desc, const char *name);
int32_t ixa_layer_create_kind(int32_t shape, const char *name);
int32_t ixa_layer_control(int32_t type, int32_t id, uint8_t deferred);
int32_t ixa_layer_reset(int32_t id);
int32_t ixa_layer_set_sprite_bitmap_name(int32_t id, const char *bitmap);
int32_t ixa_layer_set_sprite_bitmap(int32_t id, const ixa_layer_desc *desc);
int32_t ixa_layer_set_flags(int32_t id, uint32_t mask, uint32_t bits);
int32_t ixa_layer_set_flags_all(uint32_t mask, uint32_t bits);

#ifdef __cplusplus
}
#endif

#endif
